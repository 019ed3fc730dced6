// The fields of a reply text split once at a separator, read by index with the caller's
// buffer size: field 0 is everything before the first separator, doubled separators enclose
// an empty field, an index past the last field is empty, and a field longer than its
// buffer is cut there (size - 1 characters), as getValue reads them. The text ends at its
// first zero byte.
//
//   OrbixReplyFields fields(rest, '|');
//   int count = ZQ_API_ATOI(fields.text(1, 64).c_str());
//   std::string entry = fields.text(3, 512);
#pragma once

#include <cstddef>
#include <string>
#include <vector>

class OrbixReplyFields {
 public:
  OrbixReplyFields(const std::string& text, char separator);

  // Fields present (separators + 1; 0 for an empty text).
  size_t count() const { return m_fields.size(); }
  size_t separators() const { return m_separators; }
  // Entries from field first on: the fields there, less a last empty one (the reply's
  // final "|").
  size_t entriesFrom(size_t first) const;
  std::string text(size_t index, size_t bufferSize) const;
  // The field read through a buffer of bufferSize bytes, as a decimal integer.
  int integer(size_t index, size_t bufferSize = 64) const;
  double number(size_t index, size_t bufferSize = 64) const;

 private:
  std::vector<std::string> m_fields;
  size_t m_separators;
};
