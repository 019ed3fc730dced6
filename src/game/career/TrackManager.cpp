/*
 * Loads every track's integers from its pack and answers queries from that copy. Init must run
 * before ids can be looked up, since the records start out zeroed. Callers hold a track id or a
 * catalogue index; GetTrackIdxFromId turns the first into the second, and the other lookups take
 * the index. Unlock states start from the pack data and then change only in memory here.
 */
#include "game/career/TrackManager.h"
#include "core/SAllocator.h"

#include <algorithm>

#include "game/data/PackFile.h"
#include "io/IReadFile.h"
#include "platform/hub/DeviceConfig.h"
#include "platform/hub/Game.h"

const char* const TrackFileNames[TrackManager::TRACK_COUNT] = {
    "Alps.track",   "Bahamas.track", "CapeTown.track",   "Havana.track",  "Iceland.track",  "LA.track",
    "Monaco.track", "Moscow.track",  "NewOrleans.track", "NewYork.track", "Shanghai.track", "Tokyo.track",
};

namespace {

// Music by track id 1 to 12.
const int kTrackMusic[TrackManager::TRACK_COUNT] = {102, 109, 101, 104, 106, 103, 105, 108, 112, 111, 107, 110};

TrackManager* s_instance = nullptr;

}  // namespace

TrackManager::TrackManager() {
  for (int i = 0; i < TRACK_COUNT; ++i) m_tracks[i].packFile = TrackFileNames[i];
}

TrackManager* TrackManager::GetInstance() {
  if (!s_instance) s_instance = new TrackManager();
  return s_instance;
}

void TrackManager::DestroyInstance() {
  delete s_instance;
  s_instance = nullptr;
}

// Unlike GetInstance it creates nothing, so it gives null before first use and after
// DestroyInstance.
TrackManager* TrackManager::PeekInstance() { return s_instance; }

void TrackManager::Init() {
  for (int i = 0; i < TRACK_COUNT; ++i) {
    TrackRecord& track = m_tracks[i];
    track.packFile = TrackFileNames[i];
    // Cleared first so that a track whose pack does not open reads as zeros, state 0 included, and
    // not as values from an earlier Init.
    std::fill(track.info, track.info + INFO_COUNT, 0);
    if (strova::io::IReadFile* file = GetPackFile(i, 0)) {
      ReadPackInfo(file, track.info, INFO_COUNT);
      file->drop();
    }
    // Field 10 holds the default state. Running Init again therefore discards state changes made
    // since.
    track.state = static_cast<int16_t>(track.info[10] & 0xFFFF);
  }
}

int TrackManager::GetTrackIdxFromId(int trackId) const {
  for (int i = 0; i < TRACK_COUNT; ++i) {
    if (m_tracks[i].info[0] == trackId) return i;
  }
  return -1;
}

int TrackManager::GetTrackInfo(int index, int field) const {
  if (!ValidIndex(index) || field < 0 || field >= INFO_COUNT) return 0;
  return m_tracks[index].info[field];
}

int TrackManager::GetTrackState(int index) const { return ValidIndex(index) ? m_tracks[index].state : 0; }

void TrackManager::SetTrackState(int index, int state) {
  if (ValidIndex(index)) m_tracks[index].state = static_cast<int16_t>(state & 0xFFFF);
}

int TrackManager::GetTrackFarClipAttribute() const {
  const int type = DeviceConfig::s_DeviceType;
  // Type 3 reads field 23; the highest type reads field 30, still inside the 37 fields.
  return type >= 0 && type <= 10 ? 20 + type : -1;
}

float TrackManager::GetGameplayFarClip(int index) const {
  const float device = DeviceConfig::s_GameplayFarClip;
  const int field = GetTrackFarClipAttribute();
  // A row outside the catalogue has no record: its 0 would put the far plane on the eye.
  if (field == -1 || !ValidIndex(index)) return device;
  const int clip = GetTrackInfo(index, field);
  if (clip == -1) return device;
  // The track can only shorten the view: a clip of 800 on a device set to 1000 gives 800, and 1200
  // gives 1000.
  return std::min(static_cast<float>(clip), device);
}

int TrackManager::GetMapAudioID(int index) const {
  const int id = GetTrackInfo(index, 0);
  // Music goes by the id in the pack, not by the index: id 6 takes entry 5, which is 103.
  return id >= 1 && id <= TRACK_COUNT ? kTrackMusic[id - 1] : -1;
}

const char* TrackManager::GetTrackFileName(int index) const {
  return ValidIndex(index) ? m_tracks[index].packFile.c_str() : "";
}

strova::core::stringc TrackManager::GetTrackPathname(int index) const {
  if (!ValidIndex(index)) return strova::core::stringc();
  const strova::core::stringc& name = m_tracks[index].packFile;
  const size_t dot = name.rfind('.');
  return dot == strova::core::stringc::npos ? name : name.substr(0, dot);
}

strova::io::IReadFile* TrackManager::GetPackFile(int index, int subFile) {
  if (subFile < 0 || !ValidIndex(index)) return nullptr;
  return OpenPackSubFile(GetTrackFileName(index), subFile);
}

void TrackManager::UnlockAll() {
  for (TrackRecord& track : m_tracks) {
    if (track.state == 0) track.state = 1;
  }
}
