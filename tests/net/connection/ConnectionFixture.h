// Connections between the library and a TestPeer that speaks the control packets from
// their tables: the library as a client of server member 1, or as server member 1
// accepting member 17. Only the test moves the library's clock.
#pragma once

#include "net/NetStack.h"
#include "net/connection/CConnection.h"
#include "net/connection/ConnectionsLock.h"
#include "net/core/COnline.h"

class ConnectionTest : public NetStackTest {
 protected:
  static constexpr uint64_t kPeerKey = 0x0123456789ABCDEFull;

  // The next control packet of the subtype the peer receives (others skipped).
  static bool ReceiveControl(nettest::TestPeer& peer, int subtype, std::vector<uint8_t>* packet, double seconds = 2.0);
  // Every datagram the peer sent before is processed once its type-7 frame is answered.
  void Flush(nettest::TestPeer& peer);
  int State(int member);
  void Update() { GetConnectionMgr()->Update(); }

  // The library (no member id yet) connects to server member 1 at the peer and is
  // assigned member 17.
  void ConnectAsClient(nettest::TestPeer& server);
  // The library is server member 1; the peer asks to join and becomes member 17.
  void AcceptAsServer(nettest::TestPeer& client, uint64_t key = kPeerKey);
};
