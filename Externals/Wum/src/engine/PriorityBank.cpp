/*
 * Decides which emitters hold a voice in a bank. A newcomer must reach the bank's minimum
 * priority; when the bank is full, its behavior either refuses the newcomer or picks a voice to
 * stop in its favour. Voices stay in order of arrival and leave on eviction, on removal or when
 * Update finds them no longer playing, with the emitter's m_inBank flag kept in step. These
 * operations lock the manager's mutex, so the emitter methods called from here run while it is
 * held.
 */
#include "engine/PriorityBank.h"

#include "engine/EmitterObj.h"
#include "system/Console.h"

namespace wum {

// Bank 0 exists from the start with the struct's defaults, so the first bank added by
// AddPriorityBank gets id 1.
PriorityBankManager::PriorityBankManager() {
  m_banks.push_back(PriorityBank());
  m_bankCount = 1;
}

bool PriorityBankManager::SetPriorityBank(int bank, int minPriority, int maxVoices, PriorityBankBehavior behavior) {
  MutexLock lock(m_mutex);
  if (bank < 0) {
    Console::GetInstance()->Print(2, "%s : Invalid priority bank id : %d\n", "SetPriorityBank", bank);
    return false;
  }
  if (bank >= m_bankCount) {
    Console::GetInstance()->Print(2, "%s : Priority bank %d not defined\n", "SetPriorityBank", bank);
    return false;
  }
  PriorityBank& b = m_banks[static_cast<size_t>(bank)];
  b.minPriority = minPriority;
  b.maxVoices = maxVoices;
  b.behavior = behavior;
  // A maximum of 1000 reserves 64 places and one of 10 reserves 10. Zero or less reserves nothing,
  // since the cast to size_t would turn -1 into an enormous request.
  int reserve = maxVoices < kReserveLimit ? maxVoices : kReserveLimit;
  if (reserve > 0) b.voices.reserve(static_cast<size_t>(reserve));
  return true;
}

int PriorityBankManager::AddPriorityBank(int minPriority, int maxVoices, PriorityBankBehavior behavior) {
  MutexLock lock(m_mutex);
  PriorityBank b;
  b.minPriority = minPriority;
  b.maxVoices = maxVoices;
  b.behavior = behavior;
  m_banks.push_back(b);
  // The old count is the index of the bank just pushed. Banks are never removed, so an id stays
  // valid for the manager's lifetime.
  return m_bankCount++;
}

// Takes no lock itself: CanAddEmitter and AddEmitter already hold the mutex.
bool PriorityBankManager::canAdd(int bank, int priority) {
  if (bank < 0 || bank >= m_bankCount) return false;
  PriorityBank& b = m_banks[static_cast<size_t>(bank)];
  if (priority < b.minPriority) return false;
  // The size is cast to a signed type because, compared as unsigned, a negative maximum would act
  // as a huge limit.
  if (static_cast<long long>(b.voices.size()) < b.maxVoices) return true;
  switch (b.behavior) {
    case WUM_PRIORITY_BANK_STOP_OLDEST:
      return true;
    case WUM_PRIORITY_BANK_STOP_LOWER:
      for (const PriorityBankElement& v : b.voices)
        if (v.priority < priority) return true;
      return false;
    case WUM_PRIORITY_BANK_STOP_LOWER_OR_EQUAL:
      for (const PriorityBankElement& v : b.voices)
        if (v.priority <= priority) return true;
      return false;
    default:
      return false;
  }
}

bool PriorityBankManager::CanAddEmitter(int bank, int priority) {
  MutexLock lock(m_mutex);
  return canAdd(bank, priority);
}

bool PriorityBankManager::AddEmitter(int bank, EmitterObj* emitter) {
  MutexLock lock(m_mutex);
  if (!emitter || bank < 0 || bank >= m_bankCount) return false;
  if (emitter->m_inBank) {
    Console::GetInstance()->Print(3, "Failed to add emitter to bank %d, emitter already in a bank\n", bank);
    return false;
  }
  int priority = emitter->GetPriority();
  if (!canAdd(bank, priority)) return false;
  PriorityBank& b = m_banks[static_cast<size_t>(bank)];
  if (static_cast<long long>(b.voices.size()) >= b.maxVoices && b.behavior != WUM_PRIORITY_BANK_REFUSE) {
    int victim = -1;
    if (b.behavior == WUM_PRIORITY_BANK_STOP_OLDEST) {
      if (!b.voices.empty()) victim = 0;
    } else {
      bool equalToo = b.behavior == WUM_PRIORITY_BANK_STOP_LOWER_OR_EQUAL;
      // Looks for the lowest eligible priority, the earliest arrival winning a tie. With voices 3,
      // 2, 2 and a newcomer of 5, index 0 is taken first, index 1 replaces it as 2 < 3, and index
      // 2 does not, as 2 < 2 is false.
      for (size_t i = 0; i < b.voices.size(); ++i) {
        int p = b.voices[i].emitter ? b.voices[i].emitter->GetPriority() : b.voices[i].priority;
        bool eligible = equalToo ? p <= priority : p < priority;
        if (!eligible) continue;
        if (victim < 0) {
          victim = static_cast<int>(i);
          continue;
        }
        const PriorityBankElement& best = b.voices[static_cast<size_t>(victim)];
        int bestPriority = best.emitter ? best.emitter->GetPriority() : best.priority;
        if (p < bestPriority) victim = static_cast<int>(i);
      }
      if (victim < 0) return false;
    }
    if (victim >= 0) {
      EmitterObj* loser = b.voices[static_cast<size_t>(victim)].emitter;
      if (loser) {
        // The loser is only told to stop, not destroyed. Its flag is cleared because it leaves the
        // bank right away, without waiting for Update.
        loser->m_inBank = false;
        loser->Stop(0.0f);
      }
      // Erasing keeps the others in order of arrival, on which the choice of index 0 as the oldest
      // relies.
      b.voices.erase(b.voices.begin() + victim);
    }
  }
  b.voices.push_back(PriorityBankElement{emitter, priority});
  emitter->m_inBank = true;
  return true;
}

// Returns false for an emitter that is not in the bank, for instance one evicted earlier.
bool PriorityBankManager::RemoveEmitter(int bank, EmitterObj* emitter) {
  MutexLock lock(m_mutex);
  if (bank < 0 || bank >= m_bankCount) return false;
  WVector<PriorityBankElement>& voices = m_banks[static_cast<size_t>(bank)].voices;
  for (auto it = voices.begin(); it != voices.end(); ++it) {
    if (it->emitter == emitter) {
      voices.erase(it);
      if (emitter) emitter->m_inBank = false;
      return true;
    }
  }
  return false;
}

void PriorityBankManager::Update() {
  MutexLock lock(m_mutex);
  for (PriorityBank& b : m_banks) {
    for (auto it = b.voices.begin(); it != b.voices.end();) {
      if (!it->emitter || !it->emitter->IsPlaying()) {
        if (it->emitter) it->emitter->m_inBank = false;
        // erase returns the voice after the removed one, so the iterator is advanced only in the
        // other branch.
        it = b.voices.erase(it);
      } else {
        ++it;
      }
    }
  }
}

int PriorityBankManager::GetDebugInfo(DebugChunk_bank* chunks, int max) {
  MutexLock lock(m_mutex);
  int n = 0;
  // Fills at most max entries and returns how many were written; a null array gives 0.
  for (int i = 0; i < m_bankCount && n < max && chunks; ++i, ++n) {
    const PriorityBank& b = m_banks[static_cast<size_t>(i)];
    chunks[n] = DebugChunk_bank{i, b.behavior, b.minPriority, b.maxVoices, static_cast<int>(b.voices.size())};
  }
  return n;
}

int PriorityBankManager::GetBankCount() {
  MutexLock lock(m_mutex);
  return m_bankCount;
}

int PriorityBankManager::GetVoiceCount(int bank) {
  MutexLock lock(m_mutex);
  if (bank < 0 || bank >= m_bankCount) return 0;
  return static_cast<int>(m_banks[static_cast<size_t>(bank)].voices.size());
}

size_t PriorityBankManager::GetReserved(int bank) {
  MutexLock lock(m_mutex);
  if (bank < 0 || bank >= m_bankCount) return 0;
  return m_banks[static_cast<size_t>(bank)].voices.capacity();
}

}  // namespace wum
