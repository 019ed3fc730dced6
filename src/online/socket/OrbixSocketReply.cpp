// Reading the HTTP reply held by the exchange: header fields, the header's end and chunked
// bodies. Every read stays inside what was received.
#include <strings.h>

#include <cstring>

#include "online/socket/OrbixSocket.h"

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t'; }

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

// The offset of the header line whose name is name (any case, any line), or -1.
int OrbixSocket::ParseHttpHeader(const char* name) const {
  if (name == nullptr || m_headerEnd < 0) return -1;
  const size_t n = std::strlen(name);
  const size_t end = static_cast<size_t>(m_headerEnd);
  size_t line = 0;
  while (line < end) {
    size_t next = m_response.find("\r\n", line);
    if (next == std::string::npos || next > end) next = end;
    if (next - line > n && strncasecmp(m_response.data() + line, name, n) == 0) {
      size_t p = line + n;
      while (p < next && isBlank(m_response[p])) ++p;
      if (p < next && m_response[p] == ':') return static_cast<int>(line);
    }
    line = next + 2;
  }
  return -1;
}

int OrbixSocket::CalculateTotalLength() const {
  const int line = ParseHttpHeader("Content-Length");
  if (line < 0) return -1;
  size_t p = m_response.find(':', static_cast<size_t>(line));
  if (p == std::string::npos) return -1;
  ++p;
  const size_t end = static_cast<size_t>(m_headerEnd);
  while (p < end && isBlank(m_response[p])) ++p;
  long long value = 0;
  bool digits = false;
  while (p < end && m_response[p] >= '0' && m_response[p] <= '9') {
    value = value * 10 + (m_response[p] - '0');
    if (value > 0x7fffffffLL) return -1;
    digits = true;
    ++p;
  }
  return digits ? static_cast<int>(value) : -1;
}

void OrbixSocket::RemoveHttpHeader() {
  if (m_headerEnd < 0) return;
  m_response.erase(0, static_cast<size_t>(m_headerEnd) + 4);
  m_headerEnd = -1;
}

void OrbixSocket::ParseChunkedContent() {
  const std::string input = m_response;
  m_response.clear();
  size_t lineEnd = input.find("\r\n");
  if (lineEnd == std::string::npos || lineEnd == 0) return;
  size_t line = 0;
  for (;;) {
    // The size is the hex number at the line's start; an extension after it is ignored.
    unsigned long long size = 0;
    for (size_t p = line; p < lineEnd && hexDigit(input[p]) >= 0; ++p) {
      size = size * 16 + static_cast<unsigned>(hexDigit(input[p]));
      if (size > input.size()) size = input.size() + 1;  // more than the input holds: take what there is
    }
    if (size == 0) return;
    const size_t data = lineEnd + 2;
    const size_t available = data < input.size() ? input.size() - data : 0;
    const size_t take = size < available ? static_cast<size_t>(size) : available;
    m_response.append(input, data, take);
    line = data + take + 2;  // past the data's "\r\n"
    if (line >= input.size()) return;
    lineEnd = input.find("\r\n", line);
    if (lineEnd == std::string::npos) return;
  }
}
