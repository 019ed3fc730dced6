// The loading screen's state, its start and stop and the frames it draws from inside loads.
#include "menu/flash/Loading.h"

#include "IDevice.h"
#include "JavaCallbacks.h"
#include "game/sound/SoundManager.h"
#include "menu/FlashTables.h"
#include "menu/flash/FlashFX.h"
#include "os/Timer.h"
#include "platform/hub/Game.h"
#include "video/IRenderTarget.h"
#include "video/driver/IVideoDriver.h"

namespace Loading {

namespace {

bool isLoading = false;
bool raceLoading = false;
// True only while Start loads a race's movie. SwfTextureLoader reads it and then tries the track's
// loading picture before the image the movie names, so it must be set before Load and cleared
// right after.
bool overWriteTexture = false;
unsigned lastTime = 0;

}  // namespace

swfcore::FlashFX& Movie() {
  static swfcore::FlashFX flashfx;
  return flashfx;
}

swfcore::FlashFX& ResumeMovie() {
  static swfcore::FlashFX resume;
  return resume;
}

bool IsLoading() { return isLoading; }
bool IsRaceLoading() { return raceLoading; }
unsigned LastTime() { return lastTime; }
bool IsOverWriteTexture() { return overWriteTexture; }

void Init() { isLoading = false; }

void Start(bool race) {
  overWriteTexture = race;
  raceLoading = race;
  swfcore::FlashFX& movie = Movie();
  movie.Load(aFlashFileData[FLASH_LOADING].fileName, nullptr);
  overWriteTexture = false;
  strova::video::IVideoDriver* driver = GetGameDriver();
  if (const strova::video::IRenderTarget* target = driver ? driver->getCurrentRenderTarget() : nullptr)
    movie.SetViewport(0, 0, target->getSize().Width, target->getSize().Height);
  // Has to follow Load, since it passes the texts to the loaded movie's script.
  SetLoadingString(race);
  if (SoundManager* sounds = Game::GetSoundManager()) {
    sounds->StopAllSounds();
    sounds->SetMusicTrack(MUSIC_TRACK);
  }
  const unsigned now = strova::os::Timer::getRealTime();
  isLoading = true;
  lastTime = now + FRAME_MS;
  mbIsEnableSwapBuffer.store(1);
  AndroidOS_callSwapBuffers();
}

void DisplayFrame() {
  // A race load draws through DisplayLoadingFrame instead, inside a frame that its caller begins
  // and ends.
  if (!isLoading || raceLoading) return;
  const unsigned now = strova::os::Timer::getRealTime();
  // Unsigned: Start's mark lies 100 ms ahead, so the first call wraps around and draws.
  if (now - lastTime <= FRAME_MS - 1) return;
  if (strova::IDevice* device = GetGameDevice()) device->run();
  strova::video::IVideoDriver* driver = GetGameDriver();
  if (driver) driver->beginScene();
  swfcore::FlashFX& movie = Movie();
  movie.Update(FRAME_MS, false);
  movie.Render();
  if (driver) {
    driver->endScene();
    driver->swapBuffers(2);
  }
  // The next frame is due 100 ms from here: after a draw at 5010, a call at 5109 gives 99 and
  // returns, and one at 5110 gives 100 and draws.
  lastTime = now;
}

// Begins no scene, swaps no buffers and checks no clock: each call during a load moves the movie
// on by 100 ms.
void DisplayLoadingFrame() {
  if (!isLoading) return;
  Movie().Update(FRAME_MS, false);
  Movie().Render();
}

// A second call does nothing. The movie is unloaded before removeUnused, so that textures it alone
// held count as unused by then. raceLoading keeps its value.
void Stop() {
  if (!isLoading) return;
  isLoading = false;
  Movie().Unload();
  if (strova::video::IVideoDriver* driver = GetGameDriver()) driver->removeUnused();
  mbIsEnableSwapBuffer.store(1);
}

void Uninit() { Movie().Unload(); }

void ResetForTests() {
  isLoading = raceLoading = overWriteTexture = false;
  lastTime = 0;
  Movie().Unload();
}

}  // namespace Loading
