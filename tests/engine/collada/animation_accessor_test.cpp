// Key search, time conversions and the search cache of the animation accessor, and the
// check that keeps animations whose keys do not fit their data block from evaluation.
#include <gtest/gtest.h>

#include "engine/collada/AnimationTestSupport.h"

namespace strova {
namespace collada {
namespace test {
namespace {

using kestrtest::AnimationDataBlock;

struct SSearchCase {
  int Time;
  int Hint;  // NoHint: the binary search
  int Key;
  bool Interpolate;
  float Fraction;  // when interpolating
};
const int NoHint = -1000;

void expectSearches(const SAnimationAccessor& acc, const std::vector<SSearchCase>& cases) {
  for (const SSearchCase& c : cases) {
    int key = -7;
    float f = -1.0f;
    const bool r = c.Hint == NoHint ? acc.findKeyFrameNo(0, c.Time, key, f) : acc.findKeyFrameNo(0, c.Time, key, f, c.Hint);
    EXPECT_EQ(key, c.Key) << "t " << c.Time << " hint " << c.Hint;
    EXPECT_EQ(r, c.Interpolate) << "t " << c.Time << " hint " << c.Hint;
    if (c.Interpolate) {
      EXPECT_FLOAT_EQ(f, c.Fraction) << "t " << c.Time << " hint " << c.Hint;
    }
  }
}

TEST(AnimationAccessor, MillisecondKeysWithAndWithoutHints) {
  MemoryAnimation m(20);
  AnimationDataBlock block;
  block.addS32({0, 100, 200, 200, 300});
  block.addFloats({0, 1, 0, 1, 0});
  ASSERT_TRUE(m.finish(block));
  expectSearches(m.accessor(), {
                                   {-50, NoHint, 0, true, 0.0f},  // before the first key: clamped
                                   {50, NoHint, 0, true, 0.5f},
                                   {100, NoHint, 1, false, 0},  // on a key
                                   {200, NoHint, 3, false, 0},  // the last of equal keys
                                   {250, NoHint, 3, true, 0.5f},
                                   {300, NoHint, 4, false, 0},  // the last key
                                   {400, NoHint, 4, false, 0},
                                   {150, 1, 1, true, 0.5f},
                                   {200, 1, 1, true, 1.0f},  // on the next key through window 1
                                   {250, 1, 3, true, 0.5f},  // window hint + 2
                                   {350, 1, 4, false, 0},    // past every window: binary search
                                   {50, 2, 0, true, 0.5f},   // before window hint - 1
                                   {150, 2, 1, true, 0.5f},
                                   {350, 99, 4, false, 0},  // a hint past the end is the last key
                                   {150, 99, 1, true, 0.5f},
                                   {50, -3, 0, true, 0.5f},  // a negative hint is 0
                                   {-50, 0, 0, true, 0.0f},
                                   {300, 3, 3, true, 1.0f},
                               });
}

TEST(AnimationAccessor, OneKeyNeverInterpolates) {
  MemoryAnimation m(20);
  AnimationDataBlock block;
  block.addS32({50});
  block.addFloats({1});
  ASSERT_TRUE(m.finish(block));
  expectSearches(m.accessor(), {{0, NoHint, 0, false, 0}, {50, NoHint, 0, false, 0}, {99, 0, 0, false, 0},
                                {-5, 7, 0, false, 0}});
}

TEST(AnimationAccessor, FrameKeysUseSinglePrecisionForSearchesAndDoubleForKeyTimes) {
  for (uint32_t kind : {1u, 3u}) {
    MemoryAnimation m(20, kind);
    AnimationDataBlock block;
    if (kind == 1)
      block.addU8({0, 3, 6});
    else
      block.addU16({0, 3, 6});
    block.addFloats({0, 1, 0});
    ASSERT_TRUE(m.finish(block));
    const SAnimationAccessor acc = m.accessor();
    // 100 / 33.33333206 is exactly 3 in single precision: key 1 itself.
    expectSearches(acc, {{100, NoHint, 1, false, 0}, {150, NoHint, 1, true, 0.5f}, {150, 0, 1, true, 0.5f},
                         {200, 1, 1, true, 1.0f}});  // the end of window 1
    EXPECT_EQ(acc.getKeyTime(0, 1), 99);
    EXPECT_EQ(acc.getKeyTime(0, 2), 199);
    EXPECT_EQ(acc.getStart(0), 0);
    EXPECT_EQ(acc.getEnd(0), 199);
    EXPECT_EQ(acc.getLength(0), 199);
  }
}

TEST(AnimationAccessor, SteppedSamplersReportNoInterpolationAndKeepTheFraction) {
  MemoryAnimation m(20, 4, 0);
  AnimationDataBlock block;
  block.addS32({0, 100});
  block.addFloats({0, 1});
  ASSERT_TRUE(m.finish(block));
  int key = -1;
  float f = 0.75f;
  EXPECT_FALSE(m.accessor().findKeyFrameNo(0, 50, key, f));
  EXPECT_EQ(key, 0);
  EXPECT_EQ(f, 0.75f);
}

TEST(AnimationAccessor, UnknownTimeStorageSearchesNothing) {
  MemoryAnimation m(20, 2);
  AnimationDataBlock block;
  block.addS32({0, 100});
  block.addFloats({0, 1});
  EXPECT_FALSE(m.finish(block));  // such an animation is never evaluated
  const SAnimationAccessor acc = m.accessor();
  int key = 42;
  float f = 0;
  EXPECT_FALSE(acc.findKeyFrameNo(0, 50, key, f));
  EXPECT_FALSE(acc.findKeyFrameNo(0, 50, key, f, 1));
  EXPECT_EQ(key, 42);
  EXPECT_EQ(acc.getKeyTime(0, 1), 0);
}

TEST(AnimationAccessor, CacheAnswersRepeatedTimesWithoutSearching) {
  MemoryAnimation m(20);
  AnimationDataBlock block;
  block.addS32({0, 100, 200});
  block.addFloats({0, 1, 0});
  block.addS32({0, 10, 20});  // other key times, for a second search at the same time
  ASSERT_TRUE(m.finish(block));
  SAnimationKeySearchCache cache;
  cache.Enabled = true;
  const SAnimationAccessor acc = m.accessor(&cache);
  int key = -1;
  float f = 0;
  EXPECT_TRUE(acc.findKeyFrameNo(0, 150, key, f));
  EXPECT_EQ(key, 1);
  EXPECT_FLOAT_EQ(f, 0.5f);
  SAnimationSource other;
  other.Count = 3;
  other.Elements = m.Data->getElements(2);
  key = -1;
  f = 0;
  EXPECT_TRUE(acc.findKeyFrameNo(other, 0, 150, key, f));  // the cached result, not key 2
  EXPECT_EQ(key, 1);
  EXPECT_FLOAT_EQ(f, 0.5f);
  EXPECT_FALSE(acc.findKeyFrameNo(other, 0, 20, key, f));  // a new time searches
  EXPECT_EQ(key, 2);
  cache.Enabled = false;
  EXPECT_TRUE(acc.findKeyFrameNo(0, 50, key, f));
  EXPECT_EQ(cache.Time, 20);
}

// A cache shared by animations whose key times differ after all (the file said they share
// them) never hands one animation a key that only the other has.
TEST(AnimationAccessor, ACachedKeyIsOnlyUsedWhereTheKeysHoldIt) {
  MemoryAnimation many(20), few(20), frames(20, 1);
  AnimationDataBlock a, b, c;
  a.addS32({0, 100, 200, 300, 400, 500});
  a.addFloats({0, 1, 0, 1, 0, 1});
  b.addS32({0, 100});
  b.addFloats({1, 0});
  c.addU8({0, 3});
  c.addFloats({1, 0});
  ASSERT_TRUE(many.finish(a));
  ASSERT_TRUE(few.finish(b));
  ASSERT_TRUE(frames.finish(c));
  SAnimationKeySearchCache cache;
  cache.Enabled = true;
  int key = -1;
  float f = 0;
  EXPECT_TRUE(many.accessor(&cache).findKeyFrameNo(0, 450, key, f));
  EXPECT_EQ(key, 4);
  EXPECT_FALSE(few.accessor(&cache).findKeyFrameNo(0, 450, key, f));
  EXPECT_EQ(key, 1);
  EXPECT_FALSE(frames.accessor(&cache).findKeyFrameNo(0, 450, key, f));
  EXPECT_EQ(key, 1);
  float v = 7;
  int hint = 0;
  few.accessor(&cache).getValue(450, &v, hint, true);
  EXPECT_EQ(v, 0.0f);
  EXPECT_EQ(cache.Key, 4);  // the cache still holds the first animation's search
}

TEST(AnimationAccessor, ReadsTheRecordsAndForwardsToTheTrack) {
  MemoryAnimation m(3);
  m.setDefault({1, 2, 3}).setQuantisation(1, {0.5f}, {10});
  AnimationDataBlock block;
  block.addS32({0, 100});
  block.addS16({0, 4});
  ASSERT_TRUE(m.finish(block));
  const SAnimationAccessor acc = m.accessor();
  EXPECT_STREQ(acc.getTarget(), "target");
  EXPECT_EQ(acc.getType(0), 3);
  EXPECT_EQ(acc.getChannelsCount(), 1);
  EXPECT_EQ(acc.getTimeInternalType(0), 4u);
  EXPECT_EQ(acc.getInterpolationType(0), 1u);
  EXPECT_EQ(acc.getKeyTime(0).Count, 2);
  EXPECT_EQ(acc.getOutput(0).Count, 2);
  EXPECT_TRUE(acc.hasDefaultValue());
  EXPECT_EQ(acc.getOffsetScaleType(), 1u);
  EXPECT_EQ(acc.getScales()[0], 0.5f);
  EXPECT_EQ(acc.getOffsets()[0], 10.0f);
  EXPECT_EQ(acc.getAnimator(), m.Anim.Track);
  float v[3] = {};
  int hint = 0;
  acc.getValue(50, v, hint, true);  // Y from 10 to 12
  EXPECT_FLOAT_EQ(v[0], 1);
  EXPECT_FLOAT_EQ(v[1], 11);
  EXPECT_FLOAT_EQ(v[2], 3);
  EXPECT_EQ(hint, 0);
  acc.getValue(0, 100, v, hint, true);  // window 0 at its end, relative to the key at 0
  EXPECT_FLOAT_EQ(v[1], 2);
  EXPECT_EQ(hint, 0);
}

// What the check found stays with the block: the keys of the first sampler, wherever its
// sources lie in the block, until the block's sources are checked anew.
TEST(AnimationAccessor, TheCheckKeepsTheFirstSamplersKeysUntilTheBlockIsCheckedAgain) {
  MemoryAnimation m(1);
  AnimationDataBlock block;
  block.addS32({0, 1000});
  block.addFloats({9, 9, 9, 9, 9, 9});
  block.addS32({0, 100, 200});
  block.addFloats({0, 0, 0, 2, 4, 6, 4, 8, 12});
  m.Samplers[0].TimeSource = 2;
  m.Samplers[0].ValueSource = 3;
  ASSERT_TRUE(m.finish(block));
  const SAnimationCheckedKeys* keys = m.accessor().getCheckedKeys();
  ASSERT_NE(keys, nullptr);
  EXPECT_EQ(keys->Times, m.Data->getElements(2));
  EXPECT_EQ(keys->Values, m.Data->getElements(3));
  EXPECT_EQ(keys->Count, 3);
  EXPECT_EQ(keys->TimeType, 4);
  EXPECT_TRUE(keys->Interpolates);

  SAnimationKeySearchCache cache;
  cache.Enabled = true;
  for (SAnimationKeySearchCache* c : {static_cast<SAnimationKeySearchCache*>(nullptr), &cache}) {
    float v[3] = {};
    int hint = 0;
    m.track()->getValue(m.accessor(c), 150, v, hint, true);
    EXPECT_FLOAT_EQ(v[0], 3);
    EXPECT_FLOAT_EQ(v[2], 9);
    EXPECT_EQ(hint, 1);
    m.track()->getValue(m.accessor(c), 50, v, true);
    EXPECT_FLOAT_EQ(v[1], 2);
  }

  ASSERT_TRUE(m.Data->checkSources());
  EXPECT_EQ(m.accessor().getCheckedKeys(), nullptr);
  float v[3] = {7, 7, 7};
  int hint = 0;
  m.track()->getValue(m.accessor(), 150, v, hint, true);
  EXPECT_EQ(v[0], 7);
  ASSERT_TRUE(m.Data->checkAnimation(m.Anim));
  m.track()->getValue(m.accessor(), 150, v, hint, true);
  EXPECT_FLOAT_EQ(v[0], 3);
}

// Keys that the data block does not hold: the animation is not evaluated at all.
TEST(AnimationAccessor, AnimationsWhoseKeysDoNotFitAreNotEvaluated) {
  struct SCase {
    const char* What;
    std::vector<int32_t> Times;
    int ValueCount;
    int TimeSource, ValueSource;
  } cases[] = {
      {"no keys", {}, 0, 0, 1},
      {"too few values", {0, 100, 200}, 8, 0, 1},
      {"a time source that does not exist", {0, 100}, 6, 5, 1},
      {"a value source that does not exist", {0, 100}, 6, 0, -1},
  };
  for (const SCase& c : cases) {
    MemoryAnimation m(1);
    AnimationDataBlock block;
    block.addS32(c.Times);
    block.addFloats(std::vector<float>(static_cast<size_t>(c.ValueCount), 1.0f));
    m.Samplers[0].TimeSource = c.TimeSource;
    m.Samplers[0].ValueSource = c.ValueSource;
    EXPECT_FALSE(m.finish(block)) << c.What;
    float v[3] = {7, 7, 7};
    int hint = 0;
    m.accessor().getValue(50, v, hint, true);
    m.track()->getValue(m.accessor(), 50, v, hint, true);
    EXPECT_EQ(v[0], 7) << c.What;
  }
  // A source table that leaves the block is refused whole.
  std::vector<unsigned char> bytes = {2, 0, 0, 0, 1, 0, 0, 0, 0xf0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0};
  SAnimationDataBlock block(bytes.data(), static_cast<uint32_t>(bytes.size()), nullptr);
  EXPECT_FALSE(block.checkSources());
  bytes[0] = 0xff;  // more sources than bytes
  EXPECT_FALSE(block.checkSources());
}

}  // namespace
}  // namespace test
}  // namespace collada
}  // namespace strova
