// Seed corpus for fuzz_netstruct: every shape serialised by its writer with values set,
// for Load and Erase, and the member information array.
#include <cstdio>
#include <string>
#include <vector>

#include "NetFuzzStructures.h"
#include "support/TempDataFolder.h"

namespace {

// The first byte picks the shape and the operation; the serialised stream follows it unchanged.
void WriteSeed(const std::string& path, uint8_t choice, NetBitStream& stream) {
  std::vector<uint8_t> bytes(1, choice);
  bytes.insert(bytes.end(), stream.GetBufferPtr(), stream.GetBufferPtr() + stream.GetSizeBytes());
  kestrtest::writeWholeFile(path, bytes);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return 1;
  const std::string dir = std::string(argv[1]) + "/";
  FakeMatching matching;
  netfuzz::HostRoom(matching);
  netfuzz::Shapes shapes;
  shapes.room.closed.SetValue(true);
  shapes.room.counter.SetValue(40);
  // One id value is shared by the directory and the networkId shape, so its fields are filled in
  // before either SetValue call.
  CNetworkId id;
  id.m_flags = 15;
  id.m_udpAddress = 0x0100007F;
  id.m_udpPort = 7651;
  id.m_tcpAddress = 0x0200007F;
  id.m_tcpPort = 7652;
  id.m_btUnreliableId = 5;
  id.m_btReliableId = 6;
  shapes.directory.member.SetValue(17);
  shapes.directory.address.SetValue(id);
  shapes.player.id.SetValue(3);
  shapes.player.name.SetValue("driver");
  shapes.player.ready.SetValue(true);
  // Multiples of 1.5, from 0 to 21, which a float holds exactly.
  for (int i = 0; i < 15; ++i) shapes.car.floats[i].SetValue(i * 1.5f);
  shapes.car.lap.SetValue(-2);
  // Above 32767, so this value needs all 16 bits of an unsigned field.
  shapes.car.checkpoint.SetValue(65000);
  shapes.networkId.id.SetValue(id);
  for (unsigned i = 0; i < 5; ++i) {
    NetStruct* s = shapes.Single(i);
    s->SetEnabled(true);
    NetBitStream stream(1024);
    s->Serialize(stream, 17, 1);
    // Resend comes between two writes to the same stream, whose last argument goes from 1 to 2.
    s->Resend();
    s->Serialize(stream, 17, 2);
    WriteSeed(dir + "shape" + std::to_string(i) + "_load", static_cast<uint8_t>(i), stream);
    // Bit 3 of the choice byte selects Erase over the same bytes: shape 2 is written once with 2
    // for Load and once with 10 for Erase.
    WriteSeed(dir + "shape" + std::to_string(i) + "_erase", static_cast<uint8_t>(i | 8), stream);
  }
  // All 32 entries are enabled, but just the first two get a member id, and only the second an
  // attribute buffer.
  for (unsigned i = 0; i < 32; ++i) shapes.memberInfo[i].SetEnabled(true);
  shapes.memberInfo[0].m_memberId.SetValue(1);
  shapes.memberInfo[1].m_memberId.SetValue(17);
  shapes.memberInfo[1].m_memberAttribute.SetBuffer("attr", 4);
  NetBitStream stream(4096);
  // Three rounds share one stream, with 1, 2 and 3 as the last argument and no Resend between
  // them.
  for (int round = 0; round < 3; ++round) shapes.memberInfo.Serialize(stream, 17, round + 1);
  WriteSeed(dir + "member_info_load", 5, stream);
  // 13 is 5 with bit 3 set, the same Load and Erase pairing as for the single shapes.
  WriteSeed(dir + "member_info_erase", 13, stream);
  return 0;
}
