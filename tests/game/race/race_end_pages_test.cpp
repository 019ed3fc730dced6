// The win and lose pages over recording doubles: voices against a python3 model of the
// pages' random source, the continue timer, the results table, the end screen's members
// and the academy race.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>

#include "RaceDoubles.h"
#include "game/career/ResultManager.h"
#include "game/network/NetworkPlay.h"
#include "game/race/GP_RaceWin.h"
#include "game/race/RaceEndWorld.h"
#include "game/scene/TrackRace.h"
#include "game/scene/TrackScene.h"
#include "support/net/OnlineGameScope.h"

namespace {

using Lines = std::vector<std::string>;

// A recording double of the end pages' world. The calls the tests check leave a line in the
// journal, the getters answer with fixed or preset values, and the other overrides do nothing, so
// a page runs here without a scene, camera or movie.
class EndWorld : public RaceEndWorld {
 public:
  explicit EndWorld(kestrtest::Journal& j) : j(j) {}
  kestrtest::Journal& j;
  bool hud = true;
  // The members handed over by the last ShowEndScreen call. They stay until the next call or until
  // a test clears them.
  Members screen;
  // One amount for each of the script's 28 events, all zero unless a test fills them in.
  int cash[28] = {};
  void EnableAndShow(RaceCar*) override { j.add("EnableAndShow"); }
  float Yaw(RaceCar*) override { return 0; }
  strova::core::vector3df Position(RaceCar*) override { return {}; }
  strova::core::quaternion Rotation(RaceCar*) override { return {0, 0, 0, 1}; }
  void ResetPhysicValues(RaceCar*) override {}
  void SetControlType(RaceCar*, int t) override { j.add("ControlType(" + std::to_string(t) + ")"); }
  void ClearPreview(RaceCar*) override {}
  void StopWheels(RaceCar*) override {}
  void SetMeshVisible(RaceCar*, bool) override {}
  void UpdateGroundRotation(RaceCar*) override {}
  void NodesToHideAtEnd(std::vector<strova::scene::ISceneNode*>&) override {}
  void HideNitroLine() override {}
  void ExtraActivate(int slot, const strova::core::vector3df&, const strova::core::quaternion& q) override {
    j.add("ExtraActivate(" + std::to_string(slot) + ")");
    // Kept without regard to the slot, so a test reads the rotation of the last activation.
    heading = q;
  }
  strova::core::quaternion heading;
  void ExtraDeactivate(int slot) override { j.add("ExtraDeactivate(" + std::to_string(slot) + ")"); }
  void ExtraLaunchCutSceneCam(int) override {}
  void ExtraLaunchCarAnim(int) override {}
  void ExtraLaunchAnim(int slot, const char* clip) override {
    j.add("ExtraAnim(" + std::to_string(slot) + "," + clip + ")");
  }
  void ExtraChangeCam(int slot, const char* clip) override {
    j.add("Cam(" + std::to_string(slot) + "," + clip + ")");
    if (onChangeCam) onChangeCam();
  }
  // What the camera does inside the change, such as reporting at once the end of a clip
  // that is empty.
  std::function<void()> onChangeCam;
  void ExtraUpdateCar(int, RaceCar*, const strova::core::quaternion&) override {}
  void ResetTraffic(bool) override {}
  int EventCash(int e) override { return cash[e]; }
  int ProfileCash() override { return 12345; }
  bool ShowEndScreen(const Members& m) override {
    screen = m;
    j.add("ShowEndScreen");
    return true;
  }
  bool HudLoaded() override { return hud; }
  void RemoveUnusedResources() override {}
  std::string Member(const std::string& name) {
    for (const auto& m : screen) {
      if (m.first == name) {
        // The buffer has to outlive the conversion. The text is copied into the returned string
        // before the buffer goes away.
        swfcore::bx_string buffer;
        return m.second.to_string(&buffer).c_str();
      }
    }
    return "<none>";
  }
};

// The recording network with the academy answers added: a test turns the academy race on through
// the flag and reads the uploaded score from the journal.
class AcademyNetwork : public racetest::Network {
 public:
  using racetest::Network::Network;
  bool academy = false;
  bool AcademyRace() override { return academy; }
  void UploadAcademyScore(int t) override { j.add("UploadAcademyScore(" + std::to_string(t) + ")"); }
  void SetAcademyResult(bool on) override { j.add("AcademyResult(" + kestrtest::B(on) + ")"); }
  const char* LocalPlayerName() override { return "me"; }
};

// Puts both doubles in place around the shared race fixture and starts each test from a won race
// of type 0 with a known random seed, so that a test only sets what differs from that.
class RaceEndPagesTest : public racetest::RaceFixture {
 protected:
  RaceEndPagesTest() : end(journal), net(journal) {}
  void SetUp() override {
    racetest::RaceFixture::SetUp();
    RaceEndWorld::Install(&end);
    RaceNetwork::Install(&net);
    stack()->PushState(&race);
    race.m_isLoading = false;
    game->m_raceType = eRaceType(0);
    game->m_raceWon = true;
    // The same start value as s in kModel. The two sequences agree only if both start here.
    SetEndPagesRandomSeed(777);
    // Drops the lines the setup itself recorded, so the tests see only what the pages do.
    journal.take();
  }
  void TearDown() override {
    RaceEndWorld::Install(nullptr);
    // Gives up the results table, so that the sums of one test do not reach the next.
    ResultManager::ManageInstance(true);
    racetest::RaceFixture::TearDown();
  }
  // Runs the body in python3 and returns the first line it prints, without the line end, or an
  // empty string if it prints nothing. The body stands between double quotes in a shell command,
  // so its own strings must use single quotes.
  std::string Python(const std::string& body) {
    FILE* p = popen(("python3 -c \"" + body + "\"").c_str(), "r");
    char out[512] = {};
    if (!std::fgets(out, sizeof(out), p)) out[0] = '\0';
    pclose(p);
    std::string s(out);
    if (!s.empty() && s.back() == '\n') s.pop_back();
    return s;
  }
  // Counts in the journal without emptying it, so counts add up over the calls of a test.
  int Count(const std::string& line) const {
    return static_cast<int>(std::count(journal.lines.begin(), journal.lines.end(), line));
  }
  // Lists the voices played since the journal was last taken, each followed by a space, and
  // empties the journal. "Play(VFX_1ST_01)" has 16 characters: cutting 5 in front and keeping 16 -
  // 6 = 10 leaves "VFX_1ST_01".
  std::string Voices() {
    std::string out;
    for (const std::string& l : journal.take())
      if (l.rfind("Play(VFX_", 0) == 0) out += l.substr(5, l.size() - 6) + " ";
    return out;
  }
  EndWorld end;
  AcademyNetwork net;
  GP_RaceWin win;
  GP_RaceLose lose;
};

// The model of getRand: each draw advances the 32-bit state twice, drops the low 16 bits and takes
// the rest modulo m + 1, so m itself can be drawn. The text ends with a line end so that a print
// statement can follow it.
const char kModel[] =
    "s=777\n"
    "def r(m):\n"
    "    global s\n"
    "    s=(s*1664525+1013904223)%2**32\n"
    "    s=(s*1664525+1013904223)%2**32\n"
    "    return (s>>16)%(m+1)\n";

TEST_F(RaceEndPagesTest, GetRandFollowsThePythonModelOfTheSeed) {
  std::string mine;
  // The maximum of 0 can only give 0 but still advances the state twice, so the draws after it
  // would differ if getRand returned early. All the draws share one state, which checks the
  // sequence and not just single values.
  for (int max : {4, 5, 7, 4, 0, 9, 4, 4}) mine += std::to_string(getRand(max)) + " ";
  EXPECT_EQ(mine, Python(std::string(kModel) + "print(''.join(str(r(m))+' ' for m in [4,5,7,4,0,9,4,4]))"));
}

TEST_F(RaceEndPagesTest, WinVoicesByRankAndTheTimeAttacksSecondOrThirdPlaceVoice) {
  struct Case {
    int type, rank;
    const char* list;  // python list of the voices getRand picks from
    // The highest index into the list, one less than its length: 5 for the six first place voices.
    int max;
  } cases[] = {
      {0, 1, "['VFX_1ST_01','VFX_1ST_02','VFX_1ST_03','VFX_1ST_04','VFX_1ST_05','VFX_1ST_06']", 5},
      {0, 2, "['VFX_2ND_01','VFX_2ND_02','VFX_2ND_03','VFX_2ND_04','VFX_2ND_05']", 4},
      {0, 3, "['VFX_3RD_01','VFX_3RD_02','VFX_3RD_03','VFX_3RD_04','VFX_3RD_05']", 4},
      {2, 1, "['VFX_2ND_01','VFX_2ND_02','VFX_2ND_03','VFX_3RD_01','VFX_3RD_03']", 4},
      {8, 1, "['VFX_2ND_01','VFX_2ND_02','VFX_2ND_03','VFX_3RD_01','VFX_3RD_03']", 4},
  };
  for (const Case& c : cases) {
    // Each Python run starts anew from 777, so the page has to start there too. The expected voice
    // is the model's first draw, hence the page may not draw anything before it picks the voice.
    SetEndPagesRandomSeed(777);
    game->m_raceType = eRaceType(c.type);
    world.cars[0].rank = c.rank;
    win.ExecuteGPInit();
    std::string expected =
        Python(std::string(kModel) + "print(" + c.list + "[r(" + std::to_string(c.max) + ")]+' ')");
    // The whole text is compared, so a second voice would fail as well as a wrong one.
    EXPECT_EQ(Voices(), expected) << c.type << " " << c.rank;
  }
}

TEST_F(RaceEndPagesTest, TheResultsTableSumsTheScriptsCashByKind) {
  // Every event gets its own amount, so a sum that takes in a wrong event shows: result 0 is
  // events 5, 6 and 7, which is 15 + 16 + 17 = 48.
  for (int e = 0; e < 28; ++e) end.cash[e] = 10 + e;
  win.ExecuteGPInit();
  ResultManager* r = ResultManager::ManageInstance(false);
  EXPECT_EQ(r->GetResult(0), 15 + 16 + 17);
  EXPECT_EQ(r->GetResult(1), 13);
  EXPECT_EQ(r->GetResult(2), 26 + 27);
  EXPECT_EQ(r->GetResult(3), 22 + 23);
  EXPECT_EQ(r->GetResult(4), 31);
  // 280 + 378 = 658. Result 5 is what the named kinds leave over: 658 - 190 = 468.
  int total = 28 * 10 + 27 * 28 / 2;
  EXPECT_EQ(r->GetResult(6), total);
  EXPECT_EQ(r->GetResult(5), total - 48 - 13 - 53 - 45 - 31);
  EXPECT_EQ(r->GetResult(7), 12345);
}

TEST_F(RaceEndPagesTest, TheEndScreenCarriesTheResultAndNetworkMembers) {
  win.ExecuteGPInit();
  EXPECT_EQ(end.Member("isMulti"), "false");
  EXPECT_EQ(end.Member("totalStars"), "0");
  EXPECT_EQ(end.Member("obj1Text"), "false");
  EXPECT_EQ(end.Member("mc_name"), "<none>");
  online.Set(true);
  win.ExecuteGPInit();
  EXPECT_EQ(end.Member("isMulti"), "true");
  EXPECT_EQ(end.Member("mc_name"), "me");
  EXPECT_EQ(end.Member("xp_earned"), "");
  end.hud = false;
  // Without this the members of the call before would still be there and hide that no end screen
  // was shown.
  end.screen.clear();
  win.ExecuteGPInit();
  EXPECT_TRUE(end.screen.empty()) << "no end screen without the HUD movie";
}

TEST_F(RaceEndPagesTest, AnAcademyRaceGoesToMenu36WithoutTheEndScreen) {
  online.Set(true);
  net.academy = true;
  world.cars[0].raceTime = 61000;
  win.ExecuteGPInit();
  Lines lines = journal.take();
  EXPECT_NE(std::find(lines.begin(), lines.end(), "UploadAcademyScore(61000)"), lines.end());
  EXPECT_EQ(std::find(lines.begin(), lines.end(), "ShowEndScreen"), lines.end());
  EXPECT_EQ(stack()->m_targetMenu, eMenus(36));
}

TEST_F(RaceEndPagesTest, TheWinPageOffersTheSkipAfterThreeSecondsAndGoesToMenu35) {
  win.ExecuteGPOn3DLoad();
  EXPECT_TRUE(journal.has("ExtraActivate(3)")) << "a lap race has the podium";
  EXPECT_TRUE(journal.has("ExtraAnim(5,r_1)"));
  // The double answers with the identity rotation, and a half turn about the vertical axis makes
  // that (0, 1, 0, 0).
  EXPECT_FLOAT_EQ(end.heading.Y, 1.0f) << "the heading turned by a half turn";
  race.OnMenuReset(false);
  // Exactly 3000 is not yet enough. The next millisecond brings the skip and sets the timer to -1.
  win.ExecuteGPUpdate(3000);
  EXPECT_FALSE(race.m_skipActive);
  win.ExecuteGPUpdate(1);
  EXPECT_TRUE(race.m_skipActive);
  EXPECT_EQ(win.m_continueTimer, -1);
  VivozuVEEvent click{H(HUD_BTN_SKIP), 2, 0, false};
  win.ExecuteFlashEventRace(click, &race);
  EXPECT_FALSE(race.m_skipActive);
  EXPECT_EQ(stack()->m_targetMenu, eMenus(35));
}

TEST_F(RaceEndPagesTest, TheLosePageCanBeLeftByGamePadBeforeTheSkipIsShown) {
  lose.ExecuteGPInit();
  EXPECT_TRUE(journal.has("Cam(0,camangle11)"));
  lose.ExecuteGPUpdate(100);
  EXPECT_FALSE(race.m_skipActive);
  // The press and the release are each processed on their own, so that the game sees the button go
  // down before it comes up.
  game->GamePadEvt(true, 0x8000, 0);
  game->ProcessGamePads();
  game->GamePadEvt(false, 0x8000, 0);
  game->ProcessGamePads();
  ASSERT_TRUE(game->IsGamePadButtonActive(GAMEPAD_ACTION_RELEASED, 0x8000, 0));
  lose.ExecuteGamePad(GAMEPAD_ACTION_RELEASED, 0);
  EXPECT_EQ(stack()->m_targetMenu, eMenus(39));
}

// The track preview switched every car's wheel particles on; both end pages switch them
// off again, the win page also for an academy race that leaves at once.
TEST_F(RaceEndPagesTest, TheEndPagesSwitchEveryCarsParticlesOff) {
  struct Case {
    const char* page;
    bool academy;
  } cases[] = {{"win", false}, {"win academy", true}, {"lose", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.page);
    online.Set(c.academy);
    net.academy = c.academy;
    // Switched on again for each case, or the later ones would pass on what the first one left.
    for (int i = 0; i < world.carCount; ++i) world.Car(i)->m_particlesEnabled = true;
    if (std::string(c.page) == "lose")
      lose.ExecuteGPInit();
    else
      win.ExecuteGPInit();
    for (int i = 0; i < world.carCount; ++i) EXPECT_FALSE(world.Car(i)->m_particlesEnabled) << "car " << i;
  }
}

}  // namespace

TEST_F(RaceEndPagesTest, TheTrackSceneReadsTheRaceStatesEndFlagAndResetsTheRace) {
  // The network game's answers to the track scene, as the game puts them in place at start:
  // a fixture run before this one may have put the track scene's neutral ones back.
  InstallNetworkPlay();
  // Set on the state itself and read through the track scene's interface, which shows that both
  // look at the same race.
  race.m_raceEnded = true;
  EXPECT_TRUE(TrackScene::Race().RaceEnded());
  TrackScene::Race().ResetRace();
  EXPECT_FALSE(race.m_raceEnded);
  EXPECT_FALSE(TrackScene::Race().RaceEnded());
}

// The scene camera reports the end of a still clip that is empty from inside the change:
// each page changes its camera once and returns.
TEST_F(RaceEndPagesTest, ACameraEndReportedInsideTheChangeChangesTheCameraOnce) {
  // Set by hand because the page's init does not run here. The camera change is then expected on
  // slot 4.
  win.m_slot = GP_RaceWin::SLOT_WIN;
  // Calls the page again from inside its own camera change. A page that did not guard against this
  // would change the camera more than once.
  end.onChangeCam = [this]() { win.ExecuteOnCamAnimEnd(); };
  win.ExecuteOnCamAnimEnd();
  EXPECT_EQ(Count("Cam(4,outrostillanim)"), 1);
  end.onChangeCam = [this]() { lose.ExecuteOnCamAnimEnd(); };
  lose.ExecuteOnCamAnimEnd();
  EXPECT_EQ(Count("Cam(0,camangle12)"), 1);
  // Later ends, one a frame, still change it.
  end.onChangeCam = nullptr;
  lose.ExecuteOnCamAnimEnd();
  EXPECT_EQ(Count("Cam(0,camangle12)"), 2);
}
