// The sample menu and HUD movies, one builder per row of the game's Flash file table
// (rows 1 to 21; rows 15 and 16 name one file), with the instance names, frame labels and
// functions that the game reaches in them. Texts come from getString("TABLE:LABEL").
//
//   std::unique_ptr<MenuMovieWriter> movie = menuSample(2);   // "main_menu.swf"
//   std::vector<unsigned char> swf = movie->write(true);
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "MenuMovieWriter.h"

namespace kestrtest {

// The file of a row (1 to 21), null outside.
const char* menuSampleFileName(int row);
// The movie of a row, null outside 1 to 21.
std::unique_ptr<MenuMovieWriter> menuSample(int row);
// Writes every sample movie into the folder (ending in '/'); false when one fails.
bool writeMenuSamples(const std::string& folder);

}  // namespace kestrtest
