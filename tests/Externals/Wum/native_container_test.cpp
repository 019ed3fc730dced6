// The interactive-music container: parsing and its refusals, cue lists, state changes,
// snapshots and rewinds.
#include <gtest/gtest.h>

#include "NativeTestSupport.h"

using namespace wum;
using namespace wumtest;
using kestrtest::WmnFile;

namespace {

// Adds a second playlist to the basic file and ties it to a new state. The records refer to each
// other by index, so the group, the element and the state must all name playlist 1. No transitions
// are written, and the tests below rely on that.
WmnFile twoStates() {
  // The two segments hold different constant levels, so one sample value tells which segment is
  // sounding.
  WmnFile f = kestrtest::simpleWmn({dc(3000, 1000), dc(3000, 2000)}, 1, 22050);
  f.playlists.push_back({0, 1});
  f.groups.push_back({1, 0, -1, 1, -1});
  kestrtest::WmnElement e;
  e.playlist = 1;
  e.segment = 1;
  f.elements.push_back(e);
  f.states.push_back({1, "two"});
  return f;
}

}  // namespace

// The expected lists show the filling rule. With no cue, a 100-frame segment gets entry 0 and exit
// 99 between its first and last frames. A single cue of 50 becomes the entry and the exit falls
// back to 199. With three cues the first two are entry 30 and exit 250, and 120 stays after them:
// the list keeps file order and is not sorted.
TEST(WumNativeContainer, ImplicitCuesCompleteEveryList) {
  WmnFile f = kestrtest::simpleWmn({dc(100, 1), dc(200, 2), dc(300, 3)}, 1, 22050);
  f.cues = {{1, 50}, {2, 30}, {2, 250}, {2, 120}};
  MusicCursor m(kestrtest::writeWmn(f));
  ASSERT_NE(m.decoder->m_music, nullptr);
  const auto& cues = m.decoder->m_music->cues;
  EXPECT_EQ(cues[0], (WVector<int32_t>{0, 0, 99, 99}));
  EXPECT_EQ(cues[1], (WVector<int32_t>{0, 50, 199, 199}));
  EXPECT_EQ(cues[2], (WVector<int32_t>{0, 30, 250, 120, 299}));
  EXPECT_EQ(m.params().channels, 1);
  EXPECT_EQ(m.params().sampleRate, 22050);
  EXPECT_EQ(m.params().bitsPerSample, 16);
  EXPECT_EQ(m.decoder->GetType(), 4);
}

// Each case spoils one thing in an otherwise valid file. The order cases put a chunk ahead of the
// table it indexes: cue {0, 5} fits a 100-frame segment, so only its place before Segm can get the
// file refused.
TEST(WumNativeContainer, MalformedFilesAreRefused) {
  using Mutator = void (*)(WmnFile&);
  struct Case {
    const char* what;
    Mutator mutate;
  } cases[] = {
      {"groups before playlists", [](WmnFile& f) { f.order = {"Afmt", "Grps", "Plst", "Grpe", "Segm", "Stat"}; }},
      {"elements before groups", [](WmnFile& f) { f.order = {"Afmt", "Plst", "Grpe", "Grps", "Segm", "Stat"}; }},
      {"cues before segments", [](WmnFile& f) { f.cues = {{0, 5}}; f.order = {"Afmt", "Plst", "Grps", "Grpe", "Cues", "Segm", "Stat"}; }},
      {"transitions before states", [](WmnFile& f) { f.transitions = {{0, 0, -1}}; f.order = {"Afmt", "Plst", "Grps", "Grpe", "Segm", "Trsn", "Stat"}; }},
      {"group of a missing playlist", [](WmnFile& f) { f.groups[0].playlist = 3; }},
      {"element of a missing group", [](WmnFile& f) { f.elements[0].group = 2; }},
      {"element of a missing segment", [](WmnFile& f) { f.elements[0].segment = 9; }},
      {"element position outside its playlist", [](WmnFile& f) { f.elements[1].position = 7; }},
      {"state of a missing playlist", [](WmnFile& f) { f.states[0].playlist = -1; }},
      {"cue of a missing segment", [](WmnFile& f) { f.cues = {{5, 1}}; }},
      {"cue outside its segment", [](WmnFile& f) { f.cues = {{0, 100}}; }},
      {"entry cue after exit cue", [](WmnFile& f) { f.cues = {{0, 80}, {0, 20}}; }},
      {"transition from a missing state", [](WmnFile& f) { f.transitions = {{4, 0, -1}}; }},
      {"transition to a missing rule", [](WmnFile& f) { f.transitions = {{0, 0, 3}}; }},
      {"random element of weight 0", [](WmnFile& f) { f.groups[0].selectMode = 1; f.elements[1].weight = 0; }},
      {"no states", [](WmnFile& f) { f.states.clear(); }},
      {"segment without frames", [](WmnFile& f) { f.segments[1].frames = 0; }},
      {"second segment table", [](WmnFile& f) { f.order.push_back("Segm"); }},
      {"oversized records", [](WmnFile& f) { f.extraChunks = {kestrtest::wmnTable("Rule", {{0}}, 40)}; f.order.pop_back(); }},
      {"undersized records", [](WmnFile& f) { f.extraChunks = {kestrtest::wmnTable("Rule", {{0}}, 20)}; f.order.pop_back(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new file for each case keeps one mutation from leaking into the next. Both segments have
    // 100 frames, so 99 is the last valid cue and the case with 100 misses by one.
    WmnFile f = kestrtest::simpleWmn({dc(100, 1), dc(100, 2)}, 1, 22050);
    c.mutate(f);
    // The capture has to exist before the cursor, because the refusal is logged while the cursor
    // is being made.
    ConsoleCapture capture;
    MusicCursor m(kestrtest::writeWmn(f));
    EXPECT_EQ(m.params().channels, 0);
    EXPECT_FALSE(m.cursor->HasData());
    EXPECT_TRUE(capture.contains("Interactive music file refused"));
  }

  // Byte-level damage: header size, data offset, chunk size, magic, a short file.
  std::vector<uint8_t> good = kestrtest::writeWmn(kestrtest::simpleWmn({dc(100, 1)}, 1, 22050));
  struct Bytes {
    const char* what;
    size_t at;
    uint8_t value;
  } damage[] = {{"header size", 4, 17}, {"data offset", 23, 0x7F}, {"chunk size", 24 + 7, 0x40}, {"magic", 0, 'X'}};
  for (const Bytes& d : damage) {
    SCOPED_TRACE(d.what);
    // Damage goes into a copy, so a single wrong byte is the sole reason for each refusal.
    std::vector<uint8_t> bad = good;
    bad[d.at] = d.value;
    MusicCursor m(bad);
    EXPECT_EQ(m.params().channels, 0);
    EXPECT_TRUE(m.decode(100).empty());
  }
  // Seven bytes end well before the first chunk at byte 24.
  MusicCursor shortFile(std::vector<uint8_t>(good.begin(), good.begin() + 7));
  EXPECT_EQ(shortFile.params().channels, 0);

  // A format tag other than 1 or 17 leaves no player.
  WmnFile f = kestrtest::simpleWmn({dc(100, 1)}, 1, 22050);
  f.formatTag = 2;
  ConsoleCapture capture;
  MusicCursor m(kestrtest::writeWmn(f));
  EXPECT_TRUE(capture.contains("Could not initialize Wum native subdecoder"));
  EXPECT_TRUE(m.decode(10).empty());
  // Without a player the cursor still takes calls: Decode yields nothing and Seek returns -1, each
  // logging its own message.
  EXPECT_EQ(m.cursor->Seek(0), -1);
  EXPECT_TRUE(capture.contains("Not Wum native subdecoder, cannot decode"));
  EXPECT_TRUE(capture.contains("Not Wum native subdecoder, cannot Seek"));
}

// The unknown chunk must be stepped over by its own size for the tables to be found, and the
// segment still gives exactly its 100 frames.
TEST(WumNativeContainer, UnknownChunksAreSkippedAndShortRecordsDefault) {
  WmnFile f = kestrtest::simpleWmn({dc(100, 5)}, 1, 22050);
  f.extraChunks = {kestrtest::wmnChunk("Xtra", {1, 2, 3, 4, 5})};
  MusicCursor m(kestrtest::writeWmn(f));
  EXPECT_EQ(m.params().channels, 1);
  EXPECT_EQ(m.decodeAll(64, 1000).size(), 100u);
}

// Three requests are made but only two decodes follow. The unknown name uses up no call: the first
// decode takes "two" (state 1) and the second already takes "main" (state 0).
TEST(WumNativeContainer, StateChangesApplyOnePerCallOldestFirst) {
  MusicCursor m(kestrtest::writeWmn(twoStates()));
  m.decode(100);
  EXPECT_EQ(m.cursor->GetPlayer()->Fields().previousState, 0);
  m.cursor->SetInteractiveMusicState("two");
  m.cursor->SetInteractiveMusicState("nothing such");
  m.cursor->SetInteractiveMusicState("main");
  m.decode(100);
  EXPECT_EQ(m.cursor->GetPlayer()->Fields().requestedState, 1);
  EXPECT_EQ(m.cursor->GetRewindLimit(), 0);  // right after a state change
  m.decode(100);
  EXPECT_EQ(m.cursor->GetPlayer()->Fields().requestedState, 0);
  EXPECT_EQ(m.cursor->GetStateIndex(), -1);
}

TEST(WumNativeContainer, AStateWithoutRulePlaysOnAfterThePresentSegment) {
  // No transition entries at all: the change waits for the segment's end, then the
  // destination's playlist goes on (the entry of -1 is read as no rule).
  MusicCursor m(kestrtest::writeWmn(twoStates()));
  std::vector<int16_t> out = m.decode(1000);
  m.cursor->SetInteractiveMusicState("two");
  // Calls of 700 frames starting at 1000 reach 2400 and then 3100, so the switch at frame 3000
  // falls inside a call and not on its edge. The total is 1000 + 2000 left of the first segment +
  // 3000 of the second.
  std::vector<int16_t> rest = m.decodeAll(700, 10000);
  out.insert(out.end(), rest.begin(), rest.end());
  ASSERT_EQ(out.size(), 6000u);
  EXPECT_EQ(out[2999], 1000);
  EXPECT_EQ(out[3000], 2000);
  EXPECT_EQ(out[5999], 2000);
  EXPECT_FALSE(m.cursor->HasData());
}

TEST(WumNativeContainer, SecondCursorSharesTablesWithFreshPositions) {
  std::vector<uint8_t> bytes = kestrtest::writeWmn(kestrtest::simpleWmn({dc(300, 1), dc(300, 2)}, 1, 22050));
  // Each cursor reads through a stream of its own; only the parsed tables are shared, which the
  // unchanged m_music pointer confirms.
  MemoryStream a(bytes), b(bytes);
  DecoderNative decoder;
  DecoderCursorInterface* first = decoder.CreateNewCursor(a.cursor);
  std::vector<uint8_t> one = decodeAll(first, 200);
  const NativeMusic* tables = decoder.m_music;
  DecoderCursorInterface* second = decoder.CreateNewCursor(b.cursor);
  EXPECT_EQ(decoder.m_music, tables);
  std::vector<uint8_t> two = decodeAll(second, 200);
  EXPECT_EQ(one, two);
  // Two segments of 300 mono frames at 2 bytes a sample make 1200 bytes.
  EXPECT_EQ(one.size(), 1200u);
  // After Reset the next Decode starts state 0 from the start of its playlist.
  first->Reset();
  EXPECT_EQ(decodeAll(first, 200), one);
  decoder.DestroyCursor(first);
  decoder.DestroyCursor(second);
}

TEST(WumNativeContainer, RewindBeyondTheSnapshotsChangesNothing) {
  MusicCursor m(kestrtest::writeWmn(kestrtest::simpleWmn({dc(50000, 7)}, 1, 22050)));
  // Each call gives 512 mono frames, or 1024 bytes. After five calls the position is 5120, and the
  // oldest point still reachable is 1024, where the second call began.
  for (int i = 0; i < 5; ++i) m.decode(512);
  int limit = m.cursor->GetRewindLimit();
  EXPECT_EQ(limit, 4 * 1024);  // the snapshot of the second call
  ConsoleCapture capture;
  // One frame past the limit. An unchanged limit afterwards shows that the position did not move.
  m.cursor->Rewind(limit + 2);
  EXPECT_EQ(m.cursor->GetRewindLimit(), limit);
  // The warning is of level 4: never queued, never written.
  EXPECT_FALSE(capture.contains("Trying to rewind"));
}

TEST(WumNativeContainer, EveryEngineObjectComesFromTheHooksAndGoesBack) {
  std::vector<uint8_t> bytes = kestrtest::writeWmn(twoStates());
  // Counts are compared as differences, so allocations made by earlier tests do not matter.
  MemCounts before = GetMemCounts();
  long allocated;
  {
    MusicCursor m(bytes);
    m.decodeAll(512, 8000);
    allocated = GetMemCounts().allocations - before.allocations;
  }
  // Clean is called on the class, not on a cursor, and only once the cursor is gone. It has to run
  // before the final counts are read for the allocations and frees to balance.
  WumNativeSubDecoder::Clean();
  MemCounts after = GetMemCounts();
  // The decoder, cursor, tables, playlists, player, snapshots and the mixing buffer.
  EXPECT_GT(allocated, 20);
  EXPECT_EQ(after.allocations - before.allocations, after.frees - before.frees);
}
