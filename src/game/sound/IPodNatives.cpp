/*
 * Each native here takes a movie call, fetches the sound manager and reads or changes the browser
 * state it holds: collection type, browse index and selected index. The browse index is the shared
 * cursor, one past the last item handed out, so page, next and previous calls continue from one
 * another. Selecting a collection resets the cursor and the selection. Page requests go through
 * IPodPageRange for the bounds and IPodGetIndex for each item. When the manager, or a player or
 * object a native needs, is absent, it returns without setting a result.
 */
#include "game/sound/IPodNatives.h"

#include "game/sound/SoundManager.h"
#include "platform/hub/Game.h"
#include "swfcore/as/as_array.h"
#include "swfcore/as/as_environment.h"
#include "swfcore/as/as_object.h"
#include "swfcore/as/as_value.h"

namespace {

// Argument n, undefined past the arguments the movie passed.
swfcore::as_value NativeArg(const swfcore::fn_call& fn, int n) {
  return n >= 0 && n < fn.nargs ? fn.arg(n) : swfcore::as_value();
}

// A number from the movie as an int: truncated, NaN 0, held within a million either way
// so that the page arithmetic cannot overflow.
int ArgInt(const swfcore::fn_call& fn, int n) {
  const double v = NativeArg(fn, n).to_number();
  // NaN fails both range tests below and has no defined conversion to int, so it must be caught
  // first. Infinities are caught by the range tests.
  if (!(v == v)) return 0;
  if (v > 1e6) return 1000000;
  if (v < -1e6) return -1000000;
  return static_cast<int>(v);
}

void Set(swfcore::as_object* o, const char* name, double value) { o->set_member(name, swfcore::as_value(value)); }

}  // namespace

swfcore::as_object* IPodGetIndex(SoundManager& sound, int index, swfcore::player* owner) {
  swfcore::as_object* item = new (swf::MEMHINT_DEFAULT) swfcore::as_object(owner);
  Set(item, "index", index);
  // While nothing is selected, a non-song collection lists its own entries. Once an item is
  // selected, or in collection 0, the index names a song and the type is 0.
  if (sound.m_selectedIndex < 0 && sound.m_collectionType != 0) {
    const int type = sound.m_collectionType;
    Set(item, "type", type);
    const char* name = type == 1 ? sound.iPod_GetArtistName(index) : type == 2 ? sound.iPod_GetPlaylistName(index) : "";
    item->set_member("name", swfcore::as_value(name));
  } else {
    Set(item, "type", 0);
    item->set_member("name", swfcore::as_value(sound.iPod_GetSongName(index)));
  }
  return item;
}

// The browse index is the end of the page on show. With size 8 and browse 16 (items 8-15), mode 0
// gives 15-22 and mode 1 gives 1-8, each sharing one item with the old page; mode 4 moves one item
// down to 9-16 and mode 5 one up to 7-14. Mode 3 is the last page, and other modes give the first.
bool IPodPageRange(int mode, int size, int count, int browse, int& first, int& end) {
  if (count < 1) return false;
  const int b = browse;
  switch (mode) {
    case 0: first = b - 1; end = b - 1 + size; break;
    case 1: first = b + 1 - 2 * size; end = b + 1 - size; break;
    case 3: first = count - size; end = count; break;
    case 4: first = b + 1 - size; end = b + 1; break;
    case 5: first = b - 1 - size; end = b - 1; break;
    default: first = 0; end = size; break;
  }
  const bool clampsLow = mode == 0 || mode == 1 || mode == 3 || mode == 4 || mode == 5;
  // A page that would start before item 0 becomes the first page, cut to the collection: mode 3
  // with 3 artists and size 8 starts at -5 and becomes 0 to 3.
  if (clampsLow && first < 0) {
    first = 0;
    end = size <= count ? size : count;
  } else if (end > count) {
    // A page running past the end slides back to stay full: 30 songs, size 8, mode 0 at browse 30
    // gives 29 to 37, then 22 to 30.
    first = count - size;
    end = count;
  }
  if (end < 0) end = 0;
  // Sliding back makes the start negative when the size exceeds the count, as in mode 2 with size
  // 8 and 3 items (-5 to 3). The page then holds the whole collection.
  if (end >= first && first < 0) first = 0;
  return true;
}

// The result is the playback state the click leads to: 1 paused, 0 playing, 4 no change.
void NativeIPodPlayStopClicked(const swfcore::fn_call& fn) {
  SoundManager* sound = Game::GetSoundManager();
  if (!sound) return;
  const int state = sound->iPod_GetPlaybackStateAsync();
  if (state == SoundManager::IPOD_PLAYING) {
    sound->iPod_Pause();
    fn.result->set_double(1);
  } else if (state == SoundManager::IPOD_NO_CHANGE) {
    fn.result->set_double(4);
  } else {
    sound->iPod_Play();
    fn.result->set_double(0);
  }
}

void NativeIPodSelectCollectionType(const swfcore::fn_call& fn) {
  SoundManager* sound = Game::GetSoundManager();
  if (!sound) return;
  sound->m_browseIndex = 0;
  // Without clearing the selection, IPodGetIndex would go on naming songs in an artist or playlist
  // collection.
  sound->m_selectedIndex = -1;
  sound->m_collectionType = ArgInt(fn, 0);
  if (sound->iPod_GetPlaybackStateAsync() != SoundManager::IPOD_STOPPED) sound->iPod_Stop();
}

void NativeIPodSelectItem(const swfcore::fn_call& fn) {
  SoundManager* sound = Game::GetSoundManager();
  if (!sound) return;
  if (sound->iPod_GetPlaybackStateAsync() != SoundManager::IPOD_STOPPED) sound->iPod_Stop();
  const int index = ArgInt(fn, 0);
  sound->m_selectedIndex = index;
  if (sound->m_collectionType == 1) {
    sound->iPod_SetArtist(index);
  } else if (sound->m_collectionType == 2) {
    sound->iPod_SetPlaylist(index);
  } else {
    sound->iPod_SetSong(index);
  }
  sound->iPod_Play();
}

void NativeIPodGetInfo(const swfcore::fn_call& fn) {
  SoundManager* sound = Game::GetSoundManager();
  swfcore::as_object* o = NativeArg(fn, 0).to_object();
  if (!sound || !o) return;
  const int state = sound->iPod_GetPlaybackStateAsync();
  Set(o, "collection_type", sound->m_collectionType);
  Set(o, "current_collection_count", sound->iPod_CurrentCollectionCount());
  Set(o, "browse_index", sound->m_browseIndex);
  Set(o, "selected_index", sound->m_selectedIndex);
  Set(o, "player_state", state);
  // The song members are written only while playing; otherwise the movie's object keeps whatever
  // it held in them.
  if (state != SoundManager::IPOD_PLAYING) return;
  const char *title = "", *artist = "", *album = "";
  float position = 0, duration = 0;
  sound->iPod_GetNowPlayingItemData(&title, &artist, &album, &position, &duration);
  o->set_member("current_song_title", swfcore::as_value(title));
  o->set_member("current_song_artist", swfcore::as_value(artist));
  o->set_member("current_song_album", swfcore::as_value(album));
  Set(o, "current_song_time", position);
  Set(o, "current_song_duration", duration);
}

void NativeIPodGetNext(const swfcore::fn_call& fn) {
  SoundManager* sound = Game::GetSoundManager();
  swfcore::player* owner = fn.get_player();
  if (!sound || !owner) return;
  if (sound->m_browseIndex >= sound->iPod_CurrentCollectionCount()) return;
  fn.result->set_as_object(IPodGetIndex(*sound, sound->m_browseIndex, owner));
  ++sound->m_browseIndex;
}

void NativeIPodGetPrevious(const swfcore::fn_call& fn) {
  SoundManager* sound = Game::GetSoundManager();
  swfcore::player* owner = fn.get_player();
  if (!sound || !owner) return;
  // The argument counts back from the cursor, while the cursor itself moves by one. With items
  // 8-15 on show and browse 16, an argument of 9 gives item 7 and leaves browse 15, the end of
  // 7-14.
  const int i = sound->m_browseIndex - ArgInt(fn, 0);
  if (i < 0 || i >= sound->iPod_CurrentCollectionCount()) return;
  fn.result->set_as_object(IPodGetIndex(*sound, i, owner));
  --sound->m_browseIndex;
}

void NativeIPodGetPage(const swfcore::fn_call& fn) {
  SoundManager* sound = Game::GetSoundManager();
  swfcore::player* owner = fn.get_player();
  if (!sound || !owner) return;
  const int type = sound->m_collectionType;
  if (type < 0 || type > 2) return;
  int first = 0, end = 0;
  if (!IPodPageRange(ArgInt(fn, 0), ArgInt(fn, 1), sound->iPod_CurrentCollectionCount(), sound->m_browseIndex, first,
                     end)) {
    return;
  }
  swfcore::as_array* page = new (swf::MEMHINT_DEFAULT) swfcore::as_array(owner);
  if (end < first) {
    sound->m_browseIndex = end;
  } else {
    // The cursor is itself the loop counter, so it finishes at the page's end, where the next
    // request expects it.
    for (sound->m_browseIndex = first; sound->m_browseIndex < end; ++sound->m_browseIndex)
      page->push(swfcore::as_value(IPodGetIndex(*sound, sound->m_browseIndex, owner)));
  }
  fn.result->set_as_object(page);
}
