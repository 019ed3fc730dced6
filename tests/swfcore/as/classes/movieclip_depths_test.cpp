// Depths and the instances scripts make and remove, run on clips of the root's timeline
// ("mc" at script depth -16383, "other" at -16382).
#include "case_table.h"
#include "clip_movie.h"

namespace {

using namespace swfcore;
using scripttest::TraceCase;

// The tables here are sequences, not independent rows: a row often uses clips or depths left by
// the ones before, so adding, removing or moving a row can change later results.
class MovieClipDepths : public scripttest::ClipMovie {};

TEST_F(MovieClipDepths, DepthsCreationAndRemoval) {
  // Script depths run from -16384 to 49151, which is 65536 values, and both ends are tried along
  // with the first value beyond. getNextHighestDepth is one above the highest child but not below
  // 0: e starts at 0, a child at 5 makes it 6, and one at -10 leaves it at 6. The later rows
  // remove the clips made earlier and check that their names are gone, while removing _root does
  // nothing.
  const std::vector<TraceCase> cases = {
      {"mc.getDepth()", "-16383"},
      {"_root.getInstanceAtDepth(-16382) == other", "true"},
      {"_root.getInstanceAtDepth(-16000)", "null"},
      {"_root.getInstanceAtDepth()", "null"},
      {"_root.createEmptyMovieClip('e', 0).getDepth()", "0"},
      {"e.getNextHighestDepth()", "0"},
      {"e.createEmptyMovieClip('f', 5)._name", "f"},
      {"e.getNextHighestDepth()", "6"},
      {"e.createEmptyMovieClip('g', -10).getDepth() + ' ' + e.getNextHighestDepth()", "-10 6"},
      {"e.createEmptyMovieClip('h')", "undefined"},
      {"e.h", "undefined"},
      // A second clip at an occupied depth replaces the first.
      {"e.createEmptyMovieClip('f2', 5)._name + ' ' + e.f", "f2 undefined"},
      {"_root.createEmptyMovieClip('low', -16384).getDepth()", "-16384"},
      {"_root.createEmptyMovieClip('high', 49151).getDepth()", "49151"},
      {"_root.createEmptyMovieClip('over', 49152)", "undefined"},
      {"_root.createEmptyMovieClip('under', -16385)", "undefined"},
      {"_root.over", "undefined"},
      {"_root.getInstanceAtDepth(60000)", "null"},
      {"high.removeMovieClip() + ' ' + _root.high", "undefined undefined"},
      {"low.removeMovieClip() + ' ' + _root.low", "undefined undefined"},
      {"e.g.removeMovieClip() + ' ' + e.g", "undefined undefined"},
      {"_root.removeMovieClip() + ' ' + _root.mc._name", "undefined mc"},
  };
  const std::vector<std::string> lines = run_clips(scripttest::trace_script(cases));
  scripttest::expect_traces(cases, lines);
  EXPECT_TRUE(logged("createEmptyMovieClip: depth 49152 out of range"));
  EXPECT_TRUE(logged("createEmptyMovieClip: depth -16385 out of range"));
  EXPECT_TRUE(logged("getInstanceAtDepth: depth 60000 out of range"));
}

// Without the range check 60000 wrapped to the 16-bit display depth of script depth -5536
// and replaced whatever lived there.
TEST_F(MovieClipDepths, DepthsBeyondTheDisplayListAreRefusedAndChangeNothing) {
  // 60000 - 65536 = -5536, so 'keep' sits exactly where a wrapped depth would land, and its
  // surviving name shows that nothing replaced it. NaN is not refused here: createEmptyMovieClip
  // takes it as depth 0.
  const std::vector<TraceCase> cases = {
      {"_root.createEmptyMovieClip('keep', -5536).getDepth()", "-5536"},
      {"_root.createEmptyMovieClip('wrap', 60000)", "undefined"},
      {"keep._name + ' ' + _root.wrap", "keep undefined"},
      {"mc.duplicateMovieClip('dup', 60000)", "undefined"},
      {"_root.attachMovie('Ball', 'att', 1e10)", "undefined"},
      {"mc.swapDepths(60000) + ' ' + mc.getDepth()", "undefined -16383"},
      {"_root.createEmptyMovieClip('nan', 0/0).getDepth()", "0"},
  };
  scripttest::expect_traces(cases, run_clips(scripttest::trace_script(cases)));
  EXPECT_TRUE(logged("createEmptyMovieClip: depth 60000 out of range"));
  EXPECT_TRUE(logged("duplicateMovieClip: depth 60000 out of range"));
  // 1e10 does not fit an int and is limited to the largest one before the range check, hence the
  // number in the message.
  EXPECT_TRUE(logged("attachMovie: depth 2147483647 out of range"));
  EXPECT_TRUE(logged("swapDepths: depth 60000 out of range"));
}

TEST_F(MovieClipDepths, SwapDepthsMovesSwapsAndReportsMisuse) {
  // mc and other trade places step by step. mc moves from -16383 to 3, swapping with other puts it
  // at -16382 and other at 3, and swapDepths(3) then finds other there and swaps them back. 3.7 is
  // cut to 3, mc's own depth, so nothing changes. The string '4', NaN and a plain object are
  // refused although '4' could be converted. 'inner' is refused because its parent is 'box', not
  // _root.
  const std::vector<TraceCase> cases = {
      {"mc.swapDepths(3) + ' ' + mc.getDepth()", "undefined 3"},
      {"_root.getInstanceAtDepth(3) == mc", "true"},
      {"_root.getInstanceAtDepth(-16383)", "null"},
      {"mc.swapDepths(other) + ' ' + mc.getDepth() + ' ' + other.getDepth()", "undefined -16382 3"},
      {"mc.swapDepths(3) + ' ' + mc.getDepth() + ' ' + other.getDepth()", "undefined 3 -16382"},
      {"mc.swapDepths(3.7) + ' ' + mc.getDepth()", "undefined 3"},
      {"_root.getInstanceAtDepth(3) == mc", "true"},
      {"mc.swapDepths()", "undefined"},
      {"mc.swapDepths(1, 2)", "undefined"},
      {"mc.swapDepths('4') + ' ' + mc.getDepth()", "undefined 3"},
      {"mc.swapDepths(0/0) + ' ' + mc.getDepth()", "undefined 3"},
      {"mc.swapDepths({}) + ' ' + mc.getDepth()", "undefined 3"},
      {"mc.swapDepths(_root.createEmptyMovieClip('box', 7).createEmptyMovieClip('inner', 1)) + ' ' + mc.getDepth()",
       "undefined 3"},
      {"_root.swapDepths(5)", "undefined"},
  };
  scripttest::expect_traces(cases, run_clips(scripttest::trace_script(cases)));
  // The misuses in the table have to log their own message, since a refused call returns undefined
  // just as a successful one does.
  for (const char* message : {"swapDepths needs one arg", "swapDepths has received invalid arg",
                              "It is impossible to swap NULL character", "MovieClips should have the same parent",
                              "can't do _root.swapDepths"})
    EXPECT_TRUE(logged(message)) << message;
  // The display list keeps its order by depth after the swaps.
  display_list& list = root_clip()->get_display_list();
  // Strictly less also rules out two clips sharing a depth, which a swap that moved one partner
  // alone would leave behind.
  for (int i = 1; i < list.size(); ++i)
    EXPECT_LT(list.get_character(i - 1)->get_depth(), list.get_character(i)->get_depth());
}

TEST_F(MovieClipDepths, DuplicateAndAttachCopyTheirInitObjects) {
  // The two kinds of failure answer differently: a wrong number of arguments gives undefined,
  // while a well-formed call that cannot be met, such as cloning _root or attaching an unknown
  // name, gives null. attachMovie does not accept 'other', which is the name of an instance on the
  // timeline. A failed attach with an init object must leave depth 22 empty. 'Ball' has three
  // frames, so _totalframes proves that the right clip was attached.
  const std::vector<TraceCase> cases = {
      {"mc.duplicateMovieClip('copy', 10, {v: 4}).v + ' ' + copy.getDepth()", "4 10"},
      // A name that is no string gives the empty name, whatever it converts to.
      {"mc.duplicateMovieClip(7, 11)._name", ""},
      {"_root.getInstanceAtDepth(11)._name", ""},
      {"mc.duplicateMovieClip('four', 12, {v: 1}, {v: 2}).v", "undefined"},
      {"mc.duplicateMovieClip('n', 13, null)._name", "n"},
      {"mc.duplicateMovieClip('one')", "undefined"},
      {"_root.duplicateMovieClip('rootcopy', 14)", "null"},
      {"_root.attachMovie('Ball', 'b1', 20, {w: 9}).w + ' ' + b1._name + ' ' + b1.getDepth()", "9 b1 20"},
      {"b1._totalframes", "3"},
      {"_root.attachMovie('Ball', 'b2', 21)._name", "b2"},
      {"_root.attachMovie('Nope', 'n1', 22, {w: 1})", "null"},
      {"_root.attachMovie('other', 'n2', 23)", "null"},
      {"_root.getInstanceAtDepth(22) + ' ' + _root.n1", "null undefined"},
      {"_root.attachMovie('Ball', 'b3')", "undefined"},
  };
  scripttest::expect_traces(cases, run_clips(scripttest::trace_script(cases)));
  EXPECT_TRUE(logged("duplicateMovieClip needs 2 or 3 args"));
  EXPECT_TRUE(logged("attachMovie needs 3 or 4 args"));
  EXPECT_TRUE(logged("can't clone _root"));
}

TEST_F(MovieClipDepths, UnloadMovieRemovesTheClipAndTheGlobalMakesAFreeClip) {
  // After the first row mc no longer exists, so the second one calls a method on nothing and must
  // leave other untouched. The remaining rows make a new clip each time: it has no bytes and no
  // frames, and it reports the lowest script depth, -16384.
  const std::vector<TraceCase> cases = {
      {"mc.unloadMovie() + ' ' + _root.mc", "undefined undefined"},
      {"mc.loadMovie() + ' ' + other._name", "undefined other"},
      {"new MovieClip()._parent == _root", "true"},
      {"new MovieClip().getBytesTotal()", "0"},
      {"new MovieClip()._totalframes", "0"},
      {"new MovieClip().getDepth()", "-16384"},
  };
  scripttest::expect_traces(cases, run_clips(scripttest::trace_script(cases)));
}

// Mended: a clip of MovieClip() names the root movie as its parent but lies in no display
// list; swapping with it would change its partner's depth without moving the partner in
// its list, which must stay sorted by depth for every later lookup.
TEST_F(MovieClipDepths, AClipInNoDisplayListSwapsWithNothing) {
  // The swap is tried from both sides, and with a plain number as well, because either clip can be
  // the one whose method is called. free reports _root as its parent, so comparing parents alone
  // would let the swap through. Depths must stay at -16382 and -16384, and no clip may turn up at
  // -100.
  const std::vector<TraceCase> cases = {
      {"free.swapDepths(other) + ' ' + other.getDepth() + ' ' + free.getDepth()",
       "undefined -16382 -16384"},
      {"other.swapDepths(free) + ' ' + other.getDepth()", "undefined -16382"},
      {"_root.getInstanceAtDepth(-16382) == other", "true"},
      {"free.swapDepths(-100) + ' ' + free.getDepth() + ' ' + _root.getInstanceAtDepth(-100)", "undefined -16384 null"},
  };
  // free is created once ahead of the rows, so they all work on the same clip and the last one
  // would show a depth changed by an earlier swap.
  scripttest::expect_traces(cases, run_clips("var free = new MovieClip();" + scripttest::trace_script(cases)));
  EXPECT_TRUE(logged("MovieClips should have the same parent"));
  display_list& list = root_clip()->get_display_list();
  // A swap that got through would have given other the depth -16384 while it kept its old place in
  // the list, which breaks the order checked here.
  for (int i = 1; i < list.size(); ++i)
    EXPECT_LT(list.get_character(i - 1)->get_depth(), list.get_character(i)->get_depth());
}

}  // namespace
