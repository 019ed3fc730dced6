/*
 * Drives the task system from end to end: a task wraps a functor, is pushed to the manager, is
 * picked up by a handler of its own type, and is then waited on or polled with isDone(). CPU tasks
 * run on workers started by CCpuTaskHandler::init(), while graphics tasks run on whichever thread
 * calls runPass() on a graphics handler, so a test can step them by hand. The manager, the handler
 * masks and the worker count are shared by the process, so the TaskTest fixture resets the manager
 * and the thread registry after each test.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "support/Eventually.h"
#include "task/CCpuGraphicsTask.h"
#include "task/CCpuGraphicsTaskHandler.h"
#include "task/CCpuTask.h"
#include "task/CCpuTaskHandler.h"
#include "task/CTaskManager.h"
#include "thread/this_thread.h"

using namespace strova::task;
using kestrtest::eventually;
using strova::thread::IThread;
namespace this_thread = strova::thread::this_thread;

namespace {

// Records the thread object that ran it.
struct RecordThread {
  std::atomic<IThread*>* ranOn;
  void operator()() const { *ranOn = this_thread::get(); }
};

// The vector has no lock, so use this only for tasks that run on the thread that reads the log, as
// runPass() does.
struct AppendName {
  std::vector<std::string>* log;
  const char* name;
  void operator()() const { log->push_back(name); }
};

struct Nothing {
  void operator()() const {}
};

// Counts its destruction.
class CountedTask : public CCpuTask {
 public:
  // Keeps a reference to the counter, which must outlive the task. It is atomic because a managed
  // task is destroyed on the worker's thread.
  CountedTask(std::atomic<int>& destroyed, bool managed) : CCpuTask(Nothing(), managed), m_destroyed(destroyed) {}
  ~CountedTask() override { ++m_destroyed; }

 private:
  std::atomic<int>& m_destroyed;
};

// Notes when its completion has begun; done() holds the task's mutex from here until
// after the signal.
class NotedTask : public CCpuTask {
 public:
  NotedTask() : CCpuTask(Nothing(), false), finishing(false) {}
  void onDone() override { finishing = true; }
  std::atomic<bool> finishing;
};

class TaskTest : public ::testing::Test {
 protected:
  // The manager goes first: its reset ends the workers, so none of them still needs its thread
  // object when the registry is cleared.
  void TearDown() override {
    CTaskManager::getInstance().reset();
    this_thread::reset();
  }
};

}  // namespace

TEST(TaskTypes, GraphicsFirstThenCpuThenLowestFreeBits) {
  EXPECT_EQ(CCpuGraphicsTask::TaskType, 1u);
  EXPECT_EQ(CCpuTask::TaskType, 2u);
  std::vector<unsigned> taken;
  // Bits 0 and 1 belong to the two built-in types, which leaves 30 of 32: the first call gives 1
  // << 2 = 4, the last 1 << 31 = 0x80000000.
  for (int i = 0; i < 30; ++i) taken.push_back(CTask::registerTaskType());
  EXPECT_EQ(taken.front(), 4u);
  EXPECT_EQ(taken.back(), 0x80000000u);
  EXPECT_EQ(CTask::registerTaskType(), 0u);  // all 32 taken
  // One call may free several bits. Here bits 4 and 8 come free, and the next two registrations
  // take the lower one first.
  CTask::unregisterTaskType(0x10u | 0x100u);
  EXPECT_EQ(CTask::registerTaskType(), 0x10u);
  EXPECT_EQ(CTask::registerTaskType(), 0x100u);
  // Type bits are process-wide and no fixture restores them, so the test hands back all it took;
  // getting 4 again shows that this worked.
  for (unsigned mask : taken) CTask::unregisterTaskType(mask);
  EXPECT_EQ(CTask::registerTaskType(), 4u);
  CTask::unregisterTaskType(4u);
}

TEST_F(TaskTest, HandlerIdsAndMasks) {
  // Baselines, so that the test also holds when other handlers already exist.
  unsigned usedBefore = CTaskHandler::getUsedIDs();
  int countBefore = CTaskHandler::getTaskHandlesCount();
  {
    CCpuTaskHandler cpu;
    CCpuGraphicsTaskHandler graphics;
    EXPECT_EQ(cpu.getTaskType(), CCpuTask::TaskType);
    EXPECT_EQ(graphics.getTaskType(), CCpuGraphicsTask::TaskType);
    // Clearing the lowest set bit leaves nothing when there is just one: 4 & 3 = 0, but 6 & 5 = 4.
    // An id of 0 would pass here too; the mask check below rules it out.
    EXPECT_EQ(cpu.getId() & (cpu.getId() - 1), 0u);  // one bit
    EXPECT_NE(cpu.getId(), graphics.getId());
    EXPECT_TRUE(CCpuTaskHandler::HandlersMask & cpu.getId());
    EXPECT_FALSE(CCpuTaskHandler::HandlersMask & graphics.getId());
    EXPECT_TRUE(CCpuGraphicsTaskHandler::HandlersMask & graphics.getId());
    EXPECT_EQ(CTaskHandler::getTaskHandlesCount(), countBefore + 2);
    // A CPU task made now may go to the CPU handler only; a graphics task to the other.
    CCpuTask t(Nothing(), false);
    CCpuGraphicsTask g(Nothing(), false);
    EXPECT_EQ(t.getTaskHandlerAffinityMask(), CCpuTaskHandler::HandlersMask.load());
    EXPECT_EQ(g.getTaskHandlerAffinityMask(), CCpuGraphicsTaskHandler::HandlersMask.load());
  }
  EXPECT_EQ(CTaskHandler::getUsedIDs(), usedBefore);
  EXPECT_EQ(CTaskHandler::getTaskHandlesCount(), countBefore);
  EXPECT_EQ(CCpuGraphicsTaskHandler::HandlersMask.load(), 0u);
}

TEST_F(TaskTest, InitStartsAtMostSixteenWorkers) {
  // Zero and negative requests start nothing and do not block a later init(). A request for 40 is
  // cut to 16, and each worker's handler adds one bit to the mask, hence the bit count of 16.
  CCpuTaskHandler::init(0);
  EXPECT_EQ(CCpuTaskHandler::ThreadsCount, 0);
  CCpuTaskHandler::init(-3);
  EXPECT_EQ(CCpuTaskHandler::ThreadsCount, 0);
  CCpuTaskHandler::init(40);
  EXPECT_EQ(CCpuTaskHandler::ThreadsCount, 16);
  EXPECT_EQ(__builtin_popcount(CCpuTaskHandler::HandlersMask.load()), 16);
  CTaskManager::getInstance().reset();
  EXPECT_EQ(CCpuTaskHandler::ThreadsCount, 0);
  EXPECT_EQ(CCpuTaskHandler::HandlersMask.load(), 0u);  // the workers destroyed their handlers
}

TEST_F(TaskTest, CpuTaskRunsOnTheWorker) {
  CCpuTaskHandler::init(1);
  std::atomic<IThread*> ranOn(nullptr);
  CCpuTask task(RecordThread{&ranOn}, false);
  task.push();
  // A limit of 0 waits for as long as it takes. The task and ranOn live on this stack, so the test
  // must not return before the worker has run the task.
  EXPECT_TRUE(task.wait(0));
  EXPECT_EQ(ranOn.load(), CCpuTaskHandler::Threads[0]);
  EXPECT_NE(ranOn.load(), this_thread::get());
}

TEST_F(TaskTest, GraphicsTasksWaitForTheDevicePassOneEachOldestFirst) {
  CCpuGraphicsTaskHandler graphics;  // the device's
  CCpuTaskHandler::init(1);
  std::vector<std::string> order;
  std::atomic<IThread*> ranOn(nullptr);
  CCpuGraphicsTask first(AppendName{&order, "first"}, false);
  CCpuGraphicsTask second(AppendName{&order, "second"}, false);
  CCpuGraphicsTask where(RecordThread{&ranOn}, false);
  first.push();
  second.push();
  // The worker scans past them: a CPU task queued behind them still runs.
  CCpuTask cpu(Nothing(), false);
  cpu.push();
  ASSERT_TRUE(cpu.wait(0));
  EXPECT_TRUE(order.empty());

  // A pass runs one task even when more are queued, so the log grows by a single entry per call.
  graphics.runPass();
  EXPECT_EQ(order, (std::vector<std::string>{"first"}));
  graphics.runPass();
  EXPECT_EQ(order, (std::vector<std::string>{"first", "second"}));
  graphics.runPass();  // nothing queued: returns at once
  where.push();
  graphics.runPass();
  EXPECT_EQ(ranOn.load(), this_thread::get());
  EXPECT_TRUE(first.isDone() && second.isDone() && where.isDone());
}

TEST_F(TaskTest, PendingTasksAndTheIdleWorker) {
  CTaskManager& manager = CTaskManager::getInstance();
  EXPECT_TRUE(manager.hasPendingTask());  // no worker waiting
  CCpuTaskHandler::init(1);
  // Polled, because hasPendingTask() stays true until the new worker has reached its idle wait.
  ASSERT_TRUE(eventually([&] { return !manager.hasPendingTask(); }));
  CCpuGraphicsTask graphics(Nothing(), false);  // no graphics handler: stays queued
  graphics.push();
  EXPECT_TRUE(manager.hasPendingTask());
  // Takes the task off the queue without running it, so it is still not done, and the queue holds
  // no pointer to it when it leaves scope.
  manager.pop(&graphics);
  EXPECT_TRUE(eventually([&] { return !manager.hasPendingTask(); }));
  EXPECT_FALSE(graphics.isDone());
}

TEST_F(TaskTest, ManagedTasksAreDestroyedByTheirRunner) {
  CCpuTaskHandler::init(1);
  std::atomic<int> destroyed(0);
  // After push() the pointer may dangle at any moment, so the test watches the counter and does
  // not call wait() on the task.
  CountedTask* managed = new CountedTask(destroyed, true);
  managed->push();
  ASSERT_TRUE(eventually([&] { return destroyed == 1; }));

  CountedTask* unmanaged = new CountedTask(destroyed, false);
  unmanaged->push();
  EXPECT_TRUE(unmanaged->wait(0));
  CCpuTask marker(Nothing(), false);  // one more round trip: the worker is past it
  marker.push();
  marker.wait(0);
  EXPECT_EQ(destroyed, 1);
  delete unmanaged;
  EXPECT_EQ(destroyed, 2);
}

TEST_F(TaskTest, DoneTaskReleasesItsDependents) {
  CCpuGraphicsTaskHandler graphics;
  CCpuGraphicsTask first(Nothing(), false), second(Nothing(), false), after(Nothing(), false);
  first.addDependent(&after);
  second.addDependent(&after);
  // The dependent is never pushed; only its count is followed. Each pass finishes one of the two
  // tasks it depends on: 2, 1, 0.
  EXPECT_EQ(after.getUnfinishedDependencyCount(), 2);
  first.push();
  second.push();
  graphics.runPass();
  EXPECT_EQ(after.getUnfinishedDependencyCount(), 1);
  graphics.runPass();
  EXPECT_EQ(after.getUnfinishedDependencyCount(), 0);
}

// A completion that came before the wait must still be seen.
TEST_F(TaskTest, WaitAfterCompletionReturnsAtOnce) {
  CCpuTaskHandler::init(1);
  NotedTask task;
  task.push();
  // From here done() holds the task's mutex, so wait() can get in only after the signal has gone
  // out and must find a stored result. The second wait shows that reading this result does not use
  // it up.
  ASSERT_TRUE(eventually([&] { return task.finishing.load(); }));
  EXPECT_TRUE(task.wait(0));  // hangs when the completion is not remembered
  EXPECT_TRUE(task.wait(0));
}

TEST_F(TaskTest, UnmanagedTaskFinishingBeforeWaitNeverHangs) {
  CCpuTaskHandler::init(1);
  for (int i = 0; i < 10000; ++i) {
    std::atomic<bool> ran(false);
    struct SetFlag {
      std::atomic<bool>* flag;
      void operator()() const { *flag = true; }
    };
    CCpuTask task(SetFlag{&ran}, false);
    task.push();
    // Odd rounds let the functor run first and even rounds wait at once, so both orders of
    // completion and wait come up. The task is destroyed at the end of each round, right after
    // wait() returns.
    if (i % 2) {
      while (!ran) std::this_thread::yield();  // often finished before the wait
    }
    ASSERT_TRUE(task.wait(0)) << i;
    ASSERT_TRUE(ran) << i;
  }
}

// Real short waits: what is tested is the timed wait itself.
TEST_F(TaskTest, TimedWaitOnATaskNobodyRunsTimesOut) {
  // Never pushed, so nothing can complete it and only the time limit can end the wait.
  CCpuGraphicsTask never(Nothing(), false);
  std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
  EXPECT_FALSE(never.wait(50));
  // Allows 5 ms less than the 50 asked for, to absorb clock and timer rounding.
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(45));
}

TEST_F(TaskTest, QuitStopsDispatch) {
  CTaskManager& manager = CTaskManager::getInstance();
  CCpuTaskHandler handler;
  CCpuTask task(Nothing(), false);
  task.push();
  manager.quit();
  // A fitting task is queued and the handler exists, so quit() alone accounts for both calls
  // returning false and the task staying undone.
  EXPECT_FALSE(manager.dispatchTask(&handler, true));
  EXPECT_FALSE(handler.run(true));
  EXPECT_FALSE(task.isDone());
}
