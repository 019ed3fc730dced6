/*
 * Delivers IMA ADPCM segments by decoding one whole block at a time into the block buffer a slot
 * holds, then copying out the frames asked for. A slot therefore has two positions: the byte
 * position already stands past the decoded block, while the frame position names the next frame to
 * deliver. DecodeSegment drives this, calling DecodeBlock when the buffer runs dry and EndOfPass
 * when the pass is over. The slots share one stream, and a null output runs the same bookkeeping
 * without reading or decoding.
 */
#include <cstring>

#include "system/Console.h"
#include "native/WumNativeSubDecoder.h"

namespace wum {

WumNativeSubDecoderIMAADPCM::WumNativeSubDecoderIMAADPCM(StreamCursorInterface* stream, const NativeMusic* music,
                                                         NativePlaylistsManager* playlists)
    : WumNativeSubDecoder(stream, music, playlists) {
  Console* console = Console::GetInstance();
  // Eight channels is the size of m_states, and a block must at least hold its four header bytes
  // per channel.
  bool usable = m_channels > 0 && m_channels <= 8 && m_sampleRate > 0 && m_blockSize >= 4 * m_channels;
  if (usable) {
    // The header gives one frame and each further byte two samples: a stereo block of 72 bytes
    // holds (72 - 8) * 2 / 2 + 1 = 65 frames. Those need 260 bytes, within the 288 allocated
    // below.
    m_samplesPerBlock = ((m_blockSize - 4 * m_channels) * 2) / m_channels + 1;
    if (((m_blockSize - 4 * m_channels) * 2) % m_channels != 0 && console)
      console->Print(3, "Block size of adpcm is not compatible with %d channels, may cause seek issues\n", m_channels);
    for (int i = 0; i < 3 && usable; ++i) {
      m_decoded[i] = static_cast<int16_t*>(MemAlloc(static_cast<size_t>(m_blockSize) * 4));
      usable = m_decoded[i] != nullptr;
    }
    m_read = static_cast<unsigned char*>(MemAlloc(static_cast<size_t>(m_blockSize)));
    usable = usable && m_read;
  }
  if (!usable) {
    if (console) console->Print(2, "Unusable music format: %d channels, block size %d\n", m_channels, m_blockSize);
    // Zero channels makes IsUsable() false. Check that before decoding, because FrameBytes() is
    // then 0 and DecodeSegment divides by it.
    m_channels = m_sampleRate = m_bitsPerSample = 0;
  }
}

WumNativeSubDecoderIMAADPCM::~WumNativeSubDecoderIMAADPCM() {
  for (int16_t* buffer : m_decoded) MemFree(buffer);
  MemFree(m_read);
}

void WumNativeSubDecoderIMAADPCM::Reset() { WumNativeSubDecoder::Reset(); }

void WumNativeSubDecoderIMAADPCM::SetState(const NativeSubDecoderState& state) {
  WumNativeSubDecoder::SetState(state);
  // The block buffers hold whatever was decoded last: decode again where each slot is.
  for (SegmentState& s : m_f.slots) {
    // Only the flag is set here; the block is read when DecodeSegment next runs for the slot.
    if (s.segment >= 0 && s.playState >= PLAY_PLAYING) s.refill = true;
  }
}

// Gives the start of the block that holds the frame, since decoding can only begin there. With 65
// frames in 72 bytes, frame 100 gives 72.
int WumNativeSubDecoderIMAADPCM::GetBytePositionFromSampleOffset(int frames) const {
  if (m_samplesPerBlock <= 0) return 0;
  return static_cast<int>(static_cast<int64_t>(frames / m_samplesPerBlock) * m_blockSize);
}

// Hands out the first free buffer, marked empty so that the first decode fetches a block. With all
// three taken the result is -1, and a slot left with that finishes in DecodeSegment.
int WumNativeSubDecoderIMAADPCM::GetDecodingBuffer() {
  for (int i = 0; i < 3; ++i) {
    if (!m_f.buffers[i].inUse) {
      m_f.buffers[i] = DecodingBufferInfo{true, 0, 0};
      return i;
    }
  }
  return -1;
}

void WumNativeSubDecoderIMAADPCM::ReleaseDecodingBuffer(int index) {
  if (index < 0 || index >= 3) return;
  m_f.buffers[index] = DecodingBufferInfo();
}

// Decodes the block at the slot's byte position and moves that position past it. Returns the frame
// count, or 0 with the buffer left empty when there is no data. The frame position is left to the
// callers.
int WumNativeSubDecoderIMAADPCM::DecodeBlock(int index, bool emulate) {
  SegmentState& s = m_f.slots[index];
  const AudioSegment* segment = Segment(s.segment);
  int b = s.decodingBuffer;
  if (!segment || b < 0 || b >= 3) return 0;
  DecodingBufferInfo& info = m_f.buffers[b];
  info.frames = 0;
  info.readPosition = 0;
  // Must be taken before the byte position advances, or it would name the following block.
  int blockStart = (s.bytePosition / m_blockSize) * m_samplesPerBlock;
  int left = segment->dataSize - s.bytePosition;
  int want = m_blockSize < left ? m_blockSize : left;
  if (want <= 0) return 0;
  int64_t offset = m_dataOffset + segment->dataOffset + s.bytePosition;
  int n;
  if (emulate) {
    n = Available(offset, want);
  } else {
    n = 0;
    // Another slot may have moved the shared stream since this one last read, so its position is
    // checked each time.
    bool there = m_stream->Tell() == offset;
    if (!there && offset <= 0x7FFFFFFF) there = m_stream->Seek(static_cast<int>(offset), 0) == 0;
    if (there) n = m_stream->Read(m_read, want);
  }
  if (n <= 0) return 0;
  s.bytePosition += n;
  // Keeps padding in the last block from being played: with 65 frames per block and a 100-frame
  // segment, the second block yields 35.
  int cap = segment->frames - blockStart;
  int maxFrames = m_samplesPerBlock < cap ? m_samplesPerBlock : cap;
  if (maxFrames <= 0) return 0;
  int frames;
  if (emulate) {
    // Counts the frames from the byte count alone, under the same cap, so emulation moves as far
    // as real decoding.
    frames = AdpcmDecoder::FramesInBlock(n, m_channels);
    if (frames > maxFrames) frames = maxFrames;
  } else {
    frames = AdpcmDecoder::DecodeBlock(m_read, n, m_channels, m_states, m_decoded[b], maxFrames);
  }
  info.frames = frames;
  return frames;
}

// Rebuilds the buffer from the frame position alone: frame 100 with 65 per block decodes block 1
// and resumes at its frame 35.
void WumNativeSubDecoderIMAADPCM::SetDecodingBufferToSegmentPosition(int index, bool emulate) {
  SegmentState& s = m_f.slots[index];
  if (s.decodingBuffer < 0 || m_samplesPerBlock <= 0) return;
  int block = s.framePosition / m_samplesPerBlock;
  s.bytePosition = block * m_blockSize;
  DecodeBlock(index, emulate);
  DecodingBufferInfo& info = m_f.buffers[s.decodingBuffer];
  info.readPosition = s.framePosition - block * m_samplesPerBlock;
  if (info.readPosition > info.frames) info.readPosition = info.frames;
}

// Moves a slot to a frame, -1 meaning its start position, and decodes the block there at once. The
// range checks also run when emulating. The frame just past the segment's last is accepted.
int WumNativeSubDecoderIMAADPCM::SeekSlot(int frame, int index, bool emulate) {
  SegmentState& s = m_f.slots[index];
  const AudioSegment* segment = Segment(s.segment);
  if (!segment || m_samplesPerBlock <= 0) return -1;
  int f = frame == -1 ? s.startPosition : frame;
  if (f > segment->frames || f < 0) {
    if (!emulate) {
      Console* console = Console::GetInstance();
      if (console) console->Print(3, "Decoder seek failed : position is outside stream\n");
    }
    return -1;
  }
  int block = f / m_samplesPerBlock;
  int64_t bytePosition = static_cast<int64_t>(block) * m_blockSize;
  int64_t target = m_dataOffset + segment->dataOffset + bytePosition;
  int size = m_stream && m_stream->GetStream() ? m_stream->GetStream()->Size() : 0;
  if (target < 0 || target > size) return -1;
  if (!emulate && m_stream->Seek(static_cast<int>(target), 0) != 0) return -1;
  s.bytePosition = static_cast<int>(bytePosition);
  s.framePosition = f;
  s.refill = false;
  DecodeBlock(index, emulate);
  if (s.decodingBuffer >= 0) {
    DecodingBufferInfo& info = m_f.buffers[s.decodingBuffer];
    // Skips the frames of the block that lie before the target; the clamp leaves a short or empty
    // block as used up.
    info.readPosition = f - block * m_samplesPerBlock;
    if (info.readPosition > info.frames) info.readPosition = info.frames;
  }
  return 0;
}

int WumNativeSubDecoderIMAADPCM::DecodeSegment(int16_t* out, int bytes, int index) {
  SegmentState& s = m_f.slots[index];
  bool emulate = out == nullptr;
  int wanted = bytes / FrameBytes();
  int got = 0;
  if (s.refill) {
    SetDecodingBufferToSegmentPosition(index, emulate);
    s.refill = false;
  }
  // Counts passes that ended without a frame between them. The third in a row finishes the slot,
  // so an empty loop range cannot spin forever.
  int stalledPasses = 0;
  while (got < wanted && s.playState >= PLAY_PLAYING) {
    if (s.framePosition > s.endPosition) {
      if (++stalledPasses > 2 || !EndOfPass(index, emulate)) {
        if (s.playState >= PLAY_PLAYING) Finish(s);
        break;
      }
      if (s.refill) {
        SetDecodingBufferToSegmentPosition(index, emulate);
        s.refill = false;
      }
      continue;
    }
    int b = s.decodingBuffer;
    if (b < 0 || b >= 3) {
      Finish(s);
      break;
    }
    DecodingBufferInfo& info = m_f.buffers[b];
    if (info.readPosition >= info.frames) {
      if (DecodeBlock(index, emulate) == 0) {
        Finish(s);
        break;
      }
    }
    int n = wanted - got;
    // The end position is itself played, hence the + 1: at frame 65 with end 99, 35 frames remain.
    int toEnd = s.endPosition + 1 - s.framePosition;
    if (n > toEnd) n = toEnd;
    if (n > info.frames - info.readPosition) n = info.frames - info.readPosition;
    if (n <= 0) {
      Finish(s);
      break;
    }
    if (out)
      std::memcpy(out + got * m_channels, m_decoded[b] + info.readPosition * m_channels,
                  static_cast<size_t>(n) * m_channels * sizeof(int16_t));
    info.readPosition += n;
    s.framePosition += n;
    got += n;
    stalledPasses = 0;
  }
  return got * FrameBytes();
}

}  // namespace wum
