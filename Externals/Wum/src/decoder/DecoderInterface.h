// Decoders turn a stream into 16-bit (or 8-bit for such WAVs) interleaved PCM. A decoder
// holds what all plays of one source share (a parsed header); each play gets its own
// cursor over its own stream cursor, which decodes on demand, seeks by sample frame and
// loops.
//
// Types: 0 raw (DecoderRaw), 1 RIFF WAVE (DecoderMSWav), 2 Ogg Vorbis (DecoderStbVorbis),
// 3 Musepack SV8 (DecoderMPC8), 4 interactive music (DecoderNative).
//
// A cursor whose parameters are all 0 could not start: the source is unusable.
#pragma once

#include "system/WumMemory.h"
#include "files/StreamInterface.h"

namespace wum {

struct TrackParams {
  int channels;
  int sampleRate;
  int bitsPerSample;
  int frames;
};

class DecoderCursorInterface;

class DecoderInterface : public WumObject {
 public:
  virtual ~DecoderInterface() {}
  virtual void Init() {}
  virtual void Shutdown() {}
  virtual DecoderCursorInterface* CreateNewCursor(StreamCursorInterface* stream) = 0;
  virtual void DestroyCursor(DecoderCursorInterface* cursor);
  virtual int GetType() = 0;
  virtual void* GetParam() { return nullptr; }

 protected:
  TrackParams m_params{0, 0, 0, 0};
};

class DecoderCursorInterface : public WumObject {
 public:
  DecoderCursorInterface(DecoderInterface* decoder, StreamCursorInterface* stream)
      : m_decoder(decoder), m_streamCursor(stream) {}
  virtual ~DecoderCursorInterface() {}
  virtual void Init() {}
  virtual void Shutdown() {}
  virtual int Decode(void* buffer, int bytes) = 0;
  virtual int DecodeRef(void*& buffer, int bytes) { return Decode(buffer, bytes); }
  virtual bool HasData() = 0;
  virtual void Reset() { Seek(0); }
  virtual int GetRewindLimit() { return 0; }
  virtual void Rewind(int) {}
  virtual int Seek(unsigned int frame) = 0;
  virtual void SetLoop(bool loop) { m_loop = loop; }
  virtual StreamCursorInterface* GetStreamCursor() { return m_streamCursor; }
  virtual bool AllowBufferReference() { return false; }

  const TrackParams& GetTrackParams() const { return m_params; }

 protected:
  TrackParams m_params{0, 0, 0, 0};
  DecoderInterface* m_decoder;
  StreamCursorInterface* m_streamCursor;
  bool m_loop = false;
};

// The notice of a seek past the end of the data (level 4).
void LogSeekOutside();

}  // namespace wum
