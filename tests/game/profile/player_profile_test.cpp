// The profile record: its initial values, a reset that keeps the options, the flags with
// their ranges, track records by id, names and "localname.txt", and the state arrays
// sized by the catalogues; the profile manager's slots.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "../career/CareerHubFixture.h"
#include "game/career/CarManager.h"
#include "game/career/CareerManager.h"
#include "game/career/DecalsManager.h"
#include "game/career/EventManager.h"
#include "game/career/SponsorMng.h"
#include "game/career/TrackManager.h"
#include "game/career/TuningManager.h"
#include "game/profile/ProfileManager.h"
#include "support/CareerTablesWriter.h"

using namespace kestrtest;

namespace {

// Tests the PlayerProfile record in memory, either as a local object or as the main slot of the
// ProfileManager; no test here loads or saves a profile file. Init(false) fills a record that is
// not yet initialised and leaves any other alone, while Init(true) clears the progress of one in
// use. Init also takes track ids and array lengths from the career managers, so tests that depend
// on them write the catalogue files and initialise the managers first. dirty moves options and
// progress off their defaults, so that a reset shows which values it kept.
class PlayerProfileTest : public CareerHubTest {
 protected:
  // Refers to the manager's own object, not a copy. The manager answers null outside slots 0 to 2,
  // and PROFILE_MAIN is slot 1, so the dereference holds.
  PlayerProfile& profile() { return *Game::GetProfileManager()->GetPlayerProfile(ProfileManager::PROFILE_MAIN); }
  // Every option away from its default, and progress to clear.
  void dirty(PlayerProfile& p) {
    p.m_language = 3;
    p.m_raceCamera = 2;
    p.m_speedUnit = 1;
    p.m_controlType = 2;
    p.m_controlPositions[4][1] = 12.5f;
    p.m_controlSensitivity = 80;
    p.m_masterVolume = 10;
    p.m_musicVolume = 20;
    p.m_coDriverVolume = 30;
    p.m_effectsVolume = 40;
    p.m_engineVolume = 50;
    p.m_cash = 12345;
    p.m_trophies = 0x3F;
    p.m_winStreak = 4;
    p.m_selectedCar = 42;
    p.m_minimapShown = 0;
    p.m_garage[3] = PlayerProfile::GarageSlot{42, 4};
    p.SetPlayedVFX(100);
    p.SetShortcutTaken(2, 3);
    p.m_trackRecords[0].bestLapTime = 60000;
  }
};

}  // namespace

TEST_F(PlayerProfileTest, InitialValues) {
  PlayerProfile p;
  EXPECT_EQ(p.m_version, 28);
  EXPECT_FALSE(p.m_initialised);
  EXPECT_EQ(p.m_carStates, nullptr);
  p.Init(false);
  // A double holds every 32-bit integer and every float exactly, so fields of different types can
  // share one table and still be compared for equality.
  const struct {
    const char* field;
    double value, expected;
  } rows[] = {
      {"version", double(p.m_version), 28},          {"selected car", double(p.m_selectedCar), -1},
      {"next career event", double(p.m_nextCareerEvent), 0},
      {"completion shown", double(p.m_careerCompletionShown), 0},
      {"language", double(p.m_language), -1},         {"speed unit", double(p.m_speedUnit), 0},
      {"race camera", double(p.m_raceCamera), 1},     {"control type", double(p.m_controlType), 0},
      {"sensitivity", p.m_controlSensitivity, 50},    {"master volume", p.m_masterVolume, 70},
      {"music volume", p.m_musicVolume, 100},         {"co-driver volume", p.m_coDriverVolume, 100},
      {"effects volume", p.m_effectsVolume, 100},     {"engine volume", p.m_engineVolume, 100},
      {"minimap", double(p.m_minimapShown), 1},       {"longest drift", p.m_longestDrift, 0},
      {"longest jump", p.m_longestJump, 0},           {"best earnings", double(p.m_bestRaceEarnings), 0},
      {"most takedowns", double(p.m_mostTakedowns), 0}, {"most wrecks", double(p.m_mostWrecks), 0},
      {"trophies", double(p.m_trophies), 0},          {"win streak", double(p.m_winStreak), 0},
      {"races finished", double(p.m_racesFinished), 0}, {"first places", double(p.m_firstPlaces), 0},
      {"second places", double(p.m_secondPlaces), 0}, {"third places", double(p.m_thirdPlaces), 0},
      {"cash", double(p.m_cash), 0},                  {"total takedowns", double(p.m_totalTakedowns), 0},
      {"total wrecks", double(p.m_totalWrecks), 0},   {"initialised", double(p.m_initialised), 1},
  };
  for (const auto& r : rows) EXPECT_EQ(r.value, r.expected) << r.field;
  for (const auto& position : p.m_controlPositions) {
    EXPECT_EQ(position[0], -1.0f);
    EXPECT_EQ(position[1], -1.0f);
  }
  for (uint32_t count : p.m_stateCounts) EXPECT_EQ(count, 0u);
  for (const auto& slot : p.m_garage) EXPECT_EQ(slot.carId + slot.slot, 0);
  // Starts at 90, the first id that has a flag of its own; a lower id would answer true.
  for (int id = 90; id <= 255; ++id) EXPECT_FALSE(p.PlayedVFX(id)) << id;
  for (int t = 0; t < 10; ++t) EXPECT_FALSE(p.PlayedRaceType(t));
  for (int s = 0; s < 4; ++s) EXPECT_FALSE(p.ControlSchemeUsed(s));
  EXPECT_STREQ(p.m_name, "") << "no Java side: no host name";
  // Init reads this switch, so it has to be set before low is initialised. The default sensitivity
  // then becomes 35 instead of 50.
  DeviceConfig::s_isLowResPlatform = true;
  PlayerProfile low;
  low.Init(false);
  EXPECT_EQ(low.m_controlSensitivity, 35.0f);
  low.m_cash = 5;
  low.Init(false);
  EXPECT_EQ(low.m_cash, 5u) << "an initialised profile is left alone without reset";
}

TEST_F(PlayerProfileTest, AResetClearsProgressAndKeepsTheOptions) {
  PlayerProfile& p = profile();
  p.Init(false);
  dirty(p);
  p.Init(true);
  EXPECT_EQ(p.m_language, 3);
  EXPECT_EQ(p.m_raceCamera, 2);
  EXPECT_EQ(p.m_speedUnit, 1);
  EXPECT_EQ(p.m_controlType, 2);
  EXPECT_EQ(p.m_controlPositions[4][1], 12.5f);
  EXPECT_EQ(p.m_controlSensitivity, 80);
  EXPECT_EQ(p.m_masterVolume, 10);
  EXPECT_EQ(p.m_engineVolume, 50);
  EXPECT_EQ(p.m_cash, 0u);
  EXPECT_EQ(p.m_trophies, 0u);
  EXPECT_EQ(p.m_winStreak, 0);
  EXPECT_EQ(p.m_selectedCar, -1);
  // The minimap setting goes with the progress, not with the options: dirty set it to 0 and the
  // reset brings back 1.
  EXPECT_EQ(p.m_minimapShown, 1);
  EXPECT_EQ(p.m_garage[3].carId, 0);
  EXPECT_FALSE(p.PlayedVFX(100));
  EXPECT_FALSE(p.IsShortcutTaken(2, 3));
  EXPECT_EQ(p.m_trackRecords[0].bestLapTime, 0u);
}

TEST_F(PlayerProfileTest, FlagArgumentsOutsideTheirRangesAnswerTrueAndStoreNothing) {
  PlayerProfile& p = profile();
  p.Init(false);
  const int vfxBefore = 0;
  // The flag of an id is stored at id - 90, so ids 90 to 255 use indices 0 to 165. 89 and 256 lie
  // just outside the two ends, and -1000 would index far before the array.
  for (int id : {89, 0, -1000, 256, 300}) {
    p.SetPlayedVFX(id);
    EXPECT_TRUE(p.PlayedVFX(id)) << id;
  }
  for (int type : {-1, 10, 1 << 30}) {
    p.SetPlayedRaceType(type);
    EXPECT_TRUE(p.PlayedRaceType(type)) << type;
  }
  for (int scheme : {-1, 4, 255}) {
    p.SetControlSchemeUsed(scheme);
    EXPECT_TRUE(p.ControlSchemeUsed(scheme)) << scheme;
  }
  // Track and shortcut are checked separately. With only a combined index tested, {0, 5} would
  // pass as 0 * 5 + 5 and fall on the first shortcut of track 1 in a row-by-row layout.
  const struct {
    int track, shortcut;
  } shortcuts[] = {{12, 0}, {0, 5}, {-1, 0}, {0, -1}};
  for (const auto& s : shortcuts) {
    p.SetShortcutTaken(s.track, s.shortcut);
    EXPECT_TRUE(p.IsShortcutTaken(s.track, s.shortcut));
  }
  // Nothing was stored anywhere: every flag in range is still clear.
  for (int i = 0; i < PlayerProfile::VFX_COUNT; ++i) EXPECT_EQ(p.m_vfxPlayed[i], vfxBefore) << i;
  for (int t = 0; t < 10; ++t) EXPECT_FALSE(p.PlayedRaceType(t));
  for (int s = 0; s < 4; ++s) EXPECT_FALSE(p.ControlSchemeUsed(s));
  for (int t = 0; t < 12; ++t)
    for (int s = 0; s < 5; ++s) EXPECT_FALSE(p.IsShortcutTaken(t, s));
  // A write just past a flag array would change a neighbouring field and no flag, so the loops
  // above could not notice it.
  EXPECT_EQ(p.m_careerCompletionShown, 0) << "the field after the scheme flags";
  EXPECT_EQ(p.m_nextCareerEvent, 0) << "the field before the voice flags";
  // The outermost legal values must still be stored, so a range check that is one too strict fails
  // here; 255 - 90 gives the last index, 165.
  p.SetPlayedVFX(90);
  p.SetPlayedVFX(255);
  p.SetPlayedRaceType(9);
  p.SetControlSchemeUsed(3);
  p.SetShortcutTaken(11, 4);
  EXPECT_EQ(p.m_vfxPlayed[0], 1);
  EXPECT_EQ(p.m_vfxPlayed[165], 1);
  EXPECT_TRUE(p.PlayedRaceType(9));
  EXPECT_TRUE(p.ControlSchemeUsed(3));
  EXPECT_TRUE(p.IsShortcutTaken(11, 4));
}

TEST_F(PlayerProfileTest, TrackRecordsByTheCataloguesIds) {
  for (int i = 0; i < 12; ++i) {
    std::vector<int32_t> info(37, 0);
    // The first number of a track's info is its id. Ids from 20 to 31 never equal an index from 0
    // to 11, so code that confuses the two is caught.
    info[0] = 20 + i;
    PackFileWriter pack;
    pack.add(packInfo(info));
    folder.write(TrackFileNames[i], pack.bytes());
  }
  // The catalogue has to read these packs before the profile's Init copies the ids into its
  // records.
  TrackManager::GetInstance()->Init();
  PlayerProfile& p = profile();
  p.Init(false);
  for (int i = 0; i < 12; ++i) EXPECT_EQ(p.m_trackRecords[i].trackId, 20 + i);
  EXPECT_EQ(p.GetTrackIndexFromTrackID(25), 5);
  // 12 is the answer for an unknown id. It is one past the last record, so a caller must test for
  // it before indexing.
  EXPECT_EQ(p.GetTrackIndexFromTrackID(12), 12);
  EXPECT_FALSE(p.RacedOnTrack(25));
  p.SetRacedOnTrack(25);
  EXPECT_TRUE(p.RacedOnTrack(25));
  // An unknown track is ignored and still reads as not raced, unlike the flags with ranges, which
  // answer true outside them.
  p.SetRacedOnTrack(99);
  EXPECT_FALSE(p.RacedOnTrack(99));
  // A stored 0 means no time yet, so 70000 is taken although it is larger; after that only a
  // smaller time replaces the record. 0xFFFFFFFF must compare as unsigned: as a signed number it
  // would be -1 and beat 1.
  const struct {
    unsigned lap, stored;
  } laps[] = {{70000, 70000}, {65000, 65000}, {65000, 65000}, {80000, 65000}, {1, 1}, {0xFFFFFFFFu, 1}};
  for (const auto& l : laps) {
    p.DoBestLapTime(26, l.lap);
    EXPECT_EQ(p.m_trackRecords[6].bestLapTime, l.stored) << l.lap;
  }
  p.DoBestLapTime(99, 5);  // no record: nothing changes
  for (int i = 0; i < 12; ++i) EXPECT_EQ(p.m_trackRecords[i].bestLapTime, i == 6 ? 1u : 0u);
}

TEST_F(PlayerProfileTest, NamesAndLocalName) {
  PlayerProfile& p = profile();
  p.Init(false);
  // The name buffer holds 16 bytes, so at most 15 characters and the terminator are stored; the
  // 16-character name loses its last letter.
  const struct {
    const char* name;
    const char* stored;
  } names[] = {{"ABCDEFGHIJKLMNO", "ABCDEFGHIJKLMNO"},
               {"ABCDEFGHIJKLMNOP", "ABCDEFGHIJKLMNO"},
               {"ABCDEFGHIJKLMNOPQRSTUVWXYZ", "ABCDEFGHIJKLMNO"},
               {"", ""}};
  for (const auto& n : names) {
    p.SetPlayerName(n.name);
    EXPECT_STREQ(p.GetPlayerName(), n.stored) << n.name;
  }
  p.SetPlayerName("Stored");
  // The name ends at the first carriage return or line feed and after at most 15 characters. An
  // empty file, or one that starts with a line feed, gives an empty name and does not fall back to
  // the stored one.
  const struct {
    const char* file;
    const char* name;
  } files[] = {{"01234567890123456789", "012345678901234"},
               {"abc\n", "abc"},
               {"", ""},
               {"ab\rcd\n", "ab"},
               {"\nxyz", ""},
               {"line one\nline two", "line one"}};
  for (const auto& f : files) {
    folder.write("localname.txt", std::string(f.file));
    // The file is read again at each call, so its new content counts at once. The result must not
    // be written into m_name, or the stored name would be lost when the file goes.
    EXPECT_STREQ(p.GetPlayerName(), f.name) << f.file;
    EXPECT_STREQ(p.m_name, "Stored") << "the stored name stays";
  }
  ::remove(folder.file("localname.txt").c_str());
  EXPECT_STREQ(p.GetPlayerName(), "Stored");
}

TEST_F(PlayerProfileTest, StateArraysAreSizedByTheCatalogues) {
  folder.write("file01e.bin", writeEventTable(sampleEvents()));
  folder.write("file01c.bin", writeCupTable(sampleCups()));
  Game::GetCarMgr()->InitCarMng(nullptr, ".car");
  Game::GetEventMgr()->Init();
  Game::GetCareerMgr()->Init();
  Game::GetSponsorMng()->IUL_Init();
  Game::GetTuningManager()->IUL_Init();
  Game::GetDecalsManager()->IUL_Init();
  PlayerProfile& p = profile();
  // The lengths are fixed at this moment from the managers' counts, so every catalogue has to be
  // initialised before it.
  p.Init(false);
  // In enum order: tracks, cars, events, cups, sponsors, tuning kits and decals. The events and
  // cups come from the two sample tables written above.
  const unsigned lengths[7] = {12, 42, 6, 2, 7, 30, 24};
  for (int a = 0; a < 7; ++a) {
    EXPECT_EQ(p.GetStateArrayLength(static_cast<PlayerProfile::eStateArray>(a)), lengths[a]) << a;
  }
  ASSERT_NE(p.m_carStates, nullptr);
  EXPECT_EQ(p.m_carStates[41].id, 0);
  EXPECT_EQ(p.m_carStates[41].decal, 0);
  EXPECT_EQ(p.m_eventStates[5].stars, 0);
  EXPECT_EQ(p.m_decalStates[23].state, 0);
  // The caller owns the returned array and frees it with delete[]. The entries must come zeroed,
  // as new[] alone would leave plain numbers undefined.
  PlayerProfile::ObjectState* fresh = PlayerProfile::InitObjectState(true, 3);
  EXPECT_EQ(fresh[2].id + fresh[2].state, 0);
  delete[] fresh;
  // With false no array is made whatever the count, so the answer is null and there is nothing to
  // free.
  EXPECT_EQ(PlayerProfile::InitCarStatus(false, 3), nullptr);
  EXPECT_EQ(PlayerProfile::InitEventState(false, 3), nullptr);
}

TEST_F(PlayerProfileTest, TheProfileManagersSlots) {
  ProfileManager* profiles = Game::GetProfileManager();
  EXPECT_EQ(profiles->GetCurrentSlot(), -1);
  EXPECT_EQ(profiles->GetCurrentProfile(), nullptr);
  for (bool attempted : profiles->m_loadAttempted) EXPECT_FALSE(attempted);
  EXPECT_NE(profiles->GetPlayerProfile(0), profiles->GetPlayerProfile(2));
  EXPECT_EQ(profiles->GetPlayerProfile(3), nullptr);
  EXPECT_EQ(profiles->GetPlayerProfile(-1), nullptr);
  // Setting the field only selects the slot, without the file work that SetCurrentProfile brings
  // with it.
  profiles->m_currentSlot = ProfileManager::PROFILE_MAIN;
  EXPECT_EQ(profiles->GetCurrentProfile(), profiles->GetPlayerProfile(1));
}
