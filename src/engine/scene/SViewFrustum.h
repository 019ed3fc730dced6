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
//
// isBoxCulled answers boxOverlaps and isOutsidePlane for several planes at once, from a
// copy of the planes laid out lane by lane that the constructor and setFrom write with
// the planes; code that changes Planes by hand calls planesChanged() after.
#pragma once

#include <cstdint>
#include <cstring>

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

  // The planes of the culling tests, as bits 1 << plane.
  static const uint32_t AllPlanes = 0x3F;
  static const uint32_t FarLeftRightPlanes = (1u << VF_FAR_PLANE) | (1u << VF_LEFT_PLANE) | (1u << VF_RIGHT_PLANE);

  // !boxOverlaps(box), or isOutsidePlane(box, i) for a plane i among PlaneSet: the same
  // operations in the same order on each plane, four planes a step and without branches.
  template <uint32_t PlaneSet>
  bool isBoxCulled(const core::aabbox3df& box) const;
  // Writes the culling tests' copy of Planes again, after they were changed by hand.
  void planesChanged() { refreshPlaneLanes(); }

  core::vector3df CameraPosition;
  core::plane3df Planes[VF_PLANE_COUNT];
  core::aabbox3df BoundingBox;
  core::CMatrix4<float> Matrices[ETS_COUNT];

 private:
  // Normal x, y, z and D of planes 0-3, then of planes 4, 5 and two lanes that no test
  // asks for; and where each normal's x, y and z are at least 0 (all bits set).
  enum { LaneCount = 8 };
  float PlaneLanes[4][LaneCount];
  int32_t NonNegativeLanes[3][LaneCount];
  void refreshPlaneLanes();
};

namespace detail {

// Four lanes of floats and of their comparison masks (the compiler's vector types).
typedef float Lanes4f __attribute__((vector_size(16)));
typedef int32_t Lanes4i __attribute__((vector_size(16)));

template <typename T>
inline T loadLanes(const void* from) {
  T v;
  std::memcpy(&v, from, sizeof v);
  return v;
}
template <typename To, typename From>
inline To bitCast(From v) {
  To to;
  std::memcpy(&to, &v, sizeof to);
  return to;
}

}  // namespace detail

template <uint32_t PlaneSet>
bool SViewFrustum::isBoxCulled(const core::aabbox3df& box) const {
  using detail::Lanes4f;
  using detail::Lanes4i;
  // The box's six numbers in two overlapping loads: (min x, min y, min z, max x) and
  // (min z, max x, max y, max z); the same for the volume's box.
  const Lanes4f low = detail::loadLanes<Lanes4f>(&box.MinEdge.X), high = detail::loadLanes<Lanes4f>(&box.MinEdge.Z);
  const Lanes4f volumeLow = detail::loadLanes<Lanes4f>(&BoundingBox.MinEdge.X);
  const Lanes4f volumeHigh = detail::loadLanes<Lanes4f>(&BoundingBox.MinEdge.Z);
  // Min x, y, z against the volume's max x, y, z and max x, y, z against its min x, y, z;
  // the lane left over passes (a NaN there fails another lane as well).
  const Lanes4i firstThree = {-1, -1, -1, 0}, lastThree = {0, -1, -1, -1};
  const Lanes4f volumeMax = __builtin_shufflevector(volumeHigh, volumeHigh, 1, 2, 3, 0);
  const Lanes4f volumeMin = __builtin_shufflevector(volumeLow, volumeLow, 0, 0, 1, 2);
  Lanes4i culled = ~(((low <= volumeMax) | ~firstThree) & ((high >= volumeMin) | ~lastThree));
  if (PlaneSet != 0) {
    const Lanes4i minX = detail::bitCast<Lanes4i>(__builtin_shufflevector(low, low, 0, 0, 0, 0));
    const Lanes4i minY = detail::bitCast<Lanes4i>(__builtin_shufflevector(low, low, 1, 1, 1, 1));
    const Lanes4i minZ = detail::bitCast<Lanes4i>(__builtin_shufflevector(low, low, 2, 2, 2, 2));
    const Lanes4i maxX = detail::bitCast<Lanes4i>(__builtin_shufflevector(low, low, 3, 3, 3, 3));
    const Lanes4i maxY = detail::bitCast<Lanes4i>(__builtin_shufflevector(high, high, 2, 2, 2, 2));
    const Lanes4i maxZ = detail::bitCast<Lanes4i>(__builtin_shufflevector(high, high, 3, 3, 3, 3));
    const Lanes4f zero = {0, 0, 0, 0};
    for (int g = 0; g < 2; ++g) {
      const uint32_t groupPlanes = (PlaneSet >> (4 * g)) & 15u;
      if (groupPlanes == 0) continue;
      const Lanes4i chosen = {groupPlanes & 1 ? -1 : 0, groupPlanes & 2 ? -1 : 0, groupPlanes & 4 ? -1 : 0,
                              groupPlanes & 8 ? -1 : 0};
      const Lanes4f nx = detail::loadLanes<Lanes4f>(PlaneLanes[0] + 4 * g);
      const Lanes4f ny = detail::loadLanes<Lanes4f>(PlaneLanes[1] + 4 * g);
      const Lanes4f nz = detail::loadLanes<Lanes4f>(PlaneLanes[2] + 4 * g);
      const Lanes4f d = detail::loadLanes<Lanes4f>(PlaneLanes[3] + 4 * g);
      // Each plane's corner least far along its normal, as isOutsidePlane takes it.
      const Lanes4i sx = detail::loadLanes<Lanes4i>(NonNegativeLanes[0] + 4 * g);
      const Lanes4i sy = detail::loadLanes<Lanes4i>(NonNegativeLanes[1] + 4 * g);
      const Lanes4i sz = detail::loadLanes<Lanes4i>(NonNegativeLanes[2] + 4 * g);
      const Lanes4f x = detail::bitCast<Lanes4f>((sx & minX) | (~sx & maxX));
      const Lanes4f y = detail::bitCast<Lanes4f>((sy & minY) | (~sy & maxY));
      const Lanes4f z = detail::bitCast<Lanes4f>((sz & minZ) | (~sz & maxZ));
      culled |= (nx * x + ny * y + nz * z + d > zero) & chosen;
    }
  }
  const uint64_t first = detail::loadLanes<uint64_t>(&culled);
  const uint64_t second = detail::loadLanes<uint64_t>(reinterpret_cast<const char*>(&culled) + sizeof first);
  return (first | second) != 0;
}

}  // namespace scene
}  // namespace strova
