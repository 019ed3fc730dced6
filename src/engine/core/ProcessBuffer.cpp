/*
 * Forwards the free process-buffer functions to a heap found through a per-thread cache, and ties
 * that heap's storage to engine start and exit. Each call compares the cached generation with the
 * current one and goes back to the thread object when they differ. Buffers must therefore be
 * released on the thread that allocated them.
 */
#include "core/ProcessBuffer.h"

#include "EngineInit.h"
#include "os/Printer.h"
#include "thread/this_thread.h"

namespace strova {
namespace core {

namespace {

// The calling thread's heap, kept beside the thread registry's generation it was
// looked up under: the common call reads these two words and nothing else.
struct SHeapCache {
  CProcessBufferHeap* heap;
  unsigned generation;
};
thread_local SHeapCache t_heap = {nullptr, 0};

CProcessBufferHeap& lookUpHeap(unsigned generation) {
  CProcessBufferHeap& heap = thread::this_thread::get()->getProcessBufferHeap();
  // The generation was read before the lookup, so if it moves on meanwhile, the next call looks up
  // again.
  t_heap.heap = &heap;
  t_heap.generation = generation;
  return heap;
}

inline CProcessBufferHeap& currentHeap() {
  unsigned generation = thread::this_thread::generation();
  // The null test keeps an unfilled cache, whose generation is 0, from matching a current
  // generation of 0.
  if (t_heap.heap && t_heap.generation == generation) return *t_heap.heap;
  return lookUpHeap(generation);
}

}  // namespace

CProcessBufferHeap& getProcessBufferHeap() { return currentHeap(); }

void* allocProcessBuffer(int size) { return currentHeap().alloc(size); }

void releaseProcessBuffer(void* buffer) { currentHeap().release(buffer); }

int setProcessBufferHeapSize(int bytes) { return getProcessBufferHeap().setSize(bytes, false); }

int getProcessBufferHeapSize() { return getProcessBufferHeap().getSize(); }

int getProcessBufferHeapAvailableMemory() { return getProcessBufferHeap().getAvailableMemory(); }

void setProcessBufferHeapExcessEnabled(bool enabled) { getProcessBufferHeap().setExcessEnabled(enabled); }

bool isProcessBufferHeapExcessEnabled() { return getProcessBufferHeap().isExcessEnabled(); }

int dumpProcessBufferAllocations(ILogger* logger, ELOG_LEVEL level) {
  return getProcessBufferHeap().dump(logger, level);
}

void processBufferHeapInit(bool starting) {
  if (starting) {
    // The result is dropped: if buffers are in use, the old storage stays.
    setProcessBufferHeapSize(DeviceThreadProcessBufferHeapSize);
    return;
  }
  if (setProcessBufferHeapSize(0) == CProcessBufferHeap::ESSR_IN_USE) {
    os::Printer::log("Freeing process buffer heap would fail due to the following allocated blocks:", ELOG_ERROR);
    // Must precede the forced resize, since the dump walks block headers inside the storage.
    dumpProcessBufferAllocations(os::Printer::getLogger(), ELOG_ERROR);
    os::Printer::log("Freeing anyways (at Strova exit)", ELOG_ERROR);
    getProcessBufferHeap().setSize(0, true);
  }
}

int registerProcessBufferHeapInitStep() {
  // The function-local static registers once, even if another static initialiser calls this first.
  static const int position = registerInitStep(&processBufferHeapInit);
  return position;
}

namespace {
// The first engine init step, registered at load time.
const int ProcessBufferHeapInitStep = registerProcessBufferHeapInitStep();
}  // namespace

}  // namespace core
}  // namespace strova
