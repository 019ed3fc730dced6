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

#include <cstddef>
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

  // The common cases (a fit, the topmost buffer) are inline; the rest is out of line.
  inline void* alloc(int size);
  // Accepts null, a buffer of this heap, or any block of the process heap's array new.
  inline void release(void* buffer);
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
  // Every payload is aligned for any object: a header starts on a multiple of this
  // many words from begin, whose own payload word is aligned by where begin lies.
  static const std::uint32_t kAlignWords = alignof(std::max_align_t) / 4;

  // Words needed for a payload of size bytes, header and footer included.
  static std::uint32_t blockWords(int size) { return (static_cast<std::uint32_t>(size) + 3u) / 4u + 2u; }
  // Free words to put before a header at top so that its payload is aligned.
  std::uint32_t padWords() const {
    return (kAlignWords - static_cast<std::uint32_t>(m_top - m_begin) % kAlignWords) % kAlignWords;
  }
  bool owns(const void* buffer) const {
    std::uintptr_t address = reinterpret_cast<std::uintptr_t>(buffer);
    return address >= reinterpret_cast<std::uintptr_t>(m_begin) && address < reinterpret_cast<std::uintptr_t>(m_end);
  }
  // Places a block of length words (after pad free words) at top; the caller checked it fits.
  void* place(std::uint32_t pad, std::uint32_t length) {
    if (pad) {
      // A free block of pad words (header and footer are one word when pad is 1): the
      // top comes down past it with the block above, and a hole below merges with it.
      m_top[0] = -static_cast<std::int32_t>(pad);
      m_top[pad - 1] = -static_cast<std::int32_t>(pad);
      m_top += pad;
    }
    std::int32_t* header = m_top;
    m_top += length;
    header[0] = static_cast<std::int32_t>(length);
    m_top[-1] = static_cast<std::int32_t>(length);
    return header + 1;
  }
  void* allocSlow(int size);
  void releaseSlow(void* buffer);

  std::int32_t* m_begin;
  std::int32_t* m_end;
  std::int32_t* m_top;
  int m_defaultSize;
  bool m_excessEnabled;
};

inline void* CProcessBufferHeap::alloc(int size) {
  if (size >= 0 && m_begin) {
    std::uint32_t length = blockWords(size);
    std::uint32_t pad = padWords();
    if (static_cast<std::uint64_t>(pad) + length <= static_cast<std::uint64_t>(m_end - m_top)) return place(pad, length);
  }
  return allocSlow(size);
}

inline void CProcessBufferHeap::release(void* buffer) {
  if (owns(buffer)) {
    std::int32_t* header = static_cast<std::int32_t*>(buffer) - 1;
    if (header + header[0] == m_top) {
      // The topmost block: drop it, and the free block below it if there is one.
      m_top = header;
      if (m_top[-1] < 0) m_top += m_top[-1];
      return;
    }
  }
  releaseSlow(buffer);
}

}  // namespace core
}  // namespace strova
