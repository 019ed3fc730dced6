// The hub's getters of the race world's managers. A new navigation-line manager tests its
// lanes against the track's collision manager.
#include "game/collision/NavLineTrackCollision.h"
#include "game/objects/SceneObjectManager.h"
#include "game/objects/ScriptManager.h"
#include "game/world/CWeatherManager.h"
#include "game/world/NavLineManager.h"
#include "game/world/TrafficManager.h"
#include "platform/hub/Game.h"

NavLineManager* Game::GetNavLineMgr() {
  if (NavLineManager* lines = NavLineManager::PeekInstance()) return lines;
  NavLineManager* lines = NavLineManager::ManageInstance(false);
  lines->SetCollision(&TrackCollisionForNavLines());
  return lines;
}

CWeatherManager* Game::GetWeatherManager() { return CWeatherManager::ManageInstance(false); }
TrafficManager* Game::GetTrafficMgr() { return TrafficManager::ManageInstance(false); }

SceneObjectManager* Game::GetSceneObjMgr() { return SceneObjectManager::ManageInstance(false); }

ScriptManager* Game::GetScriptMgr() { return ScriptManager::ManageInstance(false); }
