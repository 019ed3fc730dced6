/*
 * Tracks up to two touches by id and measures the distance between them. PushTouch fills the first
 * free slot and stores the starting distance once two are down, SetTouch moves tracked touches,
 * and GetDistanceDiff reports the change since the stored distance.
 */
#include "menu/state/Pincher.h"

#include <cmath>

Pincher::Pincher() : m_ids{-1, -1}, m_lastDistance(0) {}

void Pincher::PushTouch(int id, int x, int y) {
  if (m_touches.size() >= 2) return;
  m_touches[id] = std::make_pair(x, y);
  int* slot = m_ids[0] == -1 ? &m_ids[0] : (m_ids[1] == -1 ? &m_ids[1] : nullptr);
  if (!slot) return;
  *slot = id;
  if (m_touches.size() == 2) m_lastDistance = GetDistance();
}

void Pincher::SetTouch(int id, int x, int y) {
  if (id == m_ids[0] || id == m_ids[1]) m_touches[id] = std::make_pair(x, y);
}

void Pincher::PopTouch(int id) {
  m_touches.erase(id);
  // Either slot can become free: lifting 5 from {5, 7} leaves {-1, 7}, and the next touch takes
  // the first slot.
  for (int& slot : m_ids)
    if (slot == id) slot = -1;
  if (m_touches.size() != 2) m_lastDistance = 0;
}

int Pincher::GetDistance() const {
  auto a = m_touches.find(m_ids[0]);
  auto b = m_touches.find(m_ids[1]);
  if (m_ids[0] == -1 || m_ids[1] == -1 || a == m_touches.end() || b == m_touches.end()) return 0;
  const double dx = a->second.first - b->second.first;
  const double dy = a->second.second - b->second.second;
  return static_cast<int>(std::sqrt(dx * dx + dy * dy));
}

int Pincher::GetDistanceDiff() {
  const int d = GetDistance();
  // A stored 100 and a current 130 give -30; a second call without movement gives 0.
  const int diff = m_lastDistance - d;
  m_lastDistance = d;
  return diff;
}

float Pincher::GetRatio() const { return static_cast<float>(GetDistance()) / static_cast<float>(m_lastDistance); }
