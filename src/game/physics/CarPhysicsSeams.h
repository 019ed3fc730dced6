// The neighbours of the car's physics body that are not built yet, each behind one seam:
//
//   seam::TrafficCatalogue()    the traffic catalogue (TrafficManager, Game::GetTrafficMgr),
//                               a BaseCarManager over the traffic packs; race cars read the
//                               car catalogue (Game::GetCarMgr) directly.
//   seam::CarLayer()            what the body reads of the car layer above it: the car
//                               control's scheme, buttons and steering limit, the logic car
//                               that carries a body, the player's car, the race car's rules.
//   seam::CarCamera()           the shakes of the chase camera (Game::GetCamera).
//   seam::CrashScenes()         building the crash scenes through the game's scene manager
//                               and playing their clips through CustomAnimator.
//
//   seam::SetTrafficCatalogue(Game::GetTrafficMgr());    // whoever builds the neighbour
//   seam::SetCarLayer(&cars);                            // installs it; null: waiting again
//
// With nothing installed every call answers a neutral value (no traffic car, no control,
// no camera, no crash scene) and the first call of each neighbour is logged by name.
// Render thread only.
#pragma once

#include <cstdint>

#include "core/vector3d.h"
#include "kestrbase/seam/WaitingNeighbour.h"

class BaseCarManager;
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

namespace seam {

BaseCarManager* TrafficCatalogue();
void SetTrafficCatalogue(BaseCarManager* catalogue);

class CarLayerValues {
 public:
  virtual ~CarLayerValues() {}
  // The control's steering scheme value (0 buttons, 1 and 2 wheel or tilt); -1 unknown.
  virtual int SteeringScheme(CarControl*) { KESTR_SEAM_WAITING(); return -1; }
  // The control's drift button bits (0x2 brake, 0x4 and 0x8 steering buttons).
  virtual uint32_t ButtonBits(CarControl*) { KESTR_SEAM_WAITING(); return 0; }
  // The control's maximum steering angle (radians) for the car; 0 unknown.
  virtual float MaxSteeringAngle(CarControl*) { KESTR_SEAM_WAITING(); return 0; }
  // The control scheme value 2 that lets the car reverse by itself.
  virtual bool AutomaticReverse(CarControl*) { KESTR_SEAM_WAITING(); return false; }
  // The body of a logic car (LogicCar has PhysicCar as its second base) and back.
  virtual PhysicCar* BodyOf(LogicCar*) { KESTR_SEAM_WAITING(); return nullptr; }
  virtual LogicCar* LogicOf(PhysicCar*) { KESTR_SEAM_WAITING(); return nullptr; }
  // Game::GetPlayer (0): the local player's car, null without a race.
  virtual PhysicCar* PlayerCar() { KESTR_SEAM_WAITING(); return nullptr; }
  // The race car's own invincibility rule against another car.
  virtual bool IsInvincibleVSOtherCar(PhysicCar*, PhysicCar*) { KESTR_SEAM_WAITING(); return false; }
  // Whether the race car has flagged a rival's hit in the current race mode.
  virtual bool RivalHitFlagged(PhysicCar*) { KESTR_SEAM_WAITING(); return false; }
  // The car's scene node (held by the race car), null without one.
  virtual strova::scene::ISceneNode* CarNode(PhysicCar*) { KESTR_SEAM_WAITING(); return nullptr; }
  // The scene's flag that keeps the suspension's gear-change clock still in menu 28.
  virtual bool HoldsGearClock() { KESTR_SEAM_WAITING(); return false; }
};
CarLayerValues& CarLayer();
void SetCarLayer(CarLayerValues* values);

class CarCameraShakes {
 public:
  virtual ~CarCameraShakes() {}
  virtual void AddVerticalShake(Camera*, float) { KESTR_SEAM_WAITING(); }
  virtual void AddSideShake(Camera*, float) { KESTR_SEAM_WAITING(); }
  virtual float SideShakeFactor(Camera*) { KESTR_SEAM_WAITING(); return 0; }
  // Kick factor 1 (acceleration and braking kicks) or 2 (the gear-clock kick).
  virtual float KickFactor(Camera*, int) { KESTR_SEAM_WAITING(); return 0; }
  virtual float LandingFactor(Camera*) { KESTR_SEAM_WAITING(); return 0; }
  virtual void SetLandingShake(Camera*, float) { KESTR_SEAM_WAITING(); }
};
CarCameraShakes& CarCamera();
void SetCarCamera(CarCameraShakes* shakes);

class CrashSceneBuilder {
 public:
  virtual ~CrashSceneBuilder() {}
  // The scene of a crash file built through the game's scene manager (one reference for
  // the caller), null when it cannot be built.
  virtual strova::scene::ISceneNode* BuildScene(const char*) { KESTR_SEAM_WAITING(); return nullptr; }
  // A CustomAnimator on the scene, playing clip; null without one.
  virtual CustomAnimator* CreateAnimator(strova::scene::ISceneNode*, const char*) {
    KESTR_SEAM_WAITING();
    return nullptr;
  }
  virtual bool HasClip(CustomAnimator*, const char*) { KESTR_SEAM_WAITING(); return false; }
  virtual void PlayClip(CustomAnimator*, const char*) { KESTR_SEAM_WAITING(); }
  virtual void Advance(CustomAnimator*, int) { KESTR_SEAM_WAITING(); }
  virtual bool ClipEnded(CustomAnimator*) { KESTR_SEAM_WAITING(); return true; }
  virtual void DropAnimator(CustomAnimator*) { KESTR_SEAM_WAITING(); }
};
CrashSceneBuilder& CrashScenes();
void SetCrashScenes(CrashSceneBuilder* builder);

}  // namespace seam
