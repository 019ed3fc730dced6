// The AI's compiled-in tables against a second transcription kept as CSV beside the test:
// the nine rank speed ratio tables cell by cell and the 50 decision rows' ids and weights,
// with the behaviour caps and locks.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "game/ai/AIBhvStateMachine.h"
#include "game/ai/AIRankTables.h"

namespace {

// Cells split at each comma with no quoting, so a cell cannot hold a comma itself. Blank lines and
// lines starting with # give no row. A file that fails to open gives no rows at all, which the
// callers' row counts then report.
std::vector<std::vector<std::string>> ReadCsv(const std::string& name) {
  std::ifstream in(std::string(KESTR_SOURCE_DIR) + "/tests/game/ai/data/" + name);
  std::vector<std::vector<std::string>> rows;
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::vector<std::string> cells;
    std::stringstream s(line);
    std::string cell;
    while (std::getline(s, cell, ',')) cells.push_back(cell);
    // std::getline yields nothing after a final comma: "7,0.5," would split into two cells. The
    // empty third is added here so that a blank last column still counts towards the row's size.
    if (!line.empty() && line.back() == ',') cells.push_back("");
    rows.push_back(cells);
  }
  return rows;
}

TEST(AITables, RankSpeedRatiosMatchTheTranscription) {
  const std::map<std::string, const AIRankTable*> tables = {
      {"RANK_SPEED_RATIOS", &RANK_SPEED_RATIOS},
      {"RANK_SPEED_RATIOS_UNDERPRESSURE", &RANK_SPEED_RATIOS_UNDERPRESSURE},
      {"RANK_SPEED_RATIOS_BEATEMALL", &RANK_SPEED_RATIOS_BEATEMALL},
      {"RANK_SPEED_RATIOS_DUEL", &RANK_SPEED_RATIOS_DUEL},
      {"RANK_SPEED_START_DUEL_RATIOS", &RANK_SPEED_START_DUEL_RATIOS},
      {"RANK_SPEED_START_RATIOS", &RANK_SPEED_START_RATIOS},
      {"RANK_SPEED_START_RATIOS_COLLECTOR", &RANK_SPEED_START_RATIOS_COLLECTOR},
      {"RANK_SPEED_RATIOS_START_LASTMAN", &RANK_SPEED_RATIOS_START_LASTMAN},
      {"RANK_SPEED_RATIOS_LASTMAN", &RANK_SPEED_RATIOS_LASTMAN},
  };
  const auto rows = ReadCsv("rank_speed_ratios.csv");
  // Nine tables of six ranks, 54 rows; a missing CSV stops the test here.
  ASSERT_EQ(rows.size(), 9u * 6u);
  for (const auto& row : rows) {
    ASSERT_EQ(row.size(), 6u);
    // at() throws on a name the map lacks, so a misspelt table name in the CSV fails the test.
    const AIRankTable* table = tables.at(row[0]);
    const int rank = std::stoi(row[1]);
    // Ranks count from 1 in the CSV and from 0 in the table, and the ratios start at the third
    // cell: for rank 3 and c = 1, (*table)[2][1] is compared with row[3].
    for (int c = 0; c < 4; ++c) EXPECT_FLOAT_EQ((*table)[rank - 1][c], std::stof(row[2 + c])) << row[0] << " rank " << rank;
  }
  // Each rank-speed behaviour reads its own table; the others none.
  const eAIBehaviour order[9] = {AIBHV_RANKSPEED,          AIBHV_RANKSPEED_UNDERPRESSURE,  AIBHV_RANKSPEED_BEATEMALL,
                                 AIBHV_RANKSPEED_DUEL,     AIBHV_RANKSPEED_START_DUEL,     AIBHV_RANKSPEED_START,
                                 AIBHV_RANKSPEED_START_COLLETOR, AIBHV_RANKSPEED_START_LASTMAN, AIBHV_RANKSPEED_LASTMAN};
  const char* names[9] = {"RANK_SPEED_RATIOS",           "RANK_SPEED_RATIOS_UNDERPRESSURE", "RANK_SPEED_RATIOS_BEATEMALL",
                          "RANK_SPEED_RATIOS_DUEL",      "RANK_SPEED_START_DUEL_RATIOS",    "RANK_SPEED_START_RATIOS",
                          "RANK_SPEED_START_RATIOS_COLLECTOR", "RANK_SPEED_RATIOS_START_LASTMAN", "RANK_SPEED_RATIOS_LASTMAN"};
  // order and names pair up by index, so both must change together. Pointers are compared, not
  // values: a copy of the right table would fail.
  for (int i = 0; i < 9; ++i) EXPECT_EQ(GetRankSpeedTable(order[i]), tables.at(names[i]));
  for (eAIBehaviour b : {AIBHV_CAUTIOUS, AIBHV_MAXSPEED, AIBHV_EVASIVE, AIBHV_USENITRO, AIBHV_MULTIPLAYER})
    EXPECT_EQ(GetRankSpeedTable(b), nullptr);
}

TEST(AITables, DecisionRowsMatchTheTranscription) {
  const auto rows = ReadCsv("states.csv");
  // Checked before the loop, which indexes rows by state number.
  ASSERT_EQ(rows.size(), static_cast<size_t>(BHVSTATE_COUNT));
  for (int i = 0; i < BHVSTATE_COUNT; ++i) {
    const auto& row = rows[i];
    // Cells after the third are allowed and not read.
    ASSERT_GE(row.size(), 3u);
    // A row's id equals its index, in the table as in the CSV.
    EXPECT_EQ(states[i].m_id, i);
    EXPECT_EQ(std::stoi(row[0]), i);
    EXPECT_NE(states[i].m_handler, nullptr);
    // An empty cell means weight 0; std::stof would throw on it.
    EXPECT_FLOAT_EQ(states[i].m_weightA, row[1].empty() ? 0.0f : std::stof(row[1])) << "node " << i;
    EXPECT_FLOAT_EQ(states[i].m_weightB, row[2].empty() ? 0.0f : std::stof(row[2])) << "node " << i;
  }
}

TEST(AITables, CapsLocksAndNames) {
  for (int b = 0; b < AIBHV_COUNT; ++b) {
    // Behaviours without a cap hold -1.
    const int cap = b == AIBHV_COLLECTOR ? 2
                    : (b == AIBHV_DEFENSIVE || b == AIBHV_ALIGN || b == AIBHV_ATTACK || b == AIBHV_TEASE) ? 1
                                                                                                          : -1;
    EXPECT_EQ(MaxBehaviourCount[b], cap) << b;
    // The lock does not follow from the cap: AIBHV_DEFENSIVE is capped at 1 yet has 0 here.
    EXPECT_EQ(BehaviourMinTimeLimit[b], (b == AIBHV_ALIGN || b == AIBHV_ATTACK || b == AIBHV_TEASE) ? 1 : 0) << b;
  }
  EXPECT_STREQ(aAIBehaviourStrings[AIBHV_CAUTIOUS], "AIBHV_CAUTIOUS");
  // The string keeps the enumerator's spelling, COLLETOR included.
  EXPECT_STREQ(aAIBehaviourStrings[AIBHV_RANKSPEED_START_COLLETOR], "AIBHV_RANKSPEED_START_COLLETOR");
  EXPECT_STREQ(aAIBehaviourStrings[AIBHV_MULTIPLAYER], "AIBHV_MULTIPLAYER");
  // The order is fixed too: attack first, then tease.
  EXPECT_EQ(AttackingStates[0], AIBHV_ATTACK);
  EXPECT_EQ(AttackingStates[1], AIBHV_TEASE);
}

}  // namespace
