// The animation streaming manager over writer-made assets loaded by a device: blocks,
// prefetching, neighbour walks, shared data, the cache, and segments that cannot load.
#include <gtest/gtest.h>

#include <cstdio>

#include "collada/animation/CAnimationLibrary.h"
#include "collada/animation/CColladaAnimationStreamingManager.h"
#include "collada/database/CColladaDatabase.h"
#include "collada/animation/SColladaAnimationAccessor.h"
#include "engine/collada/SceneFileFixture.h"
#include "support/AnimationWriter.h"

namespace strova {
namespace collada {
namespace test {
namespace {

using kestrtest::AnimationDataBlock;
using kestrtest::AnimationSpec;

// Holding one of these keeps a block in use; getAnimationBlock also reads the pointer passed in as
// the place to continue from.
typedef boost::intrusive_ptr<CAnimationBlock> BlockPtr;

// Three position keys at the start, the middle and the last millisecond of a segment, with X
// counting up from the start time. For 1000 to 2000 the times are 1000, 1500 and 1999 and X is
// 1000, 1001 and 1002, so a value shows which segment it came from.
std::vector<unsigned char> positionBlock(int32_t start, int32_t end) {
  AnimationDataBlock block;
  block.addS32({start, (start + end) / 2, end - 1});
  block.addFloats({float(start), 0, 0, float(start) + 1, 0, 0, float(start) + 2, 0, 0});
  return block.build();
}

// One position animation over two streamed segments; clip 0 spans both, clip 1 lies in
// the first.
std::vector<unsigned char> twoSegmentAsset(bool onDemand = true) {
  kestrtest::AnimationAssetWriter w;
  // The sampler's source indices 0 and 1 apply to whichever segment is playing, so each segment's
  // block must add its times first and its values second.
  w.addAnimation(AnimationSpec("walk", "node", 1).sampler(4, 0, 1));
  w.addClip("walk", 0, 1999).addClip("idle", 0, 900).setDefaultClip("all", 0, 1999);
  w.addSegment(0, 1000, positionBlock(0, 1000), onDemand).addSegment(1000, 2000, positionBlock(1000, 2000), onDemand);
  return w.build();
}

class AnimationStreamingTest : public SceneFileTest {
 protected:
  // The base class has to run first, because the manager instance is fetched right after it. The
  // pointer is borrowed: the manager goes away with the device.
  void SetUp() override {
    SceneFileTest::SetUp();
    streaming = CAnimationStreamingManager::Instance;
    ASSERT_NE(streaming, nullptr);
  }
  // The file stays on disk after loading, since on-demand segments are read from it later, when a
  // block first needs them.
  CColladaDatabase load(const std::vector<unsigned char>& bytes, const char* name = "anim.bdae") {
    data.write(name, bytes);
    return CColladaDatabase(name);
  }
  CAnimationStreamingManager* streaming = nullptr;
};

TEST_F(AnimationStreamingTest, TheDeviceOwnsTheOneManager) {
  EXPECT_EQ(device->getAnimationStreamingManager(), streaming);
  EXPECT_EQ(logs.count("No animation streaming manager"), 0);
  device->drop();
  device = nullptr;
  EXPECT_EQ(CAnimationStreamingManager::Instance, nullptr);
}

TEST_F(AnimationStreamingTest, BlocksStillHeldOutliveTheManager) {
  // A root kept past its device: its animator's blocks are dropped after the manager is gone.
  CColladaDatabase db = load(twoSegmentAsset());
  const SAnimationClip* walk = db.getAnimationClipEx(0);
  ASSERT_NE(walk, nullptr);
  BlockPtr first, second;
  ASSERT_NE(streaming->getAnimationBlock(SAnimationBlockSearchKey(db, walk, 100), first), nullptr);
  ASSERT_NE(streaming->getAnimationBlock(SAnimationBlockSearchKey(db, walk, 1500), second), nullptr);
  ASSERT_EQ(first->getNext(), second.get());
  // A second pointer to the same block allows its count to be read after the first one lets go.
  // The count of 1 then shows that neither the manager nor a neighbour still holds the block.
  BlockPtr alsoFirst = first;
  device->drop();
  device = nullptr;
  EXPECT_EQ(CAnimationStreamingManager::Instance, nullptr);
  // Unlinked, with their data, until the last user lets go.
  EXPECT_EQ(first->getNext(), nullptr);
  EXPECT_EQ(second->getPrevious(), nullptr);
  ASSERT_NE(first->getData(), nullptr);
  ASSERT_NE(second->getData(), nullptr);
  first = nullptr;
  EXPECT_EQ(alsoFirst->getReferenceCount(), 1);
  alsoFirst = nullptr;
  second = nullptr;
}

// Follows one user through a clip that spans two segments. The counters for lookups, reads and
// references show which steps are answered from the current block and its neighbours and which
// need a search.
TEST_F(AnimationStreamingTest, PlaybackCrossesIntoThePrefetchedBlockByItsNeighbours) {
  CColladaDatabase db = load(twoSegmentAsset());
  ASSERT_NE(db.getAnimationLibrary(), nullptr);
  const SAnimationClip* walk = db.getAnimationClipEx(0);
  ASSERT_NE(walk, nullptr);
  BlockPtr current;
  CAnimationBlock* a = streaming->getAnimationBlock(SAnimationBlockSearchKey(db, walk, 100), current);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->getSegment()->Start, 0);
  CAnimationBlock* b = a->getNext();  // prefetched when A came into use
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->getSegment()->Start, 1000);
  EXPECT_EQ(b->getPrevious(), a);
  // One read for A and one for the prefetched B.
  EXPECT_EQ(streaming->getSegmentReadCount(), 2u);
  ASSERT_NE(b->getData(), nullptr);

  const uint32_t lookups = streaming->getLookupCount();
  const int32_t referencesA = a->getReferenceCount(), referencesB = b->getReferenceCount();
  // Time 600 still lies in A's segment, so the current block answers and no count may change.
  EXPECT_EQ(streaming->getAnimationBlock(SAnimationBlockSearchKey(db, walk, 600), current), a);
  EXPECT_EQ(streaming->getLookupCount(), lookups);
  EXPECT_EQ(a->getReferenceCount(), referencesA);
  EXPECT_EQ(b->getReferenceCount(), referencesB);
  EXPECT_EQ(streaming->getAnimationBlock(SAnimationBlockSearchKey(db, walk, 1500), current), b);
  // No search found B; the one lookup is B's own prefetch of the clip's start (it wraps).
  EXPECT_EQ(streaming->getLookupCount(), lookups + 1);
  // The clip ends at 1999 in B's segment, so what follows B is the clip's start, which is A again.
  EXPECT_EQ(b->getNext(), a);
  EXPECT_EQ(a->getReferenceCount(), 1);  // idle, kept as the block before the playing one
  EXPECT_EQ(streaming->getBlockCount(), 2);

  // Keys read through the block.
  const SAnimation* anim = db.getAnimationEx(0);
  SAnimationAccessor acc(anim, current->getData());
  ASSERT_TRUE(acc.isEvaluable());
  float v[3] = {};
  int hint = 0;
  acc.getValue(1250, v, hint, true);
  // 1250 is halfway between B's keys at 1000 and 1500, whose X values are 1000 and 1001.
  EXPECT_FLOAT_EQ(v[0], 1000.5f);

  // The raw pointers a and b must not be used after this reset, because both blocks are gone.
  current.reset();  // B goes, and with it the idle A
  EXPECT_EQ(streaming->getBlockCount(), 0);
  CAnimationLibrary* lib = db.getAnimationLibrary();
  // No cache size was set in this test, so the segment data is freed along with the last block
  // that used it.
  EXPECT_EQ(lib->getSegmentAt(0)->Holder.Data, nullptr);
  EXPECT_EQ(lib->getSegmentAt(1)->Holder.Data, nullptr);
  EXPECT_EQ(lib->getSegmentAt(0)->Holder.UseCount, 0);
}

// The clip runs from 0 to 900 inside the first segment. Its block therefore links to itself, and
// looping back to the start needs neither a lookup nor another read.
TEST_F(AnimationStreamingTest, AClipInOneSegmentIsItsOwnNext) {
  CColladaDatabase db = load(twoSegmentAsset());
  const SAnimationClip* idle = db.getAnimationClipEx(1);
  BlockPtr current;
  CAnimationBlock* a = streaming->getAnimationBlock(SAnimationBlockSearchKey(db, idle, 0), current);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->getNext(), a);
  const uint32_t lookups = streaming->getLookupCount();
  const int32_t references = a->getReferenceCount();
  // The times include a jump from the clip's end at 900 back to 0, which has to stay on the same
  // block with the same reference count.
  for (int t : {300, 899, 900, 0, 450}) {
    EXPECT_EQ(streaming->getAnimationBlock(SAnimationBlockSearchKey(db, idle, t), current), a) << t;
    EXPECT_EQ(current.get(), a) << t;
    EXPECT_EQ(a->getReferenceCount(), references) << t;
  }
  EXPECT_EQ(streaming->getLookupCount(), lookups);
  EXPECT_EQ(streaming->getSegmentReadCount(), 1u);
  current.reset();
  // The link to itself must not keep the block alive once its last user has gone.
  EXPECT_EQ(streaming->getBlockCount(), 0);
}

TEST_F(AnimationStreamingTest, TwoUsersShareOneBlockAndOneRead) {
  CColladaDatabase db = load(twoSegmentAsset());
  const SAnimationClip* idle = db.getAnimationClipEx(1);
  BlockPtr first, second;
  CAnimationBlock* a = streaming->getAnimationBlock(SAnimationBlockSearchKey(db, idle, 100), first);
  EXPECT_EQ(streaming->getAnimationBlock(SAnimationBlockSearchKey(db, idle, 100), second), a);
  // Two of the three references are the pointers held here. The third does not count as a user,
  // since the block disappears once both pointers are reset.
  EXPECT_EQ(a->getReferenceCount(), 3);
  EXPECT_EQ(streaming->getSegmentReadCount(), 1u);
  // The segment counts the blocks that use it, not the users of a block, so two users of one block
  // still make one use.
  EXPECT_EQ(db.getAnimationLibrary()->getSegmentAt(0)->Holder.UseCount, 1);
  first.reset();
  EXPECT_EQ(streaming->getBlockCount(), 1);
  second.reset();
  EXPECT_EQ(streaming->getBlockCount(), 0);
  // The default clip when none is given.
  CAnimationBlock* d = streaming->getAnimationBlock(SAnimationBlockSearchKey(db, nullptr, 100), first);
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->getClip(), db.getAnimationLibrary()->getDefaultClip());
  // Asking again without a clip has to match the block already held for the default clip.
  EXPECT_EQ(streaming->getAnimationBlock(SAnimationBlockSearchKey(db, nullptr, 200), first), d);
}

TEST_F(AnimationStreamingTest, TheCacheKeepsDataAfterItsLastBlockUntilReleased) {
  CColladaDatabase db = load(twoSegmentAsset());
  // Far more than the one small segment needs, so nothing is evicted for lack of room in this
  // part.
  streaming->setMaximumCacheSize(1 << 20);
  const SAnimationClip* idle = db.getAnimationClipEx(1);
  CAnimationLibrary* lib = db.getAnimationLibrary();
  {
    BlockPtr current;
    streaming->getAnimationBlock(SAnimationBlockSearchKey(db, idle, 100), current);
  }
  EXPECT_EQ(streaming->getBlockCount(), 0);
  EXPECT_NE(lib->getSegmentAt(0)->Holder.Data, nullptr);
  // The remaining use belongs to the cache, as no block exists any more.
  EXPECT_EQ(lib->getSegmentAt(0)->Holder.UseCount, 1);
  EXPECT_GT(streaming->getCacheUsage(), 0);
  {
    BlockPtr current;
    streaming->getAnimationBlock(SAnimationBlockSearchKey(db, idle, 100), current);
  }
  EXPECT_EQ(streaming->getSegmentReadCount(), 1u);  // read once, from the cache after
  streaming->release(db);
  EXPECT_EQ(lib->getSegmentAt(0)->Holder.Data, nullptr);
  EXPECT_EQ(streaming->getCacheUsage(), 0);

  // A cache smaller than one segment evicts what no block uses, and says when it cannot.
  streaming->setMaximumCacheSize(8);
  // The playing block keeps its segment in use, so the cache cannot get below 8 by evicting it and
  // logs the message instead.
  BlockPtr playing;
  streaming->getAnimationBlock(SAnimationBlockSearchKey(db, idle, 100), playing);
  EXPECT_GE(logs.count("AnimationStreamingManager : Memory usage exceed maximum cache size"), 1);
  playing.reset();
  streaming->setMaximumCacheSize(8);
  // With the block gone nothing uses the segment, so its data must have been freed once the limit
  // is set again.
  EXPECT_EQ(lib->getSegmentAt(0)->Holder.Data, nullptr);
  streaming->setMaximumCacheSize(0);
}

TEST_F(AnimationStreamingTest, SegmentsInsideTheAssetAreCheckedOnceAndNeverFreed) {
  CColladaDatabase db = load(twoSegmentAsset(false));
  CAnimationLibrary* lib = db.getAnimationLibrary();
  const SAnimationClip* idle = db.getAnimationClipEx(1);
  // The segment starts with a use of its own before any block exists. Blocks add to it and take
  // away from it, but it stays above zero, which keeps the data that lies inside the asset from
  // being freed.
  EXPECT_EQ(lib->getSegmentAt(0)->Holder.UseCount, 1);
  // The second round meets a segment already marked as checked and has to give the same results.
  for (int round = 0; round < 2; ++round) {
    BlockPtr first, second;
    streaming->getAnimationBlock(SAnimationBlockSearchKey(db, idle, 100), first);
    streaming->getAnimationBlock(SAnimationBlockSearchKey(db, idle, 100), second);
    EXPECT_EQ(lib->getSegmentAt(0)->Holder.Size, 1);  // marked as checked
    SAnimationAccessor acc(db.getAnimationEx(0), first->getData());
    EXPECT_TRUE(acc.isEvaluable());
  }
  EXPECT_EQ(lib->getSegmentAt(0)->Holder.UseCount, 1);
  EXPECT_NE(lib->getSegmentAt(0)->Holder.Data, nullptr);
  EXPECT_EQ(streaming->getSegmentReadCount(), 0u);
}

TEST_F(AnimationStreamingTest, SegmentsThatCannotLoadGiveBlocksWithoutData) {
  // Sources outside the segment, a segment past the file's end, then a file that is gone.
  std::vector<unsigned char> badSources = positionBlock(0, 1000);
  // Changing these two bytes of the block makes its sources leave the segment, which is the first
  // of the three failures.
  badSources[8] = 0xf0;
  badSources[9] = 0x7f;
  kestrtest::AnimationAssetWriter w;
  w.addAnimation(AnimationSpec("walk", "node", 1).sampler(4, 0, 1));
  w.setDefaultClip("all", 0, 2999);
  // The raw segment is placed at 1 << 30, far beyond the end of the small file written here.
  w.addSegment(0, 1000, badSources, true).addRawSegment(1000, 2000, 1 << 30, 64);
  w.addSegment(2000, 3000, positionBlock(2000, 3000), true);
  CColladaDatabase db = load(w.build());
  // Time 100 comes twice, each time with a new pointer, so that the log counts below prove a
  // failing segment is reported only once.
  for (int t : {100, 1100, 100}) {
    BlockPtr current;
    CAnimationBlock* b = streaming->getAnimationBlock(SAnimationBlockSearchKey(db, nullptr, t), current);
    // A failed load still gives a block, only without data. Callers have to test the data or
    // isEvaluable(), not just the returned pointer.
    ASSERT_NE(b, nullptr);
    if (b->getSegment()->Start < 2000) {
      EXPECT_EQ(b->getData(), nullptr) << t;
    }
    SAnimationAccessor acc(db.getAnimationEx(0), b->getData());
    EXPECT_FALSE(acc.isEvaluable());
  }
  EXPECT_EQ(logs.count("its sources leave the segment"), 1);  // once per segment
  EXPECT_EQ(logs.count("it does not lie in its file"), 1);
  // The file has to be removed before the third segment is requested, so that this request is the
  // one that fails to open it.
  ASSERT_EQ(std::remove(path("anim.bdae").c_str()), 0);
  BlockPtr current;
  CAnimationBlock* gone = streaming->getAnimationBlock(SAnimationBlockSearchKey(db, nullptr, 2500), current);
  ASSERT_NE(gone, nullptr);
  EXPECT_EQ(gone->getData(), nullptr);
  EXPECT_EQ(logs.count("its file does not open"), 1);
}

// Both animations use the same two sources. Three floats are too few for three positions but
// enough for the one-float keys of fade, so the check has to judge each animation by itself and
// leave the block's data in place.
TEST_F(AnimationStreamingTest, AnimationsWhoseKeysDoNotFitTheirSegmentAreNotPlayed) {
  AnimationDataBlock shortValues;
  shortValues.addS32({0, 500, 999});
  shortValues.addFloats({1, 2, 3});  // a position needs nine
  kestrtest::AnimationAssetWriter w;
  w.addAnimation(AnimationSpec("walk", "node", 1).sampler(4, 0, 1));
  w.addAnimation(AnimationSpec("fade", "node", 14).sampler(4, 0, 1));
  w.setDefaultClip("all", 0, 999);
  w.addSegment(0, 1000, shortValues.build(), true);
  CColladaDatabase db = load(w.build());
  BlockPtr current;
  streaming->getAnimationBlock(SAnimationBlockSearchKey(db, nullptr, 0), current);
  ASSERT_NE(current->getData(), nullptr);
  EXPECT_FALSE(SAnimationAccessor(db.getAnimationEx(0), current->getData()).isEvaluable());
  EXPECT_TRUE(SAnimationAccessor(db.getAnimationEx(1), current->getData()).isEvaluable());
  EXPECT_EQ(logs.count("Animation walk in segment at 0 ms"), 1);
}

TEST_F(AnimationStreamingTest, AssetsWithoutAnimationsOrSegmentsHaveNoBlocks) {
  kestrtest::AnimationAssetWriter none;
  CColladaDatabase empty = load(none.build(), "none.bdae");
  BlockPtr current;
  // The result is null here, unlike for a segment that fails to load, because there is no segment
  // to make a block for.
  EXPECT_EQ(streaming->getAnimationBlock(SAnimationBlockSearchKey(empty, nullptr, 0), current), nullptr);
  kestrtest::AnimationAssetWriter noSegments;
  noSegments.addAnimation(AnimationSpec("walk", "node", 1).sampler(4, 0, 1));
  CColladaDatabase db = load(noSegments.build(), "nosegments.bdae");
  EXPECT_EQ(streaming->getAnimationBlock(SAnimationBlockSearchKey(db, nullptr, 0), current), nullptr);
  // The caller's pointer must stay empty too, not only the returned one.
  EXPECT_EQ(current, nullptr);
}

TEST_F(AnimationStreamingTest, UnloadingTheAssetDropsItsCacheEntries) {
  // With automatic unloading the asset goes when its last database handle does, at the end of the
  // scope below.
  manager->setAutoUnload(true);
  streaming->setMaximumCacheSize(1 << 20);
  {
    CColladaDatabase db = load(twoSegmentAsset());
    const SAnimationClip* idle = db.getAnimationClipEx(1);
    // Declared after db, so it is destroyed first. The block is released while the asset is still
    // loaded, which leaves the data to the cache, and unloading the asset then has to clear that
    // entry.
    BlockPtr current;
    streaming->getAnimationBlock(SAnimationBlockSearchKey(db, idle, 100), current);
  }
  EXPECT_EQ(streaming->getCacheUsage(), 0);
  EXPECT_EQ(streaming->getBlockCount(), 0);
  streaming->setMaximumCacheSize(0);
}

}  // namespace
}  // namespace test
}  // namespace collada
}  // namespace strova
