// Collision response: each pass the node's own movement since the last pass plus gravity
// goes through the scene collision manager as an ellipsoid moving through the world's
// triangles; the node ends where the ellipsoid ends. A camera's target moves with the
// correction. Without a world nothing happens.
#pragma once

#include "core/triangle3d.h"
#include "scene/animators/ISceneNodeAnimatorCollisionResponse.h"

namespace strova {
namespace scene {

class CSceneManager;
class ISceneNode;

class CSceneNodeAnimatorCollisionResponse : public ISceneNodeAnimatorCollisionResponse {
 public:
  // gravityPerSecond is stored per millisecond (× 0.001).
  CSceneNodeAnimatorCollisionResponse(CSceneManager* manager, ITriangleSelector* world, ISceneNode* object,
                                      const core::vector3df& ellipsoidRadius,
                                      const core::vector3df& gravityPerSecond,
                                      const core::vector3df& ellipsoidTranslation, float slidingSpeed);
  ~CSceneNodeAnimatorCollisionResponse() override;

  void animateNode(ISceneNode* node, unsigned int timeMs) override;
  // "Radius", "Gravity" (stored units), "Translation", "AnimateCameraTarget".
  void serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options) const override;
  void deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options) override;
  ISceneNodeAnimator* createClone() override;
  E_SCENE_NODE_ANIMATOR_TYPE getType() const override { return ESNAT_COLLISION_RESPONSE; }

  bool isFalling() const override { return Falling; }
  void setEllipsoidRadius(const core::vector3df& radius) override { Radius = radius; }
  core::vector3df getEllipsoidRadius() const override { return Radius; }
  void setGravity(const core::vector3df& gravity) override { Gravity = gravity; }
  core::vector3df getGravity() const override { return Gravity; }
  void setEllipsoidTranslation(const core::vector3df& translation) override { Translation = translation; }
  core::vector3df getEllipsoidTranslation() const override { return Translation; }
  void setWorld(ITriangleSelector* world) override;
  ITriangleSelector* getWorld() const override { return World; }
  void setSlidingSpeed(float speed) override { SlidingSpeed = speed; }
  float getSlidingSpeed() const override { return SlidingSpeed; }

  // Binds the animator to node and restarts its timing.
  void setNode(ISceneNode* node);

 private:
  core::vector3df LastPosition;
  core::vector3df Radius;
  core::vector3df Gravity;
  core::vector3df Translation;
  ITriangleSelector* World;
  ISceneNode* Object;
  CSceneManager* SceneManager;
  unsigned int LastTime;
  unsigned int FallingStartTime;
  float SlidingSpeed;
  bool Falling;
  bool IsCamera;
  bool AnimateCameraTarget;
  core::triangle3df RefTriangle;
};

}  // namespace scene
}  // namespace strova
