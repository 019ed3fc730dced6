// The race state's neighbours answered by the game's own objects.
#include "game/race/RaceSeams.h"

#include <cstring>
#include <string>

#include "game/car/CarControl.h"
#include "game/car/RaceCar.h"
#include "game/career/CarManager.h"
#include "game/career/TrackManager.h"
#include "game/objects/Checkpoint.h"
#include "game/objects/CollectibleItem.h"
#include "game/objects/SceneObjectManager.h"
#include "game/objects/ScriptManager.h"
#include "game/scene/SceneHelper.h"
#include "game/scene/TrackScene.h"
#include "game/sound/Audio.h"
#include "game/sound/SoundManager.h"
#include "game/world/CMinimapManager.h"
#include "game/world/CWeatherManager.h"
#include "menu/flash/FlashFXHandler.h"
#include "menu/flash/T_SWFManager.h"
#include "platform/AppCallbacks.h"
#include "platform/Application.h"
#include "platform/hub/DeviceConfig.h"
#include "platform/hub/Game.h"
#include "platform/hub/HubSeams.h"
#include "platform/hub/HudControls.h"
#include "game/objects/ObjectSeams.h"
#include "game/render/PostEffects.h"
#include "game/profile/PlayerProfile.h"
#include "game/profile/ProfileManager.h"
#include "engine/collada/file/CResFileManager.h"
#include "menu/pages/GP_Option.h"
#include "scene/ISceneNode.h"
#include "scene/CSceneManager.h"
#include "swfcore/cxform.h"
#include "swfcore/matrix.h"
#include "swfcore/rect.h"

namespace {

// The sound manager only when the game made it: the race never starts the audio engine.
SoundManager* Sound() { return SoundManager::PeekInstance(); }

// Gives the race state one place to reach the application, sounds, track scene, cars, scripts,
// Flash movies, minimap and options. RaceWorlds() returns the object in use, s_world unless
// SetRaceWorld put another in its place. Most calls are thin forwards that test their car, scene,
// movie or manager and answer false, 0, null or empty text when it is absent. The track loading
// steps and the script and scene object calls make no such test and need their target to exist.
// Sounds are named by text and turned into ids on each call.
int SoundId(const char* name) {
  for (int id = 0; id < Audio::AUDIO_COUNT; ++id)
    if (std::strcmp(Audio::AUDIO_ID_NAME[id], name) == 0) return id;
  // No table entry has this name. The sound calls test for an id of at least 0, so an unknown name
  // plays nothing and stops nothing.
  return -1;
}

// The pause menu's Flash file.
const int FLASH_IGM_FILE = 11;

Application* TheApp() { return Application::GetInstance(); }

BaseScene* CurrentScene() { return Game::GetScene(); }

}  // namespace

namespace seam {

// A missing application reads as no pause pending, and the setter then drops the request.
bool RaceWorld::PendingPause() { return TheApp() && TheApp()->m_pendingRacePauseMenu; }
void RaceWorld::SetPendingPause(bool on) {
  if (TheApp()) TheApp()->m_pendingRacePauseMenu = on;
}
bool RaceWorld::PendingGamePause() { return TheApp() && TheApp()->m_pendingPause; }
void RaceWorld::SetPendingGamePause(bool on) {
  if (TheApp()) TheApp()->m_pendingPause = on;
}
bool RaceWorld::BackKeyPressed() { return isBackKeyPressed(); }
bool RaceWorld::MenuKeyPressed() { return isMenuKeyPressed(); }
bool RaceWorld::AutoStartRequested() { return AppStatics::m_autoStartGame; }
bool RaceWorld::PadActionActive(int word, int bits) {
  // The word is cast to the action enum unchecked, so it must be a valid eGamePadActions value.
  // Before the hub exists no action is active.
  return Game::s_pInstance && Game::s_pInstance->IsGamePadButtonActive(eGamePadActions(word), bits, 0);
}

void RaceWorld::UnloadAllSounds() {
  if (SoundManager* sound = Sound()) sound->UnloadAllSounds();
}
void RaceWorld::PlaySound(const char* name) {
  SoundManager* sound = Sound();
  int id = SoundId(name);
  // Plays once. The result of Play2D is dropped, so a sound started here can later be reached by
  // its name only, not by a handle.
  if (sound && id >= 0) sound->Play2D(id, false, 0, false);
}
void RaceWorld::PlayLoop(const char* name) {
  SoundManager* sound = Sound();
  int id = SoundId(name);
  // Differs from PlaySound only in the loop flag, so the sound has to be ended through StopSound
  // or one of the calls that act on all sounds.
  if (sound && id >= 0) sound->Play2D(id, true, 0, false);
}
void RaceWorld::StopSound(const char* name) {
  SoundManager* sound = Sound();
  int id = SoundId(name);
  // Fades out over 50 ms. No handle was kept when the sound started, so -1 stands in for one.
  if (sound && id >= 0) sound->Stop(id, 50, -1);
}
bool RaceWorld::IsSoundPlaying(const char* name) {
  SoundManager* sound = Sound();
  int id = SoundId(name);
  return sound && id >= 0 && sound->IsSoundPlaying(id, -1) != 0;
}
void RaceWorld::PauseAllSounds() {
  if (SoundManager* sound = Sound()) sound->PauseAllSounds();
}
void RaceWorld::ResumeAllSounds() {
  if (SoundManager* sound = Sound()) sound->ResumeAllSounds();
}
void RaceWorld::SetRandomMusic() {
  if (SoundManager* sound = Sound()) sound->SetRandomMusic();
}
bool RaceWorld::UseFullSounds() { return DeviceConfig::s_useFullSounds; }

// The scene is handed over as a raw pointer and not kept here, so the caller must see to its
// deletion.
TrackScene* RaceWorld::CreateTrackScene(int trackIndex) { return new TrackScene(trackIndex); }
// This and the loading steps below use the scene without a null test, so it must have been created
// first. Here and in LoadCars any nonzero result becomes true.
bool RaceWorld::LoadTextures(TrackScene* scene) { return scene->LoadTextures() != 0; }
void RaceWorld::LoadLevelGeometry(TrackScene* scene) { scene->LoadLevelGeometry(); }
void RaceWorld::LoadLevelCollision(TrackScene* scene) { scene->LoadLevelCollision(); }
void RaceWorld::LoadNitroLine(TrackScene* scene) { scene->LoadNitroLine(); }
void RaceWorld::CreateLevelGeometry(TrackScene* scene) { scene->CreateLevelGeometry(); }
void RaceWorld::LoadRoadEffects(TrackScene* scene) { scene->LoadRoadEffects(); }
void RaceWorld::LoadLevelObjects(TrackScene* scene) { scene->LoadLevelObjects(); }
void RaceWorld::LoadFinalize(TrackScene* scene) { scene->LoadFinalize(); }
void RaceWorld::InitTrackSound(TrackScene* scene) { scene->InitTrackSound(); }
void RaceWorld::LoadRankTextures(TrackScene* scene) { scene->LoadRankTextures(); }
void RaceWorld::SceneCreateCamera(TrackScene* scene) { scene->SceneCreateCamera(); }
void RaceWorld::InitLoadCars(TrackScene* scene, int count) { scene->InitLoadCars(count); }
bool RaceWorld::LoadCars(TrackScene* scene) { return scene->LoadCars() != 0; }
void RaceWorld::AttachSceneRoot(TrackScene* scene) {
  // The level joins the engine's root when it is built; a scene built without the scene
  // manager joins here.
  Game* hub = Game::s_pInstance;
  strova::scene::ISceneNode* root = scene ? scene->m_sceneNode : nullptr;
  // The parent test keeps a level that has already joined a tree where it is, so a second call
  // changes nothing. With no hub or scene manager there is no engine root to join, and the node
  // stays detached.
  if (root && !root->getParent() && hub && hub->m_pSceneManager)
    hub->m_pSceneManager->getRootSceneNode()->addChild(root);
}
void RaceWorld::UnloadSceneFiles() {
  // The resource manager may not have been made, and then there are no files to unload.
  if (strova::collada::CResFileManager::Inst) strova::collada::CResFileManager::Inst->unloadAll();
}
void RaceWorld::ActivateScreenRatioEffect() {
  Game* hub = Game::s_pInstance;
  // The effect needs both the device setting and the post effects object. The setting is read
  // first, so a device without dynamic ratio never looks at the hub.
  if (DeviceConfig::s_useDynamicScreenRatio && hub && hub->m_pPostEffects) hub->m_pPostEffects->ActivateEffect(-1);
}
bool RaceWorld::SceneChronoRunning(TrackScene* scene) { return scene && scene->m_chronometer.IsRunning(); }
void RaceWorld::PauseSceneChrono(TrackScene* scene) {
  if (scene) scene->m_chronometer.Pause();
}
void RaceWorld::ResumeSceneChrono(TrackScene* scene) {
  if (scene) scene->m_chronometer.Resume();
}
void RaceWorld::StopSceneChrono(TrackScene* scene) {
  if (scene) scene->m_chronometer.Stop();
}
// The answer is 0 for a missing scene as well as for a clock that has not advanced, so it can't be
// used to tell whether a race exists.
int RaceWorld::SceneRaceTime(TrackScene* scene) { return scene ? scene->m_chronometer.GetElapsedRaceTime() : 0; }
int RaceWorld::LastRank(TrackScene* scene) { return scene ? scene->GetLastRank() : 0; }
void RaceWorld::StopAllCarChronos(TrackScene* scene) {
  if (scene) scene->StopAllCarChronos();
}
// Fills the caller's array in sorted order and returns how many entries were written, not how many
// cars there are. With 6 cars and a capacity of 4, the first 4 are copied and 4 is returned.
// Entries past the count are left untouched.
int RaceWorld::SortCarsByCollectedItems(TrackScene* scene, RaceCar** out, int capacity) {
  if (!scene) return 0;
  // The sort call requires this argument; its value is not used here.
  int place = 0;
  const std::vector<RaceCar*>& cars = scene->SortCarsByCollectedItems(place);
  int count = 0;
  for (RaceCar* car : cars) {
    // Tested before the write, so a capacity of 0 writes nothing.
    if (count >= capacity) break;
    out[count++] = car;
  }
  return count;
}
void RaceWorld::DeactivatePostEffects() {
  // The hub pointer is tested before its effects member is read, so this can be called when either
  // is absent.
  if (Game::s_pInstance && Game::s_pInstance->m_pPostEffects) PostFX().DesactivateEffect(Game::s_pInstance->m_pPostEffects);
}

RaceCar* RaceWorld::Player(int index) {
  BaseScene* scene = CurrentScene();
  // Valid indexes run from 0 to the car count less one: with 4 cars, index 3 gives a car and index
  // 4 gives null. The range is tested before GetCar is asked.
  return scene && index >= 0 && index < scene->GetCarCount() ? scene->GetCar(index) : nullptr;
}
int RaceWorld::PlayerCount() {
  BaseScene* scene = CurrentScene();
  return scene ? scene->GetCarCount() : 0;
}
int RaceWorld::ActivePlayersCount() {
  int count = 0;
  for (int i = 0; i < PlayerCount(); ++i) {
    RaceCar* car = Player(i);
    // Empty slots and disabled cars are left out, so this can be lower than PlayerCount: 4 cars
    // with one disabled count as 3.
    if (car && !car->IsDisabled()) ++count;
  }
  return count;
}
void RaceWorld::RegenerateTexture(RaceCar* car) { MainMenu().RegenerateTexture(car); }
// A null car has rank 0, as it has lap 0 and 0 lives in the calls below.
int RaceWorld::Rank(RaceCar* car) { return car ? car->m_rank : 0; }
void RaceWorld::SetRank(RaceCar* car, int rank) {
  if (car) car->SetRank(rank);
}
int RaceWorld::Lap(RaceCar* car) { return car ? car->m_currentLap : 0; }
// A null car is not out of lives although LivesLeft gives 0 for it, so the two answers can't stand
// in for each other.
bool RaceWorld::IsOutOfLives(RaceCar* car) { return car && car->IsOutOfLives(); }
int RaceWorld::LivesLeft(RaceCar* car) { return car ? car->m_lives : 0; }
int RaceWorld::ItemsCollected(RaceCar* car) { return car ? car->m_collectedItems : 0; }
// Masks out one bit of the car's flags, so the other flags don't affect the answer.
bool RaceWorld::WrongWay(RaceCar* car) { return car && (car->m_flags & LogicCar::FLAG_WRONG_WAY) != 0; }
float RaceWorld::JumpDistance(RaceCar* car) { return car ? car->m_lastJumpDistance : 0.0f; }
float RaceWorld::Speed(RaceCar* car) { return car ? car->m_speed : 0.0f; }
float RaceWorld::NitroValue(RaceCar* car) { return car ? static_cast<float>(car->GetNitroLevel(false)) : 0.0f; }
// Both cars are needed. A missing one gives 0, which reads the same as two cars at one spot.
float RaceWorld::DistanceToCar(RaceCar* from, RaceCar* to) { return from && to ? from->GetDistanceWithCar(to, true) : 0.0f; }
const char* RaceWorld::RankText(RaceCar* car) {
  // The text lives in a static buffer because only a pointer is returned. The next call overwrites
  // it for whichever car is asked, so copy the text before asking for another. This also ties the
  // method to one thread.
  static strova::core::stringc text;
  text = ObjCars().RankText(car);
  return text.c_str();
}
const char* RaceWorld::PlayerName(RaceCar* car, int maxLength) {
  // One static buffer serves every car: fetching two names and then comparing the pointers' text
  // would compare the second name with itself. A null car gives empty text, not a null pointer.
  static std::string name;
  name = car ? SceneHelper::GetPlayerNameByCar(car, static_cast<unsigned>(maxLength)) : std::string();
  return name.c_str();
}
void RaceWorld::Disqualify(RaceCar* car) {
  if (car) car->Disqualify();
}
const char* RaceWorld::CarName(RaceCar* car) {
  // A buffer separate from PlayerName's, so a result of each can be held at once. The length limit
  // is fixed at 15 here.
  static std::string name;
  name = car ? SceneHelper::GetPlayerNameByCar(car, 15) : std::string();
  return name.c_str();
}
void RaceWorld::RecalculateControl(RaceCar* car) {
  // Only marks the control's constants for recalculation and computes nothing itself. A null car
  // and a car without a control are both skipped by the one test.
  if (CarControl* control = car ? car->GetCarControl() : nullptr) control->Set_m_needCstRecalculation(true);
}
void RaceWorld::ManageTriggeredReward(RaceCar* car, int event, bool reached, float bonus) {
  if (car) car->ManageTriggeredReward(event, reached, bonus);
}
bool RaceWorld::ChronoRunning(RaceCar* car) { return car && car->m_chrono.IsRunning(); }
void RaceWorld::PauseChrono(RaceCar* car) {
  if (car) car->m_chrono.Pause();
}
void RaceWorld::ResumeChrono(RaceCar* car) {
  if (car) car->m_chrono.Resume();
}
void RaceWorld::StopChrono(RaceCar* car) {
  if (car) car->m_chrono.Stop();
}
int RaceWorld::RaceTime(RaceCar* car) { return car ? car->m_chrono.GetElapsedRaceTime() : 0; }
void RaceWorld::SetScenePaused(TrackScene* scene, bool paused) {
  // Sets the flag only. The scene's and the cars' clocks have their own pause calls and are not
  // touched here.
  if (scene) scene->m_paused = paused;
}
RaceCar* RaceWorld::CarByRank(TrackScene* scene, int rank) { return scene ? scene->GetCarByRank(rank) : nullptr; }

void RaceWorld::ScriptUpdate(int dt) { Game::GetScriptMgr()->ScriptUpdate(dt); }
void RaceWorld::SceneObjectsUpdate(int dt) { Game::GetSceneObjMgr()->SceneObjects_Update(dt); }
const char* RaceWorld::AmbientSound() { return Game::GetSceneObjMgr()->GetAmbiantSound(); }
void RaceWorld::ForceUpdateCollectibles() {
  // The static cast is not checked at run time, so object 10 must stay the collectibles. A null
  // object stays null through the cast and is skipped.
  if (auto* items = static_cast<CollectibleItem*>(Game::GetSceneObjMgr()->GetObj(10))) items->ForceUpdate();
}
void RaceWorld::HideCheckpoints() {
  // The same rule holds for object 8, which must be the checkpoints.
  if (auto* checkpoints = static_cast<Checkpoint*>(Game::GetSceneObjMgr()->GetObj(8))) checkpoints->HideAll();
}
// Writes only the first of the message lines and leaves the others. Null becomes empty text, since
// a string can't be assigned from a null pointer.
void RaceWorld::SetInGameMessage(const char* text) { Game::GetScriptMgr()->m_messages[0] = text ? text : ""; }
const char* RaceWorld::InGameMessage(int line) {
  return line >= 0 && line < 3 ? Game::GetScriptMgr()->m_messages[line].c_str() : "";
}
void RaceWorld::ClearInGameMessages() { Game::GetScriptMgr()->ClearInGameMessages(); }
float RaceWorld::RaceCash() { return Game::GetScriptMgr()->m_raceCash; }

::VivozuVE* RaceWorld::Movie(int flashFile) {
  // Peeks, so asking for a movie does not create the Flash manager. A null result covers both a
  // missing manager and a movie that it does not have.
  T_SWFManager* swf = T_SWFManager::PeekInstance();
  return swf ? swf->GetFxByByFlashFile(flashFile) : nullptr;
}
swfcore::character* RaceWorld::Find(::VivozuVE* movie, const char* path) { return movie ? movie->Find(path) : nullptr; }
bool RaceWorld::IsVisible(swfcore::character* ch) { return ch && ch->get_visible(); }
void RaceWorld::SetVisible(swfcore::character* ch, bool visible) {
  if (ch) ch->set_visible(visible);
}
bool RaceWorld::IsEnabled(swfcore::character* ch) { return ch && ch->is_enabled(); }
void RaceWorld::GetBounds(swfcore::character* ch, float* xMin, float* xMax, float* yMin, float* yMax) {
  swfcore::rect bound;
  // For a null character the rectangle keeps its default state, and the four outputs are still
  // written from it.
  if (ch) ch->get_bound(&bound);
  *xMin = bound.m_x_min;
  *xMax = bound.m_x_max;
  *yMin = bound.m_y_min;
  *yMax = bound.m_y_max;
}
// Reads the character's own matrix, so the position is relative to its parent and not to the
// stage. A null character gives 0, 0.
void RaceWorld::GetTranslation(swfcore::character* ch, float* x, float* y) {
  *x = ch ? ch->get_matrix().m_[0][2] : 0.0f;
  *y = ch ? ch->get_matrix().m_[1][2] : 0.0f;
}
void RaceWorld::SetPosition(::VivozuVE* movie, swfcore::character* ch, float x, float y) {
  if (movie && ch) movie->SetPosition(ch, x, y);
}
void RaceWorld::SetMovieActive(int flashFile, bool active) {
  T_SWFManager* swf = T_SWFManager::PeekInstance();
  // Only the movie's shown flag changes; the movie stays loaded either way.
  if (FlashFXHandler* movie = swf ? swf->GetFxByByFlashFile(flashFile) : nullptr) movie->m_shown = active;
}
void RaceWorld::SetText(::VivozuVE* movie, swfcore::character* ch, const char* text, bool html) {
  if (movie && ch) movie->SetText(ch, text, html);
}
void RaceWorld::GotoFrame(::VivozuVE* movie, swfcore::character* ch, int frame) {
  if (movie && ch) movie->GotoFrame(ch, frame, false);
}
void RaceWorld::GotoLabel(::VivozuVE* movie, swfcore::character* ch, const char* label) {
  // Passing text selects the label form of GotoFrame, where the method above passes a frame
  // number.
  if (movie && ch) movie->GotoFrame(ch, label, false);
}
void RaceWorld::PlayAnim(::VivozuVE* movie, swfcore::character* ch, const char* label) {
  if (movie && ch) movie->PlayAnim(ch, label);
}
void RaceWorld::SetAlpha(swfcore::character* ch, float alpha) {
  if (!ch) return;
  // Works on a copy: the whole transform is read, one entry is replaced and the result is set
  // back, so the other colour entries are kept. Without the final set the character would not
  // change.
  swfcore::cxform cx = ch->get_cxform();
  cx.m_[3][0] = alpha;
  ch->set_cxform(cx);
}
void RaceWorld::SetScale(swfcore::character* ch, float scale) {
  if (!ch) return;
  swfcore::matrix m = ch->get_matrix();
  // The call sets scale and rotation together, so the present rotation is read from the matrix and
  // passed back in; a constant there would turn the character. The same factor on both axes
  // replaces any uneven scale it had.
  m.set_scale_rotation(scale, scale, m.get_rotation());
  ch->set_matrix(m);
}
bool RaceWorld::Invoke(int flashFile, const char* path, const char* function, swfcore::as_value* args, int count) {
  T_SWFManager* swf = T_SWFManager::PeekInstance();
  // False when there is no Flash manager, as well as when the call itself reports failure.
  return swf && swf->SWFInvokeASCallback(flashFile, path, function, args, count);
}

// The result is used at once without a test, so an instance must come back from this call.
// ReleaseMinimap only peeks, as there is nothing to release when no manager was made.
void RaceWorld::InitMinimap(int trackIndex) { CMinimapManager::ManageInstance(false)->InitMinimap(trackIndex); }
void RaceWorld::ReleaseMinimap() {
  if (CMinimapManager* minimap = CMinimapManager::PeekInstance()) minimap->ReleaseMinimap();
}
void RaceWorld::SetWeatherType(int type, int decals, int drops, float windAngle, int windSpeed) {
  Game::GetWeatherManager()->SetWeatherType(type, decals, drops, windAngle, windSpeed);
}
int RaceWorld::GetTrackIdxFromId(int trackId) { return Game::GetTrackMgr()->GetTrackIdxFromId(trackId); }
int RaceWorld::CarCount() { return Game::GetCarMgr()->GetCarCount(); }
int RaceWorld::CarIdxFromId(int carId) { return Game::GetCarMgr()->GetCarIdxFromId(carId); }

// The pause menu's options are the options page's, on the pause menu's movie.
void RaceWorld::InitOptions() { GP_Option::InitOptions(FLASH_IGM_FILE); }
void RaceWorld::StopOptionSounds() { GP_Option::StopOptionSounds(); }
void RaceWorld::SetOptionsFromFlash() { GP_Option::SetOptionsFromFlash(); }
void RaceWorld::ApplyMinimapOption() {
  CMinimapManager* minimap = CMinimapManager::PeekInstance();
  // The profile manager and the current profile can each be absent, and the minimap then keeps the
  // visibility it has.
  PlayerProfile* profile = Game::GetProfileManager() ? Game::GetProfileManager()->GetCurrentProfile() : nullptr;
  if (minimap && profile) minimap->m_isVisible = profile->m_minimapShown != 0;
}

void RaceWorld::CustomizeSave() { CustomizeControlsSaveValuesToProfile(); }
void RaceWorld::CustomizeReset() { CustomizeControlsReset(); }
void RaceWorld::CustomizeUpdateFromProfile() { CustomizeControlsUpdateValuesFromProfile(); }
void RaceWorld::CustomizeFlashEvent(VivozuVEEvent& event) { CustomizeControlsFlashEvent(event); }

namespace {
RaceWorld s_world;
// Starts at the default object and is never set to null, which lets RaceWorlds() dereference it
// without a test.
RaceWorld* s_current = &s_world;
}  // namespace

RaceWorld& RaceWorlds() { return *s_current; }
// The new world is not owned. It must outlive its use here, or be taken out with ResetRaceWorld or
// a null argument before it is destroyed.
void SetRaceWorld(RaceWorld* world) { s_current = world ? world : &s_world; }
void ResetRaceWorld() { s_current = &s_world; }

}  // namespace seam
