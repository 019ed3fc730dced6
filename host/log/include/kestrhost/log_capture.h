// Test access to the host's Android log layer: every line written through
// __android_log_* is offered to the installed sink as (priority, tag, text).
#pragma once

#include <string>
#include <vector>

extern "C" {
typedef void (*kestrhost_log_sink)(int prio, const char* tag, const char* text, void* user);
// Installs a sink (null removes it). With a sink installed, lines are not echoed to
// standard error unless echo is non-zero.
void kestrhost_log_set_sink(kestrhost_log_sink sink, void* user, int echo);
}

namespace kestrhost {

struct LogLine {
  int prio;
  std::string tag;
  std::string text;
};

// Collects every log line written while it lives; restores the previous state after.
class LogCapture {
 public:
  explicit LogCapture(bool echo = false);
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  std::vector<LogLine> lines() const;
  bool contains(const std::string& tag, const std::string& textPart) const;
  void clear();

 private:
  static void sink(int prio, const char* tag, const char* text, void* user);
  struct State;
  State* m_state;
};

}  // namespace kestrhost
