// The segment player behind an interactive-music cursor: it turns the container's
// states, playlists, segments, cues and rules into one stream of 16-bit samples. Up to
// three segments sound at once: the current one (slot 0), the old one handing over to
// it (slot 1) and a dying one being silenced (slot 2). Mixing is integer only: 32-bit
// accumulators, gains in 2.30 fixed point. Every decoding step has an emulated form that
// moves all positions exactly as the real one without producing samples, so a restored
// snapshot can be brought forward to any byte position.
#pragma once

#include <cstdint>

#include "system/WumMemory.h"
#include "files/StreamInterface.h"
#include "decoder/AdpcmDecoder.h"
#include "decoder/DecoderInterface.h"
#include "native/NativeMusic.h"

namespace wum {

enum SlotRole : int { ROLE_CURRENT = 1, ROLE_OLD = 2, ROLE_DYING = 3 };
enum PlayState : int { PLAY_CUT = 0, PLAY_FINISHED = 1, PLAY_IDLE = 2, PLAY_PLAYING = 3, PLAY_LAST_PASS = 4 };

struct SegmentState {
  int segment = -1;
  int role = ROLE_CURRENT;
  int bytePosition = 0;
  int framePosition = 0;
  int startPosition = 0;
  int endPosition = 0;
  int loopCount = 1;
  int loopsRemaining = 1;
  int postExit = 0;
  int playState = PLAY_IDLE;
  int delay = 0;
  int fadeLength = 0;
  int fadeRemaining = 0;
  int fadeStep = 0;
  int gain = 0;  // 0x40000000 = 1.0; 0 with no fade
  int decodingBuffer = -1;
  bool refill = false;
};

// IMA ADPCM block buffer bookkeeping (the samples themselves are never saved).
struct DecodingBufferInfo {
  bool inUse = false;
  int frames = 0;
  int readPosition = 0;
};

// Everything the player changes while it plays.
struct PlayerFields {
  int stateBefore = -1, previousState = -1, requestedState = -1;
  int playlistBefore = -1, playingPlaylist = -1, destinationPlaylist = -1;
  bool resetDestination = true;
  PlaylistElement elementBefore, playingElement, nextElement;
  int previousRule = -1, currentRule = -1;
  int slotCount = 0;
  SegmentState slots[3];
  int switchPoint = -1;
  int switchOffset = 0;
  bool hasData = true;
  DecodingBufferInfo buffers[3];
};

class NativeSubDecoderState : public WumObject {
 public:
  explicit NativeSubDecoderState(const NativePlaylistsManager& playlists) : m_playlists(playlists) {}
  PlayerFields m_fields;
  NativePlaylistsManager m_playlists;
  bool m_valid = false;
};
class NativeSubDecoderPCMState : public NativeSubDecoderState {
 public:
  using NativeSubDecoderState::NativeSubDecoderState;
};
class NativeSubDecoderIMAADPCMState : public NativeSubDecoderState {
 public:
  using NativeSubDecoderState::NativeSubDecoderState;
};

class WumNativeSubDecoder : public WumObject {
 public:
  static const int kUnity = 0x40000000;

  WumNativeSubDecoder(StreamCursorInterface* stream, const NativeMusic* music, NativePlaylistsManager* playlists);
  virtual ~WumNativeSubDecoder() {}

  virtual bool HasData() { return m_f.hasData; }
  virtual int Seek(unsigned int) { return 0; }
  virtual void Reset();

  void SetState(int state);
  int Decode(void* buffer, int bytes);
  int EmulateDecode(int bytes);
  virtual void GetState(NativeSubDecoderState& state);
  virtual void SetState(const NativeSubDecoderState& state);

  TrackParams GetTrackParams() const { return TrackParams{m_channels, m_sampleRate, m_bitsPerSample, 0}; }
  int GetChannels() const { return m_channels; }
  int GetSampleRate() const { return m_sampleRate; }
  int GetBitsPerSample() const { return m_bitsPerSample; }
  bool IsUsable() const { return m_channels > 0; }
  const PlayerFields& Fields() const { return m_f; }

  static void Clean();

 protected:
  // Decoding operations of the format; `out` null means emulate (no samples).
  virtual int DecodeSegment(int16_t* out, int bytes, int slot) = 0;
  virtual int GetBytePositionFromSampleOffset(int frames) const = 0;
  virtual int GetDecodingBuffer() { return -1; }
  virtual void ReleaseDecodingBuffer(int) {}
  virtual int SeekSlot(int frame, int slot, bool emulate) = 0;

  int DecodeCurrentSegmentWithOffset(int16_t* out, int bytes);

  // Called by the format's DecodeSegment when a slot's frame position passed its end
  // position; gives false when the slot cannot go on.
  bool EndOfPass(int slot, bool emulate);

  const AudioSegment* Segment(int index) const;
  int Cue(int segment, int index) const;
  int EntryCue(int segment) const { return Cue(segment, 1); }
  int ExitCue(int segment) const { return Cue(segment, 2); }
  int LastCue(int segment) const;
  void Finish(SegmentState& slot) { slot.playState = PLAY_FINISHED; }
  // Bytes of the stream present from `offset` on (bounded by `want`).
  int Available(int64_t offset, int want) const;
  int FrameBytes() const { return m_channels * 2; }

  StreamCursorInterface* m_stream;
  const NativeMusic* m_music;
  NativePlaylistsManager* m_playlists;
  int m_formatTag, m_channels, m_sampleRate, m_blockSize, m_bitsPerSample;
  int64_t m_dataOffset;
  PlayerFields m_f;

 private:
  void InterpretTransitionRule(const TransitionRule& rule);
  void UpdateSegmentsStates();
  void ApplyTransitionRule(const TransitionRule& rule);
  bool CurrentSlotReallyStarted() const;
  bool IsExtraSegmentNeeded(const TransitionRule* rule) const;
  void SetUpCurrentSlot(const TransitionRule* rule, bool extraSlot);
  SegmentState SetUpOldSlot(const SegmentState& current, const TransitionRule* rule) const;
  SegmentState SetUpDyingSlot(const SegmentState& old, const TransitionRule* rule) const;
  void CutSlot(SegmentState& slot);
  void AssignBuffers();
  int DecodeStep(int16_t* out, int bytes);
  int MixMultipleSegments(int16_t* out, int bytes);
  void MixSegmentInBuffer(const int16_t* samples, int frames, SegmentState& slot, int32_t* acc);
  int Frames(float seconds) const;
  int EndLimit(const SegmentState& slot, bool postExit) const;

  static int32_t* s_mix;
  static size_t s_mixCapacity;
};

// 16-bit linear PCM segments.
class WumNativeSubDecoderPCM : public WumNativeSubDecoder {
 public:
  WumNativeSubDecoderPCM(StreamCursorInterface* stream, const NativeMusic* music, NativePlaylistsManager* playlists);

 protected:
  int DecodeSegment(int16_t* out, int bytes, int slot) override;
  int GetBytePositionFromSampleOffset(int frames) const override;
  int SeekSlot(int frame, int slot, bool emulate) override;
};

// IMA ADPCM segments in the WAVE block layout; one block buffer per playing slot.
class WumNativeSubDecoderIMAADPCM : public WumNativeSubDecoder {
 public:
  WumNativeSubDecoderIMAADPCM(StreamCursorInterface* stream, const NativeMusic* music,
                              NativePlaylistsManager* playlists);
  ~WumNativeSubDecoderIMAADPCM() override;
  void Reset() override;
  void SetState(const NativeSubDecoderState& state) override;
  using WumNativeSubDecoder::SetState;
  int GetSamplesPerBlock() const { return m_samplesPerBlock; }

 protected:
  int DecodeSegment(int16_t* out, int bytes, int slot) override;
  int GetBytePositionFromSampleOffset(int frames) const override;
  int GetDecodingBuffer() override;
  void ReleaseDecodingBuffer(int index) override;
  int SeekSlot(int frame, int slot, bool emulate) override;

 private:
  int DecodeBlock(int slot, bool emulate);
  void SetDecodingBufferToSegmentPosition(int slot, bool emulate);

  int m_samplesPerBlock = 0;
  int16_t* m_decoded[3] = {nullptr, nullptr, nullptr};
  unsigned char* m_read = nullptr;
  AdpcmState m_states[8];
};

}  // namespace wum
