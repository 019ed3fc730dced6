/*
 * Runs the screens between the end of a race and the next one. GP_Result animates the cash rows
 * from ExecuteGPUpdate and leaves through Continue, which picks the unlock, next-event, career or
 * retry menu. GP_NextEvent and GP_RetryEvent describe an event to their movies with
 * "set_next_event_grp" and turn button clicks into menu changes. The pages share the Flash data
 * base, the race fields of the game instance and the career position, which SetNextEvent moves
 * forward. Clicks arrive as a title plus a string id in the data base, while pad input is polled
 * as a word of released buttons.
 */
#include "menu/pages/GP_Result.h"

#include <cstring>

#include "game/career/CareerManager.h"
#include "game/career/EventManager.h"
#include "game/career/ResultManager.h"
#include "game/career/TrackManager.h"
#include "game/profile/PlayerProfile.h"
#include "game/profile/ProfileManager.h"
#include "menu/FlashDataBase.h"
#include "menu/StringManager.h"
#include "menu/TextFormat.h"
#include "menu/flash/T_SWFManager.h"
#include "menu/natives/FrontEndNatives.h"
#include "menu/pages/GP_Multiplayer.h"
#include "net/core/COnline.h"
#include "platform/hub/Game.h"
#include "platform/state/StateStack.h"
#include "swfcore/as/as_value.h"


namespace {

enum { DB_CURRENT_EVENT = 116, NEXT_EVENT_TEXT = 0x6012a };
// The data-base label of each result row.
const int kRowLabels[8] = {86, 87, 88, 89, 91, 90, 92, 93};

using swfcore::as_value;

void Call(int file, const char* function, as_value* args, int count) {
  if (T_SWFManager* swf = Game::GetSWFMgr()) swf->SWFInvokeASCallback(file, "_root", function, args, count);
}

void WriteMoney(int label, int value) {
  char text[64];
  FormatMoney(value, text, sizeof text, 2);
  Game::GetFlashDB()->WriteToDB<const char*>(label, text);
}

void StartCounters(bool a, bool b) {
  as_value args[2] = {as_value(a), as_value(b)};
  Call(GP_Result::FLASH_RESULT, "startCounters", args, 2);
}

int Result(int row) { return ResultManager::ManageInstance(false)->GetResult(row); }

bool CareerRace() { return Game::s_pInstance && Game::s_pInstance->m_raceFromEvent; }
// The race end wrote whether the race reached its goal.
bool RaceWon() { return Game::s_pInstance && Game::s_pInstance->m_raceWon; }

void Go(int menu) { Game::SetCurrentMenu(eMenus(menu), false); }

const char* Text(int id) {
  StringManager* strings = StringManager::s_pStringManagerInstance;
  const char* text = strings ? strings->GetString(id) : nullptr;
  return text ? text : "";
}

bool ButtonIs(const char* title, const char* button) {
  if (!title || std::strcmp(title, "buttonClick") != 0) return false;
  // The data base holds an index into STRINGDATA, not the text, so it is range-checked before it
  // is used.
  const int id = Game::GetFlashDB()->GetDataID(DB_BUTTON_CLICK);
  return id >= 0 && id < DB_STRINGDATA_COUNT && std::strcmp(BaseFlashDataBase::STRINGDATA[id], button) == 0;
}

unsigned ReleasedWord() {
  return Game::s_pInstance ? static_cast<unsigned>(Game::s_pInstance->GetGamePadAction(GAMEPAD_ACTION_RELEASED, 0))
                           : 0;
}

// The playable event at the career's next position from cup (which may move on); -1 none.
int NextEventIndex(int& cup) {
  CareerManager* career = Game::GetCareerMgr();
  EventManager* events = Game::GetEventMgr();
  // The call can change cup through its reference, so the event id on the next line must be looked
  // up with the updated value.
  const int e = career->GetNextEvent(cup, false);
  const int index = events->GetEventIndexByID(career->GetEventID(cup, e));
  return index != -1 && events->GetEventState(index) != 0 ? index : -1;
}

}  // namespace

void GP_Result::Continue() {
  FlashDataBase* db = Game::GetFlashDB();
  // Pending unlocks go before any other exit. The request is cleared here, so a later Continue
  // takes one of the other branches.
  if (db->ReadFromDBBool(DB_UNLOCK_REQUIRED)) {
    Go(37);
    db->WriteToDB<bool>(DB_UNLOCK_REQUIRED, false);
  } else if (CareerRace() && RaceWon()) {
    int cup = -1;
    Go(Game::GetCareerMgr()->GetNextEvent(cup, true) == -1 ? 7 : 38);
  } else {
    Go(39);
  }
}

void GP_Result::ExecuteGPInit() {
  m_elapsed = m_delay = m_row = m_step = 0;
  for (int label : kRowLabels) WriteMoney(label, 0);
  StartCounters(true, true);
}

void GP_Result::ExecuteGPUpdate(int dt) {
  // m_delay starts at 0, so the first update only lowers it, for example to -16 with a dt of 16,
  // and counting begins on the second. The pad is not looked at until then either.
  if (m_delay >= 0) {
    m_delay -= dt;
    return;
  }
  m_elapsed += dt;
  if (m_row == 0 && m_step == 0) StartCounters(false, false);
  if (m_row <= 6) {
    // A long frame makes up its steps: with 100 ms elapsed the loop takes three steps and keeps 1
    // ms for the next update.
    while (m_elapsed > STEP_MS) {
      m_elapsed -= STEP_MS;
      ++m_step;
    }
    int value = Result(m_row);
    // Rows worth nothing are passed over within the same update; they keep the zero that
    // ExecuteGPInit wrote.
    while (value == 0) {
      m_elapsed = 0;
      ++m_row;
      if (m_row > 6) break;
      value = Result(m_row);
    }
    // At step 6 the share is 6 / 15 = 0.4, so a row worth 1000 shows 400. Catching up can push the
    // step past 15, and the cap keeps the amount from overshooting.
    const float share = m_step / static_cast<float>(LAST_STEP);
    const int shown = static_cast<int>(value * (share < 1 ? share : 1));
    if (m_row <= 6) WriteMoney(kRowLabels[m_row], shown);
    if (m_step > LAST_STEP) {
      ++m_row;
      m_step = 0;
    }
  }
  // Not an else branch, so the last row appears in the same update that finishes row 6. Moving on
  // to 8 makes this happen once.
  if (m_row == 7) {
    WriteMoney(kRowLabels[7], Result(7));
    StartCounters(true, false);
    m_row = 8;
  }
  // Works while rows are still counting, so the player can leave early. The word must equal ENTER;
  // a second button released with it blocks the match.
  if (ReleasedWord() == ENTER) {
    Call(FLASH_RESULT, "onUp", nullptr, 0);
    Continue();
  }
}

void GP_Result::ExecuteSetGameData(const char* title, swfcore::FlashFXData&) {
  if (ButtonIs(title, "result_next_btn"))
    Continue();
  else if (ButtonIs(title, "btn_back_to_main"))
    Go(3);
}

// A false result does not mean that nothing happened: an online game is sent to menu 8 with the
// next race requested, and anything else without a playable event goes to menu 3.
bool SetNextEvent() {
  if (GetOnline()->IsOnlineGame()) {
    Go(8);
    MultiplayerFlags::nextRace = true;
    return false;
  }
  if (CareerRace()) {
    FlashDataBase* db = Game::GetFlashDB();
    CareerManager* career = Game::GetCareerMgr();
    EventManager* events = Game::GetEventMgr();
    int cup = static_cast<int>(db->ReadFromDBDouble(DB_SELECTED_CUP));
    const int e = career->GetNextEvent(cup, false);
    const int eventId = career->GetEventID(cup, e);
    // Both ids are stored before the event is checked, so they change even when it turns out not
    // to be playable.
    Game::s_pInstance->m_currentCupID = career->GetCupIDByIndex(cup);
    Game::s_pInstance->m_currentEventID = eventId;
    const int index = events->GetEventIndexByID(eventId);
    if (index != -1 && events->GetEventState(index) != 0) {
      db->WriteToDB<double>(DB_SELECTED_EVENT, index);
      // Written back because GetNextEvent may have moved on to another cup than the one read
      // above.
      db->WriteToDB<double>(DB_SELECTED_CUP, cup);
      db->WriteToDB<double>(DB_TRACK_ID, events->GetEventTrackID(index));
      Game::s_pInstance->SetRaceType(eRaceType(events->GetEventGameType(index)), index);
      // Stored one lower than the id: event id 12 is written as 11.
      db->WriteToDB<double>(DB_CURRENT_EVENT, eventId - 1);
      Go(7);
      return true;
    }
  }
  Go(3);
  return false;
}

void GP_NextEvent::ExecuteGPInit() {
  if (!CareerRace()) return;
  EventManager* events = Game::GetEventMgr();
  int cup = static_cast<int>(Game::GetFlashDB()->ReadFromDBDouble(DB_SELECTED_CUP));
  const int index = NextEventIndex(cup);
  const int track = index != -1 ? events->GetEventTrackID(index) : -1;
  const int raceType = index != -1 ? events->GetEventGameType(index) : -1;
  const bool newlyUnlocked = events->m_newCareerUnlock;
  // Read once and cleared, so text 0x6012b is used for one showing and 0x6012a afterwards.
  events->m_newCareerUnlock = false;
  as_value args[7] = {as_value(1),
                      as_value(track),
                      as_value(TrackNameText(track)),
                      as_value(raceType),
                      as_value(index != -1 ? events->GetEventGameTypeString(index) : ""),
                      as_value(TrackCountryText(track)),
                      as_value(Text(NEXT_EVENT_TEXT + (newlyUnlocked ? 1 : 0)))};
  Call(FLASH_NEXT_EVENT, "set_next_event_grp", args, 7);
}

void GP_NextEvent::ExecuteSetGameData(const char* title, swfcore::FlashFXData&) {
  if (ButtonIs(title, "btn_next_event")) {
    // Called for the event data it prepares; its result is not used, and the request for menu 24
    // follows the menu it chose itself.
    SetNextEvent();
    Game::SetCurrentMenu(eMenus(24), false);
  } else if (ButtonIs(title, "btn_retry")) {
    Go(24);
  } else if (ButtonIs(title, "btn_to_career_menu")) {
    Go(CareerRace() ? 7 : 5);
  }
}

namespace {

// Sends at most one key, the first match in table order. For word 5, which holds bits 1 and 4, the
// loose test calls "onUp" and the exact test calls nothing.
void PadCall(int file, unsigned word, bool exact) {
  static const struct {
    unsigned bit;
    const char* function;
  } kKeys[] = {{1, "onUp"}, {2, "onDown"}, {4, "onLeft"}, {8, "onRight"}, {32768, "onEnter"}};
  for (const auto& key : kKeys)
    if (exact ? word == key.bit : (word & key.bit) != 0) {
      Call(file, key.function, nullptr, 0);
      return;
    }
}

}  // namespace

void GP_NextEvent::ExecuteGamePad(eGamePadActions, int) { PadCall(FLASH_NEXT_EVENT, ReleasedWord(), false); }

void GP_RetryEvent::ExecuteGPInit() {
  TrackManager* tracks = Game::GetTrackMgr();
  const int track = tracks->GetTrackInfo(Game::s_pInstance->m_selectedTrack, 0);
  const int raceType = static_cast<int>(Game::s_pInstance->m_raceType);
  // The mode tells the movie which variant to show: 0 outside the career, 2 for an ordinary career
  // retry, 3 for the completed career.
  int mode = 0;
  if (CareerRace()) {
    CareerManager* career = Game::GetCareerMgr();
    ProfileManager* profiles = Game::GetProfileManager();
    PlayerProfile* profile = profiles->GetCurrentProfile();
    if (profile && !profile->m_careerCompletionShown && career->GetCompletion() == 100) {
      // Marked and saved before the movie is told, so the completion variant comes up once per
      // profile.
      profile->m_careerCompletionShown = 1;
      profiles->SaveCurrentProfile();
      mode = 3;
    } else if (RaceWon() && career->IsCupCompleted(career->GetCupIndexByID(Game::s_pInstance->m_currentCupID))) {
      // A win that leaves the cup completed skips this page, and the movie is not called at all.
      Go(7);
      return;
    } else {
      mode = 2;
    }
  }
  as_value args[6] = {as_value(mode),        as_value(track),
                      as_value(TrackNameText(track)), as_value(raceType),
                      as_value(Game::GetRaceTypeString(raceType)), as_value(TrackCountryText(track))};
  Call(FLASH_RETRY, "set_next_event_grp", args, 6);
}

void GP_RetryEvent::ExecuteSetGameData(const char* title, swfcore::FlashFXData&) {
  if (ButtonIs(title, "btn_to_career_menu") || ButtonIs(title, "btn_to_main_menu"))
    Go(CareerRace() ? 7 : 5);
  else if (ButtonIs(title, "btn_retry"))
    Go(24);
}

void GP_RetryEvent::ExecuteGamePad(eGamePadActions kind, int) {
  if (kind == GAMEPAD_ACTION_RELEASED) PadCall(FLASH_RETRY, ReleasedWord(), true);
}
