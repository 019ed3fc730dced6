// The timeline methods of movie clips, run as scripts on clips the root's timeline placed:
// where each call leaves the clip (its frame and play state) and what misuse logs.
#include "case_table.h"
#include "clip_movie.h"

namespace {

using namespace swfcore;
using scripttest::traced;

class MovieClipTimeline : public scripttest::ClipMovie {};

struct TimelineCase {
  std::string script;      // runs on "mc" (three frames labelled first, second, third)
  int frame;               // 1-based frame mc is on afterwards
  character::play_state state;
};

TEST_F(MovieClipTimeline, GotoNextAndPrevLeaveTheClipOnItsFrameAndState) {
  const character::play_state PLAY = character::PLAY, STOP = character::STOP;
  const std::vector<TimelineCase> cases = {
      {"mc.stop();", 1, STOP},
      {"mc.stop(); mc.play();", 1, PLAY},
      {"mc.gotoAndStop('2');", 2, STOP},
      {"mc.gotoAndStop(2);", 2, STOP},
      {"mc.gotoAndStop(2.9);", 2, STOP},
      {"mc.gotoAndStop('third');", 3, STOP},
      {"mc.gotoAndStop(true);", 1, PLAY},
      {"mc.gotoAndStop(undefined);", 1, PLAY},
      {"mc.gotoAndStop(0/0);", 1, PLAY},
      {"mc.gotoAndStop(null);", 1, PLAY},
      {"mc.gotoAndStop();", 1, PLAY},
      {"mc.gotoAndStop('nowhere');", 1, STOP},
      {"mc.gotoAndStop(9);", 1, STOP},
      {"mc.gotoAndPlay(3);", 3, PLAY},
      {"mc.gotoAndPlay('second');", 2, PLAY},
      // The number of the current frame reports no move and stops the clip.
      {"mc.gotoAndPlay(1);", 1, STOP},
      // Its label moves nowhere too, but reports the label found.
      {"mc.gotoAndPlay('first');", 1, PLAY},
      {"mc.stop(); mc.gotoAndPlay('nowhere');", 1, STOP},
      {"mc.gotoAndPlay('nowhere');", 1, PLAY},
      {"mc.gotoAndPlay(false);", 1, PLAY},
      {"mc.nextFrame();", 2, STOP},
      {"mc.gotoAndPlay(3); mc.nextFrame();", 3, STOP},
      {"mc.gotoAndPlay(3); mc.prevFrame();", 2, STOP},
      {"mc.prevFrame();", 1, STOP},
      {"mc.gotoAndStop(1e300); mc.gotoAndStop(-1e300);", 1, STOP},
  };
  for (const TimelineCase& c : cases) {
    run_clips(c.script + " trace('ran');");
    sprite_instance* mc = clip("mc");
    ASSERT_NE(mc, nullptr) << c.script;
    EXPECT_EQ(mc->get_current_frame() + 1, c.frame) << c.script;
    EXPECT_EQ(mc->get_play_state(), c.state) << c.script;
    MovieFixture::TearDown();
    SetUp();
  }
}

TEST_F(MovieClipTimeline, MisuseIsLoggedAndChangesNothing) {
  run_clips("mc.gotoAndPlay(); mc.gotoAndStop(); trace(mc._currentframe);");
  EXPECT_TRUE(logged("error: sprite_goto_and_play needs one arg"));
  EXPECT_TRUE(logged("error: sprite_goto_and_stop needs one arg"));
  EXPECT_EQ(clip("mc")->get_play_state(), character::PLAY);
}

// A method taken from a clip and called on a plain object acts on the environment's
// target: here the root movie, whose frame the script reads.
TEST_F(MovieClipTimeline, ANonClipThisFallsBackToTheTarget) {
  const std::vector<std::string> lines =
      run_clips("var o = {}; o.go = mc.gotoAndStop; o.go(2); trace(_currentframe); trace(mc._currentframe);");
  EXPECT_EQ(lines, (std::vector<std::string>{"2", "1"}));
}

TEST_F(MovieClipTimeline, BytesOfAClipAndOfTheMovie) {
  const std::vector<std::string> lines = run_clips(
      "trace(mc.getBytesLoaded()); trace(mc.getBytesTotal()); trace(_root.getBytesLoaded() == _root.getBytesTotal());"
      "trace(_root.getBytesTotal());");
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0], "0");
  EXPECT_EQ(lines[1], "0");
  EXPECT_EQ(lines[2], "true");
  // The header's file length.
  EXPECT_EQ(lines[3], std::to_string(bytes.size()));
}

TEST_F(MovieClipTimeline, SetFpsChangesTheRateOfTheMovie) {
  run_clips("mc.setFPS(); mc.setFPS(1, 2); trace(1);");
  const float before = stage->get_frame_rate();
  EXPECT_FLOAT_EQ(before, 30.0f);
  MovieFixture::TearDown();
  SetUp();
  run_clips("mc.setFPS(12.5); trace(1);");
  EXPECT_FLOAT_EQ(stage->get_frame_rate(), 12.5f);
}

// A frame script attached to frame 2 (0-based 1) runs when the clip enters it.
TEST_F(MovieClipTimeline, AddFrameScriptRunsTheFunctionOnItsFrame) {
  run_clips("mc.addFrameScript(1, function () { trace('frame two'); }); mc.addFrameScript(2); trace('set');");
  EXPECT_EQ(traced(), (std::vector<std::string>{"set"}));
  traced().clear();
  for (int i = 0; i < 3 && traced().empty(); ++i) stage->advance(1.0f / 30, false);
  EXPECT_EQ(traced(), (std::vector<std::string>{"frame two"}));
  EXPECT_EQ(clip("mc")->get_current_frame(), 1);
}

}  // namespace
