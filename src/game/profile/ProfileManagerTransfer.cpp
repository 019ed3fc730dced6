// The profile's copies of the catalogues' unlock states, filled before every save and
// handed back after every load, the options a load applies, and the reset.
#include "game/career/CarManager.h"
#include "game/career/CareerManager.h"
#include "game/career/DecalsManager.h"
#include "game/career/EventManager.h"
#include "game/career/SponsorMng.h"
#include "game/career/TrackManager.h"
#include "game/career/TuningManager.h"
#include "game/profile/ProfileManager.h"
#include "game/sound/SoundManager.h"
#include "menu/FlashDataBase.h"
#include "platform/hub/Game.h"
#include "platform/hub/HudControls.h"

namespace {

typedef PlayerProfile P;

// Field numbers for GetCarInfo and SetCarInfo. CAR_TUNING and CAR_CUSTOM_COLOUR are the first of a
// run: the tuning levels take fields 47 to 56 and the custom colour fields 89 to 91.
enum {
  CAR_COLOUR = 42, CAR_DECAL = 43, CAR_TUNING = 47, CAR_CUSTOM_COLOUR = 89,
  // Data-base labels.
  DB_MASTER = 1, DB_MUSIC = 2, DB_SFX = 3, DB_ENGINE = 4, DB_CO_DRIVER = 5,
  DB_STEERING = 45, DB_THROTTLE = 48,
};

// "steering_control" and "throttle_control" by steering control type.
const int kControlTypes[4][2] = {{1, 2}, {1, 0}, {2, 2}, {0, 2}};

// The number of catalogue entries a save copies. A negative count becomes 0 before the unsigned
// comparison, where it would otherwise wrap to a huge number. With an array of 10, a catalogue of
// 12 gives 10 and its last two entries are not saved.
unsigned Entries(const P& p, P::eStateArray array, int catalogueCount) {
  const unsigned count = catalogueCount > 0 ? static_cast<unsigned>(catalogueCount) : 0u;
  const unsigned length = p.GetStateArrayLength(array);
  return count < length ? count : length;
}

// The stored count, never past the array.
unsigned Stored(const P& p, P::eStateArray array) {
  const unsigned length = p.GetStateArrayLength(array);
  return p.m_stateCounts[array] < length ? p.m_stateCounts[array] : length;
}

// Here the id is just the catalogue position, and ApplyIndexed goes by position without looking at
// it. Saved states therefore stay with their entries only while the catalogue keeps its order.
void FillIndexed(P::ObjectState* states, unsigned count, IUnlockable* catalogue) {
  for (unsigned i = 0; i < count; ++i) {
    states[i].id = static_cast<int32_t>(i);
    states[i].state = static_cast<int16_t>(catalogue->IUL_GetState(static_cast<int>(i)));
  }
}

void ApplyIndexed(const P::ObjectState* states, unsigned count, IUnlockable* catalogue) {
  for (unsigned i = 0; i < count; ++i) catalogue->IUL_SetState(static_cast<int>(i), states[i].state);
}

void SaveCars(P& p, unsigned count) {
  CarManager* cars = Game::GetCarMgr();
  for (unsigned i = 0; i < count; ++i) {
    const int car = static_cast<int>(i);
    P::CarStatus& s = p.m_carStates[i];
    // Field 0 is the id that LoadCars looks the car up by, so a saved car is found again even at
    // another catalogue position.
    s.id = cars->GetCarInfo(car, 0);
    s.state = static_cast<int16_t>(cars->GetCarState(car));
    s.colorIndex = static_cast<int16_t>(cars->GetCarInfo(car, CAR_COLOUR));
    for (int c = 0; c < 3; ++c) s.customColor[c] = cars->GetCarInfo(car, CAR_CUSTOM_COLOUR + c);
    s.decal = static_cast<int16_t>(cars->GetCarInfo(car, CAR_DECAL));
    for (int k = 0; k < 10; ++k) s.tuningLevels[k] = static_cast<int8_t>(cars->GetCarInfo(car, CAR_TUNING + k));
  }
}

// Cars are matched by id, and a record whose id the catalogue does not know is skipped. The
// profile itself is not changed.
void LoadCars(const P& p) {
  CarManager* cars = Game::GetCarMgr();
  for (unsigned i = 0; i < Stored(p, P::STATES_CARS); ++i) {
    const P::CarStatus& s = p.m_carStates[i];
    const int car = cars->GetCarIdxFromId(s.id);
    if (car < 0) continue;
    cars->SetCarInfo(car, CAR_COLOUR, s.colorIndex);
    for (int c = 0; c < 3; ++c) cars->SetCarInfo(car, CAR_CUSTOM_COLOUR + c, s.customColor[c]);
    cars->SetCarInfo(car, CAR_DECAL, s.decal);
    // A car's state never falls through a load.
    if (s.state > cars->GetCarState(car)) cars->SetCarState(car, s.state);
    for (int k = 0; k < 10; ++k) cars->SetCarInfo(car, CAR_TUNING + k, s.tuningLevels[k]);
  }
}

// Tracks, events and cups are found by id as cars are, but their stored state is handed over
// without comparing it with the current one, so it can also lower it.
void LoadTracksEventsCups(const P& p) {
  TrackManager* tracks = Game::GetTrackMgr();
  for (unsigned i = 0; i < Stored(p, P::STATES_TRACKS); ++i) {
    const int track = tracks->GetTrackIdxFromId(p.m_trackStates[i].id);
    if (track >= 0) tracks->SetTrackState(track, p.m_trackStates[i].state);
  }
  EventManager* events = Game::GetEventMgr();
  for (unsigned i = 0; i < Stored(p, P::STATES_EVENTS); ++i) {
    const P::EventState& s = p.m_eventStates[i];
    const int event = events->GetEventIndexByID(s.id);
    if (event < 0) continue;
    events->SetEventState(event, s.state);
    events->SetEventStar(event, s.stars);
  }
  CareerManager* career = Game::GetCareerMgr();
  for (unsigned i = 0; i < Stored(p, P::STATES_CUPS); ++i) {
    const int cup = career->GetCupIndexByID(p.m_cupStates[i].id);
    if (cup >= 0) career->SetCupState(cup, p.m_cupStates[i].state);
  }
}

void ApplyOptions(const P& p) {
  FlashDataBase& db = *Game::GetFlashDB();
  const int type = p.m_controlType;
  // A type outside 0 to 3 has no row in the table, and both control entries then keep their
  // values. Type 1, for example, writes steering 1 and throttle 0.
  if (type >= 0 && type < 4) {
    db.WriteToDB<int>(DB_STEERING, kControlTypes[type][0]);
    db.WriteToDB<int>(DB_THROTTLE, kControlTypes[type][1]);
  }
  db.WriteToDB<double>(DB_MASTER, p.m_masterVolume);
  db.WriteToDB<double>(DB_MUSIC, p.m_musicVolume);
  db.WriteToDB<double>(DB_SFX, p.m_effectsVolume);
  db.WriteToDB<double>(DB_ENGINE, p.m_engineVolume);
  db.WriteToDB<double>(DB_CO_DRIVER, p.m_coDriverVolume);
  // The profile and the data base hold volumes as percentages, the sound manager takes fractions:
  // 80 becomes 0.8. Its volume numbers are not the data-base labels: music is 1 here and label 2
  // there, co-driver 3 and label 5.
  if (SoundManager* sound = Game::GetSoundManager()) {
    sound->SetMasterVolume(p.m_masterVolume / 100.0f);
    sound->SetVolume(1, p.m_musicVolume / 100.0f);
    sound->SetVolume(2, p.m_effectsVolume / 100.0f);
    sound->SetVolume(4, p.m_engineVolume / 100.0f);
    sound->SetVolume(3, p.m_coDriverVolume / 100.0f);
  }
  CustomizeControlsUpdateValuesFromProfile();
}

}  // namespace

// Runs before the profile is laid out for its file. The state arrays are overwritten from the
// catalogues, so a state changed only in the profile is lost here; cash, options and the rest stay
// as they are.
void ProfileManager::UpdateProfileForSave(PlayerProfile* profile) {
  if (!profile) return;
  P& p = *profile;
  p.m_version = P::VERSION;
  TrackManager* tracks = Game::GetTrackMgr();
  EventManager* events = Game::GetEventMgr();
  CareerManager* career = Game::GetCareerMgr();
  IUnlockable* sponsors = Game::GetSponsorMng();
  IUnlockable* tuning = Game::GetTuningManager();
  IUnlockable* decals = Game::GetDecalsManager();
  // An alias of the profile's own counts: the loops below and the file writer both go by them, so
  // they are set first.
  unsigned* n = p.m_stateCounts;
  n[P::STATES_TRACKS] = Entries(p, P::STATES_TRACKS, tracks->GetTrackCount());
  n[P::STATES_CARS] = Entries(p, P::STATES_CARS, Game::GetCarMgr()->GetCarCount());
  n[P::STATES_EVENTS] = Entries(p, P::STATES_EVENTS, events->GetEventCount());
  n[P::STATES_CUPS] = Entries(p, P::STATES_CUPS, career->GetCupCount());
  n[P::STATES_SPONSORS] = Entries(p, P::STATES_SPONSORS, sponsors->IUL_GetCount());
  n[P::STATES_TUNING] = Entries(p, P::STATES_TUNING, tuning->IUL_GetCount());
  n[P::STATES_DECALS] = Entries(p, P::STATES_DECALS, decals->IUL_GetCount());
  for (unsigned i = 0; i < n[P::STATES_TRACKS]; ++i) {
    p.m_trackStates[i].id = tracks->GetTrackInfo(static_cast<int>(i), 0);
    p.m_trackStates[i].state = static_cast<int16_t>(tracks->GetTrackState(static_cast<int>(i)));
  }
  SaveCars(p, n[P::STATES_CARS]);
  for (unsigned i = 0; i < n[P::STATES_EVENTS]; ++i) {
    const int event = static_cast<int>(i);
    p.m_eventStates[i].id = events->GetEventIDByIndex(event);
    p.m_eventStates[i].state = static_cast<int16_t>(events->GetEventState(event));
    p.m_eventStates[i].stars = static_cast<int16_t>(events->GetEventStar(event));
  }
  for (unsigned i = 0; i < n[P::STATES_CUPS]; ++i) {
    p.m_cupStates[i].id = career->GetCupIDByIndex(static_cast<int>(i));
    p.m_cupStates[i].state = static_cast<int16_t>(career->GetCupState(static_cast<int>(i)));
  }
  FillIndexed(p.m_sponsorStates, n[P::STATES_SPONSORS], sponsors);
  FillIndexed(p.m_tuningStates, n[P::STATES_TUNING], tuning);
  FillIndexed(p.m_decalStates, n[P::STATES_DECALS], decals);
}

// For a slot that starts without a loaded file: the options are applied and the catalogues are
// left alone.
void ProfileManager::ApplyProfileOptions(PlayerProfile* profile) {
  if (profile) ApplyOptions(*profile);
}

// ReadSlot calls this for every slot it reads, the backup included. RestoreFromBackup depends on
// that: its save refreshes the profile from the catalogues, which must already hold the backup's
// states.
void ProfileManager::UpdateProfileFromLoad(PlayerProfile* profile) {
  if (!profile) return;
  const P& p = *profile;
  LoadTracksEventsCups(p);
  LoadCars(p);
  ApplyIndexed(p.m_sponsorStates, Stored(p, P::STATES_SPONSORS), Game::GetSponsorMng());
  ApplyIndexed(p.m_tuningStates, Stored(p, P::STATES_TUNING), Game::GetTuningManager());
  ApplyIndexed(p.m_decalStates, Stored(p, P::STATES_DECALS), Game::GetDecalsManager());
  ApplyOptions(p);
}

namespace {

ProfileResetFrontEnd* s_resetFrontEnd = nullptr;

}  // namespace

// The pointer is kept until the next call, and ResetProfile calls through it, so a front end must
// be unregistered with null before it is destroyed.
void ProfileManager::SetResetFrontEnd(ProfileResetFrontEnd* frontEnd) { s_resetFrontEnd = frontEnd; }

void ProfileManager::ResetProfile() {
  // Without this an initial profile loaded earlier in the run would not be read again, and its
  // states would not reach the catalogues.
  m_loadAttempted[PROFILE_INIT] = false;
  SetCurrentProfile(PROFILE_INIT);
  m_loadAttempted[PROFILE_INIT] = false;
  // Set directly, because SetCurrentProfile could load the old main file and bring back the
  // progress being cleared.
  m_currentSlot = PROFILE_MAIN;
  m_profiles[PROFILE_MAIN].Init(true);
  CarManager* cars = Game::GetCarMgr();
  // Loading the initial profile cannot do this alone, as LoadCars never lowers a car's state.
  cars->ResetAllCarsToDefaultState();
  const int garageCar = s_resetFrontEnd ? s_resetFrontEnd->ShownCarIndex() : -1;
  if (garageCar >= 0) {
    // Changed in the catalogue, and before the save below, which copies colour and decal from
    // there into the profile.
    cars->SetCarInfo(garageCar, CAR_COLOUR, 0);
    cars->SetCarDecal(garageCar, -1);
    s_resetFrontEnd->RepaintShownCar();
  }
  // The player asks for the main files to be written over, also those the start could
  // not read.
  m_filesKept[PROFILE_MAIN] = false;
  // Stores the catalogues' reset states with the cleared profile. It would write nothing if the
  // kept flag were still set.
  SaveCurrentProfile();
  // Lets the next call read the file just written and apply it; with the flag set, LoadProfile
  // would return at once.
  m_loadAttempted[PROFILE_MAIN] = false;
  SetCurrentProfile(PROFILE_MAIN);
  if (s_resetFrontEnd) s_resetFrontEnd->SetLastValidCar(0);
}
