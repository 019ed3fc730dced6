// One player's persistent record: name, menu options, lifetime statistics and records,
// per-track lap records and shortcut flags, cash, trophies, garage slots, and seven
// arrays that carry copies of the catalogues' unlock states to and from the save file
// (the catalogues own the live states). The other parts of the game read and write the
// fields directly.
//
//   PlayerProfile& p = *Game::GetProfileManager()->GetCurrentProfile();
//   p.Init(false);                 // first use: defaults (no-op when already initialised)
//   p.Init(true);                  // reset: clears progress, keeps the options
//   p.DoBestLapTime(trackId, ms);
//   const char* name = p.GetPlayerName();   // "localname.txt" overrides the stored name
//
// The members keep the order and widths of the save file's blocks; the file is written
// field by field, never as an image of this object.
#pragma once

#include <cstdint>

class PlayerProfile {
 public:
  enum {
    VERSION = 28,
    NAME_SIZE = 16,
    VFX_FIRST = 90,
    VFX_COUNT = 166,
    RACE_TYPE_COUNT = 10,
    CONTROL_SCHEME_COUNT = 4,
    CONTROL_POSITION_COUNT = 10,
    TRACK_RECORD_COUNT = 12,
    SHORTCUT_COUNT = 5,
    GARAGE_SLOT_COUNT = 9,
  };
  // The seven state arrays, in their file order.
  enum eStateArray { STATES_TRACKS, STATES_CARS, STATES_EVENTS, STATES_CUPS, STATES_SPONSORS, STATES_TUNING,
                     STATES_DECALS, STATE_ARRAY_COUNT };

  struct ObjectState {
    int32_t id;
    int16_t state;
  };
  struct CarStatus {
    int32_t id;
    int16_t state;
    int16_t colorIndex;        // info 42
    int32_t customColor[3];    // info 89 to 91
    int16_t decal;             // info 43
    int8_t tuningLevels[10];   // info 47 to 56
  };
  struct EventState {
    int32_t id;
    int16_t state;
    int16_t stars;
  };
  struct TrackRecord {
    int32_t trackId;
    uint32_t bestLapTime;  // ms, 0 = none
    uint8_t raced;
  };
  struct GarageSlot {
    int32_t carId;   // 0 = empty
    int32_t slot;    // 1 to 9 once filled or cleared, 0 after initialisation
  };

  PlayerProfile();
  ~PlayerProfile();
  PlayerProfile(const PlayerProfile&) = delete;
  PlayerProfile& operator=(const PlayerProfile&) = delete;

  void Init(bool reset);
  // New arrays of count entries with ids, states (and the other numbers) 0; null when
  // allocate is false. The caller owns them (delete[]).
  static ObjectState* InitObjectState(bool allocate, unsigned count);
  static CarStatus* InitCarStatus(bool allocate, unsigned count);
  static EventState* InitEventState(bool allocate, unsigned count);

  int GetCurrentLanguage() const { return m_language; }
  void SetCurrentLanguage(int language) { m_language = language; }
  int GetUnitUsed() const { return m_speedUnit; }
  void SetUnitUsed(int unit) { m_speedUnit = unit; }
  int GetCameraUsed() const { return m_raceCamera; }
  void SetCameraUsed(int camera) { m_raceCamera = camera; }
  int GetControlTypeUsed() const { return m_controlType; }
  void SetControlTypeUsed(int type) { m_controlType = type; }
  float GetControlSensitivity() const { return m_controlSensitivity; }
  void SetControlSensitivity(float sensitivity) { m_controlSensitivity = sensitivity; }

  // Flags. Arguments outside their ranges answer true (as played or taken) and store
  // nothing: race types 0 to 9, control schemes 0 to 3, voice ids 90 to 255, track
  // indexes 0 to 11 and shortcuts 0 to 4.
  bool PlayedRaceType(int raceType) const;
  void SetPlayedRaceType(int raceType);
  bool ControlSchemeUsed(int scheme) const;
  void SetControlSchemeUsed(int scheme);
  bool PlayedVFX(int soundId) const;
  void SetPlayedVFX(int soundId);
  bool IsShortcutTaken(int trackIndex, int shortcut) const;
  void SetShortcutTaken(int trackIndex, int shortcut);

  // Track records by track id; 12 when no record holds the id.
  int GetTrackIndexFromTrackID(int trackId) const;
  void SetRacedOnTrack(int trackId);
  bool RacedOnTrack(int trackId) const;
  // Stores the lap time when none is stored or it is lower (unsigned comparison).
  void DoBestLapTime(int trackId, unsigned lapTime);

  // Keeps at most 15 characters; null stores an empty name.
  void SetPlayerName(const char* name);
  // The first line of "localname.txt" (at most 15 characters) when that file exists in
  // the data folder, else the stored name. Valid until the next call.
  const char* GetPlayerName();

  // The number of entries of a state array (the catalogue's count at the last Init).
  unsigned GetStateArrayLength(eStateArray array) const { return m_stateArrayLength[array]; }

  // 1
  int32_t m_version;
  // 2 to 21
  uint32_t m_stateCounts[STATE_ARRAY_COUNT];
  int32_t m_selectedCar;
  int32_t m_nextCareerEvent;
  char m_name[NAME_SIZE];
  uint8_t m_vfxPlayed[VFX_COUNT];
  uint8_t m_raceTypePlayed[RACE_TYPE_COUNT];
  uint8_t m_controlSchemeUsed[CONTROL_SCHEME_COUNT];
  int32_t m_careerCompletionShown;
  int32_t m_language;
  int32_t m_speedUnit;
  int32_t m_raceCamera;
  int32_t m_controlType;
  float m_controlPositions[CONTROL_POSITION_COUNT][2];  // x, y; -1: the movie's own position
  float m_controlSensitivity;
  float m_masterVolume;
  float m_musicVolume;
  float m_coDriverVolume;
  float m_effectsVolume;
  float m_engineVolume;
  uint8_t m_minimapShown;
  // 22 to 29
  float m_longestDrift;
  float m_longestJump;
  uint32_t m_bestRaceEarnings;
  uint32_t m_mostTakedowns;
  uint32_t m_mostWrecks;
  uint32_t m_trophies;  // bit i: trophy i
  int32_t m_winStreak;
  TrackRecord m_trackRecords[TRACK_RECORD_COUNT];
  // 30: owned, sized by the catalogues
  ObjectState* m_trackStates;
  CarStatus* m_carStates;
  EventState* m_eventStates;
  ObjectState* m_cupStates;
  ObjectState* m_sponsorStates;
  ObjectState* m_tuningStates;
  ObjectState* m_decalStates;
  // 31 to 38
  uint32_t m_racesFinished;
  uint32_t m_firstPlaces;
  uint32_t m_secondPlaces;
  uint32_t m_thirdPlaces;
  uint32_t m_cash;
  uint32_t m_totalTakedowns;
  uint32_t m_totalWrecks;
  uint8_t m_shortcutsTaken[TRACK_RECORD_COUNT][SHORTCUT_COUNT];
  // 39
  GarageSlot m_garage[GARAGE_SLOT_COUNT];
  // 40: never stored
  bool m_initialised;

 private:
  void ClearProgress();
  void SetDefaultOptions();
  void ReplaceStateArrays();
  void FreeStateArrays();
  TrackRecord* Record(int trackId);
  const TrackRecord* Record(int trackId) const;

  unsigned m_stateArrayLength[STATE_ARRAY_COUNT];
  char m_localName[NAME_SIZE];
};
