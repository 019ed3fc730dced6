/*
 * Creates scene node animators from a type value or a type name, each with fixed starting
 * parameters, and attaches them to the target node when there is one. Creation by name looks the
 * name up in a table and then takes the same path as creation by type. The remaining methods list
 * the creatable types by index, using that same table, so its order ties names, indices and enum
 * values together.
 */
#include "scene/animators/CDefaultSceneNodeAnimatorFactory.h"

#include <cstring>
#include <vector>

#include "gui/ICursorControl.h"
#include "os/Timer.h"
#include "scene/animators/CSceneNodeAnimatorCameraFPS.h"
#include "scene/animators/CSceneNodeAnimatorCameraMaya.h"
#include "scene/animators/CSceneNodeAnimatorCollisionResponse.h"
#include "scene/animators/CSceneNodeAnimatorDelete.h"
#include "scene/animators/CSceneNodeAnimatorFlyCircle.h"
#include "scene/animators/CSceneNodeAnimatorFlyStraight.h"
#include "scene/animators/CSceneNodeAnimatorFollowSpline.h"
#include "scene/animators/CSceneNodeAnimatorRotation.h"
#include "scene/animators/CSceneNodeAnimatorTexture.h"
#include "scene/ISceneNode.h"

namespace strova {
namespace scene {

// A name's position is cast straight to its enum value, so the order must follow
// E_SCENE_NODE_ANIMATOR_TYPE. The closing null ends the search in getTypeFromName.
const char* const SceneNodeAnimatorTypeNames[] = {"flyCircle", "flyStraight",       "followSpline",
                                                  "rotation",  "texture",           "deletion",
                                                  "collisionResponse", "cameraFPS", "cameraMaya",
                                                  nullptr};

CDefaultSceneNodeAnimatorFactory::CDefaultSceneNodeAnimatorFactory(CSceneManager* manager,
                                                                   gui::ICursorControl* cursorControl)
    : Manager(manager), CursorControl(cursorControl) {
  // The reference taken here is given back in the destructor; Manager is stored without one.
  if (CursorControl) CursorControl->grab();
}

CDefaultSceneNodeAnimatorFactory::~CDefaultSceneNodeAnimatorFactory() {
  if (CursorControl) CursorControl->drop();
}

ISceneNodeAnimator* CDefaultSceneNodeAnimatorFactory::createSceneNodeAnimator(E_SCENE_NODE_ANIMATOR_TYPE type,
                                                                              ISceneNode* target) {
  ISceneNodeAnimator* animator = nullptr;
  switch (type) {
    case ESNAT_FLY_CIRCLE:
      // Time-based animators receive the timer's value at creation, so their motion counts from
      // now and not from zero.
      animator = new CSceneNodeAnimatorFlyCircle(os::Timer::getTime(), core::vector3df(0, 0, 0), 10.0f, 0.001f,
                                                 core::vector3df(0, 1, 0));
      break;
    case ESNAT_FLY_STRAIGHT:
      animator = new CSceneNodeAnimatorFlyStraight(core::vector3df(0, 0, 0), core::vector3df(100, 100, 100), 10000,
                                                   true, os::Timer::getTime());
      break;
    case ESNAT_FOLLOW_SPLINE:
      animator = new CSceneNodeAnimatorFollowSpline(0, {core::vector3df(0, 0, 0), core::vector3df(10, 5, 10)}, 1.0f,
                                                    0.5f);
      break;
    case ESNAT_ROTATION:
      // A turn of 0.3 radians about X every 10 ms.
      animator = new CSceneNodeAnimatorRotation(os::Timer::getTime(), core::quaternion(0.14943814f, 0, 0, 0.9887711f));
      break;
    case ESNAT_TEXTURE:
      // The texture list starts empty.
      animator = new CSceneNodeAnimatorTexture({}, 250, true, os::Timer::getTime());
      break;
    case ESNAT_DELETION:
      // The time passed is absolute: with the timer at 2000, it is 7000.
      animator = new CSceneNodeAnimatorDelete(Manager, os::Timer::getTime() + 5000);
      break;
    case ESNAT_COLLISION_RESPONSE:
      // The target goes to the constructor as well as to addAnimator below, and it may be null in
      // this call; the argument before it is passed as null.
      animator = new CSceneNodeAnimatorCollisionResponse(Manager, nullptr, target, core::vector3df(30, 60, 30),
                                                         core::vector3df(0, -100, 0), core::vector3df(0, 0, 0),
                                                         0.0005f);
      break;
    case ESNAT_CAMERA_FPS:
      animator = new CSceneNodeAnimatorCameraFPS(CursorControl, 100.0f, 500.0f, 0.0f, nullptr, 0, false);
      break;
    case ESNAT_CAMERA_MAYA:
      animator = new CSceneNodeAnimatorCameraMaya(CursorControl, -1500.0f, 200.0f, 1500.0f);
      break;
    default:
      // Returning here keeps an unsupported type from reaching addAnimator with a null animator.
      return nullptr;
  }
  // Without a target the animator is still created and returned, attached to nothing.
  if (target) target->addAnimator(animator);
  return animator;
}

ISceneNodeAnimator* CDefaultSceneNodeAnimatorFactory::createSceneNodeAnimator(const char* typeName,
                                                                              ISceneNode* target) {
  // An unmatched name becomes ESNAT_UNKNOWN and so yields null, leaving the target untouched.
  return createSceneNodeAnimator(getTypeFromName(typeName), target);
}

E_SCENE_NODE_ANIMATOR_TYPE CDefaultSceneNodeAnimatorFactory::getTypeFromName(const char* name) const {
  // Checked first because strcmp must not be given a null pointer.
  if (!name) return ESNAT_UNKNOWN;
  // The match is exact and case-sensitive: "rotation" gives 3, while "Rotation" gives
  // ESNAT_UNKNOWN.
  for (int i = 0; SceneNodeAnimatorTypeNames[i]; ++i)
    if (std::strcmp(SceneNodeAnimatorTypeNames[i], name) == 0) return static_cast<E_SCENE_NODE_ANIMATOR_TYPE>(i);
  return ESNAT_UNKNOWN;
}

E_SCENE_NODE_ANIMATOR_TYPE CDefaultSceneNodeAnimatorFactory::getCreateableSceneNodeAnimatorType(
    unsigned int index) const {
  // The last of the nine names has index 8; a new type needs this bound raised here and in both
  // name getters.
  return index <= 8 ? static_cast<E_SCENE_NODE_ANIMATOR_TYPE>(index) : ESNAT_UNKNOWN;
}

const char* CDefaultSceneNodeAnimatorFactory::getCreateableSceneNodeAnimatorTypeName(unsigned int index) const {
  return index <= 8 ? SceneNodeAnimatorTypeNames[index] : nullptr;
}

const char* CDefaultSceneNodeAnimatorFactory::getCreateableSceneNodeAnimatorTypeName(
    E_SCENE_NODE_ANIMATOR_TYPE type) const {
  // As an unsigned number a negative type value becomes very large, so the single upper bound
  // rejects it too and no index before the table is read.
  const unsigned int index = static_cast<unsigned int>(type);
  return index <= 8 ? SceneNodeAnimatorTypeNames[index] : nullptr;
}

}  // namespace scene
}  // namespace strova
