// What the race logic, the AI and the traffic ask of the race around a car: the race's
// cars and traffic, the scene's adrenaline mode and driving side, the script manager's
// reward events and their amounts, the collectibles and checkpoints of the level, the game
// camera and the menu switch. All of it lives in the layers above the cars, so the cars
// reach it through this interface; the game's own race world (the current scene, the
// script manager, the level objects, the scene's camera and the hub) is defined by the
// scene layer, and a test may put its own in its place.
//
//   RaceCar* player = CurrentRaceWorld().Player(0);
//   CurrentRaceWorld().FireScriptedEvent(player, 13, d, cash, nitro);
//   InstallRaceWorld(&recording);       // tests
//   InstallRaceWorld(nullptr);          // back to the game's
//
// Render thread only.
#pragma once

#include "core/aabbox3d.h"
#include "core/vector3d.h"

class RaceCar;
class TrafficCar;

class RaceWorld {
 public:
  typedef strova::core::vector3df vec;
  virtual ~RaceWorld() {}

  // The race cars of the current scene (0 the local player's), null beyond them.
  virtual RaceCar* Player(int index) = 0;
  virtual int PlayerCount() = 0;
  // The traffic pool of the current scene (at most seven), null beyond it.
  virtual TrafficCar* Traffic(int index) = 0;
  virtual int TrafficCount() = 0;
  // The track scene's adrenaline mode.
  virtual bool AdrenalineActive() = 0;
  // The level objects' opposite-side driving.
  virtual bool OppositeSideDriving() = 0;

  // The script manager's event with a distance and the paid cash and nitro.
  virtual void FireScriptedEvent(RaceCar* car, int event, float distance, float cash, float nitro) = 0;
  // The event table's cash amount and second (nitro) amount.
  virtual float EventCash(int event) = 0;
  virtual float EventNitro(int event) = 0;

  // The game camera: whether there is one, its node's position, whether a box lies in its
  // frustum, and the race index of the car it follows (-1 none).
  virtual bool HasCamera() = 0;
  virtual vec CameraPosition() = 0;
  virtual bool InViewFrustum(const strova::core::aabbox3df& box) = 0;
  virtual int CameraFollowedIndex() = 0;

  // The collectibles (scene object group 10): how many, their position, the lap they
  // belong to, their lane across the navigation line they lie on (-1 when on another line
  // than line), the one closest to a car, and releasing a car's collected items.
  virtual int CollectibleCount() = 0;
  virtual vec CollectiblePosition(int index) = 0;
  virtual int CollectibleLap(int index) = 0;
  virtual int CollectibleLane(int index, int line) = 0;
  virtual int ClosestCollectible(RaceCar* car, float* distance) = 0;
  virtual void ReleaseCollectedItems(RaceCar* car) = 0;
  // The level's checkpoints all shown again (the checkpoint race's new lap).
  virtual void RespawnCheckpoints() = 0;
  // The script manager's time text (its message line 1).
  virtual void SetScriptTimeText(const char* text) = 0;

  // The hub's menu switch (deferred to the next frame).
  virtual void SetCurrentMenu(int menu) = 0;
};

// The race world in use: the one a test installed, else the game's.
RaceWorld& CurrentRaceWorld();
void InstallRaceWorld(RaceWorld* world);

// The game's own race world, answered from the current scene and the level's objects
// (defined with the scenes).
RaceWorld& GameRaceWorld();
