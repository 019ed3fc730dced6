// What the level objects read and move of the race around them: the race cars, and the
// world (the scene's cars, the race's phase and type, the network flags, the hub's clock,
// sound, collision, weather, script, sponsor, trophy and profile managers). Both are
// interfaces so the object tests can drive numbered cars and watch the calls; the real
// answers are the defaults:
//
//   ObjectCars::Current().Position(car);          // a level object's call
//   ObjectWorld::Install(&double);                 // a test steers the world...
//   ObjectWorld::Install(nullptr);                 // ...and hands it back to the game
//
// The car calls answer from the race car itself: its body's position, heading, gear,
// speed and collision body, its lap, nitro tank, chronometer, power-boost fields and rank;
// the navigation line, line distance and scene node of a car are the logic car's own.
// The world calls answer from the current scene, the state stack and the hub's managers;
// without one, a neutral value (no car, false, -1, empty texts). Render thread only.
#pragma once

#include <vector>

#include "core/SAllocator.h"
#include "core/vector3d.h"
#include "platform/hub/Game.h"

class Camera;
class CustomAnimator;
class CustomSceneManager;
class LogicCar;
class NavLineManager;
class RaceCar;
struct CCollisionBody;
namespace strova {
namespace scene {
class ISceneNode;
}
}  // namespace strova

// The race cars as the level objects see them.
class ObjectCars {
 public:
  typedef strova::core::vector3df vec;
  virtual ~ObjectCars() {}
  // LogicCar::IsPlayerCar.
  virtual bool IsPlayerCar(RaceCar*);
  // The physics body's position.
  virtual vec Position(RaceCar*);
  // The heading about the vertical axis, radians, and the current gear.
  virtual float Heading(RaceCar*);
  virtual int Gear(RaceCar*);
  // LogicCar's current lap.
  virtual int CurrentLap(RaceCar*);
  // CCollisionManager::TestCollideBodies (box, the car's collision body, two zero vectors,
  // 0, 0).
  virtual bool CollidesWithBox(RaceCar*, const CCollisionBody&);
  // The power pad: the power-boost countdown (ms) set and its flag raised, and the along
  // component of the car's own-frame velocity grown by gain.
  virtual void StartPowerBoost(RaceCar*, int /*countdownMs*/);
  virtual void AddAlongVelocity(RaceCar*, float /*gain*/);
  // The car's nitro amount and its collected cash (the event's cash objective).
  virtual float Nitro(RaceCar*);
  virtual void SetNitro(RaceCar*, float);
  virtual void AddCollectedCash(RaceCar* car, float cash);
  // PhysicCar::GetCurrentSpeed.
  virtual float Speed(RaceCar*);
  // The race chronometer's elapsed race time (Chronometer::GetElapsedRaceTime), ms.
  virtual int RaceTime(RaceCar*);
  // The current rank, 1 leading (the race car's values), and RaceCar::GetRankAsString.
  virtual int Rank(RaceCar*);
  virtual strova::core::stringc RankText(RaceCar*);
  // The time-attack checkpoint counter and the lap reference time (ms).
  // The race car's time-attack checkpoint counter, its lap reference time and its
  // collected-item count (read through the race car's values); answered by the car.
  virtual int CheckpointCounter(RaceCar*);
  virtual void SetCheckpointCounter(RaceCar*, int);
  virtual int LapReferenceTime(RaceCar*);
  virtual int CollectedItems(RaceCar*);
  virtual void SetCollectedItems(RaceCar*, int);
  // The logic car's current navigation line slot, LogicCar::GetDistanceWithPos and its
  // scene node (null for none); answered by the logic car itself.
  virtual int NavLine(LogicCar* car);
  virtual float DistanceWithPos(LogicCar* car, int line, int point, const vec& position);
  virtual strova::scene::ISceneNode* SceneNode(LogicCar* car);

  // The cars the level objects ask: the installed ones, else the race cars themselves.
  static ObjectCars& Current();
  static void Install(ObjectCars* cars);
};

// The race world around the level objects.
class ObjectWorld {
 public:
  typedef strova::core::vector3df vec;
  virtual ~ObjectWorld() {}
  // Game::GetPlayerCount and Game::GetPlayer: the current scene's race cars.
  virtual int PlayerCount();
  virtual RaceCar* Player(int index);
  // The race type the hub keeps (eRaceType).
  virtual int RaceType();
  // The race phase of the current menu: 1 preview, hints, start and countdown; 3 the end.
  virtual int RacePhase();
  // The network play flags: an online game (the network root's flag) and an academy race.
  virtual bool IsMultiplayer();
  virtual bool IsAcademy();
  // The game collada factory's animated-texture-coordinates flag for the next model.
  virtual void SetAnimatedUV(bool on);
  // The race state's count of the objects the player broke grows by one. The race state
  // sits above the objects: it registers the count (nothing counts without a race).
  virtual void CountBrokenObject();
  static void SetBrokenObjectCounter(void (*count)());
  // ScriptManager::LaunchScriptedCutscene (collision list, position, first and second
  // camera name, no third) and FireScriptedEvent (car, event, distance[, cash]).
  virtual void LaunchScriptedCutscene(const char* collisions, const vec& position, const char* camera1,
                                      const char* camera2);
  virtual void FireScriptedEvent(RaceCar* car, int event, float distance);
  virtual void FireScriptedEvent(RaceCar* car, int event, float distance, float cash);
  // SponsorMng::GetBonus (0 without the sponsors).
  virtual float SponsorBonus(int kind);
  // The hub's game scene manager and camera (null without them).
  virtual CustomSceneManager* SceneManager();
  virtual Camera* GetCamera();
  // CCollisionManager::TestFloorRay (position, 5000, 5000, true, none, true).
  virtual bool TestFloorRay(vec& position);
  // SoundManager::GetSoundID, Play2D (id, not looped, 0, false) and Play3D (id, position,
  // not looped, 1.0); -1 and nothing without a sound manager.
  virtual int SoundId(const char* name);
  virtual void Play2D(int id);
  virtual void Play3D(int id, const vec& position);
  // The looping forms and the controls of every emitter of a sound (slot -1).
  virtual bool IsSoundPlaying(int id);
  virtual void Play2DLooped(int id);
  virtual void Play3DLooped(int id, const vec& position);
  virtual void Update3DPos(int id, const vec& position);
  virtual void Stop(int id, int fadeMs);
  // CWeatherManager::SetWeatherType.
  virtual void SetWeather(int type, int splashes, int drops, float windDegrees, int windSpeed);
  // The game camera's look-at position (nothing without a camera) and the menu switch
  // (Game::SetCurrentMenu, not forced).
  virtual void SetLookAtPosition(const vec& position);
  virtual void SetCurrentMenu(int menu);

  // The script manager's neighbours. The career event's money multiplier (false outside
  // a career event) and the localised string of an id.
  virtual bool CareerMoneyMultiplier(float& multiplier);
  virtual const char* GetString(int id);
  // FormatMoney with a sign (kind 1) and FormatLength without a unit, in the current
  // language.
  virtual strova::core::stringc FormatMoney(int value);
  virtual strova::core::stringc FormatLength(int value);
  // The track scene's adrenaline mode.
  virtual bool AdrenalineActive();
  // CCollisionManager::SetDynamicWallCollisionState and SetDynamicFloorCollisionState.
  virtual void SwitchWallOn(const char* name);
  virtual void SwitchFloorOn(const char* name);

  // What the checkpoints, collectibles and extra models read of the hub: the game clock
  // (Game::GetTime, ms), whether a scene is current, the race's lap count, the race information block (null without a
  // hub) and the career-event flag.
  virtual bool HasScene();
  virtual int GameTime();
  virtual int LapCount();
  virtual Game::RaceInfo* RaceInfo();
  virtual bool IsCareerEvent();
  // TrackScene::SortCarsByCollectedItems: the standings, and the player's 1-based place
  // in them (-1 absent).
  virtual std::vector<RaceCar*> SortCarsByCollectedItems(int& place);
  // The hub's navigation lines (made on first use).
  virtual NavLineManager* NavLines();

  // The world the level objects ask: the installed one, else the game's.
  static ObjectWorld& Current();
  static void Install(ObjectWorld* world);
};

