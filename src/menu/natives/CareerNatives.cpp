// The career menu's natives: cups, events, the career car and the tracks' texts.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

#include "game/career/CareerManager.h"
#include "game/career/EventManager.h"
#include "game/career/TrackManager.h"
#include "game/network/NetworkManager.h"
#include "game/profile/PlayerProfile.h"
#include "game/profile/ProfileManager.h"
#include "menu/FlashDataBase.h"
#include "menu/StringManager.h"
#include "menu/TextFormat.h"
#include "menu/flash/T_SWFManager.h"
#include "menu/natives/FrontEndNatives.h"
#include "menu/state/GS_MenuMain.h"
#include "platform/hub/Game.h"
#include "swfcore/as/as_array.h"
#include "swfcore/as/as_environment.h"
#include "swfcore/as/as_object.h"
#include "swfcore/as/as_value.h"

namespace {

enum { TRACK_STRING_TABLE = 5, STATE_LOCKED = 0, STATE_UNLOCKED = 1, STATE_NEW = 2, STATE_DONE = 3 };

// Per track id 1 to 12: name, country and a third text, as indexes into table 5.
const int aTrackStrings[12][3] = {
    {12, 24, 36}, {19, 31, 43}, {13, 25, 37}, {15, 27, 39}, {16, 28, 40}, {14, 26, 38},
    {20, 32, 44}, {17, 29, 41}, {18, 30, 42}, {23, 35, 47}, {22, 34, 46}, {21, 33, 45},
};

// Returns "" in place of null, so the result can go straight into a std::string, which must not be
// built from a null pointer.
const char* Text(int id) {
  const StringManager* strings = StringManager::s_pStringManagerInstance;
  const char* text = strings ? strings->GetString(id) : nullptr;
  return text ? text : "";
}

// The id holds the table in its upper 16 bits and the index in the lower ones: the name of track 1
// is 5 * 65536 + 12 = 327692. The range check guards the array, as track ids arrive from movies
// and the data base.
const char* TrackText(int trackId, int column) {
  if (trackId < 1 || trackId > 12) return "";
  return Text(TRACK_STRING_TABLE * 65536 + aTrackStrings[trackId - 1][column]);
}

// Without a data base the answer is 0, which callers cannot tell from a stored 0; for the cup and
// the event that is the first index.
int DBInt(int label) {
  FlashDataBase* db = Game::GetFlashDB();
  return db ? MovieNumberToInt(db->ReadFromDBDouble(label)) : 0;
}

swfcore::as_array* NewArray(const swfcore::fn_call& fn) {
  swfcore::player* owner = fn.get_player();
  return owner ? new (swf::MEMHINT_DEFAULT) swfcore::as_array(owner) : nullptr;
}

// Calls fill once per cup in index order, so element i of the array belongs to cup i. The result
// is set only after the array is complete, and an early return leaves it untouched.
template <class Fill>
void CupArray(const swfcore::fn_call& fn, Fill fill) {
  CareerManager* career = Game::GetCareerMgr();
  if (!CurrentMenuMain() || !career) return;
  swfcore::as_array* array = NewArray(fn);
  if (!array) return;
  for (int cup = 0; cup < career->GetCupCount(); ++cup) array->push(fill(*career, cup));
  fn.result->set_as_object(array);
}

}  // namespace

// Wraps modulo 2 to the power 32 and reads the result as signed: 4294967297 gives 1, 3000000000
// gives -1294967296 and -1.5 gives -1.
int MovieNumberToInt(double value) {
  if (!std::isfinite(value)) return 0;
  double wrapped = std::fmod(std::trunc(value), 4294967296.0);
  // The remainder from fmod keeps the sign of its input, and converting a negative double to an
  // unsigned type is undefined, so it is moved into range first.
  if (wrapped < 0) wrapped += 4294967296.0;
  return static_cast<int32_t>(static_cast<uint32_t>(wrapped));
}

// The division rounds down: 7 stars over 10 events are 700 / 50 = 14 %.
int CareerStarPercent(int stars, int eventCount) {
  // Without events there is nothing to complete: 0 %.
  const int most = eventCount * 5;
  return most > 0 ? stars * 100 / most : 0;
}

const char* TrackNameText(int trackId) { return TrackText(trackId, 0); }
const char* TrackCountryText(int trackId) { return TrackText(trackId, 1); }

// Turns the cup and event indexes chosen in the menu into the ids kept by the game, then sets the
// track and race type from them. With startRace false it only selects; with true it also clears
// the "new" marks. All three managers and objects are checked up front, so a missing one changes
// nothing.
void SetEventInfo(bool startRace) {
  CareerManager* career = Game::GetCareerMgr();
  EventManager* events = Game::GetEventMgr();
  if (!career || !events || !Game::s_pInstance) return;
  const int cup = DBInt(DB_SELECTED_CUP);
  // Only a cup in the new state is changed, so a locked or finished cup keeps its state. The event
  // below gets the same treatment.
  if (startRace && career->TestCupState(cup, STATE_NEW)) career->SetCupState(cup, STATE_UNLOCKED);
  Game::s_pInstance->m_currentCupID = career->GetCupIDByIndex(cup);
  const int eventId = career->GetEventID(cup, DBInt(DB_SELECTED_EVENT));
  Game::s_pInstance->m_currentEventID = eventId;
  // The career lists events by id, while the event manager's state, track and type calls take an
  // index, hence this conversion.
  const int event = events->GetEventIndexByID(eventId);
  if (startRace && events->TestEventState(event, STATE_NEW)) events->SetEventState(event, STATE_UNLOCKED);
  // NativeGetCurrentTrackString reads this entry back, so the track text follows the last event
  // set here.
  if (FlashDataBase* db = Game::GetFlashDB()) db->WriteToDB<int>(DB_TRACK_ID, events->GetEventTrackID(event));
  Game::s_pInstance->SetRaceType(eRaceType(events->GetEventGameType(event)), event);
}

void SetCupInfo() {
  T_SWFManager* swf = Game::GetSWFMgr();
  CareerManager* career = Game::GetCareerMgr();
  if (!swf || !swf->GetFxByByFlashFile(3) || !Game::s_pInstance) return;
  swf->SWFInvokeASCallback(3, "_root", "initFlippers", nullptr, 0);
  const int cupId = Game::s_pInstance->m_currentCupID;
  // Page 0 is shown when no cup has been chosen yet (-1) or the career manager is absent.
  swfcore::as_value page(static_cast<double>(cupId == -1 || !career ? 0 : career->GetCupIndexByID(cupId)));
  swf->SWFInvokeASCallback(3, "_root", "set_cup_list_page", &page, 1);
}

void NativeGetArrLockedCup(const swfcore::fn_call& fn) {
  CupArray(fn, [](const CareerManager& c, int cup) { return swfcore::as_value(c.TestCupState(cup, STATE_LOCKED)); });
}

void NativeGetArrCupIsNew(const swfcore::fn_call& fn) {
  CupArray(fn, [](const CareerManager& c, int cup) { return swfcore::as_value(c.TestCupState(cup, STATE_NEW)); });
}

void NativeGetArrCupName(const swfcore::fn_call& fn) {
  CupArray(fn, [](const CareerManager& c, int cup) { return swfcore::as_value(Text(c.GetCupNameID(cup))); });
}

// Returns one flat array with seven entries per event, so event i starts at 7 * i; the star count
// of the third event is entry 19. Adding, removing or reordering a push shifts what every later
// position means.
void NativeGetArrEvents(const swfcore::fn_call& fn) {
  CareerManager* career = Game::GetCareerMgr();
  EventManager* events = Game::GetEventMgr();
  TrackManager* tracks = Game::GetTrackMgr();
  if (!CurrentMenuMain() || !career || !events || !tracks) return;
  // The list carries its own length: element 0 is the number of events and the ids start at
  // element 1.
  const int* list = career->GetCupEventList(DBInt(DB_SELECTED_CUP));
  swfcore::as_array* array = NewArray(fn);
  if (!list || !array) return;
  for (int i = 0; i < list[0]; ++i) {
    const int event = events->GetEventIndexByID(list[1 + i]);
    const int track = events->GetEventTrackID(event);
    array->push(swfcore::as_value(events->TestEventState(event, STATE_LOCKED) || events->TestEventState(event, STATE_DONE)));
    array->push(swfcore::as_value(TrackNameText(track)));
    const char* type = events->GetEventGameTypeString(event);
    array->push(swfcore::as_value(type ? type : ""));
    array->push(swfcore::as_value(events->TestEventState(event, STATE_NEW)));
    array->push(swfcore::as_value(static_cast<double>(events->GetEventGameType(event))));
    // Narrowed to a signed 16-bit value before it is widened, so 65535 would reach the movie as
    // -1.
    array->push(swfcore::as_value(static_cast<double>(static_cast<int16_t>(events->GetEventStar(event)))));
    array->push(swfcore::as_value(static_cast<double>(tracks->GetTrackIdxFromId(track))));
  }
  fn.result->set_as_object(array);
}

// Passes false, so looking at an event on the way to the next menu does not remove its "new" mark.
// The menu changes last, when the car and event are already set.
void NativeCareerSelectCar(const swfcore::fn_call&) {
  GS_MenuMain* menu = CurrentMenuMain();
  if (!menu) return;
  menu->SelectCar();
  SetEventInfo(false);
  Game::SetCurrentMenu(eMenus(10), false);
}

// Does nothing in a network game. SetEventInfo comes before the save, so the cup and event states
// have already changed when the profile is written.
void NativeCareerStartRace(const swfcore::fn_call&) {
  GS_MenuMain* menu = CurrentMenuMain();
  if (!menu || NetworkManager::IsMultiplayer()) return;
  SetEventInfo(true);
  if (ProfileManager* profiles = Game::GetProfileManager()) profiles->SaveCurrentProfile();
  menu->SetSelectedCar();
  Game::SetCurrentMenu(eMenus(24), false);
}

void NativeCareerBack(const swfcore::fn_call&) {}

void NativeCareerPrevCar(const swfcore::fn_call&) {
  if (GS_MenuMain* menu = CurrentMenuMain()) menu->PreviousCar();
}

void NativeCareerNextCar(const swfcore::fn_call&) {
  if (GS_MenuMain* menu = CurrentMenuMain()) menu->NextCar();
}

void NativeGetCurrentTrackString(const swfcore::fn_call& fn) {
  if (!CurrentMenuMain()) return;
  const int track = DBInt(DB_TRACK_ID);
  // At -1 the result is left as it was; any other id outside 1 to 12 gives an empty text.
  if (track == -1) return;
  *fn.result = swfcore::as_value(TrackNameText(track));
}

void NativeGetRaceType(const swfcore::fn_call& fn) {
  if (!CurrentMenuMain() || !Game::s_pInstance) return;
  fn.result->set_double(static_cast<double>(Game::s_pInstance->m_raceType));
}

void NativeGetTrackName(const swfcore::fn_call& fn) {
  if (!CurrentMenuMain()) return;
  *fn.result = swfcore::as_value(TrackNameText(MovieNumberToInt(fn.arg(0).to_number())));
}

void NativeGetTrackCountry(const swfcore::fn_call& fn) {
  if (!CurrentMenuMain()) return;
  *fn.result = swfcore::as_value(TrackCountryText(MovieNumberToInt(fn.arg(0).to_number())));
}

// The movie passes a track id, but the state is stored by index, so the id is converted first.
void NativeGetTrackState(const swfcore::fn_call& fn) {
  TrackManager* tracks = Game::GetTrackMgr();
  if (!CurrentMenuMain() || !tracks) return;
  const int index = tracks->GetTrackIdxFromId(MovieNumberToInt(fn.arg(0).to_number()));
  fn.result->set_double(static_cast<double>(static_cast<int16_t>(tracks->GetTrackState(index))));
}

void NativeGetCupStarUnlock(const swfcore::fn_call& fn) {
  CareerManager* career = Game::GetCareerMgr();
  if (!CurrentMenuMain() || !career) return;
  const int needed = career->GetCupStarUnlock(MovieNumberToInt(fn.arg(0).to_number()));
  // Zero tells the movie that the star total has passed the condition. Otherwise the full
  // requirement is returned, not the stars still missing: 30 needed with 12 earned gives 30.
  fn.result->set_double(needed < career->GetStarTotal() ? 0.0 : static_cast<double>(needed));
}

// Answers by filling the object passed as the first argument; the native's own result is not set.
// Without a profile the cash is shown as 0, but a missing career or event manager leaves the
// object untouched.
void NativeGetCareerInfos(const swfcore::fn_call& fn) {
  CareerManager* career = Game::GetCareerMgr();
  EventManager* events = Game::GetEventMgr();
  ProfileManager* profiles = Game::GetProfileManager();
  PlayerProfile* profile = profiles ? profiles->GetCurrentProfile() : nullptr;
  swfcore::as_object* target = fn.arg(0).to_object();
  if (!CurrentMenuMain() || !career || !events || !target) return;
  char cash[64];
  FormatMoney(profile ? static_cast<int>(profile->m_cash) : 0, cash, sizeof cash, 2);
  const int stars = career->GetStarTotal();
  target->set_member("CareerCash", swfcore::as_value(cash));
  target->set_member("CareerStars", swfcore::as_value(static_cast<double>(stars)));
  target->set_member("CareerCompletion", swfcore::as_value(static_cast<double>(career->GetCompletion())));
  char percent[32];
  FormatNumber(CareerStarPercent(stars, events->GetEventCount()), percent, sizeof percent, false);
  FormatAddUnit(percent, sizeof percent, "%");
  std::string text = Text(0x0006016F);
  // The percentage is inserted by hand, not by a print function, so other percent signs in the
  // text stay as they are. Only the first "%s" is replaced, and a text without one is sent
  // unchanged.
  const size_t at = text.find("%s");
  if (at != std::string::npos) text.replace(at, 2, percent);
  target->set_member("CareerCompletionString", swfcore::as_value(text.c_str()));
}
