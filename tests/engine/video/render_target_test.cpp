/*
 * Checks how a render target limits its viewport and passes it on, and how the list of video modes
 * orders its entries. A recording driver stands in for the real one, so the test can see which
 * viewport changes reach it and which stay in the target.
 */
#include <gtest/gtest.h>

#include "support/video/CRecordingVideoDriver.h"
#include "video/driver/CVideoModeList.h"
#include "video/IRenderTarget.h"

using namespace strova::video;
using strova::core::dimension2d;
using strova::core::rect;

namespace {
// Smallest concrete target: it supplies bind and unbind and takes everything under test from the
// base class.
class CTarget : public IRenderTarget {
 public:
  using IRenderTarget::IRenderTarget;
  bool bind() override { return true; }
  void unbind() override {}
};
}  // namespace

TEST(RenderTarget, ViewportIsClampedIntoTheTarget) {
  kestr::test::CRecordingVideoDriver driver;
  boost::intrusive_ptr<CTarget> target = new CTarget(&driver, dimension2d<int>(480, 320));
  EXPECT_EQ(target->getReferenceCount(), 1);
  EXPECT_EQ(target->getViewport(), rect<int>(0, 0, 480, 320));
  const struct {
    rect<int> in, out;
  } cases[] = {
      {rect<int>(-10, -10, 2000, 2000), rect<int>(0, 0, 480, 320)},
      {rect<int>(100, 50, 20, 10), rect<int>(20, 10, 20, 10)},
      {rect<int>(10, 20, 30, 40), rect<int>(10, 20, 30, 40)},
      {rect<int>(-50, -50, -20, -20), rect<int>(-20, -20, -20, -20)},
  };
  // The upper left corner is raised to 0, the lower right one cut to the target's size, then the
  // upper left pulled back to the lower right. So (100, 50, 20, 10) collapses to the empty (20,
  // 10, 20, 10).
  for (const auto& c : cases) {
    target->setViewport(c.in);
    EXPECT_EQ(target->getViewport(), c.out);
  }
  EXPECT_TRUE(driver.viewports.empty());  // not the current target
  // From here on a viewport change is forwarded at once. The log then holds one entry, not five,
  // so earlier changes are not replayed.
  driver.currentTarget = target.get();
  target->setViewport(rect<int>(1, 2, 3, 4));
  ASSERT_EQ(driver.viewports.size(), 1u);
  EXPECT_EQ(driver.viewports[0], rect<int>(1, 2, 3, 4));
}

TEST(VideoModeList, SortedWithoutDuplicates) {
  CVideoModeList* modes = new CVideoModeList();  // returned with one reference
  CVideoModeList& list = *modes;
  EXPECT_EQ(list.getReferenceCount(), 1);
  list.addMode(dimension2d<int>(800, 480), 16);
  list.addMode(dimension2d<int>(480, 320), 16);
  list.addMode(dimension2d<int>(800, 480), 16);
  list.addMode(dimension2d<int>(800, 480), 32);
  list.addMode(dimension2d<int>(800, 400), 32);
  // Five additions leave four modes, as the second 800x480 at 16 bits is a duplicate. Resolution
  // is compared before depth, which puts 800x400 at 32 bits ahead of 800x480 at 16.
  ASSERT_EQ(list.getVideoModeCount(), 4);
  EXPECT_EQ(list.getVideoModeResolution(0), dimension2d<int>(480, 320));
  EXPECT_EQ(list.getVideoModeResolution(1), dimension2d<int>(800, 400));
  EXPECT_EQ(list.getVideoModeDepth(2), 16);
  EXPECT_EQ(list.getVideoModeDepth(3), 32);
  EXPECT_EQ(list.getVideoModeResolution(4), dimension2d<int>(0, 0));
  EXPECT_EQ(list.getVideoModeResolution(-1), dimension2d<int>(0, 0));
  EXPECT_EQ(list.getVideoModeDepth(-1), 0);
  list.setDesktop(24, dimension2d<int>(1280, 720));
  EXPECT_EQ(list.getDesktopDepth(), 24);
  EXPECT_EQ(list.getDesktopResolution(), dimension2d<int>(1280, 720));
  EXPECT_TRUE(modes->drop());
}
