/*
 * Decodes Ogg Vorbis by passing the stream cursor to stb_vorbis in place of a FILE. The
 * constructor opens the handle and reads the track parameters; without a handle they stay 0 and
 * the other calls fail or give nothing. Decode counts the frames delivered, and HasData compares
 * that count with the stream's length, so a rewind must reset both the library and the count.
 */
#include "decoder/DecoderStbVorbis.h"

#include <cstdio>

#include "system/Console.h"

#define STB_VORBIS_HEADER_ONLY
#include "decoder/StbVorbisNames.h"
#include <stb/stb_vorbis.h>

namespace wum {

namespace {
// The engine's stb_vorbis build reads a stream cursor where its declarations say FILE.
FILE* asLibraryFile(StreamCursorInterface* stream) { return reinterpret_cast<FILE*>(stream); }
}  // namespace

DecoderCursorInterface* DecoderStbVorbis::CreateNewCursor(StreamCursorInterface* stream) {
  return new DecoderStbVorbisCursor(this, stream);
}

DecoderInterface* DecoderStbVorbisFactory(void*) { return new DecoderStbVorbis(); }

DecoderStbVorbisCursor::DecoderStbVorbisCursor(DecoderStbVorbis* decoder, StreamCursorInterface* stream)
    : DecoderCursorInterface(decoder, stream) {
  int error = 0;
  // The 0 tells the library not to close the stream with the handle, as the cursor does not own
  // it.
  if (stream) m_handle = stb_vorbis_open_file(asLibraryFile(stream), 0, &error, nullptr);
  if (!m_handle) {
    Console* console = Console::GetInstance();
    if (console) console->Print(3, "Could not open vorbis stream, error %d\n", error);
    return;
  }
  stb_vorbis_info info = stb_vorbis_get_info(m_handle);
  unsigned length = stb_vorbis_stream_length_in_samples(m_handle);
  m_params = TrackParams{info.channels, static_cast<int>(info.sample_rate), 16,
                         length > 0x7FFFFFFFu ? 0x7FFFFFFF : static_cast<int>(length)};
}

DecoderStbVorbisCursor::~DecoderStbVorbisCursor() {
  if (m_handle) stb_vorbis_close(m_handle);
}

int DecoderStbVorbisCursor::Decode(void* buffer, int bytes) {
  if (!m_handle || !buffer || m_params.channels <= 0 || bytes <= 0) return 0;
  short* out = static_cast<short*>(buffer);
  int shorts = bytes / 2;
  // The library takes room in shorts but returns frames per channel: 4096 bytes are 2048 shorts,
  // at most 1024 stereo frames.
  int frames = stb_vorbis_get_samples_short_interleaved(m_handle, m_params.channels, out, shorts);
  if (frames < 0) frames = 0;
  m_framesDelivered += frames;
  // The rewind prepares the next call; this one is not topped up from the start, so it can return
  // less than was asked.
  if ((frames == 0 || m_framesDelivered >= m_params.frames) && m_loop) Seek(0);
  return frames * m_params.channels * 2;
}

int DecoderStbVorbisCursor::Seek(unsigned int frame) {
  if (frame == 0) {
    if (!m_handle) return -1;
    stb_vorbis_seek_start(m_handle);
    m_framesDelivered = 0;
    return 0;
  }
  // Any other frame fails and leaves the position as it was.
  WUM_ASSERT_REPORT("Vorbis decoder can only seek to 0\n");
  if (frame > static_cast<unsigned>(m_params.frames)) LogSeekOutside();
  return -1;
}

bool DecoderStbVorbisCursor::HasData() {
  if (!m_streamCursor || !m_handle) return false;
  if (m_framesDelivered < m_params.frames) return true;
  if (!m_loop) return false;
  // Asking for data at the end of a looping stream rewinds it.
  Seek(0);
  return m_framesDelivered < m_params.frames;
}

}  // namespace wum
