// The tuning shop's sponsor page of the sample movie over the game's sponsor natives and
// the sample string packs: the page shown in place of the kit rows and the shop's buttons
// (all hidden while it shows, all back after), the sponsor texts it shows, its way round
// the list, the choice made by CHOOSE alone, the choice saved at once and read back after a
// restart, the chosen sponsor's bonus in the car built afterwards, and an empty list
// naming no sponsor.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "../memory_packs.h"
#include "../natives/FrontEndNativesFixture.h"
#include "game/physics/PhysicCar.h"
#include "support/StringPackWriter.h"

using namespace nativetest;

namespace {

class SponsorPageTest : public FrontEndNativesTest {
 protected:
  std::vector<Probe> probes() override {
    return {
        // A tap on the shop's SPONSORS button or on a button of the page.
        {18, "press", {"name"},
         "if (name == 'btn_sponsors') { _root.btn_sponsors.onRelease(); } else { _root.sponsor_menu[name].onRelease(); }"},
        {18, "panel", {},
         "var p = _root.sponsor_menu; var shop = _root.kit_list._visible;"
         " if (!(_root.btn_buy_kit._visible == shop) | !(_root.btn_next_kits._visible == shop) |"
         " !(_root.btn_sponsors._visible == shop) | !(_root.stats_panel._visible == shop)) { shop = 'mixed'; }"
         " _root.calls.push('panel ' + p._visible + '|' + shop + '|' +"
         " p.cie_text + '|' + p.brand_text + '|' + p.slogan_text + '|' + p.desc_a_text + '|' + p.desc_b_text + '|' +"
         " p.page_text + '|' + p.chosen_text);"},
        {18, "emptyWalk", {},
         "GetNumberSponsor(); var o = {}; var t = 'empty'; var r = GetNextSponsor(o);"
         " t = t + ' n' + r + '@' + o.sponsor_page + '=' + o.sponsor_id + ':' + o.sponsor_cie;"
         " r = GetPreviousSponsor(o); t = t + ' p' + r + '@' + o.sponsor_page + '=' + o.sponsor_id + ':' + o.sponsor_cie;"
         " _root.calls.push(t);"},
    };
  }

  void SetUp() override {
    FrontEndNativesTest::SetUp();
    strings.reset(new menutest::SampleStrings());
  }
  void TearDown() override {
    strings.reset();
    FrontEndNativesTest::TearDown();
  }

  // The shop shown, its movie loaded after the strings so that its labels read them.
  void openShop() {
    for (int m = 0; m < 42 && !movieOf(18); ++m) enter(m);
    ASSERT_NE(movieOf(18), nullptr);
  }
  void press(const char* name) { call(18, "press", {swfcore::as_value(name)}); }
  std::string panel() {
    call(18, "panel");
    return last(18, "panel ");
  }
  // What the page shows of sponsor n on page "page", by the ids the natives read.
  static std::string shown(int n, const std::string& page, const std::string& chosen = "") {
    auto text = [](int id) { return kestrtest::sampleString(1, 10, id & 0xFFFF); };
    return "panel true|false|" + text(0xA0001 + n) + "|" + text(0xA000F + n) + "|" + text(0xA0008 + n) + "|" +
           text(0xA0017 + 2 * n) + "|" + text(0xA0018 + 2 * n) + "|" + page + "|" + chosen;
  }

  SponsorMng* sponsors() { return Game::GetSponsorMng(); }

  std::unique_ptr<menutest::SampleStrings> strings;
};

}  // namespace

TEST_F(SponsorPageTest, ThePageGoesRoundTheUnlockedSponsorsAndOnlyChooseChangesTheChoice) {
  // Sponsors 2 and 5 unlocked by the career, none chosen: the list is 2, 5.
  sponsors()->IUL_SetState(2, 2);
  sponsors()->IUL_SetState(5, 2);
  ASSERT_NO_FATAL_FAILURE(openShop());
  EXPECT_EQ(kestrtest::sampleString(1, 10, 3), "Kessel Fuels") << "sponsor 2's company, not a label of the shop";
  press("btn_sponsors");
  const std::string chosen = kestrtest::sampleString(1, 10, 61);
  const struct {
    const char* button;
    std::string expected;
    int selected;
  } walk[] = {
      {nullptr, shown(2, "1 / 2"), -1},
      {"btn_sponsor_next", shown(5, "2 / 2"), -1},
      {"btn_sponsor_next", shown(2, "1 / 2"), -1},  // past the last: the first again
      {"btn_sponsor_prev", shown(5, "2 / 2"), -1},  // before the first: the last
      {"btn_sponsor_choose", shown(5, "2 / 2", chosen), 5},
      {"btn_sponsor_prev", shown(2, "1 / 2"), 5},
      {"btn_sponsor_prev", shown(5, "2 / 2", chosen), 5},
  };
  for (const auto& step : walk) {
    if (step.button) press(step.button);
    EXPECT_EQ(panel(), step.expected) << (step.button ? step.button : "opened");
    EXPECT_EQ(sponsors()->GetSponsor(), step.selected) << (step.button ? step.button : "opened");
  }
  press("btn_sponsor_close");
  EXPECT_EQ(panel().substr(0, 17), "panel false|true|") << "back to the kit rows";
  // The shop opened again by the game starts on its kit rows.
  press("btn_sponsors");
  call(18, "init_tunning_shop");
  EXPECT_EQ(panel().substr(0, 17), "panel false|true|");
}

TEST_F(SponsorPageTest, TheChoiceIsSavedAtOnceAndTheCarBuiltAfterARestartHasItsBonus) {
  PhysicCar* plain = PhysicCar::Create(0, CONTROL_AI, CARTYPE_RACE, nullptr, -1);
  ASSERT_NE(plain, nullptr);
  const float speed = plain->m_speedFactor;
  delete plain;
  sponsors()->IUL_SetState(1, 1);
  sponsors()->IUL_SetState(3, 2);
  ASSERT_NO_FATAL_FAILURE(openShop());
  press("btn_sponsors");
  press("btn_sponsor_next");
  press("btn_sponsor_choose");
  ASSERT_EQ(panel(), shown(3, "2 / 2", kestrtest::sampleString(1, 10, 61)));

  // A restart: fresh catalogue states and a profile manager that reads the save files.
  sponsors()->IUL_Init();
  Singleton<ProfileManager>::ManageInstance(true);
  ProfileManager* profiles = Game::GetProfileManager();
  profiles->SetCurrentProfile(ProfileManager::PROFILE_INIT);
  profiles->SetCurrentProfile(ProfileManager::PROFILE_MAIN);
  EXPECT_EQ(sponsors()->GetSponsor(), 3);
  EXPECT_EQ(sponsors()->IUL_GetState(1), 1);

  // Sponsor 3's bonuses: 0.05 on the speed factor (B3), nothing else of B0 to B4.
  PhysicCar* car = PhysicCar::Create(0, CONTROL_AI, CARTYPE_RACE, nullptr, -1);
  ASSERT_NE(car, nullptr);
  EXPECT_FLOAT_EQ(car->m_speedFactor, speed + aSponsors[3][sSponsors::BONUS_PERF_3]);
  EXPECT_FLOAT_EQ(car->m_speedFactor, speed + 0.05f);
  delete car;
}

TEST_F(SponsorPageTest, AnEmptyListNamesNoSponsor) {
  ASSERT_NO_FATAL_FAILURE(openShop());
  // The getters on the empty entry give the page and id -1, no texts and no state.
  call(18, "emptyWalk");
  EXPECT_EQ(last(18, "empty"), "empty nundefined@1=-1:undefined pundefined@0=-1:undefined");
  EXPECT_EQ(sponsors()->GetSponsor(), -1);
  // The page says so, and its buttons leave it as it is.
  press("btn_sponsors");
  const std::string none = "panel true|false|" + kestrtest::sampleString(1, 10, 62) + "||||||";
  EXPECT_EQ(panel(), none);
  press("btn_sponsor_next");
  press("btn_sponsor_choose");
  EXPECT_EQ(panel(), none);
  EXPECT_EQ(sponsors()->GetSponsor(), -1);
}
