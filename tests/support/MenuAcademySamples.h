// The multiplayer movie's academy page (menu_multiplayer.swf), added by its writer in
// MenuSamples on its own page (menu_15), opened from the online page.
#pragma once

#include "MenuMovieWriter.h"

namespace kestrtest {
namespace menusample {

// The weekly challenge's ranking: RANKING asks for the selected week's top ten, PREVIOUS
// WEEK and NEXT WEEK for the weeks beside it (each shown only while there is one); the
// week's dates and its first two rows as the game sends them ("setAcademyWeek",
// "addAcademyEntry"). RACE starts the week's challenge race.
void academyPage(MenuMovieWriter& m);

}  // namespace menusample
}  // namespace kestrtest
