/*
 * Forwards what is asked of the race world to the current scene, the hub and the sound, collision,
 * weather, sponsor and trophy managers. Where a scene or manager is looked up and found missing,
 * the call does nothing or returns a neutral value. ObjCars and ObjWorld choose who answers: an
 * installed replacement if there is one, otherwise a built-in default object. The replacements are
 * kept apart from those of the global ObjectCars and ObjectWorld, which have their own Install.
 */
#include "game/objects/ObjectSeams.h"

#include "game/career/SponsorMng.h"
#include "game/career/TrophyManager.h"
#include "game/camera/Camera.h"
#include "game/collision/CCollisionManager.h"
#include "game/render/CustomSceneManager.h"
#include "game/scene/BaseScene.h"
#include "game/sound/SoundManager.h"
#include "game/world/CWeatherManager.h"
#include "platform/hub/Game.h"

namespace seam {

int ObjectWorld::PlayerCount() {
  BaseScene* scene = Game::GetScene();
  return scene ? scene->GetCarCount() : 0;
}

RaceCar* ObjectWorld::Player(int index) {
  BaseScene* scene = Game::GetScene();
  return scene ? scene->GetCar(index) : nullptr;
}

int ObjectWorld::RaceType() { return Game::s_pInstance ? static_cast<int>(Game::s_pInstance->m_raceType) : 0; }

CustomSceneManager* ObjectWorld::SceneManager() {
  // The cast also gives null when the hub's scene manager is of another type, so a null result
  // doesn't prove that the hub is missing.
  return Game::s_pInstance ? dynamic_cast<CustomSceneManager*>(Game::s_pInstance->m_pSceneManager) : nullptr;
}

Camera* ObjectWorld::GetCamera() { return Game::GetCamera(); }

bool ObjectWorld::TestFloorRay(vec& position) {
  CCollisionManager* collision = CCollisionManager::s_pInstance;
  // Without a collision manager the answer is false and position is left as it was.
  return collision && collision->TestFloorRay(position, 5000.0f, 5000.0f, true, nullptr, true);
}

int ObjectWorld::SoundId(const char* name) {
  SoundManager* sound = SoundManager::PeekInstance();
  // Callers can test for -1 before they play anything.
  return sound ? sound->GetSoundID(name) : -1;
}

void ObjectWorld::Play2D(int id) {
  if (SoundManager* sound = SoundManager::PeekInstance()) sound->Play2D(id, false, 0, false);
}

void ObjectWorld::Play3D(int id, const vec& position) {
  if (SoundManager* sound = SoundManager::PeekInstance()) sound->Play3D(id, position, false, 1.0f);
}

bool ObjectWorld::IsSoundPlaying(int id) {
  SoundManager* sound = SoundManager::PeekInstance();
  return sound && sound->IsSoundPlaying(id, -1) != 0;
}

void ObjectWorld::Play2DLooped(int id) {
  if (SoundManager* sound = SoundManager::PeekInstance()) sound->Play2D(id, true, 0, false);
}

void ObjectWorld::Play3DLooped(int id, const vec& position) {
  if (SoundManager* sound = SoundManager::PeekInstance()) sound->Play3D(id, position, true, 1.0f);
}

void ObjectWorld::Update3DPos(int id, const vec& position) {
  if (SoundManager* sound = SoundManager::PeekInstance()) sound->Update3DPos(id, position, -1);
}

void ObjectWorld::Stop(int id, int fadeMs) {
  if (SoundManager* sound = SoundManager::PeekInstance()) sound->Stop(id, fadeMs, -1);
}

void ObjectWorld::SetWeather(int type, int splashes, int drops, float windDegrees, int windSpeed) {
  Game::GetWeatherManager()->SetWeatherType(type, splashes, drops, windDegrees, windSpeed);
}

void ObjectWorld::SetLookAtPosition(const vec& position) {
  if (Camera* camera = GetCamera()) camera->m_lookAtPosition = position;
}

void ObjectWorld::SetCurrentMenu(int menu) { Game::SetCurrentMenu(static_cast<eMenus>(menu), false); }

float ObjectWorld::SponsorBonus(int kind) {
  SponsorMng* sponsors = SponsorMng::PeekInstance();
  return sponsors ? sponsors->GetBonus(kind) : 0.0f;
}

void ObjectWorld::CountNitroPickup() {
  if (TrophyManager* trophies = TrophyManager::PeekInstance()) trophies->m_nitroPickups++;
}

namespace {
ObjectCars* s_cars = nullptr;
ObjectWorld* s_world = nullptr;
}  // namespace

ObjectCars& ObjCars() {
  // The default is built on the first call and lives until the program ends, so references to it
  // stay valid.
  static ObjectCars waiting;
  return s_cars ? *s_cars : waiting;
}
ObjectWorld& ObjWorld() {
  static ObjectWorld game;
  return s_world ? *s_world : game;
}
// Only the pointer is stored, so the caller keeps ownership and must keep the object alive until
// it is replaced or reset. Null brings the default back.
void SetObjectCars(ObjectCars* seam) { s_cars = seam; }
void SetObjectWorld(ObjectWorld* seam) { s_world = seam; }
// Clears both pointers, so a later ObjCars or ObjWorld call no longer reaches an object that its
// owner may destroy.
void ResetObjectSeams() {
  s_cars = nullptr;
  s_world = nullptr;
}

}  // namespace seam
