/*
 * Keeps the screen cleared to transparent black, while creation, destruction and touches still go
 * through BaseState. PlayMovie only records the request in m_playing.
 */
#include "platform/state/GS_Video.h"

#include "platform/hub/Game.h"
#include "video/driver/IVideoDriver.h"

namespace {

// The screen cleared to transparent black.
void ClearScreen() {
  if (strova::video::IVideoDriver* driver = GetGameDriver()) {
    // The colour is set first because the clear uses the current one.
    driver->setClearColor(strova::video::SColor(0));
    driver->clearBuffers(1);
  }
}

}  // namespace

GS_Video::GS_Video() : m_playing(false), m_value(-1) {}

const char* GS_Video::GetName() { return "GS_Video"; }

void GS_Video::StateCreate() {
  BaseState::StateCreate();
  ClearScreen();
  m_playing = false;
  m_value = -1;
}

void GS_Video::StateDestroy(bool unload3D) { BaseState::StateDestroy(unload3D); }

// The base update is not called, so page, scene, fade and movies do not advance here, although
// StateCreate has set them up.
bool GS_Video::StateUpdate(int) { return true; }

void GS_Video::StateRender() { ClearScreen(); }

void GS_Video::StateOnTouch(eTouchEvents event, int x, int y, int id) {
  BaseState::StateOnTouch(event, x, y, id);
  if (m_playing) {
    IsPlayingMovie();
    StopMovie();
  }
}

void GS_Video::PlayMovie(char*, bool) { m_playing = true; }

void GS_Video::StopMovie() {}

// No movie ever plays on this platform.
bool GS_Video::IsPlayingMovie() { return false; }
