// A frame leaves through one place: the driver's swapBuffers asks its device to present
// (the device's flush), then clears what the flags name.
#include <GLES2/gl2.h>

#include "engine/video/gles2/GLDriverFixture.h"

namespace strova {
namespace video {
namespace test {
namespace {

class FramePresentTest : public GLDriverFixture {};

TEST_F(FramePresentTest, SwapBuffersPresentsThroughTheDeviceThenClears) {
  driver()->setClearColor(SColor(255, 0, 0, 255));
  driver()->clearBuffers(1);
  EXPECT_EQ(rgba(255, 0, 0, 255), pixel(readScreen(), Width, 1, 1));
  driver()->setClearColor(SColor(0, 0, 255, 255));
  EXPECT_TRUE(driver()->swapBuffers(0));
  EXPECT_EQ(m_device->Flushes, 1);
  EXPECT_EQ(rgba(255, 0, 0, 255), pixel(readScreen(), Width, 1, 1)) << "flags 0 clear nothing";
  EXPECT_TRUE(driver()->swapBuffers(1));
  EXPECT_EQ(m_device->Flushes, 2);
  EXPECT_EQ(rgba(0, 0, 255, 255), pixel(readScreen(), Width, 1, 1));
}

}  // namespace
}  // namespace test
}  // namespace video
}  // namespace strova
