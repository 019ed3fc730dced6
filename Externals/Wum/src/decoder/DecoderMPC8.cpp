/*
 * Plays Musepack streams by handing libmpcdec a set of callbacks over the engine's stream cursor.
 * The cursor's constructor fills the reader, opens the demuxer and takes the track parameters from
 * it. Decode then pulls one library frame at a time into a float buffer and converts as much as
 * the caller has room for, keeping the rest for the next call. Three counters track the position
 * and go back to 0 together in rewind.
 */
#include "decoder/DecoderMPC8.h"

#include <cstring>

namespace wum {

namespace {

// The constructor stores the stream pointer in data, so the stream must stay alive while the
// demuxer uses it.
StreamCursorInterface* cursorOf(mpc_reader* reader) { return static_cast<StreamCursorInterface*>(reader->data); }

mpc_int32_t mpc_read(mpc_reader* reader, void* buffer, mpc_int32_t size) {
  StreamCursorInterface* s = cursorOf(reader);
  return s ? s->Read(static_cast<unsigned char*>(buffer), size) : 0;
}

mpc_bool_t mpc_seek(mpc_reader* reader, mpc_int32_t offset) {
  StreamCursorInterface* s = cursorOf(reader);
  // The engine's Seek gives 0 on success where the library expects a true value, hence the
  // comparison.
  return s && s->Seek(offset, 0) == 0;
}

mpc_int32_t mpc_tell(mpc_reader* reader) {
  StreamCursorInterface* s = cursorOf(reader);
  return s ? s->Tell() : 0;
}

mpc_int32_t mpc_getsize(mpc_reader* reader) {
  StreamCursorInterface* s = cursorOf(reader);
  return s && s->GetStream() ? s->GetStream()->Size() : 0;
}

mpc_bool_t mpc_canseek(mpc_reader*) { return 1; }

}  // namespace

// With null params the rate stays -1 and the stream's own rate is reported.
DecoderMPC8::DecoderMPC8(const DecoderMPC8Params* params) {
  if (params) m_rate = params->sampleRate;
}

DecoderCursorInterface* DecoderMPC8::CreateNewCursor(StreamCursorInterface* stream) {
  return new DecoderMPC8Cursor(this, stream);
}

DecoderInterface* DecoderMPC8Factory(void* params) { return new DecoderMPC8(static_cast<const DecoderMPC8Params*>(params)); }

DecoderMPC8Cursor::DecoderMPC8Cursor(DecoderMPC8* decoder, StreamCursorInterface* stream)
    : DecoderCursorInterface(decoder, stream) {
  std::memset(&m_reader, 0, sizeof m_reader);
  m_reader.read = mpc_read;
  m_reader.seek = mpc_seek;
  m_reader.tell = mpc_tell;
  m_reader.get_size = mpc_getsize;
  m_reader.canseek = mpc_canseek;
  m_reader.data = stream;
  m_samples = static_cast<float*>(MemAlloc(kSampleBufferBytes));
  // An early return leaves m_params all 0 and m_demux null, which makes Decode give 0 and HasData
  // false.
  if (!m_samples || !stream) return;
  m_demux = mpc_demux_init(&m_reader);
  if (!m_demux) return;
  mpc_streaminfo info;
  mpc_demux_get_info(m_demux, &info);
  int frames = info.samples > 0x7FFFFFFFull ? 0x7FFFFFFF : static_cast<int>(info.samples);
  // The replacement rate changes what is reported; Decode does no resampling.
  int rate = decoder->GetOutputRate() > 0 ? decoder->GetOutputRate() : static_cast<int>(info.sample_freq);
  m_params = TrackParams{static_cast<int>(info.channels), rate, 16, frames};
}

DecoderMPC8Cursor::~DecoderMPC8Cursor() {
  if (m_demux) mpc_demux_exit(m_demux);
  MemFree(m_samples);
}

void DecoderMPC8Cursor::ConvertFloatToShort(const float* in, short* out, int count) {
  for (int i = 0; i < count; ++i) {
    float scaled = in[i] * 32768.0f;
    int value;
    // The limits are tested on the float because converting an out-of-range float to int is
    // undefined. 0.5 becomes 16384, while 1.0 scales to 32768 and is held at 32767.
    if (scaled >= 32767.0f) value = 32767;
    else if (scaled <= -32768.0f) value = -32768;
    else value = static_cast<int>(scaled);
    out[i] = static_cast<short>(value);
  }
}

bool DecoderMPC8Cursor::rewind() {
  if (!m_demux || mpc_demux_seek_sample(m_demux, 0) != MPC_STATUS_OK) return false;
  m_framesDelivered = 0;
  m_bufferFrames = 0;
  m_bufferPosition = 0;
  return true;
}

int DecoderMPC8Cursor::Decode(void* buffer, int bytes) {
  int channels = m_params.channels;
  if (!m_demux || !buffer || channels <= 0 || channels > 2) return 0;
  // Counts whole frames: 10 bytes of stereo make 2 frames, and 8 bytes are written.
  int wanted = bytes / (channels * 2);
  short* out = static_cast<short*>(buffer);
  int written = 0;
  while (written < wanted) {
    if (m_framesDelivered >= m_params.frames) {
      if (!m_loop || !rewind()) break;
      continue;
    }
    if (m_bufferPosition >= m_bufferFrames) {
      mpc_frame_info frame;
      frame.buffer = m_samples;
      // The library marks the end of the stream with bits at -1.
      if (mpc_demux_decode(m_demux, &frame) != MPC_STATUS_OK || frame.bits == -1 || frame.samples == 0) break;
      m_bufferFrames = static_cast<int>(frame.samples);
      m_bufferPosition = 0;
    }
    // If 1152 frames are buffered and 500 are wanted, 500 are copied and 652 wait for the next
    // call.
    int n = m_bufferFrames - m_bufferPosition;
    if (n > wanted - written) n = wanted - written;
    ConvertFloatToShort(m_samples + m_bufferPosition * channels, out + written * channels, n * channels);
    m_bufferPosition += n;
    written += n;
    m_framesDelivered += n;
  }
  return written * channels * 2;
}

int DecoderMPC8Cursor::Seek(unsigned int frame) {
  if (frame != 0) return -1;
  return rewind() ? 0 : -1;
}

// When looping at the end this query also moves the stream, as it rewinds to answer.
bool DecoderMPC8Cursor::HasData() {
  if (!m_streamCursor || !m_demux) return false;
  if (m_framesDelivered < m_params.frames) return true;
  if (!m_loop) return false;
  Seek(0);
  return m_framesDelivered < m_params.frames;
}

}  // namespace wum
