// The connection control packets (frame type 5) and pings (frame type 0) as they arrive
// from peers, on the receiver thread. Every field is checked against the bytes received,
// and a packet is obeyed only from the peer it concerns: any datagram can claim to be
// anyone, so the sender's network id must match the connection a packet acts on.
#include "net/connection/CConnection.h"
#include "net/connection/CConnectionManager.h"
#include "net/connection/ConnectionsLock.h"
#include "net/core/CMatching.h"
#include "net/core/NetBitStream.h"

#include <android/log.h>

#include <cstring>
#include <ctime>

namespace {

struct HandshakeFields {
  int32_t sender;
  int32_t assigned;
  uint64_t key;
};

HandshakeFields ReadHandshake(const uint8_t* packet) {
  HandshakeFields fields;
  fields.sender = static_cast<int32_t>(net::GetLe32(packet + 1));
  fields.assigned = static_cast<int32_t>(net::GetLe32(packet + 5));
  fields.key = uint64_t(net::GetLe32(packet + 9)) | uint64_t(net::GetLe32(packet + 13)) << 32;
  return fields;
}

int MinimumLength(int subtype) {
  switch (subtype) {
    case CONTROL_CONNECT_REQUEST:
    case CONTROL_CONNECT_RESPONSE:
    case CONTROL_CONNECT_FINALIZE: return CONTROL_HANDSHAKE_SIZE;
    case CONTROL_DISCONNECT_MEMBER: return CONTROL_DISCONNECT_MEMBER_SIZE;
    case CONTROL_DISCONNECT_PEER: return CONTROL_DISCONNECT_PEER_SIZE;
    default: return -1;
  }
}

const long kServerPingWindowTicks = 30000000;

}  // namespace

void CConnectionManager::PacketReceiverCallback(CNetworkId& sender, void* payload, int length) {
  CConnectionManager* manager = s_connectionManager;
  if (manager == nullptr || payload == nullptr || length < 1 || length > CONTROL_STREAM_SIZE) return;
  NetBitStream stream(CONTROL_STREAM_SIZE);
  stream.SetBuffer(payload, static_cast<uint32_t>(length));
  uint8_t packet[CONTROL_STREAM_SIZE];
  if (!stream.ReadByteArray(packet, static_cast<uint32_t>(length))) return;
  const int subtype = packet[0];
  const int needed = MinimumLength(subtype);
  if (needed < 0 || length < needed) return;
  ConnectionsLock hold;
  switch (subtype) {
    case CONTROL_CONNECT_REQUEST: manager->ProcessConnectionRequest(sender, packet, length); break;
    case CONTROL_CONNECT_RESPONSE: manager->ProcessConnectionResponse(sender, packet, length); break;
    case CONTROL_CONNECT_FINALIZE: manager->ProcessConnectionFinalize(sender, packet, length); break;
    case CONTROL_DISCONNECT_MEMBER: manager->ProcessDisconnect(sender, packet, length); break;
    case CONTROL_DISCONNECT_PEER: manager->ProcessDisconnectPeer(sender, packet, length); break;
    default: break;
  }
}

void CConnectionManager::ProcessConnectionRequest(const CNetworkId& sender, const uint8_t* packet, int) {
  const HandshakeFields fields = ReadHandshake(packet);
  int member = fields.sender;
  // A device joins once at a time: a request from an address that holds an unfinished
  // join of another member replaces that join instead of adding one, so one socket can
  // neither use up the member ids nor fill the room with joins it never finishes.
  CConnection* pending = PendingJoinFrom(sender);
  if (member < 0) {
    // A requester without a member id: a retransmission keeps the id given the first time.
    member = -1;
    for (CConnection* connection : m_connections) {
      if (connection != nullptr && connection->GetKey() == fields.key && connection->GetMemberId() >= 0) {
        member = connection->GetMemberId();
        break;
      }
    }
    if (member < 0 && pending != nullptr) member = pending->GetMemberId();
    if (member < 0) {
      CMatching* matching = CMatching::Get();
      member = matching != nullptr ? matching->GenerateNewMemberId() : -1;
      if (member < 0) return;
    }
  }
  // No peer may take this device's own slot: an id sharing the local member's index would
  // make a connection stand for this device.
  CMatching* matching = CMatching::Get();
  if (matching != nullptr && matching->GetMemberIndex(member) == matching->GetMemberIndex(matching->GetMemberId())) {
    __android_log_print(ANDROID_LOG_WARN, "Net", "connection request naming the local member %d ignored", member);
    return;
  }
  // A member's connection answers only to the member's own address. A kind it has not
  // been heard on yet (the same handshake arriving over TCP after UDP) joins it only with
  // the handshake's secret key; no one, key or not, moves a member to another address.
  CConnection* existing = GetConnectionByMemberId(member);
  if (existing != nullptr) {
    const CNetworkId& peer = existing->GetPeerNetworkId();
    const bool sameAddress = peer.Matches(sender);
    const bool newKind = (peer.m_flags & sender.m_flags) == 0;
    if (!sameAddress && !(newKind && existing->GetKey() == fields.key)) {
      __android_log_print(ANDROID_LOG_WARN, "Net", "connection request for member %d from another address ignored", member);
      return;
    }
  }
  if (existing != nullptr && existing->GetState() == CConnection::STATE_CONNECTED && existing->GetKey() == fields.key) {
    existing->AnswerRepeatedRequest(sender);
    return;
  }
  if (pending != nullptr && pending != existing) pending->Disconnect();
  if (existing == nullptr || existing->GetState() != CConnection::STATE_ACCEPTING) MakeRoomForJoin();
  Accept(member, sender, fields.key);
}

void CConnectionManager::MakeRoomForJoin() {
  const uint32_t now = CConnection::Now();
  for (;;) {
    CConnection* oldest = nullptr;
    int pending = 0;
    for (CConnection* connection : m_connections) {
      if (connection == nullptr || connection->GetState() != CConnection::STATE_ACCEPTING) continue;
      ++pending;
      if (oldest == nullptr || static_cast<int32_t>(now - connection->GetHandshakeStart()) >
                                   static_cast<int32_t>(now - oldest->GetHandshakeStart())) {
        oldest = connection;
      }
    }
    if (pending < PENDING_JOIN_LIMIT || oldest == nullptr) return;
    __android_log_print(ANDROID_LOG_WARN, "Net", "%d joins unfinished: the oldest, of member %d, dropped", pending,
                        oldest->GetMemberId());
    oldest->Disconnect();
  }
}

CConnection* CConnectionManager::PendingJoinFrom(const CNetworkId& sender) {
  for (CConnection* connection : m_connections) {
    if (connection != nullptr && connection->GetState() == CConnection::STATE_ACCEPTING &&
        connection->GetPeerNetworkId().Matches(sender)) {
      return connection;
    }
  }
  return nullptr;
}

void CConnectionManager::ProcessConnectionResponse(const CNetworkId& sender, const uint8_t* packet, int) {
  const HandshakeFields fields = ReadHandshake(packet);
  CConnection* connection = GetConnectionByNetworkId(sender);
  if (connection == nullptr || connection->GetMemberId() != fields.sender) return;
  connection->ProcessConnectResponse(sender);
  CMatching* matching = CMatching::Get();
  if (matching != nullptr && fields.assigned != matching->GetMemberId()) matching->SetMemberId(fields.assigned);
}

void CConnectionManager::ProcessConnectionFinalize(const CNetworkId& sender, const uint8_t* packet, int) {
  const HandshakeFields fields = ReadHandshake(packet);
  CConnection* connection = GetConnectionByNetworkId(sender);
  if (connection == nullptr || connection->GetMemberId() != fields.sender) return;
  // A join takes its seat when it finishes: the server refuses it once every seat is held.
  CMatching* matching = CMatching::Get();
  if (matching != nullptr && matching->IsServer() && connection->GetState() == CConnection::STATE_ACCEPTING &&
      !connection->HasFinishedHandshake() && matching->GetMaxMembers() > 0 &&
      GetSeatedCount() + 1 >= matching->GetMaxMembers()) {
    __android_log_print(ANDROID_LOG_WARN, "Net", "join of member %d finished in a full room: refused", fields.sender);
    connection->Disconnect();
    return;
  }
  connection->ProcessConnectFinalize(sender);
}

void CConnectionManager::ProcessDisconnect(const CNetworkId& sender, const uint8_t* packet, int) {
  CMatching* matching = CMatching::Get();
  if (matching == nullptr || matching->IsServer()) return;
  CConnection* server = GetConnectionByMemberId(matching->GetServerMemberId());
  if (server == nullptr || server->GetState() != CConnection::STATE_CONNECTED || !server->GetPeerNetworkId().Matches(sender)) {
    return;
  }
  const int member = static_cast<int32_t>(net::GetLe32(packet + 1));
  Disconnect(member, packet[5] != 0);
}

void CConnectionManager::ProcessDisconnectPeer(const CNetworkId& sender, const uint8_t*, int) {
  CConnection* connection = GetConnectionByNetworkId(sender);
  if (connection == nullptr || connection->GetState() != CConnection::STATE_CONNECTED) return;
  const int member = connection->GetMemberId();
  CMatching* matching = CMatching::Get();
  if (matching != nullptr && matching->IsServer()) {
    Disconnect(member, false);
  } else {
    DisconnectPeer(member);
  }
}

void CConnectionManager::PingReceiverCallback(CNetworkId& sender, void* payload, int length) {
  CConnectionManager* manager = s_connectionManager;
  if (manager == nullptr || payload == nullptr || length < PING_SIZE) return;
  uint8_t bytes[PING_SIZE];
  std::memcpy(bytes, payload, sizeof bytes);
  if (bytes[12] != 0) {
    bytes[12] = 0;
    manager->SendTo(PACKET_TYPE_PING, sender, bytes, sizeof bytes);
    return;
  }
  ConnectionsLock hold;
  manager->ProcessPingAnswer(sender, net::DecodePing(bytes));
}

void CConnectionManager::ProcessPingAnswer(const CNetworkId& sender, const tMsgPing& ping) {
  if (CConnection* connection = GetConnectionByNetworkId(sender)) connection->ProcessPing(ping);
}

int CConnectionManager::GetServerPing() {
  CMatching* matching = CMatching::Get();
  if (matching == nullptr || matching->IsServer()) return 0;
  ConnectionsLock hold;
  CConnection* server = GetConnectionByMemberId(matching->GetServerMemberId());
  if (server == nullptr) return 0;
  return server->GetRoundTrips().AverageSince(std::clock(), kServerPingWindowTicks);
}
