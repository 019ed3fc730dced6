// The hub's getters of the race world's managers. A new navigation-line manager is wired
// to the track's collision both ways: its lanes are tested against the collision manager,
// and the floor sections find their line's slot by name through it.
#include "game/collision/NavLineLookup.h"
#include "game/collision/NavLineTrackCollision.h"
#include "game/objects/SceneObjectManager.h"
#include "game/objects/ScriptManager.h"
#include "game/world/CWeatherManager.h"
#include "game/world/NavLineManager.h"
#include "game/world/TrafficManager.h"
#include "platform/hub/Game.h"

namespace {

int LookUpLineOfTheTrack(const char* name) {
  NavLineManager* lines = NavLineManager::PeekInstance();
  return lines ? lines->GetNavLineIndexByName(name) : -1;
}

}  // namespace

NavLineManager* Game::GetNavLineMgr() {
  if (NavLineManager* lines = NavLineManager::PeekInstance()) return lines;
  NavLineManager* lines = NavLineManager::ManageInstance(false);
  lines->SetCollision(&TrackCollisionForNavLines());
  SetNavLineIndexLookup(&LookUpLineOfTheTrack);
  return lines;
}

CWeatherManager* Game::GetWeatherManager() { return CWeatherManager::ManageInstance(false); }
TrafficManager* Game::GetTrafficMgr() { return TrafficManager::ManageInstance(false); }

SceneObjectManager* Game::GetSceneObjMgr() { return SceneObjectManager::ManageInstance(false); }

ScriptManager* Game::GetScriptMgr() { return ScriptManager::ManageInstance(false); }
