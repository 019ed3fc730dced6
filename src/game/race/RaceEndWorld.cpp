// The win and lose pages' neighbours answered by the game's own objects.
#include "game/race/RaceEndWorld.h"

#include "game/race/RaceStateWorld.h"

#include "game/car/RaceCar.h"
#include "game/objects/SceneObjectManager.h"
#include "game/objects/ScriptManager.h"
#include "game/profile/PlayerProfile.h"
#include "game/profile/ProfileManager.h"
#include "game/render/SceneHelper.h"
#include "game/scene/TrackScene.h"
#include "game/world/TrafficManager.h"
#include "menu/flash/VivozuVE.h"
#include "platform/hub/Game.h"
#include "swfcore/as/as_object.h"
#include "video/driver/IVideoDriver.h"

// Carries out the end pages' requests on the car, track scene, traffic, scripts and HUD movie that
// the game holds at that moment. The car calls accept null and then do nothing or answer a neutral
// value, and the scene calls look the track scene up anew and do nothing outside one. The
// cut-scene calls go straight to the scene object manager, which must exist. Pages reach all this
// through Current(), so an installed replacement takes over every later call made through it.
void RaceEndWorld::EnableAndShow(RaceCar* car) {
  if (!car) return;
  car->SetActive(true);
  car->SetVisible(true);
}
float RaceEndWorld::Yaw(RaceCar* car) { return car ? car->m_rotation.Y : 0.0f; }
strova::core::vector3df RaceEndWorld::Position(RaceCar* car) { return car ? car->m_position : strova::core::vector3df(); }
strova::core::quaternion RaceEndWorld::Rotation(RaceCar* car) {
  // The identity rotation, with w last, so a null car yields a rotation that turns nothing.
  return car ? car->GetRotationReal() : strova::core::quaternion(0, 0, 0, 1);
}
void RaceEndWorld::ResetPhysicValues(RaceCar* car) {
  if (car) car->ResetPhysicValues();
}
void RaceEndWorld::SetControlType(RaceCar* car, int type) {
  if (car) car->SetCarControlType(eControlType(type));
}
void RaceEndWorld::ClearPreview(RaceCar* car) {
  if (car) car->m_racingFlag = false;
}
void RaceEndWorld::StopWheels(RaceCar* car) {
  if (car) car->m_wheelSpinRate[0] = car->m_wheelSpinRate[1] = 0.0f;
}
void RaceEndWorld::SetMeshVisible(RaceCar* car, bool visible) {
  if (car) car->SetVisible(visible);
}
void RaceEndWorld::UpdateGroundRotation(RaceCar* car) {
  if (car) car->UpdateGroundRotation();
}
namespace {
// The cast gives null when the current scene is of another kind, which is why the callers test the
// result.
TrackScene* Track() { return dynamic_cast<TrackScene*>(Game::GetScene()); }
}  // namespace

void RaceEndWorld::NodesToHideAtEnd(std::vector<strova::scene::ISceneNode*>& nodes) {
  // Outside a track scene the caller's vector is left as it was, not emptied.
  if (TrackScene* scene = Track()) nodes = scene->GetNodesToHideAtEnd();
}
void RaceEndWorld::HideNitroLine() {
  if (TrackScene* scene = Track()) scene->ActivateNitroLine(false);
}
void RaceEndWorld::SetVisibleAll(strova::scene::ISceneNode* node, bool visible) {
  if (node) SceneHelper::SetVisibleAll(visible, node);
}
void RaceEndWorld::ExtraActivate(int slot, const strova::core::vector3df& position,
                                 const strova::core::quaternion& rotation) {
  Game::GetSceneObjMgr()->ExtraBDAEActivate(slot, position, rotation);
}
void RaceEndWorld::ExtraDeactivate(int slot) { Game::GetSceneObjMgr()->ExtraBDAEDeactivate(slot); }
void RaceEndWorld::ExtraLaunchCutSceneCam(int slot) { Game::GetSceneObjMgr()->ExtraBDAELaunchCutSceneCam(slot); }
void RaceEndWorld::ExtraLaunchCarAnim(int slot) { Game::GetSceneObjMgr()->ExtraBDAELaunchCarAnim(slot); }
void RaceEndWorld::ExtraLaunchAnim(int slot, const char* clip) { Game::GetSceneObjMgr()->ExtraBDAELaunchAnim(slot, clip, true); }
void RaceEndWorld::ExtraChangeCam(int slot, const char* clip) {
  Game::GetSceneObjMgr()->ExtraBDAEChangeCam(slot, clip, false, false);
}
void RaceEndWorld::ExtraUpdateCar(int slot, RaceCar* car, const strova::core::quaternion& rotation) {
  if (car) Game::GetSceneObjMgr()->ExtraBDAEUpdateCar(slot, car, rotation);
}
void RaceEndWorld::ResetTraffic(bool on) {
  TrafficManager* traffic = TrafficManager::PeekInstance();
  if (!traffic) return;
  // Only switches traffic off: true leaves the enabled flag as it stands and does not turn it back
  // on. The flag is cleared before the reset, so ResetTraffic already sees traffic disabled.
  if (!on) traffic->m_isEnabled = false;
  traffic->ResetTraffic();
}
int RaceEndWorld::EventCash(int event) {
  // The range test comes before the lookup, so -1 or SCRIPT_EVENT_COUNT answers 0 without touching
  // the array.
  return event >= 0 && event < SCRIPT_EVENT_COUNT ? Game::GetScriptMgr()->m_eventCash[event] : 0;
}
int RaceEndWorld::ProfileCash() {
  PlayerProfile* profile = Game::GetProfileManager()->GetCurrentProfile();
  return profile ? static_cast<int>(profile->m_cash) : 0;
}
bool RaceEndWorld::HudLoaded() { return RaceStateWorld::Current().Movie(8) != nullptr; }
bool RaceEndWorld::ShowEndScreen(const Members& members) {
  ::VivozuVE* hud = RaceStateWorld::Current().Movie(8);
  // The new object needs the movie's player, so a movie without one counts as not loaded.
  if (!hud || !hud->GetPlayer()) return false;
  swfcore::as_object* screen = new (swf::MEMHINT_DEFAULT) swfcore::as_object(hud->GetPlayer());
  // Members are set in list order, so with a repeated name the later value is set last.
  for (const auto& member : members) screen->set_member(member.first.c_str(), member.second);
  swfcore::as_value arg(screen);
  return RaceStateWorld::Current().Invoke(8, "hud.hud_movie_clip_controller", "showEndScreen", &arg, 1);
}
void RaceEndWorld::RemoveUnusedResources() {
  if (strova::video::IVideoDriver* driver = GetGameDriver()) driver->removeUnused();
}

namespace {
RaceEndWorld s_world;
RaceEndWorld* s_current = &s_world;
}  // namespace

RaceEndWorld& RaceEndWorld::Current() { return *s_current; }
// The pointer is not owned: the caller keeps the object alive until another is installed.
void RaceEndWorld::Install(RaceEndWorld* world) { s_current = world ? world : &s_world; }
