// The car's statistics panel of the car screens, added by their writers in MenuSamples: the
// heads-up movie (main_menu_2d_hud.swf) shows it on the car selection, from the game's
// "set_car_stats", and the tuning shop (tuning_shop.swf) shows it for the kit looked at,
// from "SelectKit".
#pragma once

#include <string>

#include "MenuMovieWriter.h"

namespace kestrtest {
namespace menusample {

// The rows of the panel, in the order "set_car_stats" sends its statistics: acceleration
// (statistic 0, its title from "GetAccelerationTitle"), top speed (1), handling (4) and
// nitro (3).
extern const int kStatsPanelRows[4];

// The panel at path, placed at (x, y) in its parent, w x h pixels, on a dark backing. Each
// row: its title, a bar of three segments laid over one another from the left (the car's
// own value light grey, what its fitted kits add green, what the kit looked at adds
// orange) and the value's text, right of the bar or under it. A bar's full length,
// barWidth pixels, stands for kStatsBarFull points; a longer value fills it.
void statsPanel(MenuMovieWriter& m, const std::string& path, int x, int y, int w, int h, int barWidth,
                bool valueBeside);

// The script that fills the panel at path (a dotted path from the root) from the array
// named: row r reads the base, current and preview values and the value's text at
// rowAt[r] .. rowAt[r] + 3 (statistic s of "SelectKit"'s list at 4 s), and its title.
std::string statsPanelScript(const std::string& path, const std::string& array, const int rowAt[4]);

constexpr int kStatsBarFull = 20;

}  // namespace menusample
}  // namespace kestrtest
