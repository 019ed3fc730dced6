// Priority banks: how many emitters may hold a voice at once, and which one loses its voice
// when a full bank admits a newcomer.
#pragma once

#include "system/Mutex.h"
#include "system/WumMemory.h"

namespace wum {

class EmitterObj;

enum PriorityBankBehavior : int {
  WUM_PRIORITY_BANK_STOP_OLDEST = 0,
  WUM_PRIORITY_BANK_STOP_LOWER = 1,
  WUM_PRIORITY_BANK_STOP_LOWER_OR_EQUAL = 2,
  WUM_PRIORITY_BANK_REFUSE = 3,
};

struct PriorityBankElement {
  EmitterObj* emitter;
  int priority;
};

struct DebugChunk_bank {
  int index;
  int behavior;
  int minPriority;
  int maxVoices;
  int voices;
};

struct PriorityBank {
  int minPriority = -2147483647;
  int maxVoices = 2147483647;
  PriorityBankBehavior behavior = WUM_PRIORITY_BANK_REFUSE;
  WVector<PriorityBankElement> voices;
};

class PriorityBankManager : public WumObject {
 public:
  // Room reserved for the voices of a bank, at most: a bank of 2147483647 voices reserves no
  // gigabytes, its vector grows as voices come.
  static const int kReserveLimit = 64;

  PriorityBankManager();
  bool SetPriorityBank(int bank, int minPriority, int maxVoices, PriorityBankBehavior behavior);
  int AddPriorityBank(int minPriority, int maxVoices, PriorityBankBehavior behavior);
  bool CanAddEmitter(int bank, int priority);
  bool AddEmitter(int bank, EmitterObj* emitter);
  bool RemoveEmitter(int bank, EmitterObj* emitter);
  void Update();
  int GetDebugInfo(DebugChunk_bank* chunks, int max);
  int GetBankCount();
  int GetVoiceCount(int bank);
  size_t GetReserved(int bank);

 private:
  bool canAdd(int bank, int priority);
  int m_bankCount = 0;
  WVector<PriorityBank> m_banks;
  Mutex m_mutex;
};

}  // namespace wum
