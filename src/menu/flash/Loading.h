// The loading screen: the movie "loading.swf" shown while menus and races load
// synchronously on the render thread. For a race it shows the track, the race type, a tip
// and a career event's bonus objectives; for other loads an animation without texts.
//
//   Loading::Start(false);        // a menu change begins
//   Loading::DisplayFrame();      // from inside long loads: at most one frame per 100 ms
//   Loading::Stop();              // the change is done
//   Loading::Start(true);         // a race load: the race state draws
//   Loading::DisplayLoadingFrame();   // ... from its own frame, until it calls Stop
//
// Time is the engine's real-time clock (strova::os::Timer, which tests replace). Render
// thread only: DisplayFrame runs the device and swaps the buffers.
#pragma once

namespace swfcore {
class FlashFX;
}

namespace Loading {

enum { FRAME_MS = 100, MUSIC_TRACK = 606, TIP_TABLE = 6, DEFAULT_TIP = 70, BONUS_HEADING = 343,
       BONUS_TITLE = 344, BONUS_COLOR = 0xffcc00 };

void Init();
void Start(bool race);
void Stop();
void DisplayFrame();
void DisplayLoadingFrame();
bool IsOverWriteTexture();
void Uninit();

// Called by Start: the texts of the load.
void SetLoadingString(bool race);

// The loading movie (made on first use, lives for the whole program) and the state.
swfcore::FlashFX& Movie();
// The resume screen's movie: the loading movie of the device's size, shown by the
// application while textures reload after the game comes back (made on first use, lives
// for the whole program).
swfcore::FlashFX& ResumeMovie();
bool IsLoading();
bool IsRaceLoading();
unsigned LastTime();
// Tests: the state back to idle (the movie unloaded).
void ResetForTests();

}  // namespace Loading

// (table, index) string pairs of the loading texts.
struct sLoadingString {
  int table;
  int index;
};
// The tip of race types 0 to 8; any other uses (6, 70).
extern const sLoadingString aLoadingTips[9];
// Per track id k + 1: the name, and two further strings the loading screen does not use.
extern const sLoadingString aTrackStrings[12][3];
