/*
 * Implements the life of a single message: its construction, its trip through a bit stream, and
 * the masks that say who should get it, who was sent it and who acknowledged it. Member masks
 * carry one message's state for several members, and most questions combine them with the room's
 * current server and local member. The constructor sets only defaults; Initialize must follow,
 * because it calls the virtual SetProperties and clears the payload.
 */
#include "net/message/CMessage.h"

#include "net/core/MemberIdentity.h"
#include "net/core/NetFrame.h"

#include <android/log.h>

#include <cstring>
#include <memory>

namespace {

void PutWord(uint8_t* bytes, uint32_t word) {
  bytes[0] = uint8_t(word);
  bytes[1] = uint8_t(word >> 8);
  bytes[2] = uint8_t(word >> 16);
  bytes[3] = uint8_t(word >> 24);
}

uint32_t GetWord(const uint8_t* bytes) {
  return uint32_t(bytes[0]) | (uint32_t(bytes[1]) << 8) | (uint32_t(bytes[2]) << 16) | (uint32_t(bytes[3]) << 24);
}

}  // namespace

CMessage::CMessage(const char* typeName, bool assignSerial) {
  m_typeId = static_cast<uint8_t>(FindTypeId(typeName));
  m_sender = net::LocalMemberId();
  // Without assignSerial the counter is not advanced and the serial stays 0; Unserialize asks for
  // that, since ReadHeader brings the creator's serial.
  if (assignSerial) m_serial = m_messageSerial++;
  m_creationFrame = net::GetFrameCounter();
  SetDefaultProperties();
}

CMessage::~CMessage() = default;

void CMessage::SetDefaultProperties() {
  m_typeName = "TYPE STRING NOT DEFINED";
  m_routing = ROUTING_HOST;
  m_reliable = true;
  m_localOnly = false;
  m_urgent = false;
  m_loopback = true;
  m_lifetime = 0;
  m_priority = 100;
}

// SetProperties comes first because it may change m_loopback. Without loopback the sender counts
// as having acknowledged, so its own bit never holds the message back.
void CMessage::Initialize() {
  SetProperties();
  ResetData();
  if (!m_loopback) m_acknowledgedMask |= net::MemberMask(m_sender);
}

void CMessage::ResetData() {
  void* data = GetDataPtr();
  if (data != nullptr && GetDataSize() > 0) std::memset(data, 0, GetDataSize());
}

uint32_t CMessage::WriteData(NetBitStream& stream) {
  const uint32_t size = GetDataSize();
  if (size == 0 || GetDataPtr() == nullptr) return 0;
  stream.WriteByteArray(GetDataPtr(), size);
  return size;
}

uint32_t CMessage::ReadData(NetBitStream& stream) {
  const uint32_t size = GetDataSize();
  if (size == 0 || GetDataPtr() == nullptr) return 0;
  stream.ReadByteArray(GetDataPtr(), size);
  return size;
}

void CMessage::WriteHeader(NetBitStream& stream) {
  uint8_t header[HEADER_SIZE];
  PutWord(header, static_cast<uint32_t>(m_serial));
  PutWord(header + 4, m_destinationMask);
  PutWord(header + 8, static_cast<uint32_t>(m_sender));
  PutWord(header + 12, m_typeId);
  stream.WriteByteArray(header, sizeof header);
}

// A short stream returns false before any field is changed.
bool CMessage::ReadHeader(NetBitStream& stream) {
  uint8_t header[HEADER_SIZE];
  if (!stream.ReadByteArray(header, sizeof header)) return false;
  m_serial = static_cast<int32_t>(GetWord(header));
  m_destinationMask = GetWord(header + 4);
  m_sender = static_cast<int32_t>(GetWord(header + 8));
  m_typeId = GetWord(header + 12);
  return true;
}

bool CMessage::Serialize(NetBitStream& stream) {
  // The type id goes ahead of the header, which repeats it, so that the reader can create the
  // right type before it reads the rest.
  stream.WriteByte(m_typeId, 8);
  WriteHeader(stream);
  WriteData(stream);
  return !stream.HasWriteError();
}

CMessage* CMessage::Unserialize(NetBitStream& stream) {
  const uint32_t typeId = stream.ReadByte(8);
  if (stream.HasReadError()) return nullptr;
  std::unique_ptr<CMessage> message(CreateMessage(static_cast<int>(typeId), false));
  if (!message) {
    // The payload size of an unknown type is not known either, so the start of the next message
    // cannot be found; the error flag tells the caller to stop.
    stream.SetReadError();
    return nullptr;
  }
  if (!message->ReadHeader(stream) || message->GetTypeId() != typeId) {
    // The header's type word must name the type it was created as, or a relay would send
    // the payload on as another type.
    __android_log_print(ANDROID_LOG_WARN, "Net", "message of type %u with a header of type %u dropped", typeId,
                        message->GetTypeId());
    stream.SetReadError();
    return nullptr;
  }
  message->ReadData(stream);
  if (stream.HasReadError()) return nullptr;
  return message.release();
}

// Copies through the wire form, so only header and payload carry over; acknowledgements, sent
// flags, the handled flag and the creation frame start afresh. The caller owns the copy, or gets
// null on failure.
CMessage* CMessage::Duplicate() {
  NetBitStream stream(2 * (GetDataSize() + HEADER_SIZE));
  if (!Serialize(stream)) return nullptr;
  return Unserialize(stream);
}

void CMessage::SetDestinationMask(uint32_t mask) {
  // Host routing ignores the given mask. The loopback rule then sets or clears the local bit: mask
  // 0xFFFFFFFF with local bit 0x4 and no loopback gives 0xFFFFFFFB.
  m_destinationMask = m_routing == ROUTING_HOST ? net::ServerMemberMask() : mask;
  if (IsLocal()) return;
  const uint32_t local = net::LocalMemberMask();
  if (m_loopback) {
    m_destinationMask |= local;
  } else {
    m_destinationMask &= ~local;
  }
}

bool CMessage::IsFor(int member) { return (m_destinationMask & net::MemberMask(member)) != 0; }

bool CMessage::IsForServer() { return IsFor(net::ServerMemberId()); }

bool CMessage::IsForMe() { return IsFor(net::LocalMemberId()); }

bool CMessage::IsFromMe() { return IsFrom(net::LocalMemberId()); }

bool CMessage::IsFromServer() { return IsFrom(net::ServerMemberId()); }

bool CMessage::IsLocal() { return m_localOnly || (net::IsMemberServer(m_sender) && m_routing == ROUTING_HOST); }

void CMessage::AcknowledgeMember(int member) { Acknowledge(net::MemberMask(member)); }

bool CMessage::IsAcknowledgedBy(int member) { return (m_acknowledgedMask & net::MemberMask(member)) != 0; }

// A client waits for the server alone. The host waits for destinations that are in the room: room
// 0111, destinations 1110 and acknowledged 0010 leave 0100 open, so the answer is false.
bool CMessage::IsAcknowledged() {
  if (!net::IsRoomServer()) return IsAcknowledgedBy(net::ServerMemberId());
  const uint32_t waiting = net::RoomMask() & m_destinationMask;
  return (waiting & ~m_acknowledgedMask) == 0;
}

void CMessage::SetSentFlag(int member, bool set) {
  // Priority 0 never keeps a sent flag, so HasBeenSentTo keeps answering false for its
  // destinations.
  if (m_priority == 0) {
    m_sentMask = 0;
    return;
  }
  const uint32_t mask = net::MemberMask(member);
  if (set) {
    m_sentMask |= mask;
  } else {
    m_sentMask &= ~mask;
  }
}

bool CMessage::HasBeenSentTo(int member) {
  const uint32_t mask = net::MemberMask(member);
  // Everything a client sends goes through the host.
  const bool destination =
      (m_destinationMask & mask) != 0 || (!net::IsRoomServer() && net::IsMemberServer(member));
  // A member that is no destination counts as already sent to, so false means there is still
  // something to send.
  return !destination || (m_sentMask & mask) != 0;
}

bool CMessage::MustForward() {
  return net::IsRoomServer() && !IsLocal() && (m_destinationMask & ~net::ServerMemberMask()) != 0;
}

// The header carries no creation frame, so a received message ages from its creation here. Created
// at frame 100 with lifetime 10, it is alive at 110 and expired at 111; lifetime 0 never expires.
bool CMessage::IsExpired() { return m_lifetime != 0 && m_creationFrame + m_lifetime < net::GetFrameCounter(); }

// The low 12 serial bits sit above the low 4 bits of the member mask: serial 0x1234 with mask 0x2
// gives 0x2342. Serials 4096 apart therefore share a hash.
uint16_t CMessage::CreateHash(int member, int32_t serial) {
  return static_cast<uint16_t>(((static_cast<uint32_t>(serial) << 4) | (net::MemberMask(member) & 0xFu)) & 0xFFFFu);
}

bool CMessage::CompareMsgSendPriority(const CMessage* a, const CMessage* b) { return a->m_priority < b->m_priority; }
