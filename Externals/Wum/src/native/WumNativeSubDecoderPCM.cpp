/*
 * Delivers 16-bit PCM segments by reading the stream straight into the output, with no buffer in
 * between. The byte position leads and the frame position is derived from it after each read.
 * DecodeSegment reads up to the end of the pass, then lets EndOfPass decide whether the slot goes
 * on. A null output moves the positions by what the stream holds, without reading.
 */
#include "system/Console.h"
#include "native/WumNativeSubDecoder.h"

namespace wum {

WumNativeSubDecoderPCM::WumNativeSubDecoderPCM(StreamCursorInterface* stream, const NativeMusic* music,
                                               NativePlaylistsManager* playlists)
    : WumNativeSubDecoder(stream, music, playlists) {
  // 16-bit PCM: a frame is two bytes per channel.
  if (m_channels <= 0 || m_channels > 8 || m_blockSize != m_channels * 2 || m_sampleRate <= 0) {
    Console* console = Console::GetInstance();
    if (console) console->Print(2, "Unusable music format: %d channels, block size %d\n", m_channels, m_blockSize);
    m_channels = m_sampleRate = m_bitsPerSample = 0;
  }
}

int WumNativeSubDecoderPCM::GetBytePositionFromSampleOffset(int frames) const {
  return static_cast<int>(static_cast<int64_t>(frames) * m_blockSize);
}

// Moves a slot to a frame, with -1 meaning its start position. Both positions change only on
// success, so a failed seek leaves the slot where it was.
int WumNativeSubDecoderPCM::SeekSlot(int frame, int index, bool emulate) {
  SegmentState& s = m_f.slots[index];
  const AudioSegment* segment = Segment(s.segment);
  if (!segment) return -1;
  int f = frame == -1 ? s.startPosition : frame;
  if (f > segment->frames || f < 0) {
    if (!emulate) {
      Console* console = Console::GetInstance();
      if (console) console->Print(3, "Decoder seek failed : position is outside stream\n");
    }
    return -1;
  }
  int64_t bytePosition = static_cast<int64_t>(f) * m_blockSize;
  int64_t target = m_dataOffset + segment->dataOffset + bytePosition;
  int size = m_stream && m_stream->GetStream() ? m_stream->GetStream()->Size() : 0;
  int result;
  if (target < 0 || target > size) result = -1;
  else result = emulate ? 0 : m_stream->Seek(static_cast<int>(target), 0);
  if (result == 0) {
    s.framePosition = f;
    s.bytePosition = static_cast<int>(bytePosition);
  }
  return result;
}

int WumNativeSubDecoderPCM::DecodeSegment(int16_t* out, int bytes, int index) {
  SegmentState& s = m_f.slots[index];
  bool emulate = out == nullptr;
  // Only whole frames are delivered: a stereo request for 4098 bytes gives at most 4096.
  int want = bytes - bytes % FrameBytes();
  int delivered = 0;
  int stalledPasses = 0;
  while (delivered < want && s.playState >= PLAY_PLAYING) {
    const AudioSegment* segment = Segment(s.segment);
    if (!segment) {
      Finish(s);
      break;
    }
    if (s.framePosition > s.endPosition) {
      // A pass that yields nothing twice in a row would never end.
      if (++stalledPasses > 2 || !EndOfPass(index, emulate)) {
        if (s.playState >= PLAY_PLAYING) Finish(s);
        break;
      }
      continue;
    }
    // The end position is inclusive: in stereo, end 99 puts the pass end at byte 400, so a slot at
    // byte 300 has room for 100 bytes, or 25 frames.
    int64_t passEnd = static_cast<int64_t>(s.endPosition + 1) * m_blockSize;
    int64_t limit = passEnd < segment->dataSize ? passEnd : segment->dataSize;
    int64_t room = limit - s.bytePosition;
    int toRead = static_cast<int>(room < want - delivered ? room : want - delivered);
    // Data that stops inside a frame is cut back to the last whole one, so 6 bytes left in stereo
    // give 4.
    toRead -= toRead % m_blockSize;
    if (toRead <= 0) {
      Finish(s);  // the segment's data ends before its pass
      break;
    }
    int64_t offset = m_dataOffset + segment->dataOffset + s.bytePosition;
    int n;
    if (emulate) {
      n = Available(offset, toRead);
    } else {
      n = 0;
      // Slots share the stream, so it may stand elsewhere. The seek also repairs the position
      // after a read that ended inside a frame.
      bool there = m_stream->Tell() == offset;
      if (!there && offset <= 0x7FFFFFFF) there = m_stream->Seek(static_cast<int>(offset), 0) == 0;
      if (there) n = m_stream->Read(reinterpret_cast<unsigned char*>(out) + delivered, toRead);
    }
    // A partial frame is dropped and read again: 10 bytes in stereo count as 8, and the next round
    // starts at the ninth.
    n -= n % m_blockSize;
    if (n <= 0) {
      Finish(s);
      break;
    }
    delivered += n;
    s.bytePosition += n;
    s.framePosition = s.bytePosition / m_blockSize;
    stalledPasses = 0;
  }
  return delivered;
}

}  // namespace wum
