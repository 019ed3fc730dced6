// A mesh that has one mesh per frame. A single-frame animated mesh hands its one mesh to
// getMesh(0, 255, -1, -1).
#pragma once

#include <cstdint>

#include "scene/mesh/IMesh.h"

namespace strova {
namespace scene {

class IAnimatedMesh : public IMesh {
 public:
  explicit IAnimatedMesh(int initialCount = 0) : IMesh(initialCount) {}

  virtual unsigned int getFrameCount() const = 0;
  virtual boost::intrusive_ptr<IMesh> getMesh(int frame, int detailLevel = 255, int startFrameLoop = -1,
                                              int endFrameLoop = -1) = 0;
  // 0: unknown.
  virtual uint32_t getMeshType() const { return 0; }
};

}  // namespace scene
}  // namespace strova
