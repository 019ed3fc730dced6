/*
 * Keeps pending unlocks in a vector whose front is taken first, and sorts them by a rank looked up
 * per type; UnlockInit must run before SortUnlockedItem, since without stored ranks every type
 * ranks 0 and the order stays as queued.
 */
#include "game/career/UnlockManager.h"

#include <utility>

void UnlockManager::UnlockInit() {
  m_displayRank.clear();
  m_displayRank[UNLOCK_CUP] = 0;
  m_displayRank[UNLOCK_SPECIAL_EVENT] = 1;
  m_displayRank[UNLOCK_TRACK] = 2;
  m_displayRank[UNLOCK_CAR] = 3;
  m_displayRank[UNLOCK_TUNING] = 4;
  m_displayRank[UNLOCK_DECAL] = 5;
  m_displayRank[UNLOCK_SPONSOR] = 6;
  m_queue.clear();
}

int UnlockManager::Rank(int type) const {
  auto found = m_displayRank.find(type);
  return found == m_displayRank.end() ? 0 : found->second;
}

void UnlockManager::SortUnlockedItem() {
  if (m_queue.size() < 2) return;
  bool swapped = true;
  while (swapped) {
    swapped = false;
    for (size_t i = 0; i + 1 < m_queue.size(); ++i) {
      // Only a strictly lower rank moves forward; swapping equal ranks too would loop forever on
      // two items of one type.
      if (Rank(m_queue[i + 1].type) < Rank(m_queue[i].type)) {
        std::swap(m_queue[i], m_queue[i + 1]);
        swapped = true;
      }
    }
  }
}

void UnlockManager::PopFirstUnlock() {
  if (!m_queue.empty()) m_queue.erase(m_queue.begin());
}

void UnlockManager::PopLastUnlock() {
  if (!m_queue.empty()) m_queue.pop_back();
}

bool UnlockManager::IsTypeUnlock(int type) const {
  for (const UnlockInfos& item : m_queue) {
    if (item.type == type) return true;
  }
  return false;
}
