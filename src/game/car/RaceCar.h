// The car of the player or of an opponent in a race, and the car shown in the garage, the
// academy and the unlock screens: the logic car's frame plus the race car's own steps of
// it (the AI before the frame, the visited lines and shortcut discovery, the physics or
// crash step, the wheels), and the car's look: its scene file and 43 named mesh nodes,
// its body and rim textures, paint, rims and decal composed on the CPU, the per-frame
// visibility and attitude of its meshes, the rank marker and the body tint.
//
//   RaceCar* car = new RaceCar(carIndex, scene, i, i == 0, control, i != 0, control != CONTROL_AI,
//                              tuning, sponsor, nullptr, nullptr);     // race loading
//   car->PreUpdateCar(dt); car->UpdateCar(dt);
//   car->SetCarColor(scheme, true);                                     // the paint shop
//
// Construction may be stopped between its steps by an abort flag another thread sets; a
// car left half-built that way is only destroyed. Everything else runs on the render
// thread.
#pragma once

#include <boost/intrusive_ptr.hpp>
#include <cstdint>
#include <string>
#include <vector>

#include "game/car/CarChronometer.h"
#include "game/car/CarMaterials.h"
#include "game/car/LogicCar.h"
#include "game/car/decals/DecalFile.h"
#include "game/car/decals/DecalFrameModule.h"
#include "game/car/decals/DecalImageManager.h"
#include "game/career/BonusCounters.h"
#include "game/world/NavLineManager.h"
#include "video/image/CImageLoaderTGA.h"

namespace strova {
namespace collada {
class CMorphingMesh;
}
namespace video {
class ITexture;
class CMaterial;
}  // namespace video
}  // namespace strova

// The network player record a car is built for (game/network/PlayerInfo.h): the car takes
// its name, three paint colours (0xRRGGBB) and decal frame.
struct PlayerInfo;

// Four paint colours of three bytes (red, green, blue): first, second and third paint
// colour and a fourth colour (0, 0, 0 from every caller).
struct CarCustomizeColor {
  uint8_t rgb[4][3];
};

// The 43 named nodes of a car scene; "GlassLights" stands in slots 29 and 41.
enum { CAR_MESH_COUNT = 43, CAR_REFLECTION_COUNT = 15 };
extern const char* const CAR_MESH_NAMES[CAR_MESH_COUNT];
extern const char* const SURFACE_TEXTURE_NAMES[CAR_REFLECTION_COUNT];
extern const char* const SURFACE_TEXTURE_NAMES_FIXED[CAR_REFLECTION_COUNT];
extern const char* const GARAGE_SURFACE_TEXTURE_NAMES[CAR_REFLECTION_COUNT];
extern const char* const GARAGE_SURFACE_TEXTURE_NAMES_FIXED[CAR_REFLECTION_COUNT];

// Paint maths (RaceCarPaint.cpp). With a shader driver (Application::m_DriverType not 0)
// body pixels come out premultiplied by their alpha.
int CalculateOverlayColor(int base, int mask, const CarCustomizeColor* colour);
int CalculateRimsColor(int base, int mask, int r, int g, int b);
void RGBtoHSL(uint8_t r, uint8_t g, uint8_t b, unsigned& h, unsigned& s, unsigned& l);
void HSLtoRGB(unsigned& h, unsigned& s, unsigned& l, uint8_t& r, uint8_t& g, uint8_t& b);
void HSLtoRGB_Subfunction(unsigned& out, float q, float p, float x);
// The catalogue paint adjustment: unless hue and saturation are both at most 5,
// saturation x 0.62 and lightness x 1.05.
void AdjustSchemeColor(uint8_t rgb[3]);
// The largest x and z of every vertex of the node's mesh (from 0), times 1.2.
void getCarShadowBox(strova::scene::ISceneNode* node, float& maxX, float& maxZ);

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
  typedef boost::intrusive_ptr<strova::video::ITexture> TexturePtr;
  typedef boost::intrusive_ptr<strova::video::CMaterial> MaterialPtr;

  // Slots of CAR_MESH_NAMES used by name.
  enum eMeshSlot {
    MESH_BOXRES = 0, MESH_LOWRES = 1, MESH_FULLRES = 2, MESH_HIRES = 3, MESH_DRIVER = 8,
    MESH_RIM_FL = 9, MESH_WHEEL_FL = 13, MESH_WHEEL_FR = 14, MESH_RIMHI_FL = 17, MESH_RIMHI_BL = 19,
    MESH_WHEELHI_FL = 21, MESH_GLOW_HEAD = 25, MESH_SHADOW_PLANE = 31, MESH_RANK = 40, MESH_GLASS_LIGHTS2 = 41,
  };
  // m_carFeatures bits beyond the physics' own.
  enum : uint32_t { FEATURE_NITRO_INTRO_HOLD = 0x02, FEATURE_NITRO_STAGE_CLIPS = 0x04, FEATURE_INTERIOR = 0x10 };
  // m_displayFlags bits.
  enum : uint32_t {
    DISPLAY_HEADLIGHTS = 0x01, DISPLAY_BRAKING = 0x02, DISPLAY_INTERIOR = 0x08,
    DISPLAY_FRONT_DAMAGE = 0x10, DISPLAY_REAR_DAMAGE = 0x20,
  };

  RaceCar(int carIndex, TrackScene* scene, int raceIndex, bool fullTextures, eControlType control, bool lowDetail,
          bool withDecal, int* tuning, int sponsor, PlayerInfo* info, bool* abort);
  ~RaceCar() override;

  void SetDamageWeight(int zone, float weight) override;
  float GetDamageWeight(int zone) override;
  bool IsDisabled() override { return !IsActive(); }
  void PreUpdateCar(int dt) override;
  void UpdateCar(int dt) override;
  bool HasVisitedNavLine(int line) const override;
  void InitCar(int carIndex) override;
  // Back to the start state (RaceCarStart.cpp).
  void ResetCar() override;

  // Appended operations, in slot order (the body's of these names are overridden too).
  void ManageCollisions(int ms) override;
  void SetNitroLevel(eNitroLevel level) override;
  virtual int GetNitroTime() { return m_nitroTime; }
  bool IsNitroBoosting(bool visual = false) const override;
  void PrintDebugInfo(int page) override;
  int GetNitroLevel(bool visual) const override;
  void UpdateDamageWeight(int zone, float weight) override;

  void UpdateWheels();

  // Construction steps (RaceCarInit.cpp), each returning 1.
  int InitMeshNodes();
  int InitMeshMorph();
  // Textures and materials (RaceCarTextures.cpp).
  int InitBodyTexture(int raceIndex);
  int InitWheelTexture(int raceIndex);
  void InitReflectionTextures();
  void ReplacePlayerWindowMaterial();
  void SetSphereMapTechniques();

  // Onto start slot 0 to 5 (any other slot keeps the stored one), facing along its line.
  int SetToStartingPosition(int slot, bool flag, bool reverse);
  std::string GetLocalizedCarName() const;
  void SetName(const char* name) { m_carName = name ? name : ""; }
  strova::scene::ISceneNode* GetMeshNode(int slot) const {
    return slot >= 0 && slot < CAR_MESH_COUNT ? m_meshNodes[slot] : nullptr;
  }
  // The car uses its morphing meshes (animated driver, or damage morphs on a device that
  // shows them) in the race state.
  bool UsesMorphMesh() const;

  // Per-frame meshes, rank marker and driver poses (RaceCarMeshes.cpp).
  void UpdateMeshes(int dt);
  void UpdateRankTexture();
  // The body and driver tint by the floor colours under the wheels and the track lighting
  // (RaceCarTint.cpp); m_bodyLightFactor keeps the light factor given to the body.
  void UpdateEffects(int dt);
  void UpdateMotoDriver();
  float GetDriverWeight(int pose) const;
  void SetDriverWeight(int pose, float weight);
  // Whether slot shows at that level of detail, in a race or elsewhere (before the shadow
  // plane's height rule and the rank marker's timer).
  bool MeshSlotVisible(int slot, int lod, bool race) const;
  // 1 at 1000 units from the camera, 2.5 at 8000.
  static float RankMarkerScale(float distance);

  // Customisation pass (RaceCarPaint.cpp, RaceCarDecals.cpp).
  void BeginCarCustomize();
  void EndCarCustomize();
  void BeginCarBodyCustomize();
  void CarCustomizeBody(const CarCustomizeColor* colour);
  void EndCarBodyCustomize() {}
  void BeginCarRimsCustomize();
  void CarCustomizeRims(int r, int g, int b);
  void EndCarRimsCustomize();
  void BeginCarDecalCustomize();
  void SetCurrentDecalFrame(int frame);
  int GetCurrentDecalFrame() const { return m_currentDecalFrame; }
  void CarCustomizeDecalLayer(int layer, int mode, int unused, uint8_t r, uint8_t g, uint8_t b, int dx, int dy,
                              int image);
  void EndCarDecalCustomize();
  void UpdateCarCustomize();
  void SetCarColor(int scheme, bool wholePass);
  void SetCarDecal(int set, int index, bool wholePass);
  void RegenerateTexture();
  int GetNbDecals(int type) const;
  const std::vector<DecalFrameModule*>* GetDecalFrame(int frame) const;
  DecalFrameModule* GetDecalFrameModule(int frame, int module) const;
  bool GetFrameModuleInfo(int frame, int k, DecalFrameModule& out) const;
  bool IsActiveDecalImageLocked() const { return m_decalImages.IsActiveImageLocked(); }
  const std::map<int, std::string>& GetListOfDecalImages() const { return m_decalImages.GetListOfImages(); }
  void CreateDecalTextureEx(int frame, int k, uint8_t r, uint8_t g, uint8_t b, int dx, int dy);
  void UpdateCarBodyWithDecalFrame(int frame);
  void UpdateCarBodyWithDecalFrameModuleEx(int frame, int first, int last);

  // One byte per navigation line: the car has been on it.
  uint8_t m_visitedLines[NavLineManager::MAX_NAVLINES];

  // Scene nodes.
  strova::scene::ISceneNode* m_meshNodes[CAR_MESH_COUNT];
  strova::scene::ISceneNode* m_bodyRootNode;
  strova::scene::ISceneNode* m_headNode;
  strova::scene::ISceneNode* m_shadowNode;  // the player's mesh shadow, or null
  strova::collada::CMorphingMesh* m_morphMeshes[3];
  int m_morphTargets[3][2];  // 1-based front and back damage targets, 0 absent
  strova::collada::CMorphingMesh* m_driverMorpher;
  int m_driverTargets[12];
  std::string m_carName;
  int m_colorScheme;
  bool m_lowDetail;
  bool m_driverVisible;
  bool m_regenerateTexture;
  char m_playerName[16];
  float m_specularPowerCache;
  float m_contrastCache;
  int m_rankCache;
  int m_rankChangeTimer;  // ms the marker stays after a change of rank
  float m_bodyLightFactor = 1.0f;
  int m_startSlot;

  // Textures and materials.
  std::string m_bodyTextureName, m_bodyMaskName;
  std::string m_wheelTextureName, m_wheelMaskName;
  TexturePtr m_bodyTexture, m_wheelTexture;
  bool m_modelShared;
  TexturePtr m_reflectionTextures[CAR_REFLECTION_COUNT];

  // Customisation: pass buffers (one word per pixel) and decal state.
  strova::video::CImageLoaderTGA m_tgaLoader;
  std::vector<uint32_t> m_bodyPixels;
  std::vector<uint32_t> m_wheelSourcePixels;
  std::vector<uint32_t> m_wheelMaskPixels;
  std::vector<uint32_t> m_wheelPixels;
  DecalImageManager m_decalImages;
  DecalFileData m_decalFile;
  std::vector<std::vector<DecalFrameModule*>> m_decalFrames;
  int m_currentDecalFrame;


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
  // Fires a reward event for `car` with the cash and nitro of the event's table row.
  static void FireReward(RaceCar* car, int event, float value);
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
  int m_collectedItems = 0;
  int m_checkpointCounter = 0;
  // The player's best lap shows in the profile; lap times per lap (RaceCarLaps.cpp).
  void OnNewLap() override;
  // Hands the car's collected items back to the level's collectibles.
  void ReleaseCollectedItems();
  int m_livesMode = 0;
  int m_lives = 1;
  uint8_t m_disqualified = 0;
  uint8_t m_eliminated = 0;
  int m_rank = 1;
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
  // Cash picked up from the track's cash bonuses in this race.
  float m_bonusCash = 0;
  float m_totalJump = 0;
  float m_airDistance = 0;
  strova::core::vector3df m_recordPosition;
  bool m_hasRecordPosition = false;
  // Where an AI car that crashed alone goes back to (line -1: none).
  strova::core::vector3df m_respawnPosition;
  int m_respawnLine = -1;
  int m_respawnPoint = -1;
  int m_respawnLap = 0;
  // The last crash was on the crash surface (a kill floor off the road): the wreck lies
  // where no car can drive on, so it goes back onto the road when its crash view ends.
  bool m_wreckedOffRoad = false;
  // The nitro tank's content, 0 to 96 (the AI refills it).
  float m_nitroTank = 0;
  // What the race pages keep on the car: the racing flag (the track preview sets it, the
  // win and lose pages clear it as the preview flag), the after-crash flag (set when a
  // crash view puts the car back), the takedown-view flag, the respawn timer (-1: put back
  // when the view ends), the nitro duration factor and the minimal-nitro-use counter.
  bool m_racingFlag = false;
  bool m_afterCrash = false;
  bool m_takedownView = false;
  int m_respawnTimer = 0;
  float m_nitroDurationFactor = 1.0f;
  int m_nitroMinimalUse = 0;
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
  // A system's one-float "BirthRate" storage (null without one), looked up once for the
  // system it was found in: the emission writes it every frame. The storage lives as long
  // as the system.
  struct SBirthRate {
    const strova::collada::IParticleSystemSceneNode* System = nullptr;
    float* Rate = nullptr;
  };
  SBirthRate m_particleRates[PARTICLE_SLOTS];
  SBirthRate m_fireRates[2];
  static float* BirthRate(SBirthRate& cache, strova::collada::IParticleSystemSceneNode* system);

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
  // The "end" and "idle" clips of a stage animator, looked up once for the animator they
  // were found in: a car that is not boosting plays them every frame.
  struct SNitroClips {
    const CustomAnimator* Animator = nullptr;
    int End = -1;
    int Idle = -1;
  };
  SNitroClips m_nitroClips[NITRO_NODES];
  const SNitroClips& NitroClips(int i);
  // The flame colour's parameters in the nitro scenes' materials, found when the scenes are
  // built (a built scene keeps its materials): a boosting car writes them every frame.
  std::vector<SColour6Target> m_nitroColourTargets;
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
  // The race logic's part of ResetCar: lives, chronometer, AI, rank, counters, nitro
  // visual, sparks and the per-traffic flags back to their start values.
  void ResetRaceLogic();
  int m_landingSparkMs = 0;
  float m_airSeconds = 0;
  AIDriverHolder m_aiHolder;

 private:
  bool Aborted(bool* abort) const { return abort && *abort; }
  void ConstructSteps(int carIndex, int raceIndex, bool fullTextures, bool withDecal, PlayerInfo* info, bool* abort);
  void ChoosePaint(int raceIndex, const PlayerInfo* info, CarCustomizeColor& colour);
  void BuildMeshShadow();
  void ReplaceShadowPlane();
  void BuildBodyRoot();
  void BuildHeadNode();
  void ClearDecalFrames();
  void DestroyNodes();
  bool IsInRaceState() const;
  void UpdateWheelsAndBody(bool race);
  void UpdateShadow();
  void UpdateRankMarker(int dt, bool race, bool wasVisible);
  strova::scene::ISceneNode* BodyMeshNode() const;
  void RestoreRespawnPoint();
  void PutWreckBackOnRoad();
  void PutBackOnRoad(float distance, bool keepStart);
  // The two-wheeled model's spark nodes follow its bank and tremble.
  void RotateSparkNodes(int dt);
  void UpdateReflection(int raceKind, bool adrenaline);
  void OnCrashStart();
};

// The bonus-objective counters of a car's race; all 0 without a car.
BonusCounters CountersOf(const RaceCar* car);
