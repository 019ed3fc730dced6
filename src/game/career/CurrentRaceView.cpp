/*
 * Holds the installed view, falling back to a static default so it stays non-null.
 */
#include "game/career/CurrentRaceView.h"

namespace {
CurrentRaceView s_noRace;
CurrentRaceView* s_view = &s_noRace;
}  // namespace

CurrentRaceView& RaceOnScreen() { return *s_view; }

void SetRaceOnScreen(CurrentRaceView* view) { s_view = view ? view : &s_noRace; }
