/*
 * Follows messages through their life: a name is registered and gets an id, the id's factory
 * creates the message, and the message is given destinations, packed, read back, acknowledged and
 * at last expires. The registry is static and outlives a test, so the fixture resets it around
 * each one, and a test must register its types before it creates them. Destination and
 * acknowledgement masks hold one bit per member, by its place in the FakeMatching room: 1, 17 and
 * 33 are bits 0, 1 and 2. Who is local and who hosts decides how destinations are adjusted.
 */
#include "net/message/CMessage.h"

#include "net/NetTestSupport.h"
#include "support/net/FakeMatching.h"
#include "support/net/NetWire.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <sstream>

namespace {

// Three 4-byte parts without padding, 12 bytes in all. The tests compare it as raw memory and
// expect the same raw bytes on the wire, so a new field must leave no gaps.
struct TestPayload {
  int32_t a;
  uint32_t b;
  uint8_t c[4];
};

// Tells which factory ran: Create adds 1, OtherFactory adds 100.
int g_created = 0;

class MsgTest : public CMessage {
 public:
  explicit MsgTest(bool assignSerial) : CMessage("MsgTest", assignSerial) {}
  static CMessage* Create(bool assignSerial) {
    ++g_created;
    return new MsgTest(assignSerial);
  }
  void* GetDataPtr() override { return &m_data; }
  void SetProperties() override {
    m_typeName = "MsgTest";
    m_routing = ROUTING_DESTINATIONS;
  }
  uint32_t GetDataSize() override { return sizeof m_data; }
  void SetLoopback(bool loopback) { m_loopback = loopback; }
  void SetRouting(uint32_t routing) { m_routing = routing; }
  void SetLifetime(uint32_t lifetime) { m_lifetime = lifetime; }
  void SetPriority(uint32_t priority) { m_priority = priority; }
  void SetLocalOnly(bool local) { m_localOnly = local; }
  TestPayload m_data;
};

// Overrides only the type name, so a new one shows the base class's defaults for routing, priority
// and the rest.
class MsgEmpty : public CMessage {
 public:
  explicit MsgEmpty(bool assignSerial) : CMessage("MsgEmpty", assignSerial) {}
  static CMessage* Create(bool assignSerial) { return new MsgEmpty(assignSerial); }
  void SetProperties() override { m_typeName = "MsgEmpty"; }
};

CMessage* OtherFactory(bool assignSerial) {
  g_created += 100;
  return new MsgTest(assignSerial);
}

class MessageTest : public NetTest {
 protected:
  void SetUp() override {
    NetTest::SetUp();
    // Ids are given in order of registration, so without an empty registry the expected ids 0, 1
    // and on would depend on earlier tests.
    CMessage::ResetRegistryForTests();
    CMessage::InitializeMessageRegistration();
    g_created = 0;
    matching.reset(new FakeMatching());
    matching->SetRoom(1, 1, {1, 17, 33});  // this device hosts
  }
  void TearDown() override {
    matching.reset();
    CMessage::ResetRegistryForTests();
    NetTest::TearDown();
  }
  // The cast is right only while "MsgTest" is registered with a factory that makes a MsgTest. If
  // the name isn't registered, CreateMessage gives null and the returned pointer is empty.
  std::unique_ptr<MsgTest> NewTest(bool assignSerial = true) {
    return std::unique_ptr<MsgTest>(static_cast<MsgTest*>(CMessage::CreateMessage("MsgTest", assignSerial)));
  }
  std::unique_ptr<FakeMatching> matching;
};

}  // namespace

TEST_F(MessageTest, RegistryTable) {
  EXPECT_EQ(CMessage::RegisterMessageType("MsgTest", &MsgTest::Create), 0);
  EXPECT_EQ(CMessage::RegisterMessageType("MsgEmpty", &MsgEmpty::Create), 1);
  // The same name again: the same id, the newest factory.
  EXPECT_EQ(CMessage::RegisterMessageType("MsgTest", &OtherFactory), 0);
  delete CMessage::CreateMessage(0, false);
  EXPECT_EQ(g_created, 100);
  // A 65-character name lives and is found by its first 64.
  const std::string longName = std::string(64, 'L') + "x";
  EXPECT_EQ(CMessage::RegisterMessageType(longName.c_str(), &MsgEmpty::Create), 2);
  EXPECT_EQ(CMessage::FindTypeId((std::string(64, 'L') + "y").c_str()), 2);
  EXPECT_EQ(CMessage::FindTypeId(std::string(63, 'L').c_str()), -1);
  EXPECT_EQ(CMessage::RegisterMessageType("", &MsgEmpty::Create), -1);
  // Fill the registry: the 257th distinct name is refused, known names still answer.
  for (int i = 3; i < 256; ++i) {
    // Ids 0, 1 and 2 are taken, so 3 to 255 bring the registry to 256 names.
    EXPECT_EQ(CMessage::RegisterMessageType(("Msg" + std::to_string(i)).c_str(), &MsgEmpty::Create), i);
  }
  EXPECT_EQ(CMessage::RegisterMessageType("MsgOneTooMany", &MsgEmpty::Create), -1);
  EXPECT_EQ(CMessage::FindTypeId("MsgOneTooMany"), -1);
  EXPECT_EQ(CMessage::RegisterMessageType("MsgEmpty", &MsgEmpty::Create), 1);
  // A second source file's registration gets the same ids back.
  CMessage::InitializeMessageRegistration();
  EXPECT_EQ(CMessage::RegisterMessageType("MsgTest", &MsgTest::Create), 0);
  EXPECT_EQ(CMessage::TerminateMessageRegistration(), 0);
}

// Creating a type nobody registered, or an id without a factory, answers null.
TEST_F(MessageTest, UnknownTypesCreateNothing) {
  // Takes id 0 without a factory. Below, 0 is thus a known id that can't be created, 7 an unused
  // one, and -1 and 256 lie just outside the range.
  CMessage::RegisterMessageType("MsgNoFactory", nullptr);
  EXPECT_EQ(CMessage::CreateMessage("MsgUnknown", true), nullptr);
  EXPECT_EQ(CMessage::CreateMessage(0, true), nullptr);
  EXPECT_EQ(CMessage::CreateMessage(7, true), nullptr);
  EXPECT_EQ(CMessage::CreateMessage(-1, true), nullptr);
  EXPECT_EQ(CMessage::CreateMessage(256, true), nullptr);
  // Failed creations use up no serial; a skipped one would leave a gap that receivers track as a
  // missing message.
  EXPECT_EQ(CMessage::m_messageSerial, 0);
}

TEST_F(MessageTest, DefaultsSerialsAndHeaderBytesThroughPythonStruct) {
  ASSERT_EQ(CMessage::RegisterMessageType("MsgEmpty", &MsgEmpty::Create), 0);
  ASSERT_EQ(CMessage::RegisterMessageType("MsgTest", &MsgTest::Create), 1);
  std::unique_ptr<CMessage> empty(CMessage::CreateMessage("MsgEmpty", true));
  EXPECT_EQ(empty->GetSerial(), 0);
  EXPECT_EQ(empty->GetRouting(), 0u);
  EXPECT_TRUE(empty->IsReliable());
  EXPECT_TRUE(empty->IsLoopback());
  EXPECT_EQ(empty->GetPriority(), 100u);
  EXPECT_EQ(empty->GetLifetime(), 0u);
  EXPECT_EQ(empty->GetTypeName(), "MsgEmpty");

  CMessage::m_messageSerial = -7;
  std::unique_ptr<MsgTest> message = NewTest();
  EXPECT_EQ(message->GetSerial(), -7);
  EXPECT_EQ(NewTest(false)->GetSerial(), 0);
  // Loopback is on by default, so local member 1 adds its own bit 0: 0x6 becomes 7 in the header.
  message->SetDestinationMask(0x6);
  message->m_data = {-123456, 0xA1B2C3D4u, {9, 8, 7, 6}};
  NetBitStream stream(64);
  ASSERT_TRUE(message->Serialize(stream));
  const std::vector<uint8_t> bytes(stream.GetBufferPtr(), stream.GetBufferPtr() + stream.GetSizeBytes());
  // -123456 is 0xFFFE1DC0, packed low byte first as c01dfeff; 0xA1B2C3D4 becomes d4c3b2a1 in the
  // same way, and the four bytes of c keep their order.
  EXPECT_EQ(RunNetOracle("message_header.py", bytes), "1 -7 7 1 1\nc01dfeffd4c3b2a109080706\n");
  const std::vector<uint8_t> payload(reinterpret_cast<uint8_t*>(&message->m_data),
                                     reinterpret_cast<uint8_t*>(&message->m_data) + 12);
  EXPECT_EQ(bytes, NetWire().Message(1, -7, 7, 1, payload).Packed());

  std::unique_ptr<CMessage> read(CMessage::Unserialize(stream));
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read->GetSerial(), -7);
  EXPECT_EQ(read->GetDestinationMask(), 7u);
  EXPECT_EQ(std::memcmp(read->GetDataPtr(), &message->m_data, 12), 0);
  EXPECT_EQ(read->GetHash(), CMessage::CreateHash(1, -7));
  // Member 17 gives 0x2 in the low four bits and the serial fills the twelve above: 0x12340 | 2,
  // cut to 16 bits, is 0x2342. The serial's top digit is lost, so serials 4096 apart share a hash,
  // and the hash alone can't identify a message.
  EXPECT_EQ(CMessage::CreateHash(17, 0x1234), ((0x1234 << 4) | 2) & 0xFFFF);
}

// A peer's bytes naming a type nobody registered here, or a header naming another type,
// give no message and flag the stream, so the packet is dropped.
TEST_F(MessageTest, UnserializeRefusesUnknownAndMismatchedTypes) {
  ASSERT_EQ(CMessage::RegisterMessageType("MsgTest", &MsgTest::Create), 0);
  {
    NetBitStream stream(64);
    stream.WriteByte(200, 8);
    // Enough bytes for a whole header, so the refusal is due to the type and not to a short
    // stream.
    stream.WriteByteArray(std::vector<uint8_t>(16).data(), 16);
    EXPECT_EQ(CMessage::Unserialize(stream), nullptr);
    EXPECT_TRUE(stream.HasReadError());
  }
  {
    NetBitStream stream(64);
    const auto bytes = NetWire().Message(0, 3, 1, 17, std::vector<uint8_t>(12, 0)).Packed();
    std::vector<uint8_t> forged = bytes;
    // Index 13 is past the 1-byte type id and the three 4-byte words ahead of the type word. The
    // leading id still says 0, so the two disagree.
    forged[1 + 12] = 5;  // the header's type word
    stream.SetBuffer(forged.data(), static_cast<uint32_t>(forged.size()));
    EXPECT_EQ(CMessage::Unserialize(stream), nullptr);
    EXPECT_TRUE(stream.HasReadError());
  }
  {
    NetBitStream stream(64);
    const auto bytes = NetWire().Message(0, 3, 1, 17, std::vector<uint8_t>(5, 0)).Packed();  // short payload
    stream.SetBuffer(bytes.data(), static_cast<uint32_t>(bytes.size()));
    EXPECT_EQ(CMessage::Unserialize(stream), nullptr);
    EXPECT_TRUE(stream.HasReadError());
  }
}

TEST_F(MessageTest, DestinationMaskTable) {
  ASSERT_EQ(CMessage::RegisterMessageType("MsgTest", &MsgTest::Create), 0);
  struct Row {
    int local, server;
    uint32_t routing;
    bool loopback, localOnly;
    uint32_t mask, expected;
  } rows[] = {
      {17, 1, 1, false, false, 0xFFFFFFFF, 0xFFFFFFFD},  // all but the local member's bit
      {17, 1, 1, true, false, 0x4, 0x6},                 // loopback adds it
      {17, 1, 0, false, false, 0xFFFFFFFF, 0x1},         // routing 0 on a client: the host only
      {17, 1, 0, true, false, 0x4, 0x3},
      {1, 1, 0, false, false, 0xFFFFFFFF, 0x1},           // host, routing 0: local, left alone
      {1, 1, 1, false, false, 0x7, 0x6},
      {17, 1, 1, false, true, 0x6, 0x6},                  // local only: left alone
  };
  for (const Row& row : rows) {
    matching->SetRoom(row.local, row.server, {1, 17, 33});
    std::unique_ptr<MsgTest> message = NewTest();
    message->SetRouting(row.routing);
    message->SetLoopback(row.loopback);
    message->SetLocalOnly(row.localOnly);
    // Set last, after routing, loopback and local only, which decide how the mask is adjusted. In
    // the fourth row client 17 with routing 0 asks for 0x4 and gets the host's bit 0x1 plus its
    // own 0x2, so 0x3.
    message->SetDestinationMask(row.mask);
    EXPECT_EQ(message->GetDestinationMask(), row.expected) << row.local << " " << row.routing << " " << row.mask;
  }
}

TEST_F(MessageTest, AcknowledgementsSendsAndForwarding) {
  ASSERT_EQ(CMessage::RegisterMessageType("MsgTest", &MsgTest::Create), 0);
  std::unique_ptr<MsgTest> message = NewTest();
  message->SetDestinationMask(0x6);  // host 1 sends to 17 and 33 (loopback: and itself)
  EXPECT_TRUE(message->MustForward());
  EXPECT_FALSE(message->IsAcknowledged());
  // With loopback the mask is 0x7. Members 1 and 17 give 0x3, and 0x4 for member 33 completes it.
  // AcknowledgeMember takes a member number, Acknowledge takes bits.
  message->AcknowledgeMember(1);
  message->AcknowledgeMember(17);
  EXPECT_FALSE(message->IsAcknowledged());
  message->Acknowledge(0x4);
  EXPECT_TRUE(message->IsAcknowledged());
  EXPECT_FALSE(message->HasBeenSentTo(17));
  message->SetSentFlag(17, true);
  EXPECT_TRUE(message->HasBeenSentTo(17));
  EXPECT_TRUE(message->HasBeenSentTo(49));  // not a destination
  message->SetPriority(0);
  message->SetSentFlag(33, true);  // priority 0: never marked as sent
  EXPECT_EQ(message->GetSentMask(), 0u);

  matching->SetRoom(17, 1, {1, 17, 33});
  std::unique_ptr<MsgTest> fromClient = NewTest();
  fromClient->SetDestinationMask(0x4);
  EXPECT_FALSE(fromClient->MustForward());
  EXPECT_FALSE(fromClient->HasBeenSentTo(1));  // everything goes through the host
  EXPECT_FALSE(fromClient->IsAcknowledged());
  // One acknowledgement from the host is enough on a client, though the destination is 33: passing
  // the message on is the host's task.
  fromClient->AcknowledgeMember(1);
  EXPECT_TRUE(fromClient->IsAcknowledged());
  EXPECT_TRUE(fromClient->IsFromMe());
  EXPECT_TRUE(fromClient->IsFor(33));
  EXPECT_FALSE(fromClient->IsForServer());
}

TEST_F(MessageTest, DuplicateOfAHandledMessageIsAFreshCopy) {
  ASSERT_EQ(CMessage::RegisterMessageType("MsgTest", &MsgTest::Create), 0);
  std::unique_ptr<MsgTest> message = NewTest();
  message->SetDestinationMask(0x6);
  message->m_data = {42, 43, {1, 2, 3, 4}};
  // The state that must not be copied is given values first; otherwise the zeros checked on the
  // copy would prove nothing.
  message->AcknowledgeMember(17);
  message->SetSentFlag(33, true);
  message->SetHandled(true);
  message->SetLifetime(9);
  std::unique_ptr<CMessage> copy(message->Duplicate());
  ASSERT_NE(copy, nullptr);
  EXPECT_FALSE(copy->IsHandled());
  EXPECT_EQ(copy->GetSerial(), message->GetSerial());
  EXPECT_EQ(copy->GetDestinationMask(), message->GetDestinationMask());
  EXPECT_EQ(copy->GetSender(), message->GetSender());
  EXPECT_EQ(std::memcmp(copy->GetDataPtr(), &message->m_data, sizeof message->m_data), 0);
  EXPECT_EQ(copy->GetAcknowledgedMask(), 0u);
  EXPECT_EQ(copy->GetSentMask(), 0u);
  EXPECT_EQ(copy->GetLifetime(), 0u);
}

TEST_F(MessageTest, LifetimeThreeExpiresInTheFourthFrame) {
  ASSERT_EQ(CMessage::RegisterMessageType("MsgTest", &MsgTest::Create), 0);
  AdvanceFrames(10);
  std::unique_ptr<MsgTest> message = NewTest();
  message->SetLifetime(3);
  EXPECT_EQ(message->GetCreationFrame(), 10u);
  // Frame 13 is 3 frames after creation, which only equals the lifetime; frame 14 makes it 4 and
  // expires the message.
  AdvanceFrames(3);
  EXPECT_FALSE(message->IsExpired());
  AdvanceFrames(1);
  EXPECT_TRUE(message->IsExpired());
  // Lifetime 0 means no limit, not immediate expiry.
  message->SetLifetime(0);
  AdvanceFrames(1000);
  EXPECT_FALSE(message->IsExpired());
}

// Without loopback the creator's own bit is acknowledged at once, so the message never
// comes back to it.
TEST_F(MessageTest, InitializeAcknowledgesTheCreatorWithoutLoopback) {
  class MsgQuiet : public MsgTest {
   public:
    MsgQuiet() : MsgTest(false) {}
    void SetProperties() override {
      MsgTest::SetProperties();
      m_loopback = false;
    }
  };
  matching->SetRoom(17, 1, {1, 17});
  MsgQuiet quiet;
  // The object isn't made by CreateMessage, so the test calls Initialize itself. MsgQuiet turns
  // loopback off in SetProperties, so that Initialize finds it off when it sets the acknowledged
  // mask; 0x2 is the bit of member 17.
  quiet.Initialize();
  EXPECT_EQ(quiet.GetAcknowledgedMask(), 0x2u);
}
