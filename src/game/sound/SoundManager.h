// The game's one front on the audio engine. Every part of the game names a sound by its
// sound id (a row of Audio.h) and asks the manager to load, play, move, pause or stop it.
//
//   SoundManager* sound = Game::GetSoundManager();   // made with the hub
//   sound->Init();                                   // flags; streamed sounds opened
//   sound->Play2D(607, false, 0, false);             // an interface sound
//   sound->Play3D(26, worldPosition, false, 1.0f);   // seen from the game camera
//   sound->SetMusicTrack(602);                       // a fixed track, looping
//   sound->SetRandomMusic();                         // race music, never one of the last three
//   sound->RandomMusicUpdate();                      // every frame: the next track when one ends
//
// Four volume groups drive the engine's groups: 1 music, 2 effects, 3 voices, 4 engine
// sounds (engine group mask 1 << group). Only one voice-over (90-255) plays at a time;
// pauses nest. Render thread only; the engine behind it is thread-safe.
#pragma once

#include <cstdint>
#include <deque>

#include "core/vector3d.h"
#include "engine/WumEngine.h"
#include "game/sound/Audio.h"
#include "platform/hub/Singleton.h"

class SoundManager : public Singleton<SoundManager> {
 public:
  // Entry flag bits.
  enum : uint32_t {
    FLAG_GROUP_MASK = 0xF,
    FLAG_IN_MEMORY = 0x10,  // read whole into memory by the first play, released by the unloads
    FLAG_STREAMED = 0x20,   // opened as a file stream by Init, kept open
    FLAG_DECODER_MASK = 0xFF000,
    FLAG_DECODER_SHIFT = 12,
  };
  enum { GROUP_MUSIC = 1, GROUP_EFFECTS = 2, GROUP_VOICES = 3, GROUP_ENGINE = 4 };
  // Operations on all emitters of a sound act on at most this many.
  enum { MAX_EMITTERS_PER_SOUND = 10 };

  struct Entry {
    uint32_t flags = 0;
    wum::DataHandle data;
    wum::EmitterHandle kept;  // slot 0
    int currentSlot = 0;
    // The file could not be opened: not tried again until the sound is unloaded, so that
    // a sound played every frame does not look for its missing file every frame.
    bool missing = false;
    // The engine's id of the data source last loaded for the row (-1 none): players that
    // keep their own copy of the source are still told apart after an unload.
    long long loadedSource = -1;
  };

  SoundManager();
  ~SoundManager() override;

  // Loading (ids 0 to 634; others are refused).
  void Init();
  void LoadSound(int id);
  void UnloadSound(int id);
  void UnloadAllSounds();
  int GetSoundID(const char* name) const;
  wum::DataHandle GetWumDataHandle(int id) const;
  void SuspendEngine();
  void ResumeEngine();
  void Shutdown();

  // Playback. A play answers slot 0 when it loops or is kept and started, else -1.
  int Play2D(int id, bool loop, int fadeMs, bool keep);
  int Play3D(int id, const strova::core::vector3d<float>& position, bool loop, float rolloff);
  int StartSound(int id, bool loop, float gain, float pitch, bool unused);
  void Stop(int id, int fadeMs, int slot);
  void StopSound(int id, int slot);
  void StopAllSounds();
  int IsSoundPlaying(int id, int slot);
  void Pause(int id);
  void Resume(int id);
  void PauseAllSounds();
  void ResumeAllSounds();
  void Update3DPos(int id, const strova::core::vector3d<float>& position, int slot);
  // The point in the game camera's frame: (side, up, forward) distances; (0, 0, 0) without
  // a camera or with one that looks at its own position.
  strova::core::vector3d<float> GetRelativeToListener(const strova::core::vector3d<float>& position);
  void SetSoundVolume(int id, int slot, float gain);
  void SetSoundPitch(int id, int slot, float pitch);
  void SetVolume(int group, float gain);
  float GetVolume(int group);
  void SetMasterVolume(float volume);
  float GetMasterVolume();
  void SetListener(const strova::core::vector3d<float>& position, const strova::core::vector3d<float>& velocity,
                   const strova::core::vector3d<float>& forward, const strova::core::vector3d<float>& up);
  void addTestFilter(int mask) { m_testFilter |= static_cast<uint32_t>(mask); }
  void removeTestFilter(int mask) { m_testFilter &= ~static_cast<uint32_t>(mask); }
  void SetInterruptableGroup(int) {}
  void ApplicationDidBecomeActive() {}
  void ApplicationWillResignActive() {}

  // Music.
  void SetMusicPlaying(bool on);
  bool IsMusicPlaying() const { return m_musicOn != 0; }
  void SetRandomMusic();
  void RandomMusicUpdate();
  void SetMusicTrack(int track);
  int GetMusicTrack() const { return m_musicTrack; }
  // The random-music flag (also the shell's resume marker: set again by the last resume
  // when a race track is current).
  bool IsRandomMusic() const { return m_randomMusic != 0; }
  bool AllSoundsPaused() const { return m_paused != 0; }
  int GetPauseCount() const { return m_pauseCount; }

  // State read by tests and by the music-library page.
  const Entry& GetEntry(int id) const { return m_entries[id]; }
  int GetEntryCount() const { return m_entryCount; }
  uint32_t GetTestFilter() const { return m_testFilter; }
  const std::deque<int>& GetRecentTracks() const { return m_recentTracks; }
  uint32_t GetMusicSeed() const { return m_randomSeed; }
  void SetMusicSeed(uint32_t seed) { m_randomSeed = seed; }
  // The music-library page's browser: collection 0 songs, 1 artists, 2 playlists (4: none
  // shown), the next index to hand out and the chosen item (-1 none).
  int m_collectionType = 4;
  int m_browseIndex = 0;
  int m_selectedIndex = -1;

  // The device music library (SoundIPod.cpp). This platform has a fixed placeholder: 30
  // songs, 3 artists, 4 albums and 2 playlists named "Song 01" and so on, one item always
  // playing (state 0), and commands that change nothing.
  enum { IPOD_PLAYING = 0, IPOD_PAUSED = 1, IPOD_STOPPED = 2, IPOD_NO_CHANGE = 4 };
  int iPod_GetSongCount() const { return 30; }
  int iPod_GetArtistCount() const { return 3; }
  int iPod_GetAlbumCount() const { return 4; }
  int iPod_GetPlaylistCount() const { return 2; }
  // "" for an index outside the collection.
  const char* iPod_GetSongName(int index) const;
  const char* iPod_GetArtistName(int index) const;
  const char* iPod_GetAlbumName(int index) const;
  const char* iPod_GetPlaylistName(int index) const;
  const char* iPod_GetNowPlayingItemTitle() const { return "Now Playing Title"; }
  const char* iPod_GetNowPlayingItemArtist() const { return "Now Playing Artist"; }
  const char* iPod_GetNowPlayingItemAlbumTitle() const { return "Now Playing Album"; }
  int iPod_GetNowPlayingItemData(const char** title, const char** artist, const char** album, float* position,
                                 float* duration) const;
  float iPod_GetNowPlayingCursorPosition() const { return 0.0f; }
  float iPod_GetNowPlayingDuration() const { return 10.0f; }
  bool iPod_IsAvailable() const { return true; }
  int iPod_GetPlaybackStateAsync() const { return IPOD_PLAYING; }
  void iPod_Play() {}
  void iPod_Pause() {}
  void iPod_Stop() {}
  void iPod_Next() {}
  void iPod_Previous() {}
  void iPod_SetShuffle(bool) {}
  void iPod_SetRepeat(int) {}
  void iPod_SetSong(int) {}
  void iPod_SetArtist(int) {}
  void iPod_SetAlbum(int) {}
  void iPod_SetPlaylist(int) {}
  // The library's notifications.
  void callbackState() {}
  void callbackNowPlaying() {}
  void callbackLibrary() {}
  // The count of the current collection: songs, artists or playlists; 0 for another type.
  int iPod_CurrentCollectionCount() const;

  // Whether another application plays music (the Java side's answer); tests replace it.
  typedef int (*ExternalMusicQuery)();
  static void SetExternalMusicQuery(ExternalMusicQuery query);

  // Told the id of each sound as its emitter starts to play (a 2D or 3D play, music and
  // voices among them); a refused play (a voice over another, a sound without its file)
  // tells nothing. The desktop launcher's sound log listens; null for none.
  typedef void (*StartListener)(int id);
  static void SetStartListener(StartListener listener);
  // A sound started on one of the table's data sources by another player of it (the car
  // engine-sound models): the start listener is told the row that loaded the source, also
  // after the row has let go of it (an unload).
  static void NoteStarted(const wum::DataHandle& data);

  // The listener of the 3D sounds: the game camera's eye, the point it looks at and its up
  // vector, in world coordinates; false while there is no camera. The camera sits above
  // the sound and installs its own when one is made; null for none.
  typedef bool (*ListenerFrame)(strova::core::vector3d<float>& eye, strova::core::vector3d<float>& target,
                                strova::core::vector3d<float>& up);
  static void SetListenerFrame(ListenerFrame frame);

 private:
  static bool ValidId(int id) { return id >= 0 && id < Audio::AUDIO_COUNT; }
  void RefreshMusicGroup();
  int KeptSlot(Entry& entry);
  int DrawRaceTrack();
  int EmittersOf(Entry& entry, wum::EmitterHandle* out);

  int m_musicTrack = -1;
  int m_musicSlot = -1;
  uint8_t m_musicOn = 1;
  uint8_t m_randomMusic = 0;
  std::deque<int> m_recentTracks;  // newest first, at most three
  wum::WumEngine* m_engine = nullptr;
  Entry* m_entries = nullptr;
  int m_pauseCount = 0;
  int m_entryCount = Audio::AUDIO_COUNT;
  uint32_t m_testFilter = 0;
  int m_lastRestricted = -1;
  int m_currentVoice = -1;
  uint8_t m_paused = 0;
  uint32_t m_randomSeed;
};
