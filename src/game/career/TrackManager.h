// The catalogue of the twelve tracks over their ".track" packs: each track's 37
// information integers (id, default state, far clips per device type, the race scene's
// settings), its unlock state and its music.
//
//   TrackManager* tracks = TrackManager::GetInstance();   // made on first use
//   tracks->Init();                                       // once, at Game::Init
//   float farClip = tracks->GetGameplayFarClip(index);
//   strova::io::IReadFile* f = tracks->GetPackFile(index, 3);  ... f->drop();
//   TrackManager::DestroyInstance();                      // the hub's teardown
//
// Indexes and fields that callers got from data are checked: an index outside 0 to 11 or
// a field outside 0 to 36 reads 0 and stores nothing.
#pragma once

#include <cstdint>
#include "core/SAllocator.h"

namespace strova {
namespace io {
class IReadFile;
}
}  // namespace strova

class TrackManager {
 public:
  enum { TRACK_COUNT = 12, INFO_COUNT = 37 };

  struct TrackRecord {
    strova::core::stringc packFile;
    int info[INFO_COUNT] = {};
    int16_t state = 0;
    // The cars' lit stop-light part ("LightsStopOn") shows when braking on this track.
    // The information sub-file carries no field for it, so it is clear until set.
    bool litStopLights = false;
  };

  static TrackManager* GetInstance();
  static void DestroyInstance();
  static TrackManager* PeekInstance();

  void Init();
  int GetTrackCount() const { return TRACK_COUNT; }
  int GetTrackIdxFromId(int trackId) const;
  int GetTrackInfo(int index, int field) const;
  int GetTrackState(int index) const;
  void SetTrackState(int index, int state);
  bool TestTrackState(int index, int state) const { return GetTrackState(index) == state; }
  // 20 + the device type for types 0 to 10, else -1.
  int GetTrackFarClipAttribute() const;
  // The device's gameplay far clip, or the track's own when it is nearer.
  float GetGameplayFarClip(int index) const;
  int GetMapAudioID(int index) const;  // -1 for an id outside 1 to 12
  int GetWelcomeAudioID(int /*index*/) const { return -1; }
  const char* GetTrackFileName(int index) const;
  // The file name without its last dot and what follows; empty for an index outside.
  strova::core::stringc GetTrackPathname(int index) const;
  // The pack positioned at the sub-file; null for a negative number, one the pack's
  // directory does not hold, or a missing pack. The caller drops the reference.
  strova::io::IReadFile* GetPackFile(int index, int subFile);
  void UnlockAll();
  bool HasLitStopLights(int index) const { return ValidIndex(index) && m_tracks[index].litStopLights; }
  void SetLitStopLights(int index, bool lit) {
    if (ValidIndex(index)) m_tracks[index].litStopLights = lit;
  }

 private:
  TrackManager();
  bool ValidIndex(int index) const { return index >= 0 && index < TRACK_COUNT; }
  TrackRecord m_tracks[TRACK_COUNT];
};

extern const char* const TrackFileNames[TrackManager::TRACK_COUNT];
