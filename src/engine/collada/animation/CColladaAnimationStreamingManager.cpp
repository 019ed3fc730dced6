/*
 * Loads animation segments on demand and shares them as reference-counted blocks, each tying a
 * clip to one segment. A lookup searches a sorted block list and creates a block on a miss;
 * creation takes a use of the segment's data, read from the asset's file if need be, then enters
 * the block in the list and perhaps the cache. The list itself holds one reference, so a count of
 * 2 means a first outside user and prefetches the following segment, while a fall back to 1 may
 * free the block. Segment data is deleted when its last use is given back.
 */
#include "collada/animation/CColladaAnimationStreamingManager.h"

#include <algorithm>
#include <functional>

#include "collada/animation/CAnimationLibrary.h"
#include "collada/file/COnDemandReader.h"
#include "collada/file/CResFileManager.h"
#include "io/IFileSystem.h"
#include "os/Printer.h"

namespace strova {
namespace collada {

// Set by the constructor; the destructor clears it only if it still points to the manager being
// destroyed.
CAnimationStreamingManager* CAnimationStreamingManager::Instance = nullptr;

namespace {

// The order of the block list: blocks without an asset first, then by clip address,
// then by segment start.
bool before(bool presenceA, const SAnimationClip* clipA, bool presenceB, const SAnimationClip* clipB) {
  if (presenceA != presenceB) return !presenceA;
  // std::less gives a total order even for pointers into unrelated objects, which the built-in <
  // does not promise.
  return std::less<const SAnimationClip*>()(clipA, clipB);
}

const SAnimationClip* resolvedClip(const SAnimationBlockSearchKey& key, CAnimationLibrary* library) {
  return key.Clip ? key.Clip : (library ? library->getDefaultClip() : nullptr);
}

}  // namespace

// ---- blocks ---------------------------------------------------------------------------

CAnimationBlock::CAnimationBlock(CAnimationStreamingManager* manager, const CColladaDatabase& database,
                                 const SAnimationClip* clip, int time)
    : ReferenceCount(0),
      Database(database),
      Clip(clip),
      Segment(nullptr),
      Holder(nullptr),
      Next(nullptr),
      Previous(nullptr),
      Manager(manager) {
  CAnimationLibrary* library = Database.getAnimationLibrary();
  Segment = library->getSegment(time);
  // Must come before registration, which reads the use count to decide whether this segment needs
  // a cache entry.
  manager->takeDataUse(this, library);
  Holder = &Segment->Holder;
  manager->registerAnimationBlock(this);
}

CAnimationBlock::~CAnimationBlock() {
  // A block whose segment holds the whole clip is its own next, so the self link is skipped here.
  if (Next && Next != this) {
    CAnimationBlock* next = Next;
    Next = nullptr;
    if (next->Previous == this) {
      next->Previous = nullptr;
      // A count of 1 means only the list holds the successor: it was prefetched for this block and
      // goes with it. One in use just loses its back link.
      if (next->ReferenceCount == 1) next->free();
    }
  }
  if (Previous && Previous != this) {
    if (Previous->Next == this) Previous->Next = nullptr;
    Previous = nullptr;
  }
  // A static call, so a block that outlived its manager can still give back its data.
  if (Holder) CAnimationStreamingManager::giveBackUse(Holder);
  Holder = nullptr;
}

CAnimationBlock* CAnimationBlock::getBlock(const SAnimationBlockSearchKey& key) {
  if ((key.Database.getResFile() != nullptr) != hasAsset()) return nullptr;
  if (key.Database.getResFile() != Database.getResFile()) return nullptr;
  // The library is looked up only for a key without a clip (its default clip).
  const SAnimationClip* clip = key.Clip ? key.Clip : resolvedClip(key, Database.getAnimationLibrary());
  if (clip != Clip) return nullptr;
  CAnimationBlock* b = this;
  // 0 until the first step, then 1 for forward or -1 for backward. A walk that would have to turn
  // round has found a gap: with blocks 0-999 and 2000-2999 linked, time 1500 steps forward once,
  // then gives up.
  int direction = 0;
  while (b) {
    if (key.Time < b->Segment->Start) {
      if (direction > 0) return nullptr;  // between two segments: the lookup decides
      direction = -1;
      b = b->Previous;
    } else if (key.Time <= b->Segment->End) {
      return b;
    } else {
      if (direction < 0) return nullptr;
      direction = 1;
      b = b->Next;
    }
    // The links can form a ring when a clip loops; back at the start, every block in it has been
    // tried.
    if (b == this) return nullptr;
  }
  return nullptr;
}

void CAnimationBlock::grab() {
  // Registration brings the count to 1, so 2 is the first outside user. Blocks without a manager
  // no longer prefetch.
  if (++ReferenceCount == 2 && !Next && Manager) prepareNextBlock();
}

void CAnimationBlock::drop() {
  // Kept in a local because free() may delete this block before the unlock below.
  CAnimationStreamingManager* manager = Manager;
  if (!manager) {
    // Outlived its manager: only its users count, the last one deletes it.
    if (--ReferenceCount <= 0) delete this;
    return;
  }
  manager->lock();
  if (--ReferenceCount == 1) {
    // With only the list's reference left, the block stays just while the block before it is in
    // use, as that one's prefetched successor. Its own unused successor is then one step too far
    // ahead and is freed instead.
    if (!Previous || Previous->ReferenceCount == 1) {
      free();
    } else if (Next && Next != this && Next->ReferenceCount == 1) {
      Next->free();
    }
  }
  manager->unlock();
}

void CAnimationBlock::free() {
  CAnimationStreamingManager* manager = Manager;
  if (!manager) {
    delete this;
    return;
  }
  // The mutex is recursive, so this may run inside drop() or inside the destructor of the
  // preceding block. Unregistering needs the block's segment and clip, hence before the delete.
  manager->lock();
  manager->unregisterAnimationBlock(this);
  delete this;
  manager->unlock();
}

void CAnimationBlock::prepareNextBlock() {
  const int32_t end = Segment->End;
  int32_t next;
  if (end < Clip->End) {
    // Times are whole milliseconds and segment ends are inclusive: a segment ending at 999 is
    // followed by time 1000. At the clip's end the next time wraps to the clip's start.
    next = end + 1;
  } else {
    next = Clip->Start;
    if (Clip->Start >= Segment->Start) {
      // The whole clip lies in this segment.
      Next = this;
      return;
    }
  }
  if (next > Clip->End) next = Clip->End;
  // Matters when the segment ends before the clip begins: with an end of 499 and a clip start of
  // 2000, 500 is raised to 2000.
  if (next < Clip->Start) next = Clip->Start;
  // A block created here gets only the list's reference, so it does not prefetch in turn and
  // loading stays one segment ahead.
  CAnimationBlock* block = Manager->getAnimationBlock(SAnimationBlockSearchKey(Database, Clip, next));
  if (!block) return;
  if (block == this) {
    Next = this;
    return;
  }
  // A block follows one block only: one that is already another's next stays unlinked.
  if (block->Previous && block->Previous != this) return;
  Next = block;
  block->Previous = this;
}

// ---- manager --------------------------------------------------------------------------

CAnimationStreamingManager::CAnimationStreamingManager()
    : MaxCacheSize(0), CacheUsage(0), Lookups(0), SegmentReads(0) {
  pthread_mutexattr_t attributes;
  pthread_mutexattr_init(&attributes);
  // Recursive because locked calls nest: taking a block under the lock can prefetch, which calls
  // getAnimationBlock and locks again.
  pthread_mutexattr_settype(&attributes, PTHREAD_MUTEX_RECURSIVE);
  pthread_mutex_init(&Mutex, &attributes);
  pthread_mutexattr_destroy(&attributes);
  Instance = this;
}

void CAnimationStreamingManager::orphanHeldBlocks() {
  // A block that a caller still holds (an animator of a root that outlives the device)
  // leaves the list, loses its neighbours and keeps its data until its last user drops it.
  for (size_t i = 0; i < Blocks.size();) {
    CAnimationBlock* block = Blocks[i];
    if (block->ReferenceCount <= 1) {
      ++i;
      continue;
    }
    // The erase moves the next block into slot i, so the index does not advance.
    Blocks.erase(Blocks.begin() + static_cast<std::ptrdiff_t>(i));
    --block->ReferenceCount;  // the list's own
    if (block->Next && block->Next != block && block->Next->Previous == block) block->Next->Previous = nullptr;
    block->Next = nullptr;
    if (block->Previous && block->Previous != block && block->Previous->Next == block) block->Previous->Next = nullptr;
    block->Previous = nullptr;
    // From here on drop() counts users only and deletes the block at zero without touching the
    // list.
    block->Manager = nullptr;
  }
}

CAnimationStreamingManager::~CAnimationStreamingManager() {
  lock();
  // Comes first because the loop below frees whatever is still listed, whether held or not. That
  // loop tests for empty each time, since freeing one block can free its successor too.
  orphanHeldBlocks();
  while (!Blocks.empty()) Blocks.back()->free();
  while (!Cache.empty()) {
    giveBackUse(Cache.back().Holder);
    Cache.pop_back();
  }
  CacheUsage = 0;
  if (Instance == this) Instance = nullptr;
  unlock();
  pthread_mutex_destroy(&Mutex);
}

int32_t CAnimationStreamingManager::getBlockCount() const {
  // lock() is not const, so the mutable mutex is taken directly.
  pthread_mutex_lock(&Mutex);
  const int32_t n = static_cast<int32_t>(Blocks.size());
  pthread_mutex_unlock(&Mutex);
  return n;
}

CAnimationBlock* CAnimationStreamingManager::getAnimationBlock(const SAnimationBlockSearchKey& key) {
  CAnimationLibrary* library = key.Database.getAnimationLibrary();
  if (!library || library->getAnimationCount() == 0) return nullptr;
  // Without segments there is no data to hold, and a block needs its segment.
  if (library->getSegmentCount() == 0) return nullptr;
  const SAnimationClip* clip = resolvedClip(key, library);
  const bool presence = key.Database.getResFile() != nullptr;
  lock();
  ++Lookups;
  // Finds the clip's first block whose segment ends at or after the time. With blocks 0-999 and
  // 2000-2999, time 1500 lands on the second, whose start then rules it out and a new block is
  // made.
  auto it = std::lower_bound(Blocks.begin(), Blocks.end(), key.Time, [&](CAnimationBlock* b, int time) {
    const bool has = b->hasAsset();
    if (has != presence || b->Clip != clip) return before(has, b->Clip, presence, clip);
    return b->Segment->End < time;
  });
  CAnimationBlock* found = nullptr;
  if (it != Blocks.end() && (*it)->hasAsset() == presence && (*it)->Clip == clip &&
      (*it)->Database.getResFile() == key.Database.getResFile()) {
    const SAnimationSegment* s = (*it)->Segment;
    // For a time outside the clip, the block found is accepted even if its segment does not hold
    // that time.
    if ((s->Start <= key.Time && key.Time <= s->End) || key.Time < clip->Start || key.Time > clip->End) found = *it;
  }
  // The constructor registers the block, so the list owns it from here and the caller must take
  // its own reference.
  if (!found) found = new CAnimationBlock(this, key.Database, clip, key.Time);
  unlock();
  return found;
}

CAnimationBlock* CAnimationStreamingManager::getAnimationBlock(const SAnimationBlockSearchKey& key,
                                                               boost::intrusive_ptr<CAnimationBlock>& current) {
  if (current) {
    lock();
    if (CAnimationBlock* found = current->getBlock(key)) {
      // The block held already (most frames): taking and giving back a reference would
      // change nothing, the holder's reference keeps the count above the prefetch point.
      if (found != current.get()) current = found;
      unlock();
      return found;
    }
    unlock();
  }
  if (CAnimationBlock* found = getAnimationBlock(key)) {
    lock();
    current = found;
    unlock();
    return found;
  }
  return nullptr;
}

void CAnimationStreamingManager::release(const CColladaDatabase& database) {
  release(database.getAnimationLibrary());
}

void CAnimationStreamingManager::release(const CAnimationLibrary* library) {
  if (!library) return;
  lock();
  for (size_t i = 0; i < Cache.size();) {
    // Only the cache's use is given back; data that a block still uses stays loaded until that
    // block goes.
    if (Cache[i].Asset == library) {
      CacheUsage -= Cache[i].Size;
      SAnimationSegmentData* holder = Cache[i].Holder;
      Cache.erase(Cache.begin() + static_cast<std::ptrdiff_t>(i));
      giveBackUse(holder);
    } else {
      ++i;
    }
  }
  unlock();
}

void CAnimationStreamingManager::setMaximumCacheSize(int32_t bytes) {
  lock();
  MaxCacheSize = bytes;
  // A lower limit evicts at once, though entries still used by blocks stay.
  checkMemoryUsage();
  unlock();
}

void CAnimationStreamingManager::registerAnimationBlock(CAnimationBlock* block) {
  const bool presence = block->hasAsset();
  auto it = std::lower_bound(Blocks.begin(), Blocks.end(), block, [&](CAnimationBlock* b, CAnimationBlock* key) {
    const bool has = b->hasAsset();
    if (has != presence || b->Clip != key->Clip) return before(has, b->Clip, presence, key->Clip);
    return b->Segment->Start < key->Segment->Start;
  });
  Blocks.insert(it, block);
  block->grab();
  // A use count of 1 means this block is the sole user and no cache entry exists yet, so a segment
  // is not entered twice.
  if (block->Holder->UseCount == 1) cache(block);
}

void CAnimationStreamingManager::unregisterAnimationBlock(CAnimationBlock* block) {
  const bool presence = block->hasAsset();
  auto it = std::lower_bound(Blocks.begin(), Blocks.end(), block, [&](CAnimationBlock* b, CAnimationBlock* key) {
    const bool has = b->hasAsset();
    if (has != presence || b->Clip != key->Clip) return before(has, b->Clip, presence, key->Clip);
    return b->Segment->Start < key->Segment->Start;
  });
  // Blocks of equal keys sit side by side: remove this one, not its neighbour.
  auto exact = std::find(it, Blocks.end(), block);
  // Falls back to a full scan if the block is not at or after its sorted position.
  if (exact == Blocks.end()) exact = std::find(Blocks.begin(), Blocks.end(), block);
  if (exact != Blocks.end()) Blocks.erase(exact);
  // Takes back the list's reference directly, since drop() could call free() again.
  --block->ReferenceCount;
}

void CAnimationStreamingManager::cache(CAnimationBlock* block) {
  if (MaxCacheSize <= 0) return;
  checkMemoryUsage();
  // Rounded down to a multiple of 4, as in loadSegment: 1030 counts as 1028.
  const int32_t size = block->Holder->Size & ~3;
  CacheUsage += size;
  // Makes room before the entry is added. Its data has a use count of 1 until the increment below,
  // so an entry already in the cache would look idle and could be evicted under its block.
  checkMemoryUsage();
  SCacheEntry entry;
  entry.Size = size;
  entry.Holder = block->Holder;
  entry.Asset = block->Database.getAnimationLibrary();
  Cache.push_back(entry);
  ++block->Holder->UseCount;
}

void CAnimationStreamingManager::checkMemoryUsage() {
  if (CacheUsage <= MaxCacheSize) return;
  for (size_t i = 0; i < Cache.size() && CacheUsage > MaxCacheSize;) {
    // A use count of 1 is the cache's own, so no block needs the data. With a limit of 1000, a
    // busy entry of 600 and an idle one of 500, the first is skipped, the second goes and usage
    // falls from 1100 to 600.
    if (Cache[i].Holder->UseCount == 1) {
      CacheUsage -= Cache[i].Size;
      SAnimationSegmentData* holder = Cache[i].Holder;
      Cache.erase(Cache.begin() + static_cast<std::ptrdiff_t>(i));
      giveBackUse(holder);
    } else {
      ++i;
    }
  }
  if (CacheUsage > MaxCacheSize)
    os::Printer::logf(ELOG_WARNING, "%s", "AnimationStreamingManager : Memory usage exceed maximum cache size");
}

void CAnimationStreamingManager::giveBackUse(SAnimationSegmentData* holder) {
  if (--holder->UseCount == 0) {
    delete holder->Data;
    // Cleared so that the next first use loads the segment again.
    holder->Data = nullptr;
  }
}

void CAnimationStreamingManager::takeDataUse(CAnimationBlock* block, CAnimationLibrary* library) {
  SAnimationSegment* segment = block->Segment;
  SAnimationSegmentData& holder = segment->Holder;
  if (holder.UseCount == 0) {
    holder.UseCount = 1;
    // A failed load leaves null data but keeps the use, so the read is tried again only after the
    // count has returned to 0.
    if (!holder.Data) holder.Data = loadSegment(segment, library);
  } else if (holder.UseCount == 1) {
    holder.UseCount = 2;
    if (holder.FileOffset == 0 && holder.Size == 0) {
      // Data inside the asset: checked by its first block, then marked.
      if (holder.Data) checkData(segment, holder.Data, library);
      // A nonzero size fails the test above, so the check is not repeated.
      holder.Size = 1;
    }
  } else {
    ++holder.UseCount;
  }
}

bool CAnimationStreamingManager::checkData(SAnimationSegment* segment, SAnimationDataBlock* data,
                                           CAnimationLibrary* library) {
  // Read once up front, so one pass can log several animations although the first failure already
  // sets Reported.
  const bool report = !segment->Reported;
  if (!data->checkSources()) {
    if (report)
      os::Printer::logf(ELOG_WARNING, "Animation segment at %d ms of %s: its sources leave the segment", segment->Start,
                        library->getName().c_str());
    segment->Reported = true;
    return false;
  }
  for (int32_t i = 0; i < library->getAnimationCount(); ++i) {
    const SAnimation* a = library->getAnimation(i);
    // Animations without a track are passed over silently. A misfit is only reported; it does not
    // make the whole segment fail.
    if (data->checkAnimation(*a) || !a->Track) continue;
    if (report)
      os::Printer::logf(ELOG_WARNING, "Animation %s in segment at %d ms of %s: its keys do not fit; it is not played",
                        a->Id ? a->Id : "", segment->Start, library->getName().c_str());
    segment->Reported = true;
  }
  return true;
}

SAnimationDataBlock* CAnimationStreamingManager::loadSegment(SAnimationSegment* segment, CAnimationLibrary* library) {
  const char* failure = nullptr;
  SAnimationDataBlock* data = nullptr;
  const int32_t size = segment->Holder.Size & ~3;
  const int32_t offset = segment->Holder.FileOffset;
  io::IFileSystem* fs = CResFileManager::Inst ? CResFileManager::Inst->getFileSystem() : nullptr;
  io::IReadFile* file = library->getFileName() && fs ? fs->createAndOpenFile(library->getFileName()) : nullptr;
  if (!library->getFileName()) {
    failure = "the asset keeps no file to read it from";
  } else if (!file) {
    failure = "its file does not open";
  } else if (size <= 0 || offset < 0 || static_cast<int64_t>(offset) + size > file->getSize()) {
    // The end is computed in 64 bits because an offset of 2000000000 plus a size of 500000000
    // would overflow 32.
    failure = "it does not lie in its file";
  } else {
    uint8_t* bytes = static_cast<uint8_t*>(StrovaAlloc(static_cast<size_t>(size), memory::EMH_DEFAULT));
    ++SegmentReads;
    COnDemandReader reader(file);
    if (!bytes) {
      failure = "no memory for it";
    } else if (reader.read(size, offset, bytes) != size) {
      // No data block has been made around the buffer yet, so it is freed here.
      StrovaFree(bytes);
      failure = "its file is short";
    } else {
      data = new SAnimationDataBlock(bytes, static_cast<uint32_t>(size), bytes);
    }
  }
  // Reached on success and failure alike; the keys sit in their own buffer, so the file is no
  // longer needed.
  if (file) file->drop();
  if (failure) {
    if (!segment->Reported)
      os::Printer::logf(ELOG_WARNING, "Animation segment at %d ms of %s is not loaded: %s", segment->Start,
                        library->getName().c_str(), failure);
    segment->Reported = true;
    return nullptr;
  }
  if (!checkData(segment, data, library)) {
    delete data;  // no data rather than keys read through a table that does not add up
    return nullptr;
  }
  return data;
}

CAnimationStreamingManager* createAnimationStreamingManager() { return new CAnimationStreamingManager(); }

// Blocks still held elsewhere survive this and delete themselves on their last drop.
void deleteAnimationStreamingManager(CAnimationStreamingManager* manager) { delete manager; }

}  // namespace collada
}  // namespace strova
