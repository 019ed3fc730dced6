// A scratch heap for short-lived buffers: one fixed block of 32-bit words in which
// allocation moves a top pointer up and release lowers it again as soon as the
// topmost buffers are free. Buffers released in reverse order of allocation cost
// nothing; one released out of order leaves a hole that is reused only once
// everything above it is released. A request that does not fit is served by the
// process heap while excess is enabled, else it fails with null.
//
// Every engine thread object owns one (thread/IThread.h); code uses the free functions
// of core/ProcessBuffer.h, which act on the calling thread's heap. Nothing is locked.
//
// Layout of each block, from begin to top: a header word L (the length in words,
// header and footer included; negative while free), L - 2 payload words, and a footer
// word equal to the header. A zero sentinel word before begin stops backward walks.
// Every buffer is aligned for any object (alignof(std::max_align_t)): where the next
// payload would not be, a free block of one to three words goes first, and comes down
// with the block above it. A negative size gives null.
#pragma once

#include <cstdint>

#include "ELogLevel.h"

namespace strova {

class ILogger;

namespace core {

class CProcessBufferHeap {
 public:
  enum E_SET_SIZE_RESULT { ESSR_DONE = 0, ESSR_IN_USE = 1, ESSR_NO_MEMORY = 2 };

  // The heap gets storage of defaultSize bytes at its first allocation.
  explicit CProcessBufferHeap(int defaultSize);
  ~CProcessBufferHeap();
  CProcessBufferHeap(const CProcessBufferHeap&) = delete;
  CProcessBufferHeap& operator=(const CProcessBufferHeap&) = delete;

  void* alloc(int size);
  // Accepts null, a buffer of this heap, or any block of the process heap's array new.
  void release(void* buffer);
  // E_SET_SIZE_RESULT. The same size keeps every buffer; another size with buffers in
  // use is refused unless forced, which invalidates them.
  int setSize(int bytes, bool force);
  // Lists each buffer in use ("0x<address>: <payload bytes>") to the logger; returns
  // how many there are.
  int dump(ILogger* logger, ELOG_LEVEL level) const;

  int getSize() const;
  // The largest payload that still fits (after any alignment padding); negative when
  // fewer than 8 bytes remain.
  int getAvailableMemory() const;
  bool isExcessEnabled() const { return m_excessEnabled; }
  void setExcessEnabled(bool enabled) { m_excessEnabled = enabled; }

 private:
  bool owns(const void* buffer) const;

  std::int32_t* m_begin;
  std::int32_t* m_end;
  std::int32_t* m_top;
  int m_defaultSize;
  bool m_excessEnabled;
};

}  // namespace core
}  // namespace strova
