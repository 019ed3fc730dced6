// The options movie's race camera row (main_menu_option.swf), added by its writer in
// MenuSamples, under the settings' rows.
#pragma once

#include "MenuMovieWriter.h"

namespace kestrtest {
namespace menusample {

// The race camera the profile holds (camera_type), named by the game's list of the three
// cameras (GetCameraSettings), between PREV and NEXT, which step it back or on through the
// three, round again. The movie's show_options calls _root.camera_show(options) with what
// getGameData gave it, so that the row shows what the game took, in the language now set.
void optionsCameraRow(MenuMovieWriter& m);

}  // namespace menusample
}  // namespace kestrtest
