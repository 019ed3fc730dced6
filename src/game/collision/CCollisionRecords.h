// The two plain records of the collision tests: the oriented rectangle of a body for
// body-against-body tests (CCollisionBody) and the result of a wall test
// (CCollisionResult).
//
//   body.SetBox(centre, forward, side, halfLength, halfWidth);   // radius follows
#pragma once

#include "core/vector3d.h"

struct CCollisionResult {
  strova::core::vector3df m_point;   // contact point, world space
  strova::core::vector3df m_normal;  // normal of the wall triangle hit
  strova::core::vector3df m_push;    // horizontal correction onto the wall's plane (y 0)
};

struct CCollisionBody {
  strova::core::vector3df m_center;
  strova::core::vector3df m_axisA;
  strova::core::vector3df m_axisB;
  float m_halfA;
  float m_halfB;
  float m_radius;  // sqrt(halfA^2 + halfB^2), never negative

  void SetBox(const strova::core::vector3df& center, const strova::core::vector3df& axisA,
              const strova::core::vector3df& axisB, float halfA, float halfB);
  // Centre of the four corners; axis A towards the middle of a-b, axis B towards the middle
  // of a-c; half sizes are the axes' whole lengths, and a non-zero axis is rescaled to
  // length 4096.
  void SetBoxFromVertices(const strova::core::vector3df& a, const strova::core::vector3df& b,
                          const strova::core::vector3df& c, const strova::core::vector3df& d);
};
