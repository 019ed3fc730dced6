/*
 * Holds what both WAVE sub-decoders share: stepping through the data chunks and giving up on bad
 * data.
 */
#include "decoder/WumMSWavSubDecoder.h"

#include "system/Console.h"

namespace wum {

WumMSWavSubDecoder::WumMSWavSubDecoder(StreamCursorInterface* stream, WaveChunk* header)
    : m_stream(stream), m_header(header) {}

// After the last chunk m_current is null, so a further call starts again at the first.
void WumMSWavSubDecoder::GoToNextDataChunk() {
  if (!m_stream || !m_header) return;
  m_current = m_current ? m_current->next : m_header->firstData;
  if (!m_current) {
    m_currentSize = 0;
    return;
  }
  m_stream->Seek(m_current->offset + 8, 0);
  m_currentSize = m_current->size;
  m_bytePosition = 0;
}

void WumMSWavSubDecoder::makeUnusable(const char* why) {
  m_channels = m_sampleRate = m_bitsPerSample = m_frames = 0;
  Console* console = Console::GetInstance();
  if (console) console->Print(2, "Unusable WAV data: %s\n", why);
}

}  // namespace wum
