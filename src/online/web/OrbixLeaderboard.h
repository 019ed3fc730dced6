// The leaderboard service: race results go up (110), ranking pages (111) and rankings
// around the player (112) come back into the ranking table.
//
//   board.m_scoreDataCount = 2;
//   char entries[1024] = "";
//   OrbixLeaderboard::addScoreEntry(entries, sizeof(entries), 40, 0, 1, extras, 2);
//   board.sendHighScore(entries);                    // or sendHighScore(score, board, type)
//   board.sendRankGet(0, 0, 10, 1, true);            // then Update() every frame
//
// Every request goes by GET; the observer hears the function numbers 110, 111 and 112.
#pragma once

#include <cstddef>

#include "online/web/OrbixRankingTable.h"
#include "online/web/OrbixWebComponent.h"

class OrbixLeaderboard : public OrbixWebComponent, public OrbixRankingTable {
 public:
  OrbixLeaderboard() : m_withCountries(false) {}

  // Board below 0: no "l" pair.
  int sendHighScore(int score, int board, int type);
  // The entries text (made with addScoreEntry) appended unchanged behind the prefix.
  int sendHighScore(const char* entries);
  int sendRankGet(int board, int firstRow, int rowCount, int type, bool withCountries);
  int sendRankGetAroundPlayer(int board, int rowCount, int type);

  // Appends "l|%d|t|%d|sl|0|s|%d|" and one "sl" entry per extra value to text (size bytes,
  // terminated); false (text unchanged) when it would not fit.
  static bool addScoreEntry(char* text, size_t size, int score, int board, int type, const int* extras, int count);

  bool withCountries() const { return m_withCountries; }
  void OnUpdateSuccess(int functionId) override;

 private:
  bool m_withCountries;
};
