/*
 * Copies uncompressed samples straight from the stream to the caller, across however many data
 * chunks the wave has. Decode reads from the current chunk and moves to the next with
 * GoToNextDataChunk, while Seek starts again at the first chunk and walks forward. m_bytePosition
 * is the place in the current chunk and m_framesDelivered the place in the whole sound; HasData
 * and looping are decided by the latter.
 */
#include "decoder/WumMSWavSubDecoder.h"

#include "decoder/DecoderInterface.h"

namespace wum {

WumMSWavSubDecoderPCM::WumMSWavSubDecoderPCM(StreamCursorInterface* stream, WaveChunk* header)
    : WumMSWavSubDecoder(stream, header) {
  m_channels = header->channels;
  m_sampleRate = static_cast<int>(header->sampleRate & 0x7FFFFFFF);
  m_bitsPerSample = header->bitsPerSample;
  // Computed in 64 bits so that large header values cannot overflow. Stereo 16-bit gives 2 * 16 /
  // 8 = 4 bytes.
  long long frameSize = static_cast<long long>(m_channels) * m_bitsPerSample / 8;
  m_frameSize = frameSize > 0x7FFF ? 0 : static_cast<int>(frameSize);
  m_blockAlign = header->blockAlign;
  // A frame or block of 0 bytes cannot be counted or decoded.
  if (m_frameSize <= 0 || m_blockAlign <= 0) {
    makeUnusable("PCM frame size or block align 0");  // or a frame of more than 32 KiB
    return;
  }
  long long total = 0;
  // The length covers the whole chunk list: chunks of 1000 and 600 bytes with 4-byte frames make
  // 400 frames.
  for (DataNode* node = header->firstData; node; node = node->next) total += node->size;
  m_frames = static_cast<int>(total / m_frameSize);
  GoToNextDataChunk();
}

int WumMSWavSubDecoderPCM::Decode(void* buffer, int bytes) {
  if (!m_stream || !buffer || m_frames <= 0 || bytes <= 0) return 0;
  unsigned char* out = static_cast<unsigned char*>(buffer);
  if (m_current && m_bytePosition >= m_currentSize) GoToNextDataChunk();
  // Whole blocks only: a request for 1001 bytes with a block of 4 yields at most 1000.
  int want = bytes - bytes % m_blockAlign;
  int got = 0;
  bool progressSinceLoop = false;
  while (got < want) {
    int n = 0;
    bool atChunkEnd = true;
    if (m_current) {
      int left = m_currentSize - m_bytePosition;
      int toRead = want - got < left ? want - got : left;
      n = toRead > 0 ? m_stream->Read(out + got, toRead) : 0;
      if (n < 0) n = 0;
      m_framesDelivered += n / m_frameSize;
      // A read that asked for the rest of the chunk finishes it even if fewer bytes came, so a
      // truncated stream moves on instead of retrying the same tail.
      if (toRead == left) m_bytePosition = m_currentSize;
      else m_bytePosition += n;
      got += n;
      if (n > 0) progressSinceLoop = true;
      atChunkEnd = m_bytePosition >= m_currentSize;
      if (!atChunkEnd) {
        if (n == 0) return got;
        if (m_framesDelivered < m_frames) continue;
      }
    }
    if (atChunkEnd && m_framesDelivered < m_frames) {
      GoToNextDataChunk();
      if (m_current) continue;
      if (!m_loop) {
        // No chunk is left although frames were still owed; marking them delivered makes HasData
        // return false.
        m_framesDelivered = m_frames;
        return got;
      }
      // A pass that produced nothing would loop for ever.
      if (!progressSinceLoop || Seek(0) != 0) return got;
      progressSinceLoop = false;
      continue;
    }
    if (m_framesDelivered >= m_frames) {
      if (!m_loop || got >= want) return got;
      if (!progressSinceLoop || Seek(0) != 0) return got;
      progressSinceLoop = false;
    }
  }
  return got;
}

int WumMSWavSubDecoderPCM::Seek(unsigned int frame) {
  if (m_frames <= 0 && frame > 0) return -1;
  if (frame > static_cast<unsigned>(m_frames)) {
    LogSeekOutside();
    return -1;
  }
  m_framesDelivered = 0;
  m_current = nullptr;
  GoToNextDataChunk();
  // With chunks of 1000 and 600 bytes and a block of 4, frame 300 passes the 250 of the first
  // chunk and lands 50 * 4 = 200 bytes into the second. Seeking to m_frames walks through the
  // chunks and still returns 0.
  unsigned left = frame;
  while (left > 0 && m_current) {
    unsigned inChunk = static_cast<unsigned>(m_currentSize / m_blockAlign);
    if (left < inChunk) {
      int offset = static_cast<int>(left) * m_blockAlign;
      m_stream->Seek(offset, 1);
      m_bytePosition = offset;
      m_framesDelivered += static_cast<int>(left);
      return 0;
    }
    m_framesDelivered += static_cast<int>(inChunk);
    left -= inChunk;
    GoToNextDataChunk();
  }
  return 0;
}

bool WumMSWavSubDecoderPCM::HasData() {
  if (!m_stream || m_frames <= 0) return false;
  if (m_framesDelivered < m_frames) return true;
  if (!m_loop) return false;
  Seek(0);
  return m_framesDelivered < m_frames;
}

}  // namespace wum
