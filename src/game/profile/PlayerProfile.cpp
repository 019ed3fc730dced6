/*
 * Sets up, resets and queries a player's record. Init clears the progress, takes the name from the
 * host, fills the lap records with the track catalogue's ids and allocates state arrays sized by
 * the catalogues, so the managers it asks must exist before it runs. Flag queries and setters
 * check their ranges before indexing, and the lap methods go through Record to turn a track id
 * into an entry. The arrays belong to the profile and are replaced as a set, together with their
 * lengths.
 */
#include "game/profile/PlayerProfile.h"

#include <cstdlib>
#include <cstring>
#include "core/SAllocator.h"

#include "JavaCallbacks.h"
#include "game/career/CareerManager.h"
#include "game/career/DecalsManager.h"
#include "game/career/EventManager.h"
#include "game/career/CarManager.h"
#include "game/career/SponsorMng.h"
#include "game/career/TrackManager.h"
#include "game/career/TuningManager.h"
#include "game/profile/IOManager.h"
#include "kestrbase/file/DataFolder.h"
#include "platform/hub/DeviceConfig.h"
#include "platform/hub/Game.h"

namespace {
const char kLocalNameFile[] = "localname.txt";
}

// Every field starts at zero (the record keeps no meaning until Init).
PlayerProfile::PlayerProfile()
    : m_version(VERSION), m_stateCounts(), m_selectedCar(0), m_nextCareerEvent(0), m_name(), m_vfxPlayed(),
      m_raceTypePlayed(), m_controlSchemeUsed(), m_careerCompletionShown(0), m_language(0), m_speedUnit(0),
      m_raceCamera(0), m_controlType(0), m_controlPositions(), m_controlSensitivity(0), m_masterVolume(0),
      m_musicVolume(0), m_coDriverVolume(0), m_effectsVolume(0), m_engineVolume(0), m_minimapShown(0),
      m_longestDrift(0), m_longestJump(0), m_bestRaceEarnings(0), m_mostTakedowns(0), m_mostWrecks(0),
      m_trophies(0), m_winStreak(0), m_trackRecords(), m_trackStates(nullptr), m_carStates(nullptr),
      m_eventStates(nullptr), m_cupStates(nullptr), m_sponsorStates(nullptr), m_tuningStates(nullptr),
      m_decalStates(nullptr), m_racesFinished(0), m_firstPlaces(0), m_secondPlaces(0), m_thirdPlaces(0), m_cash(0),
      m_totalTakedowns(0), m_totalWrecks(0), m_shortcutsTaken(), m_garage(), m_initialised(false),
      m_stateArrayLength(), m_localName() {}

PlayerProfile::~PlayerProfile() { FreeStateArrays(); }

void PlayerProfile::Init(bool reset) {
  if (m_initialised && !reset) return;
  m_initialised = true;
  ClearProgress();
  char* host = nativeGetHostName();
  SetPlayerName(host);
  // SetPlayerName has copied the text by now, so the buffer can be released. A null host name
  // passes through both calls and leaves an empty name.
  std::free(host);
  // A reset skips the defaults, so language, volumes and controls stay as the player set them,
  // while the name above is taken from the host again.
  if (!reset) SetDefaultOptions();
  TrackManager* tracks = TrackManager::GetInstance();
  for (int i = 0; i < TRACK_RECORD_COUNT; ++i) {
    // Records are filled by catalogue index but looked up by id later, so entry i belongs to track
    // i only as far as these ids say so.
    m_trackRecords[i].trackId = tracks->GetTrackInfo(i, 0);
    m_trackRecords[i].bestLapTime = 0;
    m_trackRecords[i].raced = 0;
  }
  ReplaceStateArrays();
}

void PlayerProfile::ClearProgress() {
  m_racesFinished = m_firstPlaces = m_secondPlaces = m_thirdPlaces = 0;
  m_cash = m_totalTakedowns = m_totalWrecks = 0;
  std::memset(m_shortcutsTaken, 0, sizeof(m_shortcutsTaken));
  m_longestDrift = m_longestJump = 0.0f;
  m_bestRaceEarnings = m_mostTakedowns = m_mostWrecks = m_trophies = 0;
  m_winStreak = 0;
  // These counts say how many entries of each array are in use and are separate from the allocated
  // lengths. The file writer stores the smaller of the two, so after a reset no state records are
  // written until the counts are set again.
  std::memset(m_stateCounts, 0, sizeof(m_stateCounts));
  std::memset(m_vfxPlayed, 0, sizeof(m_vfxPlayed));
  std::memset(m_raceTypePlayed, 0, sizeof(m_raceTypePlayed));
  std::memset(m_controlSchemeUsed, 0, sizeof(m_controlSchemeUsed));
  for (GarageSlot& slot : m_garage) slot = GarageSlot{0, 0};
  m_selectedCar = -1;
  m_nextCareerEvent = 0;
  m_careerCompletionShown = 0;
  // Set here and not among the default options, so a reset switches the minimap on again.
  m_minimapShown = 1;
}

void PlayerProfile::SetDefaultOptions() {
  m_language = -1;
  m_raceCamera = 1;
  m_speedUnit = 0;
  m_controlType = 0;
  for (auto& position : m_controlPositions) position[0] = position[1] = -1.0f;
  m_controlSensitivity = DeviceConfig::s_isLowResPlatform ? 35.0f : 50.0f;
  m_masterVolume = 70.0f;
  m_musicVolume = m_coDriverVolume = m_effectsVolume = m_engineVolume = 100.0f;
}

void PlayerProfile::FreeStateArrays() {
  delete[] m_trackStates;
  delete[] m_carStates;
  delete[] m_eventStates;
  delete[] m_cupStates;
  delete[] m_sponsorStates;
  delete[] m_tuningStates;
  delete[] m_decalStates;
  m_trackStates = m_cupStates = m_sponsorStates = m_tuningStates = m_decalStates = nullptr;
  m_carStates = nullptr;
  m_eventStates = nullptr;
  // Lengths drop to 0 along with the pointers, so code that bounds its access by length never
  // reaches a null array. It also makes a second call harmless, as delete[] accepts null.
  std::memset(m_stateArrayLength, 0, sizeof(m_stateArrayLength));
}

void PlayerProfile::ReplaceStateArrays() {
  // Everything in the old arrays is lost and pointers into them become invalid; the new entries
  // start at zero.
  FreeStateArrays();
  // A negative count becomes 0. Cast directly, -1 would turn into 4294967295 entries.
  auto count = [](int n) { return n > 0 ? static_cast<unsigned>(n) : 0u; };
  unsigned* length = m_stateArrayLength;
  length[STATES_TRACKS] = count(TrackManager::GetInstance()->GetTrackCount());
  length[STATES_CARS] = count(Game::GetCarMgr()->GetCarCount());
  length[STATES_EVENTS] = count(Game::GetEventMgr()->GetEventCount());
  length[STATES_CUPS] = count(Game::GetCareerMgr()->GetCupCount());
  length[STATES_SPONSORS] = count(Game::GetSponsorMng()->IUL_GetCount());
  length[STATES_TUNING] = count(Game::GetTuningManager()->IUL_GetCount());
  length[STATES_DECALS] = count(Game::GetDecalsManager()->IUL_GetCount());
  m_trackStates = InitObjectState(true, length[STATES_TRACKS]);
  m_carStates = InitCarStatus(true, length[STATES_CARS]);
  m_eventStates = InitEventState(true, length[STATES_EVENTS]);
  m_cupStates = InitObjectState(true, length[STATES_CUPS]);
  m_sponsorStates = InitObjectState(true, length[STATES_SPONSORS]);
  m_tuningStates = InitObjectState(true, length[STATES_TUNING]);
  m_decalStates = InitObjectState(true, length[STATES_DECALS]);
}

PlayerProfile::ObjectState* PlayerProfile::InitObjectState(bool allocate, unsigned count) {
  // The empty parentheses zero every entry; without them the numbers would be indeterminate. A
  // count of 0 gives an empty array that still has to be deleted.
  return allocate ? new ObjectState[count]() : nullptr;
}

PlayerProfile::CarStatus* PlayerProfile::InitCarStatus(bool allocate, unsigned count) {
  return allocate ? new CarStatus[count]() : nullptr;
}

PlayerProfile::EventState* PlayerProfile::InitEventState(bool allocate, unsigned count) {
  return allocate ? new EventState[count]() : nullptr;
}

bool PlayerProfile::PlayedRaceType(int raceType) const {
  // The range tests stand first so that the array is never indexed with a bad value.
  return raceType < 0 || raceType >= RACE_TYPE_COUNT || m_raceTypePlayed[raceType] != 0;
}

void PlayerProfile::SetPlayedRaceType(int raceType) {
  if (raceType >= 0 && raceType < RACE_TYPE_COUNT) m_raceTypePlayed[raceType] = 1;
}

bool PlayerProfile::ControlSchemeUsed(int scheme) const {
  return scheme < 0 || scheme >= CONTROL_SCHEME_COUNT || m_controlSchemeUsed[scheme] != 0;
}

void PlayerProfile::SetControlSchemeUsed(int scheme) {
  if (scheme >= 0 && scheme < CONTROL_SCHEME_COUNT) m_controlSchemeUsed[scheme] = 1;
}

bool PlayerProfile::PlayedVFX(int soundId) const {
  // Ids 90 to 255 map to entries 0 to 165. Id 256 gives 166, which is outside and answers as
  // played.
  const int entry = soundId - VFX_FIRST;
  return entry < 0 || entry >= VFX_COUNT || m_vfxPlayed[entry] != 0;
}

void PlayerProfile::SetPlayedVFX(int soundId) {
  const int entry = soundId - VFX_FIRST;
  if (entry >= 0 && entry < VFX_COUNT) m_vfxPlayed[entry] = 1;
}

bool PlayerProfile::IsShortcutTaken(int trackIndex, int shortcut) const {
  // Takes the index of a track and not its id. The 12 that GetTrackIndexFromTrackID returns for an
  // unknown id falls outside the range here, so its shortcuts count as taken.
  if (trackIndex < 0 || trackIndex >= TRACK_RECORD_COUNT || shortcut < 0 || shortcut >= SHORTCUT_COUNT) return true;
  return m_shortcutsTaken[trackIndex][shortcut] != 0;
}

void PlayerProfile::SetShortcutTaken(int trackIndex, int shortcut) {
  if (trackIndex < 0 || trackIndex >= TRACK_RECORD_COUNT || shortcut < 0 || shortcut >= SHORTCUT_COUNT) return;
  m_shortcutsTaken[trackIndex][shortcut] = 1;
}

int PlayerProfile::GetTrackIndexFromTrackID(int trackId) const {
  for (int i = 0; i < TRACK_RECORD_COUNT; ++i) {
    // The first match wins if two records hold the same id.
    if (m_trackRecords[i].trackId == trackId) return i;
  }
  return TRACK_RECORD_COUNT;
}

PlayerProfile::TrackRecord* PlayerProfile::Record(int trackId) {
  const int index = GetTrackIndexFromTrackID(trackId);
  // Turns the not-found value 12 into null, which lets the callers below skip unknown tracks with
  // one test.
  return index < TRACK_RECORD_COUNT ? &m_trackRecords[index] : nullptr;
}

const PlayerProfile::TrackRecord* PlayerProfile::Record(int trackId) const {
  const int index = GetTrackIndexFromTrackID(trackId);
  return index < TRACK_RECORD_COUNT ? &m_trackRecords[index] : nullptr;
}

void PlayerProfile::SetRacedOnTrack(int trackId) {
  if (TrackRecord* record = Record(trackId)) record->raced = 1;
}

bool PlayerProfile::RacedOnTrack(int trackId) const {
  const TrackRecord* record = Record(trackId);
  // An unknown track answers false here, unlike the flag queries, which answer true outside their
  // range.
  return record && record->raced != 0;
}

void PlayerProfile::DoBestLapTime(int trackId, unsigned lapTime) {
  TrackRecord* record = Record(trackId);
  // Zero has to be tested apart, since no real time is lower than it. Starting from 0, a lap of
  // 65000 is stored, 70000 is then ignored and 61000 replaces it.
  if (record && (record->bestLapTime == 0 || lapTime < record->bestLapTime)) record->bestLapTime = lapTime;
}

void PlayerProfile::SetPlayerName(const char* name) {
  // Clearing first also supplies the terminator, because strncpy adds none when the name fills all
  // 15 characters. The name must not point into m_name, which is already empty when the copy
  // starts.
  std::memset(m_name, 0, sizeof(m_name));
  if (name) std::strncpy(m_name, name, NAME_SIZE - 1);
}

const char* PlayerProfile::GetPlayerName() {
  IOManager* io = Game::GetIOManager();
  const strova::core::stringc path = strova::core::stringc(GetDataFolder()) + kLocalNameFile;
  // The check runs on every call, so adding or removing the file takes effect at the next one.
  if (!io->fileExists(path.c_str())) return m_name;
  AFILE* file = io->open(path.c_str(), "rb");
  std::memset(m_localName, 0, sizeof(m_localName));
  int length = 0;
  char c = 0;
  // A file that exists but does not open skips the loop, and the result is an empty name, not the
  // stored one. A file starting with "ANNA", CR, LF gives "ANNA".
  while (file && length < NAME_SIZE - 1 && Fread(&c, 1, 1, file) == 1 && c != '\r' && c != '\n') {
    m_localName[length++] = c;
  }
  io->close(file);
  return m_localName;
}
