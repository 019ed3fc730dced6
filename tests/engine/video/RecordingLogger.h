// Installs a logger that records each engine log line (level and text) for the life of the
// object, and removes it again.
#pragma once

#include <cstdarg>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "ILogger.h"
#include "os/Printer.h"

namespace strova {
namespace video {
namespace test {

class RecordingLogger : public ILogger {
 public:
  std::vector<std::pair<int, std::string>> Lines;

  // Reports the debug level and ignores setLogLevel, so code that asks this logger for its
  // threshold gets the same answer throughout a test.
  ELOG_LEVEL getLogLevel() const override { return ELOG_DEBUG; }
  void setLogLevel(ELOG_LEVEL) override {}
  void log(const char* text, ELOG_LEVEL level) override { Lines.emplace_back(level, text); }
  void log(const char* text, const char* hint, ELOG_LEVEL level) override {
    Lines.emplace_back(level, std::string(text) + ": " + hint);
  }
  void log(const wchar_t*, const wchar_t*, ELOG_LEVEL level) override { Lines.emplace_back(level, "<wide>"); }
  void log(const wchar_t*, ELOG_LEVEL level) override { Lines.emplace_back(level, "<wide>"); }
  void vlogf(ELOG_LEVEL level, const char* format, va_list args) override {
    // vsnprintf cuts a formatted line after 1023 characters and still terminates it, so a longer
    // message is recorded shortened.
    char buffer[1024];
    std::vsnprintf(buffer, sizeof(buffer), format, args);
    Lines.emplace_back(level, buffer);
  }
};

class ScopedRecordingLogger {
 public:
  ScopedRecordingLogger() : m_logger(new RecordingLogger) { os::Printer::setLogger(m_logger); }
  ~ScopedRecordingLogger() {
    // Detach before drop(): giving up the reference taken by new may delete the logger, and the
    // printer must not point to it by then. References returned by lines() end with it too.
    os::Printer::setLogger(nullptr);
    m_logger->drop();
  }
  const std::vector<std::pair<int, std::string>>& lines() const { return m_logger->Lines; }
  void clear() { m_logger->Lines.clear(); }

 private:
  RecordingLogger* m_logger;
};

}  // namespace test
}  // namespace video
}  // namespace strova
