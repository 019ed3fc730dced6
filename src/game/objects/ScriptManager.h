// The race's scripted events and cut-scenes: rewards for what happens to the player's car
// (cash to the profile, nitro to the car, up to three in-game message lines for the race
// HUD), the cut-scenes a level object launches (the scripted-event page, the scripted
// camera's names, the track's dynamic walls and floors), and the launched-cut-scene
// queries of the AI.
//
//   ScriptManager* scripts = Game::GetScriptMgr();
//   scripts->FireScriptedEvent(car, SE_BREAKABLE, 0);          // the row's cash and nitro
//   scripts->ScriptUpdate(dt);                                 // every race frame
//   scripts->LaunchScriptedCutscene("CollisionWall_gate", &at, "cam1", "cam2", nullptr);
//   scripts->ScriptReset();                                    // every race reset
//
// Messages clear 2000 ms after the last event (and keep re-clearing, see ScriptUpdate).
// Render thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "core/SAllocator.h"
#include "core/vector3d.h"
#include "platform/hub/Singleton.h"

class CustomAnimator;
class RaceCar;

struct sScriptEventData {
  int32_t m_cash;
  int32_t m_nitro;
  bool m_repeatable;
  int32_t m_messageId;  // string table << 16 | index, -1 none
};

enum { SCRIPT_EVENT_COUNT = 28, SE_BREAKABLE = 18, SE_CASH_PICKUP = 26, SE_SPONSOR_NITRO = 27 };
extern const sScriptEventData aScriptEventData[SCRIPT_EVENT_COUNT];

class ScriptManager : public Singleton<ScriptManager> {
 public:
  typedef strova::core::stringc stringc;

  void FireScriptedEvent(RaceCar* car, int event, float distance, float cash, float nitro);
  void FireScriptedEvent(RaceCar* car, int event, float distance);
  void FireScriptedEvent(RaceCar* car, int event, float distance, float cash);
  // Any argument may be null.
  void LaunchScriptedCutscene(const char* collisions, const strova::core::vector3df* position, const char* name1,
                              const char* name2, const char* name3);
  bool HasScriptedEventLaunched(const stringc& name) const { return HasScriptedEventLaunched(name.c_str()); }
  bool HasScriptedEventLaunched(const char* name) const;
  void ScriptUpdate(int dt);
  void ClearInGameMessages();
  void ScriptReset();
  // The current profile's cash grows by the cash; a fine empties it at most.
  static void AddProfileCash(int cash);

  stringc m_messages[3];  // event text, distance, cash
  uint32_t m_firedOnce = 0;
  int32_t m_messageTimer = 0;  // ms since the last message, -1 idle
  float m_cashShown = 0;
  stringc m_cutsceneCamNames[3];
  CustomAnimator* m_cutsceneAnimator = nullptr;
  strova::core::vector3df m_cutscenePosition;
  std::vector<stringc> m_launchedCutscenes;
  float m_raceCash = 0;
  int32_t m_eventCash[SCRIPT_EVENT_COUNT] = {};  // the cash each reward event paid in this race

 private:
  // The cash after the career multiplier and the sponsor's percentage.
  static float scaledCash(float cash);
  void showCash(float cash, bool quiet, bool multiplayer);
  void switchCollisions(const char* list);
};
