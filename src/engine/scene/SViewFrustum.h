// The view volume of a camera: six planes taken from its view-projection matrix, the
// camera position, a box around the volume and the camera's matrices. Plane normals have
// unit length and point out of the volume: p lies outside plane i when n.p + D > 0.
//
//   frustum.CameraPosition = camera->getAbsolutePosition();
//   frustum.setFrom(frustum.Matrices[SViewFrustum::ETS_VIEW_PROJECTION]);
//   if (!frustum.boxOverlaps(box) || frustum.isOutsidePlane(box, SViewFrustum::VF_FAR_PLANE)) ...
//
// A plane whose normal comes out zero (the far plane of a projection whose far distance
// is infinite) rejects nothing, and neither does the box then.
#pragma once

#include "core/CMatrix4.h"
#include "core/aabbox3d.h"
#include "core/plane3d.h"
#include "core/vector3d.h"

namespace strova {
namespace scene {

struct SViewFrustum {
  enum E_VF_PLANES {
    VF_FAR_PLANE = 0,
    VF_NEAR_PLANE = 1,
    VF_LEFT_PLANE = 2,
    VF_RIGHT_PLANE = 3,
    VF_BOTTOM_PLANE = 4,
    VF_TOP_PLANE = 5,
    VF_PLANE_COUNT = 6
  };
  // Matrix slots; the first three are the driver's transformation states.
  enum E_TRANSFORMATION_SLOT {
    ETS_VIEW = 0,
    ETS_WORLD = 1,
    ETS_PROJECTION = 2,
    ETS_VIEW_PROJECTION = 3,
    ETS_VIEW_INVERSE = 4,
    ETS_WORLD_VIEW_PROJECTION = 5,
    ETS_COUNT = 6
  };

  // Position (0, 0, 0), planes (0, 1, 0) with D -0.0, the box (-1, -1, -1)-(1, 1, 1) and
  // identity matrices.
  SViewFrustum();

  // Rebuilds the planes and the box from the view-projection matrix m (depth 0 at the
  // near plane, w at the far one); CameraPosition must already be set.
  void setFrom(const core::CMatrix4<float>& m);
  // Refreshes the derived matrices after the view (0) or world (1) slot changed.
  void setTransformState(int state);

  // The box overlaps the frustum's box (touching counts).
  bool boxOverlaps(const core::aabbox3df& box) const {
    const core::aabbox3df& f = BoundingBox;
    return box.MaxEdge.X >= f.MinEdge.X && box.MaxEdge.Y >= f.MinEdge.Y && box.MaxEdge.Z >= f.MinEdge.Z &&
           box.MinEdge.X <= f.MaxEdge.X && box.MinEdge.Y <= f.MaxEdge.Y && box.MinEdge.Z <= f.MaxEdge.Z;
  }
  // The box lies entirely outside plane i: its corner least far along the normal does.
  bool isOutsidePlane(const core::aabbox3df& box, int plane) const {
    const core::plane3df& p = Planes[plane];
    const float x = p.Normal.X >= 0 ? box.MinEdge.X : box.MaxEdge.X;
    const float y = p.Normal.Y >= 0 ? box.MinEdge.Y : box.MaxEdge.Y;
    const float z = p.Normal.Z >= 0 ? box.MinEdge.Z : box.MaxEdge.Z;
    return p.Normal.X * x + p.Normal.Y * y + p.Normal.Z * z + p.D > 0;
  }
  // Against the far, left and right planes: 0 outside, 1 inside, 2 intersecting.
  int intersectsExWithoutBoxTest3(const core::aabbox3df& box) const;

  core::vector3df CameraPosition;
  core::plane3df Planes[VF_PLANE_COUNT];
  core::aabbox3df BoundingBox;
  core::CMatrix4<float> Matrices[ETS_COUNT];
};

}  // namespace scene
}  // namespace strova
