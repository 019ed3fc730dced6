// Lets the calling thread's process-buffer heap overflow into the process heap for the
// guard's lifetime, then puts the previous setting back. Code that must not get null
// from allocProcessBuffer wraps its allocations in one.
#pragma once

#include "core/ProcessBuffer.h"

namespace strova {
namespace core {

struct SScopedEnableProcessBufferHeapExcess {
  SScopedEnableProcessBufferHeapExcess() : WasEnabled(isProcessBufferHeapExcessEnabled()) {
    setProcessBufferHeapExcessEnabled(true);
  }
  ~SScopedEnableProcessBufferHeapExcess() { setProcessBufferHeapExcessEnabled(WasEnabled); }
  SScopedEnableProcessBufferHeapExcess(const SScopedEnableProcessBufferHeapExcess&) = delete;
  SScopedEnableProcessBufferHeapExcess& operator=(const SScopedEnableProcessBufferHeapExcess&) = delete;

  bool WasEnabled;
};

}  // namespace core
}  // namespace strova
