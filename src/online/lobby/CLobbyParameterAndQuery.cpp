/*
 * Turns text values into byte entries and joins them into one array for a lobby request.
 * Configuration lines pass through configLine, which sets how many entries there are and the type
 * code of each. SetParameterValue and AddQueryCondition then both store through setEntry, and
 * PackParameter copies out what they stored. All three work within m_count, so nothing can be set
 * or packed until a configuration has given a count above zero.
 */
#include "online/lobby/CLobbyParameterAndQuery.h"

#include <cstring>

#include "online/lobby/PacketBytes.h"
#include "online/platform/ZQ_API.h"
#include "online/web/ConfigLines.h"

namespace {

const char kConfigFile[] = "oconf.bar";
// An entry's text length travels in 16 bits.
const size_t kTextLimit = 0xFFFF;

}  // namespace

CLobbyParameterAndQuery::CLobbyParameterAndQuery() : m_count(0), m_types(), m_entries(nullptr), m_entryLengths() {
  char path[1024];
  const bool found = ZQ_API_GetConfigFilePath(path, sizeof(path), kConfigFile) &&
                     online::readConfigLines(path, [this](const char* key, const char* value) { configLine(key, value); });
  if (!found) ZQ_DEBUG_OUT("[CLobbyParameterAndQuery] not found \n");
  allocateEntries();
}

CLobbyParameterAndQuery::~CLobbyParameterAndQuery() { freeEntries(); }

void CLobbyParameterAndQuery::LoadFromText(const char* text, int length) {
  // The old entries go before the count and types are read anew, so a text without
  // "GAME_PARAM_COUNT" leaves an empty set that refuses entries.
  freeEntries();
  m_count = 0;
  std::memset(m_types, 0, sizeof(m_types));
  online::parseConfigLines(text, length > 0 ? static_cast<size_t>(length) : 0,
                           [this](const char* key, const char* value) { configLine(key, value); });
  allocateEntries();
}

void CLobbyParameterAndQuery::configLine(const char* key, const char* value) {
  if (std::strcmp(key, "GAME_PARAM_COUNT") == 0) {
    const int count = ZQ_API_ATOI(value);
    m_count = count < 0 ? 0 : (count > kMaxParameters ? kMaxParameters : count);
    return;
  }
  if (std::strcmp(key, "GAME_PARAM_TYPE") != 0) return;
  const char* at = value;
  for (int i = 0; i < m_count && at != nullptr; ++i) {
    char number[kTypeDigits + 1];
    getValue(at, number, sizeof(number), 0, '|');
    // A type is kept in one byte, so 258 is stored as 2. If the search below gives null before the
    // count is reached, the remaining types keep their earlier values.
    m_types[i] = static_cast<unsigned char>(ZQ_API_ATOI(number) & 0xFF);
    at = ZQ_API_STRCHRFIND(at, '|', 1);
  }
}

void CLobbyParameterAndQuery::allocateEntries() {
  m_entries = new char*[kMaxParameters]();
  std::memset(m_entryLengths, 0, sizeof(m_entryLengths));
}

void CLobbyParameterAndQuery::freeEntries() {
  if (m_entries == nullptr) return;
  for (int i = 0; i < kMaxParameters; ++i) delete[] m_entries[i];
  delete[] m_entries;
  m_entries = nullptr;
}

void CLobbyParameterAndQuery::setEntry(int index, unsigned char code, const char* text) {
  if (index < 0 || index >= m_count || text == nullptr || m_entries == nullptr) return;
  const size_t n = std::strlen(text);
  // Checked before the old entry is deleted, so a text that is too long leaves the earlier entry
  // in place.
  if (n > kTextLimit) return;
  delete[] m_entries[index];
  // Index 1, code 7 and "abc" give the 7 bytes 1, 7, 0, 3, 'a', 'b', 'c'; the text's terminator is
  // not stored.
  char* entry = new char[4 + n];
  entry[0] = static_cast<char>(index);
  entry[1] = static_cast<char>(code);
  online::putBigEndian16(reinterpret_cast<unsigned char*>(entry + 2), static_cast<int>(n));
  std::memcpy(entry + 4, text, n);
  m_entries[index] = entry;
  m_entryLengths[index] = static_cast<int>(4 + n);
}

void CLobbyParameterAndQuery::SetParameterValue(int index, const char* text) {
  if (index < 0 || index >= m_count) return;
  setEntry(index, m_types[index], text);
}

// Uses the same slots as SetParameterValue, but the second byte is the low 8 bits of the
// comparison instead of the configured type.
void CLobbyParameterAndQuery::AddQueryCondition(int index, compareOptT comparison, const char* text) {
  setEntry(index, static_cast<unsigned char>(comparison), text);
}

char* CLobbyParameterAndQuery::PackParameter(int& length) {
  length = 0;
  if (m_count == 0 || m_entries == nullptr) return nullptr;
  int set = 0;
  int total = 0;
  for (int i = 0; i < m_count; ++i) {
    if (m_entries[i] == nullptr) continue;
    ++set;
    total += m_entryLengths[i];
  }
  if (set == 0) return nullptr;
  // Entries for "abc" and "" take 7 and 4 bytes: total is 11, the first byte is 2 and length
  // becomes 12. The entries themselves stay, so the set can be packed again.
  char* packed = new char[static_cast<size_t>(total) + 2]();
  packed[0] = static_cast<char>(set);
  int at = 1;
  for (int i = 0; i < m_count; ++i) {
    if (m_entries[i] == nullptr) continue;
    std::memcpy(packed + at, m_entries[i], static_cast<size_t>(m_entryLengths[i]));
    at += m_entryLengths[i];
  }
  length = 1 + total;
  return packed;
}
