/*
 * Collects stream bytes through Append, or WritePointer and Commit, until Deliver can cut whole
 * frames from them.
 */
#include "net/transport/FrameStream.h"

#include <cstring>

namespace net {

void FrameStream::Commit(int bytes) {
  if (bytes > 0 && bytes <= FreeSpace()) m_carried += bytes;
}

int FrameStream::Append(const uint8_t* data, int length) {
  const int taken = length < FreeSpace() ? length : FreeSpace();
  if (taken <= 0) return 0;
  std::memcpy(WritePointer(), data, static_cast<size_t>(taken));
  m_carried += taken;
  return taken;
}

bool FrameStream::Deliver(tFrameCall call, void* context) {
  if (m_broken) return false;
  int offset = 0;
  while (offset < m_carried) {
    int length = 0;
    int type = 0;
    const FrameHeaderCheck check = CheckFrameHeader(m_carry + offset, m_carried - offset, &length, &type);
    if (check == FRAME_HEADER_BAD) {
      // Frames ahead of the bad header were already handed on; the rest is dropped until Reset.
      m_broken = true;
      m_carried = 0;
      return false;
    }
    if (check == FRAME_HEADER_INCOMPLETE) break;
    // The frame pointer leads into m_carry and is good only during the call.
    call(context, m_carry + offset, length);
    offset += length;
  }
  // The start of an unfinished frame moves to the front to wait for the next read.
  if (offset > 0) std::memmove(m_carry, m_carry + offset, static_cast<size_t>(m_carried - offset));
  // With 25 bytes held and a 20-byte frame delivered, 5 remain.
  m_carried -= offset;
  return true;
}

void FrameStream::Reset() {
  m_carried = 0;
  m_broken = false;
}

}  // namespace net
