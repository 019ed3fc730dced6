// Connection control, ping and clock-sync packets from fuzzed senders against connections
// in every state (connecting, accepting, connected, disconnected), on a server and on a
// client. The stack runs without sockets (the provider maps every protocol to no
// transport), so sends go nowhere and only the parsing and the state rules are exercised.
#include "net/connection/CConnection.h"
#include "net/connection/CConnectionManager.h"
#include "net/core/COnline.h"
#include "net/core/PlatformHooks.h"
#include "net/root/COnlineImpl.h"
#include "support/net/FakeMatching.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

// Time moves only in the packet loop and is not reset, so each input starts at the time the
// previous one left.
int64_t s_clock = 1000000;
int64_t FuzzClock() { return s_clock; }
uint32_t FuzzWifi() { return 0x0100007F; }

// Peers share one address and differ by port alone, which for the connections built below is 1000
// plus the connection id.
CNetworkId Udp(uint16_t port) {
  CNetworkId id;
  id.m_flags = CNetworkId::FLAG_UDP;
  id.m_udpAddress = 0x0100007F;
  id.m_udpPort = port;
  return id;
}

// Runs its setup once per process. The hooks and the transport types are in place before the
// manager and the online object are initialised; later inputs reuse the same fake.
FakeMatching* Setup() {
  static FakeMatching* matching = [] {
    net::PlatformHooks hooks;
    hooks.milliseconds = &FuzzClock;
    hooks.wifiAddress = &FuzzWifi;
    net::SetPlatformHooks(hooks);
    FakeMatching* fake = new FakeMatching();
    fake->SetTransportTypes(TRANSPORT_TYPE_NONE, TRANSPORT_TYPE_NONE, TRANSPORT_TYPE_NONE);
    CConnectionManager::Initialize();
    static_cast<COnlineImpl*>(GetOnline())->Initialize();
    GetOnline()->SetIsOnlineGame(true);
    return fake;
  }();
  return matching;
}

// Leaves 17 connecting, 33 accepting, 49 connected and 65 disconnected. Peer 49 gets there through
// a packet passed to the receiver callback, which has to follow its Accept.
void BuildConnections(CConnectionManager* manager) {
  manager->Connect(17, Udp(1017));
  manager->Accept(33, Udp(1033), 33);
  manager->Accept(49, Udp(1049), 49);
  CNetworkId connected = Udp(1049);
  const uint8_t finalise[17] = {2, 49, 0, 0, 0, 1, 0, 0, 0, 49, 0, 0, 0, 0, 0, 0, 0};
  // The array is const, so the callback must not write to the payload.
  CConnectionManager::PacketReceiverCallback(connected, const_cast<uint8_t*>(finalise), 17);
  manager->Connect(65, Udp(1065));
  manager->DisconnectPeer(65);
  manager->Update();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1 || size > 1 << 16) return 0;
  FakeMatching* matching = Setup();
  CConnectionManager* manager = GetConnectionMgr();
  if ((data[0] & 1) != 0) {
    matching->SetRoom(1, 1, {1, 17, 33, 49});
  } else {
    // Only 49 is in both rooms; 17 and 33 have connections here without being members.
    matching->SetRoom(81, 49, {49, 81});
  }
  BuildConnections(manager);
  if ((data[0] & 2) != 0) GetOnline()->SyncTime();
  // Port 2000 belongs to no connection built above, and the last entry repeats 1049 so that it can
  // carry the TCP flag.
  static const uint16_t kSenders[] = {1017, 1033, 1049, 1065, 2000, 1049};
  static const int kTypes[] = {0, 1, 5, 5, 5, 7, 8, 6, 2, 12};
  size_t offset = 1;
  while (offset + 3 <= size) {
    CNetworkId sender = Udp(kSenders[data[offset] % 6]);
    if (data[offset] % 6 == 5) sender.m_flags |= CNetworkId::FLAG_TCP;
    const int type = kTypes[data[offset + 1] % 10];
    size_t length = data[offset + 2];
    offset += 3;
    if (length > size - offset) length = size - offset;
    // An exact-size copy, so memory checking can catch a read past the payload. An empty payload
    // is passed as null.
    std::vector<uint8_t> payload(data + offset, data + offset + length);
    CConnectionManager::sReceiverCallback(type, sender, payload.empty() ? nullptr : payload.data(), static_cast<int>(length));
    offset += length;
    // Tests the last payload byte, or the length byte if no payload was left. A value of 128 moves
    // the clock by 4736, and 255 by 9435, before the updates run.
    if (data[offset - 1] & 0x80) {
      s_clock += data[offset - 1] * 37;
      manager->Update();
      manager->KeepAliveConnections();
      GetOnline()->ReceivePackets();
      GetOnline()->Update(16.0f);
    }
  }
  manager->GetServerPing();
  manager->DisconnectAll();
  manager->Update();
  // The manager outlives this input and the next one builds the same ids, so no connection may
  // remain after the disconnect and update.
  if (manager->GetConnectionCount(false) != 0) std::abort();
  return 0;
}
