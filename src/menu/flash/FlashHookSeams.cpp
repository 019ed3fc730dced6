/*
 * Keeps one replaceable screen pointer that never goes null, so the getter can dereference it
 * without a check.
 */
#include "menu/flash/FlashHookSeams.h"

namespace seam {

namespace {
FlashLoadingScreen s_neutralScreen;
FlashLoadingScreen* s_screen = &s_neutralScreen;
}  // namespace

FlashLoadingScreen& LoadingScreenOfFlash() { return *s_screen; }
void SetFlashLoadingScreen(FlashLoadingScreen* screen) { s_screen = screen ? screen : &s_neutralScreen; }

}  // namespace seam
