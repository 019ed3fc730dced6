// The engine's platform layer: console queue and format, thread pacing on a test clock,
// the polling access controller, the allocation entry points.
#include <android/log.h>
#include <gtest/gtest.h>
#include <kestrhost/log_capture.h>

#include <atomic>
#include <cstring>
#include <thread>

#include "WumTestSupport.h"
#include "system/AccessController.h"
#include "system/Console.h"
#include "system/WumClock.h"
#include "system/WumMemory.h"
#include "system/WumThread.h"
#include "support/Eventually.h"

using namespace wum;

TEST(WumConsole, QueuesOnlyLevelsOneToThreeAndWritesThemAtTheNextAssertion) {
  wumtest::ConsoleCapture capture;
  Console* console = Console::GetInstance();
  console->Print(3, "warning %d\n", 7);
  console->Print(4, "argument notice\n");
  console->Print(5, "trace\n");
  console->Print(2, "error\n");
  WUM_ASSERT_REPORT("broken\n");
  // Levels 4 and 5 were dropped, and the rest come in the order of printing, not of level. The
  // assertion line names its place in the brackets, so only its start and end are compared.
  const auto& lines = capture.lines();
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], "[WUM W3] warning 7\n");
  EXPECT_EQ(lines[1], "[WUM W2] error\n");
  EXPECT_EQ(lines[2].rfind("[WUM W1] Assertion failed (", 0), 0u);
  EXPECT_NE(lines[2].find("): broken\n"), std::string::npos);
}

TEST(WumConsole, KeepsAtMost1024LinesAndCutsLongText) {
  wumtest::ConsoleCapture capture;
  Console* console = Console::GetInstance();
  // One line more than the queue holds. The newest is the one lost, so the last line written is
  // number 1023, not 1024.
  for (int i = 0; i < 1025; ++i) console->Print(3, "line %d", i);
  const auto& lines = capture.lines();
  ASSERT_EQ(lines.size(), 1024u);
  EXPECT_EQ(lines.back(), "[WUM W3] line 1023");

  std::string longText(3000, 'x');
  // The queue has room again since lines() emptied it. The prefix "[WUM W2] " takes 9 of the 1023
  // characters written, leaving 1014 of the text.
  console->Print(2, "%s", longText.c_str());
  const auto& after = capture.lines();
  // The text is kept up to 2047 characters; the written line is cut to 1023.
  EXPECT_EQ(after.back().size(), 1023u);
}

TEST(WumConsole, PrintStaticWritesAtOnce) {
  wumtest::ConsoleCapture capture;
  // Level 4 is one that Print drops; PrintStatic writes it all the same.
  Console::PrintStatic(4, "now %s\n", "here");
  ASSERT_FALSE(capture.lines().empty());
  EXPECT_EQ(capture.lines().back(), "[WUM W4] now here\n");
}

// Without a sink the lines reach the game's log: tag "WUM", the level as the priority, one
// log line each.
TEST(WumConsole, WrittenLinesGoToTheGameLog) {
  // Empties the queue before the log capture starts, or lines left by earlier tests would turn up
  // among the expected ones.
  Console::GetInstance()->Flush();
  kestrhost::LogCapture log;
  Console* console = Console::GetInstance();
  console->Print(2, "queued error %d\n", 2);
  console->Print(3, "queued warning\n");
  EXPECT_TRUE(log.lines().empty());
  // The two static lines overtake the queued ones, which stay in the queue until the assertion
  // writes it out; the table below follows that order.
  Console::PrintStatic(2, "at once\n");
  Console::PrintStatic(5, "trace\n");
  WUM_ASSERT_REPORT("broken\n");
  struct Expected {
    int prio;
    const char* text;
  };
  const Expected expected[] = {{ANDROID_LOG_ERROR, "[WUM W2] at once"},
                               {ANDROID_LOG_DEBUG, "[WUM W5] trace"},
                               {ANDROID_LOG_ERROR, "[WUM W2] queued error 2"},
                               {ANDROID_LOG_WARN, "[WUM W3] queued warning"},
                               {ANDROID_LOG_ERROR, "[WUM W1] Assertion failed ("}};
  const std::vector<kestrhost::LogLine> lines = log.lines();
  ASSERT_EQ(lines.size(), sizeof expected / sizeof expected[0]);
  for (size_t i = 0; i < lines.size(); ++i) {
    EXPECT_EQ(lines[i].tag, "WUM") << i;
    EXPECT_EQ(lines[i].prio, expected[i].prio) << i;
    // Compares only the beginning, since the assertion line goes on with its place.
    EXPECT_EQ(lines[i].text.rfind(expected[i].text, 0), 0u) << lines[i].text;
    EXPECT_EQ(lines[i].text.find('\n'), std::string::npos) << lines[i].text;
  }
}

// The times are in seconds: the previous pass's start, this pass's start and its end. The sleep is
// 66 ms less the time between the starts and less the pass's own length, each cut to whole
// milliseconds, then held within 1 to 33. In the fourth case 40.5 and 10.5 ms count as 40 and 10,
// giving 16.
TEST(WumThread, SleepAfterAPassTable) {
  struct Case {
    double previous, t0, t1;
    unsigned sleep;
  } cases[] = {
      {0.0, 100.0, 100.0505, 1},       // first pass: the previous start is 0
      {10.0, 10.0335, 10.0840, 1},     // a 50 ms callback: 66 - 33 - 50 < 0
      {10.0, 10.0335, 10.0336, 33},    // 0 ms after a 33 ms pass
      {10.0, 10.0405, 10.0510, 16},    // 66 - 40 - 10
      {10.0, 10.0015, 10.0016, 33},    // capped at 33
  };
  for (const Case& c : cases) EXPECT_EQ(WumThread::PassSleep(c.previous, c.t0, c.t1), c.sleep) << c.t0 << " " << c.t1;
}

namespace {
// Atomics, because the engine thread writes these while the test thread polls them.
std::atomic<long> g_clockMicros{0};
std::atomic<int> g_passes{0};
std::atomic<int> g_sleeps[8];
double testClock() { return static_cast<double>(g_clockMicros.load()) / 1e6; }
// Stands in for a real sleep: it notes the time asked for under the current pass and moves the
// clock on by as much, so the thread runs without waiting. Passes after the eighth move the clock
// but are not noted.
void testSleep(unsigned ms) {
  int pass = g_passes.load();
  if (pass >= 1 && pass <= 8) g_sleeps[pass - 1].store(static_cast<int>(ms));
  g_clockMicros += static_cast<long>(ms) * 1000;
}
// The first pass takes 50 ms, the rest none.
void callback(void*, void* param) {
  int pass = ++g_passes;
  if (pass == 1) g_clockMicros += 50000;
  *static_cast<int*>(param) += 1;
}
}  // namespace

TEST(WumThread, RunsTheCallbackOnTheEngineClockAndStops) {
  // The clock starts at 5 s, so the first pass sees a gap of 5000 ms from the previous start of 0
  // and gets the shortest sleep.
  g_clockMicros = 5000000;
  g_passes = 0;
  // -1 marks a pass that has not slept yet; the wait below relies on it.
  for (auto& s : g_sleeps) s = -1;
  // Both hooks are set before the thread exists and put back only after the inner scope has
  // destroyed it, so the thread runs on the test clock throughout.
  SetEngineClock(testClock);
  SetSleepFunction(testSleep);
  int calls = 0;
  {
    WumThread thread(callback, nullptr, &calls, "WumEngine::UpdateEmitters");
    EXPECT_STREQ(thread.GetName(), "WumEngine::UpdateEmitters");
    // Once the fourth pass has its sleep noted, the three checked below are final.
    ASSERT_TRUE(kestrtest::eventually([] { return g_sleeps[3].load() >= 0; }));
    thread.Stop();
  }
  SetEngineClock(nullptr);
  SetSleepFunction(nullptr);
  EXPECT_EQ(g_sleeps[0].load(), 1);  // the first pass: previous start 0
  // After the 50 ms pass and its 1 ms sleep: 66 - 51 (the clock may round to 50) - 0.
  EXPECT_TRUE(g_sleeps[1].load() == 15 || g_sleeps[1].load() == 16) << g_sleeps[1].load();
  // The starts of passes two and three lie about 16 ms apart, so 66 - 16 - 0 = 50 is capped.
  EXPECT_EQ(g_sleeps[2].load(), 33);  // a short pass after a short one settles at 33
  EXPECT_GE(calls, 4);
}

TEST(WumThread, NullCallbackCreatesNoThread) {
  wumtest::ConsoleCapture capture;
  WumThread thread(nullptr, nullptr, nullptr, nullptr);
  EXPECT_FALSE(thread.HasThread());
  EXPECT_STREQ(thread.GetName(), "WumThread");
  EXPECT_TRUE(capture.contains("Assertion failed (WumThread:"));
  EXPECT_TRUE(capture.contains("No callback defined, no thread created"));
  // Stop has to return even though there is no thread to end.
  thread.Stop();
}

TEST(WumAccessController, WriterWaitsForReadersAndReadersNest) {
  AccessController controller;
  controller.GetReadAccess();
  controller.GetReadAccess();  // readers never wait for readers
  std::atomic<bool> writing{false};
  std::thread writer([&] {
    controller.GetWriteAccess();
    writing = true;
    controller.ReleaseWriteAccess();
  });
  // Gives the writer a chance to run, so that a lock which wrongly let it through would show.
  for (int i = 0; i < 1000; ++i) std::this_thread::yield();
  EXPECT_FALSE(writing.load());
  controller.ReleaseReadAccess();
  // One reader is still inside: the controller has to count its readers, as a plain flag would be
  // cleared by the first release.
  EXPECT_FALSE(writing.load());
  controller.ReleaseReadAccess();
  EXPECT_TRUE(kestrtest::eventually([&] { return writing.load(); }));
  // The writer uses the controller and the flag by reference, so it has to end before they go out
  // of scope.
  writer.join();
}

TEST(WumMutex, TryLockTellsWhetherItWasFree) {
  Mutex m;
  EXPECT_TRUE(m.TryLock());
  // The second try comes from another thread, since a recursive lock would let its own holder in
  // again.
  std::thread other([&] { EXPECT_FALSE(m.TryLock()); });
  other.join();
  m.Unlock();
}

TEST(WumMemory, PlainEntryPointsAndCountsGoThroughTheHooks) {
  // The counters run on from earlier work, so only differences are compared. Two blocks are
  // allocated below, yet the counters may move by just one, and freeing null adds nothing.
  MemCounts before = GetMemCounts();
  void* block = WumAlloc_c(64, "file", "function", 1);
  ASSERT_NE(block, nullptr);
  std::memset(block, 1, 64);
  WumFree_c(block);
  WumFree_c(nullptr);
  void* counted = MemAlloc(32);
  MemFree(counted);
  MemCounts after = GetMemCounts();
  EXPECT_EQ(after.allocations - before.allocations, 1);
  EXPECT_EQ(after.frees - before.frees, 1);
}
