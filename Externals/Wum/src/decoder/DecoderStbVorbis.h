// Ogg Vorbis through the engine's own build of stb_vorbis, read from the stream cursor.
// Only a seek to frame 0 is possible.
#pragma once

#include "decoder/DecoderInterface.h"

struct stb_vorbis;

namespace wum {

class DecoderStbVorbis : public DecoderInterface {
 public:
  DecoderCursorInterface* CreateNewCursor(StreamCursorInterface* stream) override;
  int GetType() override { return 2; }
};

class DecoderStbVorbisCursor : public DecoderCursorInterface {
 public:
  DecoderStbVorbisCursor(DecoderStbVorbis* decoder, StreamCursorInterface* stream);
  ~DecoderStbVorbisCursor() override;
  int Decode(void* buffer, int bytes) override;
  bool HasData() override;
  int Seek(unsigned int frame) override;

 private:
  stb_vorbis* m_handle = nullptr;
  int m_framesDelivered = 0;
};

DecoderInterface* DecoderStbVorbisFactory(void*);

}  // namespace wum
