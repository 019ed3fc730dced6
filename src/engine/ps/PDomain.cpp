// Point, line and box domains.
#include "ps/PDomain.h"

#include <algorithm>
#include <cmath>

namespace strova {
namespace ps {

bool PDPoint::within(const core::vector3df& p) const { return p == Point; }

core::vector3df PDPoint::generate(PSRandom&) const { return Point; }

// Only the translation is used, and it is added to the current point, so repeated calls
// accumulate.
void PDPoint::transform(const core::CMatrix4<float>& m) { Point += m.getTranslation(); }

PDLine::PDLine(const core::vector3df& start, const core::vector3df& end)
    : Start(start), Offset(end - start), Direction(end - start), Length((end - start).getLength()) {
  // A zero-length line keeps its zero offset as Direction, which avoids dividing by zero.
  if (Length != 0) Direction = Offset / Length;
}

bool PDLine::within(const core::vector3df& p) const {
  if (Length == 0) return false;
  const core::vector3df d = p - Start;
  return std::fabs(d.dotProduct(Direction) - d.getLength()) / Length < 1e-7f;
}

core::vector3df PDLine::generate(PSRandom& random) const {
  const float u = random.Randf();
  // Start (1, 0, 0), end (5, 0, 0) and u = 0.25 give (2, 0, 0).
  return Start + Offset * u;
}

void PDLine::transform(const core::CMatrix4<float>& m) {
  // Start is a position and takes the translation; Offset and Direction are vectors and are only
  // rotated.
  m.transformVect(Start);
  m.rotateVect(Offset);
  m.rotateVect(Direction);
}

// Sorting each coordinate gives Corner <= FarCorner, which within relies on: (4, 0, 0) and (0, 2,
// 1) become (0, 0, 0) and (4, 2, 1), with SizeSum 7.
PDBox::PDBox(const core::vector3df& a, const core::vector3df& b)
    : Corner(std::min(a.X, b.X), std::min(a.Y, b.Y), std::min(a.Z, b.Z)),
      FarCorner(std::max(a.X, b.X), std::max(a.Y, b.Y), std::max(a.Z, b.Z)) {
  SizeVector = FarCorner - Corner;
  Extents[0] = SizeVector.X;
  Extents[1] = SizeVector.Y;
  Extents[2] = SizeVector.Z;
  Axis[0].set(SizeVector.X, 0, 0);
  Axis[1].set(0, SizeVector.Y, 0);
  Axis[2].set(0, 0, SizeVector.Z);
  SizeSum = SizeVector.X + SizeVector.Y + SizeVector.Z;
}

// Extents are taken as given, without sorting, so they must not be negative.
PDBox::PDBox(float a, float b, float c)
    : Corner(-a / 2, -b / 2, -c / 2), FarCorner(a / 2, b / 2, c / 2), SizeVector(a, b, c), SizeSum(c + (a + b)) {
  Extents[0] = a;
  Extents[1] = b;
  Extents[2] = c;
  Axis[0].set(a, 0, 0);
  Axis[1].set(0, b, 0);
  Axis[2].set(0, 0, c);
}

bool PDBox::within(const core::vector3df& p) const {
  // Points on the faces count as inside.
  return Corner.X <= p.X && p.X <= FarCorner.X && Corner.Y <= p.Y && p.Y <= FarCorner.Y && Corner.Z <= p.Z &&
         p.Z <= FarCorner.Z;
}

core::vector3df PDBox::generate(PSRandom& random) const {
  const float u1 = random.Randf();
  const float u2 = random.Randf();
  const float u3 = random.Randf();
  // Adding fractions of the edge vectors works for a turned box too, since transform turns Axis
  // along with the corner.
  return Corner + Axis[0] * u1 + Axis[1] * u2 + Axis[2] * u3;
}

// Earlier placement is dropped: the box is the centred one of its extents, then moved.
void PDBox::transform(const core::CMatrix4<float>& m) {
  // Starting again from Extents keeps repeated calls from accumulating.
  Corner.set(-Extents[0] / 2, -Extents[1] / 2, -Extents[2] / 2);
  FarCorner.set(Extents[0] / 2, Extents[1] / 2, Extents[2] / 2);
  m.transformVect(Corner);
  m.transformVect(FarCorner);
  // Matrix elements 0-2, 4-6 and 8-10 are the images of the unit axes, scale included; times the
  // extents they give the moved edges.
  for (int i = 0; i < 3; ++i) Axis[i] = core::vector3df(m[4 * i], m[4 * i + 1], m[4 * i + 2]) * Extents[i];
  SizeVector = FarCorner - Corner;
}

}  // namespace ps
}  // namespace strova
