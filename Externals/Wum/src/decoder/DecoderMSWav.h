// RIFF WAVE files with format tag 1 (PCM) or 17 (IMA ADPCM). The first cursor parses the
// header (every data chunk is listed; sizes are cut to the bytes the file holds); later
// cursors reuse it.
#pragma once

#include "decoder/DecoderInterface.h"
#include "decoder/WaveChunk.h"
#include "decoder/WumMSWavSubDecoder.h"

namespace wum {

class DecoderMSWav : public DecoderInterface {
 public:
  ~DecoderMSWav() override;
  DecoderCursorInterface* CreateNewCursor(StreamCursorInterface* stream) override;
  int GetType() override { return 1; }

  WaveChunk m_header;
  bool m_needsParse = true;
};

class DecoderMSWavCursor : public DecoderCursorInterface {
 public:
  DecoderMSWavCursor(DecoderMSWav* decoder, StreamCursorInterface* stream);
  ~DecoderMSWavCursor() override;
  int Decode(void* buffer, int bytes) override;
  bool HasData() override;
  int Seek(unsigned int frame) override;
  void SetLoop(bool loop) override;

  WumMSWavSubDecoder* GetSubDecoder() const { return m_sub; }

 private:
  bool ParseFile();

  WaveChunk* m_header;
  WumMSWavSubDecoder* m_sub = nullptr;
};

DecoderInterface* DecoderMSWavFactory(void*);

}  // namespace wum
