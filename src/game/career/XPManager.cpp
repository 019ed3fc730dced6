/*
 * Turns points into a rank and a rank into its threshold by walking the same running sum, so a
 * change to the step rule must be made in both functions.
 */
#include "game/career/XPManager.h"

const int aXPMultiplier[XP_RANK_COUNT] = {
    0, 1, 1, 1, 1, 2,  2,  2,  2,  10, 1, 1,  1,  2,  2,  2,  3,  3,  3,  10,
    1, 1, 1, 1, 2, 2,  2,  2,  3,  10, 1, 1,  2,  2,  3,  4,  5,  6,  8,  10,
    1, 3, 6, 9, 12, 15, 20, 25, 30, 35, 6, 12, 18, 24, 32, 40, 46, 60, 80, 100,
};

namespace XPManager {

namespace {
const int kBaseXP = 100;
}

int GetRankMultiplier(int i) { return i >= 0 && i < XP_RANK_COUNT ? aXPMultiplier[i] : 0; }

int GetBaseXP() { return kBaseXP; }

int GetXPNextRank(int rank) {
  int total = kBaseXP;
  int step = kBaseXP;
  // Each round adds one step until the last rank; rounds past it change nothing.
  for (int i = 1; i <= rank && i < XP_RANK_COUNT; ++i) {
    step += 5 * aXPMultiplier[i];
    total += step;
  }
  return total;
}

int GetRankForXP(int points) {
  int total = kBaseXP;
  int step = kBaseXP;
  if (points < total) return 1;
  for (int i = 1;; ++i) {
    step += 5 * aXPMultiplier[i];
    total += step;
    // Reaching a threshold exactly passes it: 205 points get past 100 and 205, stop at 315 with i
    // = 2 and give rank 3.
    if (points < total) return i + 1;
    // Leaves at i = 59, the last table entry, before another round would read beyond it.
    if (i + 1 >= XP_RANK_COUNT) return XP_RANK_COUNT;
  }
}

}  // namespace XPManager
