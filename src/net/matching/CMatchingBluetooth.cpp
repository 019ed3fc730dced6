/*
 * Runs room matching over Bluetooth by packing a room's host name, member id and attributes into
 * the advertised device name. Creating or taking over a room writes that name; a searching device
 * parses it back and lists the room under the peer's id, which is then the room id to join with.
 * Update has to be called regularly: it drains the Bluetooth events, finishes a pending leave and
 * lets the chosen successor replace a vanished server. Results are reported through the internal
 * event queue, and the room list is touched only under m_roomListMutex.
 */
#include "net/matching/CMatchingBluetooth.h"

#include "net/connection/CConnectionManager.h"
#include "net/core/COnline.h"
#include "net/transport/CBluetoothSocket.h"
#include "net/transport/CTransportManager.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

std::map<unsigned, std::string> CMatchingBluetooth::s_peerNames;

namespace {

// Advertised while searching. It holds no "|m=", so other devices parse it to member id -1 and do
// not list it as a room.
const char kDefaultDeviceName[] = "KestRune Device";

// The text after the key up to the next "|", when there is at least one character and a
// closing "|". Number fields of more than 31 characters are not read.
bool FieldAfter(const std::string& name, const std::string& key, std::string* value) {
  // In "Ann|m=3|" the key "|m=" is found at 3, the value starts at 6 and the next bar is at 7,
  // which gives "3". That closing bar also opens the next field's key.
  const size_t at = name.find(key);
  if (at == std::string::npos) return false;
  const size_t start = at + key.size();
  const size_t end = name.find('|', start);
  // A field without its closing bar is refused, so a name cut off in the middle of a number does
  // not yield a wrong value.
  if (end == std::string::npos || end == start) return false;
  *value = name.substr(start, end - start);
  return true;
}

// On failure the number is left untouched, so the caller's default stands. Text that does not
// start with a number reads as 0.
bool NumberAfter(const std::string& name, const std::string& key, int* number) {
  std::string text;
  if (!FieldAfter(name, key, &text) || text.size() > CMatchingBluetooth::MAX_NUMBER_TEXT) return false;
  *number = std::atoi(text.c_str());
  return true;
}

uint32_t Le32(const uint8_t* bytes) {
  // The casts come before the shifts because a byte promotes to signed int, where a shift by 24
  // could reach the sign bit. Bytes 1, 2, 0, 0 give 513.
  return bytes[0] | (static_cast<uint32_t>(bytes[1]) << 8) | (static_cast<uint32_t>(bytes[2]) << 16) |
         (static_cast<uint32_t>(bytes[3]) << 24);
}

}  // namespace

// Host "Ann" with member id 1 and integer attribute 2 set to 5 becomes "Ann|m=1|i_2=5|".
// ParseBluetoothDeviceName reads the same keys, so the two must change together.
std::string CMatchingBluetooth::GenerateBluetoothDeviceName(const tMatchingPeer& peer) {
  std::string name = peer.hostName;
  char text[48];
  std::snprintf(text, sizeof text, "|m=%d", peer.memberId);
  name += text;
  // Starts at 1, so the game tag in attribute 0 is left out of the name.
  for (int i = 1; i < ROOM_ATTRIBUTES_INT_COUNT; ++i) {
    const tROOM_ATTRIBUTES_INT id = static_cast<tROOM_ATTRIBUTES_INT>(i);
    if (!peer.attributes.IsAttibuteActive(id)) continue;
    std::snprintf(text, sizeof text, "|i_%d=%d", i, peer.attributes.GetAttributeInt(id));
    name += text;
  }
  for (int i : {3, 4}) {
    const tROOM_ATTRIBUTES_BIN id = static_cast<tROOM_ATTRIBUTES_BIN>(i);
    if (!peer.attributes.IsAttibuteActive(id)) continue;
    char bytes[CRoomAttributes::MAX_BIN_SIZE];
    const unsigned length = peer.attributes.GetAttributeBin(id, bytes, sizeof bytes);
    std::snprintf(text, sizeof text, "|b_%d=", i);
    name += text;
    // The value is copied as text and ends at its first zero byte.
    name.append(bytes, strnlen(bytes, length));
  }
  // The last field needs this bar too, or FieldAfter would refuse it.
  return name + "|";
}

tMatchingPeer CMatchingBluetooth::ParseBluetoothDeviceName(std::string name) {
  tMatchingPeer peer;
  peer.memberId = -1;
  peer.memberCount = 1;
  const size_t bar = name.find('|');
  // The host name is everything before the first bar; an empty one or one of more than 255
  // characters leaves the default.
  if (bar != std::string::npos && bar >= 1 && bar <= 255) peer.hostName = name.substr(0, bar);
  // Without a member id the name is no room's: the peer goes back with id -1 and no attributes.
  if (name.find("|m=") == std::string::npos) return peer;
  NumberAfter(name, "|m=", &peer.memberId);
  char key[16];
  for (int i = 1; i < ROOM_ATTRIBUTES_INT_COUNT; ++i) {
    std::snprintf(key, sizeof key, "|i_%d=", i);
    int value = 0;
    if (NumberAfter(name, key, &value)) peer.attributes.SetAttributeInt(static_cast<tROOM_ATTRIBUTES_INT>(i), value);
  }
  for (int i : {3, 4}) {
    std::snprintf(key, sizeof key, "|b_%d=", i);
    std::string text;
    if (FieldAfter(name, key, &text)) {
      // The extra byte is the terminator, which the generator dropped when it wrote the text.
      peer.attributes.SetAttributeBin(static_cast<tROOM_ATTRIBUTES_BIN>(i), text.c_str(),
                                      static_cast<unsigned>(text.size() + 1));
    }
  }
  return peer;
}

// One peer id serves both the unreliable and the reliable channel.
CNetworkId CMatchingBluetooth::PeerNetworkId(uint32_t peer) {
  CNetworkId id;
  id.m_flags = CNetworkId::FLAG_BT_UNRELIABLE | CNetworkId::FLAG_BT_RELIABLE;
  id.m_btUnreliableId = peer;
  id.m_btReliableId = peer;
  return id;
}

int CMatchingBluetooth::Initialize(int maxMembers, std::string name) {
  m_deviceNamePrefix = name;
  return Initialize(maxMembers);
}

int CMatchingBluetooth::Initialize(int maxMembers) { return CMatchingLocal::Initialize(maxMembers); }

int CMatchingBluetooth::Terminate() {
  // These queues are static and outlive the object, so events left in them would reach the next
  // matching instance.
  m_eventQueue.Clear();
  m_eventQueueInternal.Clear();
  return CMatchingLocal::Terminate();
}

tTRANSPORT_TYPE CMatchingBluetooth::GetTransportType(tPROTOCOL_TYPE protocol) {
  switch (static_cast<int>(protocol)) {
    case 0: return TRANSPORT_TYPE_BT_UNRELIABLE;
    // Protocols 1 and 2 share the reliable transport.
    case 1:
    case 2: return TRANSPORT_TYPE_BT_RELIABLE;
    default: return TRANSPORT_TYPE_NONE;
  }
}

void CMatchingBluetooth::SetServerBroadcast() {
  if (CTransportManager* transports = GetTransportMgr()) {
    transports->EnableBroadcast(transports->GetListenNetworkId(TRANSPORT_TYPE_NONE));
  }
}

int CMatchingBluetooth::SearchRoomInternal(CRoomSearchFilter& filter, bool restart, unsigned char flags) {
  if (!m_active) return -1;
  Reset();
  // Kept because rooms turn up later, one device at a time, and AddBluetoothServer tests each
  // against it.
  m_searchFilter = filter;
  m_discoveryActive = true;
  // Replaces any room name advertised earlier, so a searching device no longer looks like a host.
  CBluetoothSocketAbstract::s_DisplayName = kDefaultDeviceName;
  SetServerBroadcast();
  return CMatchingLocal::SearchRoomInternal(filter, restart, flags);
}

int CMatchingBluetooth::CreateJoinRoomInternal(bool visible, CRoomAttributes& attributes) {
  if (!m_active) return -1;
  Reset();
  m_discoveryActive = true;
  const int id = GenerateNewMemberId();
  m_roomHidden = false;
  // The creator is both server and local member, which is what makes IsServer true from here on.
  m_serverMemberId = id;
  m_localMemberId = id;
  MarkRoomMaskDirty();
  tMatchingPeer peer;
  peer.memberId = id;
  peer.hostName = m_deviceNamePrefix;
  peer.attributes = attributes;
  CBluetoothSocketAbstract::s_DisplayName = GenerateBluetoothDeviceName(peer);
  SetServerBroadcast();
  OpenRoom(visible);
  m_eventQueueInternal.AddEvent(INTERNAL_ROOM_ENTERED, nullptr, 0);
  m_roomAttributes.Copy(attributes);
  return 0;
}

// An unknown room also returns 0; the failure is reported by INTERNAL_JOIN_FAILED. The room id is
// the peer's Bluetooth id, so it fits the 32 bits used to connect.
int CMatchingBluetooth::JoinRoomInternal(unsigned long long room) {
  // Connected to after the list's lock is let go, which the receiver thread takes after
  // the transports' own (see CMatchingLocal::JoinRoomInternal).
  bool listed = false;
  for (const tRoomInfo& info : GetRoomList()) listed = listed || info.roomId == room;
  int server = 0;
  {
    CNetMutexLock hold(m_roomListMutex);
    // Looked up again under the lock, since the room can vanish after GetRoomList has returned.
    auto found = m_roomList.find(room);
    if (listed && found != m_roomList.end()) server = found->second.memberId;
    else listed = false;
  }
  if (!listed) {
    m_eventQueueInternal.AddEvent(INTERNAL_JOIN_FAILED, nullptr, 0);
    return 0;
  }
  m_serverMemberId = server;
  MarkRoomMaskDirty();
  if (CConnectionManager* connections = GetConnectionMgr()) {
    connections->Connect(server, CNetworkId(TRANSPORT_TYPE_BT_UNRELIABLE, static_cast<uint32_t>(room)));
  }
  m_discoveryActive = false;
  return 0;
}

int CMatchingBluetooth::LeaveRoom() {
  // The response goes out before the connections are cut, and the role is tested before Reset.
  if (IsServer()) SendServerResponse(true);
  if (CConnectionManager* connections = GetConnectionMgr()) connections->DisconnectAll();
  CBluetoothSocket().DisconnectFromAllPeers();
  Reset();
  // Leaving is not finished on return: CheckLeavePending raises INTERNAL_ROOM_LEFT once only one
  // member remains.
  m_leavePending = true;
  return 0;
}

void CMatchingBluetooth::AddBluetoothServer(int, int room, tMatchingPeer peer) {
  CNetMutexLock hold(m_roomListMutex);
  const uint32_t now = Now();
  // A peer that is already listed only has its time refreshed; its name and attributes stay as
  // first heard.
  for (auto& entry : m_roomList) {
    if (entry.second.networkId.Matches(peer.networkId)) {
      entry.second.lastHeard = now;
      return;
    }
  }
  // Advertised names never carry the game tag.
  CRoomSearchFilter filter = m_searchFilter;
  filter.EraseSearchAttributeInt(ROOM_ATTRIBUTES_INT_0);
  if (!filter.TestRoomAttributes(peer.attributes)) return;
  // The cast through unsigned stops sign extension. Peer id 0x80000001 arrives as a negative int
  // and must become key 0x80000001, not 0xFFFFFFFF80000001, or RemoveRoom would not find it.
  const unsigned long long key = static_cast<unsigned long long>(static_cast<unsigned>(room));
  // A full list turns away new keys but still lets an existing key be replaced.
  if (m_roomList.count(key) == 0 && m_roomList.size() >= MAX_LISTED_ROOMS) return;
  peer.lastHeard = now;
  m_roomList[key] = peer;
  if (m_discoveryActive) m_eventQueueInternal.AddEvent(INTERNAL_ROOM_LIST_CHANGED, nullptr, 0);
}

// Clearing the flag makes the event fire once per leave, although both Update and
// ProcessBluetoothEvents call this.
void CMatchingBluetooth::CheckLeavePending() {
  if (m_leavePending && GetMemberCount() == 1) {
    m_eventQueueInternal.AddEvent(INTERNAL_ROOM_LEFT, nullptr, 0);
    m_leavePending = false;
  }
}

// Run by the successor when the server is gone and can no longer hand over. It makes itself
// server, reopens the room and advertises it under its own member id, with the attributes it
// already holds.
void CMatchingBluetooth::TakeOverWithoutMessage() {
  m_serverMemberId = m_localMemberId.load();
  MarkRoomMaskDirty();
  m_discoveryActive = false;
  {
    CNetMutexLock hold(m_roomListMutex);
    m_roomList.clear();
  }
  m_roomState.m_closed.SetValue(false);
  m_roomState.m_hidden.SetValue(false);
  tMatchingPeer peer;
  peer.memberId = m_localMemberId;
  peer.hostName = m_deviceNamePrefix;
  peer.attributes = m_roomAttributes;
  CBluetoothSocketAbstract::s_DisplayName = GenerateBluetoothDeviceName(peer);
  SetServerBroadcast();
  // A plain copy, because the event is given the address of the id's bytes.
  const int id = m_localMemberId;
  m_eventQueueInternal.AddEvent(INTERNAL_SERVER_CHANGED, &id, sizeof id);
}

int CMatchingBluetooth::Update() {
  CMatching::Update();
  if (!m_active) return -1;
  CheckLeavePending();
  if (m_localMemberId >= 0) {
    if (IsServer()) {
      // The successor is chosen while the server is still alive, since the clients must already
      // know it when the connection drops.
      ChooseSuccessor();
    } else if (m_localMemberId > 0 && m_localMemberId == m_roomState.m_successor.GetValue()) {
      CConnectionManager* connections = GetConnectionMgr();
      if (connections == nullptr || !connections->IsConnected(m_serverMemberId)) TakeOverWithoutMessage();
    }
  }
  ProcessConnectedEvent();
  ConnectToDirectory();
  ProcessRoomStateChanged();
  ProcessBluetoothEvents();
  return 0;
}

void CMatchingBluetooth::RemoveRoom(uint32_t peer) {
  CNetMutexLock hold(m_roomListMutex);
  m_roomList.erase(static_cast<unsigned long long>(peer));
}

// The event holds DEVICE_NAME_SIZE bytes of name, then the peer id as four little-endian bytes.
// The buffer's extra zero ends a name that fills its whole field.
void CMatchingBluetooth::DeviceFound(const uint8_t* data) {
  char name[DEVICE_NAME_SIZE + 1] = {};
  std::memcpy(name, data, DEVICE_NAME_SIZE);
  const uint32_t peerId = Le32(data + DEVICE_NAME_SIZE);
  tMatchingPeer peer = ParseBluetoothDeviceName(name);
  // Drops devices that host no room: no "|m=" gives -1 and unreadable digits give 0.
  if (peer.memberId <= 0) return;
  // emplace keeps the first name stored for a peer.
  s_peerNames.emplace(peerId, std::string(name));
  peer.networkId = PeerNetworkId(peerId);
  AddBluetoothServer(peer.memberId, static_cast<int>(peerId), peer);
  m_eventQueueInternal.AddEvent(INTERNAL_ROOM_LIST_CHANGED, nullptr, 0);
}

void CMatchingBluetooth::DeviceLost(uint32_t peer) {
  RemoveRoom(peer);
  s_peerNames.erase(peer);
  // Raised only when no discovered device is left, whether or not the others were listed as rooms.
  if (s_peerNames.empty()) m_eventQueueInternal.AddEvent(INTERNAL_ROOM_SEARCH_EMPTY, nullptr, 0);
}

// Cuts the connection as well, but unlike DeviceLost leaves the peer's entry in s_peerNames.
void CMatchingBluetooth::PeerLost(uint32_t peer) {
  if (CTransportManager* transports = GetTransportMgr()) transports->Disconnect(PeerNetworkId(peer));
  RemoveRoom(peer);
}

void CMatchingBluetooth::ProcessBluetoothEvents() {
  CheckLeavePending();
  auto& queue = CBluetoothSocketAbstract::s_eventQueue;
  uint8_t data[DEVICE_EVENT_SIZE];
  // While this device hosts or is not searching, found and lost events stay in the queue.
  if (m_discoveryActive && !IsServer()) {
    while (queue.HasEventOccured(EVENT_DEVICE_FOUND, false)) {
      std::memset(data, 0, sizeof data);
      const int length = queue.GetEventData(EVENT_DEVICE_FOUND, data, sizeof data);
      // Consumed before the length test, so an event that is too short is dropped and the loop
      // still moves on.
      queue.ConsumeEvent(EVENT_DEVICE_FOUND);
      if (length >= DEVICE_EVENT_SIZE) DeviceFound(data);
    }
    while (queue.HasEventOccured(EVENT_DEVICE_LOST, false)) {
      std::memset(data, 0, sizeof data);
      const int length = queue.GetEventData(EVENT_DEVICE_LOST, data, sizeof data);
      queue.ConsumeEvent(EVENT_DEVICE_LOST);
      // A lost device's event starts with the peer id, whereas found and peer-lost events carry it
      // after the name.
      if (length >= 4) DeviceLost(Le32(data));
    }
  }
  while (queue.HasEventOccured(EVENT_PEER_LOST, false)) {
    std::memset(data, 0, sizeof data);
    const int length = queue.GetEventData(EVENT_PEER_LOST, data, sizeof data);
    queue.ConsumeEvent(EVENT_PEER_LOST);
    if (length >= DEVICE_EVENT_SIZE) PeerLost(Le32(data + DEVICE_NAME_SIZE));
  }
  // Tested with if, not while, so one call reports at most one disconnect.
  if (queue.HasEventOccured(EVENT_UNAVAILABLE, true)) {
    GetOnline()->ReportDisconnect(COnline::DISCONNECT_CAUSE_BLUETOOTH, 1);
  }
}
