#include "menu/flash/FlashHookSeams.h"

namespace seam {

namespace {
FlashLoadingScreen s_neutralScreen;
FlashNetworkRace s_neutralRace;
FlashLoadingScreen* s_screen = &s_neutralScreen;
FlashNetworkRace* s_race = &s_neutralRace;
}  // namespace

FlashLoadingScreen& LoadingScreenOfFlash() { return *s_screen; }
FlashNetworkRace& NetworkRaceOfFlash() { return *s_race; }
void SetFlashLoadingScreen(FlashLoadingScreen* screen) { s_screen = screen ? screen : &s_neutralScreen; }
void SetFlashNetworkRace(FlashNetworkRace* race) { s_race = race ? race : &s_neutralRace; }

}  // namespace seam
