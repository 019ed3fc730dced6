// A request text under construction: printf-style pieces appended into a bounded buffer
// (4096 bytes by default, the size every web request has), remembering whether anything
// did not fit. Caller values are checked before they go in: the service has no escape for
// "|", so a value holding one would add request keys of its own.
//
//   OrbixRequestText text;
//   text.add("f|%d|i|%d|u|%s|", 59, tqi, uid).add("un|%s|", name);
//   if (!text.ok() || !OrbixRequestText::IsSafeValue(name)) -> OnRequestFailure(59, -100)
#pragma once

#include <cstddef>
#include <string>

class OrbixRequestText {
 public:
  explicit OrbixRequestText(size_t capacity = 4096) : m_capacity(capacity), m_ok(true) { m_text.reserve(capacity); }
  // Request texts carry passwords: the buffer is zero-filled before it goes.
  ~OrbixRequestText();
  OrbixRequestText(const OrbixRequestText&) = delete;
  OrbixRequestText& operator=(const OrbixRequestText&) = delete;

  OrbixRequestText& add(const char* format, ...) __attribute__((format(printf, 2, 3)));
  // The text appended unchanged.
  OrbixRequestText& append(const char* text);
  // False once a piece did not fit (with its terminator) into the capacity.
  bool ok() const { return m_ok; }
  const char* c_str() const { return m_text.c_str(); }
  size_t size() const { return m_text.size(); }

  // A caller's value may stand in a field: null (absent) or free of "|".
  static bool IsSafeValue(const char* value);

 private:
  size_t m_capacity;
  bool m_ok;
  std::string m_text;
};
