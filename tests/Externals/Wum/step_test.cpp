// Stepped audio: the update threads' passes run only in StepAudio, and a writer on its own
// thread has mixed up to the stepped time plus its buffer whenever StepAudio returns, with
// the time of a pause left out.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "system/WumClock.h"
#include "system/WumStep.h"
#include "system/WumThread.h"

namespace {

void countPass(void* caller, void*) { ++*static_cast<std::atomic<int>*>(caller); }

class SteppedAudioTest : public ::testing::Test {
 protected:
  void SetUp() override { wum::SetSteppedAudio(true); }
  void TearDown() override { wum::SetSteppedAudio(false); }
};

TEST_F(SteppedAudioTest, AThreadMadeWhileSteppingPassesOncePerStepAndGetsItsOwnThreadAfter) {
  std::atomic<int> passes{0}, others{0};
  wum::WumThread thread(&countPass, &passes, nullptr, "counted");
  wum::WumThread stopped(&countPass, &others, nullptr, "stopped");
  EXPECT_FALSE(thread.HasThread());
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_EQ(passes.load(), 0);
  const double before = wum::GetEngineTime();
  for (int i = 0; i < 3; ++i) wum::StepAudio(0.016);
  EXPECT_EQ(passes.load(), 3);
  EXPECT_EQ(others.load(), 3);
  // The engine clock is the stepped time.
  EXPECT_NEAR(wum::GetEngineTime() - before, 0.048, 1e-9);
  stopped.Stop();
  wum::StepAudio(0.016);
  EXPECT_EQ(others.load(), 3);
  EXPECT_EQ(passes.load(), 4);

  // Stepping off: the thread runs by itself.
  wum::SetSteppedAudio(false);
  EXPECT_TRUE(thread.HasThread());
  const int at = passes.load();
  for (int i = 0; i < 200 && passes.load() == at; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_GT(passes.load(), at);
  thread.Stop();
}

TEST_F(SteppedAudioTest, AWriterHasCaughtUpWhenTheStepReturnsAndAPauseTakesNoTime) {
  std::atomic<bool> running{true}, paused{false};
  std::atomic<long long> written{0};
  wum::SteppedWriter writer;
  writer.bufferFrames = 100;
  writer.sampleRate = 1000;
  writer.running = &running;
  writer.paused = &paused;
  wum::AddSteppedWriter(&writer);
  // Blocks of 10 frames, as a device writer mixes them.
  std::thread mixer([&] {
    while (running.load()) {
      if (paused.load()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        continue;
      }
      wum::AwaitWriteTurn(&writer, written.load());
      if (!running.load() || paused.load()) continue;
      written += 10;
    }
  });
  // A block is mixed while what was written is within the played frames plus the buffer.
  wum::StepAudio(0.055);
  EXPECT_EQ(written.load(), 160);
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_EQ(written.load(), 160);
  wum::StepAudio(0.02);
  EXPECT_EQ(written.load(), 180);

  paused = true;
  wum::StepAudio(1.0);  // returns without the paused writer
  EXPECT_EQ(written.load(), 180);
  paused = false;
  wum::StepAudio(0.01);
  EXPECT_EQ(written.load(), 190);

  running = false;
  wum::WakeSteppedWriters();
  mixer.join();
  wum::RemoveSteppedWriter(&writer);
}

}  // namespace
