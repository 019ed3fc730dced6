// The 3D world of one race. The race state makes it for the selected track and then
// calls one loading step per frame behind the loading screen:
//
//   TrackScene* scene = new TrackScene(trackIndex);   // reads the track's texture list
//   while (!scene->LoadTextures()) {}                  // one texture per frame
//   scene->LoadLevelGeometry();  scene->LoadLevelCollision();  scene->LoadNitroLine();
//   scene->CreateLevelGeometry(); scene->LoadRoadEffects();
//   scene->LoadLevelObjects();   scene->LoadFinalize();  ...  scene->LoadRankTextures();
//   delete scene;                                      // through Game::FreeScene
//
// Every scene file is named from the stem of the track's ".track" pack: stem + ".bdae"
// (a zip holding the level scene and "dependancies.txt"), "Col.bdae", "NitroLine.bdae",
// "Extra.bdae". A level or collision file that cannot be built is logged and the scene
// stays empty: the steps after it do nothing. Render thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <boost/intrusive_ptr.hpp>

#include "core/SAllocator.h"
#include "game/car/CarChronometer.h"
#include "engine/WumEngine.h"
#include "game/scene/BaseScene.h"
#include "game/scene/EngineSoundSets.h"
#include "game/scene/MaterialEffectManager.h"
#include "game/sound/CarSounds.h"
#include "video/SColor.h"

class LogicCar;
class TrackEffects;
class TrackRace;

// What the car sounds read of one race car in a frame (its physics and race values).
struct CarSoundView {
  bool disabled = false;
  int controlType = 0;  // 0 the local player's controls
  int gear = 1;
  int topGear = 1;  // the number of forward gears
  int rpm = 2000;
  int shiftRpm = 6000;
  int maxRpm = 7000;
  int rpmDrop = 0;  // RPM drop per gear change
  int throttle = 0;  // 0 to 100
  bool shifting = false;
  uint32_t stateFlags = 0;
  bool nitroBoosting = false;
  int nitroLevel = -1;
  strova::core::vector3df position;
  int rank = 1;
  uint32_t contactFlags = 0, prevContactFlags = 0;
  float impactSpeed = 0;
  int airTimeMs = 0;
  float brake = 0;
  float wheelSlip[2] = {0, 0};
  float speed = 0;
};
namespace strova {
namespace io {
class IReadFile;
}
namespace video {
class ITexture;
class IVideoDriver;
}  // namespace video
}  // namespace strova

class TrackScene : public BaseScene {
 public:
  typedef boost::intrusive_ptr<strova::video::ITexture> TexturePtr;

  explicit TrackScene(int track);
  ~TrackScene() override;

  strova::core::vector3df GetSunPosition() override { return m_sunPosition; }
  RaceCar* GetCar(int index) override;
  RaceCar* GetPlayerCar() { return GetCar(0); }
  RaceCar* GetCarByRank(int rank) override;
  int GetCarCount() override { return static_cast<int>(m_raceCars.size()); }
  // The traffic manager's pool.
  TrafficCar* GetTrafficCar(int index) override;
  int GetTrafficCount() override;

  // 0 while textures remain, 1 once every listed texture was asked for.
  int LoadTextures();
  void LoadLevelGeometry();
  void LoadLevelCollision();
  void LoadNitroLine();
  // The level's nodes baked into the road, general and low-detail grids; sky, sun, fog.
  void CreateLevelGeometry();
  // The cars' container and the skid-mark and nitro trails with their textures.
  void LoadRoadEffects();
  void LoadLevelObjects();
  void LoadFinalize();
  void LoadRankTextures();
  void ActivateNitroLine(bool show);

  // The race cars, one per LoadCars call behind the loading screen (TrackSceneCars.cpp):
  //
  //   scene->InitLoadCars(opponents + 1);   // the count and the opponents' candidates
  //   while (!scene->LoadCars()) {}         // 1 after the last car, the traffic joined
  //
  // The race description's car of each slot is Game::m_raceCarIndex (-1: drawn here).
  void InitLoadCars(int count);
  int LoadCars();
  void LoadCar(int slot);
  // Takes the car out of the race for good: hidden and out of every car list. It is
  // destroyed with the scene, not at once: other cars' collision partners, the crash
  // camera's focus and the checkpoints may still point at it.
  void RemoveCar(RaceCar* car, bool fromRaceCars);
  // The track back to its start state for a restart.
  void ResetTrack();
  // True when force is set, when no race car exists yet, or when none has that model.
  bool CanUseCarInRace(int model, bool force);

  // The race frame (TrackSceneUpdate.cpp): lens flare, colour ramp, the cars' step time,
  // then the cars, their contacts, traffic, weather and collisions, and the lives.
  void SceneUpdate(int dt) override;
  void SceneUpdateNormal(int dt, int carStep);
  void ScenePostUpdate(int dt);
  void SceneUpdateReplay(int, int) {}
  void UpdateRanks();
  void UpdateLifeStatus();
  // The race phase of the current menu (column 0 of its menu row; 0 without a state).
  static int RacePhase();

  // Laps, race start and standings (TrackSceneRace.cpp).
  void OnNewLap(LogicCar* car);
  void OnRaceStart();
  void SetCheckpointTimes();
  std::vector<RaceCar*>& SortCarsByCollectedItems(int& place);
  void StopAllCarChronos();
  int GetDisabledCarCount();
  int GetLastRank();
  bool IsCarInLastPosition(RaceCar* car);
  // The nodes the end cut-scene hides (TrackSceneEnd.cpp): the road and low-detail batches,
  // the batch grid, the level, the "Extra.bdae" and "NitroLine.bdae" scenes, then every
  // opponent's node. Null entries stay in the list.
  std::vector<strova::scene::ISceneNode*> GetNodesToHideAtEnd();

  // Every opponent takes the player's model (a test and tuning switch).
  static bool m_ForceOneCarModel;

  // The effect nodes and trails every track scene builds (TrackEffects.h), and the race
  // state and network game it asks (TrackRace.h); null puts the default back.
  static TrackEffects& Effects();
  static void SetEffects(TrackEffects* effects);
  static TrackRace& Race();
  static void SetRace(TrackRace* race);

  // Car and track sounds: the engine-sound models built from "EngineSoundSets.bin" once
  // the cars exist, and their per-frame feed after the camera moved.
  void InitTrackSound();
  // The same for cars of these catalogue models (index 0 the local player), reading the
  // sets from the given file (null: "EngineSoundSets.bin" through the file system).
  void InitTrackSound(const std::vector<int>& models, strova::io::IReadFile* sets);
  void InitCarSounds(int set, int onCount, const EngineSoundEntry* on, int offCount, const EngineSoundEntry* off,
                     int player);
  void SceneUpdateAudio(int dt) override;
  void UpdateCarSounds(int dt);
  void UpdateImpactSounds(int dt);
  void UseFloorSound(int id, bool driftStyle);
  void StopFloorSoundsExcept(int keep);
  // The same over views of the cars (index 0 the local player); the frame's calls above
  // read the race cars into views and call these.
  void UpdateCarSounds(int dt, const std::vector<CarSoundView>& cars);
  // The engine sounds of the race car in that slot stop and leave with it.
  void RemoveCarSound(int slot);
  void UpdateImpactSounds(int dt, const CarSoundView& player);
  // The sound RPM of car i (endless gear changes of the player in top gear, the RPM map).
  int SoundRpm(int i, const CarSoundView& car, bool& clutch);
  void UpdateOvertakeVoice(int dt, int rank, int phase);
  void UpdateNitroSounds(const CarSoundView& player);
  // The one-shot impact sound at a gain, its emitter kept to ask whether it still plays.
  void PlayImpactSound(int id, const strova::core::vector3df& position, float gain);
  bool IsImpactSoundPlaying();
  // Gain of an impact at speed v (above 10).
  static float ImpactGain(float v);
  void UpdateGroundSound(int dt, const CarSoundView& player);
  void UpdateDriftSound(int dt, const CarSoundView& player);
  void UseFloorSound(int id, bool driftStyle, const CarSoundView& player);
  static CarSoundView ViewOf(RaceCar* car);
  // The engine-sound set of a car model: catalogue field 8, 8 when it is -1.
  static int SoundSetOf(int model);

  // Material effects and the scene light: the takedown and crash tints (true starts,
  // false stops), adrenaline mode (on, and whether it counts as an activation), and the
  // sun light tinted or darkened for the player's car.
  void SetTakeDownEffect(bool on);
  void SetCrashEffect(bool on);
  void SetAdrenalineModeActivated(bool on, bool count);
  void SetLightColor(strova::video::SColor colour, float k);
  void SetCarInShadow(bool inShadow, float a, float b);

  // The scene's random source: two LCG steps, lo + (state >> 16) mod (hi - lo + 1).
  static int getRand(int lo, int hi);
  static void SetRandomSeed(uint32_t seed);
  static uint32_t GetRandomSeed();

  // One text line of at most size - 1 bytes, carriage returns dropped, the line feed
  // consumed; always terminated when size is at least 1.
  static void ReadLine(strova::io::IReadFile* file, char* buffer, int size);
  // The name up to its last ".", the whole name without one.
  static std::string Stem(const char* name);

  strova::scene::ISceneNode* m_carsNode;
  strova::scene::ISceneNode* m_roadBatchNode;
  strova::scene::ISceneNode* m_lowResBatchNode;
  strova::scene::ISceneNode* m_skyBoxNode;
  strova::core::vector3df m_sunPosition;
  strova::scene::ISceneNode* m_lensFlareNode;
  TexturePtr m_lensFlareTexture;
  bool m_isCarInShadow;
  void* m_trails[3];
  TexturePtr m_trailTextures[3];
  TexturePtr m_rankTextures[6];
  std::vector<int> m_opponentCarIds;
  int m_carCount;
  int m_loadedCarCount;
  std::vector<RaceCar*> m_raceCars;
  std::vector<RaceCar*> m_carsByCollectedItems;
  std::vector<RaceCar*> m_carsByRank;
  std::vector<LogicCar*> m_allCars;
  std::vector<RaceCar*> m_removedCars;
  std::vector<std::string> m_textureNames;
  int m_textureIndex;
  bool m_lensFlareHidden;
  strova::core::vector3df m_sunDirection;
  strova::video::SColor m_ambientColor, m_diffuseColor, m_specularColor, m_fogColor;

  std::vector<std::unique_ptr<CarSounds>> m_carSounds;
  std::vector<CSUpdateParameters> m_carSoundParams;
  int m_clutchSoundId;
  std::vector<int> m_soundRpmLow, m_soundRpmHigh, m_soundRpmTop;
  std::vector<int> m_soundModels;  // the catalogue model of each car with an engine sound
  int m_floorSoundSlot;
  int m_driftSoundId;
  float m_driftVolume;
  int m_playerSoundRpm;
  int m_playerLastRpm;
  bool m_isRpmDropped;
  int m_grindTimer;
  int m_voiceRank;
  int m_rankGainTimer;
  int m_nitroSoundLevel;
  int m_impactSoundId;
  wum::EmitterHandle m_impactEmitter;  // the one-shot impact sound last started
  MaterialEffectManager m_materialEffects;
  bool m_isAdrenalineActive;
  int m_adrenalineCount;
  std::vector<int32_t> m_lapCompletions;  // per lap: how many cars completed it
  Chronometer m_chronometer;

  // Whether the level and collision scenes were built (the later steps need both).
  bool HasLevel() const { return m_levelBuilt; }

 private:
  void ReadTextureList();
  void LoadTexture(int index);
  // The stem of the pack's own file name (sub-file 1), empty when the pack is missing.
  std::string PackStem() const;
  void BakeHolders(strova::scene::ISceneNode* holders[3]);
  void MakeSky(strova::scene::ISceneNode* sky, strova::video::IVideoDriver* driver);
  void MakeLensFlare(strova::video::IVideoDriver* driver);
  void MakeSunLight(strova::scene::ISceneNode* root);

  bool m_levelBuilt;
  // The frame's car views, kept between frames so that their storage is made once.
  std::vector<CarSoundView> m_carSoundViews;
};

// Installs the career's view of the race on screen (career/CurrentRaceView.h) over the
// hub's current track scene; every track scene does so when it is made.
void InstallTrackSceneRaceView();
