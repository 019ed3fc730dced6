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

// The unlock page's item: the name the game gives the item of its kind, its icon number, a
// car's price and statistics (the titles and values the game passes to the page's init
// function, in its argument o) and the player's career cash with its word; the page's
// buttons labelled. unlockItemScript shows the item the game's data base holds in
// _root.unlock (the page's "unlockables" read).
void unlockItemPanel(MenuMovieWriter& m);
std::string unlockItemScript();

}  // namespace menusample
}  // namespace kestrtest
