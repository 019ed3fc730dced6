#include "scene/animators/CSceneNodeAnimatorRotation.h"

#include <cmath>

#include "io/IAttributes.h"
#include "scene/ISceneNode.h"

namespace strova {
namespace scene {

namespace {

// The Hamilton product a·b: b's rotation first, then a's.
core::quaternion product(const core::quaternion& a, const core::quaternion& b) {
  return core::quaternion(a.W * b.X + a.X * b.W + a.Y * b.Z - a.Z * b.Y,
                          a.W * b.Y - a.X * b.Z + a.Y * b.W + a.Z * b.X,
                          a.W * b.Z + a.X * b.Y - a.Y * b.X + a.Z * b.W,
                          a.W * b.W - a.X * b.X - a.Y * b.Y - a.Z * b.Z);
}

// The unit rotation q taken f times: the same axis, f times the angle.
core::quaternion power(core::quaternion q, float f) {
  const float length = std::sqrt(q.dotProduct(q));
  if (length == 0.0f) return core::quaternion();
  q *= 1.0f / length;
  if (q.W < 0) q *= -1.0f;  // the shorter way round
  // The half angle from the vector part's length: acos of W loses it for small turns.
  const double s = std::sqrt(static_cast<double>(q.X) * q.X + static_cast<double>(q.Y) * q.Y +
                             static_cast<double>(q.Z) * q.Z);
  if (s == 0.0) return core::quaternion();
  const double half = std::atan2(s, static_cast<double>(q.W));
  const double k = std::sin(half * f) / s;
  return core::quaternion(static_cast<float>(q.X * k), static_cast<float>(q.Y * k), static_cast<float>(q.Z * k),
                          static_cast<float>(std::cos(half * f)));
}

}  // namespace

CSceneNodeAnimatorRotation::CSceneNodeAnimatorRotation(unsigned int startTime, const core::quaternion& rotation)
    : Rotation(rotation), StartTime(startTime) {}

void CSceneNodeAnimatorRotation::animateNode(ISceneNode* node, unsigned int timeMs) {
  if (!node || timeMs == StartTime) return;
  const float f = static_cast<float>(timeMs - StartTime) / 10.0f;
  // Adding quaternions component by component grows them and stops the turning; the node
  // turns by f steps of the rotation instead and stays of unit length.
  core::quaternion turned = product(power(Rotation, f), node->getRotation());
  turned.normalize();
  node->setRotation(turned);
  StartTime = timeMs;
}

void CSceneNodeAnimatorRotation::serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions*) const {
  out->addQuaternion("Rotation", Rotation, false);
}

void CSceneNodeAnimatorRotation::deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions*) {
  Rotation = in->getQuaternion("Rotation");
}

ISceneNodeAnimator* CSceneNodeAnimatorRotation::createClone() {
  return new CSceneNodeAnimatorRotation(StartTime, Rotation);
}

}  // namespace scene
}  // namespace strova
