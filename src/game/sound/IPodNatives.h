// The ActionScript natives of the menus' music-player page over the device music library
// of the sound manager: browse songs, artists or playlists page by page, show what plays,
// play, pause and select.
//
//   "IpodSelectCollectionType"(0);     // songs, from the first
//   var page = IpodGetPage(2, 8);      // items 0-7: {index, type, name}
//
// Render thread only.
#pragma once

namespace swfcore {
struct fn_call;
class as_object;
class player;
}  // namespace swfcore
class SoundManager;

// One item object: "index", "type" (0 a song, else the collection type) and "name".
swfcore::as_object* IPodGetIndex(SoundManager& sound, int index, swfcore::player* owner);
// The first and end (exclusive) indexes of a page, and the browse index the page leaves;
// false when the collection shows nothing. The page's items are first .. end - 1.
bool IPodPageRange(int mode, int size, int count, int browse, int& first, int& end);

void NativeIPodPlayStopClicked(const swfcore::fn_call& fn);
void NativeIPodGetInfo(const swfcore::fn_call& fn);
void NativeIPodGetNext(const swfcore::fn_call& fn);
void NativeIPodGetPrevious(const swfcore::fn_call& fn);
void NativeIPodSelectCollectionType(const swfcore::fn_call& fn);
void NativeIPodSelectItem(const swfcore::fn_call& fn);
void NativeIPodGetPage(const swfcore::fn_call& fn);
