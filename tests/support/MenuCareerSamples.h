// The career page's car strip and its cup and track panel, added to the career movie
// (career_mode_menu.swf) by its writer in MenuSamples.
#pragma once

#include <string>

#include "MenuMovieWriter.h"

namespace kestrtest {
namespace menusample {

// The car strip below the event tiles: previous and next through the game's car carousel
// (the car's name shows in the heads-up movie, which the game tells of every car it
// selects). The cup tiles' new marks and the stars each locked cup still needs, and the
// track panel of the shown cup's first event: its name, its country and its lock state.
void careerCarStrip(MenuMovieWriter& m);
void careerCupMarks(MenuMovieWriter& m, int cups);
void careerTrackPanel(MenuMovieWriter& m);

// Scripts the career movie runs: after its cup tiles are named (the marks and the stars
// needed), and after the shown cup's events are read into _root.cup_events (the track
// panel).
std::string careerCupMarksScript(int cups);
std::string careerTrackPanelScript();

}  // namespace menusample
}  // namespace kestrtest
