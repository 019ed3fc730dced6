// The per-car update, the item state machine, the pick-up sphere, the culling pass and the
// turn towards the car.
#include <cmath>

#include "game/camera/Camera.h"
#include "game/objects/BaseSceneObjectLoops.h"
#include "game/objects/ObjectWorld.h"
#include "game/render/CustomAnimator.h"
#include "scene/ICameraSceneNode.h"
#include "scene/ISceneNode.h"

// Hands the virtual update, item and cull calls to member templates instantiated for
// BaseSceneObject, and skips the update and cull passes while the type has no items. Car position,
// heading, gear and race phase are asked from the current ObjectCars and ObjectWorld on each call,
// so nothing is cached here. The small helpers accept a missing animator, camera or camera node
// and answer not playing, a default vector or not in view.
bool objectloops::clipPlaying(const sAnimatedObjectItem* item) {
  return item->m_animator && !item->m_animator->isAnimEnded();
}

strova::core::vector3df objectloops::cameraEye(Camera* camera) {
  strova::scene::ICameraSceneNode* cameraNode = camera ? camera->GetCameraNode() : nullptr;
  return cameraNode ? cameraNode->getAbsolutePosition() : strova::core::vector3df();
}

bool objectloops::inView(Camera* camera, const strova::core::aabbox3df& box) {
  return camera && camera->IsInViewFrustrum(box);
}

strova::core::vector3df BaseSceneObject::askedCarPosition(RaceCar* car) const { return ObjectCars::Current().Position(car); }

int BaseSceneObject::askedRacePhase() const { return ObjectWorld::Current().RacePhase(); }

void BaseSceneObject::SceneObjUpdate(int type, int dt, RaceCar* car) {
  // Most types of a level have no items: they return before the pass is set up.
  if (!m_items.empty()) updateItemsAs<BaseSceneObject>(type, dt, car);
}

bool BaseSceneObject::SceneObjItemUpdate(unsigned record, int dt, sAnimatedObjectItem* item, RaceCar* car) {
  return updateItemAs<BaseSceneObject>(record, dt, item, car);
}

bool BaseSceneObject::SceneObjTestPickup(int, int record, sAnimatedObjectItem* item, RaceCar* car) {
  const int r = SceneObjGetRadius(record);
  // A radius of -1 marks a type without a pick-up sphere, so the test ends before any position is
  // read.
  if (r == -1) return false;
  const vec at = item->m_node ? item->m_node->getPosition() : SceneObjGetPosition(static_cast<unsigned>(record));
  // Both sides are squared, which spares a root; the comparison is strict, so a car exactly at the
  // limit does not pick up.
  const float limit = SquaredRadius(r);
  return limit > carPosition(car).getDistanceFromSQ(at);
}

void BaseSceneObject::SceneObjRotateToPlayer(int record, RaceCar* car) {
  sAnimatedObjectItem* item = SceneObjGetItem(static_cast<unsigned>(record));
  if (!item || !item->m_node) return;
  float theta = -ObjectCars::Current().Heading(car);
  if (ObjectCars::Current().Gear(car) == 0) theta += 3.1415927f;
  // A turn about Y alone, stored as a quaternion and therefore built from half the angle. With
  // heading 0 and gear 0, theta is pi and the result is about (0, 1, 0, 0), a half turn.
  item->m_node->setRotation(strova::core::quaternion(0, std::sin(theta / 2), 0, std::cos(theta / 2)));
}

void BaseSceneObject::SceneObjUpdateCull() {
  if (!m_items.empty()) updateCullAs<BaseSceneObject>();
}
