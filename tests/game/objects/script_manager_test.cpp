// The script manager over a test clock: message lines and their 2000 ms clearing, cash
// sums, the sponsor percentage, once-per-race events, multiplayer rules, nitro, and the
// cut-scene launches with their walls and floors.
#include <string>

#include "game/objects/ObjectsFixture.h"
#include "game/objects/ScriptManager.h"
#include "game/profile/PlayerProfile.h"
#include "game/profile/ProfileManager.h"

using objtest::car;

namespace {

// Answers with plain values that a test sets beforehand, and records walls, floors and menus in
// call order. Only sponsor kind 5 pays a bonus, so a query for another kind would leave the cash
// unscaled.
struct ScriptWorld : objtest::WorldDouble {
  float sponsorCash = 0;
  bool career = false;
  float multiplier = 1;
  bool adrenaline = false;
  std::vector<std::string> switched;
  std::vector<int> menus;
  float SponsorBonus(int kind) override { return kind == 5 ? sponsorCash : 0; }
  bool CareerMoneyMultiplier(float& m) override {
    m = multiplier;
    return career;
  }
  const char* GetString(int id) override {
    // The text is shared by all calls and overwritten by the next one, so the returned pointer has
    // to be copied before another string is fetched. Id 13 * 65536 + 18 reads as "text 13:18",
    // which shows both halves of the id in the expected lines.
    static std::string text;
    text = "text " + std::to_string(id >> 16) + ":" + std::to_string(id & 0xFFFF);
    return text.c_str();
  }
  strova::core::stringc FormatMoney(int v) override {
    // Only zero and gains need a sign added; a negative number brings its own minus.
    return strova::core::stringc(v >= 0 ? "+" : "") + std::to_string(v).c_str();
  }
  strova::core::stringc FormatLength(int v) override { return std::to_string(v).c_str(); }
  bool AdrenalineActive() override { return adrenaline; }
  void SwitchWallOn(const char* name) override { switched.push_back(std::string("wall ") + name); }
  void SwitchFloorOn(const char* name) override { switched.push_back(std::string("floor ") + name); }
  void SetCurrentMenu(int menu) override { menus.push_back(menu); }
};

// One nitro value for all cars, stored without a limit, so a cap seen in a test comes from the
// script manager.
struct NitroCars : objtest::CarsDouble {
  float nitro = 0;
  float Nitro(RaceCar*) override { return nitro; }
  void SetNitro(RaceCar*, float n) override { nitro = n; }
};

// The script manager is a member of each test's fixture, so messages, sums and fired events start
// fresh. The profile manager is a shared instance, which is why SetUp empties the purse and
// TearDown drops the instance.
class ScriptTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ObjectWorld::Install(&world);
    ObjectCars::Install(&cars);
    // The cash goes to the current profile's purse, empty at the start.
    ProfileManager* profiles = ProfileManager::ManageInstance(false);
    profiles->m_currentSlot = ProfileManager::PROFILE_MAIN;
    profile = profiles->GetCurrentProfile();
    // A fatal failure here makes GoogleTest skip the test body, so the tests may use profile
    // without checking it.
    ASSERT_NE(profile, nullptr);
    profile->m_cash = 0;
  }
  void TearDown() override {
    ProfileManager::ManageInstance(true);
    ObjectWorld::Install(nullptr);
    ObjectCars::Install(nullptr);
  }
  // The purse is unsigned; the cast allows comparison with plain int literals.
  int profileCash() const { return static_cast<int>(profile->m_cash); }
  // Frames of 16 ms (the last one shorter) over ms of the test clock.
  void run(int ms) {
    // The clock advances by exactly ms: run(1000) makes 62 frames of 16 ms and a last one of 8 ms.
    for (; ms > 16; ms -= 16) scripts.ScriptUpdate(16);
    scripts.ScriptUpdate(ms);
  }
  std::string line(int n) const { return scripts.m_messages[n].c_str(); }

  ScriptWorld world;
  NitroCars cars;
  ScriptManager scripts;
  PlayerProfile* profile = nullptr;
};

}  // namespace

// The second event comes while the first one's lines still stand, so the shown sum grows to 150 +
// 250 = 400. After 2500 quiet ms the lines and that sum are cleared and the next event shows +500,
// while the purse and the race cash carry on to 900.
TEST_F(ScriptTest, CashOfEventsASecondApartAddsUpAndRestartsAfterClearing) {
  scripts.FireScriptedEvent(car(0), 18, 0);  // 150 cash
  EXPECT_EQ(line(0), "text 13:18");
  EXPECT_EQ(line(2), "+150");
  run(1000);
  scripts.FireScriptedEvent(car(0), 4, 0);  // 250 cash
  EXPECT_EQ(line(0), "text 13:4");
  EXPECT_EQ(line(2), "+400");
  run(2500);
  EXPECT_EQ(line(0), "");
  EXPECT_EQ(line(2), "");
  scripts.FireScriptedEvent(car(0), 2, 0);  // 500 cash
  EXPECT_EQ(line(2), "+500");
  EXPECT_EQ(profileCash(), 900);
  EXPECT_FLOAT_EQ(scripts.m_raceCash, 900);
  // Each event keeps its own total for the win page; a reset clears them with the race's.
  scripts.FireScriptedEvent(car(0), 18, 0);
  // Event 18 has fired twice, 150 each time.
  EXPECT_EQ(scripts.m_eventCash[18], 300);
  EXPECT_EQ(scripts.m_eventCash[4], 250);
  EXPECT_EQ(scripts.m_eventCash[2], 500);
  EXPECT_EQ(scripts.m_eventCash[0], 0);
  scripts.ScriptReset();
  for (int e = 0; e < SCRIPT_EVENT_COUNT; ++e) EXPECT_EQ(scripts.m_eventCash[e], 0) << e;
}

TEST_F(ScriptTest, TimerKeepsClearingEveryTwoSecondsAfterAClearing) {
  scripts.FireScriptedEvent(car(0), 18, 0);
  // The limit is tested before the frame time is added. After 125 frames the timer is 2000, not
  // yet over; frame 126 makes it 2016, and the last frame of 1 ms finds it over the limit and
  // clears.
  run(2017);  // 2016 ms, then a frame over the limit clears
  EXPECT_EQ(line(0), "");
  EXPECT_EQ(scripts.m_messageTimer, 0);  // -1 + the clearing frame's 1 ms
  scripts.m_messages[0] = "lap 1:02.5";  // written by the car between events
  // From 0 the timer reaches 2000 after 125 frames and 2001 after the last 1 ms, so the line
  // survives this run. The 16 ms frame that follows is the first to see a value above 2000.
  run(2001);
  EXPECT_EQ(line(0), "lap 1:02.5");
  run(16);
  EXPECT_EQ(line(0), "");
  // A clearing frame with frame time 0 leaves the timer idle.
  scripts.m_messageTimer = 2001;
  // Clearing sets -1 and adds 0, and -1 means no countdown: the 500 ms frame after it leaves the
  // timer alone.
  scripts.ScriptUpdate(0);
  EXPECT_EQ(scripts.m_messageTimer, -1);
  scripts.ScriptUpdate(500);
  EXPECT_EQ(scripts.m_messageTimer, -1);
}

// The sponsor bonus is a percentage: 1500 plus 10 % is 1650. The career multiplier applies on top,
// so the 250 passed with event 26 becomes 275 and then 550.
TEST_F(ScriptTest, SponsorPercentAndCareerMultiplierScaleTheCash) {
  world.sponsorCash = 10;
  scripts.FireScriptedEvent(car(0), 0, 0);  // 1500
  EXPECT_EQ(profileCash(), 1650);
  EXPECT_EQ(line(2), "+1650");
  world.career = true;
  world.multiplier = 2;
  scripts.ClearInGameMessages();
  // Zeroed so that the line shows the second event's 550 alone, not added to the first 1650.
  scripts.m_cashShown = 0;
  scripts.FireScriptedEvent(car(0), 26, 0, 250);
  EXPECT_EQ(profileCash(), 1650 + 550);
  EXPECT_EQ(line(2), "+550");
}

// The second firing pays nothing. The reset lets the event fire again and zeroes the race cash,
// but the purse keeps its 500 and so ends at 1000.
TEST_F(ScriptTest, OncePerRaceEventsFireAgainAfterAReset) {
  scripts.FireScriptedEvent(car(0), 8, 0);
  scripts.FireScriptedEvent(car(0), 8, 0);
  EXPECT_EQ(profileCash(), 500);
  scripts.ScriptReset();
  EXPECT_FLOAT_EQ(scripts.m_raceCash, 0);
  scripts.FireScriptedEvent(car(0), 8, 0);
  EXPECT_EQ(profileCash(), 1000);
}

// Event 8 fires once per race, so the payment at the end also proves that none of the ignored
// calls had marked it as fired.
TEST_F(ScriptTest, OtherCarsTheIntroAndUnknownEventsChangeNothing) {
  scripts.FireScriptedEvent(car(1), 8, 0);
  world.phase = 1;
  scripts.FireScriptedEvent(car(0), 8, 0);
  world.phase = 2;
  scripts.FireScriptedEvent(car(0), 28, 0);
  scripts.FireScriptedEvent(car(0), -1, 0, 100, 5);
  EXPECT_EQ(profileCash(), 0);
  EXPECT_EQ(scripts.m_firedOnce, 0u);
  EXPECT_EQ(line(0), "");
  scripts.FireScriptedEvent(car(0), 8, 0);
  EXPECT_EQ(profileCash(), 500);
}

TEST_F(ScriptTest, MultiplayerShowsTheTextOnlyAndStillGivesNitro) {
  world.multiplayer = true;
  scripts.m_messages[1] = "kept";
  scripts.m_messages[2] = "kept";
  cars.nitro = 10;
  scripts.FireScriptedEvent(car(0), 3, 250);  // 1000 cash, 33 nitro
  EXPECT_EQ(line(0), "text 13:3");
  EXPECT_EQ(line(1), "kept");
  EXPECT_EQ(line(2), "kept");
  EXPECT_EQ(profileCash(), 0);
  EXPECT_EQ(scripts.m_eventCash[3], 0);  // a network race pays nothing, so counts nothing
  EXPECT_FLOAT_EQ(cars.nitro, 43);
}

TEST_F(ScriptTest, DistanceNitroZeroCashAndTheRowWithoutMessage) {
  cars.nitro = 90;
  // The distance is rounded to 42 for its line, and 90 + 20 nitro stops at the cap of 96.
  scripts.FireScriptedEvent(car(0), 12, 41.7f);  // 20 cash, 20 nitro
  EXPECT_EQ(line(1), "42");
  EXPECT_FLOAT_EQ(cars.nitro, 96);
  world.adrenaline = true;
  cars.nitro = 0;
  // While adrenaline is active no nitro is given. An event without cash also empties the cash line
  // and the shown sum, so event 27 below shows +100 and not +120.
  scripts.FireScriptedEvent(car(0), 25, 0);  // cash 0, nitro 1
  EXPECT_FLOAT_EQ(cars.nitro, 0);
  EXPECT_EQ(line(1), "");
  EXPECT_EQ(line(2), "");
  EXPECT_FLOAT_EQ(scripts.m_cashShown, 0);
  scripts.FireScriptedEvent(car(0), 27, 0, 100);
  EXPECT_EQ(line(0), " ");
  EXPECT_EQ(line(2), "+100");
}

TEST_F(ScriptTest, CutsceneSwitchesItsWallsAndFloorsAndIsRecorded) {
  // An empty name counts as launched even before the first cut-scene.
  EXPECT_TRUE(scripts.HasScriptedEventLaunched(""));
  const strova::core::vector3df at(1, 2, 3);
  // The list is split at the semicolons and matched by prefix in lower case; "other" has neither
  // prefix and switches nothing.
  scripts.LaunchScriptedCutscene("CollisionWall_Gate;CollisionFloor_Bridge;other", &at, "cam1", "cam2", nullptr);
  EXPECT_EQ(world.switched, (std::vector<std::string>{"wall collisionwall_gate", "floor collisionfloor_bridge"}));
  EXPECT_EQ(world.menus, std::vector<int>{31});
  EXPECT_EQ(scripts.m_cutscenePosition, at);
  EXPECT_STREQ(scripts.m_cutsceneCamNames[0].c_str(), "cam1");
  EXPECT_STREQ(scripts.m_cutsceneCamNames[1].c_str(), "cam2");
  EXPECT_STREQ(scripts.m_cutsceneCamNames[2].c_str(), "");
  ASSERT_EQ(scripts.m_launchedCutscenes.size(), 1u);
  // The record keeps what follows the last underscore of the whole list, remaining entries
  // included. A lookup must give that exact text, so "Bridge" alone is not found.
  EXPECT_STREQ(scripts.m_launchedCutscenes[0].c_str(), "Bridge;other");
  EXPECT_TRUE(scripts.HasScriptedEventLaunched("Bridge;other"));
  EXPECT_FALSE(scripts.HasScriptedEventLaunched("Bridge"));
  // Missing names keep the first two and empty the third; no list records nothing.
  scripts.LaunchScriptedCutscene(nullptr, nullptr, "x", nullptr, "up");
  EXPECT_STREQ(scripts.m_cutsceneCamNames[0].c_str(), "cam1");
  EXPECT_STREQ(scripts.m_cutsceneCamNames[2].c_str(), "up");
  EXPECT_EQ(scripts.m_launchedCutscenes.size(), 1u);
  scripts.ScriptReset();
  EXPECT_FALSE(scripts.HasScriptedEventLaunched("Bridge;other"));
}

// The props and breakables reach the manager through the default world.
TEST_F(ScriptTest, DefaultWorldRoutesToTheHubsScriptManager) {
  // Derived from ObjectWorld itself and not from the test double, so that LaunchScriptedCutscene
  // runs its default body. Only the menu call is replaced.
  struct MenuOnly : ObjectWorld {
    void SetCurrentMenu(int) override {}
  } menuOnly;
  ObjectWorld::Install(&menuOnly);
  // This is the shared instance, not the fixture's own scripts member. It is dropped at the end so
  // that its launched list does not reach another test.
  ScriptManager* hub = ScriptManager::ManageInstance(false);
  const strova::core::vector3df at(4, 5, 6);
  ObjectWorld::Current().LaunchScriptedCutscene("CollisionWall_a", at, "c1", "c2");
  ASSERT_EQ(hub->m_launchedCutscenes.size(), 1u);
  EXPECT_STREQ(hub->m_cutsceneCamNames[1].c_str(), "c2");
  EXPECT_EQ(hub->m_cutscenePosition, at);
  ScriptManager::ManageInstance(true);
}

// A fine larger than the profile's unsigned cash empties the purse rather than wrapping it
// to four billion.
TEST(ScriptProfileCash, FineLargerThanThePurseEmptiesIt) {
  // Runs without the fixture, so it selects the profile slot and drops the shared instance itself.
  ProfileManager* profiles = ProfileManager::ManageInstance(false);
  profiles->m_currentSlot = ProfileManager::PROFILE_MAIN;
  PlayerProfile* profile = profiles->GetCurrentProfile();
  ASSERT_NE(profile, nullptr);
  profile->m_cash = 300;
  ScriptManager::AddProfileCash(-100);
  EXPECT_EQ(profile->m_cash, 200u);
  // 200 - 500 would wrap to 4294966996 in 32 unsigned bits; the purse stops at 0, and the next
  // gain counts up from there.
  ScriptManager::AddProfileCash(-500);
  EXPECT_EQ(profile->m_cash, 0u);
  ScriptManager::AddProfileCash(1650);
  EXPECT_EQ(profile->m_cash, 1650u);
  ProfileManager::ManageInstance(true);
}
