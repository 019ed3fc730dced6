// The race flow's manager: one instance, made on first use by Game::GetRaceManager and
// deleted by the hub's teardown with the other managers. The race keeps its running state in
// the race state and its pages, so the manager itself holds nothing.
//
//   RaceManager* races = Game::GetRaceManager();
//   Singleton<RaceManager>::ManageInstance(true);   // the hub's teardown
#pragma once

#include "platform/hub/Singleton.h"

class RaceManager : public Singleton<RaceManager> {};
