#include "net/NetStack.h"

#include "net/transport/NetSettings.h"

namespace {

std::mutex s_lock;
std::vector<Delivery> s_deliveries;

void Record(int type, int member, const CNetworkId* sender, void* data, int length) {
  std::lock_guard<std::mutex> hold(s_lock);
  Delivery delivery{type, member, sender != nullptr ? *sender : CNetworkId(), {}};
  const uint8_t* bytes = static_cast<const uint8_t*>(data);
  delivery.payload.assign(bytes, bytes + length);
  s_deliveries.push_back(delivery);
}

void OnSearch(CNetworkId& sender, void* data, int length) { Record(2, -1, &sender, data, length); }
void OnRoom(CNetworkId& sender, void* data, int length) { Record(3, -1, &sender, data, length); }
void OnSequenced(int member, void* data, int length) { Record(6, member, nullptr, data, length); }

}  // namespace

void NetStackTest::SetUp() {
  NetTest::SetUp();
  {
    std::lock_guard<std::mutex> hold(s_lock);
    s_deliveries.clear();
  }
  nettest::InstallLoopbackHooks();
  nettest::UseFreeDiscoveryPort();
  m_matching.reset(new FakeMatching());
  m_matching->SetRoom(1, 1, {1});
}

void NetStackTest::TearDown() {
  CConnectionManager::Terminate();
  for (int type = 0; type < PACKET_TYPE_COUNT; ++type) CConnectionManager::UnregisterPacketType(static_cast<tPACKET_TYPE>(type));
  m_matching.reset();
  NetTest::TearDown();
}

void NetStackTest::StartStack() {
  CConnectionManager::RegisterPacketType(PACKET_TYPE_ROOM_SEARCH, PROTOCOL_TYPE_SEARCH, &OnSearch);
  CConnectionManager::RegisterPacketType(PACKET_TYPE_ROOM_MESSAGE, PROTOCOL_TYPE_ROOM, &OnRoom);
  CConnectionManager::RegisterPacketType(PACKET_TYPE_SEQUENCED, PROTOCOL_TYPE_MEMBERS, &OnSequenced);
  ASSERT_EQ(0, CConnectionManager::Initialize());
}

uint16_t NetStackTest::UdpPort() { return GetTransportMgr()->GetListenNetworkId(TRANSPORT_TYPE_UDP).m_udpPort; }
uint16_t NetStackTest::TcpPort() { return GetTransportMgr()->GetListenNetworkId(TRANSPORT_TYPE_TCP).m_tcpPort; }

CNetworkId NetStackTest::PeerId(const nettest::TestPeer& peer) {
  CNetworkId id;
  id.m_flags = CNetworkId::FLAG_UDP;
  id.m_udpAddress = nettest::Loopback();
  id.m_udpPort = peer.Port();
  return id;
}

std::vector<Delivery> NetStackTest::Deliveries() {
  std::lock_guard<std::mutex> hold(s_lock);
  return s_deliveries;
}

size_t NetStackTest::DeliveryCount() {
  std::lock_guard<std::mutex> hold(s_lock);
  return s_deliveries.size();
}

bool NetStackTest::WaitForDeliveries(size_t count) {
  return nettest::WaitUntil([&] { return DeliveryCount() >= count; });
}

bool NetStackTest::HasEvent(int id, int member) {
  CConnectionManager* manager = GetConnectionMgr();
  int data = 0;
  return manager != nullptr && manager->m_eventQueue.GetEventData(id, &data, sizeof data) == 4 && data == member &&
         manager->m_eventQueue.HasEventOccured(id, true);
}
