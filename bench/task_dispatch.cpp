// Round trip of one task through the task system: push an unmanaged CPU task, the
// worker wakes and runs it, the pusher's wait returns. The reference is the same
// hand-over done directly with a mutex and two condition variables between two threads.
#include <condition_variable>
#include <mutex>
#include <thread>

#include "BenchRatio.h"
#include "task/CCpuTask.h"
#include "task/CCpuTaskHandler.h"
#include "task/CTaskManager.h"

namespace {

struct Nothing {
  void operator()() const {}
};

void TaskRoundTrip(benchmark::State& state) {
  strova::task::CCpuTaskHandler::init(1);
  for (auto _ : state) {
    strova::task::CCpuTask task(Nothing(), false);
    task.push();
    task.wait(0);
  }
  strova::task::CTaskManager::getInstance().reset();
}

void CondVarRoundTrip(benchmark::State& state) {
  std::mutex mutex;
  std::condition_variable toWorker, toOwner;
  bool pending = false, done = false, quit = false;
  std::thread worker([&] {
    std::unique_lock<std::mutex> lock(mutex);
    for (;;) {
      toWorker.wait(lock, [&] { return pending || quit; });
      if (quit) return;
      pending = false;
      done = true;
      toOwner.notify_one();
    }
  });
  for (auto _ : state) {
    std::unique_lock<std::mutex> lock(mutex);
    pending = true;
    done = false;
    toWorker.notify_one();
    toOwner.wait(lock, [&] { return done; });
  }
  {
    std::lock_guard<std::mutex> lock(mutex);
    quit = true;
  }
  toWorker.notify_one();
  worker.join();
}

}  // namespace

// Wall time: most of a round trip is spent asleep.
BENCHMARK(TaskRoundTrip)->UseRealTime();
BENCHMARK(CondVarRoundTrip)->UseRealTime();

int main(int argc, char** argv) {
  return kestrbench::runWithMedianRatios(argc, argv, {{"TaskRoundTrip/real_time", "CondVarRoundTrip/real_time"}});
}
