// The car's physics body: a PhysicObject that carries a car's attribute block and torque
// curve from its pack, its tuning and sponsor upgrades, the values its dynamics derive
// from them, and the running state of its dynamics, drift, ground contact, collisions and
// crashes.
//
//   PhysicCar* car = PhysicCar::Create(index, CONTROL_AI, CARTYPE_RACE, tuning, -1);
//   if (!car) ...                     // the pack lacks an entry, or the curve is empty
//
// The car's frame is the body's yaw matrix: local +Z forward, +X side, +Y up. The model
// works in metres, seconds and kilograms and turns metres into world units with
// WORLD_UNITS_PER_METRE. Render thread only (the garage's loader thread constructs cars
// under its own lock).
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "core/line3d.h"
#include "core/vector3d.h"
#include "game/collision/CCollisionRecords.h"
#include "game/physics/CarAttributes.h"
#include "game/physics/CarTypes.h"
#include "game/physics/PhysicObject.h"

namespace strova {
namespace scene {
class ISceneNode;
}
}  // namespace strova

class CarControl;
class CustomAnimator;
class LogicCar;
class ReplayCarState;
class ReplayTrafficState;
class RaceCar;

const float WORLD_UNITS_PER_METRE = 92.0f;
const float GRAVITY = 9.80665f;
const int CRASH_ANIM_COUNT = 16;
extern const char* const CRASH_ANIM_NAMES[CRASH_ANIM_COUNT];

// One wheel: surface, contact and the visual suspension.
struct PhysicWheel {
  int m_surfaceKind;  // floor group while on the ground, 11 in the air
  float m_surfaceDrag;
  strova::core::vector3df m_contactPoint;  // (-x, y, -z) of the wheel point
  float m_restHeight;
  float m_referenceLoad;
  float m_heave;
  float m_heaveSpeed;
  float m_offset;
  float m_offsetSpeed;
  float m_stiffness;
  float m_mass;        // 0.2 at construction
  float m_damping;
  float m_speedLimit;  // 30 at construction
  float m_upperBound;
  float m_lowerBound;
  bool m_onGround;
  bool m_wasOnGround;
  bool m_suspensionActive;
  strova::scene::ISceneNode* m_wheelNode;
  strova::scene::ISceneNode* m_rimNode;
};

// The recent vertical speeds of one axle.
struct AxleFallRing {
  float m_values[4];
  int m_index;
  bool m_full;
};

class PhysicCar : public PhysicObject {
 public:
  // m_flags bits.
  enum : uint32_t {
    FLAG_FRONT_OVER_GRIP = 0x1,
    FLAG_SLIDING = 0x2,
    FLAG_REVERSE = 0x4000,
    FLAG_FRONT_AIR = 0x8000,
    FLAG_REAR_AIR = 0x10000,
    FLAG_AIRBORNE = 0x18000,
    FLAG_DRIFT = 0x20000,
    FLAG_DRIFT_USED = 0x40000,
    FLAG_LANDED = 0x80000,
    FLAG_DRIFT_BOOSTING = 0x200000,
  };
  // m_inputFlags bits.
  enum : uint32_t { INPUT_ACCELERATE = 0x1, INPUT_BRAKE = 0x2, INPUT_REVERSE = 0x20 };
  // m_carFeatures bits.
  enum : uint32_t { FEATURE_TWO_WHEELS = 0x1, FEATURE_MORPH_DAMAGE = 0x8, FEATURE_ANIMATED_DRIVER = 0x20 };
  // m_collisionFlags bits.
  enum : uint32_t {
    COLLISION_CORNER_FRONT_NEG = 0x1,
    COLLISION_CORNER_FRONT_POS = 0x2,
    COLLISION_CORNER_BACK_POS = 0x4,
    COLLISION_CORNER_BACK_NEG = 0x8,
    COLLISION_EDGE_FRONT = 0x10,
    COLLISION_EDGE_BACK = 0x20,
    COLLISION_EDGE_POS = 0x40,
    COLLISION_EDGE_NEG = 0x80,
    COLLISION_TESTED = 0x1000,
    COLLISION_CRASH_MODE = 0x2000,
    COLLISION_CRASH_ENDED = 0x4000,
    COLLISION_WALL = 0x10000,
  };
  static const int MAX_THROTTLE = 100;
  static const int DRIVER_WEIGHT_COUNT = 12;

  // The body of car carIndex of the catalogue of carType (1 traffic, else the car
  // catalogue); null, with a log line, when the pack lacks the attribute block or the
  // torque curve, or the curve is empty.
  static PhysicCar* Create(int carIndex, eControlType controlType, CARTYPE carType, int* tuningLevels, int sponsor);

  PhysicCar(int carIndex, eControlType controlType, CARTYPE carType, int* tuningLevels, int sponsor);
  // Whether the constructor could read both pack entries; a car that could not is only
  // destroyed.
  bool IsConstructed() const { return m_constructed; }

  // Rigid body overrides.
  void ResetPhysicValues() override;
  void SetPhysicsTimeFactor(int ms) override;
  bool UpdateGroundPosition(bool keep, bool lowest) override;
  using PhysicObject::UpdateCrashPhysics;
  using PhysicObject::UpdatePhysics;

  virtual ~PhysicCar();
  virtual bool IsTrafficCar() const { return false; }
  virtual bool IsPlayerCar() const { return m_isPlayer; }
  virtual void SetNitroLevel(eNitroLevel level) { m_nitroLevel = level; }
  virtual int GetNitroLevel(bool) const { return m_nitroLevel; }
  virtual bool IsNitroBoosting(bool = false) const;
  virtual void SetCarControlType(eControlType type) { m_controlType = type; }
  virtual void ManageCollisions(int ms);
  virtual void SetCrashType(eCrashType type, bool needSpeed);
  virtual void PrintDebugInfo(int) {}
  virtual void UpdateDamageWeight(int zone, float weight);
  virtual void UpdateDriverWeight(int index, float weight);

  // Set-up.
  void Init();
  void InitPhysics();
  void ComputeDimensions();
  void ApplyUpgrades(int* tuningLevels, int ignored);

  // Dynamics step.
  void UpdatePhysics(int ms, bool isPlayer);
  void UpdatePhysicsLite(int ms, bool isPlayer);
  void UpdateReplayPhysics(int, bool, ReplayCarState*, ReplayCarState*, RaceCar*) {}
  void UpdateReplayTrafficPhysics(int, ReplayTrafficState*, ReplayTrafficState*) {}
  void PostUpdatePhysics(int ms);
  void UpdateGravity(bool liteMode);
  void UpdateRoadSurface();
  void UpdateThrottle(bool flag);
  void UpdateResistance();
  void UpdateTraction();
  // Whether the step turns by the high-speed model (else the low-speed one).
  bool TurnsAtHighSpeed() const;
  void UpdateTurning_LowSpeed();
  void UpdateTurning_HighSpeed();
  void UpdateGrip();
  void UpdateCollisionCarImpact(int ms);
  void SetCurrentThrottle(float throttle);
  void SetCurrentBrake(float brake);
  void ReverseThrottleAndBreak();
  bool IsPressingAccelerator() const { return (m_inputFlags & INPUT_ACCELERATE) != 0; }
  void SetSteeringAngle(float radians);
  float GetSteeringAngle() const;
  float GetMaxSteeringAngle() const;
  float GetSteeringAngleRatio() const;
  float GetCurrentSpeed(bool raw) const;

  // Drift.
  bool CanEnterDriftMode(float steeringRatio) const;
  bool IsDriftCounterSteer() const;
  void ResetDriftValues(bool clearMode);
  // The networked placement's values back to 0: the correction timer, the stored target
  // and yaw, and their per-millisecond deltas (an online car put on the grid).
  void ClearNetCorrection();
  void UpdateTurning_Drift();
  float ComputeVisualDriftRotation(int ms);
  void UpdatePhysicsDriftFake(int ms, bool isPlayer);

  // Ground contact and body motion.
  void UpdateGroundRotation();
  void UpdateVerticalVelocity(int axle);
  void UpdateSuspension();
  void UpdateRoll();
  void UpdateRollMoto();
  void UpdateTilt();
  void UpdateDriverAnimation();

  // Collisions, damage and crashes.
  bool CollideWithCar(PhysicCar* other);
  void ComputeCollisionBody();
  void NoteCarImpact(float share, strova::core::vector3df impulse, float side, float angle, PhysicCar* other);
  void AddCollidedCar(LogicCar* car);
  bool IsFrameCarCollision(LogicCar* car) const;
  int GetFrameCarCollisionCount() const { return static_cast<int>(m_frameCars.size()); }
  void ClearFrameCarCollision() { m_frameCars.clear(); }
  bool IsPlayerInMostRecentCollision() const;
  float GetAngleBetweenCar(PhysicCar* other) const;
  bool IsHeadOnCollision(PhysicCar* other) const;
  bool IsInvincibleVSOtherCar(PhysicCar* other) const;
  void UpdateWallCollision(bool noteImpact);
  bool UseWallCollisionPrediction(strova::core::vector3df displacement);
  bool UpdateWallCollisionPrediction(strova::core::vector3df displacement, bool localDisplacement);
  void UpdateWallCollisionPostPredition(bool hit, CCollisionResult result);
  void NoteWallImpact(float impactSpeed, float angle);
  void SetCarDamage();
  void ResetCarDamage(float ceiling);
  void SetCrashMode(bool on);
  void ClearCollisionFlags();
  void InitCrash(int ms);
  void CrashCar();
  void UpdateCrashPhysics(int ms, bool flag);
  void LoadCrashAnims();
  // Stops a running crash animation and lets the prepared scenes go.
  void ReleaseCrashAnims();
  void StartCrashAnim(int index, bool mirrored);
  void StopCrashAnim();
  void UpdateCrashAnim(int ms);
  void UpdateCar(int ms);
  void WallCrash(float angle);
  void HeadOnCrash(PhysicCar* other);
  // The car's backward direction (GetLocalToWorldVec (0, 0, -1)).
  strova::core::vector3df GetBackward() const;
  bool IsAirborne() const { return (m_flags & FLAG_AIRBORNE) == FLAG_AIRBORNE; }
  // The speed factor of the moment: the nitro one while boosting.
  float ActiveSpeedFactor() const;

  // The physics' random source: tests set and read the seed.
  static void SetRandomSeed(uint32_t seed);
  static uint32_t GetRandomSeed();
  // One step: (seed >> 16) x 1.5259022e-05.
  static float RandomFraction();
  // Two steps: min + (seed >> 16) mod (max - min + 1).
  static int RandomInt(int min, int max);

  // --- Set-up (pack, attributes and derived values) ---
  bool m_constructed{};
  int m_carIndex{};
  CARTYPE m_carType{};
  int32_t m_rawAttributes[CarAttributes::ATTRIB_COUNT]{};
  float m_attributes[CarAttributes::ATTRIB_COUNT]{};
  int32_t* m_torqueCurve{};  // CustomAlloc'd samples, 1000 + 100 i rpm
  int m_torqueSampleCount{};
  float m_gearTorque[8]{};
  float m_gearRpmFactor[8]{};
  float m_yawInertia{};
  float m_wheelInertia{};
  float m_cgToFrontAxle{};
  float m_cgToRearAxle{};
  float m_halfTrackFront{};
  float m_halfTrackRear{};
  float m_trackOffset{};
  float m_rearAxleMoment{};
  float m_frontAxleMoment{};
  float m_rollMoment{};
  float m_invWheelbase{};
  float m_frontAxleMass{};
  float m_rearAxleMass{};
  float m_wheelLoads[4]{};  // front pair, then rear pair
  float m_finalDrive{};
  int m_maxPower{};
  int m_maxTorque{};
  int m_topSpeed{};
  float m_lengthFront{};
  float m_lengthBack{};
  float m_halfWidth{};
  float m_frontCornerAngle{};
  float m_backCornerAngle{};
  float m_speedFactor{};
  float m_nitroSpeedFactor{};
  float m_wheelHop[2]{};  // stored wheel-hop values of the suspension

  // --- Dynamics step ---
  eControlType m_controlType{};
  bool m_isPlayer{};
  uint32_t m_flags{};
  uint32_t m_carFeatures{};
  uint32_t m_inputFlags{};
  int m_stepMs{};
  float m_stepSeconds{};
  int m_stepsPerSecond{};
  strova::core::vector3df m_localVelocity{};  // side, vertical, forward (m/s)
  float m_speed{};                            // km/h along the forward axis
  float m_wheelSpeed{};
  float m_frontWheelSpin{};
  float m_rearWheelSpin{};
  float m_throttle{};
  float m_maxThrottle{};  // the traction-control ceiling, moved in steps of 2.5
  float m_brake{};
  int m_gear{};
  int m_shiftTimer{};
  int m_rpm{};
  int m_rpmDrop{};
  float m_engineTorque{};
  int m_nitroLevel{};
  float m_steeringAngle{};
  // The steering-wheel angle the car control keeps: pi/2 straight ahead, above turns left.
  float m_steeringWheelAngle{1.5707964f};
  // Steering added by car-to-car impacts; the car control adds it above 0.001.
  float m_impactSteerOffset{};
  float m_steerCos{};
  float m_steerSin{};
  float m_yawRate{};
  float m_pitch{};
  float m_pitchCos{};
  float m_pitchSin{};
  float m_roll{};
  float m_rollCos{};
  float m_rollSin{};
  float m_slopeAngle{};
  float m_frontGripLimit{};
  float m_rearGripLimit{};
  float m_surfaceDrag{};
  float m_frontSlide{};
  float m_slideValues[2]{};
  float m_sideSlip{};        // the turning's side-slip value
  float m_turnDriftAngle{};  // the turning's drift angle (always cleared)
  float m_longTransfer{};
  float m_latTransfer{};
  int m_airTimeMs{};
  int m_lastAirTimeMs{};
  // Six terms each: front side, vertical, forward; rear side, vertical, forward.
  float m_gravityForce[6]{};
  float m_tractionForce[6]{};
  float m_rollingForce[6]{};
  float m_pullForce[6]{};
  float m_drag[3]{};  // side, vertical, forward
  float m_dragBase[3]{};
  float m_surfaceForce[3]{};
  float m_frontForce[3]{};
  float m_rearForce[3]{};
  PhysicWheel m_wheels[4]{};  // front pair first; 0 and 2 on the positive side
  CarControl* m_carControl{};
  CarControl* m_ownedCarControl{};
  // Reverse hold: its timer and the reverse-ready flag; the two car timers the step counts
  // down.
  int m_reverseHoldMs{};
  bool m_reverseReady{};
  int m_carTimersMs[2]{};
  // Networked placement of remote cars: the correction timer, the stored target and the
  // per-millisecond deltas.
  int m_netCorrectionMs{};
  bool m_wallTestsEnabled{true};  // wall tests of the step
  strova::core::vector3df m_netPosition{};
  float m_netYaw{};
  strova::core::vector3df m_netPositionDelta{};
  float m_netYawDelta{};
  // The car body root's rest height, stored by the race car that builds the body's scene.
  float m_bodyHeight{};

  // --- Drift ---
  float m_driftDirection{};
  float m_driftVisualAngle{};
  float m_driftSteerGain{};
  int m_driftElapsedMs{};
  int m_driftTimeMs{};
  float m_driftEntrySin{};
  int m_counterSteerMs{};
  bool m_driftEnding{};
  float m_driftEntryRatio{};
  float m_driftSteerGainValue{};
  float m_driftBaseAngle{};
  float m_driftCounterAngle{};
  float m_driftMaxAngle{};
  float m_driftAngleRate{};
  int m_driftCounterSteerMs{};
  float m_driftCounterRatio{};
  int m_driftEarlyMs{};
  float m_driftEarlyDamping{};
  float m_driftDamping{};
  int m_driftReturnMs{};
  int m_driftSteerBlendMs{};
  float m_driftCounterSteerFactor{};
  float m_driftMinSpeed{};
  int m_driftWallMs{};

  // --- Ground contact and body motion ---
  float m_groundHeight{};
  float m_floorHeight{};
  AxleFallRing m_axleFallSpeed[2]{};  // front, rear
  float m_savedFallSpeed{};
  int m_landingTimerMs{};
  int m_landingShakeMs{};
  float m_bodyPitch{};
  float m_bodyRoll{};
  float m_suspensionHeight{};
  float m_bodyLean{};
  float m_tilt{};
  int m_tiltTimerMs{};
  float m_lastTiltForce{};
  int m_riderState{};
  int m_riderTimerMs{};
  float m_riderAngle{};
  int m_gearChangeClockMs{};       // the suspension's clock since the last gear change
  int m_prevShiftTimer{};          // the change timer the suspension saw last step
  float m_lastRearForwardForce{};  // f of the previous suspension step
  int m_groundTimeMs{};

  // --- Collisions, damage and crashes ---
  uint32_t m_collisionFlags{};
  uint32_t m_prevCollisionFlags{};
  int m_crashType{};
  int m_crashTimer{};
  float m_impactStrength{};
  float m_accumulatedImpact{};
  float m_carImpactPush{};
  float m_impactSide{};
  LogicCar* m_lastCollidedCar{};
  int m_msSinceCollision{};
  int m_msSinceCarImpact{};
  int m_hardHitTimerMs{};  // the hard-hit timer of car-against-car hits
  // The cars touched this frame, each once, in the order they were met: a set ordered by
  // the cars' addresses would make the multi-hit rule's "first car" depend on where the
  // heap put them, and two runs of one seed part.
  std::vector<LogicCar*> m_frameCars;
  std::map<LogicCar*, int> m_recentCars;
  float m_damage[2]{};  // front, rear
  uint32_t m_damageChanged{};
  float m_driverWeights[DRIVER_WEIGHT_COUNT]{};
  uint32_t m_driverChanged{};
  CCollisionResult m_wallResult{};
  CCollisionResult m_previousWallResult{};
  float m_wallImpactSpeed{};
  strova::core::line3df m_predictionRays[4]{};
  float m_wallYawRate{};
  int m_wallContactMs{};
  int m_wallRecoverMs{};
  int m_wallScrapeMs{};
  strova::core::vector3df m_crashPoint{};
  strova::core::vector3df m_crashDirection{};
  bool m_crashOnGround{};
  bool m_crashOnWall{};
  float m_crashFall{};
  float m_crashFallSpeed{};
  float m_crashFallPeak{};
  bool m_crashFallDown{};
  bool m_crashFallLocked{};
  bool m_crashBounce{};
  int m_crashGroundTimeMs{};
  int m_lineSide{};
  strova::scene::ISceneNode* m_crashScenes[CRASH_ANIM_COUNT]{};
  CustomAnimator* m_crashAnimators[CRASH_ANIM_COUNT]{};
  int m_crashAnim{};
  strova::scene::ISceneNode* m_carParent{};

 private:
  // The gear tables' index of gear: 0..7 whatever the pack says.
  static int GearIndex(int gear) { return gear < 0 ? 0 : gear > 7 ? 7 : gear; }
  int TopGear() const;
  float TractionSpeedMultiplier() const;
  void SumAxleForces();
  void ClampFriction();
  void UpdateYawRate();
  void ApplyVelocityChanges();
  void HoldOnFloor();
  void TestDriftEntry(bool isPlayer);
  bool ApplyNetworkPlacement(int ms);
  void UpdateReverseHold(int ms);
  void UpdateDriftEndRules(int ms);
  void EndDrift();
  void DropWheels();
  void UpdateAxleSpeed(int axle, const float* gaps);
  void UpdateLandings(bool wasAirborne);
  void KickSuspension();
  void StepSprings();
  void UpdateBodyAngles();
  void UpdateRider(int ms);
  void AddOffsetSpeeds(float w0, float w1, float w2, float w3);
  float WallAngleResponse(float a1, float a2, float a3);
  void ShapeCrashSpin(strova::core::vector3df& spin);
  void CrashIntoWall(strova::core::vector3df& spin, float& sign, float mass, float t);
  bool CrashIntoCar(strova::core::vector3df& spin, float mass, float t);
  void UpdateCrashLiftOff(int ms);
  bool ReadPackEntries(int carIndex, CARTYPE carType);
  void ScaleTorqueCurve(float factor);
  void ComputeTopSpeed();
  void SetDriftConstants();
};
