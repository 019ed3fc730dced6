#include "scene/SViewFrustum.h"

#include <cfloat>
#include <cmath>

namespace strova {
namespace scene {

SViewFrustum::SViewFrustum() : CameraPosition(0, 0, 0) {
  for (core::plane3df& plane : Planes) plane = core::plane3df(0, 1, 0, -0.0f);
  refreshPlaneLanes();
}

void SViewFrustum::refreshPlaneLanes() {
  std::memset(PlaneLanes, 0, sizeof PlaneLanes);
  std::memset(NonNegativeLanes, 0, sizeof NonNegativeLanes);
  for (int p = 0; p < VF_PLANE_COUNT; ++p) {
    const core::plane3df& plane = Planes[p];
    const float normal[3] = {plane.Normal.X, plane.Normal.Y, plane.Normal.Z};
    for (int axis = 0; axis < 3; ++axis) {
      PlaneLanes[axis][p] = normal[axis];
      NonNegativeLanes[axis][p] = normal[axis] >= 0 ? -1 : 0;
    }
    PlaneLanes[3][p] = plane.D;
  }
}

void SViewFrustum::setFrom(const core::CMatrix4<float>& m) {
  // Rows of the point convention; each row's fourth element is the plane's D.
  const float x[4] = {m[0], m[4], m[8], m[12]};
  const float y[4] = {m[1], m[5], m[9], m[13]};
  const float z[4] = {m[2], m[6], m[10], m[14]};
  const float w[4] = {m[3], m[7], m[11], m[15]};
  float rows[VF_PLANE_COUNT][4];
  for (int i = 0; i < 4; ++i) {
    rows[VF_FAR_PLANE][i] = w[i] - z[i];
    rows[VF_NEAR_PLANE][i] = z[i];
    rows[VF_LEFT_PLANE][i] = w[i] + x[i];
    rows[VF_RIGHT_PLANE][i] = w[i] - x[i];
    rows[VF_BOTTOM_PLANE][i] = w[i] + y[i];
    rows[VF_TOP_PLANE][i] = w[i] - y[i];
  }
  bool farIsDegenerate = false;
  for (int p = 0; p < VF_PLANE_COUNT; ++p) {
    const core::vector3df normal(rows[p][0], rows[p][1], rows[p][2]);
    const float length = std::sqrt(normal.getLengthSQ());
    if (length == 0.0f) {
      // No direction to test along (a far plane at infinity): the plane rejects nothing.
      Planes[p] = core::plane3df(0, 0, 0, -FLT_MAX);
      if (p == VF_FAR_PLANE) farIsDegenerate = true;
      continue;
    }
    const float k = -1.0f / length;  // normalises and turns the normal outward
    Planes[p] = core::plane3df(normal * k, rows[p][3] * k);
  }
  refreshPlaneLanes();

  if (farIsDegenerate) {
    // The far corners do not exist: the volume is unbounded, so is its box.
    BoundingBox = core::aabbox3df(-FLT_MAX, -FLT_MAX, -FLT_MAX, FLT_MAX, FLT_MAX, FLT_MAX);
    return;
  }
  BoundingBox.reset(CameraPosition);
  const int corners[4][2] = {{VF_TOP_PLANE, VF_LEFT_PLANE},
                             {VF_TOP_PLANE, VF_RIGHT_PLANE},
                             {VF_BOTTOM_PLANE, VF_LEFT_PLANE},
                             {VF_BOTTOM_PLANE, VF_RIGHT_PLANE}};
  // The far corners, and the near ones: a perspective volume's near corners lie between
  // the camera and its far corners, but an orthographic volume's near face is as wide as
  // its far face and, seen at a slant, reaches beyond the box of the camera and the far
  // corners.
  const int ends[2] = {VF_FAR_PLANE, VF_NEAR_PLANE};
  for (int end : ends) {
    for (const auto& corner : corners) {
      core::vector3df point(0, 0, 0);  // stays the origin when the planes do not meet
      if (Planes[end].getIntersectionWithPlanes(Planes[corner[0]], Planes[corner[1]], point) ||
          end == VF_FAR_PLANE)
        BoundingBox.addInternalPoint(point);
    }
  }
}

void SViewFrustum::setTransformState(int state) {
  switch (state) {
    case ETS_VIEW:
      Matrices[ETS_VIEW_PROJECTION].setbyproduct_nocheck(Matrices[ETS_PROJECTION], Matrices[ETS_VIEW]);
      Matrices[ETS_VIEW_INVERSE] = Matrices[ETS_VIEW];
      if (!Matrices[ETS_VIEW_INVERSE].getDefinitelyIdentityMatrix())
        Matrices[ETS_VIEW].getInverse(Matrices[ETS_VIEW_INVERSE]);  // a singular view stays a copy
      break;
    case ETS_WORLD:
      if (Matrices[ETS_VIEW_PROJECTION].getDefinitelyIdentityMatrix())
        Matrices[ETS_WORLD_VIEW_PROJECTION] = Matrices[ETS_WORLD];
      else if (Matrices[ETS_WORLD].getDefinitelyIdentityMatrix())
        Matrices[ETS_WORLD_VIEW_PROJECTION] = Matrices[ETS_VIEW_PROJECTION];
      else
        Matrices[ETS_WORLD_VIEW_PROJECTION].setbyproduct_nocheck(Matrices[ETS_VIEW_PROJECTION], Matrices[ETS_WORLD]);
      break;
    default:
      break;
  }
}

namespace {

// The corner least far along the normal (near) or farthest along it (far).
core::vector3df nearCorner(const core::aabbox3df& box, const core::vector3df& n) {
  return core::vector3df(n.X >= 0 ? box.MinEdge.X : box.MaxEdge.X, n.Y >= 0 ? box.MinEdge.Y : box.MaxEdge.Y,
                         n.Z >= 0 ? box.MinEdge.Z : box.MaxEdge.Z);
}

core::vector3df farCorner(const core::aabbox3df& box, const core::vector3df& n) {
  return core::vector3df(n.X >= 0 ? box.MaxEdge.X : box.MinEdge.X, n.Y >= 0 ? box.MaxEdge.Y : box.MinEdge.Y,
                         n.Z >= 0 ? box.MaxEdge.Z : box.MinEdge.Z);
}

}  // namespace

int SViewFrustum::intersectsExWithoutBoxTest3(const core::aabbox3df& box) const {
  static const int planes[3] = {VF_FAR_PLANE, VF_LEFT_PLANE, VF_RIGHT_PLANE};
  int result = 1;
  for (int i : planes) {
    const core::plane3df& p = Planes[i];
    if (p.Normal.dotProduct(nearCorner(box, p.Normal)) + p.D > 0) return 0;
    if (p.Normal.dotProduct(farCorner(box, p.Normal)) + p.D > 0) result = 2;
  }
  return result;
}

}  // namespace scene
}  // namespace strova
