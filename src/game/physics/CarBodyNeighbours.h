// What the car's physics body asks of the layers above it, each through an interface that
// the layer above installs:
//
//   BodyCarLayer()      the car layer: the car control's scheme, buttons and steering limit,
//                       the logic car that carries a body, the player's car, the race car's
//                       rules and node (installed by every logic car when it is built).
//   BodyCameraShakes()  the shakes of the chase camera (installed by the game camera).
//   BodyCrashScenes()   the crash scenes built through the game's scene manager and their
//                       clips played through CustomAnimator (installed by every car before
//                       its body is built, since the body builds its crash scenes then).
//
//   SetCarLayer(&cars);            // the layer above, or a test
//   SetCarLayer(nullptr);          // a bare body again
//
// Until a layer installs one, each answers as for a bare body that no car carries: no
// control, no logic car, no node, no camera to shake and no crash scene. Render thread
// only.
#pragma once

#include <cstdint>

#include "core/vector3d.h"

class Camera;
class CarControl;
class CustomAnimator;
class LogicCar;
class PhysicCar;
namespace strova {
namespace scene {
class ISceneNode;
}
}  // namespace strova

class CarLayer {
 public:
  virtual ~CarLayer() {}
  // The control's steering scheme value (0 buttons, 1 and 2 wheel or tilt); -1 unknown.
  virtual int SteeringScheme(CarControl*) { return -1; }
  // The control's drift button bits (0x2 brake, 0x4 and 0x8 steering buttons).
  virtual uint32_t ButtonBits(CarControl*) { return 0; }
  // The control's maximum steering angle (radians) for the car; 0 unknown.
  virtual float MaxSteeringAngle(CarControl*) { return 0; }
  // The control scheme value 2 that lets the car reverse by itself.
  virtual bool AutomaticReverse(CarControl*) { return false; }
  // The body of a logic car (LogicCar has PhysicCar as its second base) and back.
  virtual PhysicCar* BodyOf(LogicCar*) { return nullptr; }
  virtual LogicCar* LogicOf(PhysicCar*) { return nullptr; }
  // The local player's car, null without a race.
  virtual PhysicCar* PlayerCar() { return nullptr; }
  // The race car's own invincibility rule against another car.
  virtual bool IsInvincibleVSOtherCar(PhysicCar*, PhysicCar*) { return false; }
  // Whether the race car has flagged a rival's hit in the current race mode.
  virtual bool RivalHitFlagged(PhysicCar*) { return false; }
  // The car's scene node (held by the race car), null without one.
  virtual strova::scene::ISceneNode* CarNode(PhysicCar*) { return nullptr; }
  // The scene's flag that keeps the suspension's gear-change clock still in menu 28.
  virtual bool HoldsGearClock() { return false; }
};
CarLayer& BodyCarLayer();
void SetCarLayer(CarLayer* layer);

class CarCameraShakes {
 public:
  virtual ~CarCameraShakes() {}
  virtual void AddVerticalShake(Camera*, float) {}
  virtual void AddSideShake(Camera*, float) {}
  virtual float SideShakeFactor(Camera*) { return 0; }
  // Kick factor 1 (acceleration and braking kicks) or 2 (the gear-clock kick).
  virtual float KickFactor(Camera*, int) { return 0; }
  virtual float LandingFactor(Camera*) { return 0; }
  virtual void SetLandingShake(Camera*, float) {}
};
CarCameraShakes& BodyCameraShakes();
void SetCarCameraShakes(CarCameraShakes* shakes);

class CrashSceneBuilder {
 public:
  virtual ~CrashSceneBuilder() {}
  // The scene of a crash file built through the game's scene manager (one reference for
  // the caller), null when it cannot be built.
  virtual strova::scene::ISceneNode* BuildScene(const char*) { return nullptr; }
  // A CustomAnimator on the scene, playing clip; null without one.
  virtual CustomAnimator* CreateAnimator(strova::scene::ISceneNode*, const char*) { return nullptr; }
  virtual bool HasClip(CustomAnimator*, const char*) { return false; }
  virtual void PlayClip(CustomAnimator*, const char*) {}
  virtual void Advance(CustomAnimator*, int) {}
  virtual bool ClipEnded(CustomAnimator*) { return true; }
  virtual void DropAnimator(CustomAnimator*) {}
};
CrashSceneBuilder& BodyCrashScenes();
void SetCrashSceneBuilder(CrashSceneBuilder* builder);
