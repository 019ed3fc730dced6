/*
 * Moves a node round a circle whose position depends only on the time since StartTime, so skipped
 * frames cause no drift. init derives two unit axes, VecU and VecV, from Direction, and
 * animateNode combines them by cosine and sine.
 */
#include "scene/animators/CSceneNodeAnimatorFlyCircle.h"

#include <cmath>

#include "io/IAttributes.h"
#include "scene/ISceneNode.h"

namespace strova {
namespace scene {

CSceneNodeAnimatorFlyCircle::CSceneNodeAnimatorFlyCircle(unsigned int startTime, const core::vector3df& center,
                                                         float radius, float speed, const core::vector3df& direction)
    : Center(center), Direction(direction), Radius(radius), Speed(speed), StartTime(startTime) {
  init();
}

void CSceneNodeAnimatorFlyCircle::init() {
  Direction.normalize();
  // The helper vector must not be parallel to Direction: with Y at 0 the direction may lie along
  // X, so the Y axis is used. For (0, 1, 0) VecV is (0, 0, -1) and VecU is (-1, 0, 0), so the
  // circle starts on the -X side.
  if (Direction.Y == 0.0f)
    VecV = Direction.crossProduct(core::vector3df(0, 50, 0));
  else
    VecV = Direction.crossProduct(core::vector3df(50, 0, 0));
  VecV.normalize();
  VecU = Direction.crossProduct(VecV);
  VecU.normalize();
}

void CSceneNodeAnimatorFlyCircle::animateNode(ISceneNode* node, unsigned int timeMs) {
  if (!node) return;
  const float t = static_cast<float>(timeMs - StartTime) * Speed;
  node->setPosition(Center + (VecU * std::cos(t) + VecV * std::sin(t)) * Radius);
}

void CSceneNodeAnimatorFlyCircle::serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions*) const {
  out->addVector3d("Center", Center, false);
  out->addFloat("Radius", Radius, false);
  out->addFloat("Speed", Speed, false);
  out->addVector3d("Direction", Direction, false);
}

void CSceneNodeAnimatorFlyCircle::deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions*) {
  Center = in->getVector3d("Center");
  Radius = in->getFloat("Radius");
  Speed = in->getFloat("Speed");
  Direction = in->getVector3d("Direction");
  StartTime = 0;
  const float e = 0.000001f;
  if (std::fabs(Direction.X) <= e && std::fabs(Direction.Y) <= e && std::fabs(Direction.Z) <= e)
    Direction.set(0, 1, 0);
  else
    Direction.normalize();
  // The axes are not stored as attributes and must be rebuilt from the new direction.
  init();
}

ISceneNodeAnimator* CSceneNodeAnimatorFlyCircle::createClone() {
  return new CSceneNodeAnimatorFlyCircle(StartTime, Center, Radius, Speed, Direction);
}

}  // namespace scene
}  // namespace strova
