// What the desktop launcher reads back after each frame to follow the game: the current
// game state's name, the menu page the state stack shows, for its scripted drives the way
// the player's car should turn to follow its navigation line, for its sound log the
// sounds the sound manager started, the texts the loading screen's movie shows, each
// race car's state, and for its digest file the line that sums up the frame.
// All are read on the render thread, between frames, and change nothing.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>

#include "JniNames.h"
#include "JniSupport.h"
#include "app/RunDigest.h"
#include "game/car/RaceCar.h"
#include "game/car/RaceWorld.h"
#include "game/race/GS_Race.h"
#include "menu/flash/VivozuVE.h"
#include "game/sound/Audio.h"
#include "game/sound/SoundManager.h"
#include "game/world/NavLineManager.h"
#include "menu/flash/FlashFX.h"
#include "menu/flash/Loading.h"
#include "platform/hub/Game.h"
#include "platform/state/BaseState.h"
#include "platform/state/StateStack.h"

namespace {

// The sounds started since the launcher last took them, a line each: "<id> <id name>
// <file name>". The sound manager plays on the render thread, as the launcher reads; the
// lock keeps a play from another thread whole.
std::mutex s_startedLock;
std::string s_started;

void NoteStartedSound(int id) {
  if (id < 0 || id >= Audio::AUDIO_COUNT) return;
  std::lock_guard<std::mutex> hold(s_startedLock);
  s_started += std::to_string(id) + ' ' + Audio::AUDIO_ID_NAME[id] + ' ' + Audio::AUDIO_FILENAME[id] + '\n';
}

}  // namespace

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

// The angle (radians, in the car's own axes: positive when the point lies to the car's
// local +x side) from the player car's heading to a point of its navigation line some
// points ahead of the one it drives towards; 0 outside a race or without a line.
JNIEXPORT jfloat JNICALL KESTR_JNI(host_HostProbe, nativeSteerAngle)(JNIEnv*, jclass, jint ahead) {
  if (!Game::s_pInstance) return 0.0f;
  BaseState* state = Game::GetCurrentState();
  if (!state || !state->GetName() || std::strcmp(state->GetName(), "GS_Race") != 0) return 0.0f;
  RaceCar* car = CurrentRaceWorld().Player(0);
  NavLineManager* lines = Game::GetNavLineMgr();
  if (!car || !lines || !lines->IsValid()) return 0.0f;
  const int line = car->m_navLineIndex;
  if (line < 0 || line >= lines->GetNavLineCount() || !lines->GetNavLine(line)) return 0.0f;
  int point = car->m_targetNavPoint;
  for (int i = 0; i < ahead; ++i) point = lines->GetNextPointIndex(line, point);
  const strova::core::vector3df local = car->GetWorldToLocalVec(lines->GetPoint(line, point) - car->m_position);
  if (local.X == 0.0f && local.Z == 0.0f) return 0.0f;
  return std::atan2(local.X, local.Z);
}

// The text the race HUD's speed field shows ("87 km/h"); "" outside a race or before the
// HUD has one.
JNIEXPORT jstring JNICALL KESTR_JNI(host_HostProbe, nativeHudSpeedText)(JNIEnv* env, jclass) {
  const char* text = nullptr;
  if (GS_Race* race = GS_Race::FromState(Game::s_pInstance ? Game::GetCurrentState() : nullptr)) {
    swfcore::character* field = race->m_hudHandles[HUD_SPEED_TEXT];
    if (race->m_hudMovie && field) text = race->m_hudMovie->GetText(field);
  }
  bool ok = true;
  jstring s = jnisupport::NewString(env, text ? text : "", &ok);
  return ok ? s : nullptr;
}

// One line per race car of the race being driven, in race order: "car <race index> model
// <catalogue index> pos <x> <y> <z> speed <km/h> lap <lap> of <laps> rank <rank> takedowns
// <n> <active|disabled>"; "" outside a race.
JNIEXPORT jstring JNICALL KESTR_JNI(host_HostProbe, nativeRaceCars)(JNIEnv* env, jclass) {
  std::string lines;
  if (GS_Race::FromState(Game::s_pInstance ? Game::GetCurrentState() : nullptr)) {
    RaceWorld& world = CurrentRaceWorld();
    const int laps = Game::s_pInstance->m_laps < 1 ? 1 : Game::s_pInstance->m_laps;  // as the cars count them
    for (int i = 0; i < world.PlayerCount(); ++i) {
      RaceCar* car = world.Player(i);
      if (!car) continue;
      char line[256];
      const strova::core::vector3df& p = car->PhysicObject::m_position;
      std::snprintf(line, sizeof line, "car %d model %d pos %.1f %.1f %.1f speed %.1f lap %d of %d rank %d takedowns %d %s\n",
                    car->m_raceIndex, car->BaseCar::m_carIndex, p.X, p.Y, p.Z, car->GetCurrentSpeed(false),
                    car->m_currentLap, laps, car->m_rank, car->m_takedowns,
                    car->IsDisabled() ? "disabled" : "active");
      lines += line;
    }
  }
  bool ok = true;
  jstring s = jnisupport::NewString(env, lines.c_str(), &ok);
  return ok ? s : nullptr;
}

// From now on (on true) the sound manager's starts are noted for nativeTakeStartedSounds;
// false stops noting them and forgets the lines not taken.
JNIEXPORT void JNICALL KESTR_JNI(host_HostProbe, nativeNoteStartedSounds)(JNIEnv*, jclass, jboolean on) {
  SoundManager::SetStartListener(on ? &NoteStartedSound : nullptr);
  if (on) return;
  std::lock_guard<std::mutex> hold(s_startedLock);
  s_started.clear();
}

// The sounds started since the last call, in order, one "<id> <id name> <file name>" line
// each ("" when none), and forgets them.
JNIEXPORT jstring JNICALL KESTR_JNI(host_HostProbe, nativeTakeStartedSounds)(JNIEnv* env, jclass) {
  std::string lines;
  {
    std::lock_guard<std::mutex> hold(s_startedLock);
    lines.swap(s_started);
  }
  bool ok = true;
  jstring s = jnisupport::NewString(env, lines.c_str(), &ok);
  return ok ? s : nullptr;
}

// The text of a text field of the loading screen's movie (a dotted path from its root)
// while the loading screen is up; null when it is not, or when the movie has no text field
// there.
JNIEXPORT jstring JNICALL KESTR_JNI(host_HostProbe, nativeLoadingText)(JNIEnv* env, jclass, jstring path) {
  if (!Game::s_pInstance || !Loading::IsLoading() || !path) return nullptr;
  const char* chars = env->GetStringUTFChars(path, nullptr);
  if (!chars) return nullptr;
  const char* text = Loading::Movie().GetText(chars);
  env->ReleaseStringUTFChars(path, chars);
  if (!text) return nullptr;
  bool ok = true;
  jstring s = jnisupport::NewString(env, text, &ok);
  return ok ? s : nullptr;
}

// The digest of the game after the frame just drawn (app/RunDigest.h).
JNIEXPORT jstring JNICALL KESTR_JNI(host_HostProbe, nativeDigest)(JNIEnv* env, jclass) {
  bool ok = true;
  jstring s = jnisupport::NewString(env, RunDigestLine().c_str(), &ok);
  return ok ? s : nullptr;
}

}  // extern "C"
