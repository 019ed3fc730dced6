// The segment player: order and loops, pre-entry and post-exit overlaps, transition rules
// with fades, a change waiting for the exit cue, saturation and the third slot.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>

#include "NativeTestSupport.h"
#include "support/TempDataFolder.h"

using namespace wum;
using namespace wumtest;
using kestrtest::WmnFile;

TEST(WumNativeMixing, OrderAndLoops) {
  // An element of loop count 3 without cues plays its segment three times back to back.
  std::vector<int16_t> a(500), b = dc(300, -700);
  for (int i = 0; i < 500; ++i) a[i] = static_cast<int16_t>(i * 10);
  WmnFile f = kestrtest::simpleWmn({a, b}, 1, 22050);
  f.elements[0].loopCount = 3;
  MusicCursor m(kestrtest::writeWmn(f));
  std::vector<int16_t> out = m.decodeAll(333, 100000);
  ASSERT_EQ(out.size(), 1800u);
  for (int pass = 0; pass < 3; ++pass)
    for (int i = 0; i < 500; i += 37) EXPECT_EQ(out[pass * 500 + i], a[i]) << pass << " " << i;
  EXPECT_EQ(out[1500], -700);
  EXPECT_EQ(out[1799], -700);
  EXPECT_FALSE(m.cursor->HasData());
}

TEST(WumNativeMixing, ALoopCountAtTheLowestIntLoopsForEver) {
  // A negative count loops for ever; the lowest int must not wrap to the highest on a pass.
  std::vector<int16_t> a(100);
  for (int i = 0; i < 100; ++i) a[i] = static_cast<int16_t>(i);
  WmnFile f = kestrtest::simpleWmn({a}, 1, 22050);
  f.elements[0].loopCount = INT_MIN;
  MusicCursor m(kestrtest::writeWmn(f));
  std::vector<int16_t> out = m.decodeAll(64, 1000);
  ASSERT_GE(out.size(), 1000u);
  for (size_t i = 0; i < 1000; i += 7) EXPECT_EQ(out[i], static_cast<int16_t>(i % 100)) << i;
}

TEST(WumNativeMixing, PreEntryOnlyInTheFirstPass) {
  std::vector<int16_t> a(400);
  for (int i = 0; i < 400; ++i) a[i] = static_cast<int16_t>(i);
  WmnFile f = kestrtest::simpleWmn({a}, 1, 22050);
  f.cues = {{0, 100}};  // entry cue 100: frames 0-99 are the pre-entry
  f.elements[0].loopCount = 2;
  f.elements[0].preEntry = 1;
  MusicCursor m(kestrtest::writeWmn(f));
  std::vector<int16_t> out = m.decodeAll(128, 10000);
  ASSERT_EQ(out.size(), 700u);  // 400 then 300 from the entry cue
  EXPECT_EQ(out[0], 0);
  EXPECT_EQ(out[399], 399);
  EXPECT_EQ(out[400], 100);
  EXPECT_EQ(out[699], 399);
}

TEST(WumNativeMixing, NextPreEntryMeetsTheExitCueAndSaturates) {
  // B plays its 200-frame pre-entry before A's exit: the entry cue meets the exit cue.
  WmnFile f = kestrtest::simpleWmn({dc(1000, 30000), dc(600, 10000)}, 1, 22050);
  f.cues = {{1, 200}};
  f.elements[1].preEntry = 1;
  MusicCursor m(kestrtest::writeWmn(f));
  std::vector<int16_t> out = m.decodeAll(256, 100000);
  // B starts at A's frame 999 - 200, so that B's frame 200 sounds with A's exit frame.
  ASSERT_EQ(out.size(), 799u + 600u);
  EXPECT_EQ(out[798], 30000);
  EXPECT_EQ(out[799], 32767);  // 30000 + 10000 saturates
  EXPECT_EQ(out[999], 32767);
  EXPECT_EQ(out[1000], 10000);

  WmnFile g = kestrtest::simpleWmn({dc(1000, -30000), dc(600, -10000)}, 1, 22050);
  g.cues = {{1, 200}};
  g.elements[1].preEntry = 1;
  MusicCursor n(kestrtest::writeWmn(g));
  std::vector<int16_t> low = n.decodeAll(256, 100000);
  ASSERT_EQ(low.size(), 1399u);
  EXPECT_EQ(low[900], -32768);
}

TEST(WumNativeMixing, PostExitSoundsOnUnderTheNextSegment) {
  WmnFile f = kestrtest::simpleWmn({dc(1000, 100), dc(500, 20)}, 1, 22050);
  f.cues = {{0, 0}, {0, 799}};  // exit cue 799: frames 800-999 are the post-exit
  f.elements[0].postExit = 1;
  MusicCursor m(kestrtest::writeWmn(f));
  std::vector<int16_t> out = m.decodeAll(300, 100000);
  // The next segment starts on the exit cue's frame; A goes on to its last frame.
  ASSERT_EQ(out.size(), 799u + 500u);
  EXPECT_EQ(out[798], 100);
  EXPECT_EQ(out[799], 120);
  EXPECT_EQ(out[999], 120);
  EXPECT_EQ(out[1000], 20);
}

namespace {

// Two states: "calm" loops segment A, "race" plays B; one rule for calm -> race.
WmnFile twoStateMusic(int16_t a, int16_t b, const kestrtest::WmnRule& rule, int framesA = 66150, int framesB = 66150) {
  WmnFile f = kestrtest::simpleWmn({dc(framesA, a), dc(framesB, b)}, 1, 22050);
  f.elements.clear();
  f.groups.clear();
  f.playlists = {{0, -1}, {0, 1}};
  f.groups = {{0, 0, -1, 1, -1}, {1, 0, -1, 1, -1}};
  kestrtest::WmnElement ea, eb;
  ea.playlist = 0;
  ea.segment = 0;
  eb.playlist = 1;
  eb.segment = 1;
  f.elements = {ea, eb};
  f.states = {{0, "calm"}, {1, "race"}};
  f.rules = {rule};
  f.transitions = {{0, 0, -1}, {0, 1, 0}, {1, 0, -1}, {1, 1, -1}};
  return f;
}

}  // namespace

TEST(WumNativeMixing, ImmediateCrossfadeOverlapsFor22050Frames) {
  kestrtest::WmnRule rule;
  rule.sync = 0;
  rule.fadeInLength = 1.0f;
  rule.fadeInEnd = 1.0f;
  rule.fadeOutLength = 1.0f;
  rule.fadeOutStart = 0.0f;
  MusicCursor m(kestrtest::writeWmn(twoStateMusic(8000, 16000, rule)));
  std::vector<int16_t> before = m.decodeAll(1000, 5000);
  ASSERT_EQ(before.back(), 8000);
  m.cursor->SetInteractiveMusicState("race");
  std::vector<int16_t> after = m.decodeAll(1000, 30000);
  ASSERT_EQ(after.size(), 30000u);
  // A falls from full level to silence while B rises: 8000 (1 - x) + 16000 x.
  for (int k = 0; k < 22050; k += 1234) {
    double x = static_cast<double>(k) / 22050;
    EXPECT_NEAR(after[k], 8000 + 8000 * x, 4) << k;
  }
  EXPECT_EQ(after[22050], 16000);
  EXPECT_EQ(after[29999], 16000);
  EXPECT_EQ(m.cursor->GetPlayer()->Fields().slotCount, 1);

  // numpy (Debian's interpreter, where the set-up installs it): the overlap is one straight
  // ramp of exactly 22050 frames.
  kestrtest::TempDataFolder folder;
  std::vector<uint8_t> raw(reinterpret_cast<const uint8_t*>(after.data()),
                           reinterpret_cast<const uint8_t*>(after.data()) + after.size() * 2);
  folder.write("fade.raw", raw);
  std::string script =
      "import numpy as n,sys\n"
      "a=n.fromfile(sys.argv[1],dtype='<i2').astype(float)\n"
      "flat=n.nonzero(a>=16000)[0][0]\n"
      "k=n.arange(flat)\n"
      "p=n.polyfit(k,a[:flat],1)\n"
      "r=n.abs(n.polyval(p,k)-a[:flat]).max()\n"
      "sys.exit(0 if flat in (22049,22050) and abs(p[0]*22050-8000)<5 and r<4 and (a[flat:]==16000).all() else 1)\n";
  folder.write("check.py", script);
  EXPECT_EQ(kestrtest::runCommand("/usr/bin/python3 " + folder.file("check.py") + " " + folder.file("fade.raw")), 0);
}

TEST(WumNativeMixing, ChangeWaitsForTheExitCue) {
  kestrtest::WmnRule rule;
  rule.sync = 6;
  WmnFile f = twoStateMusic(300, 40, rule, 5000, 3000);
  f.cues = {{0, 0}, {0, 3999}};  // A's exit cue at 3999
  MusicCursor m(kestrtest::writeWmn(f));
  std::vector<int16_t> out = m.decode(1000);
  m.cursor->SetInteractiveMusicState("race");
  std::vector<int16_t> rest = m.decodeAll(700, 20000);
  out.insert(out.end(), rest.begin(), rest.end());
  EXPECT_EQ(out[3998], 300);
  EXPECT_EQ(out[3999], 340);  // B starts on the exit cue's frame
  EXPECT_EQ(out[4000], 40);
  EXPECT_EQ(out.size(), 3999u + 3000u);
}

TEST(WumNativeMixing, FadeOutOfZeroWithStartModeOneCutsAtOnce) {
  kestrtest::WmnRule rule;
  rule.startMode = 1;
  rule.sync = 0;
  WmnFile f = twoStateMusic(300, 40, rule, 5000, 5000);
  MusicCursor m(kestrtest::writeWmn(f));
  m.decode(1000);
  m.cursor->SetInteractiveMusicState("race");
  std::vector<int16_t> next = m.decode(1000);
  ASSERT_EQ(next.size(), 1000u);
  // The destination starts at the old segment's frame position, nothing of A remains.
  EXPECT_EQ(next[0], 40);
  EXPECT_EQ(next[999], 40);
  EXPECT_EQ(m.cursor->GetPlayer()->Fields().slots[0].framePosition, 2000);
}

TEST(WumNativeMixing, AThirdSegmentPushesTheOldestIntoTheDyingSlot) {
  WmnFile f = kestrtest::simpleWmn({dc(2000, 1000), dc(2000, 100), dc(2000, 10)}, 1, 22050);
  f.cues = {{1, 1500}, {2, 1800}};
  f.elements[1].preEntry = 1;
  f.elements[2].preEntry = 1;
  MusicCursor m(kestrtest::writeWmn(f));
  std::vector<int16_t> out = m.decodeAll(256, 1000000);
  // B starts at A's frame 499; C starts at B's frame 199, when A still plays.
  EXPECT_EQ(out[498], 1000);
  EXPECT_EQ(out[499], 1100);
  int cStart = 499 + 199;
  int switchBuffer = cStart / 256 * 256;
  EXPECT_EQ(out[switchBuffer - 1], 1100);
  // A goes silent within the buffer in which C starts: from the next buffer on only B + C.
  EXPECT_LT(out[cStart + 10], 1110);
  int nextBuffer = switchBuffer + 256;
  EXPECT_EQ(out[nextBuffer], 110);
  EXPECT_EQ(out[nextBuffer + 300], 110);
}
