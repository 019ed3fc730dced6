// The hub's getters of the front end's managers: the touch ray casts, made on first use.
#include "menu/flash/RayCastManager.h"
#include "platform/hub/Game.h"

RayCastManager* Game::GetRayCastMgr() { return RayCastManager::ManageInstance(false); }
