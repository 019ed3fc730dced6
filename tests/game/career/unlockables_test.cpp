// Tuning kits, decals and sponsors: their state arrays, the tuning table and its sums,
// the boost of an installed and a previewed level, statistics with units, the chosen
// sponsor and its bonuses.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "game/career/DecalsManager.h"
#include "game/career/SponsorMng.h"
#include "game/career/TuningManager.h"
#include "game/profile/ProfileManager.h"
#include "menu/memory_packs.h"
#include "platform/hub/Game.h"
#include "support/net/OnlineGameScope.h"

namespace {

// ManageInstance(true) runs on the four managers after each case, so that states set in one do not
// reach the next. Cases rely on this: one expects a count of 0 before IUL_Init, another expects no
// sponsor chosen at first.
class UnlockablesTest : public ::testing::Test {
 protected:
  void TearDown() override {
    TuningManager::ManageInstance(true);
    DecalsManager::ManageInstance(true);
    SponsorMng::ManageInstance(true);
    ProfileManager::ManageInstance(true);
  }
};

}  // namespace

TEST_F(UnlockablesTest, EachCatalogueHasItsCountAllLocked) {
  const struct {
    // The three catalogues are driven through their common interface, so one loop checks the same
    // rules for all of them.
    IUnlockable* catalogue;
    int count;
  } catalogues[] = {{Game::GetTuningManager(), 30}, {Game::GetDecalsManager(), 24}, {Game::GetSponsorMng(), 7}};
  for (const auto& c : catalogues) {
    EXPECT_EQ(c.catalogue->IUL_GetCount(), 0) << "nothing before IUL_Init";
    c.catalogue->IUL_Init();
    ASSERT_EQ(c.catalogue->IUL_GetCount(), c.count);
    for (int i = 0; i < c.count; ++i) EXPECT_EQ(c.catalogue->IUL_GetState(i), 0);
    c.catalogue->IUL_SetState(c.count - 1, 0x20002);
    EXPECT_EQ(c.catalogue->IUL_GetState(c.count - 1), 2) << "low 16 bits";
    // The first index past the end: the write is dropped and the read gives 0.
    c.catalogue->IUL_SetState(c.count, 1);
    EXPECT_EQ(c.catalogue->IUL_GetState(c.count), 0);
  }
  // The loop above left the last kit and the last decal in state 2, and both must read 1
  // afterwards. These two catalogues overwrite any state, unlike the sponsors below, where a 5
  // survives.
  Game::GetTuningManager()->UnlockAll();
  Game::GetDecalsManager()->UnlockAll();
  for (int i = 0; i < 30; ++i) EXPECT_EQ(Game::GetTuningManager()->IUL_GetState(i), 1);
  for (int i = 0; i < 24; ++i) EXPECT_EQ(Game::GetDecalsManager()->IUL_GetState(i), 1);
  SponsorMng* sponsors = Game::GetSponsorMng();
  sponsors->IUL_SetState(2, 5);
  sponsors->UnlockAll();
  EXPECT_EQ(sponsors->IUL_GetState(2), 5) << "only locked sponsors are unlocked";
  EXPECT_EQ(sponsors->IUL_GetState(3), 1);
}

TEST_F(UnlockablesTest, TuningTableSumsAndOutOfRangeLevels) {
  TuningManager* t = Game::GetTuningManager();
  EXPECT_FLOAT_EQ(t->GetTuningIncrease(0, 0, 0), 0.005f);
  EXPECT_FLOAT_EQ(t->GetTuningIncrease(9, 2, 3), 0.09f);
  EXPECT_FLOAT_EQ(t->GetTuningIncrease(5, 1, 6), 1800.0f);
  // The table is flat, with 7 values per level and 3 levels per kind: kind 6, level 2, value 5 is
  // at 126 + 14 + 5 = 145.
  EXPECT_FLOAT_EQ(TUNING_VALUES[6 * 21 + 2 * 7 + 5], 0.15f);
  // One entry per kind, with -1 for nothing installed. Kinds 0, 3 and 8 contribute here, and the
  // other seven must add nothing to the sums.
  const int levels[10] = {2, -1, -1, 0, -1, -1, -1, -1, 1, -1};
  float stats[6] = {};
  t->GetTuningValues(stats, levels);
  const float expected[6] = {0.03f, 0.05f, 0.1f, 0, 0, 0};
  for (int v = 0; v < 6; ++v) EXPECT_FLOAT_EQ(stats[v], expected[v]) << v;
  // Levels and kinds that a pack or profile can hold out of range add nothing.
  const struct {
    // In a flat table an unchecked level 3 of kind 0 would land on offset 21, the first value of
    // kind 1, and kind -1 would point in front of the table. The range checks have to come before
    // the index is formed.
    int kind, level;
  } outside[] = {{0, 3}, {0, 127}, {10, 0}, {-1, 1}, {4, -2}};
  for (const auto& o : outside) {
    EXPECT_EQ(t->GetTuningIncrease(o.kind, o.level, 0), 0.0f);
    CarBoost boost;
    t->GetBoost(0, o.kind, o.level, o.kind, o.level, false, boost);
    EXPECT_EQ(boost.currentTotal, 0.0f);
    EXPECT_EQ(boost.currentLevels, 0);
    EXPECT_EQ(boost.previewTotal, 0.0f);
    EXPECT_EQ(boost.previewLevels, 0);
  }
  // Both levels lie past the last one, 2, so the kinds are skipped and the sums stay 0.
  const int wild[10] = {7, -1, -1, -1, -1, -1, -1, -1, -1, 100};
  float none[6] = {};
  t->GetTuningValues(none, wild);
  for (float v : none) EXPECT_EQ(v, 0.0f);
  // Value 7 is one past the end of a level; unchecked, offset 7 would quietly return the first
  // value of level 1.
  EXPECT_EQ(t->GetTuningIncrease(0, 0, 7), 0.0f);
}

TEST_F(UnlockablesTest, BoostOfTheInstalledAndThePreviewedLevel) {
  TuningManager* t = Game::GetTuningManager();
  const struct {
    const char* name;
    // Levels count from 0 with -1 for none, while the results count how many levels are reached:
    // level 0 gives 1, level 2 gives 3. If the kind does not raise the stat, that count is 0 too.
    // The preview replaces the installed level just when the kinds match and keep is false;
    // otherwise it repeats the current values.
    int stat, kind, level, previewKind, previewLevel;
    bool keep;
    float current;
    int currentLevels;
    float preview;
    int previewLevels;
  } cases[] = {
      {"preview of the same kind", 0, 0, 0, 0, 2, false, 0.005f, 1, 0.02f, 3},
      {"kept: the installed level shows", 0, 0, 0, 0, 2, true, 0.005f, 1, 0.005f, 1},
      {"kept, nothing installed", 0, 0, -1, 0, 2, true, 0, 0, 0, 0},
      {"another kind previewed", 1, 0, 1, 3, 2, false, 0.02f, 2, 0.02f, 2},
      {"another kind, nothing installed", 1, 0, -1, 3, 2, false, 0, 0, 0, 0},
      {"a stat the kind does not raise", 4, 0, 2, 0, 1, false, 0, 0, 0, 0},
      {"preview of an empty level", 0, 2, -1, 2, 1, false, 0, 0, 0.025f, 2},
  };
  for (const auto& c : cases) {
    CarBoost boost;
    t->GetBoost(c.stat, c.kind, c.level, c.previewKind, c.previewLevel, c.keep, boost);
    EXPECT_FLOAT_EQ(boost.currentTotal, c.current) << c.name;
    EXPECT_EQ(boost.currentLevels, c.currentLevels) << c.name;
    EXPECT_FLOAT_EQ(boost.previewTotal, c.preview) << c.name;
    EXPECT_EQ(boost.previewLevels, c.previewLevels) << c.name;
  }
}

TEST_F(UnlockablesTest, StatisticsGoToTheFormattersWithTheirUnits) {
  menutest::SampleStrings strings;  // English numbers and units
  ProfileManager* profiles = Game::GetProfileManager();
  // The slot must be chosen first, because the unit setting below is stored in the profile that
  // GetCurrentProfile returns.
  profiles->m_currentSlot = ProfileManager::PROFILE_MAIN;
  PlayerProfile* profile = profiles->GetCurrentProfile();
  TuningManager* t = Game::GetTuningManager();
  const struct {
    int type;
    // The setting changes both the number and the text: for type 1 a value of 200 is shown as 200
    // with text 202, or as 124 with text 203.
    int unit;
    float value;
    const char* number;
    int unitText;  // the index of the unit in table 6 of the strings, -1 none
  } cases[] = {
      {0, 0, 3.456f, "3.46", 215}, {1, 0, 200.0f, "200", 202}, {1, 1, 200.0f, "124", 203},
      {3, 1, 100.0f, "62", 203},   {2, 0, 12.34f, "12.3%", -1}, {4, 0, 1.5f, "1.50", 216},
      {5, 0, 7.6f, "7", 205},  // without decimals the rest is cut off
      {6, 0, 1.0f, "", -1},
  };
  for (const auto& c : cases) {
    profile->SetUnitUsed(c.unit);
    char out[64] = "";
    t->GetTuningValueWithUnit(c.type, c.value, out, sizeof out);
    // The space belongs to the unit, so types without a unit text must end right after the number.
    // The percent sign of type 2 is part of the number itself.
    const std::string unit = c.unitText < 0 ? "" : " " + kestrtest::sampleString(1, 6, c.unitText);
    EXPECT_EQ(out, c.number + unit) << c.type;
  }
}

TEST_F(UnlockablesTest, TheChosenSponsorAndItsBonuses) {
  // Starts outside a network game, since GetBonus returns 0 within one.
  kestrtest::OnlineGameScope online(false);
  SponsorMng* s = Game::GetSponsorMng();
  s->IUL_Init();
  EXPECT_EQ(s->GetSponsor(), -1);
  EXPECT_EQ(s->GetBonus(8), 0.0f) << "no sponsor";
  // A state that is neither 1 nor 5, so that any change SetSponsor made to an uninvolved sponsor
  // would show.
  s->IUL_SetState(4, 2);
  s->SetSponsor(1);
  // Choosing 3 puts 1 back from state 5 to state 1, so a single sponsor holds 5, and GetSponsor
  // reports that one.
  s->SetSponsor(3);
  EXPECT_EQ(s->IUL_GetState(1), 1);
  EXPECT_EQ(s->IUL_GetState(3), 5);
  EXPECT_EQ(s->IUL_GetState(4), 2) << "the others keep their state";
  EXPECT_EQ(s->GetSponsor(), 3);
  s->SetSponsor(0);
  EXPECT_FLOAT_EQ(s->GetBonus(8), 1000.0f);
  EXPECT_FLOAT_EQ(s->GetBonus(0), 0.03f);
  EXPECT_FLOAT_EQ(s->GetBonus(9), 500.0f);
  // Bonus kinds just outside the range on both sides and one far beyond it, all with a sponsor
  // chosen, so the 0 comes from the range check.
  for (int kind : {-1, 11, 1000}) EXPECT_EQ(s->GetBonus(kind), 0.0f) << kind;
  online.Set(true);
  EXPECT_EQ(s->GetBonus(8), 0.0f) << "a network game";
  online.Set(false);
  s->SetSponsor(5);
  EXPECT_FLOAT_EQ(s->GetBonus(5), 10.0f);
  EXPECT_FLOAT_EQ(aSponsors[6][3], 0.05f);
}
