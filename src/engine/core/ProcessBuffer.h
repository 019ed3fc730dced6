// Process buffers: short-lived scratch memory from the calling thread's own heap
// (core/CProcessBufferHeap.h). Release buffers on the thread that took them, newest
// first where possible.
//
//   void* text = allocProcessBuffer(1016);   // null when full and excess is off
//   ...
//   releaseProcessBuffer(text);               // null and overflow blocks are fine
//
// The scoped helpers (SScopedProcessArray, SSharedProcessArray,
// SScopedEnableProcessBufferHeapExcess) release and restore for you.
#pragma once

#include "ELogLevel.h"
#include "core/CProcessBufferHeap.h"

namespace strova {

class ILogger;

namespace core {

// Sizes of the heaps that the engine and the application set up.
const int DeviceThreadProcessBufferHeapSize = 131072;   // 128 KiB, at engine init
const int RenderThreadProcessBufferHeapSize = 524288;   // 512 KiB, set by the application

CProcessBufferHeap& getProcessBufferHeap();
void* allocProcessBuffer(int size);
void releaseProcessBuffer(void* buffer);
// CProcessBufferHeap::E_SET_SIZE_RESULT: 0 done, 1 buffers in use, 2 no memory.
int setProcessBufferHeapSize(int bytes);
int getProcessBufferHeapSize();
int getProcessBufferHeapAvailableMemory();
void setProcessBufferHeapExcessEnabled(bool enabled);
bool isProcessBufferHeapExcessEnabled();
int dumpProcessBufferAllocations(ILogger* logger, ELOG_LEVEL level);

// The engine init step: sizes the calling thread's heap at engine initialisation and
// frees it at engine exit, logging and freeing anyway if buffers are still in use.
void processBufferHeapInit(bool starting);
// Registers processBufferHeapInit as an engine init step once; the engine's first step.
int registerProcessBufferHeapInitStep();

}  // namespace core
}  // namespace strova
