// What the text tests share: the player's error log and assertion lines captured, a
// recording render handler whose bitmaps lock into their texels, file callbacks over the
// machine's files that count opens per path (and can refuse reads), and a font table for
// the game's font-file callback.
#pragma once

#include <gtest/gtest.h>
#include <kestrhost/log_capture.h>

#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "base/bx_log.h"
#include "base/file_callbacks.h"
#include "support/RecordingRenderHandler.h"
#include "swfcore/text/font_file.h"

namespace swfcore {
namespace texttest {

const char kDejaVuSans[] = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
const char kDejaVuSansBold[] = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
const char kDejaVuMono[] = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf";

struct FileCounts {
  std::map<std::string, int> opened;
  std::set<std::string> unreadable;  // these open, but every read gives 0 bytes
};

inline FileCounts& files() {
  static FileCounts counts;
  return counts;
}

struct OpenFile {
  FILE* file;
  bool unreadable;
};

inline OpenFile* of(const void* handle) { return static_cast<OpenFile*>(const_cast<void*>(handle)); }

inline void* openFile(const char* name, const char* mode) {
  FILE* f = std::fopen(name, mode);
  if (!f) return nullptr;
  ++files().opened[name];
  return new OpenFile{f, files().unreadable.count(name) != 0};
}
inline int readFile(void* destination, int bytes, void* handle) {
  if (of(handle)->unreadable) return 0;
  return static_cast<int>(std::fread(destination, 1, static_cast<size_t>(bytes), of(handle)->file));
}
inline int writeFile(const void* source, int bytes, void* handle) {
  return static_cast<int>(std::fwrite(source, 1, static_cast<size_t>(bytes), of(handle)->file));
}
inline int seekFile(int position, void* handle) { return std::fseek(of(handle)->file, position, SEEK_SET) ? 1 : 0; }
inline int seekFileToEnd(void* handle) { return std::fseek(of(handle)->file, 0, SEEK_END) ? 1 : 0; }
inline int tellFile(const void* handle) { return static_cast<int>(std::ftell(of(handle)->file)); }
inline bool fileAtEnd(void* handle) { return std::feof(of(handle)->file) != 0; }
inline int closeFile(void* handle) {
  std::fclose(of(handle)->file);
  delete of(handle);
  return 0;
}

// The game's font table: name + style suffix ("B", "I") to path.
inline std::map<std::string, std::string>& fontTable() {
  static std::map<std::string, std::string> table;
  return table;
}
inline int& fontTableCalls() {
  static int calls = 0;
  return calls;
}
inline bool lookUpFont(const char* name, bool bold, bool italic, char* path, int size) {
  ++fontTableCalls();
  std::string key = std::string(name) + (bold ? "B" : "") + (italic ? "I" : "");
  auto it = fontTable().find(key);
  if (it == fontTable().end() || static_cast<int>(it->second.size()) >= size) return false;
  std::snprintf(path, static_cast<size_t>(size), "%s", it->second.c_str());
  return true;
}

inline std::vector<std::string>& errorLines() {
  static std::vector<std::string> lines;
  return lines;
}
inline void captureError(bool, const char* text) { errorLines().push_back(text); }
inline int countLines(const std::string& part) {
  int n = 0;
  for (const std::string& line : errorLines()) n += line.find(part) != std::string::npos;
  return n;
}

// The recording handler with its flushes recorded ("flush"), which the glyph caches call
// before they evict or reset.
class FlushRecordingHandler : public kestrtest::RecordingRenderHandler {
 public:
  void flush() override { calls.push_back("flush"); }
};

class TextFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    files() = FileCounts();
    fontTable().clear();
    fontTableCalls() = 0;
    errorLines().clear();
    file_callbacks callbacks = {openFile, readFile, writeFile, seekFile, seekFileToEnd, tellFile, fileAtEnd, closeFile};
    register_file_callbacks(&callbacks);
    register_log_callback(captureError);
    register_fontfile_callback(lookUpFont);
  }
  void TearDown() override {
    register_fontfile_callback(nullptr);
    register_log_callback(nullptr);
    register_file_callbacks(nullptr);
  }
  bool asserted(const std::string& function, int line) const {
    return m_asserts.contains("ASSERT", function + ": " + std::to_string(line));
  }

  FlushRecordingHandler m_handler;
  kestrtest::InstalledRenderHandler m_installed{&m_handler};
  kestrhost::LogCapture m_asserts;
};

}  // namespace texttest
}  // namespace swfcore
