// The placeholder device music library behind the menus' music-player page.
#include <cstdio>

#include "game/sound/SoundManager.h"

namespace {

// "Song 01" .. "Song 30" and the others, made once.
struct Names {
  // Rows of 16 bytes hold the longest name, "Playlist 02", with its terminator. Numbering starts
  // at 1, so index 0 is "Song 01".
  char songs[30][16], artists[3][16], albums[4][16], playlists[2][16];
  Names() {
    for (int i = 0; i < 30; ++i) std::snprintf(songs[i], sizeof songs[i], "Song %02d", i + 1);
    for (int i = 0; i < 3; ++i) std::snprintf(artists[i], sizeof artists[i], "Artist %02d", i + 1);
    for (int i = 0; i < 4; ++i) std::snprintf(albums[i], sizeof albums[i], "Album %02d", i + 1);
    for (int i = 0; i < 2; ++i) std::snprintf(playlists[i], sizeof playlists[i], "Playlist %02d", i + 1);
  }
};

// Built on the first call and kept until the program ends, so the name pointers handed out stay
// valid and callers free nothing.
const Names& AllNames() {
  static const Names s_names;
  return s_names;
}

// N comes from the array, so the bound follows its size. Playlist index 2 is outside the two rows
// and gives "", not null.
template <int N>
const char* Pick(const char (&names)[N][16], int index) {
  return index >= 0 && index < N ? names[index] : "";
}

}  // namespace

const char* SoundManager::iPod_GetSongName(int index) const { return Pick(AllNames().songs, index); }
const char* SoundManager::iPod_GetArtistName(int index) const { return Pick(AllNames().artists, index); }
const char* SoundManager::iPod_GetAlbumName(int index) const { return Pick(AllNames().albums, index); }
const char* SoundManager::iPod_GetPlaylistName(int index) const { return Pick(AllNames().playlists, index); }

// A null pointer skips that value. The strings are literals, not owned by the caller.
int SoundManager::iPod_GetNowPlayingItemData(const char** title, const char** artist, const char** album,
                                             float* position, float* duration) const {
  if (title) *title = iPod_GetNowPlayingItemTitle();
  if (artist) *artist = iPod_GetNowPlayingItemArtist();
  if (album) *album = iPod_GetNowPlayingItemAlbumTitle();
  if (position) *position = 0.0f;
  if (duration) *duration = 10.0f;
  return 0;
}

// Types other than 0 to 2, such as the initial 4, count as empty, which makes IPodPageRange refuse
// and the next and previous natives hand out nothing.
int SoundManager::iPod_CurrentCollectionCount() const {
  switch (m_collectionType) {
    case 0: return iPod_GetSongCount();
    case 1: return iPod_GetArtistCount();
    case 2: return iPod_GetPlaylistCount();
    default: return 0;
  }
}
