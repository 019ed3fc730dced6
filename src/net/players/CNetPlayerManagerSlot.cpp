// Packet slot 2: the manager record (server only), every player slot under the writer's
// and reader's conditions of its state, the pending join requests (a 1 bit, the 8-bit
// local index, the request in full) and a closing 0 bit.
#include "net/players/CNetPlayerManager.h"

#include "net/core/MemberIdentity.h"

// These four forwarders are the slot's entry points. They can be called while no manager exists;
// the writer then adds no bits and the reader consumes none.
bool CNetPlayerManager::sWritePacketData(int member, int sequence, NetBitStream& stream) {
  return s_playerManager != nullptr && s_playerManager->WritePacketData(member, sequence, stream);
}

void CNetPlayerManager::sReadPacketData(int member, int sequence, NetBitStream& stream) {
  if (s_playerManager != nullptr) s_playerManager->ReadPacketData(member, sequence, stream);
}

void CNetPlayerManager::sProcessAcknowledgedPacket(int member, int sequence) {
  if (s_playerManager != nullptr) s_playerManager->ProcessAcknowledgedPacket(member, sequence);
}

void CNetPlayerManager::sProcessLostPacket(int member, int sequence) {
  if (s_playerManager != nullptr) s_playerManager->ProcessLostPacket(member, sequence);
}

// Example: member 3 owns an active player. Member 3 sends that slot to the server, and the server
// sends it on to member 2 but not back to member 3, whose own copy is the source.
bool CNetPlayerManager::WriterCondition(CNetPlayerInfo& player, int destination, bool server) {
  switch (player.GetState()) {
    case CNetPlayerInfo::STATE_FREE:
    case CNetPlayerInfo::STATE_DISCONNECTED: return server;
    // An assignment concerns only the member who asked; the others first hear of the player when
    // it is activating.
    case CNetPlayerInfo::STATE_ADDING: return server && player.IsLocalTo(destination);
    case CNetPlayerInfo::STATE_ACTIVATING:
    case CNetPlayerInfo::STATE_ACTIVE:
    case CNetPlayerInfo::STATE_DISCONNECTING:
    // A local player is sent by its own device, whether server or client. The server relays other
    // members' players to everyone but their owner, so that an older relayed state cannot
    // overwrite the owner's newer one.
    case CNetPlayerInfo::STATE_REMOVING: return player.IsLocal() || (server && !player.IsLocalTo(destination));
    default: return false;
  }
}

// A client takes free slots from the server, while the server lets no member fill one: joining
// goes through a request. In the adding state the direction turns, and the owner's answer moves
// the slot on at the server.
bool CNetPlayerManager::ReaderCondition(int state, bool server) {
  switch (state) {
    case CNetPlayerInfo::STATE_FREE:
    case CNetPlayerInfo::STATE_DISCONNECTED: return !server;
    case CNetPlayerInfo::STATE_ADDING: return server;
    case CNetPlayerInfo::STATE_ACTIVATING:
    case CNetPlayerInfo::STATE_ACTIVE: return true;
    case CNetPlayerInfo::STATE_DISCONNECTING:
    case CNetPlayerInfo::STATE_REMOVING: return !server;
    default: return false;
  }
}

bool CNetPlayerManager::WritePacketData(int member, int sequence, NetBitStream& stream) {
  const bool server = net::IsRoomServer();
  m_managerRecord.SetEnabled(server);
  bool wrote = m_managerRecord.ConditionalSerialize(server, stream, member, sequence) != NetStruct::SERIALIZE_NOTHING;
  for (CNetPlayerInfo* player : m_players) {
    const bool condition = WriterCondition(*player, member, server);
    // The call stands before "|| wrote" on purpose. The other way round, the first slot written
    // would short-circuit the calls for the rest, and the reader, which loads every slot in turn,
    // would lose its place.
    wrote = player->ConditionalSerialize(condition, stream, member, sequence) != NetStruct::SERIALIZE_NOTHING || wrote;
  }
  for (CNetPlayerInfo* request : m_pending) {
    if (!request->HasDataToSend(member)) continue;
    // Two requests go out as 1, index, request, 1, index, request, 0. The mask keeps the index to
    // 0..255.
    stream.WriteBit(1);
    stream.WriteByte(static_cast<uint32_t>(request->GetLocalIndex()) & 0xFF, 8);
    request->Serialize(stream, member, sequence);
  }
  stream.WriteBit(0);
  // Waiting requests count as something to send even when none had data for this member in this
  // packet.
  return wrote || !m_pending.empty();
}

void CNetPlayerManager::ReadPacketData(int member, int sequence, NetBitStream& stream) {
  const bool server = net::IsRoomServer();
  // A client believes the server only; the server takes from a member only the slots
  // that member owns.
  const bool fromServer = !server && net::IsMemberServer(member);
  // Called for an unbelieved sender too, with a false condition, because the record has its place
  // in the stream either way.
  m_managerRecord.ConditionalLoad(fromServer, stream, member, 0);
  for (CNetPlayerInfo* player : m_players) {
    const bool trusted = server ? player->GetMemberId() == member : fromServer;
    player->ConditionalLoad(trusted && ReaderCondition(player->GetState(), server), stream, member, 0);
    // After a read error the position is meaningless, so neither further slots nor requests are
    // read.
    if (stream.HasReadError()) return;
  }
  (void)sequence;
  while (!stream.HasReadError() && stream.ReadBit() == 1) {
    const int localIndex = static_cast<int>(stream.ReadByte(8));
    if (stream.HasReadError()) return;
    AddPlayer(stream, member, localIndex);
  }
}

// The manager keeps no note of which records went into which packet, so it passes the sequence to
// each record, slot and request. Losses are handled in the same way below.
void CNetPlayerManager::ProcessAcknowledgedPacket(int member, int sequence) {
  m_managerRecord.ProcessAcknowledgedPacket(member, sequence);
  for (CNetPlayerInfo* player : m_players) player->ProcessAcknowledgedPacket(member, sequence);
  for (CNetPlayerInfo* request : m_pending) request->ProcessAcknowledgedPacket(member, sequence);
}

void CNetPlayerManager::ProcessLostPacket(int member, int sequence) {
  m_managerRecord.ProcessLostPacket(member, sequence);
  for (CNetPlayerInfo* player : m_players) player->ProcessLostPacket(member, sequence);
  for (CNetPlayerInfo* request : m_pending) request->ProcessLostPacket(member, sequence);
}
