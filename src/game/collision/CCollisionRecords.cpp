/*
 * Fills a body's oriented rectangle from ready axes or from four corners. The corner version
 * derives axes and half sizes, then goes through SetBox, so both set the radius from the half
 * sizes.
 */
#include "game/collision/CCollisionRecords.h"

#include <cmath>

using strova::core::vector3df;

void CCollisionBody::SetBox(const vector3df& center, const vector3df& axisA, const vector3df& axisB, float halfA,
                            float halfB) {
  m_center = center;
  m_axisA = axisA;
  m_axisB = axisB;
  m_halfA = halfA;
  m_halfB = halfB;
  const float square = halfA * halfA + halfB * halfB;
  m_radius = square > 0 ? std::sqrt(square) : 0.0f;
}

namespace {
// The axis rescaled to length 4096 over its truncated length; the truncated length is the
// half size.
float wholeHalfSize(vector3df& axis) {
  // A length of 2.5 gives half size 2. A length below 1 gives 0, and the axis then stays unscaled
  // to avoid dividing by zero.
  const float whole = static_cast<float>(static_cast<int>(axis.getLength()));
  if (whole != 0) axis = axis * 4096.0f / whole;
  return whole;
}
}  // namespace

void CCollisionBody::SetBoxFromVertices(const vector3df& a, const vector3df& b, const vector3df& c,
                                        const vector3df& d) {
  const vector3df center = (a + b + c + d) / 4.0f;
  vector3df axisA = (a + b) / 2.0f - center;
  vector3df axisB = (a + c) / 2.0f - center;
  const float halfA = wholeHalfSize(axisA);
  const float halfB = wholeHalfSize(axisB);
  SetBox(center, axisA, axisB, halfA, halfB);
}
