// The online provider's lifecycle and per-frame work, its packet slot 0 data (the members'
// names) and the member bodies the game server sends.
#include <android/log.h>

#include <cctype>
#include <cstring>

#include "net/connection/CConnectionManager.h"
#include "net/matching/CSignIn.h"
#include "net/vexnet/CMatchingVexnet.h"
#include "net/vexnet/CMatchingVexnetLobbyObserver.h"
#include "net/vexnet/CSignInVexnetObserver.h"
#include "net/vexnet/DedicatedServer.h"
#include "net/vexnet/VexnetClient.h"
#include "net/vexnet/VexnetSocial.h"
#include "online/lobby/CLobbyParameterAndQuery.h"
#include "online/platform/ZQ_API.h"

namespace {

// Lets SyncMemberId compare names without regard to case. Each char goes through unsigned char
// first, because tolower is undefined for negative values and a byte above 127 may be negative as
// a plain char.
std::string lowered(const std::string& text) {
  std::string result = text;
  for (char& c : result) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return result;
}

// Builds the value byte by byte, so neither the host's byte order nor the alignment of the buffer
// matters: 01 02 00 00 gives 513. The bytes are widened to uint32_t before the shift, as a top
// byte of 0x80 or more would not fit a signed int.
int32_t littleEndian32(const uint8_t* bytes) {
  return static_cast<int32_t>(bytes[0] | (static_cast<uint32_t>(bytes[1]) << 8) |
                              (static_cast<uint32_t>(bytes[2]) << 16) | (static_cast<uint32_t>(bytes[3]) << 24));
}

}  // namespace

// Returns the outcome of the configuration request: 1 marks the configuration as loaded at once,
// -1 is logged, and 0 also covers a missing config client. Packet types are registered whatever
// the outcome. Once CreateComponents has set m_active, a repeated call runs the base Initialize
// and nothing else.
int CMatchingVexnet::Initialize(int maxMembers) {
  CMatching::Initialize(maxMembers);
  if (m_active) return 0;
  net::ServerConfigClient* config = net::VexnetClient::Get().ServerConfig(m_GameVersion.c_str());
  if (m_lobbyParameters == nullptr) m_lobbyParameters = new CLobbyParameterAndQuery();
  int result = 0;
  if (config != nullptr) config->SendGetServerConfig(result);
  if (result == 1) GetOrbixLoginObserver()->m_configLoaded = 1;
  if (result == -1) ZQ_DEBUG_OUT("oconf.bar not found!\n");
  CConnectionManager::RegisterPacketType(PACKET_TYPE_ROOM_SEARCH, PROTOCOL_TYPE_SEARCH, sBroadcastPacketReceiverCallback);
  CConnectionManager::RegisterPacketType(PACKET_TYPE_ROOM_MESSAGE, PROTOCOL_TYPE_ROOM, sBroadcastPacketReceiverCallback);
  CConnectionManager::RegisterPacketType(PACKET_TYPE_LOBBY_BROADCAST, PROTOCOL_TYPE_MEMBERS,
                                         sBroadcastPacketReceiverCallback);
  // Only this type reaches PacketReceived; the three above go to a callback that ignores them.
  CConnectionManager::RegisterPacketType(PACKET_TYPE_MATCHING, PROTOCOL_TYPE_ROOM, sPacketReceiverCallback);
  m_serverMemberId = GAME_SERVER_MEMBER;
  Reset();
  return result;
}

// Leaves the room before the queues are cleared, so events queued by leaving are dropped as well.
int CMatchingVexnet::Terminate() {
  if (IsInRoom()) LeaveRoom();
  m_eventQueue.Clear();
  m_eventQueueInternal.Clear();
  s_eventQueueVexnetInternal.Clear();
  if (IsLoggedIn()) {
    if (net::LobbyClient* lobby = net::VexnetClient::Get().Lobby()) lobby->Disconnect();
    GetOrbixMPLobbyObserver()->Terminate();
  }
  GetOrbixLoginObserver()->Terminate();
  CConnectionManager::UnregisterPacketType(PACKET_TYPE_ROOM_SEARCH);
  CConnectionManager::UnregisterPacketType(PACKET_TYPE_ROOM_MESSAGE);
  CConnectionManager::UnregisterPacketType(PACKET_TYPE_LOBBY_BROADCAST);
  CConnectionManager::UnregisterPacketType(PACKET_TYPE_MATCHING);
  CMatching::Terminate();
  m_active = false;
  m_platformMode = 0;
  s_IsGameStarting = false;
  // A host lookup may still be running on its thread; forgetting it here keeps a late answer from
  // opening a connection after shutdown.
  net::CancelGameServerResolution();
  return 0;
}

// Called from Update once the server configuration has arrived. m_componentsCreated stops Update
// from calling it again, and m_active opens the second half of Update.
void CMatchingVexnet::CreateComponents() {
  m_social = new net::VexnetSocial(this);
  m_componentsCreated = 1;
  m_active = true;
  m_eventQueueInternal.AddEvent(INTERNAL_INITIALIZED, nullptr, 0);
}

// Pumps the clients first, then turns what they delivered into room, member and friend events. The
// result is 0 while the provider is inactive, otherwise the results of the three processing steps
// joined by OR.
int CMatchingVexnet::Update() {
  CMatching::Update();
  net::VexnetClient& client = net::VexnetClient::Get();
  net::ServerConfigClient* config = client.ServerConfig();
  if (config != nullptr && config->IsConfigured() && m_componentsCreated == 0) CreateComponents();
  if (CSignIn* signIn = CSignIn::Get()) signIn->Update();
  if (m_social != nullptr) m_social->UpdateUser();
  if (IsLoggedIn()) {
    net::LoginClient* login = GetOrbixLogin();
    if (m_social != nullptr) {
      m_social->SetUID(login != nullptr ? login->GetUID() : "");
      if (m_friendsRequested == 0) InitializeFriend();
      m_social->UpdateSignedIn();
    }
    if (net::LobbyClient* lobby = client.Lobby()) lobby->Update();
  } else if (config != nullptr) {
    // Before login the config client is pumped here; without this the configuration that
    // CreateComponents waits for might not come in.
    config->Update();
  }
  // The game server's address, once a lookup for it has answered.
  net::PollGameServerResolution();
  // The work above has to run before the components exist, since it is what brings them about; the
  // work below needs them.
  if (!m_active) return 0;

  CConnectionManager* connections = GetConnectionMgr();
  if (connections != nullptr && connections->m_eventQueue.HasEventOccured(CConnectionManager::EVENT_CONNECTED, false)) {
    connections->m_eventQueue.ConsumeEvent(CConnectionManager::EVENT_CONNECTED);
    m_eventQueueInternal.AddEvent(INTERNAL_ROOM_ENTERED, nullptr, 0);
    const int index = GetMemberIndex(m_ownMemberId);
    // A new connection enables every name record, then fills in the own one, which WritePacketData
    // sends from then on.
    for (MemberInfoNetStruct& record : m_memberNames) record.SetEnabled(true);
    CSignIn* signIn = CSignIn::Get();
    if (index >= 0) m_memberNames[index].m_name.SetValue(signIn != nullptr ? signIn->UserName() : "");
    // The own name never arrives in slot 0: its record is mapped here.
    SyncMemberId();
  }
  // A member the game server lists after its name arrived is mapped once listed.
  if (s_IsGameStarting) {
    // Compares the list with the one last synced, so the name matching runs on a change and not
    // every frame: {1, 3} becoming {1, 3, 4} causes one SyncMemberId, and the next frame with the
    // same list causes none.
    std::vector<int> members = GetMemberIdList();
    if (members != m_syncedMemberIds) {
      m_syncedMemberIds.swap(members);
      SyncMemberId();
    }
  } else {
    // Forgetting the list makes the next game start sync again, even with the same members.
    m_syncedMemberIds.clear();
  }
  // UpdateRoom's -1 has all bits set, so it survives the two ORs below.
  int result = UpdateRoom();
  result |= ProcessVexnetEvents();
  result |= ProcessFriendEvents();
  return result;
}

// Finishes the pending search, join or create once the lobby observer reaches the matching state.
// Returns 0 while a request is pending and in the frame that completes it, and -1 when not logged
// in or when nothing is pending.
int CMatchingVexnet::UpdateRoom() {
  if (!IsLoggedIn()) return -1;
  CMatchingVexnetLobbyObserver* observer = GetOrbixMPLobbyObserver();
  // The event is only looked at here and consumed inside, so it stays queued until the observer
  // has a positive lobby id.
  if (s_eventQueueVexnetInternal.HasEventOccured(VEXNET_ROOM_CREATED, false) && observer->m_lobbyId > 0) {
    s_eventQueueVexnetInternal.ConsumeEvent(VEXNET_ROOM_CREATED);
    m_roomId = observer->m_lobbyId;
    SendSetPlayerStatus(3);
    const unsigned long long room = static_cast<unsigned long long>(static_cast<long long>(m_roomId));
    // Attributes already stored for this room are kept; the current ones are used only when the
    // room has no entry.
    if (m_roomAttributesById.find(room) == m_roomAttributesById.end()) m_roomAttributesById.emplace(room, m_roomAttributes);
  }
  switch (m_pending) {
    case PENDING_SEARCH:
      if (observer->m_state == CMatchingVexnetLobbyObserver::STATE_ROOM_LIST) {
        // The list is fetched before the change event is queued, so whoever handles the event
        // finds the new rooms.
        GetRoomList();
        m_listTime = observer->m_listTime;
        m_pending = PENDING_NONE;
        m_eventQueueInternal.AddEvent(INTERNAL_ROOM_LIST_CHANGED, nullptr, 0);
      }
      break;
    case PENDING_JOIN:
      if (observer->m_state == CMatchingVexnetLobbyObserver::STATE_ROOM_JOINED) {
        m_pending = PENDING_NONE;
        // Join and create both end in this event on m_eventQueue, whereas the search reports on
        // the internal queue.
        m_eventQueue.AddEvent(EVENT_LOCAL_PLAYER_READY, nullptr, 0);
      }
      break;
    case PENDING_CREATE:
      if (observer->m_state == CMatchingVexnetLobbyObserver::STATE_ROOM_CREATED) {
        m_pending = PENDING_NONE;
        m_eventQueue.AddEvent(EVENT_LOCAL_PLAYER_READY, nullptr, 0);
      }
      break;
    default: return -1;
  }
  return 0;
}

// Moves join failures from the static queue, which is not tied to an instance, to this provider's
// internal queue. It returns 0 and so leaves Update's result unchanged.
int CMatchingVexnet::ProcessVexnetEvents() {
  if (s_eventQueueVexnetInternal.HasEventOccured(VEXNET_JOIN_FAILED, true)) {
    m_eventQueueInternal.AddEvent(INTERNAL_JOIN_FAILED, nullptr, 0);
  }
  if (s_eventQueueVexnetInternal.HasEventOccured(VEXNET_ROOM_FULL, true)) {
    m_eventQueueInternal.AddEvent(INTERNAL_ROOM_FULL, nullptr, 0);
  }
  return 0;
}

// Links the game connection's member ids to the lobby's member records, with the name as the only
// common key. If member 3 has sent the name "Anna", the lobby record "anna" gets m_memberId 3. It
// does nothing before the game starts, and is run again when names or members arrive, as either
// may come first.
void CMatchingVexnet::SyncMemberId() {
  if (!IsLoggedIn() || !s_IsGameStarting) return;
  CMatchingVexnetLobbyObserver* observer = GetOrbixMPLobbyObserver();
  for (int member : GetMemberIdList()) {
    const int index = GetMemberIndex(member);
    if (index < 0) continue;
    const std::string name = lowered(m_memberNames[index].m_name.GetValue());
    // A name that has not arrived yet must not match a lobby record whose name is empty.
    if (name.empty()) continue;
    for (tMemberInfo& record : observer->m_members) {
      if (lowered(record.m_name) == name) record.m_memberId = member;
    }
  }
}

// The server writes all names, any other member just its own. Disabled slots still go through
// ConditionalSerialize, because ReadPacketData walks the same MEMBER_SLOTS in the same order.
bool CMatchingVexnet::WritePacketData(int member, int sequence, NetBitStream& stream) {
  bool wrote = CMatching::WritePacketData(member, sequence, stream);
  const int own = GetMemberIndex(m_ownMemberId);
  const bool server = IsServer();
  for (int i = 0; i < MEMBER_SLOTS; ++i) {
    const bool enabled = server || i == own;
    if (m_memberNames[i].ConditionalSerialize(enabled, stream, member, sequence) != NetStruct::SERIALIZE_NOTHING) {
      wrote = true;
    }
  }
  return wrote;
}

void CMatchingVexnet::ReadPacketData(int member, int sequence, NetBitStream& stream) {
  CMatching::ReadPacketData(member, sequence, stream);
  const int own = GetMemberIndex(m_ownMemberId);
  // The server relays everyone's name; any other member speaks for its own record only.
  const bool fromServer = member == GetServerMemberId();
  const int sender = GetMemberIndex(member);
  bool loaded = false;
  for (int i = 0; i < MEMBER_SLOTS && !stream.HasReadError(); ++i) {
    // A record that may not be accepted is still read past, so the next slot starts at the right
    // place. With the own slot 2, a packet from the client in slot 4 loads slot 4 alone, while one
    // from the server loads all but slot 2.
    if (i == own || (!fromServer && i != sender)) {
      m_memberNames[i].Erase(stream);
    } else if (m_memberNames[i].Load(stream, member, static_cast<uint32_t>(sequence)) != NetStruct::LOAD_NOTHING) {
      loaded = true;
    }
  }
  if (loaded) SyncMemberId();
}

// Hands each record the same member and sequence pair that WritePacketData serialized it with.
void CMatchingVexnet::ProcessAcknowledgedPacket(int member, int sequence) {
  CMatching::ProcessAcknowledgedPacket(member, sequence);
  for (MemberInfoNetStruct& record : m_memberNames) record.ProcessAcknowledgedPacket(member, sequence);
}

void CMatchingVexnet::ProcessLostPacket(int member, int sequence) {
  CMatching::ProcessLostPacket(member, sequence);
  for (MemberInfoNetStruct& record : m_memberNames) record.ProcessLostPacket(member, sequence);
}

// Static, so that it can be registered as a plain function; a packet that arrives without a
// provider instance is dropped.
void CMatchingVexnet::sPacketReceiverCallback(int member, void* data, int length) {
  if (CMatchingVexnet* provider = Instance()) provider->PacketReceived(member, data, length);
}

void CMatchingVexnet::sBroadcastPacketReceiverCallback(CNetworkId&, void*, int) {
  // Local-network announcements and searches heard while playing online are not ours.
}

// Handles a message made of one kind byte and a body that depends on it. Bodies that end too early
// are abandoned at the failed read.
void CMatchingVexnet::PacketReceived(int member, const void* data, int length) {
  if (data == nullptr || length < 1) return;
  // Member lists and server changes come from the game server alone.
  if (member != GAME_SERVER_MEMBER && member != m_serverMemberId) {
    __android_log_print(ANDROID_LOG_WARN, "Net", "member message from member %d, not the game server: ignored", member);
    return;
  }
  NetBitStream stream(static_cast<uint32_t>(length));
  stream.SetBuffer(data, static_cast<uint32_t>(length));
  const uint32_t kind = stream.ReadByte(8);
  if (kind == MEMBER_KIND_LIST) {
    // The count is a signed byte: 0xFF reads as -1 and ends the message, and 127 entries is the
    // maximum.
    const int count = static_cast<int8_t>(stream.ReadByte(8));
    if (stream.HasReadError() || count <= 0) return;
    CConnectionManager* connections = GetConnectionMgr();
    for (int i = 0; i < count; ++i) {
      uint8_t entry[MEMBER_ENTRY_SIZE];
      if (!stream.ReadByteArray(entry, sizeof entry) || stream.HasReadError()) return;
      // The id is the first four bytes; the whole entry is read regardless, so that the next one
      // starts in the right place.
      const int id = littleEndian32(entry);
      // The list may name members already known, so the own id and connected ones raise no join
      // event.
      if (id == m_ownMemberId) continue;
      if (connections != nullptr && connections->IsConnected(id)) continue;
      m_eventQueueInternal.AddEvent(INTERNAL_MEMBER_JOINED, &id, sizeof id);
    }
  } else if (kind == MEMBER_KIND_CHANGE_SERVER) {
    uint8_t bytes[4];
    if (!stream.ReadByteArray(bytes, sizeof bytes) || stream.HasReadError()) return;
    const int server = littleEndian32(bytes);
    // Stored before the event is queued; from now on PacketReceived also accepts messages from
    // this id.
    m_serverMemberId = server;
    MarkRoomMaskDirty();
    m_eventQueueInternal.AddEvent(INTERNAL_SERVER_CHANGED, &server, sizeof server);
  } else if (kind == MEMBER_KIND_ROOM_STATUS) {
    uint8_t status[12];
    stream.ReadByteArray(status, sizeof status);
  }
}
