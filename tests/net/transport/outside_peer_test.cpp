// An outside peer written in Python from the frame table (tests/net/oracle/frames.py)
// sends the library real datagrams and a real TCP stream on 127.0.0.1.
#include "net/NetStack.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <future>
#include <string>

namespace {

class OutsidePeerTest : public NetStackTest {};

std::string RunFrames(const std::string& mode, uint16_t port) {
  const std::string command =
      std::string("python3 ") + KESTR_SOURCE_DIR + "/tests/net/oracle/frames.py " + mode + " " + std::to_string(port);
  std::string output;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char chunk[512];
    size_t count;
    while ((count = fread(chunk, 1, sizeof chunk, pipe)) > 0) output.append(chunk, count);
    if (pclose(pipe) != 0) output = "python failed: " + output;
  }
  return output;
}

std::string Text(const std::vector<uint8_t>& bytes) { return std::string(bytes.begin(), bytes.end()); }

}  // namespace

TEST_F(OutsidePeerTest, PythonDatagramsDeliverOnlyTheirValidFrames) {
  StartStack();
  const std::string output = RunFrames("udp", UdpPort());
  // The keep-alive request was answered by an empty type-8 frame.
  EXPECT_EQ("type 8 length 8 reserved 0\n", output);
  ASSERT_TRUE(WaitForDeliveries(5));
  const std::vector<Delivery> got = Deliveries();
  ASSERT_EQ(5u, got.size());
  EXPECT_EQ("A", Text(got[0].payload));
  EXPECT_EQ("B", Text(got[1].payload));
  EXPECT_EQ("C", Text(got[2].payload));
  EXPECT_EQ(std::vector<uint8_t>(4088, 0x44), got[3].payload);
  EXPECT_EQ("Z", Text(got[4].payload));
}

// Mended: a frame cut across reads waits for the rest instead of being dropped; a stream
// whose framing breaks is closed.
TEST_F(OutsidePeerTest, PythonTcpStreamArrivesWholeOnceAndInOrder) {
  m_matching->SetTransportTypes(TRANSPORT_TYPE_UDP, TRANSPORT_TYPE_TCP, TRANSPORT_TYPE_UDP);
  StartStack();
  std::future<std::string> python = std::async(std::launch::async, RunFrames, "tcp", TcpPort());
  const std::string output = python.get();
  EXPECT_EQ("closed\n", output);
  ASSERT_TRUE(WaitForDeliveries(5));
  const std::vector<Delivery> got = Deliveries();
  ASSERT_EQ(5u, got.size());
  EXPECT_EQ("byte by byte", Text(got[0].payload));
  EXPECT_EQ("two", Text(got[1].payload));
  EXPECT_EQ("in one", Text(got[2].payload));
  std::vector<uint8_t> cut(200);
  for (int i = 0; i < 200; ++i) cut[static_cast<size_t>(i)] = static_cast<uint8_t>(i);
  EXPECT_EQ(cut, got[3].payload);
  EXPECT_EQ("Z", Text(got[4].payload));
  for (const Delivery& delivery : got) {
    EXPECT_EQ(3, delivery.type);
    EXPECT_EQ(uint32_t(CNetworkId::FLAG_TCP), delivery.sender.m_flags);
    EXPECT_EQ(nettest::Loopback(), delivery.sender.m_tcpAddress);
  }
  // The broken stream's accepted transport is gone; the listener stays.
  EXPECT_TRUE(nettest::WaitUntil([] { return GetTransportMgr()->GetTransportCount() == 3; }));
}
