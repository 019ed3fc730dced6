#include "core/ProcessBuffer.h"

#include "EngineInit.h"
#include "os/Printer.h"
#include "thread/this_thread.h"

namespace strova {
namespace core {

CProcessBufferHeap& getProcessBufferHeap() { return thread::this_thread::get()->getProcessBufferHeap(); }

void* allocProcessBuffer(int size) { return getProcessBufferHeap().alloc(size); }

void releaseProcessBuffer(void* buffer) { getProcessBufferHeap().release(buffer); }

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
    setProcessBufferHeapSize(DeviceThreadProcessBufferHeapSize);
    return;
  }
  if (setProcessBufferHeapSize(0) == CProcessBufferHeap::ESSR_IN_USE) {
    os::Printer::log("Freeing process buffer heap would fail due to the following allocated blocks:", ELOG_ERROR);
    dumpProcessBufferAllocations(os::Printer::getLogger(), ELOG_ERROR);
    os::Printer::log("Freeing anyways (at Strova exit)", ELOG_ERROR);
    getProcessBufferHeap().setSize(0, true);
  }
}

int registerProcessBufferHeapInitStep() {
  static const int position = registerInitStep(&processBufferHeapInit);
  return position;
}

namespace {
// The first engine init step, registered at load time.
const int ProcessBufferHeapInitStep = registerProcessBufferHeapInitStep();
}  // namespace

}  // namespace core
}  // namespace strova
