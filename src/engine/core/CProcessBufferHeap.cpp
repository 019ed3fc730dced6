#include "core/CProcessBufferHeap.h"

#include <cstddef>
#include <cstdio>
#include <new>

#include "ILogger.h"
#include "os/Printer.h"

namespace strova {
namespace core {

namespace {

// Storage words before begin: padding, then the sentinel just below begin, so that the
// payload after a header at begin lands on the storage's own alignment.
const std::size_t kLeadWords = alignof(std::max_align_t) / 4 - 1;

}  // namespace

CProcessBufferHeap::CProcessBufferHeap(int defaultSize)
    : m_begin(nullptr), m_end(nullptr), m_top(nullptr), m_defaultSize(defaultSize), m_excessEnabled(true) {
  setSize(defaultSize, false);
}

CProcessBufferHeap::~CProcessBufferHeap() {
  if (setSize(0, false) == ESSR_IN_USE) {
    os::Printer::log("Destroying process buffer heap with allocated blocks:", ELOG_ERROR);
    dump(os::Printer::getLogger(), ELOG_ERROR);
    setSize(0, true);
  }
}

int CProcessBufferHeap::setSize(int bytes, bool force) {
  std::uint32_t words = (static_cast<std::uint32_t>(bytes) + 3u) / 4u;
  if (m_begin) {
    if (words == static_cast<std::uint32_t>(m_end - m_begin)) return ESSR_DONE;
    if (m_top > m_begin && !force) return ESSR_IN_USE;
    ::operator delete[](m_begin - kLeadWords);
    m_begin = m_end = m_top = nullptr;
  }
  if (words == 0) return ESSR_DONE;
  // operator new[] aligns for any object.
  std::int32_t* storage =
      static_cast<std::int32_t*>(::operator new[]((static_cast<std::size_t>(words) + kLeadWords) * 4, std::nothrow));
  if (!storage) return ESSR_NO_MEMORY;
  storage[kLeadWords - 1] = 0;  // sentinel
  m_begin = m_top = storage + kLeadWords;
  m_end = m_begin + words;
  return ESSR_DONE;
}

// Storage not yet made, a request that does not fit, or a negative size.
void* CProcessBufferHeap::allocSlow(int size) {
  if (size < 0) return nullptr;
  if (!m_begin) setSize(m_defaultSize, false);
  std::uint32_t length = blockWords(size);
  std::uint32_t pad = m_begin ? padWords() : 0;
  if (static_cast<std::uint64_t>(pad) + length > static_cast<std::uint64_t>(m_end - m_top)) {
    if (!m_excessEnabled) return nullptr;
    return ::operator new[](static_cast<std::size_t>(size), std::nothrow);
  }
  return place(pad, length);
}

// Null, an overflow block, or a buffer below the topmost one.
void CProcessBufferHeap::releaseSlow(void* buffer) {
  if (!owns(buffer)) {
    // Overflow blocks came from the process heap.
    if (buffer) ::operator delete[](buffer);
    return;
  }
  std::int32_t* header = static_cast<std::int32_t*>(buffer) - 1;
  std::int32_t length = header[0];
  header[0] = -length;
  header[length - 1] = -length;

  if (m_top[-1] < 0) {
    // The topmost block: drop it, and the free block below it if there is one.
    m_top -= length;
    if (m_top[-1] < 0) m_top += m_top[-1];
    return;
  }
  // A hole below top: merge it with free neighbours so lowering top later passes it
  // in one step.
  if (header[-1] < 0) {
    std::int32_t previous = -header[-1];
    header -= previous;
    length += previous;
    header[0] = -length;
    header[length - 1] = -length;
  }
  std::int32_t* next = header + length;
  if (next[0] < 0) {
    length += -next[0];
    header[0] = -length;
    header[length - 1] = -length;
  }
}

int CProcessBufferHeap::dump(ILogger* logger, ELOG_LEVEL level) const {
  int inUse = 0;
  for (const std::int32_t* block = m_begin; block && block < m_top;) {
    std::int32_t length = block[0];
    if (length > 0) {
      ++inUse;
      if (logger) {
        char line[64];
        std::snprintf(line, sizeof line, "0x%08lx: %8d", static_cast<unsigned long>(reinterpret_cast<std::uintptr_t>(block + 1)),
                      (length - 2) * 4);
        logger->log(line, level);
      }
      block += length;
    } else {
      block -= length;
    }
  }
  return inUse;
}

int CProcessBufferHeap::getSize() const { return static_cast<int>(m_end - m_begin) * 4; }

int CProcessBufferHeap::getAvailableMemory() const {
  std::int32_t words = static_cast<std::int32_t>(m_end - m_top);
  if (m_begin) {
    std::int32_t pad = static_cast<std::int32_t>(padWords());
    words = words > pad ? words - pad : 0;
  }
  return words * 4 - 8;
}

}  // namespace core
}  // namespace strova
