#include "online/web/OrbixLeaderboard.h"

#include <cstring>

#include "online/web/OrbixReplyFields.h"
#include "online/web/OrbixRequestText.h"

namespace {
const char* uidText(const char* uid) { return uid != nullptr ? uid : ""; }
}  // namespace

int OrbixLeaderboard::sendHighScore(int score, int board, int type) {
  OrbixRequestText text;
  if (board < 0)
    text.add("f|%d|i|%d|u|%s|t|%d|s|%d|", 110, static_cast<int>(m_TQI), uidText(m_UID), type, score);
  else
    text.add("f|%d|i|%d|u|%s|l|%d|t|%d|s|%d|", 110, static_cast<int>(m_TQI), uidText(m_UID), board, type, score);
  return sendText(110, text);
}

int OrbixLeaderboard::sendHighScore(const char* entries) {
  OrbixRequestText text;
  text.add("f|%d|i|%d|u|%s|", 110, static_cast<int>(m_TQI), uidText(m_UID)).append(entries);
  return sendText(110, text);
}

int OrbixLeaderboard::sendRankGet(int board, int firstRow, int rowCount, int type, bool withCountries) {
  OrbixRequestText text;
  text.add("f|%d|i|%d|u|%s|p|%d|t|%d|x|%d|c|%d|", 111, static_cast<int>(m_TQI), uidText(m_UID), rowCount, type,
           firstRow, withCountries ? 1 : 0);
  if (board >= 0) text.add("l|%d|", board);
  m_withCountries = withCountries;
  return sendText(111, text);
}

int OrbixLeaderboard::sendRankGetAroundPlayer(int board, int rowCount, int type) {
  OrbixRequestText text;
  text.add("f|%d|i|%d|u|%s|p|%d|t|%d|", 112, static_cast<int>(m_TQI), uidText(m_UID), rowCount, type);
  if (board >= 0) text.add("l|%d|", board);
  m_withCountries = false;
  return sendText(112, text);
}

bool OrbixLeaderboard::addScoreEntry(char* text, size_t size, int score, int board, int type, const int* extras,
                                     int count) {
  if (text == nullptr || size == 0) return false;
  const size_t have = strnlen(text, size);
  if (have >= size) return false;
  OrbixRequestText entry(size - have);
  entry.add("l|%d|t|%d|sl|0|s|%d|", board, type, score);
  for (int i = 1; extras != nullptr && i <= count; ++i) entry.add("l|%d|t|%d|sl|%d|s|%d|", board, type, i, extras[i - 1]);
  if (!entry.ok()) return false;
  std::memcpy(text + have, entry.c_str(), entry.size() + 1);
  return true;
}

void OrbixLeaderboard::OnUpdateSuccess(int functionId) {
  if (functionId == 111) {
    clearLeaderboard();
    parseRankingPage(restText(), m_withCountries);
  } else if (functionId == 112) {
    clearLeaderboard();
    parseAroundPlayer(restText(), 0);
  } else if (functionId == 110) {
    m_ownPosition = OrbixReplyFields(restText(), '|').integer(3, 32);
  }
  OrbixWebComponent::OnUpdateSuccess(functionId);
}
