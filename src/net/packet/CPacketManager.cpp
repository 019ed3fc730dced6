/*
 * Manages the shared packet manager's lifetime, the table of slot callbacks and the queue that
 * hands received packets from the receiver thread to the render thread. Incoming bytes enter
 * through sPacketReceiverCallback, which checks the connection and holds the instance lock while
 * QueuePacket wraps them in a stream and appends it under the queue lock. The slot table is
 * static, so registrations outlast an instance and serve the next one. Sequence numbers are
 * compared on a circle of 65536 values.
 */
#include "net/packet/CPacketManager.h"

#include "net/connection/CConnectionManager.h"
#include "net/core/COnline.h"
#include "net/core/MemberIdentity.h"
#include "net/packet/CNetworkEmulation.h"

#include <android/log.h>

#include <cstdlib>
#include <new>

uint8_t CPacketManager::s_packetSlotBitMap = 0;
CPacketManager::tSlot CPacketManager::s_slots[PACKET_SLOT_COUNT];
bool CPacketManager::s_mark = false;
CPacketManager* CPacketManager::s_packetManager = nullptr;

namespace {


// The lock lives outside the manager because it guards the pointer to it and must still exist
// while the manager is deleted. As a function's static it is built on first use.
CNetMutex& InstanceLock() {
  static CNetMutex lock;
  return lock;
}

bool ValidSlot(int slot) { return slot >= 0 && slot < CPacketManager::PACKET_SLOT_COUNT; }

// KESTRV9Q_NET_EMULATION=<preset 0 to 3> switches the emulation on for a launcher run.
void ApplyEmulationFromEnvironment() {
  const char* text = std::getenv("KESTRV9Q_NET_EMULATION");
  if (text == nullptr || text[0] == '\0') return;
  char* end = nullptr;
  const long preset = std::strtol(text, &end, 10);
  // The end check refuses trailing text, so "2" is taken and "2x" is not.
  if (*end != '\0' || preset < 0 || preset > 3 || GetNetEmul() == nullptr) {
    __android_log_print(ANDROID_LOG_WARN, "Net", "KESTRV9Q_NET_EMULATION must be a preset 0 to 3; emulation stays off");
    return;
  }
  GetNetEmul()->SetNetConditionPreset(CNetworkEmulation::SET_NORMAL, static_cast<int>(preset));
  CNetworkEmulation::SetApplied(true);
  __android_log_print(ANDROID_LOG_INFO, "Net", "network emulation on with preset %ld", preset);
}

}  // namespace

CPacketManager* GetPacketManager() { return CPacketManager::GetInstance(); }

CPacketManager::CPacketManager() {
  CConnectionManager::RegisterPacketType(PACKET_TYPE_SEQUENCED, PROTOCOL_TYPE_MEMBERS, &CPacketManager::sPacketReceiverCallback);
  // The emulation has to exist before the environment is read, or GetNetEmul would return null and
  // the requested preset would be refused.
  CNetworkEmulation::Initialize();
  ApplyEmulationFromEnvironment();
  m_initialized = true;
}

CPacketManager::~CPacketManager() {
  m_initialized = false;
  CConnectionManager::UnregisterPacketType(PACKET_TYPE_SEQUENCED);
  CNetworkEmulation::Terminate();
}

int CPacketManager::Initialize() {
  if (s_packetManager != nullptr) return 0;
  CPacketManager* manager = new (std::nothrow) CPacketManager();
  CNetMutexLock hold(InstanceLock());
  // The constructor has already registered the receiver callback; packets that arrive before this
  // assignment find a null instance and are dropped.
  s_packetManager = manager;
  return s_packetManager != nullptr ? 0 : -1;
}

int CPacketManager::Terminate() {
  CPacketManager* manager = nullptr;
  {
    // The receiver thread reads the instance under this lock: once it is forgotten here,
    // no callback is still queueing into it.
    CNetMutexLock hold(InstanceLock());
    manager = s_packetManager;
    s_packetManager = nullptr;
  }
  // Callbacks from here on see a null instance and drop their packet. Without a manager this
  // deletes null, which does nothing, so a repeated call is harmless.
  delete manager;
  return 0;
}

CPacketManager* CPacketManager::GetInstance() { return s_packetManager; }

bool CPacketManager::IsInitialized() { return s_packetManager != nullptr && s_packetManager->m_initialized; }

int CPacketManager::RegisterPacketSlot(int slot, tWriteCallback write, tReadCallback read,
                                       tAcknowledgedCallback acknowledged, tLostCallback lost) {
  if (!ValidSlot(slot) || s_slots[slot].used) return 0;
  s_slots[slot] = tSlot{true, write, read, acknowledged, lost};
  // The bitmap mirrors the used flags, one bit per slot: slots 0 and 1 registered give 3. Both
  // must change together.
  s_packetSlotBitMap = static_cast<uint8_t>(s_packetSlotBitMap | (1u << slot));
  return 0;
}

void CPacketManager::UnregisterPacketSlot(int slot) {
  if (!ValidSlot(slot)) return;
  s_slots[slot] = tSlot{};
  s_packetSlotBitMap = static_cast<uint8_t>(s_packetSlotBitMap & ~(1u << slot));
}

bool CPacketManager::IsPacketSlotUsed(int slot) { return ValidSlot(slot) && s_slots[slot].used; }

bool CPacketManager::SequenceMoreRecent(uint32_t a, uint32_t b) {
  // The second half handles the wrap: 2 is newer than 65535 because they lie 65533 apart. Equal
  // numbers are not newer, and at a distance of exactly 32768 only the larger one is, so two
  // numbers are never each newer than the other.
  return (a > b && a - b <= 32768) || (a < b && b - a > 32768);
}

int CPacketManager::GetSequenceOffset(uint32_t a, uint32_t b) {
  int offset = static_cast<int>(a) - static_cast<int>(b);
  // One fold is enough only for inputs of 0 to 65535. For a = 2 and b = 65535 the difference
  // -65533 becomes 3; swapped, 65533 becomes -3.
  if (offset < -32768) offset += 65536;
  if (offset > 32768) offset -= 65536;
  return offset;
}

const CPacketManager::tPacketMemberInfo* CPacketManager::GetMemberInfo(int member) const {
  auto found = m_memberInfo.find(member);
  return found != m_memberInfo.end() ? &found->second : nullptr;
}

int CPacketManager::GetPacketCount() {
  // The receiver thread may be appending, so the size is read under the lock; more packets can
  // arrive as soon as it is released.
  CNetMutexLock hold(m_queueLock);
  return static_cast<int>(m_received.size());
}

void CPacketManager::sPacketReceiverCallback(int member, void* data, int length) {
  CConnectionManager* connections = GetConnectionMgr();
  if (data == nullptr || length <= 0 || connections == nullptr || !connections->IsConnected(member)) return;
  // Held until the packet is queued, so Terminate cannot delete the manager in between. The queue
  // lock is taken inside this one; taking them in the opposite order elsewhere could deadlock.
  CNetMutexLock instance(InstanceLock());
  if (s_packetManager != nullptr) s_packetManager->QueuePacket(member, data, length);
}

void CPacketManager::QueuePacket(int member, const void* data, int length) {
  if (data == nullptr || length <= 0) return;
  // The stream is made before the queue lock is taken, which keeps the render thread's wait down
  // to the append. If memory runs out, the packet is dropped like one lost on the way.
  std::unique_ptr<NetBitStream> stream(new (std::nothrow) NetBitStream(STREAM_CAPACITY));
  if (!stream) return;
  stream->SetBuffer(data, static_cast<uint32_t>(length));
  CNetMutexLock hold(m_queueLock);
  m_received.push_back(tReceivedPacket{member, std::move(stream)});
}
