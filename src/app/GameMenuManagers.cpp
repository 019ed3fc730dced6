// The hub's getters of the front end's managers: the Flash manager and the touch ray casts,
// each made on first use.
#include "menu/flash/RayCastManager.h"
#include "menu/flash/T_SWFManager.h"
#include "platform/hub/Game.h"

RayCastManager* Game::GetRayCastMgr() { return RayCastManager::ManageInstance(false); }

T_SWFManager* Game::GetSWFMgr() { return T_SWFManager::ManageInstance(false); }
