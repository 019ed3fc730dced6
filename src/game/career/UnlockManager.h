// The queue of items a race unlocked, in display order for the unlock page: cups first,
// then special events, tracks, cars, tuning kits, decals and sponsors; items of one kind
// keep the order in which they were queued.
//
//   unlocks->UnlockInit();                              // display ranks, empty queue
//   unlocks->AddUnlockedItem(UnlockInfos{UNLOCK_CAR, 12});
//   unlocks->SortUnlockedItem();
//   while (const UnlockInfos* item = unlocks->GetFirstUnlock()) { ...; unlocks->PopFirstUnlock(); }
#pragma once

#include <map>
#include <vector>

#include "platform/hub/Singleton.h"

enum UnlockType {
  UNLOCK_CAR,            // car id
  UNLOCK_TUNING,         // kit index
  UNLOCK_DECAL,          // decal index
  UNLOCK_SPECIAL_EVENT,  // 0 or 1
  UNLOCK_CUP,            // cup id
  UNLOCK_SPONSOR,        // sponsor index
  UNLOCK_TRACK,          // track id
  UNLOCK_TYPE_COUNT
};

struct UnlockInfos {
  int type;  // UnlockType
  int id;
};

class UnlockManager : public Singleton<UnlockManager> {
 public:
  void UnlockInit();
  void AddUnlockedItem(const UnlockInfos& item) { m_queue.push_back(item); }
  // Neighbour swaps over the queue until a pass swaps nothing: a stable sort by rank.
  void SortUnlockedItem();
  // Null when the queue is empty.
  const UnlockInfos* GetFirstUnlock() const { return m_queue.empty() ? nullptr : &m_queue.front(); }
  void PopFirstUnlock();
  void PopLastUnlock();
  void ClearAllUnlock() { m_queue.clear(); }
  bool IsTypeUnlock(int type) const;

 private:
  int Rank(int type) const;
  std::vector<UnlockInfos> m_queue;
  std::map<int, int> m_displayRank;
};
