#include "system/Console.h"

#include <android/log.h>

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <new>

namespace wum {

Console* Console::m_pInstance = nullptr;
Mutex Console::m_mutex;
char Console::strBuf[2048];

namespace {
Console::Sink s_sink = nullptr;
void* s_sinkUser = nullptr;

// The platform's log priority of an engine level: assertion reports and errors are errors,
// warnings warnings, argument notices information, traces debug lines.
int LogPriority(int level) {
  if (level <= 2) return ANDROID_LOG_ERROR;
  if (level == 3) return ANDROID_LOG_WARN;
  if (level == 4) return ANDROID_LOG_INFO;
  return ANDROID_LOG_DEBUG;
}
}  // namespace

Console* Console::GetInstance() {
  MutexLock lock(m_mutex);
  if (!m_pInstance) m_pInstance = new Console();
  return m_pInstance;
}

void Console::DestroyInstance() {
  Console* instance;
  {
    MutexLock lock(m_mutex);
    instance = m_pInstance;
    m_pInstance = nullptr;
  }
  delete instance;
}

void Console::Print(int level, const char* format, ...) {
  MutexLock lock(m_mutex);
  if (level > 3) return;
  if (static_cast<int>(m_queue.size()) >= kMaxQueued) return;
  va_list args;
  va_start(args, format);
  vsnprintf(strBuf, sizeof strBuf, format, args);
  va_end(args);
  m_queue.push_back(ConsoleEntry{level, WString(strBuf)});
}

void Console::Flush() {
  MutexLock lock(m_mutex);
  int saved = consoleGetColours();
  for (const ConsoleEntry& entry : m_queue) {
    SetColor(entry.level);
    writeLine(entry.level, entry.text.c_str(), 1024);
    consoleSetColours(static_cast<short>(saved));
  }
  m_queue.clear();
}

void Console::PrintStatic(int level, const char* format, ...) {
  char text[1024];
  va_list args;
  va_start(args, format);
  vsnprintf(text, sizeof text, format, args);
  va_end(args);
  MutexLock lock(m_mutex);  // the sink is shared with Flush
  writeLine(level, text, 1024);
}

void Console::writeLine(int level, const char* text, int limit) {
  char line[1024];
  int n = snprintf(line, static_cast<size_t>(limit), "[WUM W%d] %s", level, text);
  (void)n;
  if (s_sink) {
    s_sink(level, line, s_sinkUser);
    return;
  }
  // The engine's output on this platform is the game's log, under the engine's own tag;
  // the log ends each line itself.
  size_t length = std::strlen(line);
  while (length > 0 && line[length - 1] == '\n') line[--length] = '\0';
  __android_log_write(LogPriority(level), "WUM", line);
}

void Console::SetColor(int) {}
int Console::consoleGetColours() { return 0; }
void Console::consoleSetColours(short) {}

void Console::SetSink(Sink sink, void* user) {
  MutexLock lock(m_mutex);
  s_sink = sink;
  s_sinkUser = user;
}

void ReportAssertion(const char* function, int line, const char* message) {
  Console* console = Console::GetInstance();
  if (!console) return;
  console->Print(1, "Assertion failed (%s:%d): %s", function, line, message);
  console->Flush();
}

}  // namespace wum
