// The interactive-music container (".wmn", magic "WumN"): segments cut from one block of
// PCM or IMA ADPCM audio, their cue points, playlists of sequential and weighted random
// groups, named music states that select playlists, and transition rules between states.
//
// The first cursor parses the file into the decoder's tables; every cursor owns its own
// copy of the playlists and a segment player, and keeps two snapshots of the player (the
// older and the newer, about one second apart) so that the engine can take back decoded
// audio (Rewind) without keeping it. A rewind never crosses a state change.
//
// Malformed files (records over or under their sizes, indexes outside their tables,
// chunks out of order, cues outside their segment, random groups without weight) are
// refused with a log line and never played.
#pragma once

#include "system/Mutex.h"
#include "decoder/DecoderInterface.h"
#include "native/NativeMusic.h"
#include "native/WumNativeSubDecoder.h"

namespace wum {

class DecoderNative : public DecoderInterface {
 public:
  DecoderCursorInterface* CreateNewCursor(StreamCursorInterface* stream) override;
  int GetType() override { return 4; }
  void* GetParam() override { return nullptr; }

  ~DecoderNative() override;
  NativeMusic* m_music = nullptr;  // null until the first cursor parsed the file
  bool m_notParsed = true;
};

class DecoderNativeCursor : public DecoderCursorInterface {
 public:
  DecoderNativeCursor(DecoderNative* decoder, StreamCursorInterface* stream);
  ~DecoderNativeCursor() override;

  int Decode(void* buffer, int bytes) override;
  bool HasData() override;
  void Reset() override;
  int GetRewindLimit() override;
  void Rewind(int bytes) override;
  int Seek(unsigned int frame) override;
  void SetLoop(bool loop) override;

  void SetInteractiveMusicState(const char* name);
  int GetStateIndex();
  bool ParseFile();
  void SetImplicitSegmentCues();

  WumNativeSubDecoder* GetPlayer() const { return m_player; }

 private:
  bool parseChunks(NativeMusic& music, const unsigned char* area, int size);
  bool validate(NativeMusic& music);
  void takeSnapshot();
  void replay(long long bytes);
  WVector<int32_t> m_elementPositions;  // (playlist, position) pairs met while parsing

  DecoderNative* m_native;
  NativeMusic* m_music = nullptr;
  NativePlaylistsManager* m_playlists = nullptr;
  WumNativeSubDecoder* m_player = nullptr;
  NativeSubDecoderState* m_older = nullptr;
  NativeSubDecoderState* m_newer = nullptr;
  long long m_sinceOlder = 0, m_sinceNewer = 0, m_sinceStateChange = 0;
  // Order of the events: a state change is more recent than a snapshot taken earlier,
  // even when no byte was decoded between them.
  long long m_olderSerial = -1, m_newerSerial = -1, m_stateChangeSerial = -1, m_serial = 0;
  long long m_period = 0;
  long long m_calls = 0;
  int m_callBytes = 0;  // the size of the last Decode call: rewinds replay in such steps
  WVector<int> m_queue;
  Mutex m_queueMutex;
};

DecoderInterface* DecoderNativeFactory(void*);

}  // namespace wum
