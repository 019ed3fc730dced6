/*
 * Derives a body's axes, world box, corner and wheel points and radius from its centre, rotation
 * and extents. The owner writes those inputs and raises dirty flags; ComputeCollisionBody then
 * redoes the parts tied to the raised flags and clears them all. GetClosestContactPoint reads the
 * stored corners, so it answers for the pose last computed.
 */
#include "game/collision/CCollidable.h"

#include <cmath>

using strova::core::vector3df;

// Each group of three is one axis of the turned body, in the order side, up, forward; zero angles
// give (1, 0, 0), (0, 1, 0) and (0, 0, 1).
void ComputeEulerRotation(const vector3df& angles, float out[9]) {
  const double cr = std::cos(static_cast<double>(angles.X)), sr = std::sin(static_cast<double>(angles.X));
  const double cp = std::cos(static_cast<double>(angles.Y)), sp = std::sin(static_cast<double>(angles.Y));
  const double cy = std::cos(static_cast<double>(angles.Z)), sy = std::sin(static_cast<double>(angles.Z));
  out[0] = static_cast<float>(cp * cy);
  out[1] = static_cast<float>(cp * sy);
  out[2] = static_cast<float>(-sp);
  out[3] = static_cast<float>(sr * sp * cy - cr * sy);
  out[4] = static_cast<float>(sr * sp * sy + cr * cy);
  out[5] = static_cast<float>(sr * cp);
  out[6] = static_cast<float>(cr * sp * cy + sr * sy);
  out[7] = static_cast<float>(cr * sp * sy - sr * cy);
  out[8] = static_cast<float>(cr * cp);
}

// All flags start raised, so the first ComputeCollisionBody replaces the axes, box, points and
// radius set here.
CCollidable::CCollidable()
    : m_dirtyFlags(0xffff),
      m_box(-1, -1, -1, 1, 1, 1),
      m_radius(0),
      m_extentFront(0),
      m_extentBack(0),
      m_extentSidePos(0),
      m_extentSideNeg(0),
      m_extentUp(0),
      m_wheelFront(0),
      m_wheelBack(0),
      m_wheelSidePos(0),
      m_wheelSideNeg(0),
      m_wallPrediction(),
      m_axisForward(0, 0, -1),
      m_axisSide(1, 0, 0),
      m_axisUp(0, 1, 0),
      m_center(0, 0, 0),
      m_rotation(0, 0, 0),
      m_rotationOffset(0, 0, 0) {
  for (int i = 0; i < 4; ++i) {
    m_contactPoints[i].set(0, 0, 0);
    m_wallPoints[i].set(0, 0, 0);
    m_wheelPoints[i].set(0, 0, 0);
    m_floorGroups[i] = 0;
    m_floorColors[i].set(1, 1, 1);
    m_floorNavLines[i] = 0;
    m_floorFound[i] = true;
  }
}

CCollidable::~CCollidable() {}

void CCollidable::ComputeCollisionBody() {
  const uint32_t flags = m_dirtyFlags;
  const vector3df& c = m_center;
  // The axes come first because the box and the points below are built from them.
  if (flags & DIRTY_ROTATION) {
    float m[9];
    ComputeEulerRotation(m_rotation + m_rotationOffset, m);
    m_axisSide.set(m[0], m[1], m[2]);
    m_axisUp.set(m[3], m[4], m[5]);
    m_axisForward.set(m[6], m[7], m[8]);
  }
  const vector3df& F = m_axisForward;
  const vector3df& S = m_axisSide;
  if (flags & (DIRTY_SIZE | DIRTY_POSITION | DIRTY_ROTATION)) {
    const vector3df frontPos = c + F * m_extentFront + S * m_extentSidePos;
    // Restarting from the centre drops the old pose; otherwise the box could only grow.
    m_box.reset(c);
    m_box.addInternalPoint(frontPos);
    m_box.addInternalPoint(c + F * m_extentFront - S * m_extentSideNeg);
    m_box.addInternalPoint(c - F * m_extentBack + S * m_extentSidePos);
    m_box.addInternalPoint(c - F * m_extentBack - S * m_extentSideNeg);
    // Only the front positive-side corner is raised by the height.
    m_box.addInternalPoint(frontPos + m_axisUp * m_extentUp);
  }
  if (flags & (DIRTY_WHEELS | DIRTY_POSITION | DIRTY_ROTATION)) {
    const float along[4] = {m_extentFront, m_extentFront, -m_extentBack, -m_extentBack};
    const float across[4] = {m_extentSidePos, -m_extentSideNeg, m_extentSidePos, -m_extentSideNeg};
    for (int i = 0; i < 4; ++i) {
      // Corners stay at the centre's height however the body tilts, taking only X and Z from the
      // axes; the wheel points below follow the full tilt.
      m_contactPoints[i].set(c.X + along[i] * F.X + across[i] * S.X, c.Y, c.Z + along[i] * F.Z + across[i] * S.Z);
      m_wallPoints[i] = m_contactPoints[i];
    }
    m_wheelPoints[0] = c + F * m_wheelFront + S * m_wheelSidePos;
    m_wheelPoints[1] = c + F * m_wheelFront - S * m_wheelSideNeg;
    m_wheelPoints[2] = c - F * m_wheelBack + S * m_wheelSidePos;
    m_wheelPoints[3] = c - F * m_wheelBack - S * m_wheelSideNeg;
  }
  if (flags & DIRTY_SIZE) {
    const float along = m_extentFront > m_extentBack ? m_extentFront : m_extentBack;
    const float across = m_extentSidePos > m_extentSideNeg ? m_extentSidePos : m_extentSideNeg;
    // The larger extent of each pair makes the sphere about the centre reach the farthest corner:
    // front 3, back 2, sides 4 and height 12 give 13. Moving or turning doesn't change it.
    m_radius = std::sqrt(along * along + across * across + m_extentUp * m_extentUp);
  }
  m_dirtyFlags = 0;
}

int CCollidable::GetClosestContactPoint(const vector3df& p) const {
  int best = 0;
  float bestDistance = p.getDistanceFromSQ(m_contactPoints[0]);
  for (int i = 1; i < 4; ++i) {
    const float d = p.getDistanceFromSQ(m_contactPoints[i]);
    // Squared distances sort like real ones, so no root is needed.
    if (d < bestDistance) {
      bestDistance = d;
      best = i;
    }
  }
  return best;
}
