#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <thread>

#include "AThread.h"

namespace {

// Runs until released (or cancelled when it polls), counting its runs.
class GatedThread : public AThread {
 public:
  explicit GatedThread(bool pollCancel) : m_pollCancel(pollCancel) {}
  ~GatedThread() override { Join(); }
  void Run() override {
    ++runs;
    started = true;
    while (!release && !(m_pollCancel && IsCancelRequested())) std::this_thread::yield();
    struct sched_param parameters;
    int p = 0;
    pthread_getschedparam(pthread_self(), &p, &parameters);
    policy = p;
    priority = parameters.sched_priority;
    finished = true;
  }
  std::atomic<int> runs{0}, policy{-1}, priority{-1};
  std::atomic<bool> started{false}, release{false}, finished{false};

 private:
  bool m_pollCancel;
};

// Waits inside Run for a release; after the start it only uses locals and statics,
// since the object is deleted while Run goes on.
class SlowThread : public AThread {
 public:
  explicit SlowThread(std::atomic<bool>& done) : m_done(done) {}
  void Run() override {
    std::atomic<bool>& done = m_done;
    inside = true;
    while (!go) std::this_thread::yield();
    done = true;
  }
  static std::atomic<bool> go, inside;

 private:
  std::atomic<bool>& m_done;
};
std::atomic<bool> SlowThread::go{false}, SlowThread::inside{false};

}  // namespace

TEST(AThread, StartRunJoinAndStartAgain) {
  GatedThread t(false);
  EXPECT_FALSE(t.IsRunning());
  EXPECT_FALSE(t.HasThread());
  ASSERT_EQ(t.Start(), 0);
  EXPECT_TRUE(t.IsRunning());
  t.release = true;
  t.Join();
  EXPECT_FALSE(t.HasThread());
  EXPECT_FALSE(t.IsRunning());
  EXPECT_EQ(t.runs, 1);
  t.Join();  // nothing left to join
  ASSERT_EQ(t.Start(), 0);
  t.Join();
  EXPECT_EQ(t.runs, 2);
}

TEST(AThread, JoinAfterRunFinishedReturnsAtOnce) {
  GatedThread t(false);
  t.release = true;
  ASSERT_EQ(t.Start(), 0);
  while (t.IsRunning()) std::this_thread::yield();
  EXPECT_TRUE(t.finished);
  EXPECT_TRUE(t.HasThread());
  t.Join();
  EXPECT_FALSE(t.HasThread());
}

TEST(AThread, TryToCancelEndsAPollingRunAndIsClearedAfter) {
  GatedThread idle(true);
  idle.TryToCancel();  // not running: nothing changes
  EXPECT_FALSE(idle.IsCancelRequested());

  GatedThread t(true);
  ASSERT_EQ(t.Start(), 0);
  while (!t.started) std::this_thread::yield();
  t.TryToCancel();
  t.Join();
  EXPECT_TRUE(t.finished);
  EXPECT_FALSE(t.IsCancelRequested());
  EXPECT_FALSE(t.IsRunning());
}

TEST(AThread, ForceCancelClearsRunningButJoinStillWaits) {
  GatedThread t(false);
  ASSERT_EQ(t.Start(), 0);
  while (!t.started) std::this_thread::yield();
  t.ForceCancel();
  EXPECT_FALSE(t.IsRunning());
  EXPECT_FALSE(t.finished);  // the thread itself goes on
  t.release = true;
  t.Join();
  EXPECT_TRUE(t.finished);
}

TEST(AThread, DeletingAStartedObjectWaitsForRun) {
  std::atomic<bool> done(false);
  SlowThread::go = false;
  SlowThread* t = new SlowThread(done);
  ASSERT_EQ(t->Start(), 0);
  // Only a Run already under way survives the subclass's destruction (see AThread.h).
  while (!SlowThread::inside) std::this_thread::yield();
  std::thread releaser([] { SlowThread::go = true; });
  delete t;
  EXPECT_TRUE(done);
  releaser.join();
}

TEST(AThread, SetPriorityAsksForRoundRobinAtPTimes31) {
  EXPECT_EQ(AThread::PriorityFor(0.5f), 15);
  EXPECT_EQ(AThread::PriorityFor(1.0f), 31);
  EXPECT_EQ(AThread::PriorityFor(0.0f), 0);
  GatedThread t(false);
  EXPECT_EQ(t.SetPriority(0.5f), 0);  // no thread: nothing asked
  ASSERT_EQ(t.Start(), 0);
  int result = t.SetPriority(0.5f);
  t.release = true;
  t.Join();
  if (result == 0) {
    EXPECT_EQ(t.policy, SCHED_RR);
    EXPECT_EQ(t.priority, 15);
  } else {
    EXPECT_EQ(result, EPERM);  // no right to real-time scheduling here
  }
}
