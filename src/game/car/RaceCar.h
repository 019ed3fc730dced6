// The car of the player or of an opponent: the logic car's frame plus the race car's
// own steps of it (the AI before the frame, the visited lines and shortcut discovery,
// the physics or crash step, the wheels). Its race logic, rewards, construction and
// visuals are built on this shell.
//
//   RaceCar car(carIndex, scene, raceIndex, CONTROL_PLAYER, tuning, sponsor);
//   car.PreUpdateCar(dt); car.UpdateCar(dt);
//
// Render thread only.
#pragma once

#include "game/car/CarChronometer.h"
#include "game/car/LogicCar.h"
#include "game/world/NavLineManager.h"

class AICar;
class CustomAnimator;
namespace strova {
namespace collada {
class IParticleSystemSceneNode;
}
namespace video {
class ITexture;
}
}  // namespace strova

// Owns a race car's AI driver (made on first use, freed with the car).
struct AIDriverHolder {
  AIDriverHolder() = default;
  AIDriverHolder(const AIDriverHolder&) = delete;
  AIDriverHolder& operator=(const AIDriverHolder&) = delete;
  ~AIDriverHolder();
  AICar* m_ai = nullptr;
};

class RaceCar : public LogicCar {
 public:
  RaceCar(int carIndex, TrackScene* scene, int raceIndex, eControlType controlType, int* tuningLevels, int sponsor);
  ~RaceCar() override;

  void SetDamageWeight(int zone, float weight) override;
  float GetDamageWeight(int zone) override;
  bool IsDisabled() override { return !IsActive(); }
  void PreUpdateCar(int dt) override;
  void UpdateCar(int dt) override;
  bool HasVisitedNavLine(int line) const override;

  // Appended operations, in slot order (the body's of these names are overridden too).
  void ManageCollisions(int ms) override;
  void SetNitroLevel(eNitroLevel level) override;
  virtual int GetNitroTime() { return m_nitroTime; }
  bool IsNitroBoosting(bool visual = false) const override;
  void PrintDebugInfo(int page) override;
  int GetNitroLevel(bool visual) const override;
  void UpdateDamageWeight(int zone, float weight) override;

  void UpdateWheels();

  // One byte per navigation line: the car has been on it.
  uint8_t m_visitedLines[NavLineManager::MAX_NAVLINES];

  // ---- Race logic, rewards and the AI driver (RaceCarRace*.cpp, RaceCarAI.cpp) ----
  void CollidedWithRaceCar(LogicCar* other) override;
  void CollidedWithTrafficCar(LogicCar* traffic) override;
  bool IsPoweredUp() override { return (m_powerUpFlags & 1) != 0; }
  bool IsEmpActive() const { return (m_powerUpFlags & 2) != 0; }

  // The AI driver, made with the car's first use of it (AICar::AIInit).
  AICar* GetAI();
  // AICar::AIUpdate for AI-driven cars (RaceCar::PreUpdateCar).
  void RunAIDriver(int dt);
  // AICar::AIReset.
  void ResetAIDriver(bool full);
  // The race logic's part of RaceCar::UpdateCar: before the physics (clocks) and after
  // the wheels (rewards and records).
  void UpdateRaceClocks(int dt);
  void UpdateRaceLogic(int dt);
  // The menu's race kind (1 preview and start pages, 2 racing, 4 crash views).
  static int RaceKind() { return MenuRaceKind(); }
  // The random source of the rewards' sounds and of the trails: tests set the seed.
  static void SetRaceLogicRandomSeed(uint32_t seed);

  void InitLives();
  void SetLives(int lives);
  void ExtraLife();
  void Die();
  bool IsOutOfLives() const;
  bool IsDisqualified() const { return m_disqualified != 0; }
  void Disqualify() { m_disqualified = 1; }
  void SetRank(int rank);
  bool IsInvincibleVSOtherCar(PhysicCar* other) const;
  bool TestNitroTakedown(LogicCar* other) const;
  bool IsAlignedWithCar(RaceCar* other) const;
  void ManageTriggeredReward(int event, bool trigger, float unused);
  bool ManageTimedReward(int& timer, int period, int dt, int event, bool active, float value, bool fire);
  bool ManageDistanceReward(int event, bool active, float distance, float& last);
  void ManageRewards(int dt);
  void ManageCloseRewards();
  void ManageWhatAJumpReward(int dt);
  void CalculateRecordDistances();
  void OnCrash();
  // The AI driver's behaviour (eAIBehaviour), -1 without a driver, and its last target
  // speed (0 without a driver).
  int CurrentBehaviour() const;
  float AITargetSpeed() const;
  void SetName(const char* name);
  float GetSteeringAngleRatioShown() const;
  bool ShouldShowNitroVisual() const;
  void UpdateLights();
  int CalculateLOD(float squaredDistance) const;
  void UpdateLOD();
  void SetCarSparkParticle(float value, int slot);
  void UpdateCarSparks(int dt);
  void ClearParticles();
  // Re-applies the body's front and back damage weights whose changed flags are set.
  void UpdateCarDamage();
  static float InterpolateLinearf(float x0, float x1, float x, float y0, float y1) {
    return y0 + (x - x0) * (y1 - y0) / (x1 - x0);
  }

  CarChronometer m_chrono;
  int m_livesMode = 0;
  int m_lives = 1;
  uint8_t m_disqualified = 0;
  uint8_t m_eliminated = 0;
  int m_rank = 1;
  int m_rankChangeTimer = 0;
  int m_powerUpFlags = 0;
  int m_nitroTime = 0;
  int m_nitroTakedownTimer = 0;
  float m_nitroTakedownSpeed = 0;
  RaceCar* m_crashFocusCar = nullptr;
  int m_takedowns = 0;
  int m_crashCount = 0;
  int m_bumpClock = 0;
  // Rammed by an opponent in an aggressive behaviour (read by the wall handling).
  bool m_rammedByAggressive = false;
  int m_wrongSideTimer = 0;
  int m_lastRewardLap = 0;
  strova::core::vector3df m_jumpStart;
  uint8_t m_jumpNitro = 0;
  uint8_t m_bigJump = 0;
  uint8_t m_inAir = 0;
  float m_lastJumpDistance = 0;
  float m_driftDistance = 0;
  float m_lastDriftDistance = 0;
  float m_driftCashFraction = 0;
  float m_driftNitroFraction = 0;
  uint8_t m_driftSoundArmed = 1;
  static const int NEAR_MISS_SLOTS = 7;
  uint8_t m_nearOncoming[NEAR_MISS_SLOTS] = {};
  uint8_t m_nearFaster[NEAR_MISS_SLOTS] = {};
  uint8_t m_nearMiss[NEAR_MISS_SLOTS] = {};
  float m_totalDrift = 0;
  float m_totalJump = 0;
  float m_airDistance = 0;
  strova::core::vector3df m_recordPosition;
  bool m_hasRecordPosition = false;
  // Where an AI car that crashed alone goes back to (line -1: none).
  strova::core::vector3df m_respawnPosition;
  int m_respawnLine = -1;
  int m_respawnPoint = -1;
  int m_respawnLap = 0;
  // The nitro tank's content, 0 to 96 (the AI refills it).
  float m_nitroTank = 0;
  // The nitro display: the level shown for an AI car and the ms since it last changed
  // while not boosting.
  int m_visualNitroLevel = -1;
  int m_nitroLevelTimer = 4001;
  int m_nitroBoostTimer = 1001;
  uint8_t m_nitroStarted = 0;
  uint8_t m_nitroPending = 0;
  uint8_t m_nitroLooping = 0;
  uint8_t m_nitroIntroOn = 0;
  uint8_t m_nitroStopRequest = 0;
  // The wheel particle scenes (0 to 3 "TireSmoke", 4 to 7 "TireDebris", 8 to 11 "Spark",
  // each group front left, front right, back left, back right) and their systems.
  static const int PARTICLE_SLOTS = 12;
  strova::scene::ISceneNode* m_particleNodes[PARTICLE_SLOTS] = {};
  strova::collada::IParticleSystemSceneNode* m_particleSystems[PARTICLE_SLOTS] = {};
  float m_particleBaseRates[PARTICLE_SLOTS] = {};
  float m_particleVolumes[PARTICLE_SLOTS] = {};
  strova::core::vector3df m_particleVelocities[PARTICLE_SLOTS];
  bool m_particlesEnabled = false;

  // ---- Effects (RaceCarEffects.cpp, RaceCarParticles.cpp, RaceCarNitro.cpp, RaceCarTrails.cpp) ----
  void GraphicUpdate(int dt) override;
  int InitParticles();
  int InitNitroEffects();
  void InitTrails();
  // Lets every effect node, animator and trail go (the car's destruction).
  void ReleaseEffects();
  void SetParticleVolume(int i, float volume);
  void UpdateParticle(int dt, int i);
  void SetNitroParticleVolume(int i, float volume);
  void InvertParticleX(int i);
  void UpdateCarParticles(int dt);
  // Steps 2 to 6 of UpdateCarParticles: the volumes from the slides, surfaces and sparks.
  void UpdateCarParticleVolumes(int dt);
  void UpdateDamageEffects(int dt);
  void UpdateCarTrails(int dt);
  void UpdateNitro(int dt);
  // Step 3 of UpdateCarTrails: the two nitro trails and the fire volumes.
  void UpdateNitroTrails(int dt, bool adrenaline);
  void SetNitroColor(int level);
  // The nitro visual back to idle (a race reset).
  void ResetNitroVisual();

  strova::scene::ISceneNode* m_damageEffectNode = nullptr;
  CustomAnimator* m_damageEffectAnimator = nullptr;
  strova::scene::ISceneNode* m_impactEffectNode = nullptr;
  CustomAnimator* m_impactEffectAnimator = nullptr;
  bool m_crashEffectsShown = false;
  static const int NITRO_NODES = 8;
  strova::scene::ISceneNode* m_nitroEffectNodes[NITRO_NODES] = {};
  CustomAnimator* m_nitroAnimators[NITRO_NODES] = {};
  strova::scene::ISceneNode* m_fireNodes[2] = {};
  strova::collada::IParticleSystemSceneNode* m_fireSystems[2] = {};
  float m_fireBaseRates[2] = {};
  float m_fireVolumes[2] = {};
  int m_fireCountdown = 0;
  bool m_fireCountdownStarted = false;
  int m_nitroStage = 2;
  static const int TRAIL_COUNT = 6;
  void* m_trailNodes[TRAIL_COUNT] = {};
  float m_trailIntensity[TRAIL_COUNT] = {};
  bool m_trailShown[TRAIL_COUNT] = {};
  int m_reflectionIndex = -1;
  float m_specularPowerCache = -1.0f;
  float m_contrastCache = -1.0f;
  // The reflection textures by surface kind (slot 13 the adrenaline one), set by the car's
  // construction.
  static const int REFLECTION_SLOTS = 14;
  strova::video::ITexture* m_reflectionTextures[REFLECTION_SLOTS] = {};
  int m_landingSparkMs = 0;
  float m_airSeconds = 0;
  char m_name[64] = {};
  AIDriverHolder m_aiHolder;

 private:
  void RestoreRespawnPoint();
  // The two-wheeled model's spark nodes follow its bank and tremble.
  void RotateSparkNodes(int dt);
  void UpdateReflection(int raceKind, bool adrenaline);
  void OnCrashStart();
};
