// The race state's neighbours answered by the game's own objects.
#include "game/race/RaceStateWorld.h"

#include <cstring>
#include <string>

#include "game/camera/Camera.h"
#include "game/car/CarControl.h"
#include "game/car/RaceCar.h"
#include "game/career/CarManager.h"
#include "game/career/TrackManager.h"
#include "game/objects/Checkpoint.h"
#include "game/objects/CollectibleItem.h"
#include "game/objects/SceneObjectManager.h"
#include "game/objects/ScriptManager.h"
#include "game/render/SceneHelper.h"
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
#include "platform/hub/HudControls.h"
#include "game/objects/ObjectWorld.h"
#include "game/render/PostEffects.h"
#include "game/profile/PlayerProfile.h"
#include "game/profile/ProfileManager.h"
#include "game/race/GP_RaceNormal.h"
#include "game/race/GP_RaceStart.h"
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

// Finds a sound's id by comparing the name with each row of the table, case included. A name that
// is not there gives -1, which the callers below turn into silence or false, so a misspelt name
// raises no error.
int SoundId(const char* name) {
  for (int id = 0; id < Audio::AUDIO_COUNT; ++id)
    if (std::strcmp(Audio::AUDIO_ID_NAME[id], name) == 0) return id;
  return -1;
}

// The pause menu's Flash file.
const int FLASH_IGM_FILE = 11;

Application* TheApp() { return Application::GetInstance(); }

BaseScene* CurrentScene() { return Game::GetScene(); }

}  // namespace

bool RaceStateWorld::PendingPause() { return TheApp() && TheApp()->m_pendingRacePauseMenu; }
void RaceStateWorld::SetPendingPause(bool on) {
  if (TheApp()) TheApp()->m_pendingRacePauseMenu = on;
}
bool RaceStateWorld::PendingGamePause() { return TheApp() && TheApp()->m_pendingPause; }
void RaceStateWorld::SetPendingGamePause(bool on) {
  if (TheApp()) TheApp()->m_pendingPause = on;
}
bool RaceStateWorld::BackKeyPressed() { return isBackKeyPressed(); }
bool RaceStateWorld::MenuKeyPressed() { return isMenuKeyPressed(); }
bool RaceStateWorld::AutoStartRequested() { return AppStatics::m_autoStartGame; }
// The word is cast to the action enum without a range check, so the caller must pass a valid one.
// Without a Game instance no action counts as active.
bool RaceStateWorld::PadActionActive(int word, int bits) {
  return Game::s_pInstance && Game::s_pInstance->IsGamePadButtonActive(eGamePadActions(word), bits, 0);
}

void RaceStateWorld::UnloadAllSounds() {
  if (SoundManager* sound = Sound()) sound->UnloadAllSounds();
}
void RaceStateWorld::PlaySound(const char* name) {
  SoundManager* sound = Sound();
  int id = SoundId(name);
  // Both tests are needed: the manager may not exist, and an id of -1 must not reach it. The
  // second argument is the only difference from PlayLoop, which passes true there.
  if (sound && id >= 0) sound->Play2D(id, false, 0, false);
}
void RaceStateWorld::PlayLoop(const char* name) {
  SoundManager* sound = Sound();
  int id = SoundId(name);
  if (sound && id >= 0) sound->Play2D(id, true, 0, false);
}
void RaceStateWorld::StopSound(const char* name) {
  SoundManager* sound = Sound();
  int id = SoundId(name);
  if (sound && id >= 0) sound->Stop(id, 50, -1);
}
bool RaceStateWorld::IsSoundPlaying(const char* name) {
  SoundManager* sound = Sound();
  int id = SoundId(name);
  // The manager is asked only when it exists and the name was found, so false can also mean that
  // there is no sound manager or no such sound.
  return sound && id >= 0 && sound->IsSoundPlaying(id, -1) != 0;
}
void RaceStateWorld::PauseAllSounds() {
  if (SoundManager* sound = Sound()) sound->PauseAllSounds();
}
void RaceStateWorld::ResumeAllSounds() {
  if (SoundManager* sound = Sound()) sound->ResumeAllSounds();
}
void RaceStateWorld::SetRandomMusic() {
  if (SoundManager* sound = Sound()) sound->SetRandomMusic();
}
bool RaceStateWorld::UseFullSounds() { return DeviceConfig::s_useFullSounds; }

// The scene is made with new and handed out as a plain pointer. Nothing here keeps or deletes it,
// so the caller has to own it.
TrackScene* RaceStateWorld::CreateTrackScene(int trackIndex) { return new TrackScene(trackIndex); }
// This loader and the ones that follow use the scene without a null test, so they need the scene
// from CreateTrackScene. The clock functions further down do accept null.
bool RaceStateWorld::LoadTextures(TrackScene* scene) { return scene->LoadTextures() != 0; }
void RaceStateWorld::LoadLevelGeometry(TrackScene* scene) { scene->LoadLevelGeometry(); }
void RaceStateWorld::LoadLevelCollision(TrackScene* scene) { scene->LoadLevelCollision(); }
void RaceStateWorld::LoadNitroLine(TrackScene* scene) { scene->LoadNitroLine(); }
void RaceStateWorld::CreateLevelGeometry(TrackScene* scene) { scene->CreateLevelGeometry(); }
void RaceStateWorld::LoadRoadEffects(TrackScene* scene) { scene->LoadRoadEffects(); }
void RaceStateWorld::LoadLevelObjects(TrackScene* scene) { scene->LoadLevelObjects(); }
void RaceStateWorld::LoadFinalize(TrackScene* scene) { scene->LoadFinalize(); }
void RaceStateWorld::InitTrackSound(TrackScene* scene) { scene->InitTrackSound(); }
void RaceStateWorld::LoadRankTextures(TrackScene* scene) { scene->LoadRankTextures(); }
void RaceStateWorld::SceneCreateCamera(TrackScene* scene) { scene->SceneCreateCamera(); }
void RaceStateWorld::InitLoadCars(TrackScene* scene, int count) { scene->InitLoadCars(count); }
// The scene's number is reduced to a flag: zero means call again, anything else means the loading
// is done.
bool RaceStateWorld::LoadCars(TrackScene* scene) { return scene->LoadCars() != 0; }
void RaceStateWorld::AttachCarsNode(TrackScene* scene) {
  // The level's nodes join the engine's root as they are built; the cars hang under the
  // cars node, which is drawn (and moves its cars' nodes) only once it is in the graph.
  Game* hub = Game::s_pInstance;
  // A null scene and a scene without a cars node both end up as null here, so one test below
  // covers the two cases.
  strova::scene::ISceneNode* cars = scene ? scene->m_carsNode : nullptr;
  // The parent test makes a second call harmless. Without it the node would be added again and
  // drop would give up a reference that the scene no longer has.
  if (!cars || cars->getParent() || !hub || !hub->m_pSceneManager) return;
  // The root has to take the node before the drop below. In the other order the scene's reference
  // could be the last one, and the node would be deleted before it joined the graph.
  hub->m_pSceneManager->getRootSceneNode()->addChild(cars);
  cars->drop();  // the graph holds it now; the scene's destructor removes it from there
}
void RaceStateWorld::UnloadSceneFiles() {
  if (strova::collada::CResFileManager::Inst) strova::collada::CResFileManager::Inst->unloadAll();
}
void RaceStateWorld::ActivateScreenRatioEffect() {
  Game* hub = Game::s_pInstance;
  if (DeviceConfig::s_useDynamicScreenRatio && hub && hub->m_pPostEffects) hub->m_pPostEffects->ActivateEffect(-1);
}
bool RaceStateWorld::SceneChronoRunning(TrackScene* scene) { return scene && scene->m_chronometer.IsRunning(); }
void RaceStateWorld::PauseSceneChrono(TrackScene* scene) {
  if (scene) scene->m_chronometer.Pause();
}
void RaceStateWorld::ResumeSceneChrono(TrackScene* scene) {
  if (scene) scene->m_chronometer.Resume();
}
void RaceStateWorld::StopSceneChrono(TrackScene* scene) {
  if (scene) scene->m_chronometer.Stop();
}
// The answer is 0 without a scene, which a caller cannot tell from a clock that has not advanced.
int RaceStateWorld::SceneRaceTime(TrackScene* scene) { return scene ? scene->m_chronometer.GetElapsedRaceTime() : 0; }
int RaceStateWorld::LastRank(TrackScene* scene) { return scene ? scene->GetLastRank() : 0; }
void RaceStateWorld::StopAllCarChronos(TrackScene* scene) {
  if (scene) scene->StopAllCarChronos();
}
// Copies the sorted cars into the caller's array and returns how many were written, never more
// than capacity. With six cars and a capacity of 4, out[0] to out[3] are filled and 4 comes back;
// the rest of the array is left untouched.
int RaceStateWorld::SortCarsByCollectedItems(TrackScene* scene, RaceCar** out, int capacity) {
  if (!scene) return 0;
  // The sort call needs this variable as its argument; its value is not used afterwards.
  int place = 0;
  const std::vector<RaceCar*>& cars = scene->SortCarsByCollectedItems(place);
  int count = 0;
  for (RaceCar* car : cars) {
    // The test stands before the write, so a capacity of 0 returns 0 without touching out.
    if (count >= capacity) break;
    out[count++] = car;
  }
  return count;
}
void RaceStateWorld::DeactivatePostEffects() {
  if (Game::s_pInstance && Game::s_pInstance->m_pPostEffects) Game::s_pInstance->m_pPostEffects->DesactivateEffect();
}

// Looks the car up in the hub's current scene, not in a TrackScene that the race state passes in.
// A negative index, an index equal to the car count and a missing scene all give null, so loops
// over the cars can call it without tests of their own.
RaceCar* RaceStateWorld::Player(int index) {
  BaseScene* scene = CurrentScene();
  return scene && index >= 0 && index < scene->GetCarCount() ? scene->GetCar(index) : nullptr;
}
int RaceStateWorld::PlayerCount() {
  BaseScene* scene = CurrentScene();
  return scene ? scene->GetCarCount() : 0;
}
// Counts the cars that exist and are not disabled. With four slots, one of them null and one
// holding a disabled car, the result is 2, while PlayerCount still answers 4. Use PlayerCount for
// loop bounds and this one for how many are still racing.
int RaceStateWorld::ActivePlayersCount() {
  int count = 0;
  for (int i = 0; i < PlayerCount(); ++i) {
    RaceCar* car = Player(i);
    if (car && !car->IsDisabled()) ++count;
  }
  return count;
}
void RaceStateWorld::RegenerateTexture(RaceCar* car) {
  if (car) car->RegenerateTexture();
}
// Reads the rank field directly, whereas SetRank goes through the car's own method. The 0 stands
// for no car.
int RaceStateWorld::Rank(RaceCar* car) { return car ? car->m_rank : 0; }
void RaceStateWorld::SetRank(RaceCar* car, int rank) {
  if (car) car->SetRank(rank);
}
int RaceStateWorld::Lap(RaceCar* car) { return car ? car->m_currentLap : 0; }
bool RaceStateWorld::IsOutOfLives(RaceCar* car) { return car && car->IsOutOfLives(); }
int RaceStateWorld::LivesLeft(RaceCar* car) { return car ? car->m_lives : 0; }
int RaceStateWorld::ItemsCollected(RaceCar* car) { return car ? car->m_collectedItems : 0; }
// Masks out one bit of the flag word, so the car's other flags do not affect the answer.
bool RaceStateWorld::WrongWay(RaceCar* car) { return car && (car->m_flags & LogicCar::FLAG_WRONG_WAY) != 0; }
// All three outputs are set to zero before the camera is looked up, so the early return never
// leaves them unset. None of the pointers may be null. The lower limit changes sign on its way
// out: a lower limit of 2 and an upper limit of 5 give the range -2 to 5.
void RaceStateWorld::HudCameraValue(float* value, float* lo, float* hi) {
  *value = *lo = *hi = 0.0f;
  const Camera* camera = Game::GetCamera();
  if (!camera) return;
  *value = camera->m_springZ.m_position;
  *lo = -camera->m_springZ.m_lowerLimit;
  *hi = camera->m_springZ.m_upperLimit;
}

float RaceStateWorld::JumpDistance(RaceCar* car) { return car ? car->m_lastJumpDistance : 0.0f; }
float RaceStateWorld::Speed(RaceCar* car) { return car ? car->m_speed : 0.0f; }
float RaceStateWorld::NitroValue(RaceCar* car) { return car ? static_cast<float>(car->GetNitroLevel(false)) : 0.0f; }
// A missing car gives 0, the same number as no distance at all, so check both cars first where
// that difference matters.
float RaceStateWorld::DistanceToCar(RaceCar* from, RaceCar* to) { return from && to ? from->GetDistanceWithCar(to, true) : 0.0f; }
const char* RaceStateWorld::RankText(RaceCar* car) {
  // The text lives in one static buffer shared by all cars. The returned pointer is good only
  // until the next call, so copy the text before asking for a second car; two kept results would
  // both show the later one.
  static strova::core::stringc text;
  text = ObjectCars::Current().RankText(car);
  return text.c_str();
}
const char* RaceStateWorld::PlayerName(RaceCar* car, int maxLength) {
  // A static buffer again, overwritten by the next PlayerName call. CarName has a buffer of its
  // own, so one result of each can be held at the same time.
  static std::string name;
  // A null car gives an empty string, not a null pointer. The length is cast to unsigned, so a
  // negative maxLength would turn into a very large limit.
  name = car ? SceneHelper::GetPlayerNameByCar(car, static_cast<unsigned>(maxLength)) : std::string();
  return name.c_str();
}
void RaceStateWorld::Disqualify(RaceCar* car) {
  if (car) car->Disqualify();
}
const char* RaceStateWorld::CarName(RaceCar* car) {
  static std::string name;
  // The same lookup as PlayerName, with the length fixed at 15.
  name = car ? SceneHelper::GetPlayerNameByCar(car, 15) : std::string();
  return name.c_str();
}
void RaceStateWorld::RecalculateControl(RaceCar* car) {
  // Only marks the car's control constants as needing a new calculation; nothing is calculated in
  // this call. A null car and a car without a control object are both skipped.
  if (CarControl* control = car ? car->GetCarControl() : nullptr) control->Set_m_needCstRecalculation(true);
}
void RaceStateWorld::ManageTriggeredReward(RaceCar* car, int event, bool reached, float bonus) {
  if (car) car->ManageTriggeredReward(event, reached, bonus);
}
bool RaceStateWorld::ChronoRunning(RaceCar* car) { return car && car->m_chrono.IsRunning(); }
void RaceStateWorld::PauseChrono(RaceCar* car) {
  if (car) car->m_chrono.Pause();
}
void RaceStateWorld::ResumeChrono(RaceCar* car) {
  if (car) car->m_chrono.Resume();
}
void RaceStateWorld::StopChrono(RaceCar* car) {
  if (car) car->m_chrono.Stop();
}
// Reads the car's own chronometer. The track scene has a separate one, read by SceneRaceTime, so
// pausing or stopping one of the two does not touch the other.
int RaceStateWorld::RaceTime(RaceCar* car) { return car ? car->m_chrono.GetElapsedRaceTime() : 0; }
void RaceStateWorld::SetScenePaused(TrackScene* scene, bool paused) {
  // Sets the flag and nothing else. The chronometers and the sounds have their own pause calls,
  // which the caller must make as well.
  if (scene) scene->m_paused = paused;
}
RaceCar* RaceStateWorld::CarByRank(TrackScene* scene, int rank) { return scene ? scene->GetCarByRank(rank) : nullptr; }

// The script and scene object managers are used without a null test here and in the functions
// below, so these calls are only for times when both exist.
void RaceStateWorld::ScriptUpdate(int dt) { Game::GetScriptMgr()->ScriptUpdate(dt); }
void RaceStateWorld::SceneObjectsUpdate(int dt) { Game::GetSceneObjMgr()->SceneObjects_Update(dt); }
const char* RaceStateWorld::AmbientSound() { return Game::GetSceneObjMgr()->GetAmbiantSound(); }
void RaceStateWorld::ForceUpdateCollectibles() {
  // The static_cast is not checked at run time, so whatever the manager returns for 10 has to be a
  // CollectibleItem. A null result is skipped.
  if (auto* items = static_cast<CollectibleItem*>(Game::GetSceneObjMgr()->GetObj(10))) items->ForceUpdate();
}
void RaceStateWorld::HideCheckpoints() {
  // The same unchecked cast as above: the object returned for 8 must be a Checkpoint.
  if (auto* checkpoints = static_cast<Checkpoint*>(Game::GetSceneObjMgr()->GetObj(8))) checkpoints->HideAll();
}
void RaceStateWorld::SetInGameMessage(const char* text) { Game::GetScriptMgr()->m_messages[0] = text ? text : ""; }
const char* RaceStateWorld::InGameMessage(int line) {
  // The pointer leads into the script manager's own string, so it may go stale once that message
  // is set or cleared. Lines outside 0 to 2, such as 3, give an empty text, never null.
  return line >= 0 && line < 3 ? Game::GetScriptMgr()->m_messages[line].c_str() : "";
}
void RaceStateWorld::ClearInGameMessages() { Game::GetScriptMgr()->ClearInGameMessages(); }
float RaceStateWorld::RaceCash() { return Game::GetScriptMgr()->m_raceCash; }

::VivozuVE* RaceStateWorld::Movie(int flashFile) {
  T_SWFManager* swf = T_SWFManager::PeekInstance();
  // Null covers both a missing Flash manager and a file with no movie. Find accepts that null and
  // passes it on, so Movie and Find can be chained without a test between them.
  return swf ? swf->GetFxByByFlashFile(flashFile) : nullptr;
}
swfcore::character* RaceStateWorld::Find(::VivozuVE* movie, const char* path) { return movie ? movie->Find(path) : nullptr; }
// A null character counts as hidden, and in IsEnabled as disabled, so a path that was not found
// simply takes no part.
bool RaceStateWorld::IsVisible(swfcore::character* ch) { return ch && ch->get_visible(); }
void RaceStateWorld::SetVisible(swfcore::character* ch, bool visible) {
  if (ch) ch->set_visible(visible);
}
bool RaceStateWorld::IsEnabled(swfcore::character* ch) { return ch && ch->is_enabled(); }
void RaceStateWorld::GetBounds(swfcore::character* ch, float* xMin, float* xMax, float* yMin, float* yMax) {
  // Without a character the outputs come from this rectangle as its constructor leaves it. Note
  // the order of the parameters: both x values come first, then both y values.
  swfcore::rect bound;
  if (ch) ch->get_bound(&bound);
  *xMin = bound.m_x_min;
  *xMax = bound.m_x_max;
  *yMin = bound.m_y_min;
  *yMax = bound.m_y_max;
}
// The third column of the matrix holds the translation, x in row 0 and y in row 1. The values are
// in twips, 20 to a pixel, so 200 means 10 pixels. A null character gives 0 for both.
void RaceStateWorld::GetTranslation(swfcore::character* ch, float* x, float* y) {
  *x = ch ? ch->get_matrix().m_[0][2] : 0.0f;
  *y = ch ? ch->get_matrix().m_[1][2] : 0.0f;
}
void RaceStateWorld::SetPosition(::VivozuVE* movie, swfcore::character* ch, float x, float y) {
  // The change goes through the movie, so both pointers are needed. SetVisible, SetAlpha and
  // SetScale act on the character itself and take no movie.
  if (movie && ch) movie->SetPosition(ch, x, y);
}
void RaceStateWorld::SetMovieActive(int flashFile, bool active) {
  T_SWFManager* swf = T_SWFManager::PeekInstance();
  // Both the manager and the file's movie may be missing; in either case the request is dropped
  // and not remembered for a movie that is loaded later.
  if (FlashFXHandler* movie = swf ? swf->GetFxByByFlashFile(flashFile) : nullptr) movie->m_shown = active;
}
void RaceStateWorld::SetText(::VivozuVE* movie, swfcore::character* ch, const char* text, bool html) {
  if (movie && ch) movie->SetText(ch, text, html);
}
void RaceStateWorld::GotoFrame(::VivozuVE* movie, swfcore::character* ch, int frame) {
  if (movie && ch) movie->GotoFrame(ch, frame, false);
}
void RaceStateWorld::GotoLabel(::VivozuVE* movie, swfcore::character* ch, const char* label) {
  // The type of the second argument picks the overload: a text here, a frame number in GotoFrame
  // above.
  if (movie && ch) movie->GotoFrame(ch, label, false);
}
void RaceStateWorld::PlayAnim(::VivozuVE* movie, swfcore::character* ch, const char* label) {
  if (movie && ch) movie->PlayAnim(ch, label);
}
void RaceStateWorld::SetAlpha(swfcore::character* ch, float alpha) {
  if (!ch) return;
  // Works on a copy of the colour transform and writes it back, so the colour channels and the
  // alpha offset keep their values. Row 3 is alpha and column 0 its multiplier: 0.5 halves the
  // opacity and 1 leaves it as it is.
  swfcore::cxform cx = ch->get_cxform();
  cx.m_[3][0] = alpha;
  ch->set_cxform(cx);
}
void RaceStateWorld::SetScale(swfcore::character* ch, float scale) {
  if (!ch) return;
  swfcore::matrix m = ch->get_matrix();
  // The scale is absolute, not multiplied with the present one: calling with 0.5 twice still
  // leaves 0.5. The same number goes to both axes, so a character that was stretched along one
  // axis loses that stretch. The rotation is read from the matrix as an argument, before the call
  // overwrites it.
  m.set_scale_rotation(scale, scale, m.get_rotation());
  ch->set_matrix(m);
}
bool RaceStateWorld::Invoke(int flashFile, const char* path, const char* function, swfcore::as_value* args, int count) {
  T_SWFManager* swf = T_SWFManager::PeekInstance();
  // False also covers a missing Flash manager, in which case nothing is called.
  return swf && swf->SWFInvokeASCallback(flashFile, path, function, args, count);
}

// The manager's result is used at once, without a null test. ReleaseMinimap only peeks, so with no
// minimap manager there it does nothing.
void RaceStateWorld::InitMinimap(int trackIndex) { CMinimapManager::ManageInstance(false)->InitMinimap(trackIndex); }
void RaceStateWorld::ReleaseMinimap() {
  if (CMinimapManager* minimap = CMinimapManager::PeekInstance()) minimap->ReleaseMinimap();
}
void RaceStateWorld::SetWeatherType(int type, int decals, int drops, float windAngle, int windSpeed) {
  Game::GetWeatherManager()->SetWeatherType(type, decals, drops, windAngle, windSpeed);
}
int RaceStateWorld::GetTrackIdxFromId(int trackId) { return Game::GetTrackMgr()->GetTrackIdxFromId(trackId); }
int RaceStateWorld::CarCount() { return Game::GetCarMgr()->GetCarCount(); }
int RaceStateWorld::CarIdxFromId(int carId) { return Game::GetCarMgr()->GetCarIdxFromId(carId); }

// The race pages of other rows.
bool RaceStateWorld::Tutorial(GP_Base* page) {
  // The cast gives null for a null page and for a page of another type, so the caller may pass
  // whichever page is current.
  GP_RaceStart* start = dynamic_cast<GP_RaceStart*>(page);
  return start && start->Tutorial();
}

void RaceStateWorld::SetCameraSwitch(GP_Base* page) {
  // Only raises the flag. Nothing here lowers it again, and a page of another type ignores the
  // request.
  if (GP_RaceNormal* normal = dynamic_cast<GP_RaceNormal*>(page)) normal->m_cameraSwitch = true;
}

void RaceStateWorld::SetWheelCenter(GP_Base* page, float x, float y) {
  // Both coordinates are stored together or, for another page type, not at all.
  if (GP_RaceNormal* normal = dynamic_cast<GP_RaceNormal*>(page)) {
    normal->m_wheelCenterX = x;
    normal->m_wheelCenterY = y;
  }
}

// The pause menu's options are the options page's, on the pause menu's movie.
void RaceStateWorld::InitOptions() { GP_Option::InitOptions(FLASH_IGM_FILE); }
void RaceStateWorld::StopOptionSounds() { GP_Option::StopOptionSounds(); }
void RaceStateWorld::SetOptionsFromFlash() { GP_Option::SetOptionsFromFlash(); }
void RaceStateWorld::ApplyMinimapOption() {
  CMinimapManager* minimap = CMinimapManager::PeekInstance();
  // The profile manager is tested before it is asked for the profile, and the profile may itself
  // be null.
  PlayerProfile* profile = Game::GetProfileManager() ? Game::GetProfileManager()->GetCurrentProfile() : nullptr;
  // Without a minimap or a profile the visibility stays as it was. The stored option is a number,
  // and any value except 0 shows the minimap.
  if (minimap && profile) minimap->m_isVisible = profile->m_minimapShown != 0;
}

// This and the next three calls pass straight on to free functions for the customised controls; no
// state is kept in this class.
void RaceStateWorld::CustomizeSave() { CustomizeControlsSaveValuesToProfile(); }
void RaceStateWorld::CustomizeReset() { CustomizeControlsReset(); }
void RaceStateWorld::CustomizeUpdateFromProfile() { CustomizeControlsUpdateValuesFromProfile(); }
void RaceStateWorld::CustomizeFlashEvent(VivozuVEEvent& event) { CustomizeControlsFlashEvent(event); }

namespace {
// The default implementation. It has no data members, so putting it back after another one was
// installed needs no reset.
RaceStateWorld s_world;
// Starts out pointing at the default, so Current works before anyone has called Install.
RaceStateWorld* s_current = &s_world;
}  // namespace

// The reference is always valid as far as the pointer goes, because Install never stores null.
// Fetch it anew for each use rather than keeping it, or a later Install will go unnoticed.
RaceStateWorld& RaceStateWorld::Current() { return *s_current; }
// Stores the pointer without taking ownership. The installed object must stay alive until another
// one, or null for the default, is installed in its place.
void RaceStateWorld::Install(RaceStateWorld* world) { s_current = world ? world : &s_world; }
