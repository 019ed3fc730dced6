// What the race logic, the AI and the traffic ask of the race around a car: the race's
// cars (Game::GetPlayer, Game::GetTrafficCar through the current scene), the scene's
// adrenaline mode and driving side, the script manager's reward events and their amounts,
// the collectibles of the level, the network's player count and AI mode, the game camera
// and the menu switch. RaceWorldRouting.cpp answers from the built game (the current scene,
// the script manager, the level objects with their collectibles and checkpoints, the
// camera); the network's answers wait for the network manager.
//
//   RaceCar* player = seam::RaceWorld().Player(0);
//   seam::RaceWorld().FireScriptedEvent(player, 13, d, cash, nitro);
//   seam::SetRaceWorld(&recording);       // tests
//   seam::SetRaceWorld(nullptr);          // back to the game's
//
// Render thread only.
#pragma once

#include "core/aabbox3d.h"
#include "core/vector3d.h"
#include "kestrbase/seam/WaitingNeighbour.h"

class RaceCar;
class TrafficCar;

namespace seam {

class RaceWorldValues {
 public:
  typedef strova::core::vector3df vec;
  virtual ~RaceWorldValues() {}

  // The race cars of the current scene (0 the local player's), null beyond them.
  virtual RaceCar* Player(int index) = 0;
  virtual int PlayerCount() = 0;
  // The traffic pool of the current scene (at most seven), null beyond it.
  virtual TrafficCar* Traffic(int index) = 0;
  virtual int TrafficCount() = 0;
  // TrackScene::SetAdrenalineModeActivated's state.
  virtual bool AdrenalineActive() = 0;
  // SceneObjectManager::IsOppositeSideDriving.
  virtual bool OppositeSideDriving() = 0;

  // ScriptManager::FireScriptedEvent with a distance and the paid cash and nitro.
  virtual void FireScriptedEvent(RaceCar* car, int event, float distance, float cash, float nitro) = 0;
  // The event table's cash amount and second (nitro) amount.
  virtual float EventCash(int event) = 0;
  virtual float EventNitro(int event) = 0;

  // The network manager's player count and its multiplayer AI mode.
  virtual int NetworkPlayerCount() { KESTR_SEAM_WAITING(); return 0; }
  virtual bool MultiplayerAIMode() { KESTR_SEAM_WAITING(); return false; }

  // The game camera: whether there is one, its node's position, whether a box lies in its
  // frustum, and the race index of the car it follows (-1 none).
  virtual bool HasCamera() = 0;
  virtual vec CameraPosition() = 0;
  virtual bool InViewFrustum(const strova::core::aabbox3df& box) = 0;
  virtual int CameraFollowedIndex() = 0;

  // The collectibles (scene object group 10): how many, their position, the lap they
  // belong to, their lane across the navigation line they lie on (-1 when on another line
  // than line), the one closest to a car, and releasing a car's collected items.
  virtual int CollectibleCount() { KESTR_SEAM_WAITING(); return 0; }
  virtual vec CollectiblePosition(int) { KESTR_SEAM_WAITING(); return vec(); }
  virtual int CollectibleLap(int) { KESTR_SEAM_WAITING(); return -1; }
  virtual int CollectibleLane(int, int /*line*/) { KESTR_SEAM_WAITING(); return -1; }
  virtual int ClosestCollectible(RaceCar*, float* distance) {
    KESTR_SEAM_WAITING();
    if (distance) *distance = 0;
    return -1;
  }
  virtual void ReleaseCollectedItems(RaceCar*) { KESTR_SEAM_WAITING(); }
  // Checkpoint::RespawnAll of the level's checkpoints (the checkpoint race's new lap).
  virtual void RespawnCheckpoints() { KESTR_SEAM_WAITING(); }
  // The script manager's time text (its message line 1).
  virtual void SetScriptTimeText(const char*) { KESTR_SEAM_WAITING(); }

  // Game::SetCurrentMenu (deferred to the next frame).
  virtual void SetCurrentMenu(int menu) = 0;
};

RaceWorldValues& RaceWorld();
void SetRaceWorld(RaceWorldValues* values);

}  // namespace seam
