/*
 * Feeds a frame counter hand-written millisecond times and checks that its rates stay put until a
 * frame arrives 1500 ms into the window.
 */
#include <gtest/gtest.h>

#include "video/driver/CFPSCounter.h"

using strova::video::CFPSCounter;

TEST(FPSCounter, FiguresChangeOnlyAtTheEndOfAWindow) {
  CFPSCounter counter;
  EXPECT_EQ(counter.getFPS(), 60);
  for (int i = 0; i < 89; ++i) counter.registerFrame(1499, 10, 2, 1, 3);
  EXPECT_EQ(counter.getFPS(), 60);
  EXPECT_EQ(counter.getPrimitiveAverage(), 0u);
  EXPECT_EQ(counter.getPrimitive(), 10u);
  EXPECT_EQ(counter.getDrawCalls(), 2u);
  EXPECT_EQ(counter.getDrawCalls2D(), 1u);
  EXPECT_EQ(counter.getTextureBindings(), 3u);
  counter.registerFrame(1500, 10, 2, 1, 3);  // the 90th frame closes the window
  EXPECT_EQ(counter.getFPS(), 60);
  // 900 primitives in 1.5 s make 600 per second: a rate over time, not the mean of 10 per frame.
  EXPECT_EQ(counter.getPrimitiveAverage(), 600u);
  EXPECT_EQ(counter.getPrimitiveTotal(), 900u);
  // The next window starts at 1500.
  counter.registerFrame(2999, 5, 0, 0, 0);
  EXPECT_EQ(counter.getFPS(), 60);
  EXPECT_EQ(counter.getPrimitiveTotal(), 905u);
}

TEST(FPSCounter, RoundsUp) {
  CFPSCounter counter;
  for (int i = 0; i < 44; ++i) counter.registerFrame(100, 0, 0, 0, 0);
  // 45 frames * 1000 / 1501 ms.
  counter.registerFrame(1501, 0, 0, 0, 0);
  EXPECT_EQ(counter.getFPS(), 30);  // 29.98
}
