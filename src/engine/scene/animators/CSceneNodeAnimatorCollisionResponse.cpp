/*
 * Replays the node's movement since the last pass as an ellipsoid sweep and puts the node where
 * the sweep ends. Whatever moved the node in between, such as another animator, shows up as the
 * difference from LastPosition; movement made after this pass is handled on the next one. Gravity
 * is added as a second push that grows while the node falls.
 */
#include "scene/animators/CSceneNodeAnimatorCollisionResponse.h"

#include "io/IAttributes.h"
#include "os/Timer.h"
#include "scene/select/CSceneCollisionManager.h"
#include "scene/CSceneManager.h"
#include "scene/ESceneNodeTypes.h"
#include "scene/ICameraSceneNode.h"
#include "scene/ITriangleSelector.h"

namespace strova {
namespace scene {

CSceneNodeAnimatorCollisionResponse::CSceneNodeAnimatorCollisionResponse(
    CSceneManager* manager, ITriangleSelector* world, ISceneNode* object, const core::vector3df& ellipsoidRadius,
    const core::vector3df& gravityPerSecond, const core::vector3df& ellipsoidTranslation, float slidingSpeed)
    : Radius(ellipsoidRadius),
      Gravity(gravityPerSecond * 0.001f),
      Translation(ellipsoidTranslation),
      World(world),
      Object(nullptr),
      SceneManager(manager),
      LastTime(0),
      FallingStartTime(0),
      SlidingSpeed(slidingSpeed),
      Falling(false),
      IsCamera(false),
      AnimateCameraTarget(true) {
  if (World) World->grab();
  // Also fills LastPosition and the timers; the object is borrowed, not grabbed.
  setNode(object);
}

CSceneNodeAnimatorCollisionResponse::~CSceneNodeAnimatorCollisionResponse() {
  if (World) World->drop();
}

void CSceneNodeAnimatorCollisionResponse::setNode(ISceneNode* node) {
  Object = node;
  if (node) {
    LastPosition = node->getPosition();
    IsCamera = node->getType() == ESNT_CAMERA;
  }
  LastTime = FallingStartTime = os::Timer::getTime();
}

void CSceneNodeAnimatorCollisionResponse::setWorld(ITriangleSelector* world) {
  Falling = false;
  LastTime = FallingStartTime = os::Timer::getTime();
  // The new world is grabbed before the old one is dropped, so passing the current world again
  // cannot free it.
  if (world) world->grab();
  if (World) World->drop();
  World = world;
}

void CSceneNodeAnimatorCollisionResponse::animateNode(ISceneNode* node, unsigned int timeMs) {
  // A different node is only bound on this pass, because there is no earlier position to measure
  // its movement from.
  if (node != Object) {
    setNode(node);
    return;
  }
  if (!World || !Object) return;
  const unsigned int previous = LastTime;
  LastTime = timeMs;
  const core::vector3df position = Object->getPosition();
  const core::vector3df velocity = position - LastPosition;
  // While falling, the push grows with the time fallen: a 16 ms pass 100 ms into a fall gives a
  // factor of 1600. On the ground plain Gravity still applies, so a resting node is tested and a
  // missing floor is noticed.
  const float factor = Falling ? static_cast<float>((timeMs - previous) * (timeMs - FallingStartTime)) : 1.0f;
  const core::vector3df force = Gravity * factor;
  const core::vector3df move = velocity + force;
  if (move.X != 0.0f || move.Y != 0.0f || move.Z != 0.0f) {
    bool falling = false;
    // The ellipsoid's centre is the node's position minus Translation, which is added back to the
    // result.
    const core::vector3df result = SceneManager->getSceneCollisionManager()->getCollisionResultPosition(
        World, LastPosition - Translation, Radius, velocity, RefTriangle, falling, SlidingSpeed, force);
    const core::vector3df moved = result + Translation;
    if (falling) {
      // Set only on the pass where the fall begins, so the fall time keeps counting from there.
      if (!Falling) FallingStartTime = timeMs;
      Falling = true;
    } else {
      Falling = false;
    }
    Object->setPosition(moved);
  }
  if (AnimateCameraTarget && IsCamera) {
    ICameraSceneNode* camera = static_cast<ICameraSceneNode*>(Object);
    // This is how far the collision changed the intended move. A move from X 0 to 10 stopped at 7
    // gives 7 - 0 - 10 = -3, so the target shifts by -3 and the view direction holds. It must run
    // before LastPosition is updated.
    const core::vector3df correction = Object->getPosition() - LastPosition - velocity;
    camera->setTarget(camera->getTarget() + correction);
  }
  LastPosition = Object->getPosition();
}

void CSceneNodeAnimatorCollisionResponse::serializeAttributes(io::IAttributes* out,
                                                              io::SAttributeReadWriteOptions*) const {
  out->addVector3d("Radius", Radius, false);
  out->addVector3d("Gravity", Gravity, false);
  out->addVector3d("Translation", Translation, false);
  out->addBool("AnimateCameraTarget", AnimateCameraTarget, false);
}

void CSceneNodeAnimatorCollisionResponse::deserializeAttributes(io::IAttributes* in,
                                                                io::SAttributeReadWriteOptions*) {
  Radius = in->getVector3d("Radius");
  Gravity = in->getVector3d("Gravity");
  Translation = in->getVector3d("Translation");
  AnimateCameraTarget = in->getBool("AnimateCameraTarget");
}

ISceneNodeAnimator* CSceneNodeAnimatorCollisionResponse::createClone() {
  // Cancels the constructor's 0.001 scaling.
  return new CSceneNodeAnimatorCollisionResponse(SceneManager, World, Object, Radius, Gravity * 1000.0f, Translation,
                                                 SlidingSpeed);
}

}  // namespace scene
}  // namespace strova
