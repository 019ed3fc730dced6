// Raw PCM whose format the caller states.
#pragma once

#include "decoder/DecoderInterface.h"

namespace wum {

// The parameters live in the inherited m_params, and each new cursor copies them.
class DecoderRaw : public DecoderInterface {
 public:
  explicit DecoderRaw(const TrackParams* params);
  DecoderCursorInterface* CreateNewCursor(StreamCursorInterface* stream) override;
  int GetType() override { return 0; }
  // Gives the address of the live parameters: a write through it affects cursors created later,
  // while existing ones keep their copy.
  void* GetParam() override { return &m_params; }
  const TrackParams& GetTrackParams() const { return m_params; }
};

class DecoderRawCursor : public DecoderCursorInterface {
 public:
  DecoderRawCursor(DecoderRaw* decoder, StreamCursorInterface* stream);
  int Decode(void* buffer, int bytes) override;
  int DecodeRef(void*& buffer, int bytes) override;
  bool HasData() override;
  int Seek(unsigned int frame) override;
  // Follows the stream cursor's answer, the same one DecodeRef tests before choosing ReadRef.
  bool AllowBufferReference() override;
};

DecoderInterface* DecoderRawFactory(void* params);

}  // namespace wum
