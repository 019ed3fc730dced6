// The rows of a ranking reply and the player's own entry, shared by the leaderboard and
// the weekly challenge. -666666 marks an absent size, position or score.
//
//   table.m_scoreDataCount = 2;                       // extra values per row, set by the caller
//   table.parseRankingPage(rest, withCountries);      // "y|pos|x|score|extras...|rows..."
//   for (int i = 0; i < table.getLeaderboardSize(); ++i) table.getLeaderboardEntryPlayerName(i);
//
// Row fields are read through 64-byte buffers (longer ones are cut); the rows are counted
// from the reply's separators, so no more rows are made than the reply's length allows.
#pragma once

#include <string>

class OrbixRankingTable {
 public:
  enum { kAbsent = -666666, kFieldSize = 64 };

  OrbixRankingTable();
  virtual ~OrbixRankingTable();
  OrbixRankingTable(const OrbixRankingTable&) = delete;
  OrbixRankingTable& operator=(const OrbixRankingTable&) = delete;

  int getLeaderboardSize() const;
  bool getLeaderboardEntry(int index, const char** name, int* position, int* score, const int** scoreData,
                           int* scoreDataCount) const;
  const char* getLeaderboardEntryPlayerName(int index) const;
  const char* getLeaderboardEntryPlayerCountry(int index) const;
  int getLeaderboardEntryPlayerPosition(int index) const;
  int getLeaderboardEntryPlayerScore(int index) const;
  const int* getLeaderboardEntryPlayerScoreData(int index) const;
  int getCurrentPlayerLeaderboardPosition() const { return m_ownPosition; }
  const char* getCurrentPlayerLeaderboardCountry() const { return m_ownCountry; }
  int getCurrentPlayerLeaderboardScore() const { return m_ownScore; }
  const int* getCurrentPlayerLeaderboardScoreData() const { return m_ownScoreData; }
  void clearLeaderboard();

  // A ranking page: "y" (ranked head), "n" (unranked) or anything else (nothing read).
  void parseRankingPage(const std::string& rest, bool withCountries);
  // Rows only, from field 0: position, name, score, extras. The row count is
  // (separators + extraSeparators) / (m_scoreDataCount + 3).
  void parseAroundPlayer(const std::string& rest, int extraSeparators);

  int m_scoreDataCount;

 protected:
  int m_ownPosition;
  int m_ownScore;

 private:
  bool validRow(int index) const { return m_names != nullptr && index >= 0 && index < m_size; }
  void makeRows(int rows);
  void readRows(const class OrbixReplyFields& fields, size_t first, bool withCountries);

  int m_size;
  char** m_names;
  char** m_countries;
  int* m_positions;
  int* m_scores;
  int** m_scoreData;
  char* m_ownCountry;
  int* m_ownScoreData;
};
