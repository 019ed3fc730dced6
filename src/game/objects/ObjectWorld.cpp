/*
 * Answers the level objects' questions about cars and the race by reading car fields and
 * forwarding to the scene, hub and managers. Calls normally enter through ObjectCars::Current or
 * ObjectWorld::Current, which return the installed object or a default, and virtual dispatch then
 * picks the answer. Car calls accept a null car and give zero, false, null or an empty value, or
 * do nothing. The installed pointers and the broken-object counter are file-wide state, so they
 * last from race to race until they are set again.
 */
#include "game/objects/ObjectWorld.h"

#include "game/car/RaceNetwork.h"
#include "game/career/EventManager.h"
#include "game/career/SponsorMng.h"
#include "game/camera/Camera.h"
#include "game/car/RaceCar.h"
#include "game/collision/CCollisionManager.h"
#include "game/render/CustomColladaFactory.h"
#include "game/render/CustomSceneManager.h"
#include "game/scene/BaseScene.h"
#include "game/render/SceneHelper.h"
#include "game/scene/TrackScene.h"
#include "game/objects/ScriptManager.h"
#include "game/sound/SoundManager.h"
#include "game/world/CWeatherManager.h"
#include "game/world/NavLineManager.h"
#include "menu/MenuData.h"
#include "menu/RaceTypeInfo.h"
#include "menu/StringManager.h"
#include "menu/TextFormat.h"
#include "net/core/COnline.h"
#include "platform/hub/Game.h"
#include "platform/state/StateStack.h"

// Without a scene the count is 0, so a loop over the players runs no times.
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
  // A scene manager of another type also comes back as null through this cast.
  return Game::s_pInstance ? dynamic_cast<CustomSceneManager*>(Game::s_pInstance->m_pSceneManager) : nullptr;
}

Camera* ObjectWorld::GetCamera() { return Game::GetCamera(); }

// The flag is stored in the shared factory, so it stays as set until the next change.
void ObjectWorld::SetAnimatedUV(bool on) { GameColladaFactory().m_animatedUV = on; }

bool ObjectWorld::TestFloorRay(vec& position) {
  CCollisionManager* collision = CCollisionManager::s_pInstance;
  // The manager is tested first; without it the answer is false and position is not touched.
  return collision && collision->TestFloorRay(position, 5000.0f, 5000.0f, true, nullptr, true);
}

int ObjectWorld::SoundId(const char* name) {
  SoundManager* sound = SoundManager::PeekInstance();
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
  // The count or flag from the manager is reduced to a plain yes or no, and no manager means no.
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

bool ObjectWorld::CareerMoneyMultiplier(float& multiplier) {
  Game* game = Game::s_pInstance;
  ::EventManager* events = ::EventManager::PeekInstance();
  // The multiplier is written only on the true path. A caller that goes on after false must have
  // given it a value beforehand.
  if (!game || !game->m_raceFromEvent || !events) return false;
  // The event manager works by index while the hub keeps an id, so the id is translated first.
  multiplier = events->GetEventMoneyMultiplier(events->GetEventIndexByID(game->m_currentEventID));
  return true;
}

const char* ObjectWorld::GetString(int id) {
  const ::StringManager* strings = ::StringManager::s_pStringManagerInstance;
  // The result can be null, so it needs a check before it is used as text.
  return strings ? strings->GetString(id) : nullptr;
}

void ObjectWorld::SwitchWallOn(const char* name) {
  if (CCollisionManager* collision = CCollisionManager::s_pInstance) collision->SetDynamicWallCollisionState(name, true);
}

void ObjectWorld::SwitchFloorOn(const char* name) {
  if (CCollisionManager* collision = CCollisionManager::s_pInstance) collision->SetDynamicFloorCollisionState(name, true);
}

void ObjectWorld::LaunchScriptedCutscene(const char* collisions, const vec& position, const char* camera1,
                                         const char* camera2) {
  // The position goes on as a pointer to the caller's vector, and the last argument says there is
  // no third camera.
  Game::GetScriptMgr()->LaunchScriptedCutscene(collisions, &position, camera1, camera2, nullptr);
}

void ObjectWorld::FireScriptedEvent(RaceCar* car, int event, float distance) {
  Game::GetScriptMgr()->FireScriptedEvent(car, event, distance);
}

void ObjectWorld::FireScriptedEvent(RaceCar* car, int event, float distance, float cash) {
  Game::GetScriptMgr()->FireScriptedEvent(car, event, distance, cash);
}

float ObjectWorld::SponsorBonus(int kind) {
  SponsorMng* sponsors = SponsorMng::PeekInstance();
  return sponsors ? sponsors->GetBonus(kind) : 0.0f;
}

bool ObjectCars::IsPlayerCar(RaceCar* car) { return car && car->IsPlayerCar(); }

// A null car gives a default vector, which the caller can't tell from a real position of the same
// value.
strova::core::vector3df ObjectCars::Position(RaceCar* car) { return car ? car->m_position : vec(); }

float ObjectCars::Heading(RaceCar* car) { return car ? car->m_rotation.Y : 0.0f; }

int ObjectCars::Gear(RaceCar* car) { return car ? car->m_gear : 0; }

int ObjectCars::CurrentLap(RaceCar* car) { return car ? car->m_currentLap : 0; }

bool ObjectCars::CollidesWithBox(RaceCar* car, const CCollisionBody& box) {
  if (!car) return false;
  // The test gets its own copy, so the caller's box stays unchanged whatever happens to the probe.
  CCollisionBody probe = box;
  return CCollisionManager::TestCollideBodies(probe, car->m_collisionBody, vec(), vec(), 0.0f, 0.0f);
}

// The countdown is replaced, not extended: a second call with 3000 while 1200 ms remain leaves
// 3000, not 4200.
void ObjectCars::StartPowerBoost(RaceCar* car, int countdownMs) {
  if (!car) return;
  car->m_powerBoostCountdown = countdownMs;
  car->m_powerBoost = true;
}

void ObjectCars::AddCollectedCash(RaceCar* car, float cash) {
  // Cash adds up over calls, unlike SetNitro and SetCollectedItems, which overwrite.
  if (car) car->m_bonusCash += cash;
}

void ObjectCars::AddAlongVelocity(RaceCar* car, float gain) {
  // The gain goes to the Z component of the car's own-frame velocity; a negative gain slows
  // forward motion.
  if (car) car->m_localVelocity.Z += gain;
}

float ObjectCars::Nitro(RaceCar* car) { return car ? car->m_nitroTank : 0.0f; }

void ObjectCars::SetNitro(RaceCar* car, float amount) {
  // The amount is stored as given, with no limit applied, so the caller must keep it within the
  // tank's range.
  if (car) car->m_nitroTank = amount;
}

float ObjectCars::Speed(RaceCar* car) { return car ? car->GetCurrentSpeed(false) : 0.0f; }

int ObjectCars::RaceTime(RaceCar* car) { return car ? car->m_chrono.GetElapsedRaceTime() : 0; }

strova::core::stringc ObjectCars::RankText(RaceCar* car) {
  // The rank is read through the virtual Rank, so a replacement that overrides only Rank changes
  // this text too.
  return car ? strova::core::stringc(SceneHelper::RankToString(Rank(car)).c_str()) : strova::core::stringc();
}

// Ranks start at 1, so 0 can only stand for no car or a rank not set.
int ObjectCars::Rank(RaceCar* car) { return car ? car->m_rank : 0; }

int ObjectCars::CollectedItems(RaceCar* car) { return car ? car->m_collectedItems : 0; }

void ObjectCars::SetCollectedItems(RaceCar* car, int count) {
  if (car) car->m_collectedItems = count;
}

int ObjectCars::CheckpointCounter(RaceCar* car) { return car ? car->m_checkpointCounter : 0; }

void ObjectCars::SetCheckpointCounter(RaceCar* car, int count) {
  if (car) car->m_checkpointCounter = count;
}

int ObjectCars::LapReferenceTime(RaceCar* car) { return car ? car->m_chrono.m_lapTimes[LAP_REFERENCE] : 0; }

// The 0 for a null car is also the number of a real line, so callers that need the difference must
// check the car themselves.
int ObjectCars::NavLine(LogicCar* car) { return car ? car->m_navLineIndex : 0; }

float ObjectCars::DistanceWithPos(LogicCar* car, int line, int point, const vec& position) {
  // A null car gives 0, which reads like a car exactly at the position.
  return car ? car->GetDistanceWithPos(line, point, position) : 0.0f;
}

strova::scene::ISceneNode* ObjectCars::SceneNode(LogicCar* car) { return car ? car->m_node : nullptr; }

bool ObjectWorld::HasScene() { return Game::GetScene() != nullptr; }

int ObjectWorld::GameTime() { return Game::s_pInstance ? Game::s_pInstance->GetTime() : 0; }

int ObjectWorld::LapCount() { return Game::s_pInstance ? Game::s_pInstance->m_laps : 0; }

// This points into the hub itself: writes through it change the live race information, and it must
// not be deleted or kept beyond the hub's life.
Game::RaceInfo* ObjectWorld::RaceInfo() { return Game::s_pInstance ? &Game::s_pInstance->m_raceInfo : nullptr; }

bool ObjectWorld::IsCareerEvent() { return Game::s_pInstance && Game::s_pInstance->m_raceFromEvent; }

std::vector<RaceCar*> ObjectWorld::SortCarsByCollectedItems(int& place) {
  // Setting place first means that it reads as absent even when the current scene is not a track
  // scene.
  place = -1;
  // The cast gives null both for no scene and for a scene of another type, so one test covers the
  // two.
  TrackScene* scene = dynamic_cast<TrackScene*>(Game::GetScene());
  return scene ? scene->SortCarsByCollectedItems(place) : std::vector<RaceCar*>();
}

bool ObjectWorld::AdrenalineActive() {
  TrackScene* track = dynamic_cast<TrackScene*>(Game::GetScene());
  return track && track->m_isAdrenalineActive;
}

int ObjectWorld::RacePhase() {
  StateStack* stack = Game::GetStateStack();
  const int menu = stack ? static_cast<int>(stack->m_currentMenu) : -1;
  // The check keeps -1 from being used as a menu number; without a state stack the phase is 0.
  return menu < 0 ? 0 : GetMenuData(menu).racePhase;
}

NavLineManager* ObjectWorld::NavLines() { return Game::GetNavLineMgr(); }

// The multiplayer flag is the network root's online-game flag.
bool ObjectWorld::IsMultiplayer() { return GetOnline()->IsOnlineGame(); }

bool ObjectWorld::IsAcademy() { return RaceNetwork::Current().AcademyRace(); }

namespace {
// A plain function pointer lets the race state be told of broken objects without this code
// depending on it.
void (*s_brokenObjectCounter)() = nullptr;
ObjectCars* s_cars = nullptr;
ObjectWorld* s_world = nullptr;
}  // namespace

void ObjectWorld::CountBrokenObject() {
  // With no counter registered the broken object goes uncounted.
  if (s_brokenObjectCounter) s_brokenObjectCounter();
}

// The new function replaces the old one, so there is one counter at a time; null turns counting
// off.
void ObjectWorld::SetBrokenObjectCounter(void (*count)()) { s_brokenObjectCounter = count; }

// The leading :: in the call picks the free function, since the bare name would find this member
// first. The text is limited to the 64-byte buffer, whose size is passed along.
strova::core::stringc ObjectWorld::FormatMoney(int value) {
  char text[64];
  ::FormatMoney(value, text, sizeof text, 1);
  return text;
}

// The same pattern as FormatMoney, with -1 passed in place of a unit.
strova::core::stringc ObjectWorld::FormatLength(int value) {
  char text[64];
  ::FormatLength(value, text, sizeof text, -1);
  return text;
}

ObjectCars& ObjectCars::Current() {
  // The default is built on first use and lasts until the program ends.
  static ObjectCars race;
  return s_cars ? *s_cars : race;
}

ObjectWorld& ObjectWorld::Current() {
  static ObjectWorld game;
  return s_world ? *s_world : game;
}

// No ownership is taken: the installed object must outlive its use, and its owner has to install
// null before destroying it.
void ObjectCars::Install(ObjectCars* cars) { s_cars = cars; }
void ObjectWorld::Install(ObjectWorld* world) { s_world = world; }
