// A grid intersector that counts the segment box tests it is asked, then answers as the
// frustum-box intersector does: how many segments a grid's cut cells made it test.
#pragma once

#include "scene/batch/SFrustumBoxIntersector.h"

namespace kestrtest {

struct SCountingIntersector {
  static int& tests() {
    static int n = 0;
    return n;
  }
  static bool intersects(const strova::scene::SViewFrustum& frustum, const strova::core::aabbox3df& box) {
    ++tests();
    return strova::scene::SFrustumBoxIntersector::intersects(frustum, box);
  }
};

}  // namespace kestrtest
