/*
 * Turns events of the player's car into cash, nitro and message lines, and launches scripted
 * cut-scenes. The shorter FireScriptedEvent overloads fill in what the caller left out from the
 * event table and end in the longest one, which does the work. Cash is scaled first, then added to
 * the shown sum, the race total and the profile. ScriptUpdate has to run regularly for the lines
 * to clear, and ScriptReset forgets what was fired, launched and earned.
 */
#include "game/objects/ScriptManager.h"

#include <cctype>
#include <cstring>

#include "game/objects/BonusPickups.h"
#include "game/objects/ObjectWorld.h"
#include "game/profile/PlayerProfile.h"
#include "game/profile/ProfileManager.h"

namespace {

const int MENU_SCRIPTED_EVENT = 31;
const int SPONSOR_CASH_PERCENT = 5;

bool startsWith(const strova::core::stringc& text, const char* prefix) {
  return text.compare(0, std::strlen(prefix), prefix) == 0;
}

}  // namespace

// The two factors multiply: 1000 with a career multiplier of 1.5 and a sponsor bonus of 10 becomes
// 1500, then 1650. Fines are scaled in the same way.
float ScriptManager::scaledCash(float cash) {
  float multiplier = 1.0f;
  if (ObjectWorld::Current().CareerMoneyMultiplier(multiplier)) cash *= multiplier;
  const float bonus = ObjectWorld::Current().SponsorBonus(SPONSOR_CASH_PERCENT);
  if (bonus != 0.0f) cash *= (bonus + 100.0f) / 100.0f;
  return cash;
}

// Does nothing without a current profile. A fine of 500 on a purse of 300 leaves 0. The loss is
// negated in 64 bits because the lowest int has no positive counterpart in 32.
void ScriptManager::AddProfileCash(int cash) {
  ProfileManager* profiles = ProfileManager::PeekInstance();
  PlayerProfile* profile = profiles ? profiles->GetCurrentProfile() : nullptr;
  if (!profile) return;
  // A fine larger than the purse empties it rather than wrapping the unsigned sum.
  const uint32_t loss = cash < 0 ? static_cast<uint32_t>(-static_cast<int64_t>(cash)) : 0;
  if (loss) {
    profile->m_cash = loss > profile->m_cash ? 0 : profile->m_cash - loss;
  } else {
    profile->m_cash += static_cast<uint32_t>(cash);
  }
}

void ScriptManager::showCash(float cash, bool quiet, bool multiplayer) {
  // Payments that follow each other add up on the line: 1500 and then 1000 show 2500. An event
  // without cash ends the run and sets the sum back to 0. In multiplayer a payment changes
  // nothing.
  if (cash != 0.0f) {
    if (multiplayer) return;
    m_cashShown += cash;
    m_raceCash += cash;
    if (!quiet) m_messages[2] = ObjectWorld::Current().FormatMoney(static_cast<int>(m_cashShown));
    AddProfileCash(static_cast<int>(cash));
    return;
  }
  m_cashShown = 0;
  if (!quiet) m_messages[2].clear();
}

void ScriptManager::FireScriptedEvent(RaceCar* car, int event, float distance, float cash, float nitro) {
  if (event < 0 || event >= SCRIPT_EVENT_COUNT) return;
  // These tests come before the once-only bit is set, so an event that is turned away here can
  // still fire later.
  if (!ObjectCars::Current().IsPlayerCar(car) || ObjectWorld::Current().RacePhase() == 1) return;
  const sScriptEventData& row = aScriptEventData[event];
  if (!row.m_repeatable) {
    // One bit per event, so the number of a once-only event must stay below 32.
    const uint32_t bit = 1u << event;
    if (m_firedOnce & bit) return;
    m_firedOnce |= bit;
  }
  cash = scaledCash(cash);
  const char* found = row.m_messageId == -1 ? " " : ObjectWorld::Current().GetString(row.m_messageId);
  const stringc text = found ? found : "";
  m_messageTimer = 0;
  const bool multiplayer = ObjectWorld::Current().IsMultiplayer();
  // An empty text also leaves the earlier lines standing, while cash and nitro still count.
  const bool quiet = text.empty() || multiplayer;
  if (!text.empty()) m_messages[0] = text;
  showCash(cash, quiet, multiplayer);
  // Counted where the race's total is: the profile is paid whole units.
  if (cash != 0.0f && !multiplayer) m_eventCash[event] += static_cast<int32_t>(cash);
  if (!quiet) {
    // Adding 1 before the cut to whole units means a short distance never shows as 0: 0.4 shows as
    // 1 and 12.3 as 13.
    if (distance > 0)
      m_messages[1] = ObjectWorld::Current().FormatLength(static_cast<int>(distance + 1));
    else
      m_messages[1].clear();
  }
  if (nitro != 0.0f && !ObjectWorld::Current().AdrenalineActive()) {
    // Cut toward zero, so 16.9 adds 16.
    const float whole = static_cast<float>(static_cast<int>(nitro));
    ObjectCars::Current().SetNitro(car, ClampedNitro(ObjectCars::Current().Nitro(car), whole));
  }
}

void ScriptManager::FireScriptedEvent(RaceCar* car, int event, float distance) {
  if (event < 0 || event >= SCRIPT_EVENT_COUNT) return;
  const sScriptEventData& row = aScriptEventData[event];
  FireScriptedEvent(car, event, distance, static_cast<float>(row.m_cash), static_cast<float>(row.m_nitro));
}

void ScriptManager::FireScriptedEvent(RaceCar* car, int event, float distance, float cash) {
  if (event < 0 || event >= SCRIPT_EVENT_COUNT) return;
  FireScriptedEvent(car, event, distance, cash, static_cast<float>(aScriptEventData[event].m_nitro));
}

void ScriptManager::ScriptUpdate(int dt) {
  if (m_messageTimer < 0) return;
  // Each fired event sets the timer to 0, so its lines stay for over 2000 ms from the latest
  // event. The shown sum restarts with them, while the race total is kept.
  if (m_messageTimer > 2000) {
    m_cashShown = 0;
    ClearInGameMessages();
    m_messageTimer = -1;
  }
  // The timer runs on after a clearing: the lines clear again every 2000 ms.
  m_messageTimer += dt;
}

void ScriptManager::ClearInGameMessages() {
  for (stringc& line : m_messages) line.clear();
}

// The message lines, their timer and the shown sum are left as they are.
void ScriptManager::ScriptReset() {
  m_firedOnce = 0;
  m_launchedCutscenes.clear();
  m_raceCash = 0;
  for (int32_t& cash : m_eventCash) cash = 0;
}

bool ScriptManager::HasScriptedEventLaunched(const char* name) const {
  // A missing or empty name counts as already launched.
  if (!name || !*name) return true;
  for (const stringc& launched : m_launchedCutscenes)
    if (launched == name) return true;
  return false;
}

void ScriptManager::switchCollisions(const char* list) {
  const stringc all(list);
  size_t start = 0;
  // The equal sign lets an empty last token through, which matches no prefix. After the last token
  // start is size + 1, which ends the loop.
  while (start <= all.size()) {
    size_t end = all.find(';', start);
    if (end == stringc::npos) end = all.size();
    stringc token = all.substr(start, end - start);
    // Lower case makes the prefix tests ignore case, and the world receives the lowered name. The
    // cast is needed because tolower is undefined for negative char values.
    for (char& c : token) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (startsWith(token, "collisionwall"))
      ObjectWorld::Current().SwitchWallOn(token.c_str());
    else if (startsWith(token, "collisionfloor"))
      ObjectWorld::Current().SwitchFloorOn(token.c_str());
    start = end + 1;
  }
}

void ScriptManager::LaunchScriptedCutscene(const char* collisions, const strova::core::vector3df* position,
                                           const char* name1, const char* name2, const char* name3) {
  if (position) m_cutscenePosition = *position;
  // The first two names are replaced only as a pair, otherwise the earlier ones stay; the third is
  // replaced on each call.
  if (name1 && name2) {
    m_cutsceneCamNames[0] = name1;
    m_cutsceneCamNames[1] = name2;
  }
  m_cutsceneCamNames[2] = name3 ? name3 : "";
  ObjectWorld::Current().SetCurrentMenu(MENU_SCRIPTED_EVENT);
  // Without a list the menu still opens, but no launch is recorded.
  if (!collisions) return;
  const stringc list(collisions);
  const size_t underscore = list.rfind('_');
  // The cut-scene is remembered by what follows the last underscore of the whole list:
  // "collisionwall_a;collisionfloor_b" is stored as "b". HasScriptedEventLaunched compares with
  // case, so the name is kept as written.
  m_launchedCutscenes.push_back(underscore == stringc::npos ? list : list.substr(underscore + 1));
  switchCollisions(collisions);
}
