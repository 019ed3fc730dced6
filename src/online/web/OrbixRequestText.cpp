#include "online/web/OrbixRequestText.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

OrbixRequestText::~OrbixRequestText() {
  volatile char* p = &m_text[0];
  for (size_t i = 0; i < m_text.size(); ++i) p[i] = 0;
}

OrbixRequestText& OrbixRequestText::add(const char* format, ...) {
  if (!m_ok) return *this;
  va_list args;
  va_start(args, format);
  va_list again;
  va_copy(again, args);
  const int n = std::vsnprintf(nullptr, 0, format, args);
  va_end(args);
  if (n < 0 || m_text.size() + static_cast<size_t>(n) + 1 > m_capacity) {
    m_ok = false;
  } else {
    // Formatted in place, so no copy of a secret is left behind.
    const size_t have = m_text.size();
    m_text.resize(have + static_cast<size_t>(n) + 1);
    std::vsnprintf(&m_text[have], static_cast<size_t>(n) + 1, format, again);
    m_text.resize(have + static_cast<size_t>(n));
  }
  va_end(again);
  return *this;
}

OrbixRequestText& OrbixRequestText::append(const char* text) {
  if (text != nullptr) add("%s", text);
  return *this;
}

bool OrbixRequestText::IsSafeValue(const char* value) { return value == nullptr || std::strchr(value, '|') == nullptr; }
