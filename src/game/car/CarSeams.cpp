/*
 * Answers the cars' questions about the rest of the game from the hub, the current scene, the
 * script manager and network play. Cars call through CarWorld(), which picks the installed
 * implementation or else the default object here. The methods are virtual, so an implementation
 * may override some and keep these answers for the others.
 */
#include "game/car/CarSeams.h"

#include "game/car/RaceCar.h"
#include "game/objects/ScriptManager.h"
#include "game/scene/BaseScene.h"
#include "menu/FlashDataBase.h"
#include "platform/hub/Game.h"
#include "platform/hub/HubSeams.h"

namespace seam {

bool CarNeighbours::ReadFromDBBool(int label) { return Game::GetFlashDB()->ReadFromDBBool(label); }

bool CarNeighbours::NitroHeld() { return Game::s_pInstance && Game::s_pInstance->m_nitroHeld; }

bool CarNeighbours::GyroscopeSwitch() { return Game::s_pInstance && Game::s_pInstance->m_useGyroscope; }

// Car 0 of the scene counts as the player's; without a scene or cars the time is 0.
int CarNeighbours::PlayerRaceTime() {
  BaseScene* scene = Game::GetScene();
  RaceCar* player = scene && scene->GetCarCount() > 0 ? scene->GetCar(0) : nullptr;
  if (!player) return 0;
  const CarChronometer& chrono = player->m_chrono;
  return chrono.IsRunning() ? chrono.GetElapsedRaceTime() : chrono.GetTotalRaceTime();
}

// The cars' game messages, the AI host and the finishing table are network play's.
void CarNeighbours::SendMsg(const char* name, int first, int second) { Networks().SendCarMessage(name, first, second); }

bool CarNeighbours::IsHost() { return Networks().HostsAICars(); }

void CarNeighbours::ReceiveCompleteRace(int time, int id, bool flag) { Networks().ReceiveCompleteRace(time, id, flag); }

// A car that is not a RaceCar, or a null one, reaches the script manager as null.
void CarNeighbours::FireScriptedEvent(int event, LogicCar* car) {
  Game::GetScriptMgr()->FireScriptedEvent(dynamic_cast<RaceCar*>(car), event, 0.0f);
}

namespace {
CarNeighbours s_waiting;
CarNeighbours* s_installed = nullptr;
}  // namespace

CarNeighbours& CarWorld() { return s_installed ? *s_installed : s_waiting; }
// The pointer is kept, not owned: the object must outlive its installation, or null be set first.
void SetCarNeighbours(CarNeighbours* neighbours) { s_installed = neighbours; }

}  // namespace seam
