#include "system/WumStep.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <vector>

#include "system/Console.h"
#include "system/WumClock.h"
#include "system/WumThread.h"

namespace wum {

namespace {

// How long a step waits for a writer that does not catch up (a writer stuck in its
// device), before the frame goes on without it and says so once.
constexpr auto kWriterPatience = std::chrono::seconds(5);

std::atomic<bool> s_on{false};

std::mutex s_threadsLock;
std::vector<WumThread*> s_threads;

std::mutex s_gateLock;
std::condition_variable s_gate;
double s_time = 0.0;  // guarded by s_gateLock
std::vector<SteppedWriter*> s_writers;
bool s_reportedLate = false;  // guarded by s_gateLock
std::atomic<int> s_lateSteps{0};

double SteppedClock() {
  std::lock_guard<std::mutex> hold(s_gateLock);
  return s_time;
}

// The frames the writer's device would accept by the stepped time: those played since it
// started, plus its buffer.
long long AllowedFrames(const SteppedWriter& w) {
  return static_cast<long long>((s_time - w.startTime) * w.sampleRate) + w.bufferFrames;
}

bool Stops(const SteppedWriter& w) { return !s_on.load() || (w.running && !w.running->load()); }
bool Paused(const SteppedWriter& w) { return w.paused && w.paused->load(); }

// Called with s_gateLock held.
bool CaughtUp(const SteppedWriter& w) {
  if (Stops(w) || Paused(w)) return true;
  return w.started && w.waiting && w.written > AllowedFrames(w);
}

bool AllCaughtUp() {
  return std::all_of(s_writers.begin(), s_writers.end(), [](const SteppedWriter* w) { return CaughtUp(*w); });
}

}  // namespace

void SetSteppedAudio(bool on) {
  if (on) {
    {
      // Each stepped run says once that its writer fell behind.
      std::lock_guard<std::mutex> hold(s_gateLock);
      s_reportedLate = false;
    }
    s_lateSteps.store(0);
    s_on.store(true);
    SetEngineClock(&SteppedClock);
    return;
  }
  if (!s_on.exchange(false)) return;
  SetEngineClock(nullptr);
  std::vector<WumThread*> threads;
  {
    std::lock_guard<std::mutex> hold(s_threadsLock);
    threads.swap(s_threads);
  }
  for (WumThread* thread : threads) thread->StartOwnThread();
  WakeSteppedWriters();
}

bool IsSteppedAudio() { return s_on.load(); }

double SteppedAudioTime() { return SteppedClock(); }

int LateAudioSteps() { return s_lateSteps.load(); }

void StepAudio(double seconds) {
  if (!s_on.load()) return;
  {
    // The writers wait at their turn, so the passes run alone.
    std::lock_guard<std::mutex> hold(s_threadsLock);
    for (WumThread* thread : s_threads) thread->RunPass();
  }
  std::unique_lock<std::mutex> hold(s_gateLock);
  // A paused output plays nothing: its device clock stands still.
  for (SteppedWriter* w : s_writers)
    if (w->started && Paused(*w)) w->startTime += seconds;
  s_time += seconds;
  s_gate.notify_all();
  if (s_gate.wait_for(hold, kWriterPatience, AllCaughtUp)) return;
  s_lateSteps.fetch_add(1);
  if (!s_reportedLate) {
    s_reportedLate = true;
    // Written at once: a queued line would wait for the next assertion report.
    Console::PrintStatic(2, "%s\n", "Stepped audio: the output writer did not catch up with the step");
  }
}

void AddSteppedThread(WumThread* thread) {
  std::lock_guard<std::mutex> hold(s_threadsLock);
  s_threads.push_back(thread);
}

void RemoveSteppedThread(WumThread* thread) {
  std::lock_guard<std::mutex> hold(s_threadsLock);
  s_threads.erase(std::remove(s_threads.begin(), s_threads.end(), thread), s_threads.end());
}

void AddSteppedWriter(SteppedWriter* writer) {
  std::lock_guard<std::mutex> hold(s_gateLock);
  // Its device starts playing now, however long its thread takes to reach its first mix.
  writer->startTime = s_time;
  s_writers.push_back(writer);
}

void RemoveSteppedWriter(SteppedWriter* writer) {
  std::lock_guard<std::mutex> hold(s_gateLock);
  s_writers.erase(std::remove(s_writers.begin(), s_writers.end(), writer), s_writers.end());
  s_gate.notify_all();
}

void AwaitWriteTurn(SteppedWriter* writer, long long written) {
  std::unique_lock<std::mutex> hold(s_gateLock);
  writer->started = true;
  writer->written = written;
  while (!Stops(*writer) && !Paused(*writer) && written > AllowedFrames(*writer)) {
    writer->waiting = true;
    s_gate.notify_all();
    s_gate.wait(hold);
  }
  writer->waiting = false;
}

void WakeSteppedWriters() {
  std::lock_guard<std::mutex> hold(s_gateLock);
  s_gate.notify_all();
}

}  // namespace wum
