// The options movie's music player (main_menu_option.swf), added by its writer in
// MenuSamples, right of the settings' rows.
#pragma once

#include "MenuMovieWriter.h"

namespace kestrtest {
namespace menusample {

// The device's songs, artists or playlists (SONGS, ARTISTS, PLAYLISTS) four rows at a
// time with their count, scrolled a row up or down (PREV, NEXT); a row tapped plays it and
// shows what plays; PLAY pauses or plays and shows the player's answer.
void optionsMusicPlayer(MenuMovieWriter& m);

}  // namespace menusample
}  // namespace kestrtest
