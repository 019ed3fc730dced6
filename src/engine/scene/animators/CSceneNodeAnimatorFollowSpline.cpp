/*
 * Evaluates a cardinal-style spline straight from the clock: animateNode turns the elapsed time
 * into a segment and a fraction, then blends four neighbouring points into a position. No progress
 * is kept between passes, so a skipped frame causes no drift. Saving and loading agree on point
 * names numbered from 1, and loading replaces the whole list.
 */
#include "scene/animators/CSceneNodeAnimatorFollowSpline.h"

#include <cmath>

#include "io/IAttributes.h"
#include "scene/ISceneNode.h"
#include "scene/animators/NumberedAttributeName.h"

namespace strova {
namespace scene {

namespace {

// An index one step outside 0 .. n - 1 brought back onto the closed path.
unsigned int wrapped(int index, int n) {
  // One correction is enough for the indices animateNode passes, -1 to n + 1 with n at least 2:
  // for n = 4, -1 becomes 3 and 5 becomes 1.
  if (index < 0) index += n;
  if (index >= n) index -= n;
  return static_cast<unsigned int>(index);
}

}  // namespace

CSceneNodeAnimatorFollowSpline::CSceneNodeAnimatorFollowSpline(unsigned int startTime,
                                                               const std::vector<core::vector3df>& points,
                                                               float speed, float tightness)
    : Points(points), Speed(speed), Tightness(tightness), StartTime(startTime) {}

void CSceneNodeAnimatorFollowSpline::animateNode(ISceneNode* node, unsigned int timeMs) {
  if (!node || Points.empty()) return;
  // A single point has no segment, and with n = 1 the index at + 2 would still be out of range
  // after wrapping.
  if (Points.size() == 1) {
    node->setPosition(Points[0]);
    return;
  }
  const int n = static_cast<int>(Points.size());
  // At speed 1, 2500 ms after the start give dt = 2.5: segment 2, u = 0.5. With four points the
  // node is halfway from Points[2] to Points[3], and p3 wraps to Points[0].
  const float dt = static_cast<float>(timeMs - StartTime) * Speed * 0.001f;
  const float whole = std::floor(dt);
  const unsigned int i = static_cast<unsigned int>(static_cast<int>(whole)) % static_cast<unsigned int>(n);
  const float u = dt - whole;
  const int at = static_cast<int>(i);
  const core::vector3df& p0 = Points[wrapped(at - 1, n)];
  const core::vector3df& p1 = Points[i];
  const core::vector3df& p2 = Points[wrapped(at + 1, n)];
  const core::vector3df& p3 = Points[wrapped(at + 2, n)];
  const float u2 = u * u, u3 = u2 * u;
  // At u = 0 only h1 is 1 and the rest are 0; at u = 1 only h2 is, so the curve passes exactly
  // through its points.
  const float h1 = 2.0f * u3 - 3.0f * u2 + 1.0f;
  const float h2 = -2.0f * u3 + 3.0f * u2;
  const float h3 = u3 - 2.0f * u2 + u;
  const float h4 = u3 - u2;
  // The tangent at a point comes from its two neighbours, so this segment's t2 equals the next
  // one's t1 and the direction does not jump there.
  const core::vector3df t1 = (p2 - p0) * Tightness;
  const core::vector3df t2 = (p3 - p1) * Tightness;
  node->setPosition(p1 * h1 + p2 * h2 + t1 * h3 + t2 * h4);
}

void CSceneNodeAnimatorFollowSpline::serializeAttributes(io::IAttributes* out,
                                                         io::SAttributeReadWriteOptions* options) const {
  out->addFloat("Speed", Speed, false);
  out->addFloat("Tightness", Tightness, false);
  unsigned int number = 1;
  for (const core::vector3df& p : Points) out->addVector3d(numberedAttributeName("Point", number++).c_str(), p, false);
  if (options && (options->Flags & kAttributeEditorSlot))
    out->addVector3d(numberedAttributeName("Point", number).c_str(), core::vector3df(0, 0, 0), false);
}

void CSceneNodeAnimatorFollowSpline::deserializeAttributes(io::IAttributes* in,
                                                           io::SAttributeReadWriteOptions* options) {
  Speed = in->getFloat("Speed");
  Tightness = in->getFloat("Tightness");
  Points.clear();
  // Reading ends at the first missing number: Point1, Point2 and Point4 load as two points.
  for (unsigned int number = 1;; ++number) {
    const core::stringc name = numberedAttributeName("Point", number);
    if (!in->existsAttribute(name.c_str())) break;
    Points.push_back(in->getVector3d(name.c_str()));
  }
  // The editor's empty slot, at most twice, never below two points.
  if (options && (options->Flags & kAttributeEditorSlot))
    for (int k = 0; k < 2; ++k)
      if (Points.size() > 2 && Points.back() == core::vector3df(0, 0, 0)) Points.pop_back();
}

ISceneNodeAnimator* CSceneNodeAnimatorFollowSpline::createClone() {
  return new CSceneNodeAnimatorFollowSpline(StartTime, Points, Speed, Tightness);
}

}  // namespace scene
}  // namespace strova
