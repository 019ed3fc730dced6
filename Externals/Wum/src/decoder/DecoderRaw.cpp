/*
 * Delivers the stream's bytes unchanged, in a format the caller has stated. Decode copies into the
 * caller's buffer, while DecodeRef can give a pointer from the stream instead. The stated
 * parameters are used to turn a frame number into a byte offset and to bound seeks.
 */
#include "decoder/DecoderRaw.h"

namespace wum {

// Null params leave everything 0, which marks the cursors as unusable.
DecoderRaw::DecoderRaw(const TrackParams* params) {
  if (params) m_params = *params;
}

DecoderCursorInterface* DecoderRaw::CreateNewCursor(StreamCursorInterface* stream) {
  return new DecoderRawCursor(this, stream);
}

DecoderInterface* DecoderRawFactory(void* params) { return new DecoderRaw(static_cast<const TrackParams*>(params)); }

DecoderRawCursor::DecoderRawCursor(DecoderRaw* decoder, StreamCursorInterface* stream)
    : DecoderCursorInterface(decoder, stream) {
  m_params = decoder->GetTrackParams();
}

int DecoderRawCursor::Decode(void* buffer, int bytes) {
  if (!m_streamCursor || !buffer || bytes <= 0) return 0;
  unsigned char* out = static_cast<unsigned char*>(buffer);
  int got = 0;
  while (got < bytes) {
    int n = m_streamCursor->Read(out + got, bytes - got);
    // Also ends the loop for an empty stream, which would otherwise rewind forever.
    if (n <= 0) break;
    got += n;
    // Rewinding here lets one call run across the loop point: with 10 bytes left and 30 wanted, 10
    // come from the end and 20 from the start.
    if (m_loop && m_streamCursor->EndOfStream() && m_streamCursor->Seek(0, 0) != 0) break;
  }
  return got;
}

// Makes a single ReadRef call, so unlike Decode it does not join the end to the start, and callers
// must use the returned count.
int DecoderRawCursor::DecodeRef(void*& buffer, int bytes) {
  if (!m_streamCursor) return 0;
  if (!m_streamCursor->AllowBufferReference()) return Decode(buffer, bytes);
  unsigned char* pointer = nullptr;
  int n = m_streamCursor->ReadRef(pointer, bytes);
  buffer = pointer;
  if (m_loop && m_streamCursor->EndOfStream()) m_streamCursor->Seek(0, 0);
  return n;
}

bool DecoderRawCursor::AllowBufferReference() { return m_streamCursor && m_streamCursor->AllowBufferReference(); }

int DecoderRawCursor::Seek(unsigned int frame) {
  // A seek to exactly the end is accepted. A negative count is taken as 0, since the cast would
  // turn it into a huge limit.
  if (frame > static_cast<unsigned>(m_params.frames > 0 ? m_params.frames : 0)) {
    LogSeekOutside();
    return -1;
  }
  // Computed in 64 bits to avoid int overflow; frame 1000 of 16-bit stereo is at byte 4000.
  long long offset = static_cast<long long>(frame) * m_params.channels * (m_params.bitsPerSample / 8);
  if (!m_streamCursor || offset > 0x7FFFFFFF) return -1;
  m_streamCursor->Seek(static_cast<int>(offset), 0);
  return 0;
}

bool DecoderRawCursor::HasData() {
  if (!m_streamCursor) return false;
  if (m_loop && m_streamCursor->EndOfStream()) Seek(0);
  return !m_streamCursor->EndOfStream();
}

}  // namespace wum
