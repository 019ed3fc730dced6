// The tuning shop's sponsor page, added to the shop's movie (tuning_shop.swf) by its writer
// in MenuSamples: a SPONSORS button under the shop's own, and the page it opens over the
// kit rows, drawn by the game's sponsor natives.
#pragma once

#include <string>

#include "MenuMovieWriter.h"

namespace kestrtest {
namespace menusample {

// The page shows one unlocked sponsor at a time: its company, brand, slogan and two
// description lines, its place in the list ("2 / 3") and a mark on the sponsor the player
// has chosen. PREV and NEXT go round the list; CHOOSE makes the shown sponsor the player's;
// BACK returns to the kit rows. Browsing leaves the player's choice as it was: the getters
// select what they show, so the page selects the chosen sponsor again after each of them
// (none, while the list leaves a free entry to select). sponsorPageCloseScript closes the
// page and shows the shop again; the shop runs it too when the game opens the shop.
void sponsorPage(MenuMovieWriter& m);
std::string sponsorPageCloseScript();

}  // namespace menusample
}  // namespace kestrtest
