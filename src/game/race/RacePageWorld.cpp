// The race pages' HUD calls answered by the loaded movies of the Flash manager, and the
// installed neighbours of the race pages.
#include "game/race/RacePageWorld.h"

#include "game/race/GP_RaceNormal.h"
#include "game/scene/TrackScene.h"
#include "game/sound/SoundManager.h"
#include "menu/flash/FlashFXHandler.h"
#include "menu/flash/T_SWFManager.h"
#include "platform/hub/Game.h"

namespace {

// Forwards the race pages' calls to the HUD movie, the in-game menu, the current track scene and
// the sound manager. The movie, scene or manager is fetched again on each call and none is kept,
// so a call made after an unload finds null and does nothing or answers a neutral value.
// Characters travel as void pointers, which keeps the Flash types out of the pages. Two installed
// pointers, one for the HUD and one for the services, redirect calls made through Current().
const int FLASH_FILE_HUD = 8;
const int FLASH_FILE_IGMENU = 11;

::VivozuVE* Hud() {
  T_SWFManager* manager = Game::GetSWFMgr();
  return manager ? manager->GetFxByByFlashFile(FLASH_FILE_HUD) : nullptr;
}
// A static cast checks nothing, so the pointer must be one that came from the HUD as a character.
swfcore::character* CharacterOf(void* character) { return static_cast<swfcore::character*>(character); }

RaceHud* s_hud = nullptr;
RacePageWorld* s_world = nullptr;

}  // namespace

void* RaceHud::Movie() { return Hud(); }

bool RaceHud::ControllerDown(int controller) {
  ::VivozuVE* movie = Hud();
  // The index is tested before GetController, so 4 or -1 answers false. Only cursor state 1 counts
  // as down.
  return movie && controller >= 0 && controller < 4 && movie->GetController(controller).cursor.state == 1;
}

void* RaceHud::ControllerCharacter(int controller) {
  ::VivozuVE* movie = Hud();
  return movie && controller >= 0 && controller < 4 ? movie->GetCurrentCharacter(controller) : nullptr;
}

void RaceHud::CallMethod(void* character, const char* method) {
  ::VivozuVE* movie = Hud();
  if (movie && character) movie->InvokeASCallback(CharacterOf(character), method, nullptr, 0);
}

void RaceHud::Translation(void* character, float* tx, float* ty) {
  // Both outputs are written even for a null character, so callers need not set them first. Column
  // 2 of the matrix holds the translation, x in row 0 and y in row 1.
  const swfcore::character* ch = CharacterOf(character);
  *tx = ch ? ch->get_matrix().m_[0][2] : 0.0f;
  *ty = ch ? ch->get_matrix().m_[1][2] : 0.0f;
}

void RaceHud::SetPosition(void* character, int x, int y) {
  ::VivozuVE* movie = Hud();
  if (movie && character) movie->SetPosition(CharacterOf(character), static_cast<float>(x), static_cast<float>(y));
}

void RaceHud::MovieSize(float* width, float* height) {
  ::VivozuVE* movie = Hud();
  // No root gives a size of 0 by 0, so a caller that divides by the size must test it first.
  swfcore::root* stage = movie ? movie->GetRoot() : nullptr;
  *width = stage ? static_cast<float>(stage->get_movie_width()) : 0.0f;
  *height = stage ? static_cast<float>(stage->get_movie_height()) : 0.0f;
}

// Unlike the calls around it, this one needs no HUD movie and hands even a null character on to
// rotateCh.
void RaceHud::Rotate(void* character, float radians) { GP_RaceNormal::rotateCh(CharacterOf(character), radians); }

void RaceHud::SetText(const char* path, const char* text) {
  if (::VivozuVE* movie = Hud()) movie->SetText(path, text, false);
}

void RaceHud::SetVisible(const char* path, bool visible) {
  if (::VivozuVE* movie = Hud()) movie->SetVisible(path, visible);
}

void RaceHud::InvokeMenu(const char* function) {
  if (T_SWFManager* manager = Game::GetSWFMgr())
    manager->SWFInvokeASCallback(FLASH_FILE_IGMENU, "_root", function, nullptr, 0);
}

static TrackScene* CurrentTrackScene() { return dynamic_cast<TrackScene*>(Game::GetScene()); }

void RacePageWorld::SetAdrenalineModeActivated(bool on, bool count) {
  if (TrackScene* scene = CurrentTrackScene()) scene->SetAdrenalineModeActivated(on, count);
}
void RacePageWorld::SetCrashEffect(bool on) {
  if (TrackScene* scene = CurrentTrackScene()) scene->SetCrashEffect(on);
}
void RacePageWorld::SetTakeDownEffect(bool on) {
  if (TrackScene* scene = CurrentTrackScene()) scene->SetTakeDownEffect(on);
}

void RacePageWorld::StartSceneChronometer() {
  if (TrackScene* scene = CurrentTrackScene()) scene->m_chronometer.Start();
}
void RacePageWorld::ResetTrack() {
  if (TrackScene* scene = CurrentTrackScene()) scene->ResetTrack();
}
void RacePageWorld::OnRaceStart() {
  if (TrackScene* scene = CurrentTrackScene()) scene->OnRaceStart();
}

int RacePageWorld::Play2D(int id, bool loop) {
  SoundManager* sound = Game::GetSoundManager();
  // Without a sound manager the handle is -1.
  return sound ? sound->Play2D(id, loop, 0, false) : -1;
}
int RacePageWorld::Play3D(int id, const vec& position, bool loop, float volume) {
  SoundManager* sound = Game::GetSoundManager();
  return sound ? sound->Play3D(id, position, loop, volume) : -1;
}
bool RacePageWorld::IsSoundPlaying(int id, int handle) {
  SoundManager* sound = Game::GetSoundManager();
  return sound && sound->IsSoundPlaying(id, handle);
}
void RacePageWorld::Stop(int id, int fadeMs, int handle) {
  if (SoundManager* sound = Game::GetSoundManager()) sound->Stop(id, fadeMs, handle);
}
void RacePageWorld::Update3DPos(int id, const vec& position, int handle) {
  if (SoundManager* sound = Game::GetSoundManager()) sound->Update3DPos(id, position, handle);
}

RaceHud& RaceHud::Current() {
  static RaceHud movies;
  // The default is a function static, built on first use, and serves whenever nothing is
  // installed.
  return s_hud ? *s_hud : movies;
}
void RaceHud::Install(RaceHud* hud) { s_hud = hud; }

RacePageWorld& RacePageWorld::Current() {
  static RacePageWorld game;
  return s_world ? *s_world : game;
}
// Null is stored as it is, and Current() then falls back to the game's own services. The object is
// not owned and must outlive its installation.
void RacePageWorld::Install(RacePageWorld* world) { s_world = world; }
