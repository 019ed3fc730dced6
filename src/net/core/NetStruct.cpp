/*
 * Walks a list of declared members to write, read and track them per destination. Serialising asks
 * the members whether the destination lacks anything, writes them behind a leading bit, and
 * records under the packet's sequence number which ones went in. A later acknowledgement or loss
 * report takes that record out again and passes its stamp to just those members. Loading runs the
 * same order on the other side and marks the sender as already holding the data. All structures
 * draw their stamps from one shared change counter.
 */
#include "net/core/NetStruct.h"

#include "net/core/MemberIdentity.h"

#include <android/log.h>

std::atomic<uint64_t> NetStruct::s_changeCounter{0};

NetStruct::NetStruct() = default;

NetStruct::~NetStruct() = default;

// Stores the pointer without owning it, so the member has to outlive its use by the structure. The
// limit also keeps each member index within the 32 bits of GetChangedBitMap.
bool NetStruct::DeclareMember(NetStructMember* member) {
  if (member == nullptr) return false;
  if (m_memberCount >= MAX_MEMBERS) {
    __android_log_print(ANDROID_LOG_ERROR, "Net", "replicated structure refuses member %d: it holds at most %d",
                        m_memberCount + 1, static_cast<int>(MAX_MEMBERS));
    return false;
  }
  m_members[m_memberCount++] = member;
  return true;
}

NetStructMember* NetStruct::GetMember(int index) const {
  return index >= 0 && index < m_memberCount ? m_members[index] : nullptr;
}

void NetStruct::SetEnabled(bool enabled) {
  if (!enabled) {
    m_enabled = false;
    m_loaded = false;
    return;
  }
  // Only the step from disabled to enabled gives the members the local owner mask and marks them
  // changed; enabling twice does not mark them again. Disabling also clears m_loaded, which stops
  // PostLoad until data arrives again.
  if (m_enabled) return;
  const uint32_t owner = net::LocalMemberMask();
  for (int i = 0; i < m_memberCount; ++i) {
    m_members[i]->SetOwnerMask(owner);
    m_members[i]->SetChanged();
  }
  m_enabled = true;
}

int NetStruct::Serialize(NetBitStream& stream, int member, int sequence) {
  return SerializeInternal(true, stream, member, sequence);
}

int NetStruct::ConditionalSerialize(bool flag, NetBitStream& stream, int member, int sequence) {
  return SerializeInternal(flag, stream, member, sequence);
}

int NetStruct::SerializeDisabled(NetBitStream& stream) {
  stream.WriteBit(0);
  return SERIALIZE_NOTHING;
}

int NetStruct::SerializeInternal(bool flag, NetBitStream& stream, int member, int sequence) {
  if (!flag || !HasDataToSend(member)) {
    stream.WriteBit(0);
    return SERIALIZE_NOTHING;
  }
  stream.WriteBit(1);
  const uint32_t destination = net::MemberMask(member);
  uint64_t included = 0;
  int processed = 0;
  // Stops at the first stream error, so a full buffer leaves the remaining members unwritten.
  for (; processed < m_memberCount && !stream.HasError(); ++processed) {
    if (m_members[processed]->Serialize(stream, destination)) included |= uint64_t(1) << processed;
  }
  // The sent flags are set only after the whole structure was written without an error; a write
  // that overflowed marks no member as sent.
  if (processed == m_memberCount && !stream.HasError()) {
    for (int i = 0; i < m_memberCount; ++i) m_members[i]->SetSentFlag(destination, true, UINT64_MAX);
  }
  // Has to follow the sent flags: with too many packets outstanding, RecordHistory calls Resend,
  // which sets these flags back to false.
  RecordHistory(member, sequence, included);
  // One bit per declared member: with three members `all` is 0b111, so a packet that carried 0b101
  // is partial.
  const uint64_t all = m_memberCount == 64 ? ~uint64_t(0) : (uint64_t(1) << m_memberCount) - 1;
  return included == all ? SERIALIZE_COMPLETE : SERIALIZE_PARTIAL;
}

void NetStruct::HistoryList::Set(int sequence, const tPacketHistory& record) {
  for (auto& entry : m_entries) {
    if (entry.first == sequence) {
      entry.second = record;
      return;
    }
  }
  m_entries.emplace_back(sequence, record);
}

bool NetStruct::HistoryList::Take(int sequence, tPacketHistory& record) {
  for (size_t i = 0; i < m_entries.size(); ++i) {
    if (m_entries[i].first != sequence) continue;
    record = m_entries[i].second;
    // The last entry fills the gap, which is fine because entries are found by sequence and not by
    // place. Removing the record means a second report for the same packet finds nothing.
    m_entries[i] = m_entries.back();
    m_entries.pop_back();
    return true;
  }
  return false;
}

bool NetStruct::TakeRecord(int member, int sequence, tPacketHistory& record) {
  auto history = m_packetHistory.find(member);
  return history != m_packetHistory.end() && history->second.Take(sequence, record);
}

void NetStruct::RecordHistory(int member, int sequence, uint64_t included) {
  HistoryList& history = m_packetHistory[member];
  // The size is tested before adding, so the list can hold 33 records. The next packet clears it,
  // is not recorded itself, and marks everything unsent for the whole room, not just this
  // destination.
  if (history.Size() > MAX_OUTSTANDING_PACKETS) {
    // Too many packets without an answer: forget them and send everything again.
    history.Clear();
    Resend();
    return;
  }
  history.Set(sequence, tPacketHistory{s_changeCounter.load(), included});
}

int NetStruct::Load(NetBitStream& stream, int sender, uint32_t parameter) {
  m_loadParameter = parameter;
  int result = LOAD_NOTHING;
  if (stream.ReadBit() != 0) {
    const uint32_t senderMask = net::MemberMask(sender);
    bool all = true;
    for (int i = 0; i < m_memberCount; ++i) {
      // A failed member does not end the loop: the later ones still get their turn in declaration
      // order, and the result drops to partial.
      if (!m_members[i]->Load(stream)) all = false;
      // The sender holds what it sent: it is never sent its own data back.
      m_members[i]->SetAcked(senderMask);
    }
    m_loaded = true;
    result = all ? LOAD_COMPLETE : LOAD_PARTIAL;
  }
  // Also runs when this packet carried nothing, as long as an earlier one was loaded.
  if (m_loaded) {
    for (int i = 0; i < m_memberCount; ++i) m_members[i]->PostLoad(parameter);
  }
  return result;
}

int NetStruct::ConditionalLoad(bool flag, NetBitStream& stream, int sender, uint32_t parameter) {
  // Even an unwanted structure goes through Erase, which takes the leading bit and, if it is set,
  // passes the stream through every member. m_loaded and the load parameter stay unchanged.
  return flag ? Load(stream, sender, parameter) : Erase(stream);
}

int NetStruct::Erase(NetBitStream& stream) {
  if (stream.ReadBit() == 0) return 0;
  for (int i = 0; i < m_memberCount; ++i) m_members[i]->Erase(stream);
  return 0;
}

bool NetStruct::IsChanged() {
  bool changed = false;
  // The call stands left of the `||` so that each member is asked even after one has reported a
  // change.
  for (int i = 0; i < m_memberCount; ++i) changed = m_members[i]->IsChanged() || changed;
  return changed;
}

uint32_t NetStruct::GetChangedBitMap() {
  uint32_t bits = 0;
  for (int i = 0; i < m_memberCount; ++i) {
    if (m_members[i]->IsChanged()) bits |= 1u << i;
  }
  return bits;
}

bool NetStruct::HasDataToSend(int member) {
  // A negative member means no particular destination and counts as having data, even while the
  // structure is disabled.
  if (member < 0) return true;
  if (!m_enabled) return false;
  const uint32_t room = net::RoomMask();
  const uint32_t destination = net::MemberMask(member);
  bool any = false;
  // Every member trims its masks to the room, so none stops early.
  for (int i = 0; i < m_memberCount; ++i) any = m_members[i]->HasDataToSend(room, destination) || any;
  return any;
}

bool NetStruct::AreChangesAcknowledged() {
  if (!m_enabled) return true;
  for (int i = 0; i < m_memberCount; ++i) {
    if (!m_members[i]->AreChangesAcknowledged()) return false;
  }
  return true;
}

bool NetStruct::AreChangesAcknowledgedBy(int member) {
  if (!m_enabled) return true;
  const uint32_t mask = net::MemberMask(member);
  for (int i = 0; i < m_memberCount; ++i) {
    if (!m_members[i]->AreChangesAcknowledgedBy(mask)) return false;
  }
  return true;
}

void NetStruct::SetAckedBy(int member) {
  const uint32_t mask = net::MemberMask(member);
  for (int i = 0; i < m_memberCount; ++i) m_members[i]->SetAcked(mask);
}

uint32_t NetStruct::GetSizeBits() {
  // Starts at 1 for the leading bit: three members of 10 bits make 31 bits, which GetSizeBytes
  // rounds up to 4 bytes.
  uint32_t bits = 1;
  for (int i = 0; i < m_memberCount; ++i) bits += m_members[i]->GetSizeBits();
  return bits;
}

uint32_t NetStruct::GetSizeBytes() { return (GetSizeBits() + 7) / 8; }

// An unknown sequence answers 0. Otherwise bit i of the result is set when member i was in the
// packet and its AcknowledgeChange returned true.
uint64_t NetStruct::ProcessAcknowledgedPacket(int member, int sequence) {
  tPacketHistory packet;
  if (!TakeRecord(member, sequence, packet)) return 0;
  const uint32_t mask = net::MemberMask(member);
  uint64_t changed = 0;
  for (int i = 0; i < m_memberCount; ++i) {
    if ((packet.members >> i & 1) && m_members[i]->AcknowledgeChange(mask, packet.stamp)) changed |= uint64_t(1) << i;
  }
  return changed;
}

uint64_t NetStruct::ProcessLostPacket(int member, int sequence) {
  tPacketHistory packet;
  if (!TakeRecord(member, sequence, packet)) return 0;
  const uint32_t mask = net::MemberMask(member);
  uint64_t changed = 0;
  for (int i = 0; i < m_memberCount; ++i) {
    // Skips members the packet did not carry, and those this destination has acknowledged in the
    // meantime, so they are not sent again needlessly.
    if (!(packet.members >> i & 1) || m_members[i]->AreChangesAcknowledgedBy(mask)) continue;
    if (m_members[i]->SetSentFlag(mask, false, packet.stamp)) changed |= uint64_t(1) << i;
  }
  return changed;
}

void NetStruct::ResendToMask(uint32_t mask) {
  // Raising the counter first gives this reset a stamp above that of every packet recorded so far.
  const uint64_t stamp = ++s_changeCounter;
  for (int i = 0; i < m_memberCount; ++i) m_members[i]->SetSentFlag(mask, false, stamp);
}

void NetStruct::Resend(int member) { ResendToMask(net::MemberMask(member)); }

void NetStruct::Resend() { ResendToMask(net::RoomMask()); }

size_t NetStruct::GetHistorySize(int member) const {
  // Uses find, since indexing the map would create an empty list for an unknown destination.
  auto history = m_packetHistory.find(member);
  return history == m_packetHistory.end() ? 0 : history->second.Size();
}
