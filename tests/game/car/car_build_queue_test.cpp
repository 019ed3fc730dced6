// Race cars asked for by a loader thread are built on the render thread; an abort set
// before the render thread's turn builds nothing.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>

#include "CarGLFixture.h"
#include "game/car/RaceCarBuildQueue.h"

namespace {

class CarBuildQueueTest : public cartest::CarGLTest {
 protected:
  // The loader's request, served by this (the render) thread until it returns; taken counts
  // the requests this thread took.
  RaceCar* buildFromLoader(RaceCarBuildQueue& queue, bool* abort, int* taken = nullptr) {
    std::atomic<bool> finished{false};
    RaceCar* car = nullptr;
    std::thread loader([&] {
      car = queue.Build(RaceCarBuildArgs(), abort);
      finished = true;
    });
    while (!finished) {
      const int ran = queue.RunPending();
      if (taken) *taken += ran;
      std::this_thread::yield();
    }
    loader.join();
    return car;
  }
};

}  // namespace

TEST_F(CarBuildQueueTest, LoaderRequestsAreBuiltOnTheRenderThread) {
  RaceCarBuildQueue queue;
  bool abort = false;
  int taken = 0;
  std::unique_ptr<RaceCar> car(buildFromLoader(queue, &abort, &taken));
  ASSERT_TRUE(car);
  EXPECT_EQ(taken, 1);
  EXPECT_NE(nullptr, car->m_node);
  EXPECT_TRUE(car->m_bodyTexture);
  // On the render thread itself the build is immediate.
  std::unique_ptr<RaceCar> direct(queue.Build(RaceCarBuildArgs(), nullptr));
  EXPECT_NE(nullptr, direct->m_node);
}

TEST_F(CarBuildQueueTest, AnAbortBeforeItsTurnBuildsNothing) {
  RaceCarBuildQueue queue;
  bool abort = true;
  EXPECT_EQ(nullptr, buildFromLoader(queue, &abort));
}
