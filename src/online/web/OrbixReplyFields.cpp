#include "online/web/OrbixReplyFields.h"

#include "online/platform/ZQ_API.h"

OrbixReplyFields::OrbixReplyFields(const std::string& text, char separator) : m_separators(0) {
  const std::string whole = text.substr(0, text.find('\0'));
  if (whole.empty()) return;
  size_t start = 0;
  for (size_t at = whole.find(separator); at != std::string::npos; at = whole.find(separator, start)) {
    m_fields.push_back(whole.substr(start, at - start));
    start = at + 1;
    ++m_separators;
  }
  m_fields.push_back(whole.substr(start));
}

std::string OrbixReplyFields::text(size_t index, size_t bufferSize) const {
  if (index >= m_fields.size() || bufferSize == 0) return std::string();
  return m_fields[index].substr(0, bufferSize - 1);
}

int OrbixReplyFields::integer(size_t index, size_t bufferSize) const {
  return ZQ_API_ATOI(text(index, bufferSize).c_str());
}

double OrbixReplyFields::number(size_t index, size_t bufferSize) const {
  return ZQ_API_ATOF(text(index, bufferSize).c_str());
}

size_t OrbixReplyFields::entriesFrom(size_t first) const {
  size_t end = m_fields.size();
  if (end > 0 && m_fields[end - 1].empty()) --end;
  return end > first ? end - first : 0;
}
