// Experience ranks 1 to 60 of online play: a points total becomes a rank, and a rank the
// points it needs. Step 0 is 100 points and step i adds 5 x aXPMultiplier[i] to the step
// before it; threshold k is the sum of steps 0 to k (100, 205, 315, ... 41525, 45080).
//
//   int rank = XPManager::GetRankForXP(points);     // 1 below 100, 60 from 41525
//   int next = XPManager::GetXPNextRank(rank);      // threshold min(rank, 59)
#pragma once

enum { XP_RANK_COUNT = 60 };
extern const int aXPMultiplier[XP_RANK_COUNT];

namespace XPManager {

// 0 outside the table.
int GetRankMultiplier(int i);
int GetBaseXP();
int GetXPNextRank(int rank);
int GetRankForXP(int points);

}  // namespace XPManager
