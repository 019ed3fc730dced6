// The information movie's own pages beside its list (info_menu.swf), added by its writer
// in MenuSamples: the profile reset's question, the credits and the music player.
#pragma once

#include "MenuMovieWriter.h"

namespace kestrtest {
namespace menusample {

// The reset page's question and its NO, which goes back to the list without resetting
// (the back key is not taken while the question is open).
void infoResetQuestion(MenuMovieWriter& m);
// The about page's credits: the game's credits text ("GetCreditsString") cut at its line
// breaks, its first five lines one under the other; _root.show_credits() fills them.
void infoCredits(MenuMovieWriter& m);
// The music player's page ("menu_Music") and the list's MUSIC that opens it: the device's
// songs, artists or playlists four rows at a time, scrolled a row up or down, a row tapped
// plays it and shows what plays; PLAY pauses or plays.
void infoMusicPlayer(MenuMovieWriter& m);

}  // namespace menusample
}  // namespace kestrtest
