// Reassembles transport frames from a byte stream (TCP): bytes are appended as they are
// read into a 4096-byte carry buffer, and every whole frame is handed on once. A frame cut
// across reads waits for its remaining bytes. A header that cannot start a frame (bad
// magic, a length outside 8 to 4096, type bit 7) breaks the stream for good: nothing after
// it can be trusted to start at a frame boundary.
#pragma once

#include "net/transport/Frame.h"

#include <cstdint>

namespace net {

class FrameStream {
 public:
  typedef void (*tFrameCall)(void* context, const uint8_t* frame, int length);

  // Room for the next read (0 never happens while the stream is sound: a full carry
  // buffer always holds a whole frame, which Deliver removes).
  uint8_t* WritePointer() { return m_carry + m_carried; }
  int FreeSpace() const { return FRAME_MAX_SIZE - m_carried; }
  // Counts bytes just written at WritePointer (at most FreeSpace()).
  void Commit(int bytes);
  // Appends up to FreeSpace() bytes; the count taken.
  int Append(const uint8_t* data, int length);
  // Hands every whole frame held to call, in order; false once the stream is broken.
  bool Deliver(tFrameCall call, void* context);
  bool IsBroken() const { return m_broken; }
  int Carried() const { return m_carried; }
  void Reset();

 private:
  uint8_t m_carry[FRAME_MAX_SIZE] = {};
  int m_carried = 0;
  bool m_broken = false;
};

}  // namespace net
