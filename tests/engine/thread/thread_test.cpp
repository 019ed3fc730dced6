/*
 * Checks the life of a CThread and the registry that maps each running thread to its IThread
 * object. A CThread starts suspended, is let go by run() or resume(), and ends in join() or
 * detach(). this_thread::get() returns the CThread itself, or for threads the registry does not
 * know a wrapper made on the first lookup, and this object carries the thread's own slots and
 * process-buffer heap. The registry is shared by the process, so the fixture resets it after each
 * test.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <set>
#include <thread>
#include <vector>

#include "core/ProcessBuffer.h"
#include "support/Eventually.h"
#include "thread/CThread.h"
#include "thread/this_thread.h"

using kestrtest::eventually;
using namespace strova::thread;

namespace {

class ThreadTest : public ::testing::Test {
 protected:
  void TearDown() override { this_thread::reset(); }
};

}  // namespace

TEST_F(ThreadTest, RunsItsFunctionOnceAfterRunAndJoins) {
  std::atomic<int> calls(0);
  CThread<> thread([&] { ++calls; });
  EXPECT_EQ(thread.getStackSize(), 1048576u);
  // Polled, so the test does not depend on how soon after construction the state is set.
  ASSERT_TRUE(eventually([&] { return thread.getState() == ETS_SUSPENDED; }));
  EXPECT_EQ(calls, 0);
  EXPECT_TRUE(thread.run());
  EXPECT_TRUE(thread.join(0));
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(thread.getState(), ETS_FINISHED);
  EXPECT_FALSE(thread.join(0));  // already joined
}

// A new thread must be suspended and registered before any of it runs: its function
// only starts after run(), and looking itself up finds its own object.
TEST_F(ThreadTest, ThreadIsRegisteredAndSuspendedBeforeItStarts) {
  // Repeated because a start that comes too early is a race that a single round would seldom show.
  for (int i = 0; i < 200; ++i) {
    std::atomic<bool> runCalled(false), ranEarly(false);
    std::atomic<IThread*> seen(nullptr);
    CThread<>* thread = nullptr;
    CThread<> t([&] {
      if (!runCalled) ranEarly = true;
      seen = this_thread::get();
    });
    thread = &t;
    // Must be set before run(): otherwise a prompt thread could start in between and be taken for
    // an early one.
    runCalled = true;
    t.run();
    t.join(0);
    ASSERT_FALSE(ranEarly) << i;
    ASSERT_EQ(seen.load(), static_cast<IThread*>(thread)) << i;
  }
}

// A thread whose short function is already done when run() stores its state (here it
// was let go by resume() first) reports finished, not running, for good.
TEST_F(ThreadTest, AFunctionDoneBeforeRunStoresItsStateIsReportedFinished) {
  std::atomic<int> calls(0);
  CThread<> thread([&] { ++calls; });
  ASSERT_TRUE(eventually([&] { return thread.getState() == ETS_SUSPENDED; }));
  thread.resume();
  ASSERT_TRUE(eventually([&] { return thread.getState() == ETS_FINISHED; }));
  // run() still succeeds on a thread that has finished, and must not put its state back to
  // running.
  EXPECT_TRUE(thread.run());
  EXPECT_EQ(thread.getState(), ETS_FINISHED);
  EXPECT_TRUE(thread.join(0));
  EXPECT_EQ(calls, 1);
}

TEST_F(ThreadTest, EachSuspendNeedsAResume) {
  std::atomic<int> calls(0);
  CThread<> thread([&] { ++calls; });
  ASSERT_TRUE(eventually([&] { return thread.getState() == ETS_SUSPENDED; }));
  // Adds to the suspend the thread was created with, so two resumes are due: run() gives the
  // first, resume() the second.
  thread.suspend();
  thread.run();  // one resume for two suspends
  EXPECT_EQ(thread.getState(), ETS_SUSPENDED);  // still held by the second suspend
  // Gives the thread plenty of chances to start wrongly. The loop is bounded because in the good
  // case nothing ever happens.
  for (int i = 0; i < 10000 && calls == 0; ++i) std::this_thread::yield();
  EXPECT_EQ(calls, 0);
  thread.resume();
  EXPECT_TRUE(thread.join(0));
  EXPECT_EQ(calls, 1);
}

TEST_F(ThreadTest, DetachedThreadLeavesTheRegistry) {
  // Static like the thread object, because the detached thread may still be running when the test
  // returns; it also lets the lambda do without captures.
  static std::atomic<IThread*> seen(nullptr);
  // Nothing tells when a detached thread is done with its object, so it is kept.
  static CThread<>* thread = new CThread<>([] { seen = this_thread::get(); });
  ASSERT_TRUE(eventually([] { return thread->getState() == ETS_SUSPENDED; }));
  thread->detach();
  EXPECT_EQ(thread->getState(), ETS_DETACHED);
  EXPECT_FALSE(thread->join(0));
  thread->run();
  ASSERT_TRUE(eventually([] { return seen.load() != nullptr; }));
  EXPECT_NE(seen.load(), static_cast<IThread*>(thread));  // it got a wrapper instead
}

TEST_F(ThreadTest, ForeignThreadGetsOneWrapper) {
  IThread* first = nullptr;
  IThread* second = nullptr;
  std::thread foreign([&] {
    first = this_thread::get();
    second = this_thread::get();
  });
  foreign.join();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first, second);
  // Read after the foreign thread has ended: its wrapper stays until the registry is reset and
  // still reports running.
  EXPECT_EQ(first->getState(), ETS_RUNNING);
  EXPECT_EQ(first->getPriority(), EPRI_NORMAL);
  EXPECT_EQ(first->getProcessBufferHeap().getSize(), 0);
  EXPECT_EQ(first->getMaterialRendererCreationState(), nullptr);
  EXPECT_EQ(first->getExistingRendererID(), 0xffff);
  EXPECT_NE(this_thread::get(), first);
  EXPECT_EQ(this_thread::get(), this_thread::get());
}

TEST_F(ThreadTest, SimultaneousFirstLookupsGiveOneObjectPerThread) {
  const int count = 8;
  std::vector<IThread*> firsts(count), seconds(count);
  std::atomic<int> ready(0);
  std::vector<std::thread> threads;
  for (int t = 0; t < count; ++t) {
    threads.emplace_back([&, t] {
      ++ready;
      while (ready < count) std::this_thread::yield();
      firsts[t] = this_thread::get();
      seconds[t] = this_thread::get();
    });
  }
  for (std::thread& t : threads) t.join();
  std::set<IThread*> distinct(firsts.begin(), firsts.end());
  EXPECT_EQ(distinct.size(), static_cast<std::size_t>(count));
  EXPECT_EQ(firsts, seconds);
}

TEST_F(ThreadTest, SlotsBelongToTheirThread) {
  int state = 0;
  IThread* self = this_thread::get();
  self->setMaterialRendererCreationState(&state);
  self->setExistingRendererID(12);
  // Both start with values other than the expected null and 0xffff, so the checks also prove that
  // the other thread stored something.
  void* otherState = &state;
  unsigned short otherId = 0;
  std::thread other([&] {
    otherState = this_thread::get()->getMaterialRendererCreationState();
    otherId = this_thread::get()->getExistingRendererID();
  });
  other.join();
  EXPECT_EQ(otherState, nullptr);
  EXPECT_EQ(otherId, 0xffff);
  EXPECT_EQ(this_thread::get()->getMaterialRendererCreationState(), &state);
  EXPECT_EQ(this_thread::get()->getExistingRendererID(), 12);
}

TEST_F(ThreadTest, RemovedEntryIsLookedUpAgain) {
  IThread* wrapper = this_thread::get();
  int marker = 0;
  // The marker serves only as a recognisable address and is never used as an IThread. Adding under
  // a known thread id replaces the entry.
  this_thread::add(pthread_self(), reinterpret_cast<IThread*>(&marker));
  EXPECT_EQ(this_thread::get(), reinterpret_cast<IThread*>(&marker));
  // Puts the real wrapper back, so that remove() below acts on it and not on the marker.
  this_thread::add(pthread_self(), wrapper);
  EXPECT_EQ(this_thread::get(), wrapper);
  this_thread::remove(pthread_self());
  IThread* fresh = this_thread::get();
  EXPECT_NE(fresh, nullptr);
  EXPECT_EQ(this_thread::get(), fresh);
}

TEST_F(ThreadTest, SleepAndYieldReturnAtOnce) {
  std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
  // Waiting out 60000 ms would take a minute, far beyond the limit of 5 seconds below.
  this_thread::sleep(60000);
  this_thread::yield();
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
}

TEST(ThreadPriority, MovesByTheRequestedStep) {
  int lowest = sched_get_priority_min(SCHED_RR);
  int highest = sched_get_priority_max(SCHED_RR);
  struct Case {
    E_PRIORITY how;
    int want;
  };
  // The first five step from 10 by -2 to +2. EPRI_MIN and EPRI_MAX ignore the starting value and
  // give the limits of the policy.
  const Case cases[] = {{EPRI_LOWEST, 8}, {EPRI_LOW, 9}, {EPRI_NORMAL, 10}, {EPRI_HIGH, 11},
                        {EPRI_HIGHEST, 12}, {EPRI_MIN, lowest}, {EPRI_MAX, highest}};
  for (const Case& c : cases) EXPECT_EQ(detail::movePriority(10, SCHED_RR, c.how), c.want) << c.how;
}

TEST_F(ThreadTest, SetPriorityKeepsThePriorityOfANormalThread) {
  CThread<> thread([] {});
  int policyBefore = 0, policyAfter = 0;
  struct sched_param before, after;
  // The thread stays suspended until run() at the end, so its id is valid for both queries.
  ASSERT_EQ(pthread_getschedparam(thread.getId(), &policyBefore, &before), 0);
  EXPECT_TRUE(thread.setPriority(EPRI_HIGHEST));  // the argument is not used
  ASSERT_EQ(pthread_getschedparam(thread.getId(), &policyAfter, &after), 0);
  EXPECT_EQ(policyAfter, policyBefore);
  EXPECT_EQ(after.sched_priority, before.sched_priority);
  thread.run();
  EXPECT_TRUE(thread.join(0));
}

// The process-buffer functions keep the calling thread's heap at hand; when the registry
// changes under it (the wrapper destroyed by reset, a new one made) they follow the
// thread's current object and never touch the destroyed heap.
TEST_F(ThreadTest, ProcessBuffersFollowTheThreadsCurrentObject) {
  std::thread foreign([] {
    ASSERT_EQ(strova::core::setProcessBufferHeapSize(4096), 0);
    // Uses the heap once, so that the functions have it at hand when the reset below destroys it.
    strova::core::releaseProcessBuffer(strova::core::allocProcessBuffer(64));
    EXPECT_EQ(&strova::core::getProcessBufferHeap(), &this_thread::get()->getProcessBufferHeap());
    this_thread::reset();  // destroys this thread's wrapper and its heap
    // The size must be set again, since it belonged to the destroyed heap and a new wrapper starts
    // with size 0.
    ASSERT_EQ(strova::core::setProcessBufferHeapSize(4096), 0);
    void* buffer = strova::core::allocProcessBuffer(64);
    ASSERT_NE(buffer, nullptr);
    EXPECT_EQ(&strova::core::getProcessBufferHeap(), &this_thread::get()->getProcessBufferHeap());
    // Returns the number of buffers still allocated: 1 while this one is held, 0 after its
    // release.
    EXPECT_EQ(strova::core::dumpProcessBufferAllocations(nullptr, strova::ELOG_ERROR), 1);
    strova::core::releaseProcessBuffer(buffer);
    EXPECT_EQ(strova::core::dumpProcessBufferAllocations(nullptr, strova::ELOG_ERROR), 0);
    strova::core::setProcessBufferHeapSize(0);
  });
  foreign.join();
}
