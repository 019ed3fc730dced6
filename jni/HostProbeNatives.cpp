// What the desktop launcher reads back after each frame to follow the game: the current
// game state's name and the menu page the state stack shows. Both are read on the render
// thread, between frames, and change nothing.
#include "JniNames.h"
#include "JniSupport.h"
#include "platform/hub/Game.h"
#include "platform/state/BaseState.h"
#include "platform/state/StateStack.h"

extern "C" {

// The current state's name, "" before the game has one.
JNIEXPORT jstring JNICALL KESTR_JNI(host_HostProbe, nativeStateName)(JNIEnv* env, jclass) {
  const char* name = nullptr;
  if (Game::s_pInstance) {
    if (BaseState* state = Game::GetCurrentState()) name = state->GetName();
  }
  bool ok = true;
  jstring s = jnisupport::NewString(env, name ? name : "", &ok);
  return ok ? s : nullptr;
}

// The state stack's current menu page, 0 (no menu) before the game has one.
JNIEXPORT jint JNICALL KESTR_JNI(host_HostProbe, nativeMenuPage)(JNIEnv*, jclass) {
  if (!Game::s_pInstance) return 0;
  return static_cast<jint>(Game::GetStateStack()->m_currentMenu);
}

}  // extern "C"
