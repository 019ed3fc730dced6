// The token reader over a reply: "|"-separated fields read one at a time, bounded by the
// reply's length.
#include <cstring>

#include "online/platform/ZQ_API.h"
#include "online/web/OrbixWebComponent.h"

// Walks a reply through a cursor and a count of the bytes left, both set by StartResponseParser,
// which has to run before the first read. Each read copies one field and steps past its bar; the
// int and comparison helpers consume a field too, even when it does not match. The cursor points
// into the caller's buffer, which must stay alive while fields are read.
void OrbixWebComponent::StartResponseParser(const char* data, int length) {
  m_cursor = data;
  m_remaining = data != nullptr && length > 0 ? length : 0;
}

char* OrbixWebComponent::GetNextResponseToken(char* out, size_t outSize) {
  if (out == nullptr || outSize == 0) return out;
  out[0] = '\0';
  if (m_cursor == nullptr || m_remaining <= 0) return out;
  const void* bar = std::memchr(m_cursor, '|', static_cast<size_t>(m_remaining));
  const size_t field = bar != nullptr ? static_cast<size_t>(static_cast<const char*>(bar) - m_cursor)
                                      : static_cast<size_t>(m_remaining);
  const size_t copied = field < outSize - 1 ? field : outSize - 1;
  std::memcpy(out, m_cursor, copied);
  out[copied] = '\0';
  // A field cut to fit is still consumed whole: with outSize 3, "abcd|ef" gives "ab" and then
  // "ef".
  const size_t consumed = bar != nullptr ? field + 1 : field;
  m_cursor += consumed;
  m_remaining -= static_cast<int>(consumed);
  return out;
}

int OrbixWebComponent::GetNextResponseIntToken() {
  char field[kTokenSize];
  return ZQ_API_ATOI(GetNextResponseToken(field, sizeof(field)));
}

bool OrbixWebComponent::IsNextResponseIntToken(int value) { return GetNextResponseIntToken() == value; }

// A null text matches nothing, yet the field is used up.
bool OrbixWebComponent::IsNextResponseStringToken(const char* text) {
  char field[kTokenSize];
  GetNextResponseToken(field, sizeof(field));
  return text != nullptr && std::strcmp(field, text) == 0;
}
