// One set of a lobby's typed game parameters, or of conditions on them for a lobby search,
// packed into the bytes that the lobby requests embed.
//
//   CLobbyParameterAndQuery set;                 // reads "oconf.bar": count and types
//   set.SetParameterValue(0, "abc");             // or AddQueryCondition(0, 2, "abc")
//   int n; char* bytes = set.PackParameter(n);   // count byte + entries; delete[] bytes
//
// The configuration's "GAME_PARAM_COUNT" (at most 10) comes before its "GAME_PARAM_TYPE"
// ("3|7|..."), whose numbers are taken only up to the count known at that line. An entry is
// index, type code or comparison code, text length (2 bytes, high first), text; a later
// entry for an index replaces the earlier one.
#pragma once

typedef int compareOptT;

class CLobbyParameterAndQuery {
 public:
  enum { kMaxParameters = 10, kTypeDigits = 9 };

  CLobbyParameterAndQuery();
  virtual ~CLobbyParameterAndQuery();

  virtual void SetParameterValue(int index, const char* text);
  virtual void AddQueryCondition(int index, compareOptT comparison, const char* text);
  // The packed set (new array) and its length, or null and 0 when nothing is set.
  virtual char* PackParameter(int& length);

  int GetCount() const { return m_count; }
  int GetType(int index) const { return index >= 0 && index < kMaxParameters ? m_types[index] : -1; }
  // Reads a configuration text as the constructor reads the file (tests and fuzzing).
  void LoadFromText(const char* text, int length);

  CLobbyParameterAndQuery(const CLobbyParameterAndQuery&) = delete;
  CLobbyParameterAndQuery& operator=(const CLobbyParameterAndQuery&) = delete;

 private:
  void configLine(const char* key, const char* value);
  void setEntry(int index, unsigned char code, const char* text);
  void allocateEntries();
  void freeEntries();

  int m_count;
  unsigned char m_types[kMaxParameters];
  char** m_entries;
  int m_entryLengths[kMaxParameters];
};
