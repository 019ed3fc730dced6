// One local-network provider on loopback with a scripted clock and a free discovery port,
// a raw socket that hears every broadcast on that port, and announcement bodies written
// from the wire tables (kind byte, 40-byte block, whole-set room attributes).
#pragma once

#include "net/NetTestSupport.h"
#include "net/matching/CMatchingLocal.h"
#include "support/net/NetLoopback.h"

#include <cstdint>
#include <vector>

// A UDP socket on the discovery port (shared by address reuse) that hears broadcasts.
class DiscoveryListener {
 public:
  DiscoveryListener();
  ~DiscoveryListener();
  DiscoveryListener(const DiscoveryListener&) = delete;
  DiscoveryListener& operator=(const DiscoveryListener&) = delete;
  // Frame payloads of one type until one arrives within the real-time failsafe.
  bool Next(int type, std::vector<uint8_t>* payload, double seconds = 3.0);

 private:
  int m_fd = -1;
};

class LocalMatchingTest : public NetTest {
 protected:
  void SetUp() override;
  void TearDown() override;
  // Chooses the local provider, initialises it for maxMembers and runs one frame.
  void Start(int maxMembers = 6);
  void Frame();
  // A search for any room (the game tag condition is added as the game does).
  void Search();
  uint16_t DiscoveryPort() const;

  // A server response body: kind 1, the block, then attributes.
  static std::vector<uint8_t> Announcement(const CNetworkId& id, int member, int count, bool removed,
                                           CRoomAttributes attributes);
  static CRoomAttributes GameAttributes(int level);
  static CNetworkId UdpId(uint16_t port);
  // Sends the body as a frame of type 2 to the discovery port from the peer and waits
  // until the provider's room list answers the condition.
  void Deliver(nettest::TestPeer& peer, const std::vector<uint8_t>& body);
  // A join request from the joiner's socket to the provider's (the handshake's first step,
  // naming the member it asks for, -1 for any, with its key), then a keep-alive whose
  // answer proves the provider has heard the request.
  void AskToJoin(nettest::TestPeer& joiner, int32_t member, uint64_t key);

  CMatchingLocal* m_local = nullptr;
};
