// The information movie's own pages beside its list (info_menu.swf), added by its writer
// in MenuSamples: the profile reset's question and the credits.
#pragma once

#include "MenuMovieWriter.h"

namespace kestrtest {
namespace menusample {

// The reset page's question and its NO, which goes back to the list without resetting
// (the back key is not taken while the question is open).
void infoResetQuestion(MenuMovieWriter& m);
// The about page's credits: the game's credits text ("GetCreditsString") cut at its line
// breaks, its title and the two lines after it one under the other; _root.show_credits()
// fills them.
void infoCredits(MenuMovieWriter& m);

}  // namespace menusample
}  // namespace kestrtest
