// Cylinder, cone, sphere and blob domains.
#include <cmath>
#include <cstdlib>

#include "os/RandomSources.h"
#include "ps/PDomain.h"

namespace strova {
namespace ps {

namespace {

const double kPi = 3.141592653589793;
const double kThirdPi = 1.0471975824055166;      // the stored pi / 3
const double kFourPi = 12.566370614359172;       // 4 pi
const double kFourThirdsPi = 4.1887903296220665;  // the stored 4 pi / 3
const float kTwoPiF = 2 * 3.1415927f;
const core::vector3df kHalf(0.5f, 0.5f, 0.5f);

// The point at axis share t and angle share of a round shape's ring of radius rho.
core::vector3df onRing(const SRoundShape& s, float t, float rho, float angleShare) {
  const float angle = angleShare * kTwoPiF;
  return s.Base + s.Axis * t + s.U * (rho * std::cos(angle)) + s.V * (rho * std::sin(angle));
}

}  // namespace

// The radii may come in either order; the larger becomes Outer, so Thickness is never negative.
void SRoundShape::set(const core::vector3df& base, const core::vector3df& axis, float r0, float r1) {
  Base = base;
  Axis = axis;
  Outer = r0 > r1 ? r0 : r1;
  Inner = r0 > r1 ? r1 : r0;
  Outer2 = Outer * Outer;
  Inner2 = Inner * Inner;
  Thickness = Outer - Inner;
  setBasis();
}

void SRoundShape::setBasis() {
  const float length2 = Axis.getLengthSQ();
  // A zero axis gets 0 instead of a division by zero. The cylinder test then sees t = 0 for every
  // point and compares its plain distance from Base with the radii.
  InverseAxis2 = length2 != 0 ? 1.0f / length2 : 0.0f;
  const core::vector3df n = Axis * std::sqrt(InverseAxis2);
  // The reference is X unless the axis nearly lies along X, where the projection below would leave
  // almost nothing to normalize.
  const core::vector3df r = std::fabs(n.X) > 0.999f ? core::vector3df(0, 1, 0) : core::vector3df(1, 0, 0);
  U = r - n * r.dotProduct(n);
  const float length = U.getLength();
  if (length != 0) U = U / length;
  // U and n are perpendicular unit vectors, so V needs no normalizing.
  V = U.crossProduct(n);
}

PDCylinder::PDCylinder(const core::vector3df& base, const core::vector3df& top, float r0, float r1) : Height(0) {
  Shape.set(base, top - base, r0, r1);
  // Equal radii leave a shell without volume, so Size is then the side area, otherwise the volume.
  // With length 2, radii 1 and 1 give 4 pi, and radii 2 and 1 give 6 pi.
  Thin = Shape.Inner == Shape.Outer;
  const double length = Shape.Axis.getLength();
  Shape.Size = Thin ? static_cast<float>(2 * length * kPi * Shape.Outer)
                    : static_cast<float>(length * kPi * (Shape.Outer2 - Shape.Inner2));
}

PDCylinder::PDCylinder(float height, float radius) : Height(height), Thin(false) {
  Shape.set(core::vector3df(0, -height / 2, 0), core::vector3df(0, height, 0), radius, 0);
  Shape.Size = static_cast<float>(std::fabs(height) * (kPi * Shape.Outer2));
}

bool PDCylinder::within(const core::vector3df& p) const {
  const core::vector3df d = p - Shape.Base;
  // t is the share of the axis at the point's projection. For axis (0, 4, 0) and d = (1, 1, 0) it
  // is 4 / 16 = 0.25, leaving e2 = 1.
  const float t = d.dotProduct(Shape.Axis) * Shape.InverseAxis2;
  if (t < 0 || t > 1) return false;
  const float e2 = (d - Shape.Axis * t).getLengthSQ();
  return Shape.Inner2 <= e2 && e2 <= Shape.Outer2;
}

core::vector3df PDCylinder::generate(PSRandom& random) const {
  // Separate statements fix the order of the draws, which C++ leaves open between function
  // arguments. A thin shape still uses up u3.
  const float u1 = random.Randf();
  const float u2 = random.Randf();
  const float u3 = random.Randf();
  return onRing(Shape, u1, Shape.Inner + u3 * Shape.Thickness, u2);
}

// The canonical cylinder of the stored height, then moved: repeated calls with the same
// matrix give the same cylinder.
void PDCylinder::transform(const core::CMatrix4<float>& m) {
  Shape.Base.set(0, -Height / 2, 0);
  Shape.Axis.set(0, Height, 0);
  // Must precede the rotations, since it rebuilds U and V from the unrotated axis.
  Shape.setBasis();
  m.transformVect(Shape.Base);
  m.rotateVect(Shape.Axis);
  m.rotateVect(Shape.U);
  m.rotateVect(Shape.V);
}

// Base holds the apex, so t runs from 0 there to 1 at the base, where the full radii apply.
PDCone::PDCone(const core::vector3df& apex, const core::vector3df& baseCentre, float r0, float r1) {
  Shape.set(apex, baseCentre - apex, r0, r1);
  Thin = Shape.Inner == Shape.Outer;
  const double length = Shape.Axis.getLength();
  if (Thin) {
    // Side area from the slant height, without the base disc: length 4 and radius 3 give slant 5
    // and 15 pi.
    Shape.Size = static_cast<float>(kPi * std::sqrt(length * length + Shape.Outer2) * Shape.Outer);
  } else {
    Shape.Size = static_cast<float>(Shape.Outer2 * kThirdPi * length) -
                 static_cast<float>(length * Shape.Inner2 * kThirdPi);
  }
}

bool PDCone::within(const core::vector3df& p) const {
  const core::vector3df d = p - Shape.Base;
  const float t = d.dotProduct(Shape.Axis) * Shape.InverseAxis2;
  if (t < 0 || t > 1) return false;
  const float e2 = (d - Shape.Axis * t).getLengthSQ();
  // Both limits shrink linearly to 0 at the apex; halfway down, an Outer of 2 allows a distance of
  // 1.
  const float inner = t * Shape.Inner, outer = t * Shape.Outer;
  return inner * inner <= e2 && e2 <= outer * outer;
}

core::vector3df PDCone::generate(PSRandom& random) const {
  const float u1 = random.Randf();
  const float u2 = random.Randf();
  const float u3 = random.Randf();
  const float rho = Shape.Inner + u3 * Shape.Thickness;
  // The ring is scaled by the same u1 that places it along the axis, which keeps the point inside
  // the cone.
  return onRing(Shape, u1, rho * u1, u2);
}

PDSphere::PDSphere(const core::vector3df& centre, float r0, float r1) : Centre(centre) {
  Outer = r0 > r1 ? r0 : r1;
  Inner = r0 > r1 ? r1 : r0;
  Outer2 = Outer * Outer;
  Inner2 = Inner * Inner;
  Thickness = Outer - Inner;
  Thin = Inner == Outer;
  Size = Thin ? static_cast<float>(Outer2 * kFourPi)
              : static_cast<float>(Outer2 * kFourThirdsPi * Outer) - static_cast<float>(Inner2 * kFourThirdsPi * Inner);
}

bool PDSphere::within(const core::vector3df& p) const {
  const float d2 = (p - Centre).getLengthSQ();
  return Inner2 <= d2 && d2 <= Outer2;
}

// A direction from a cube rejection loop, then a radius uniform between the two radii.
core::vector3df PDSphere::generate(PSRandom& random) const {
  core::vector3df w;
  // Dropping the cube's corners keeps directions even. Draws (0.9, 0.9, 0.5) give (0.4, 0.4, 0),
  // whose squared length 0.32 exceeds 0.25, so another three are taken.
  do {
    const float u1 = random.Randf();
    const float u2 = random.Randf();
    const float u3 = random.Randf();
    w = core::vector3df(u1, u2, u3) - kHalf;
  } while (w.getLengthSQ() > 0.25f);
  // A zero w stays zero, and the result is then Centre itself.
  if (w.getLengthSQ() != 0) w = w / w.getLength();
  if (Thin) return Centre + w * Outer;
  const float u4 = random.Randf();
  return Centre + w * (Inner + u4 * Thickness);
}

PDBlob::PDBlob(const core::vector3df& centre, float sigma) : Centre(centre), Sigma(sigma) {
  // The small term keeps a zero sigma from dividing by zero.
  const double k = 1.0 / (sigma + 1e-12);
  ExponentFactor = static_cast<float>(-0.5 * k * k);
  PeakFactor = static_cast<float>(0.3989423 * k);
}

// The answer is random: the Gaussian density at p is compared with a fresh draw scaled to 0..1, so
// the same point can pass once and fail later. With sigma 1 the centre passes about 40% of the
// time.
bool PDBlob::within(const core::vector3df& p) const {
  const float x = static_cast<float>(os::drawLrand48()) * 4.656613e-10f;
  return std::exp((p - Centre).getLengthSQ() * ExponentFactor) * PeakFactor > x;
}

core::vector3df PDBlob::generate(PSRandom& random) const { return Centre + random.NRandVec(Sigma); }

}  // namespace ps
}  // namespace strova
