// The audio engine's log. Levels: 1 assertion reports and fatal conditions, 2 errors and
// engine-wide events, 3 warnings, 4 notices about wrong arguments, 5 traces. Only levels
// 1 to 3 are queued (at most 1024 lines); the queue is written as "[WUM W<level>] <text>"
// by Flush, which only an assertion report calls; PrintStatic writes its line at once.
// Written lines go to the game's log (tag "WUM", errors for levels 1 and 2, warnings for 3)
// unless a sink is installed (tests capture them that way).
#pragma once

#include "system/Mutex.h"
#include "system/WumMemory.h"

namespace wum {

struct ConsoleEntry {
  int level;
  WString text;
};

class Console : public WumObject {
 public:
  // Receives each written line ("[WUM W%d] %s", already cut) with its level.
  using Sink = void (*)(int level, const char* line, void* user);

  static Console* GetInstance();
  // Empties the queue and forgets the instance (the facade's destructor does this).
  static void DestroyInstance();

  void Print(int level, const char* format, ...) __attribute__((format(printf, 3, 4)));
  void Flush();
  static void PrintStatic(int level, const char* format, ...) __attribute__((format(printf, 2, 3)));

  // Colour hooks: no effect on this platform.
  void SetColor(int colour);
  static int consoleGetColours();
  static void consoleSetColours(short colours);

  static void SetSink(Sink sink, void* user);

  static const int kMaxQueued = 1024;

 private:
  static void writeLine(int level, const char* text, int limit);

  WVector<ConsoleEntry> m_queue;
  static Console* m_pInstance;
  static Mutex m_mutex;
  static char strBuf[2048];
};

// An assertion report: a level-1 line "Assertion failed (<function>:<line>): <message>"
// followed by a flush of the queue. The caller then carries on with its fallback.
void ReportAssertion(const char* function, int line, const char* message);

}  // namespace wum

#define WUM_ASSERT_REPORT(message) ::wum::ReportAssertion(__func__, __LINE__, message)
