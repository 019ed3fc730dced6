// The thread helper against a VM that counts attaches and detaches.
#include "FakeJavaVM.h"
#include "nv_thread.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

class NVThreadTest : public ::testing::Test {
 protected:
  // Runs before the fixture's members are destroyed, so the helper drops its pointer to the fake
  // VM while that object still exists.
  void TearDown() override { NVThreadInit(nullptr); }
  FakeJavaVM fake;
};

TEST_F(NVThreadTest, WithoutAVmEverythingIsNull) {
  NVThreadInit(nullptr);
  EXPECT_EQ(NVThreadGetVM(), nullptr);
  EXPECT_EQ(NVThreadGetCurrentJNIEnv(), nullptr);
  pthread_t t;
  EXPECT_FALSE(NVThreadSpawnJNIThread(&t, nullptr, [](void*) -> void* { return nullptr; }, nullptr));
}

TEST_F(NVThreadTest, ANativeThreadIsAttachedOnceAndDetachedWhenItEnds) {
  NVThreadInit(fake.vm());
  JNIEnv* first = nullptr;
  JNIEnv* second = nullptr;
  std::thread worker([&] {
    first = NVThreadGetCurrentJNIEnv();
    second = NVThreadGetCurrentJNIEnv();
  });
  // The detach happens as the thread ends, so its count is final only after the join. The join
  // also makes the two plain pointers safe to read here.
  worker.join();
  EXPECT_NE(first, nullptr);
  EXPECT_EQ(first, second);
  EXPECT_EQ(fake.attaches.load(), 1);
  EXPECT_EQ(fake.getEnvCalls.load(), 1) << "the second call is served from thread-local storage";
  EXPECT_EQ(fake.detaches.load(), 1);
}

TEST_F(NVThreadTest, AJavaThreadIsUsedAsItIsAndNeverDetached) {
  NVThreadInit(fake.vm());
  std::thread javaThread([&] {
    // The mark is thread-local, so it is set inside the thread and disappears with it.
    FakeJavaVM::markJavaThread();
    EXPECT_EQ(NVThreadGetCurrentJNIEnv(), FakeJavaVM::tokenForThisThread());
  });
  javaThread.join();
  EXPECT_EQ(fake.attaches.load(), 0);
  EXPECT_EQ(fake.detaches.load(), 0);
}

TEST_F(NVThreadTest, ARefusedAttachOrAFailingVmGivesNull) {
  NVThreadInit(fake.vm());
  fake.refuseAttach = true;
  // Each case gets its own thread, so neither can be answered from what the other left in
  // thread-local storage. Here GetEnv reports a detached thread and the attach is refused; in the
  // next case GetEnv fails with a version error.
  std::thread([&] { EXPECT_EQ(NVThreadGetCurrentJNIEnv(), nullptr); }).join();
  fake.getEnvFailure = JNI_EVERSION;
  std::thread([&] { EXPECT_EQ(NVThreadGetCurrentJNIEnv(), nullptr); }).join();
  // A thread that was never attached must not be detached when it ends.
  EXPECT_EQ(fake.detaches.load(), 0);
}

TEST_F(NVThreadTest, SpawnedThreadsRunAttached) {
  NVThreadInit(fake.vm());
  struct Result {
    JNIEnv* env = nullptr;
  } result;
  pthread_t t;
  ASSERT_TRUE(NVThreadSpawnJNIThread(&t, nullptr, [](void* p) -> void* {
    // Attached before the routine runs: this call needs no GetEnv of its own.
    static_cast<Result*>(p)->env = NVThreadGetCurrentJNIEnv();
    return nullptr;
  }, &result));
  // The routine writes into a local of this test, so the thread has to finish before the result is
  // read or goes out of scope.
  pthread_join(t, nullptr);
  EXPECT_NE(result.env, nullptr);
  EXPECT_EQ(fake.attaches.load(), 1);
  EXPECT_EQ(fake.getEnvCalls.load(), 1);
  EXPECT_EQ(fake.detaches.load(), 1);
}

TEST_F(NVThreadTest, ANewVmIsAskedAgain) {
  NVThreadInit(fake.vm());
  FakeJavaVM::markJavaThread();
  EXPECT_NE(NVThreadGetCurrentJNIEnv(), nullptr);
  // The same VM is set again, yet the environment kept for this thread must be dropped: the count
  // goes from 1 to 2, where a kept one would leave it at 1.
  NVThreadInit(fake.vm());
  NVThreadGetCurrentJNIEnv();
  EXPECT_EQ(fake.getEnvCalls.load(), 2);
}

}  // namespace
