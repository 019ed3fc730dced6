// Playlists and segment groups: counts, group modes, weighted random draws with their
// no-repeat window, peeking and undoing a step.
#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <map>

#include "native/NativePlaylist.h"

using namespace wum;

namespace {

// Arguments follow the order the tables below use. `playlist` is the index given to AddPlaylist.
// `select` 0 plays elements in order and 1 draws them at random by weight. A `noRepeat` of -1
// makes a random pass play each element once, while 0 or more is the size of the window. A
// negative `plays` sets no limit.
GroupInfos group(int playlist, int select, int noRepeat, int loops, int plays) {
  GroupInfos g;
  g.playlist = playlist;
  g.selectMode = select;
  g.noRepeat = noRepeat;
  g.loopCount = loops;
  g.playCount = plays;
  return g;
}

// The segment is 100 plus the position, so a test can tell from the segment alone which element
// came out: position 2 gives segment 102. `groupIndex` counts groups in the order AddGroup
// received them, from 0.
PlaylistElementInfos element(int position, int groupIndex, int weight = 1) {
  PlaylistElementInfos e;
  e.position = position;
  e.group = groupIndex;
  e.segment = 100 + position;
  e.loopCount = 1;
  e.weight = weight;
  return e;
}

// The segments a playlist hands out until it gives none (at most `limit`).
std::vector<int> drain(NativePlaylistsManager& m, int playlist, int limit = 50) {
  // Mode 0 of GetPlaylistElement takes a step, so this uses up the manager's state, and a second
  // drain needs a ResetPlaylist or a copy first. The limit is what ends the loop for playlists
  // that play for ever, since those give no null.
  std::vector<int> out;
  while (static_cast<int>(out.size()) < limit) {
    const PlaylistElement* e = m.GetPlaylistElement(playlist, 0, 0);
    if (!e) break;
    out.push_back(e->segment - 100);
  }
  return out;
}

// Records go in from the outside inwards, because a group names its playlist by index and an
// element names its group by index. ResetPlaylist comes last so that stepping starts from the
// complete playlist. The caller owns the result; the tests hold it in a unique_ptr.
NativePlaylistsManager* manager(PlaylistInfos info, const std::vector<GroupInfos>& groups,
                                const std::vector<PlaylistElementInfos>& elements) {
  auto* m = new NativePlaylistsManager();
  m->Init(1);
  m->AddPlaylist(0, info);
  for (const GroupInfos& g : groups) m->AddGroup(g);
  for (const PlaylistElementInfos& e : elements) m->AddPlaylistElement(e);
  m->ResetPlaylist(0);
  return m;
}

}  // namespace

TEST(WumPlaylist, SequentialGroupCountsTable) {
  // Whichever count runs out first ends the playback. Two loops over three elements would give
  // six, but a play count of 5 cuts the second pass after element 1. A loop count of 0 on either
  // level gives nothing at all, not one pass.
  struct Case {
    const char* what;
    int playlistLoops, groupLoops, plays;
    std::vector<int> expected;
  } cases[] = {
      {"loops 2, plays 5", 1, 2, 5, {0, 1, 2, 0, 1}},
      {"endless plays, loops 2", 1, 2, -1, {0, 1, 2, 0, 1, 2}},
      {"playlist loops 2", 2, 1, -1, {0, 1, 2, 0, 1, 2}},
      {"playlist loop count 0", 0, 1, -1, {}},
      {"group loop count 0", 1, 0, -1, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::unique_ptr<NativePlaylistsManager> m(manager({0, c.playlistLoops}, {group(0, 0, -1, c.groupLoops, c.plays)},
                                                      {element(0, 0), element(1, 0), element(2, 0)}));
    EXPECT_EQ(drain(*m, 0), c.expected);
  }
}

TEST(WumPlaylist, LoopCountsAtTheLowestIntPlayForEver) {
  // Negative counts play for ever; at the lowest int a finished pass must not wrap the count.
  // In playlist mode 1 a group's own count is 1, so only the playlist's can be endless there.
  const struct {
    int playlistMode, playlistLoops, groupLoops;
  } cases[] = {{0, 1, INT_MIN}, {0, INT_MIN, 1}, {1, INT_MIN, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "mode " << c.playlistMode << " loops " << c.playlistLoops << "/" << c.groupLoops);
    std::unique_ptr<NativePlaylistsManager> m(manager({c.playlistMode, c.playlistLoops},
                                                      {group(0, 0, -1, c.groupLoops, -1)},
                                                      {element(0, 0), element(1, 0), element(2, 0)}));
    // Thirty steps are ten passes over three elements, so a count that wrapped to a positive or
    // zero value at the end of a pass has many chances to show as a short or disordered list.
    const std::vector<int> played = drain(*m, 0, 30);
    ASSERT_EQ(played.size(), 30u);
    for (size_t i = 0; i < played.size(); ++i) EXPECT_EQ(played[i], static_cast<int>(i % 3)) << i;
  }
}

// The groups hold two and three elements, so group 0 runs out first and element 4 follows 3
// directly. The playlist's 2 loops give the ten entries; the groups' own loop count of 5 adds none
// in this mode.
TEST(WumPlaylist, GroupModeOneAlternatesBetweenGroups) {
  std::unique_ptr<NativePlaylistsManager> m(manager(
      {1, 2}, {group(0, 0, -1, 5, -1), group(0, 0, -1, 5, -1)},
      {element(0, 0), element(1, 0), element(2, 1), element(3, 1), element(4, 1)}));
  // One element of each group in turn until both are exhausted, then a new pass from group 0.
  EXPECT_EQ(drain(*m, 0), (std::vector<int>{0, 2, 1, 3, 4, 0, 2, 1, 3, 4}));
}

// Each group finishes its own loops before the next begins: group 0 gives 0, 1 once and group 1
// gives 2 twice. The playlist's 2 loops then repeat those four steps, eight in all.
TEST(WumPlaylist, GroupModeZeroPlaysEachGroupThenTheNext) {
  std::unique_ptr<NativePlaylistsManager> m(
      manager({0, 2}, {group(0, 0, -1, 1, -1), group(0, 0, -1, 2, -1)}, {element(0, 0), element(1, 0), element(2, 1)}));
  EXPECT_EQ(drain(*m, 0), (std::vector<int>{0, 1, 2, 2, 0, 1, 2, 2}));
}

TEST(WumPlaylist, PeekNeverChangesTheNextStepAndUndoRepeatsIt) {
  std::unique_ptr<NativePlaylistsManager> m(manager({0, 3}, {group(0, 0, -1, 1, -1), group(0, 1, -1, 1, -1)},
                                                    {element(0, 0), element(1, 0), element(2, 1, 3), element(3, 1, 1)}));
  srand48(11);
  // Stepping a copy leaves `m` at its start, so the second run below begins from the same state.
  // Reseeding with 11 gives both runs the same random numbers as well, which leaves the peeks as
  // the only difference between them.
  std::unique_ptr<NativePlaylistsManager> copy(new NativePlaylistsManager(*m));
  std::vector<int> plain = drain(*copy, 0);
  // Two sequential and two random elements make four steps a pass, and three playlist loops make
  // twelve.
  EXPECT_EQ(plain.size(), 12u);
  std::vector<int> peeked;
  srand48(11);
  std::unique_ptr<NativePlaylistsManager> again(new NativePlaylistsManager(*m));
  for (;;) {
    again->PeekAtNextPlaylistElement(0);
    // The second peek checks that a choice already made is kept. If it drew again, the generator
    // would move on and the later random picks could differ from `plain`.
    again->PeekAtNextPlaylistElement(0);
    const PlaylistElement* e = again->GetPlaylistElement(0, 0, 0);
    if (!e) break;
    peeked.push_back(e->segment - 100);
  }
  EXPECT_EQ(peeked, plain);

  // Undo right after a step of a sequential group gives the same element again.
  std::unique_ptr<NativePlaylistsManager> seq(
      manager({0, 1}, {group(0, 0, -1, 1, -1)}, {element(0, 0), element(1, 0), element(2, 0)}));
  EXPECT_EQ(seq->GetPlaylistElement(0, 0, 0)->segment, 100);
  EXPECT_EQ(seq->GetPlaylistElement(0, 0, 0)->segment, 101);
  // The undo returns to the state after segment 100, so the next step hands out 101 a second time
  // instead of 102.
  seq->SetPlaylistToPreviousState(0);
  EXPECT_EQ(seq->GetPlaylistElement(0, 0, 0)->segment, 101);
  EXPECT_EQ(seq->GetPlaylistElement(0, 1, 0)->segment, 101);  // mode 1: the current one
  EXPECT_EQ(seq->GetPlaylistElement(0, 2, 2)->segment, 102);  // mode 2: by position
  EXPECT_EQ(seq->GetPlaylistElement(0, 2, 3), nullptr);
}

TEST(WumPlaylist, RandomGroupPlaysEachOnceByWeight) {
  std::unique_ptr<NativePlaylistsManager> m(manager(
      {0, 1}, {group(0, 1, -1, 1, -1)}, {element(0, 0, 1), element(1, 0, 1), element(2, 0, 2)}));
  srand48(2024);
  int heavyFirst = 0;
  const int rounds = 2000;
  for (int round = 0; round < rounds; ++round) {
    // One loop is all the playlist has, so a round that has been drained gives nothing more until
    // it is reset.
    m->ResetPlaylist(0);
    std::vector<int> order = drain(*m, 0);
    ASSERT_EQ(order.size(), 3u);
    std::vector<int> sorted = order;
    std::sort(sorted.begin(), sorted.end());
    ASSERT_EQ(sorted, (std::vector<int>{0, 1, 2}));
    if (order[0] == 2) ++heavyFirst;
  }
  // Weight 2 of 4 comes first in about half the rounds.
  EXPECT_NEAR(heavyFirst, rounds / 2, 120);
}

TEST(WumPlaylist, RandomWindowNeverRepeatsRecentElements) {
  std::vector<PlaylistElementInfos> elements;
  for (int i = 0; i < 5; ++i) elements.push_back(element(i, 0, i + 1));
  // With five elements and a window of 2, at least three can still be drawn at each step. The play
  // count of 400 is below both the loop count and the drain limit of 1000, so it alone decides the
  // length.
  std::unique_ptr<NativePlaylistsManager> m(manager({0, 1}, {group(0, 1, 2, 1000, 400)}, elements));
  srand48(5);
  std::vector<int> order = drain(*m, 0, 1000);
  EXPECT_EQ(order.size(), 400u);  // the play count ends it
  for (size_t i = 2; i < order.size(); ++i) {
    EXPECT_NE(order[i], order[i - 1]);
    EXPECT_NE(order[i], order[i - 2]);
  }
  std::map<int, int> counts;
  for (int v : order) counts[v]++;
  EXPECT_EQ(counts.size(), 5u);

  // Window 0: free draws, repeats allowed.
  std::unique_ptr<NativePlaylistsManager> free(manager({0, 1}, {group(0, 1, 0, 1000, 300)}, elements));
  std::vector<int> drawn = drain(*free, 0, 1000);
  int repeats = 0;
  for (size_t i = 1; i < drawn.size(); ++i) repeats += drawn[i] == drawn[i - 1];
  // Weights 1 to 5 make an independent draw equal the one before it with a chance of 55/225, so
  // about 73 of the 299 neighbouring pairs should match.
  EXPECT_GT(repeats, 0);
}

TEST(WumPlaylist, InvalidRecordsMarkTheManager) {
  NativePlaylistsManager m;
  m.Init(1);
  m.AddPlaylist(0, {0, 1});
  // Init made room for one playlist, so index 3 names none. The add call itself reports nothing
  // here; the failure is read afterwards through IsValid.
  m.AddGroup(group(3, 0, -1, 1, -1));
  EXPECT_FALSE(m.IsValid());
  NativePlaylistsManager n;
  n.Init(1);
  n.AddPlaylist(0, {0, 1});
  n.AddGroup(group(0, 0, -1, 1, -1));
  // Position 0 is fine, but group 4 does not exist when only group 0 was added.
  n.AddPlaylistElement(element(0, 4));
  EXPECT_FALSE(n.IsValid());
  // An unknown playlist index gives null, even on a manager already marked invalid.
  EXPECT_EQ(n.GetPlaylistElement(7, 0, 0), nullptr);
}
