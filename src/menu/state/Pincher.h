// Two-finger zoom tracking of the car carousel: the positions of up to two touches and
// the distance between them when the second one came down.
//
//   pincher.PushTouch(id, x, y);  pincher.SetTouch(id, x, y);
//   zoom += 4 * pincher.GetDistanceDiff();   // spread fingers: negative
//   pincher.PopTouch(id);
#pragma once

#include <map>
#include <utility>

class Pincher {
 public:
  Pincher();
  void PushTouch(int id, int x, int y);
  void SetTouch(int id, int x, int y);
  void PopTouch(int id);
  // 0 unless both tracked ids are down; else their distance truncated to an int.
  int GetDistance() const;
  // The last distance minus the current one; stores the current one.
  int GetDistanceDiff();
  float GetRatio() const;
  int TouchCount() const { return static_cast<int>(m_touches.size()); }

  std::map<int, std::pair<int, int>> m_touches;
  int m_ids[2];
  int m_lastDistance;
};
