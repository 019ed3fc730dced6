// The race's sample movies: the HUD with its touch controls, the loading screens, the
// pause menu and the result and end-of-race pages.
#pragma once

#include "MenuSampleParts.h"

namespace kestrtest {
namespace menusample {

Movie hud();
Movie loading(int width, int height);
Movie igMenu();
Movie resultScreen();
Movie endRaceMulti();
Movie unlocksScreen();
Movie endRaceSingle();

}  // namespace menusample
}  // namespace kestrtest
