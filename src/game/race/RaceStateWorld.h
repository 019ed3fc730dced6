// What the race state calls of the game around it: the application's pause requests and
// keys, the sounds, the track scene's loaders and clocks, the race cars, the level's
// scripts and objects, the Flash movies and their characters, the minimap and weather,
// and the race pages of menus 24 to 32. The default implementation answers from the
// game's own objects (sound manager, Flash manager and movies, track scene, race cars,
// script and scene object managers, minimap, weather, track catalogue); a test installs
// its own to see every call and to race token cars through token movies:
//
//   RaceStateWorld::Install(&recording);   // tests: every call is seen
//   RaceStateWorld::Current().PlaySound("SFX_MENU_PAUSE");
//   RaceStateWorld::Install(nullptr);      // back to the game's own objects
//
// Network play goes through the race's network game (car/RaceNetwork.h), the matching
// provider and the network root (GetOnline).
// Render thread only.
#pragma once

#include "platform/hub/GameTypes.h"

class GP_Base;
class RaceCar;
class TrackScene;
class VivozuVE;
namespace swfcore {
class as_value;
class character;
}  // namespace swfcore

class RaceStateWorld {
 public:
  virtual ~RaceStateWorld() {}

  // The installed implementation, or the game's own when none is.
  static RaceStateWorld& Current();
  static void Install(RaceStateWorld* world);

  // Application: the pending-pause flag (shows the pause menu), the pending-game-pause
  // flag (pause without the menu), the latched back and menu keys (reading clears them).
  virtual bool PendingPause();
  virtual void SetPendingPause(bool on);
  virtual bool PendingGamePause();
  virtual void SetPendingGamePause(bool on);
  virtual bool BackKeyPressed();
  virtual bool MenuKeyPressed();
  virtual bool AutoStartRequested();
  // Game-pad action word of pad 0 (0 pressed, 1 held, 2 released) has any of the bits.
  virtual bool PadActionActive(int word, int bits);

  // Sounds, by their row names of the sound table.
  virtual void UnloadAllSounds();
  virtual void PlaySound(const char* name);
  virtual void PlayLoop(const char* name);
  virtual void StopSound(const char* name);
  virtual bool IsSoundPlaying(const char* name);
  virtual void PauseAllSounds();
  virtual void ResumeAllSounds();
  virtual void SetRandomMusic();
  virtual bool UseFullSounds();

  // The track scene and its loaders.
  virtual TrackScene* CreateTrackScene(int trackIndex);
  virtual bool LoadTextures(TrackScene* scene);
  virtual void LoadLevelGeometry(TrackScene* scene);
  virtual void LoadLevelCollision(TrackScene* scene);
  virtual void LoadNitroLine(TrackScene* scene);
  virtual void CreateLevelGeometry(TrackScene* scene);
  virtual void LoadRoadEffects(TrackScene* scene);
  virtual void LoadLevelObjects(TrackScene* scene);
  virtual void LoadFinalize(TrackScene* scene);
  virtual void InitLoadCars(TrackScene* scene, int count);
  // True once every car is loaded (one car, or part of one, per call).
  virtual bool LoadCars(TrackScene* scene);
  virtual void InitTrackSound(TrackScene* scene);
  virtual void LoadRankTextures(TrackScene* scene);
  virtual void SceneCreateCamera(TrackScene* scene);
  // The scene's cars node (under which every race car hangs) joins the engine scene
  // manager's root, and the scene drops its own reference to it.
  virtual void AttachCarsNode(TrackScene* scene);
  // CResFileManager::unloadAll.
  virtual void UnloadSceneFiles();
  // With a dynamic screen ratio and a post-effect chain, PostEffects::ActivateEffect(-1).
  virtual void ActivateScreenRatioEffect();
  virtual void DeactivatePostEffects();
  // The scene's paused flag and its race chronometer.
  virtual void SetScenePaused(TrackScene* scene, bool paused);
  virtual bool SceneChronoRunning(TrackScene* scene);
  virtual void PauseSceneChrono(TrackScene* scene);
  virtual void ResumeSceneChrono(TrackScene* scene);
  virtual void StopSceneChrono(TrackScene* scene);
  virtual int SceneRaceTime(TrackScene* scene);
  // TrackScene::GetLastRank then GetCarByRank; null when every car is disabled.
  virtual RaceCar* CarByRank(TrackScene* scene, int rank);
  virtual int LastRank(TrackScene* scene);
  virtual void StopAllCarChronos(TrackScene* scene);
  // The race cars ordered by items collected, most first.
  virtual int SortCarsByCollectedItems(TrackScene* scene, RaceCar** out, int capacity);

  // The race cars (index 0 the player's; null entries possible).
  virtual RaceCar* Player(int index);
  virtual int PlayerCount();
  virtual int ActivePlayersCount();
  virtual void RegenerateTexture(RaceCar* car);
  virtual int Rank(RaceCar* car);
  virtual void SetRank(RaceCar* car, int rank);
  virtual int Lap(RaceCar* car);
  virtual bool IsOutOfLives(RaceCar* car);
  virtual int LivesLeft(RaceCar* car);
  virtual int ItemsCollected(RaceCar* car);
  virtual float JumpDistance(RaceCar* car);
  // The current speed (signed), the nitro gauge, driving the wrong way.
  virtual float Speed(RaceCar* car);
  virtual float NitroValue(RaceCar* car);
  virtual bool WrongWay(RaceCar* car);
  // LogicCar::GetDistanceWithCar with laps, and RaceCar::GetRankAsString.
  virtual float DistanceToCar(RaceCar* from, RaceCar* to);
  virtual const char* RankText(RaceCar* car);
  virtual const char* PlayerName(RaceCar* car, int maxLength);
  // The game camera's distance value read for the HUD size, with its lower and upper
  // bounds: the chase camera's distance spring, its displacement and the range the camera
  // clamps it to (minus the lower limit, the upper limit); all 0 without a camera.
  virtual void HudCameraValue(float* value, float* lo, float* hi);
  virtual void Disqualify(RaceCar* car);
  virtual const char* CarName(RaceCar* car);
  virtual void RecalculateControl(RaceCar* car);
  // RaceCar::ManageTriggeredReward of a scripted reward event with a bonus.
  virtual void ManageTriggeredReward(RaceCar* car, int event, bool reached, float bonus);
  // The car's race chronometer: running flag, pause (the running span joins the
  // accumulated time), a new running span from the game time now, stop now, race time.
  virtual bool ChronoRunning(RaceCar* car);
  virtual void PauseChrono(RaceCar* car);
  virtual void ResumeChrono(RaceCar* car);
  virtual void StopChrono(RaceCar* car);
  virtual int RaceTime(RaceCar* car);

  // The level's scripts and objects.
  virtual void ScriptUpdate(int dt);
  virtual void SceneObjectsUpdate(int dt);
  virtual const char* AmbientSound();
  virtual void ForceUpdateCollectibles();
  virtual void HideCheckpoints();
  virtual void SetInGameMessage(const char* text);
  // Line 0 to 2 of the scripts' in-game message.
  virtual const char* InGameMessage(int line);
  virtual void ClearInGameMessages();
  // The cash the scripts counted in this race.
  virtual float RaceCash();

  // Flash: a loaded movie of the Flash file table (null when not loaded), its characters
  // by path, their visibility, enabled state, bounds (twips) and matrix translation
  // (twips), texts and frames; whether a file's movie is active (updated, drawn and
  // touched); an ActionScript call on a path of a file's movie (false when it failed).
  virtual ::VivozuVE* Movie(int flashFile);
  virtual swfcore::character* Find(::VivozuVE* movie, const char* path);
  virtual bool IsVisible(swfcore::character* ch);
  virtual void SetVisible(swfcore::character* ch, bool visible);
  virtual bool IsEnabled(swfcore::character* ch);
  virtual void GetBounds(swfcore::character* ch, float* xMin, float* xMax, float* yMin, float* yMax);
  virtual void GetTranslation(swfcore::character* ch, float* x, float* y);
  virtual void SetPosition(::VivozuVE* movie, swfcore::character* ch, float x, float y);
  virtual void SetMovieActive(int flashFile, bool active);
  virtual void SetText(::VivozuVE* movie, swfcore::character* ch, const char* text, bool html);
  virtual void GotoFrame(::VivozuVE* movie, swfcore::character* ch, int frame);
  virtual void GotoLabel(::VivozuVE* movie, swfcore::character* ch, const char* label);
  virtual void PlayAnim(::VivozuVE* movie, swfcore::character* ch, const char* label);
  // The colour transform's alpha multiplier.
  virtual void SetAlpha(swfcore::character* ch, float alpha);
  // A matrix of that scale that keeps the character's translation and rotation.
  virtual void SetScale(swfcore::character* ch, float scale);
  virtual bool Invoke(int flashFile, const char* path, const char* function, swfcore::as_value* args, int count);

  // Minimap, weather, the track catalogue, the default car.
  virtual void InitMinimap(int trackIndex);
  virtual void ReleaseMinimap();
  virtual void SetWeatherType(int type, int decals, int drops, float windAngle, int windSpeed);
  virtual int GetTrackIdxFromId(int trackId);
  virtual int CarCount();
  virtual int CarIdxFromId(int carId);

  // The race pages of other rows (built by the pages): GP_RaceStart::Tutorial (true: the
  // pause menu may open; false for another page), the normal racing page's camera switch
  // and steering-wheel centre.
  virtual bool Tutorial(GP_Base* page);
  virtual void SetCameraSwitch(GP_Base* page);
  virtual void SetWheelCenter(GP_Base* page, float x, float y);

  // The pause menu's options page (GP_Option) and the HUD's customised controls.
  virtual void InitOptions();
  virtual void StopOptionSounds();
  virtual void SetOptionsFromFlash();
  virtual void ApplyMinimapOption();
  virtual void CustomizeSave();
  virtual void CustomizeReset();
  virtual void CustomizeUpdateFromProfile();
  virtual void CustomizeFlashEvent(VivozuVEEvent& event);
};
