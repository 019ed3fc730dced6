// Segment box tests of the grid batch node: a box passes unless it lies entirely outside
// one of the six planes, or (the 3 form) one of the left, right and far planes.
#pragma once

#include "core/aabbox3d.h"
#include "scene/SViewFrustum.h"

namespace strova {
namespace scene {

struct SFrustumBoxIntersector {
  static bool intersects(const SViewFrustum& frustum, const core::aabbox3df& box) {
    for (int plane = 0; plane < SViewFrustum::VF_PLANE_COUNT; ++plane)
      if (frustum.isOutsidePlane(box, plane)) return false;
    return true;
  }
};

struct SFrustumBoxIntersector3 {
  static bool intersects(const SViewFrustum& frustum, const core::aabbox3df& box) {
    return !frustum.isOutsidePlane(box, SViewFrustum::VF_LEFT_PLANE) &&
           !frustum.isOutsidePlane(box, SViewFrustum::VF_RIGHT_PLANE) &&
           !frustum.isOutsidePlane(box, SViewFrustum::VF_FAR_PLANE);
  }
};

}  // namespace scene
}  // namespace strova
