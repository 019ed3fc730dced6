// The video drivers a device can be asked for. Only the null and OpenGL ES 2 drivers
// exist on this platform; 128 and 256 name drivers of other platforms.
#pragma once

namespace strova {
namespace video {

enum E_DRIVER_TYPE : int {
  EDT_NULL = 0,
  EDT_OGLES2 = 1,
  EDT_OTHER_PLATFORM_1 = 128,
  EDT_OTHER_PLATFORM_2 = 256
};

}  // namespace video
}  // namespace strova
