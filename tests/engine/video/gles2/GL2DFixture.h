// The OpenGL ES 2 driver on Mesa with what its 2D drawing needs: the built-in 2D materials'
// effects (a textured and a colour program of the test that blend by source alpha and leave
// depth alone, handed to the driver's own manager through the effect-file hooks) and a 2D drawer on the device, which the static 2D forms use.
#pragma once

#include <functional>
#include <vector>

#include "engine/video/gles2/GLDriverFixture.h"
#include "video/driver/C2DDriver.h"

namespace strova {
namespace video {
namespace test {

class GL2DFixture : public GLDriverFixture {
 protected:
  void SetUp() override;
  void TearDown() override;

  // One frame in 2D mode; batching stays as beginScene2D leaves it (on) unless told off.
  std::vector<uint8_t> frame2D(bool batching, const std::function<void()>& draw);

  C2DDriver* m_drawer = nullptr;
};

}  // namespace test
}  // namespace video
}  // namespace strova
