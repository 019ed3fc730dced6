// Experience ranks: the thresholds equal python3's cumulative sums of the step series, and
// every rank boundary p - 1, p gives the ranks on either side.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "game/career/XPManager.h"
#include "support/TempDataFolder.h"

using namespace kestrtest;

// Lets python3 sum the steps independently of the C++ code, then compares the results with
// XPManager. The multipliers come from the program's own table, so this checks the summing and the
// rank lookup; the fixed numbers below pin the table's values as well.
TEST(XPManager, ThresholdsArePython3CumulativeSumsOfTheSteps) {
  TempDataFolder folder;
  std::string table;
  // The trailing comma is valid in a Python list.
  for (int i = 0; i < XP_RANK_COUNT; ++i) table += std::to_string(aXPMultiplier[i]) + ",";
  folder.write("xp.py",
               "import itertools\n"
               "m = [" + table + "]\n"
               "steps = [100]\n"
               "for i in range(1, 60):\n"
               "    steps.append(steps[-1] + 5 * m[i])\n"
               "print(' '.join(str(t) for t in itertools.accumulate(steps)))\n");
  // An assertion, because without a successful run there is no output to read.
  ASSERT_EQ(runCommand("cd " + folder.path() + " && python3 " + folder.file("xp.py") + " > " + folder.file("xp.txt")), 0);
  const std::vector<unsigned char> text = readWholeFile(folder.file("xp.txt"));
  std::istringstream in(std::string(text.begin(), text.end()));
  std::vector<int> thresholds;
  for (int t; in >> t;) thresholds.push_back(t);
  // Guards the indexing below, which goes up to 59.
  ASSERT_EQ(thresholds.size(), 60u);
  EXPECT_EQ(thresholds[9], 1340);
  EXPECT_EQ(thresholds[58], 41525);
  EXPECT_EQ(thresholds[59], 45080);
  EXPECT_EQ(XPManager::GetXPNextRank(0), 100);
  // Rank 0 and negative ranks give the first threshold, and ranks past 59 stay at the last one.
  EXPECT_EQ(XPManager::GetXPNextRank(-5), 100);
  for (int n = 1; n <= 59; ++n) EXPECT_EQ(XPManager::GetXPNextRank(n), thresholds[static_cast<size_t>(n)]) << n;
  EXPECT_EQ(XPManager::GetXPNextRank(100), 45080);
  EXPECT_EQ(XPManager::GetXPNextRank(0x7FFFFFFF), 45080);
  // Rank k + 1 from threshold k - 1 up to threshold k - 1 (points below threshold k).
  EXPECT_EQ(XPManager::GetRankForXP(0), 1);
  EXPECT_EQ(XPManager::GetRankForXP(-100), 1);
  EXPECT_EQ(XPManager::GetRankForXP(99), 1);
  // At k = 0 the boundary is 99 and 100, ranks 1 and 2. At k = 58 it is 41524 and 41525, ranks 59
  // and 60. The loop ends there because reaching threshold 59 raises no rank beyond 60.
  for (int k = 0; k <= 58; ++k) {
    const int p = thresholds[static_cast<size_t>(k)];
    EXPECT_EQ(XPManager::GetRankForXP(p - 1), k + 1) << p;
    EXPECT_EQ(XPManager::GetRankForXP(p), k + 2 > 60 ? 60 : k + 2) << p;
  }
  EXPECT_EQ(XPManager::GetRankForXP(41524), 59);
  EXPECT_EQ(XPManager::GetRankForXP(41525), 60);
  EXPECT_EQ(XPManager::GetRankForXP(45080), 60);
  EXPECT_EQ(XPManager::GetRankForXP(0x7FFFFFFF), 60);
  EXPECT_EQ(XPManager::GetBaseXP(), 100);
  EXPECT_EQ(XPManager::GetRankMultiplier(59), 100);
  // Ranks 0 to 59 have a multiplier; on either side the result is 0.
  EXPECT_EQ(XPManager::GetRankMultiplier(60), 0);
  EXPECT_EQ(XPManager::GetRankMultiplier(-1), 0);
}
