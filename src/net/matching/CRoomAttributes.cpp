/*
 * Stores a room's attributes as values plus two presence masks and moves them in two ways. The
 * setters and erasers change a value and its mask bit together, after checking the index. In
 * packets, the server writes changes for one member at a time, clients load them, and the
 * acknowledged and lost calls close the cycle. The whole-set forms work on a temporary structure
 * instead, so writing leaves the live set untouched and a failed read stores nothing.
 */
#include "net/matching/CRoomAttributes.h"

#include "net/core/MemberIdentity.h"

#include <android/log.h>

namespace {

// An enum parameter can hold a number outside its named values, so the index is checked before it
// is used in a shift or an array access.
bool ValidInt(int attribute) { return attribute >= 0 && attribute < ROOM_ATTRIBUTES_INT_COUNT; }
bool ValidBin(int attribute) { return attribute >= 0 && attribute < ROOM_ATTRIBUTES_BIN_COUNT; }

void RefuseAttribute(const char* kind, int attribute) {
  __android_log_print(ANDROID_LOG_WARN, "Net", "room attribute %s %d does not exist", kind, attribute);
}

}  // namespace

// The order of the declarations sets the member numbers on the wire, so both ends must declare the
// same members in the same order.
CRoomAttributes::NetRoomAttributes::NetRoomAttributes() {
  for (auto& member : m_int) DeclareMember(&member);
  for (auto& member : m_bin) DeclareMember(&member);
  DeclareMember(&m_intMask);
  DeclareMember(&m_binMask);
}

// Only values whose bit survives the trimming are written, and the target keeps its old values
// elsewhere, so callers pass a new or cleared target. With sections 5 (integers, strings 3 and 4)
// a full string mask of 31 becomes 30, keeps bits 8 and 16, then loses 2 and 4, which leaves 24.
void CRoomAttributes::NetRoomAttributes::Copy(const NetRoomAttributes& source, unsigned sections) {
  const uint32_t intMask = (sections & SECTION_INTS) ? source.m_intMask.GetValue() : 0;
  uint32_t binMask = source.m_binMask.GetValue();
  if (!(sections & SECTION_BIN_0)) binMask &= ~1u;
  if (!(sections & SECTION_BIN_3_4)) binMask &= ~(8u | 16u);
  if (!(sections & SECTION_BIN_1_2)) binMask &= ~(2u | 4u);
  for (int i = 0; i < ROOM_ATTRIBUTES_INT_COUNT; ++i) {
    if (intMask >> i & 1) m_int[i].SetValue(source.m_int[i].GetValue());
  }
  for (int i = 0; i < ROOM_ATTRIBUTES_BIN_COUNT; ++i) {
    if (binMask >> i & 1) m_bin[i].SetBuffer(source.m_bin[i].GetBufferPtr(), source.m_bin[i].GetBufferSize());
  }
  // The trimmed masks replace the target's masks and are not merged with them.
  m_intMask.SetValue(intMask);
  m_binMask.SetValue(binMask);
}

void CRoomAttributes::NetRoomAttributes::AssignAll(const NetRoomAttributes& source) {
  for (int i = 0; i < ROOM_ATTRIBUTES_INT_COUNT; ++i) m_int[i].SetValue(source.m_int[i].GetValue());
  for (int i = 0; i < ROOM_ATTRIBUTES_BIN_COUNT; ++i) {
    m_bin[i].SetBuffer(source.m_bin[i].GetBufferPtr(), source.m_bin[i].GetBufferSize());
  }
  m_intMask.SetValue(source.m_intMask.GetValue());
  m_binMask.SetValue(source.m_binMask.GetValue());
}

CRoomAttributes::CRoomAttributes() { Clear(); }

CRoomAttributes::CRoomAttributes(const CRoomAttributes& other) { Copy(other); }

CRoomAttributes& CRoomAttributes::operator=(const CRoomAttributes& other) {
  Copy(other);
  return *this;
}

// Copies value by value instead of copying the structure, because the constructor gave its base
// the addresses of its own members.
void CRoomAttributes::Copy(const CRoomAttributes& other) {
  // Without this test, copying an object onto itself would clear the source first.
  if (this == &other) return;
  // NetRoomAttributes::Copy() skips absent attributes. Their old values would otherwise remain and
  // could still be read, since the getters do not look at the masks.
  Clear();
  m_attributes.Copy(other.m_attributes, SECTION_ALL);
}

CRoomAttributes::~CRoomAttributes() = default;

void CRoomAttributes::SetAttributeInt(tROOM_ATTRIBUTES_INT attribute, int value) {
  if (!ValidInt(attribute)) return RefuseAttribute("int", attribute);
  // Attribute 3 sets bit 8. The bit makes a stored 0 count as present.
  m_attributes.m_intMask.SetValue(m_attributes.m_intMask.GetValue() | (1u << attribute));
  m_attributes.m_int[attribute].SetValue(value);
}

bool CRoomAttributes::SetAttributeBin(tROOM_ATTRIBUTES_BIN attribute, const void* data, unsigned int length) {
  if (!ValidBin(attribute)) {
    RefuseAttribute("bin", attribute);
    return false;
  }
  // A null pointer is accepted with length 0, which makes the attribute present but empty.
  if (length > MAX_BIN_SIZE || (data == nullptr && length > 0)) {
    __android_log_print(ANDROID_LOG_WARN, "Net", "room attribute bin %d of %u bytes refused: at most %d", attribute,
                        length, static_cast<int>(MAX_BIN_SIZE));
    return false;
  }
  m_attributes.m_binMask.SetValue(m_attributes.m_binMask.GetValue() | (1u << attribute));
  return m_attributes.m_bin[attribute].SetBuffer(data, length);
}

void CRoomAttributes::EraseAttributeInt(tROOM_ATTRIBUTES_INT attribute) {
  if (!ValidInt(attribute)) return RefuseAttribute("int", attribute);
  // The value is reset along with the bit, so a getter that ignores the mask returns 0 after an
  // erase.
  m_attributes.m_int[attribute].SetValue(0);
  m_attributes.m_intMask.SetValue(m_attributes.m_intMask.GetValue() & ~(1u << attribute));
}

void CRoomAttributes::EraseAttributeBin(tROOM_ATTRIBUTES_BIN attribute) {
  if (!ValidBin(attribute)) return RefuseAttribute("bin", attribute);
  m_attributes.m_bin[attribute].SetBuffer(nullptr, 0);
  m_attributes.m_binMask.SetValue(m_attributes.m_binMask.GetValue() & ~(1u << attribute));
}

void CRoomAttributes::Clear() {
  for (int i = 0; i < ROOM_ATTRIBUTES_INT_COUNT; ++i) EraseAttributeInt(static_cast<tROOM_ATTRIBUTES_INT>(i));
  for (int i = 0; i < ROOM_ATTRIBUTES_BIN_COUNT; ++i) EraseAttributeBin(static_cast<tROOM_ATTRIBUTES_BIN>(i));
  m_attributes.m_intMask.SetValue(0);
  m_attributes.m_binMask.SetValue(0);
  // Replication stays off until the packet form of Serialize() sets it again from the role.
  m_attributes.SetEnabled(false);
}

bool CRoomAttributes::IsAttibuteActive(tROOM_ATTRIBUTES_INT attribute) const {
  return ValidInt(attribute) && (m_attributes.m_intMask.GetValue() >> attribute & 1);
}

bool CRoomAttributes::IsAttibuteActive(tROOM_ATTRIBUTES_BIN attribute) const {
  return ValidBin(attribute) && (m_attributes.m_binMask.GetValue() >> attribute & 1);
}

// Does not look at the mask. An index out of range also gives 0, so ask IsAttibuteActive() to tell
// a stored 0 from a missing attribute.
int CRoomAttributes::GetAttributeInt(tROOM_ATTRIBUTES_INT attribute) const {
  return ValidInt(attribute) ? m_attributes.m_int[attribute].GetValue() : 0;
}

unsigned int CRoomAttributes::GetAttributeBin(tROOM_ATTRIBUTES_BIN attribute, void* buffer, unsigned int size) const {
  if (!ValidBin(attribute)) return 0;
  return m_attributes.m_bin[attribute].GetBuffer(buffer, size);
}

unsigned int CRoomAttributes::GetAttributeBinSize(tROOM_ATTRIBUTES_BIN attribute) const {
  return ValidBin(attribute) ? m_attributes.m_bin[attribute].GetBufferSize() : 0;
}

unsigned int CRoomAttributes::GetMaxBufferSize(tROOM_ATTRIBUTES_BIN attribute) {
  if (attribute == ROOM_ATTRIBUTES_BIN_0) return 64;
  return ValidBin(attribute) ? 256 : 0;
}

bool CRoomAttributes::HasChanged() { return m_attributes.IsChanged(); }

void CRoomAttributes::Resend() { m_attributes.Resend(); }

bool CRoomAttributes::AreChangesAcknowledged() { return m_attributes.AreChangesAcknowledged(); }

bool CRoomAttributes::Serialize(int member, int sequence, NetBitStream& stream) {
  // Set again for each packet, because the server role can pass to another member while the room
  // lives.
  m_attributes.SetEnabled(net::IsRoomServer());
  return m_attributes.Serialize(stream, member, sequence) != NetStruct::SERIALIZE_NOTHING;
}

int CRoomAttributes::Unserialize(int member, NetBitStream& stream) {
  return m_attributes.ConditionalLoad(!net::IsRoomServer(), stream, member, 0);
}

void CRoomAttributes::ProcessAcknowledgedPacket(int member, int sequence) {
  m_attributes.ProcessAcknowledgedPacket(member, sequence);
}

void CRoomAttributes::ProcessLostPacket(int member, int sequence) { m_attributes.ProcessLostPacket(member, sequence); }

bool CRoomAttributes::Serialize(NetBitStream& stream, unsigned sections) {
  // The sections are trimmed on a temporary copy, which keeps the masks and the change tracking of
  // the live set as they were.
  NetRoomAttributes whole;
  whole.Copy(m_attributes, sections);
  // Disabled and for no destination: every member travels with its changed bit set.
  return whole.Serialize(stream, -1, 0) != NetStruct::SERIALIZE_NOTHING && !stream.HasWriteError();
}

unsigned int CRoomAttributes::Serialize(char* buffer, unsigned int length, unsigned sections) {
  // The values of a full set take 8 x 4 + 5 x 256 = 1312 bytes, plus 13 mask bits, so the 2048
  // bytes leave room for the lengths and changed bits.
  NetBitStream stream(CHAR_BUFFER_SIZE);
  Serialize(stream, sections);
  return stream.GetBuffer(buffer, length);
}

bool CRoomAttributes::Unserialize(NetBitStream& stream) {
  NetRoomAttributes read;
  const int result = read.Load(stream, -1, 0);
  // Both tests come before the assignment, so the current attributes survive a damaged stream as
  // well as one that carries no set.
  if (stream.HasReadError() || result == NetStruct::LOAD_NOTHING) return false;
  // Takes over values and masks alike, so an attribute missing from the received set becomes
  // missing here too.
  m_attributes.AssignAll(read);
  return true;
}

bool CRoomAttributes::Unserialize(const char* data, unsigned int length) {
  NetBitStream stream(length);
  stream.SetBuffer(data, length);
  return Unserialize(stream);
}
