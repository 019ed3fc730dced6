// The race's result store and the unlock queue: unset results, display order by kind
// (random queues sort as python3's stable sorted by rank), popping and kind queries.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "game/career/ResultManager.h"
#include "game/career/UnlockManager.h"
#include "support/TempDataFolder.h"

using namespace kestrtest;

namespace {

// Fixture for the two singletons. The queue is emptied before each test and both objects are
// dropped after it, so nothing carries over to the next one.
class ResultsUnlocks : public ::testing::Test {
 protected:
  void SetUp() override { unlocks()->UnlockInit(); }
  void TearDown() override {
    ResultManager::ManageInstance(true);
    UnlockManager::ManageInstance(true);
  }
  static UnlockManager* unlocks() { return UnlockManager::ManageInstance(false); }
  // Empties the queue from the front and returns its entries in order. Type and id are copied
  // before the pop, which removes the entry the pointer refers to.
  static std::vector<std::pair<int, int>> drain() {
    std::vector<std::pair<int, int>> items;
    while (const UnlockInfos* item = unlocks()->GetFirstUnlock()) {
      items.emplace_back(item->type, item->id);
      unlocks()->PopFirstUnlock();
    }
    return items;
  }
};

}  // namespace

TEST_F(ResultsUnlocks, UnsetResultsReadZero) {
  ResultManager* results = ResultManager::ManageInstance(false);
  EXPECT_EQ(results->GetResult(RESULT_JUMP), 0);
  results->SetResult(RESULT_CAREER_CASH, 2500);
  // Negative values are stored as given; only a result that was never set reads as 0.
  results->SetResult(RESULT_TAKEDOWN, -3);
  EXPECT_EQ(results->GetResult(RESULT_CAREER_CASH), 2500);
  EXPECT_EQ(results->GetResult(RESULT_TAKEDOWN), -3);
  // Setting replaces the earlier value and doesn't add to it: 10, not 2510.
  results->SetResult(RESULT_CAREER_CASH, 10);
  EXPECT_EQ(results->GetResult(RESULT_CAREER_CASH), 10);
}

TEST_F(ResultsUnlocks, TheQueueSortsByDisplayRankKeepingOrderWithinAKind) {
  // The order added is car, track, cup, decal. Their display ranks are 3, 2, 0 and 5, so the cup
  // comes first, then track, car and decal.
  for (UnlockInfos item : {UnlockInfos{UNLOCK_CAR, 12}, UnlockInfos{UNLOCK_TRACK, 4}, UnlockInfos{UNLOCK_CUP, 2},
                           UnlockInfos{UNLOCK_DECAL, 7}}) {
    unlocks()->AddUnlockedItem(item);
  }
  unlocks()->SortUnlockedItem();
  EXPECT_EQ(drain(), (std::vector<std::pair<int, int>>{{4, 2}, {6, 4}, {0, 12}, {2, 7}}));
  // Id 30 goes in before id 5 and has to stay ahead, since ids play no part in the sort.
  unlocks()->AddUnlockedItem({UNLOCK_CAR, 30});
  unlocks()->AddUnlockedItem({UNLOCK_CAR, 5});
  unlocks()->SortUnlockedItem();
  EXPECT_EQ(drain(), (std::vector<std::pair<int, int>>{{0, 30}, {0, 5}}));
  // Popping an empty queue from either end has to do nothing.
  unlocks()->PopFirstUnlock();
  unlocks()->PopLastUnlock();
  EXPECT_EQ(unlocks()->GetFirstUnlock(), nullptr);
}

TEST_F(ResultsUnlocks, FirstLastClearAndKindQueries) {
  unlocks()->AddUnlockedItem({UNLOCK_SPONSOR, 1});
  unlocks()->AddUnlockedItem({UNLOCK_TUNING, 8});
  unlocks()->AddUnlockedItem({UNLOCK_CUP, 3});
  EXPECT_TRUE(unlocks()->IsTypeUnlock(UNLOCK_TUNING));
  EXPECT_FALSE(unlocks()->IsTypeUnlock(UNLOCK_CAR));
  // The queue is unsorted here, so last means last added: the cup goes, although it would rank
  // first for display.
  unlocks()->PopLastUnlock();
  EXPECT_FALSE(unlocks()->IsTypeUnlock(UNLOCK_CUP));
  EXPECT_EQ(unlocks()->GetFirstUnlock()->type, UNLOCK_SPONSOR);
  unlocks()->ClearAllUnlock();
  EXPECT_EQ(unlocks()->GetFirstUnlock(), nullptr);
  unlocks()->AddUnlockedItem({UNLOCK_CAR, 1});
  unlocks()->UnlockInit();
  EXPECT_EQ(unlocks()->GetFirstUnlock(), nullptr) << "init empties the queue";
}

TEST_F(ResultsUnlocks, RandomQueuesSortLikePython3StableSorted) {
  TempDataFolder folder;
  // The fixed seed makes a failing queue repeatable.
  std::mt19937 random(20261228u);
  std::string ours, queues;
  for (int q = 0; q < 20; ++q) {
    unlocks()->UnlockInit();
    std::string items;
    // Fifty entries over seven kinds are sure to repeat kinds, so every queue also tests that
    // equal ranks keep their order.
    for (int i = 0; i < 50; ++i) {
      const int type = static_cast<int>(random() % 7);
      const int id = static_cast<int>(random() % 100);
      unlocks()->AddUnlockedItem({type, id});
      // Written as Python tuples; the comma after the last one is allowed inside a list.
      items += "(" + std::to_string(type) + "," + std::to_string(id) + "),";
    }
    queues += "[" + items + "],";
    unlocks()->SortUnlockedItem();
    for (const auto& item : drain()) ours += std::to_string(item.first) + ":" + std::to_string(item.second) + " ";
    // Marks the end of a queue, so that entries moving from one queue to the next can't go
    // unnoticed.
    ours += "| ";
  }
  folder.write("ours.txt", ours);
  // Python's sorted is stable and its key is the rank alone, so ids must not influence the result.
  // The script exits with 1 on the first run where the two texts differ.
  folder.write("sort.py",
               "import sys\n"
               "rank = {4: 0, 3: 1, 6: 2, 0: 3, 1: 4, 2: 5, 5: 6}\n"
               "out = ''\n"
               "for q in [" + queues + "]:\n"
               "    for t, i in sorted(q, key=lambda item: rank[item[0]]):\n"
               "        out += '%d:%d ' % (t, i)\n"
               "    out += '| '\n"
               "sys.exit(0 if out == open(sys.argv[1]).read() else 1)\n");
  EXPECT_EQ(runCommand("cd " + folder.path() + " && python3 " + folder.file("sort.py") + " " + folder.file("ours.txt")), 0);
}
