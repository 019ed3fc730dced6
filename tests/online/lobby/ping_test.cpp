// The server ping: a real echo on loopback on the ping's own thread, and its steps,
// requests and reply recognition through a socket double.
#include <gtest/gtest.h>

#include <chrono>
#include <climits>
#include <string>
#include <thread>

#include "online/lobby/ConnectionLobby.h"
#include "online/lobby/DataPacketLobby.h"
#include "online/lobby/OrbixMPLobby.h"
#include "online/lobby/OrbixPing.h"
#include "online/support/LobbyTestKit.h"
#include "online/support/OnlineFixture.h"
#include "online/support/ScriptedSocket.h"
#include "support/TempDataFolder.h"

namespace {

using onlinetest::ScriptedSocket;

// Keeps process-wide ping state from leaking between tests: the sequence restarts before each one,
// so a first request can be expected to carry 1, and a socket maker set by a test is removed after
// it.
class LobbyPing : public onlinetest::OnlineTest {
 protected:
  void SetUp() override {
    OnlineTest::SetUp();
    OrbixPing::ResetSequence();
  }
  void TearDown() override {
    OrbixPing::SetSocketMakerForTests(nullptr);
    OnlineTest::TearDown();
  }
};

// An echo reply to the request: the ICMP message with type 0 and the identifier bytes
// given, behind a 20-byte IPv4 header when withHeader.
std::string replyTo(const unsigned char* request, unsigned char type, unsigned char id0, unsigned char id1,
                    bool withHeader) {
  // Copying the request keeps its sequence, time and payload. The checksum bytes are copied too
  // and not computed again after the type and identifier change, so a test built on this says
  // nothing about checksums of replies.
  std::string icmp(reinterpret_cast<const char*>(request), OrbixPing::kRequestSize);
  icmp[0] = static_cast<char>(type);
  icmp[4] = static_cast<char>(id0);
  icmp[5] = static_cast<char>(id1);
  if (!withHeader) return icmp;
  std::string header(20, '\0');
  // 0x45 is IP version 4 with a header of 5 words of 4 bytes, the 20 bytes put in front here. Byte
  // 8 is the time to live.
  header[0] = 0x45;
  header[8] = 64;
  return header + icmp;
}

TEST_F(LobbyPing, EchoOnLoopbackGetsTheKernelsReply) {
  OrbixPing ping("127.0.0.1", 0);
  ASSERT_EQ(ping.Start(), 0) << "neither a datagram ICMP socket (allowed by the setting net.ipv4.ping_group_range, "
                                "see scripts/setup.sh) nor a raw one (needs root) could be made";
  // The ping's thread stores the round trip, then its pause: wait for both.
  EXPECT_TRUE(onlinetest::pumpUntil([&] { return ping.GetResult() >= 0 && ping.GetStep() == OrbixPing::STEP_PAUSE; },
                                    [] { std::this_thread::sleep_for(std::chrono::milliseconds(1)); }));
  EXPECT_EQ(ping.GetResult(), 0);  // the test clock stands still
  EXPECT_EQ(ping.GetStep(), OrbixPing::STEP_PAUSE);
  EXPECT_STREQ(ping.GetAddressText(), "127.0.0.1");
  EXPECT_EQ(ping.Stop(), 0);
  EXPECT_EQ(ping.GetStep(), OrbixPing::STEP_IDLE);
}

TEST_F(LobbyPing, RequestsCarryTypeSequenceTimeAndAChecksumThatVerifies) {
  ScriptedSocket* socket = new ScriptedSocket();
  OrbixPing ping("lobby", 0, socket);
  // Prepare is used instead of Start so that no thread runs: the ping moves only when the test
  // calls Step, and the clock can be set exactly between two steps.
  ASSERT_EQ(ping.Prepare(), 0);
  EXPECT_EQ(ping.GetStep(), OrbixPing::STEP_RESOLVE);
  // One call both resolves the address and sends the request, which is why the step is already
  // STEP_WAIT afterwards.
  ping.Step();
  EXPECT_EQ(ping.GetStep(), OrbixPing::STEP_WAIT);
  // Copied now, because the double keeps just the last datagram sent and the second request
  // replaces it.
  const std::string first = socket->lastSendTo;
  ASSERT_EQ(first.size(), 48u);
  clock.advance(5000);
  ping.Step();  // no reply within 5000 ms: -2, and the next request at once
  EXPECT_EQ(ping.GetResult(), -2);
  EXPECT_EQ(ping.GetStep(), OrbixPing::STEP_SEND);
  ping.Step();
  const std::string second = socket->lastSendTo;
  // Type 8 and code 0, two checksum bytes left at 0, the identifier bytes 7b 00, sequence 1 with
  // its low byte first, and four zero bytes. The loops below add the 4-byte send time, low byte
  // first, and 32 payload bytes from 0x20 to 0x3F: 12 + 4 + 32 = 48.
  std::string expected("\x08\x00\x00\x00\x7b\x00\x01\x00\x00\x00\x00\x00", 12);
  // The first request left before the clock was advanced by 5000, so its time is that much earlier
  // than now.
  const int sent = clock.now() - 5000;
  for (int i = 0; i < 4; ++i) expected += static_cast<char>((sent >> (8 * i)) & 0xFF);
  for (int b = 0x20; b <= 0x3F; ++b) expected += static_cast<char>(b);
  // Bytes 2 and 3 are left out on both sides: they hold the checksum, which the script below
  // verifies by summing.
  EXPECT_EQ(first.substr(0, 2) + first.substr(4), expected.substr(0, 2) + expected.substr(4));
  EXPECT_EQ(second[6], 2);  // the process-wide sequence
  // The one's-complement sum of the 24 words of each request, by Python.
  const std::string path = folder.file("requests.bin");
  const std::string both = first + second;
  kestrtest::writeWholeFile(path, std::vector<unsigned char>(both.begin(), both.end()));
  // Adding all 16-bit words, checksum included, and folding the carries back in must give 0xffff.
  // The second fold is needed because the first can itself carry out of 16 bits.
  const std::string check =
      "python3 -c \"import struct, sys\n"
      "d = open('" + path + "', 'rb').read()\n"
      "ok = len(d) == 96\n"
      "for i in (0, 48):\n"
      "    s = sum(struct.unpack('<24H', d[i:i + 48]))\n"
      "    s = (s >> 16) + (s & 0xffff)\n"
      "    s += s >> 16\n"
      "    ok = ok and (s & 0xffff) == 0xffff\n"
      "sys.exit(0 if ok else 1)\"";
  EXPECT_EQ(kestrtest::runCommand(check), 0);
}

TEST_F(LobbyPing, RepliesAreRecognisedByTypeAndIdentifier) {
  struct Case {
    const char* name;
    // 3 stands for a raw socket, whose datagrams arrive with the IPv4 header in front, and 2 for a
    // datagram ICMP socket, which delivers the bare ICMP message.
    int socketType;
    // On a datagram socket the identifier to match is the local port, high byte first: 0x1234 is
    // matched by the bytes 0x12, 0x34, and the ping's own 7b 00 is turned down. Raw sockets are
    // matched by 7b 00.
    unsigned short localPort;
    unsigned char type, id0, id1;
    bool withHeader;
    bool taken;
  };
  const Case cases[] = {
      {"raw reply", 3, 0, 0, 0x7b, 0x00, true, true},
      {"raw reply with the wrong id", 3, 0, 0, 0x7c, 0x00, true, false},
      {"raw request seen on loopback", 3, 0, 8, 0x7b, 0x00, true, false},
      {"datagram reply with the socket's id", 2, 0x1234, 0, 0x12, 0x34, false, true},
      {"datagram reply with our id", 2, 0x1234, 0, 0x7b, 0x00, false, false},
      {"datagram reply of another type", 2, 0x1234, 3, 0x12, 0x34, false, false},
  };
  for (const Case& c : cases) {
    ScriptedSocket* socket = new ScriptedSocket();
    socket->icmpType = c.socketType;
    socket->localPort = c.localPort;
    OrbixPing ping("lobby", 0, socket);
    ASSERT_EQ(ping.Prepare(), 0);
    ping.Step();
    clock.advance(35);
    // The reply is built after the first Step because the request it copies is made there.
    socket->datagrams.push_back(replyTo(ping.GetLastRequest(), c.type, c.id0, c.id1, c.withHeader));
    ping.Step();
    // A reply that is taken gives the 35 ms since the request and starts the pause. One that is
    // not leaves the result at -1 and the ping waiting, so a later matching reply can still count.
    EXPECT_EQ(ping.GetResult(), c.taken ? 35 : -1) << c.name;
    EXPECT_EQ(ping.GetStep(), c.taken ? OrbixPing::STEP_PAUSE : OrbixPing::STEP_WAIT) << c.name;
  }
  ScriptedSocket* socket = new ScriptedSocket();
  socket->icmpType = 3;
  OrbixPing ping("lobby", 0, socket);
  // The single byte announces a 20-byte header that is not there, so no offset can be given.
  EXPECT_EQ(OrbixPing::IcmpOffset(reinterpret_cast<const unsigned char*>("\x45"), 1), -1);
  ping.Prepare();
  ping.Step();
  socket->datagrams.push_back(std::string(10, '\0'));  // too short for an echo reply
  ping.Step();
  EXPECT_EQ(ping.GetStep(), OrbixPing::STEP_WAIT);
  socket->datagrams.push_back(replyTo(ping.GetLastRequest(), 0, 0x7b, 0, true));
  ping.Step();
  EXPECT_EQ(ping.GetResult(), 0);  // the same millisecond
  // The pause lasts 5000 ms: at 4999 it still holds, and one more millisecond ends it.
  clock.advance(4999);
  ping.Step();
  EXPECT_EQ(ping.GetStep(), OrbixPing::STEP_PAUSE);
  clock.advance(1);
  ping.Step();
  EXPECT_EQ(ping.GetStep(), OrbixPing::STEP_SEND);
}

// The tick count wraps between request and reply: the round trip is still the 35 ms that
// passed, not an overflowing difference.
TEST_F(LobbyPing, TheRoundTripSurvivesTheClockWrapping) {
  ScriptedSocket* socket = new ScriptedSocket();
  socket->icmpType = 3;
  OrbixPing ping("lobby", 0, socket);
  ASSERT_EQ(ping.Prepare(), 0);
  clock.set(0x7FFFFFF0);
  ping.Step();
  // From 0x7FFFFFF0 it is 16 ms to 0x80000000 and 19 more to 0x80000013, 35 in all, while as a
  // signed int the clock has gone from a large positive to a large negative value.
  clock.set(static_cast<int>(0x80000013u));
  socket->datagrams.push_back(replyTo(ping.GetLastRequest(), 0, 0x7b, 0, true));
  ping.Step();
  EXPECT_EQ(ping.GetResult(), 35);
}

// The reply time-out and the pause both end on time when the clock wraps while they run.
TEST_F(LobbyPing, TimeOutAndPauseRunAcrossTheClockWrap) {
  ScriptedSocket* socket = new ScriptedSocket();
  socket->icmpType = 3;
  OrbixPing ping("lobby", 0, socket);
  ASSERT_EQ(ping.Prepare(), 0);
  // The clock wraps 2001 ms after this, inside the 5000 ms wait. A deadline compared as a plain
  // signed number would seem long past or far away.
  clock.set(INT_MAX - 2000);
  ping.Step();
  ASSERT_EQ(ping.GetStep(), OrbixPing::STEP_WAIT);
  clock.advance(4999);
  ping.Step();
  EXPECT_EQ(ping.GetStep(), OrbixPing::STEP_WAIT);
  clock.advance(1);
  ping.Step();
  EXPECT_EQ(ping.GetResult(), -2);
  EXPECT_EQ(ping.GetStep(), OrbixPing::STEP_SEND);
  // Set back so that the pause, too, starts before the wrap and ends after it. The reply comes in
  // the same millisecond as the request, so the pause starts at this very time.
  clock.set(INT_MAX - 2000);
  ping.Step();
  socket->datagrams.push_back(replyTo(ping.GetLastRequest(), 0, 0x7b, 0, true));
  ping.Step();
  ASSERT_EQ(ping.GetStep(), OrbixPing::STEP_PAUSE);
  clock.advance(4999);
  ping.Step();
  EXPECT_EQ(ping.GetStep(), OrbixPing::STEP_PAUSE);
  clock.advance(1);
  ping.Step();
  EXPECT_EQ(ping.GetStep(), OrbixPing::STEP_SEND);
}

TEST_F(LobbyPing, FailuresGiveMinusOne) {
  // A negative second argument and a null address are both turned down by Prepare, before any step
  // runs.
  EXPECT_EQ(OrbixPing("lobby", -1, new ScriptedSocket()).Prepare(), -1);
  EXPECT_EQ(OrbixPing(nullptr, 0, new ScriptedSocket()).Prepare(), -1);
  ScriptedSocket* refusing = new ScriptedSocket();
  refusing->refuseIcmp = true;
  OrbixPing refused("lobby", 0, refusing);
  EXPECT_EQ(refused.Start(), -1);
  // A Start that fails must not leave a thread running.
  EXPECT_FALSE(refused.IsCurrectThreadRunning());

  ScriptedSocket* unresolved = new ScriptedSocket();
  unresolved->resolves = false;
  OrbixPing waiting("nowhere", 0, unresolved);
  waiting.Prepare();
  waiting.Step();
  // A name that does not resolve is no final failure: the ping stays in this step, so the next
  // Step tries again.
  EXPECT_EQ(waiting.GetStep(), OrbixPing::STEP_RESOLVE);

  ScriptedSocket* failing = new ScriptedSocket();
  failing->sendResult = -1;
  OrbixPing sendFails("lobby", 0, failing);
  sendFails.Prepare();
  sendFails.Step();
  EXPECT_EQ(sendFails.GetResult(), -1);
  // After a failed send there is no reply to wait for, so the ping goes to the pause and not to
  // STEP_WAIT.
  EXPECT_EQ(sendFails.GetStep(), OrbixPing::STEP_PAUSE);

  ScriptedSocket* broken = new ScriptedSocket();
  broken->readPoll = -1;
  OrbixPing pollFails("lobby", 0, broken);
  pollFails.Prepare();
  // This one call runs from resolving past the request to the failed poll and on into the pause.
  pollFails.Step();
  EXPECT_EQ(pollFails.GetResult(), -1);
  EXPECT_EQ(pollFails.GetStep(), OrbixPing::STEP_PAUSE);
}

// A socket maker that ignores both arguments and returns a new double on each call, one that will
// not open an ICMP socket.
OrbixSocket* refusingSocket(const char*, int) {
  ScriptedSocket* socket = new ScriptedSocket();
  socket->refuseIcmp = true;
  return socket;
}

TEST_F(LobbyPing, WithoutAnIcmpSocketTheClientsPingTimeStaysMinusOne) {
  // The client makes its ping itself, so a test cannot pass in a socket as above and has to
  // replace the maker. It must be set before the reply to the connection request is handled.
  // TearDown takes it out again.
  OrbixPing::SetSocketMakerForTests(&refusingSocket);
  onlinetest::RecordingLobbyObserver observer;
  folder.write("oconf.bar", "TQI: 7\n");
  OrbixMPLobby client(&observer, "socket://127.0.0.1:1");
  client.mpSendEstablishConnection();
  ScriptedSocket* socket = new ScriptedSocket();
  // Swaps the connection's socket for the double, so the rest of the exchange needs no server.
  client.GetConnection()->replaceSocket(socket);
  client.Update();
  client.Update();
  DataPacketLobby reply;
  reply.InitMessage(2);
  reply.packMessage();
  // Message 2 is the lobby's answer to the connection request. Its length is passed because the
  // body is binary.
  socket->input.assign(reply.getMessageBody(), static_cast<size_t>(reply.getMessageLen()));
  for (int i = 0; i < 3; ++i) client.Update();
  // The connection is reported as usual: a missing ping costs just the ping time, which reads -1.
  EXPECT_EQ(observer.calls, std::vector<std::string>{"established"});
  EXPECT_EQ(client.GetPing(), nullptr);
  EXPECT_EQ(client.GetPingTime(), -1);
}

}  // namespace
