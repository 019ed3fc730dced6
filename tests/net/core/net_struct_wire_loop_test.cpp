// The replication loop: a server's structure streamed to per-destination readers through
// seeded sequences of changes, losses, late acknowledgements and a member that leaves (and
// another that joins). Once every packet is acknowledged each reader equals the writer, and
// no member that a destination acknowledged and that did not change since is sent again.
#include "net/core/NetStruct.h"
#include "net/core/NetStructMembers.h"

#include "net/NetTestSupport.h"
#include "support/net/FakeMatching.h"

#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <map>
#include <random>

namespace {

struct Sample : NetStruct {
  Sample() {
    DeclareMember(&flag);
    DeclareMember(&speed);
    DeclareMember(&lap);
    DeclareMember(&slot);
    DeclareMember(&name);
    DeclareMember(&blob);
    DeclareMember(&address);
    DeclareMember(&small);
  }
  NetStructBool flag;
  NetStructFloat speed;
  NetStructInt<16u> lap;
  NetStructUInt<5u> slot;
  NetStructString<32u> name;
  NetStructByteArray<64u> blob;
  NetStructNetworkId address;
  NetStructInt<6u> small;
};

bool SameValues(const Sample& a, const Sample& b) {
  return a.flag.GetValue() == b.flag.GetValue() && a.speed.GetValue() == b.speed.GetValue() &&
         a.lap.GetValue() == b.lap.GetValue() && a.slot.GetValue() == b.slot.GetValue() &&
         a.name.GetValue() == b.name.GetValue() && a.blob.GetBufferSize() == b.blob.GetBufferSize() &&
         std::memcmp(a.blob.GetBufferPtr(), b.blob.GetBufferPtr(), a.blob.GetBufferSize()) == 0 &&
         // Network ids replace each other only when they do not match: a reader that missed
         // a value can keep an earlier one that matches the newest.
         a.address.GetValue().Matches(b.address.GetValue()) && a.small.GetValue() == b.small.GetValue();
}

void ChangeSomething(Sample& s, std::mt19937& random) {
  switch (random() % 8) {
    case 0: s.flag.SetValue(!s.flag.GetValue()); break;
    case 1: s.speed.SetValue(static_cast<float>(random() % 1000) / 8.0f); break;
    case 2: s.lap.SetValue(static_cast<int>(random() % 60000) - 30000); break;
    case 3: s.slot.SetValue(random() % 32); break;
    case 4: s.name.SetValue(std::string(random() % 31, static_cast<char>('a' + random() % 26))); break;
    case 5: {
      std::vector<uint8_t> bytes(random() % 65);
      for (auto& b : bytes) b = static_cast<uint8_t>(random());
      s.blob.SetBuffer(bytes.data(), static_cast<uint32_t>(bytes.size()));
      break;
    }
    case 6: {
      CNetworkId id;
      id.m_flags = 1 + random() % 15;
      id.m_udpAddress = random();
      id.m_udpPort = static_cast<uint16_t>(random());
      id.m_tcpAddress = random();
      id.m_btUnreliableId = random();
      id.m_btReliableId = random();
      s.address.SetValue(id);
      break;
    }
    default: s.small.SetValue(static_cast<int>(random() % 63) - 31); break;
  }
}

struct Destination {
  Sample reader;
  std::deque<std::pair<int, NetBitStream>> inFlight;  // sequence, packet
  std::map<int, uint64_t> acknowledgedAt;            // member index -> change number acknowledged
  bool present = true;
};

class WireLoop : public NetTest {
 protected:
  void SetUp() override {
    NetTest::SetUp();
    matching.reset(new FakeMatching());
  }
  void TearDown() override {
    matching.reset();
    NetTest::TearDown();
  }

  void SetRoom() {
    std::vector<int> members{1};
    for (auto& d : destinations) {
      if (d.second.present) members.push_back(d.first);
    }
    matching->SetRoom(1, 1, members);
  }

  // One packet to a destination; fails when an acknowledged, unchanged member goes again.
  void Send(Sample& writer, int member, Destination& d, int sequence) {
    const uint32_t mask = FakeMatching::MaskOf(member);
    std::vector<bool> goes(writer.GetMemberCount());
    const bool any = writer.HasDataToSend(member);
    for (int i = 0; i < writer.GetMemberCount(); ++i) {
      NetStructMember* m = writer.GetMember(i);
      goes[i] = any && !m->IsOneBit() && (m->GetSentMask() & mask) == 0;
    }
    NetBitStream stream(512);
    writer.Serialize(stream, member, sequence);
    ASSERT_FALSE(stream.HasError());
    for (int i = 0; i < writer.GetMemberCount(); ++i) {
      auto acked = d.acknowledgedAt.find(i);
      if (goes[i] && acked != d.acknowledgedAt.end()) {
        ASSERT_NE(acked->second, writer.GetMember(i)->GetChangeNumber())
            << "member " << i << " went again to " << member << " though acknowledged and unchanged";
      }
    }
    d.inFlight.emplace_back(sequence, stream);
  }

  void Resolve(Sample& writer, int member, Destination& d, bool acknowledge) {
    auto packet = std::move(d.inFlight.front());
    d.inFlight.pop_front();
    if (!acknowledge) {
      writer.ProcessLostPacket(member, packet.first);
      return;
    }
    d.reader.Load(packet.second, 1, 0);
    ASSERT_FALSE(packet.second.HasReadError());
    const uint64_t changed = writer.ProcessAcknowledgedPacket(member, packet.first);
    for (int i = 0; i < writer.GetMemberCount(); ++i) {
      if (changed >> i & 1) d.acknowledgedAt[i] = writer.GetMember(i)->GetChangeNumber();
    }
  }

  std::unique_ptr<FakeMatching> matching;
  std::map<int, Destination> destinations;
};

}  // namespace

TEST_F(WireLoop, ReadersEndEqualToTheWriterAndAcknowledgedMembersStayQuiet) {
  for (uint32_t seed = 1; seed <= 12; ++seed) {
    destinations.clear();
    destinations[17];
    destinations[33];
    SetRoom();
    std::mt19937 random(seed);
    Sample writer;
    CNetworkId first;
    first.m_flags = CNetworkId::FLAG_UDP;
    first.m_udpAddress = seed;
    writer.address.SetValue(first);
    writer.SetEnabled(true);
    int sequence = 0;
    for (int round = 0; round < 400; ++round) {
      if (random() % 3 == 0) ChangeSomething(writer, random);
      if (round == 150) {  // 33 leaves for good; its packets are never answered
        destinations[33].present = false;
        SetRoom();
      }
      if (round == 220) {  // 49 joins and must receive everything
        destinations[49];
        SetRoom();
      }
      for (auto& entry : destinations) {
        Destination& d = entry.second;
        if (!d.present) continue;
        Send(writer, entry.first, d, ++sequence);
        if (HasFatalFailure()) return;
        // Answer the oldest packets, late and out of step, and lose some.
        while (d.inFlight.size() > random() % 6) {
          Resolve(writer, entry.first, d, random() % 4 != 0);
          if (HasFatalFailure()) return;
        }
      }
    }
    // Quiet: every packet acknowledged until nothing is left to send.
    for (int round = 0; round < 20; ++round) {
      for (auto& entry : destinations) {
        Destination& d = entry.second;
        if (!d.present) continue;
        Send(writer, entry.first, d, ++sequence);
        while (!d.inFlight.empty()) Resolve(writer, entry.first, d, true);
        if (HasFatalFailure()) return;
      }
    }
    for (auto& entry : destinations) {
      if (!entry.second.present) continue;
      EXPECT_TRUE(SameValues(writer, entry.second.reader)) << "seed " << seed << " member " << entry.first;
      EXPECT_FALSE(writer.HasDataToSend(entry.first)) << "seed " << seed;
      EXPECT_TRUE(writer.AreChangesAcknowledgedBy(entry.first));
    }
  }
}
