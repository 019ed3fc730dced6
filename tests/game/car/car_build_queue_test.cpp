// Race cars asked for by a loader thread are built on the render thread; an abort set
// before the render thread's turn builds nothing.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>

#include "CarGLFixture.h"
#include "game/car/RaceCarBuildQueue.h"
#include "game/car/RaceCarSeams.h"

namespace {

struct ThreadRecorder : seam::RaceCarBuilding {
  void SetColladaFactoryMode(int) override { builtOn = std::this_thread::get_id(); }
  void SetLowDetailLoading(bool) override {}
  std::thread::id builtOn;
};

class CarBuildQueueTest : public cartest::CarGLTest {
 protected:
  void TearDown() override {
    seam::SetRaceCarBuilding(nullptr);
    CarGLTest::TearDown();
  }
  // The loader's request, served by this (the render) thread until it returns.
  RaceCar* buildFromLoader(RaceCarBuildQueue& queue, bool* abort) {
    std::atomic<bool> finished{false};
    RaceCar* car = nullptr;
    std::thread loader([&] {
      car = queue.Build(RaceCarBuildArgs(), abort);
      finished = true;
    });
    while (!finished) {
      queue.RunPending();
      std::this_thread::yield();
    }
    loader.join();
    return car;
  }
};

}  // namespace

TEST_F(CarBuildQueueTest, LoaderRequestsAreBuiltOnTheRenderThread) {
  ThreadRecorder recorder;
  seam::SetRaceCarBuilding(&recorder);
  RaceCarBuildQueue queue;
  bool abort = false;
  std::unique_ptr<RaceCar> car(buildFromLoader(queue, &abort));
  ASSERT_TRUE(car);
  EXPECT_EQ(std::this_thread::get_id(), recorder.builtOn);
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
