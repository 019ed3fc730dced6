// The two ways a WAVE file's data is decoded: linear PCM and IMA ADPCM.
#pragma once

#include "decoder/AdpcmDecoder.h"
#include "decoder/WaveChunk.h"
#include "files/StreamInterface.h"

namespace wum {

// Base for decoding the payload of the listed data chunks, with the position kept as a current
// node plus a byte count inside it. A null m_current stands for both "not started" and "past the
// last chunk"; m_currentSize is 0 in both cases.
class WumMSWavSubDecoder : public WumObject {
 public:
  // Keeps both pointers without owning them, so the stream and header must outlive the object.
  WumMSWavSubDecoder(StreamCursorInterface* stream, WaveChunk* header);
  virtual ~WumMSWavSubDecoder() {}
  virtual int Decode(void* buffer, int bytes) = 0;
  virtual int Seek(unsigned int frame) = 0;
  virtual bool HasData() = 0;
  void GoToNextDataChunk();

  void SetLoop(bool loop) { m_loop = loop; }
  // The cursor reads these four values once, right after construction, so later changes do not
  // reach its track parameters.
  int GetChannels() const { return m_channels; }
  int GetSampleRate() const { return m_sampleRate; }
  int GetBitsPerSample() const { return m_bitsPerSample; }
  int GetFrames() const { return m_frames; }

 protected:
  // Zeroes the four track values, which the cursor then passes on as the sign of an unusable
  // source.
  void makeUnusable(const char* why);

  StreamCursorInterface* m_stream;
  WaveChunk* m_header;
  DataNode* m_current = nullptr;
  int m_channels = 0;
  int m_sampleRate = 0;
  int m_bitsPerSample = 0;
  int m_frames = 0;
  // Goes back to 0 when a chunk is entered, but keeps its value when the list runs out.
  int m_bytePosition = 0;
  int m_currentSize = 0;
  bool m_loop = false;
};

class WumMSWavSubDecoderPCM : public WumMSWavSubDecoder {
 public:
  WumMSWavSubDecoderPCM(StreamCursorInterface* stream, WaveChunk* header);
  int Decode(void* buffer, int bytes) override;
  int Seek(unsigned int frame) override;
  bool HasData() override;

 private:
  int m_frameSize = 0;
  int m_blockAlign = 0;
  int m_framesDelivered = 0;
};

class WumMSWavSubDecoderIMAADPCM : public WumMSWavSubDecoder {
 public:
  WumMSWavSubDecoderIMAADPCM(StreamCursorInterface* stream, WaveChunk* header);
  ~WumMSWavSubDecoderIMAADPCM() override;
  int Decode(void* buffer, int bytes) override;
  int Seek(unsigned int frame) override;
  bool HasData() override;

  int GetSamplesPerBlock() const { return m_samplesPerBlock; }

 private:
  int DecodeBlock();
  // False once the chunks have run out, since m_currentSize is then 0.
  bool dataLeft() const { return m_readCount < m_currentSize; }

  // AdpcmDecoder::DecodeBlock writes one state per channel without knowing this size, so it must
  // not be given more than 8 channels.
  AdpcmState m_states[8];
  int16_t* m_decoded = nullptr;
  int m_samplesPerBlock = 0;
  int m_readCount = 0;
  int m_payloadOffset = 0;
  int m_blockFrames = 0;
  int m_blockPosition = 0;
  int m_framesDelivered = 0;
  unsigned char* m_raw = nullptr;
  int m_blockAlign = 0;
};

}  // namespace wum
