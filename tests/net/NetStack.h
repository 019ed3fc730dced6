// A fixture with the library's stack up on loopback: scripted clock and Wi-Fi address, a
// free discovery port, FakeMatching for identity, the connection manager initialised (and
// with it the transport manager, its receiver thread and the standing transports), and
// recording callbacks for frame types 2 (by network id), 3 (by network id) and 6 (by member).
#pragma once

#include "net/NetTestSupport.h"
#include "net/connection/CConnectionManager.h"
#include "net/transport/CTransportManager.h"
#include "support/net/FakeMatching.h"
#include "support/net/NetLoopback.h"

#include <memory>
#include <mutex>
#include <vector>

struct Delivery {
  int type;
  int member;  // -1 for a callback by network id
  CNetworkId sender;
  std::vector<uint8_t> payload;
};

class NetStackTest : public NetTest {
 protected:
  void SetUp() override;
  void TearDown() override;
  // Brings the stack up (the test may adjust matching first).
  void StartStack();
  uint16_t UdpPort();
  uint16_t TcpPort();
  CNetworkId PeerId(const nettest::TestPeer& peer);
  std::vector<Delivery> Deliveries();
  size_t DeliveryCount();
  bool WaitForDeliveries(size_t count);
  bool HasEvent(int id, int member);

  std::unique_ptr<FakeMatching> m_matching;
};
