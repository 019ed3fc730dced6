#include "online/web/OrbixRankingTable.h"

#include "online/platform/ZQ_API.h"
#include "online/web/OrbixReplyFields.h"

OrbixRankingTable::OrbixRankingTable()
    : m_scoreDataCount(0), m_ownPosition(kAbsent), m_ownScore(kAbsent), m_size(kAbsent), m_names(nullptr),
      m_countries(nullptr), m_positions(nullptr), m_scores(nullptr), m_scoreData(nullptr), m_ownCountry(nullptr),
      m_ownScoreData(nullptr) {}

OrbixRankingTable::~OrbixRankingTable() { clearLeaderboard(); }

void OrbixRankingTable::clearLeaderboard() {
  const int rows = m_names != nullptr ? m_size : 0;
  for (int i = 0; i < rows; ++i) {
    delete[] m_names[i];
    delete[] m_countries[i];
    if (m_scoreData != nullptr) delete[] m_scoreData[i];
  }
  delete[] m_names;
  delete[] m_countries;
  delete[] m_positions;
  delete[] m_scores;
  delete[] m_scoreData;
  delete[] m_ownCountry;
  delete[] m_ownScoreData;
  m_names = m_countries = nullptr;
  m_positions = m_scores = nullptr;
  m_scoreData = nullptr;
  m_ownCountry = nullptr;
  m_ownScoreData = nullptr;
  m_size = m_ownPosition = m_ownScore = kAbsent;
}

int OrbixRankingTable::getLeaderboardSize() const { return m_names != nullptr ? m_size : -1; }

bool OrbixRankingTable::getLeaderboardEntry(int index, const char** name, int* position, int* score,
                                            const int** scoreData, int* scoreDataCount) const {
  if (!validRow(index)) return false;
  if (name != nullptr) *name = m_names[index];
  if (position != nullptr) *position = m_positions[index];
  if (score != nullptr) *score = m_scores[index];
  if (scoreData != nullptr && m_scoreDataCount > 0 && m_scoreData != nullptr) *scoreData = m_scoreData[index];
  if (scoreDataCount != nullptr) *scoreDataCount = m_scoreDataCount;
  return true;
}

const char* OrbixRankingTable::getLeaderboardEntryPlayerName(int index) const {
  return validRow(index) ? m_names[index] : nullptr;
}
const char* OrbixRankingTable::getLeaderboardEntryPlayerCountry(int index) const {
  return validRow(index) ? m_countries[index] : nullptr;
}
int OrbixRankingTable::getLeaderboardEntryPlayerPosition(int index) const {
  return validRow(index) ? m_positions[index] : -1;
}
int OrbixRankingTable::getLeaderboardEntryPlayerScore(int index) const {
  return validRow(index) ? m_scores[index] : kAbsent;
}
const int* OrbixRankingTable::getLeaderboardEntryPlayerScoreData(int index) const {
  return validRow(index) && m_scoreData != nullptr ? m_scoreData[index] : nullptr;
}

void OrbixRankingTable::makeRows(int rows) {
  m_size = rows;
  if (rows <= 0) return;
  m_names = new char*[rows]();
  m_countries = new char*[rows]();
  m_positions = new int[rows]();
  m_scores = new int[rows]();
  if (m_scoreDataCount > 0) m_scoreData = new int*[rows]();
}

void OrbixRankingTable::readRows(const OrbixReplyFields& fields, size_t first, bool withCountries) {
  const int extras = m_scoreDataCount > 0 ? m_scoreDataCount : 0;
  size_t at = first;
  for (int i = 0; i < m_size; ++i) {
    m_positions[i] = fields.integer(at++, kFieldSize);
    m_names[i] = ZQ_API_STRNEW(fields.text(at++, kFieldSize).c_str());
    if (withCountries) m_countries[i] = ZQ_API_STRNEW(fields.text(at++, kFieldSize).c_str());
    m_scores[i] = fields.integer(at++, kFieldSize);
    if (m_scoreData != nullptr) {
      m_scoreData[i] = new int[extras]();
      for (int k = 0; k < extras; ++k) m_scoreData[i][k] = fields.integer(at++, kFieldSize);
    }
  }
}

void OrbixRankingTable::parseRankingPage(const std::string& rest, bool withCountries) {
  const OrbixReplyFields fields(rest, '|');
  const int d = m_scoreDataCount > 0 ? m_scoreDataCount : 0;
  const int width = d + (withCountries ? 4 : 3);
  const int separators = static_cast<int>(fields.separators());
  const std::string head = fields.text(0, kFieldSize);
  size_t first = 0;
  int rows = 0;
  if (head == "y") {
    const int position = fields.integer(1, kFieldSize);
    if (position >= 0) {
      m_ownPosition = position;
      size_t at = 3;
      if (withCountries) m_ownCountry = ZQ_API_STRNEW(fields.text(at++, kFieldSize).c_str());
      m_ownScore = fields.integer(at++, kFieldSize);
      if (d > 0) {
        m_ownScoreData = new int[d]();
        for (int k = 0; k < d; ++k) m_ownScoreData[k] = fields.integer(at++, kFieldSize);
      }
      first = at;
      rows = (separators - width) / width;
    } else {
      m_ownPosition = m_ownScore = kAbsent;
      first = static_cast<size_t>(d + 4);
      rows = (separators - (d + 3)) / width;
    }
  } else if (head == "n") {
    first = 1;
    rows = separators / width;
  } else {
    return;
  }
  makeRows(rows);
  if (rows > 0) readRows(fields, first, withCountries);
}

void OrbixRankingTable::parseAroundPlayer(const std::string& rest, int extraSeparators) {
  const OrbixReplyFields fields(rest, '|');
  const int d = m_scoreDataCount > 0 ? m_scoreDataCount : 0;
  makeRows((static_cast<int>(fields.separators()) + extraSeparators) / (d + 3));
  if (m_size > 0) readRows(fields, 0, false);
}
