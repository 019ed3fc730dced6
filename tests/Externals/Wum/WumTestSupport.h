// Shared helpers of the audio engine tests: a console capture, memory streams over byte
// vectors, decoding a cursor whole.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "system/Console.h"
#include "decoder/DecoderInterface.h"
#include "files/StreamMemoryBuffer.h"

namespace wumtest {

// Captures what the console writes while it lives (lines reach it only through Flush).
class ConsoleCapture {
 public:
  ConsoleCapture() {
    wum::Console::GetInstance()->Flush();
    wum::Console::SetSink(&ConsoleCapture::sink, this);
  }
  ~ConsoleCapture() { wum::Console::SetSink(nullptr, nullptr); }
  // Flushes the queue and gives every line written so far.
  const std::vector<std::string>& lines() {
    wum::Console::GetInstance()->Flush();
    return m_lines;
  }
  bool contains(const std::string& text) {
    for (const std::string& line : lines())
      if (line.find(text) != std::string::npos) return true;
    return false;
  }

 private:
  static void sink(int, const char* line, void* user) { static_cast<ConsoleCapture*>(user)->m_lines.push_back(line); }
  std::vector<std::string> m_lines;
};

// A memory stream over a copy of the bytes, and one cursor on it.
struct MemoryStream {
  explicit MemoryStream(const std::vector<uint8_t>& bytes) {
    wum::StreamMemoryBufferParams params{const_cast<unsigned char*>(bytes.data()), static_cast<int>(bytes.size()),
                                         true, false};
    stream = new wum::StreamMemoryBuffer(&params);
    cursor = stream->CreateNewCursor();
  }
  ~MemoryStream() {
    stream->DestroyCursor(cursor);
    delete stream;
  }
  MemoryStream(const MemoryStream&) = delete;
  MemoryStream& operator=(const MemoryStream&) = delete;
  wum::StreamMemoryBuffer* stream;
  wum::StreamCursorInterface* cursor;
};

// Decodes in calls of `chunk` bytes until a call gives nothing or `limit` bytes came.
inline std::vector<uint8_t> decodeAll(wum::DecoderCursorInterface* cursor, int chunk = 4096, size_t limit = 1u << 26) {
  std::vector<uint8_t> out;
  std::vector<uint8_t> buffer(static_cast<size_t>(chunk));
  while (out.size() < limit) {
    int n = cursor->Decode(buffer.data(), chunk);
    if (n <= 0) break;
    out.insert(out.end(), buffer.begin(), buffer.begin() + n);
  }
  return out;
}

inline std::vector<int16_t> asSamples(const std::vector<uint8_t>& bytes) {
  std::vector<int16_t> out(bytes.size() / 2);
  for (size_t i = 0; i < out.size(); ++i)
    out[i] = static_cast<int16_t>(bytes[2 * i] | (bytes[2 * i + 1] << 8));
  return out;
}

}  // namespace wumtest
