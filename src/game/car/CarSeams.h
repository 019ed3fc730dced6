// What the cars ask of neighbours that are built elsewhere: the Flash data base's
// boolean labels, the game hub's nitro flag and gyroscope switch, the multiplayer core's
// messages, network play's host role and race completion, the player's race time and
// the script manager's events. Whoever builds a neighbour
// installs an implementation:
//
//   seam::SetCarNeighbours(&theRace);
//   seam::CarWorld().SendMsg("MsgSetLap", 0, 2);   // a car's call site
//   seam::SetCarNeighbours(nullptr);                 // back to the waiting answers
//
// With nothing installed the data base labels, the nitro flag, the gyroscope switch, the
// player's race time and the fired events answer from the game's FlashDataBase, the hub,
// the current scene's player car and the script manager; the shortcut events and the
// network calls answer what a fresh game holds (0, false or nothing) and the first call
// to each is logged by name. Render thread only.
#pragma once

#include "kestrbase/seam/WaitingNeighbour.h"

class LogicCar;

namespace seam {

class CarNeighbours {
 public:
  virtual ~CarNeighbours() {}
  // BaseFlashDataBase::ReadFromDBBool: a fresh data base holds true under 53.
  virtual bool ReadFromDBBool(int label);
  // The hub's nitro-held flag (the race HUD sets it while the nitro control is held).
  virtual bool NitroHeld();
  // The hub's gyroscope switch: tilt comes from the gyroscope.
  virtual bool GyroscopeSwitch();
  // CMessaging::SendMsg of a game message with two int values.
  virtual void SendMsg(const char* name, int first, int second);
  // This peer hosts the race's AI cars.
  virtual bool IsHost();
  // The local player's race time: its chronometer's elapsed race time while running,
  // else its accumulated time.
  virtual int PlayerRaceTime();
  // NetworkManager::ReceiveCompleteRace.
  virtual void ReceiveCompleteRace(int time, int id, bool flag);
  // ScriptManager::FireScriptedEvent for a car.
  virtual void FireScriptedEvent(int event, LogicCar* car);
  // ScriptManager::HasScriptedEventLaunched.
  // Still waiting (every shortcut closed): with the script manager's answer the sample
  // track's event-free shortcut opens and the AI's laps and traffic gaps break.
  virtual bool HasScriptedEventLaunched(const char* /*event*/) { KESTR_SEAM_WAITING(); return false; }
};

CarNeighbours& CarWorld();
void SetCarNeighbours(CarNeighbours* neighbours);

}  // namespace seam
