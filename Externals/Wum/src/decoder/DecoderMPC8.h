// Musepack SV8 through libmpcdec, read from the stream cursor through an mpc_reader.
#pragma once

#include <mpc/mpcdec.h>

#include "decoder/DecoderInterface.h"

namespace wum {

struct DecoderMPC8Params {
  int sampleRate;  // replaces the stream's rate when above 0
};

class DecoderMPC8 : public DecoderInterface {
 public:
  explicit DecoderMPC8(const DecoderMPC8Params* params);
  DecoderCursorInterface* CreateNewCursor(StreamCursorInterface* stream) override;
  int GetType() override { return 3; }
  int GetOutputRate() const { return m_rate; }

 private:
  int m_rate = -1;
};

class DecoderMPC8Cursor : public DecoderCursorInterface {
 public:
  static const int kSampleBufferBytes = MPC_DECODER_BUFFER_LENGTH * 4;

  DecoderMPC8Cursor(DecoderMPC8* decoder, StreamCursorInterface* stream);
  ~DecoderMPC8Cursor() override;
  int Decode(void* buffer, int bytes) override;
  bool HasData() override;
  int Seek(unsigned int frame) override;

  // float x 32768, truncated and saturated.
  static void ConvertFloatToShort(const float* in, short* out, int count);
  static void ConvertFixedToShort(const void*, short*, int) {}

 private:
  bool rewind();

  int m_framesDelivered = 0;
  int m_bufferFrames = 0;
  int m_bufferPosition = 0;
  mpc_demux* m_demux = nullptr;
  mpc_reader m_reader;
  float* m_samples = nullptr;
};

DecoderInterface* DecoderMPC8Factory(void* params);

}  // namespace wum
