// The process-wide owner of loaded animation segments. A clip animator asks for the block
// that covers a time of a clip and gets a CAnimationBlock, a counted handle that keeps the
// segment's data loaded; a block in use prefetches the block of the clip's next segment,
// so playback crosses segment boundaries by a neighbour walk instead of a search, and a
// block that falls out of use goes unless the block before it still plays.
//
//   SAnimationBlockSearchKey key(db, clip, timeMs);
//   boost::intrusive_ptr<CAnimationBlock> block;
//   CAnimationStreamingManager::Instance->getAnimationBlock(key, block);   // every frame
//   SAnimationAccessor acc(animation, block->getData(), nullptr);
//
// Segment data is read from the asset's own file (the path post-load keeps) and checked
// once when it is loaded: a missing file, a short read or a source table that leaves the
// segment leaves the block without data (logged once per segment). Every change of the
// block list, the cache and the segments' use counts happens under one recursive mutex;
// block reference counts are plain integers, so one block is used by one thread at a
// time. With a maximum cache size above 0 (0 at construction), segments also stay loaded
// in a cache after their last block, oldest evicted first. Blocks still held when the
// manager goes (a root kept past its device) outlive it, unlinked, until their last drop.
#pragma once

#include <pthread.h>

#include <cstdint>
#include <vector>

#include <boost/intrusive_ptr.hpp>

#include "collada/database/CColladaDatabase.h"
#include "collada/database/SAnimation.h"
#include "core/SAllocator.h"

namespace strova {
namespace collada {

class CAnimationLibrary;
class CAnimationStreamingManager;

// A lookup's question, made for the call: it refers to the asker's database (which holds
// the asset for as long as the key lives) instead of holding the asset once more, a count
// taken and given back on every animator's every frame.
struct SAnimationBlockSearchKey {
  SAnimationBlockSearchKey(const CColladaDatabase& database, const SAnimationClip* clip, int time)
      : Database(database), Clip(clip), Time(time) {}
  const CColladaDatabase& Database;
  const SAnimationClip* Clip;  // null: the asset's default clip
  int Time;
};

class CAnimationBlock {
 public:
  // From this block through its neighbours: the block whose segment holds the key's
  // time, or null (another asset or clip, a missing link, a turn back, or round).
  CAnimationBlock* getBlock(const SAnimationBlockSearchKey& key);
  void grab();
  void drop();
  void free();
  void prepareNextBlock();

  int32_t getReferenceCount() const { return ReferenceCount; }
  const CColladaDatabase& getDatabase() const { return Database; }
  const SAnimationClip* getClip() const { return Clip; }
  const SAnimationSegment* getSegment() const { return Segment; }
  CAnimationBlock* getNext() const { return Next; }
  CAnimationBlock* getPrevious() const { return Previous; }
  // The segment's keys (null when they could not be loaded).
  const SAnimationDataBlock* getData() const { return Holder ? Holder->Data : nullptr; }

 private:
  friend class CAnimationStreamingManager;
  CAnimationBlock(CAnimationStreamingManager* manager, const CColladaDatabase& database, const SAnimationClip* clip,
                  int time);
  ~CAnimationBlock();
  CAnimationBlock(const CAnimationBlock&) = delete;
  CAnimationBlock& operator=(const CAnimationBlock&) = delete;
  bool hasAsset() const { return Database.getResFile() != nullptr; }

  int32_t ReferenceCount;
  CColladaDatabase Database;
  const SAnimationClip* Clip;
  SAnimationSegment* Segment;
  SAnimationSegmentData* Holder;
  CAnimationBlock* Next;
  CAnimationBlock* Previous;
  CAnimationStreamingManager* Manager;
};

inline void intrusive_ptr_add_ref(CAnimationBlock* block) { block->grab(); }
inline void intrusive_ptr_release(CAnimationBlock* block) { block->drop(); }

class CAnimationStreamingManager {
 public:
  static CAnimationStreamingManager* Instance;

  CAnimationStreamingManager();
  ~CAnimationStreamingManager();
  CAnimationStreamingManager(const CAnimationStreamingManager&) = delete;
  CAnimationStreamingManager& operator=(const CAnimationStreamingManager&) = delete;

  // The block covering the key, found or created (no reference added for the caller);
  // null when the asset has no animations or no segments.
  CAnimationBlock* getAnimationBlock(const SAnimationBlockSearchKey& key);
  // Moves the caller's block to the one covering the key: first through current's
  // neighbours, else by the lookup. The new block is taken before the old one goes.
  CAnimationBlock* getAnimationBlock(const SAnimationBlockSearchKey& key, boost::intrusive_ptr<CAnimationBlock>& current);
  // Drops every cache entry of the asset (before it is unloaded).
  void release(const CColladaDatabase& database);
  void release(const CAnimationLibrary* library);

  void setMaximumCacheSize(int32_t bytes);
  int32_t getMaximumCacheSize() const { return MaxCacheSize; }
  int64_t getCacheUsage() const { return CacheUsage; }
  int32_t getBlockCount() const;
  // Sorted searches and segment reads so far (how often playback missed the neighbours).
  uint32_t getLookupCount() const { return Lookups; }
  uint32_t getSegmentReadCount() const { return SegmentReads; }

  void lock() { pthread_mutex_lock(&Mutex); }
  void unlock() { pthread_mutex_unlock(&Mutex); }

 private:
  friend class CAnimationBlock;
  struct SCacheEntry {
    int32_t Size;
    SAnimationSegmentData* Holder;
    const CAnimationLibrary* Asset;
  };

  void orphanHeldBlocks();
  void registerAnimationBlock(CAnimationBlock* block);
  void unregisterAnimationBlock(CAnimationBlock* block);
  void cache(CAnimationBlock* block);
  void checkMemoryUsage();
  // Takes a use of the block's segment data, loading and checking it on first use.
  void takeDataUse(CAnimationBlock* block, CAnimationLibrary* library);
  SAnimationDataBlock* loadSegment(SAnimationSegment* segment, CAnimationLibrary* library);
  bool checkData(SAnimationSegment* segment, SAnimationDataBlock* data, CAnimationLibrary* library);
  static void giveBackUse(SAnimationSegmentData* holder);

  std::vector<CAnimationBlock*, core::SAllocator<CAnimationBlock*>> Blocks;
  std::vector<SCacheEntry, core::SAllocator<SCacheEntry>> Cache;
  int32_t MaxCacheSize;
  int64_t CacheUsage;
  mutable pthread_mutex_t Mutex;
  uint32_t Lookups;
  uint32_t SegmentReads;
};

// The device's hooks: the one manager of the process.
CAnimationStreamingManager* createAnimationStreamingManager();
void deleteAnimationStreamingManager(CAnimationStreamingManager* manager);

}  // namespace collada
}  // namespace strova
