// The quick-race desk's panel (quickrace.swf), added by its writer in MenuSamples: the race
// the next quick race runs.
#pragma once

#include "MenuMovieWriter.h"

namespace kestrtest {
namespace menusample {

// Left of the race-type buttons: the race type the game holds ("getRaceType") and the
// track the race will run on ("getRaceTrackString"; nothing while the game has none);
// _root.show_desk() reads them again, each time the page is shown.
void quickRaceDesk(MenuMovieWriter& m);

}  // namespace menusample
}  // namespace kestrtest
