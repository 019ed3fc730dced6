// The weekly challenge and the online leaderboard query through the network manager and
// the multiplayer natives, over the online provider signed in to the stand-in service: the
// week's car and track, week browsing, the ranking rows in the movie, the score upload,
// the challenge race's start, the leaderboard boards and the race results' upload.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "NetworkFixture.h"
#include "game/car/RaceNetwork.h"
#include "game/network/NetworkNatives.h"
#include "net/matching/CSignIn.h"
#include "net/root/ResetForTests.h"
#include "net/vexnet/CMatchingVexnet.h"
#include "swfcore/as/as_environment.h"
#include "swfcore/as/player.h"
#include "support/net/NetLoopback.h"
#include "support/net/OnlineStandIn.h"
#include "VexnetSignIn.h"

namespace {

class AcademyGame : public RecordingNetGame {
 public:
  int CarIndexOf(int carId) override { return carId + 100; }
  void SetRaceCarIndex(int index) override { Record("SetRaceCarIndex(" + std::to_string(index) + ")"); }
};

class AcademyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    nettest::ResetNetworkOnLoopback();
    NetGameWorld::Install(&game);
    service.immediate = true;
    service.academy.carId = 43;
    service.academy.track = 3;
    service.academy.currentWeek = 4;
    service.academy.selectedWeek = 4;
    service.academy.periodStart = 20261221;
    service.academy.periodEnd = 20261227;
    p = new (swf::MEMHINT_DEFAULT) swfcore::player(nullptr);
    env.reset(new swfcore::as_environment(p.get_ptr()));
  }
  // The environment was built on the player's plain pointer, so it goes before the player. The
  // manager and the network layer are reset while the game double is still installed, and the
  // double is taken out last.
  void TearDown() override {
    env.reset();
    p = nullptr;
    NetworkManager::ResetForTests();
    net::ResetAllForTests();
    NetGameWorld::Install(nullptr);
  }
  // A fatal failure in the helper returns from here before the log is cleared, so the requests
  // made up to then stay in service.calls.
  void SignIn() {
    ASSERT_NO_FATAL_FAILURE(nettest::SignInThroughVexnet(nullptr));
    service.calls.clear();
  }
  NetworkManager& Net() { return *NetworkManager::GetInstance(); }
  // A native called with its arguments, as the movie passes them.
  void Call(void (*native)(const swfcore::fn_call&), std::vector<swfcore::as_value> args = {}) {
    // Arguments go on the stack last to first, which leaves the first on top, and its index is
    // passed as the stack size minus 1. For kind, around and track on an empty stack, track lands
    // at 0, around at 1 and kind at 2, so the index is 2. Nothing is popped here; a later call
    // still finds its own arguments because the index comes from the current size.
    for (size_t i = args.size(); i-- > 0;) env->push(args[i]);
    swfcore::as_value result;
    native(swfcore::fn_call(&result, nullptr, &result, env.get(), static_cast<int>(args.size()),
                            static_cast<int>(env->m_stack.size()) - 1, "native"));
  }
  // An empty log gives an empty text, since back() on an empty vector is undefined.
  std::string LastCall() const { return service.calls.empty() ? "" : service.calls.back(); }

  AcademyGame game;
  kestrtest::OnlineStandIn service;
  // Declared before env and so destroyed after it, the same order that TearDown keeps.
  swfcore::smart_ptr<swfcore::player> p;
  std::unique_ptr<swfcore::as_environment> env;
};

TEST_F(AcademyTest, TheWeeksCarAndTrackComeFromTheOnlineProviderOnly) {
  // No provider yet, then the local network's: no challenge.
  EXPECT_EQ(-1, Net().GetAcademyTrack());
  Net().InitConnection(CMatching::MATCHING_PROVIDER_LOCAL);
  EXPECT_EQ(-1, Net().GetAcademyTrack());
  EXPECT_EQ(-1, Net().GetAcademyCar());
  Net().SetAcademyTrack(5);
  // The write of 5 made on the local provider must not reach the service, which still holds the 3
  // from SetUp.
  EXPECT_EQ(3, service.academy.track);
  Net().TerminateConnection();

  SignIn();
  EXPECT_EQ(3, Net().GetAcademyTrack());
  EXPECT_EQ(43, Net().GetAcademyCar());
  // The step wraps within 1 to 12 and also repairs values outside it: a plain increment would turn
  // -1 into 0 and 13 into 14, yet both must give 1.
  const struct {
    int from, to;
  } steps[] = {{12, 1}, {11, 12}, {1, 2}, {0, 1}, {-1, 1}, {13, 1}};
  for (const auto& step : steps) {
    Net().SetAcademyTrack(step.from);
    Net().IncAcademyTrack();
    EXPECT_EQ(step.to, Net().GetAcademyTrack()) << "from " << step.from;
  }
}

TEST_F(AcademyTest, AProviderWithoutTheChallengeComponentAnswersMinusOne) {
  service.academyMissing = true;
  SignIn();
  EXPECT_EQ(-1, Net().GetAcademyTrack());
  EXPECT_EQ(-1, Net().GetAcademyCar());
  Net().IncAcademyTrack();
  Call(NativeQueryAcademyLeaderboard, {swfcore::as_value(true)});
  // No request went out, so a pending flag would wait for a ranking that nobody asked for.
  EXPECT_FALSE(Net().m_academyRefreshPending);
  EXPECT_TRUE(service.calls.empty());
}

TEST_F(AcademyTest, WeekBrowsingStaysBetweenWeekOneAndTheCurrentWeek) {
  SignIn();
  // The first number of the request is the week after the step: 2 goes back to 1 and 3 goes on to
  // 4, while 1 and 4 stay where they are and the request is still sent. The around flag chooses
  // between the two request forms and has to survive the step.
  const struct {
    int selected;
    bool around;
    void (*native)(const swfcore::fn_call&);
    const char* request;
  } cases[] = {
      {1, true, NativeAcademyGoPreviousWeek, "academy-around 1 5"},
      {2, true, NativeAcademyGoPreviousWeek, "academy-around 1 5"},
      {4, false, NativeAcademyGoNextWeek, "academy-top 4 10 0"},
      {3, false, NativeAcademyGoNextWeek, "academy-top 4 10 0"},
      {3, true, NativeAcademyGoNextWeek, "academy-around 4 5"},
  };
  for (const auto& c : cases) {
    service.academy.selectedWeek = c.selected;
    service.academy.around = c.around;
    Call(c.native);
    EXPECT_EQ(c.request, LastCall()) << "week " << c.selected;
    EXPECT_TRUE(Net().m_academyRefreshPending);
  }
  // The around-the-player choice of the movie, for the selected week; ResetWeek goes back.
  service.academy.selectedWeek = 2;
  Call(NativeQueryAcademyLeaderboard, {swfcore::as_value(false)});
  EXPECT_EQ("academy-top 2 10 0", LastCall());
  Net().ResetWeek();
  EXPECT_EQ(4, service.academy.selectedWeek);
  Call(NativeQueryAcademyLeaderboard, {swfcore::as_value(true)});
  EXPECT_EQ("academy-around 4 5", LastCall());
}

TEST_F(AcademyTest, ARankingOfThreeFillsThreeRowsAndDashesTheOthers) {
  SignIn();
  // Switched off after the sign-in, so that the ranking stays outstanding and the frames before
  // and after its arrival can be told apart.
  service.immediate = false;
  // Times are in milliseconds: 125007 is 2 minutes (120000) plus 5007, shown as 02:05.007. The
  // signed-in name is "Ann", so the row "ANN" marked as the player's own shows that case does not
  // matter in the comparison.
  service.academy.rows = {{1, "bob", 61234}, {2, "ANN", 62000}, {3, "cy", 125007}};
  Net().AcademyLeaderboardRefresh(3, false);
  EXPECT_EQ("academy-top 3 10 0", LastCall());
  // Nothing is shown until the ranking arrives (the component's next frame).
  Net().Update(16);
  EXPECT_EQ(0, game.Count("setAcademyWeek"));
  EXPECT_TRUE(Net().m_academyRefreshPending);
  // The provider's update takes in the ranking; the manager's next frame then shows it and drops
  // the pending flag.
  CMatchingVexnet::Instance()->Update();
  ASSERT_TRUE(service.academy.received);
  Net().Update(16);
  EXPECT_FALSE(Net().m_academyRefreshPending);
  const std::vector<std::string> week = game.Calls("setAcademyWeek");
  ASSERT_EQ(1u, week.size());
  // The two flags tell whether an earlier and a later week exist. Week 3 of 4 has both.
  EXPECT_EQ("setAcademyWeek('12/21/2026 - 12/27/2026',true,true)", week[0]);
  const std::vector<std::string> rows = game.Calls("addAcademyEntry");
  ASSERT_EQ(10u, rows.size());
  EXPECT_EQ("addAcademyEntry(0,1,'bob','01:01.234',false)", rows[0]);
  EXPECT_EQ("addAcademyEntry(1,2,'ANN','01:02.000',true)", rows[1]);
  EXPECT_EQ("addAcademyEntry(2,3,'cy','02:05.007',false)", rows[2]);
  for (int i = 3; i < 10; ++i) {
    // A missing row has a quoted dash for its rank too, where a filled row passes a number.
    EXPECT_EQ("addAcademyEntry(" + std::to_string(i) + ",'-','-','-',false)", rows[static_cast<size_t>(i)]);
  }
  // Shown once: the next frames leave the movie alone.
  Net().Update(16);
  EXPECT_EQ(1, game.Count("setAcademyWeek"));

  // Week 1 of 4 has no earlier week; the current week no later one.
  service.academy.selectedWeek = 1;
  // This draws at once from the ranking already received, with no manager frame in between.
  Net().RefreshAcademyLeaderboard();
  service.academy.selectedWeek = 4;
  Net().RefreshAcademyLeaderboard();
  const std::vector<std::string> more = game.Calls("setAcademyWeek");
  ASSERT_EQ(3u, more.size());
  EXPECT_EQ("setAcademyWeek('12/21/2026 - 12/27/2026',false,true)", more[1]);
  EXPECT_EQ("setAcademyWeek('12/21/2026 - 12/27/2026',true,false)", more[2]);
}

TEST_F(AcademyTest, TheChallengeRaceIsTheLocalPlayerAloneOnTheWeeksCarAndTrack) {
  SignIn();
  // Set beforehand, so that the check below proves the start clears it.
  Net().m_academyRaceDone = true;
  Call(NativeStartRaceAcademy);
  EXPECT_TRUE(Net().m_academyRace);
  EXPECT_FALSE(Net().m_academyRaceDone);
  EXPECT_EQ(3, Net().m_trackId);
  ASSERT_EQ(1, Net().GetPlayerCount());
  PlayerInfo* player = Net().GetPlayerInfo(0);
  EXPECT_EQ(Net().LocalMemberId(), player->m_id);
  EXPECT_EQ(0, player->m_gridSlot);
  EXPECT_TRUE(player->m_lobbyReadySent);
  EXPECT_TRUE(player->m_loaded);
  EXPECT_TRUE(player->m_simulatesAI);
  EXPECT_FALSE(player->m_finished);
  // Car 43 of the week goes through CarIndexOf, 43 + 100.
  EXPECT_EQ(1, game.Count("SetRaceCarIndex(143)"));
  EXPECT_EQ("SetCurrentMenu(24)", game.Calls("SetCurrentMenu").back());

  Net().UploadAcademyScore(61234);
  EXPECT_EQ("academy-upload 61234 5", LastCall());
  Call(NativeQueryAcademyChallenge);
  EXPECT_EQ("academy-init", LastCall());
}

TEST_F(AcademyTest, LeaderboardQueriesPickTheBoardTheKindAndTheRequest) {
  SignIn();
  // Kind 1 asks for a track's board, and the board number is no fixed offset from the index: 0
  // gives 2 and 9 gives 13. Kinds 0 and 2 ask for board 0 whatever the index, as the row with
  // index 4 shows. The board's kind must be set before the request, since the whole list is
  // compared in order.
  const struct {
    int kind;
    bool around;
    int trackIndex;
    std::vector<std::string> calls;
  } cases[] = {
      {1, true, 0, {"board-kind 0", "board-around 2 5 2"}},
      {1, false, 9, {"board-kind 0", "board-top 13 0 10 2 1"}},
      {0, true, 4, {"board-kind 2", "board-around 0 5 1"}},
      {2, false, 0, {"board-kind 2", "board-top 0 0 10 1 1"}},
  };
  for (const auto& c : cases) {
    service.calls.clear();
    Call(NativeQueryLeaderboard, {swfcore::as_value(c.kind), swfcore::as_value(c.around), swfcore::as_value(c.trackIndex)});
    EXPECT_EQ(c.calls, service.calls) << "kind " << c.kind << " track " << c.trackIndex;
    EXPECT_EQ(c.kind, Net().m_leaderboardKind);
  }
  // The sign-in's event in the manager's frame asks for the player's place on board 0.
  service.calls.clear();
  // No manager frame has run since SignIn, so the sign-in's event is still waiting here.
  Net().Update(16);
  EXPECT_EQ((std::vector<std::string>{"board-kind 2", "board-around 0 0 1"}), service.calls);
  EXPECT_EQ(2, Net().m_leaderboardKind);
}

// The win page's results of an online race: the track time and the experience entries go
// up together in one upload; off the online provider there is no leaderboard to take them.
TEST_F(AcademyTest, TheRaceResultsGoToTheLeaderboardInOneUpload) {
  RaceNetwork& race = RaceNetwork::Current();
  race.AddScoreEntry(3, 2, 61000, {});
  race.SendHighScore();
  EXPECT_TRUE(service.calls.empty());
  SignIn();
  // The same entry again, after an upload that went nowhere. It must show up once below, so the
  // first SendHighScore may not keep its entry for a later one.
  race.AddScoreEntry(3, 2, 61000, {});
  race.AddScoreEntry(0, 1, 24, {1, 1});
  race.SendHighScore();
  EXPECT_EQ((std::vector<std::string>{"board-entry 3 2 61000", "board-entry 0 1 24 1 1", "board-send"}), service.calls);
}

}  // namespace
