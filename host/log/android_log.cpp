/*
 * Stands in for the Android log on the host: the print calls format a line and pass it to
 * __android_log_write, which hands it to the installed sink, to standard error, or to both. One
 * sink is installed at a time, and g_lock covers both changing it and calling it. A LogCapture
 * installs its own sink and gathers the lines in its State until it is destroyed.
 */
#include <android/log.h>
#include <kestrhost/log_capture.h>

#include <cstdio>
#include <cstdlib>
#include <mutex>

namespace {

std::mutex g_lock;
kestrhost_log_sink g_sink = nullptr;
void* g_sinkUser = nullptr;
bool g_echo = true;

const char* priorityLetter(int prio) {
  static const char* const kLetters[] = {"?", "?", "V", "D", "I", "W", "E", "F", "S"};
  return (prio >= 0 && prio <= 8) ? kLetters[prio] : "?";
}

}  // namespace

extern "C" void kestrhost_log_set_sink(kestrhost_log_sink sink, void* user, int echo) {
  std::lock_guard<std::mutex> hold(g_lock);
  g_sink = sink;
  g_sinkUser = user;
  g_echo = sink == nullptr || echo != 0;
}

extern "C" int __android_log_write(int prio, const char* tag, const char* text) {
  if (!tag) tag = "";
  if (!text) text = "";
  std::lock_guard<std::mutex> hold(g_lock);
  // Called with g_lock held, so a sink must not log or change the sink itself; the mutex is not
  // recursive.
  if (g_sink) g_sink(prio, tag, text, g_sinkUser);
  if (g_echo) std::fprintf(stderr, "%s %s: %s\n", priorityLetter(prio), tag, text);
  return 1;
}

extern "C" int __android_log_vprint(int prio, const char* tag, const char* fmt, va_list ap) {
  char stackBuf[1024];
  va_list copy;
  // The first pass uses up its list, so it gets a copy and ap stays whole for the second. needed
  // leaves out the terminator: 1023 still fits stackBuf, 1024 goes to the heap with 1025 bytes.
  va_copy(copy, ap);
  int needed = std::vsnprintf(stackBuf, sizeof stackBuf, fmt ? fmt : "", copy);
  va_end(copy);
  if (needed < 0) return -1;
  if (static_cast<size_t>(needed) < sizeof stackBuf) return __android_log_write(prio, tag, stackBuf);
  char* big = static_cast<char*>(std::malloc(static_cast<size_t>(needed) + 1));
  if (!big) return -1;
  std::vsnprintf(big, static_cast<size_t>(needed) + 1, fmt, ap);
  int r = __android_log_write(prio, tag, big);
  std::free(big);
  return r;
}

extern "C" int __android_log_print(int prio, const char* tag, const char* fmt, ...) {
  va_list ap;
  va_start(ap, fmt);
  int r = __android_log_vprint(prio, tag, fmt, ap);
  va_end(ap);
  return r;
}

namespace kestrhost {

struct LogCapture::State {
  mutable std::mutex lock;
  std::vector<LogLine> lines;
};

LogCapture::LogCapture(bool echo) : m_state(new State) {
  kestrhost_log_set_sink(&LogCapture::sink, m_state, echo ? 1 : 0);
}

LogCapture::~LogCapture() {
  // Has to come before the delete: it waits on g_lock for a sink call in progress, and after it no
  // thread can reach m_state through the sink.
  kestrhost_log_set_sink(nullptr, nullptr, 1);
  delete m_state;
}

void LogCapture::sink(int prio, const char* tag, const char* text, void* user) {
  State* s = static_cast<State*>(user);
  std::lock_guard<std::mutex> hold(s->lock);
  s->lines.push_back(LogLine{prio, tag, text});
}

std::vector<LogLine> LogCapture::lines() const {
  std::lock_guard<std::mutex> hold(m_state->lock);
  return m_state->lines;
}

bool LogCapture::contains(const std::string& tag, const std::string& textPart) const {
  std::lock_guard<std::mutex> hold(m_state->lock);
  for (const LogLine& l : m_state->lines)
    if (l.tag == tag && l.text.find(textPart) != std::string::npos) return true;
  return false;
}

void LogCapture::clear() {
  std::lock_guard<std::mutex> hold(m_state->lock);
  m_state->lines.clear();
}

}  // namespace kestrhost
