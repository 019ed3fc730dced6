/*
 * Moves a node from Start to End at constant speed, once or in a loop, with the position computed
 * afresh from the elapsed time. The direction, length and speed are derived values, so
 * recalculateImidiateValues must run after Start, End or TimeForWay changes.
 */
#include "scene/animators/CSceneNodeAnimatorFlyStraight.h"

#include <cmath>

#include "io/IAttributes.h"
#include "scene/ISceneNode.h"

namespace strova {
namespace scene {

CSceneNodeAnimatorFlyStraight::CSceneNodeAnimatorFlyStraight(const core::vector3df& start,
                                                             const core::vector3df& end, unsigned int timeForWay,
                                                             bool loop, unsigned int startTime)
    : Start(start), End(end), StartTime(startTime), TimeForWay(timeForWay), Loop(loop) {
  recalculateImidiateValues();
}

void CSceneNodeAnimatorFlyStraight::recalculateImidiateValues() {
  Vector = End - Start;
  WayLength = static_cast<float>(std::sqrt(static_cast<double>(Vector.getLengthSQ())));
  // Equal end points leave a zero vector, which has no direction to normalize.
  if (WayLength != 0.0f) Vector.normalize();
  // Units per millisecond: 100 units in 2000 ms gives 0.05. The value for a zero TimeForWay is
  // never used, as animateNode returns first.
  TimeFactor = WayLength / static_cast<float>(TimeForWay);
}

void CSceneNodeAnimatorFlyStraight::animateNode(ISceneNode* node, unsigned int timeMs) {
  if (!node) return;
  const unsigned int elapsed = timeMs - StartTime;
  // A way of no time is flown at once, looping or not.
  if (TimeForWay == 0 || (!Loop && elapsed >= TimeForWay)) {
    node->setPosition(End);
    return;
  }
  // At 2500 ms of a 2000 ms loop t is 500, which is 25 units along; at exactly 2000 the node is
  // back at Start.
  const float t = std::fmod(static_cast<float>(elapsed), static_cast<float>(TimeForWay));
  node->setPosition(Start + Vector * (t * TimeFactor));
}

void CSceneNodeAnimatorFlyStraight::serializeAttributes(io::IAttributes* out,
                                                        io::SAttributeReadWriteOptions*) const {
  out->addVector3d("Start", Start, false);
  out->addVector3d("End", End, false);
  out->addInt("TimeForWay", static_cast<int>(TimeForWay), false);
  out->addBool("Loop", Loop, false);
}

void CSceneNodeAnimatorFlyStraight::deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions*) {
  Start = in->getVector3d("Start");
  End = in->getVector3d("End");
  TimeForWay = static_cast<unsigned int>(in->getInt("TimeForWay"));
  Loop = in->getBool("Loop");
  recalculateImidiateValues();
}

ISceneNodeAnimator* CSceneNodeAnimatorFlyStraight::createClone() {
  return new CSceneNodeAnimatorFlyStraight(Start, End, TimeForWay, Loop, StartTime);
}

}  // namespace scene
}  // namespace strova
