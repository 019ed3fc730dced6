// What network play asks of the game, answered from the game's own objects.
#include "game/network/NetGameWorld.h"

#include "game/car/CarControl.h"
#include "game/car/RaceCar.h"
#include "game/career/CarManager.h"
#include "game/career/XPManager.h"
#include "game/profile/PlayerProfile.h"
#include "game/profile/ProfileManager.h"
#include "game/race/GS_Race.h"
#include "game/scene/BaseScene.h"
#include "game/scene/TrackScene.h"
#include "menu/StringManager.h"
#include "menu/flash/T_SWFManager.h"
#include "net/game/GameMessages.h"
#include "net/game/NetCarStruct.h"
#include "platform/hub/Game.h"
#include "platform/state/BaseState.h"
#include "platform/state/StateStack.h"
#include "swfcore/as/as_value.h"

#include <cstring>

namespace {

NetGameWorld s_ownWorld;
// The world that Current() hands out. It starts at the built-in one and is never null, because
// Install replaces a null with that same object.
NetGameWorld* s_world = &s_ownWorld;

// Looks the car up afresh in the current scene on each call. The result is null without a scene or
// for an index outside 0 to count - 1, and the per-car methods below rely on that to turn a stale
// or wrong index into no action.
RaceCar* Car(int index) {
  BaseScene* scene = Game::GetScene();
  return scene && index >= 0 && index < scene->GetCarCount() ? scene->GetCar(index) : nullptr;
}

::CarManager* Catalogue() { return Game::GetCarMgr(); }

// Gives -1 when there is no catalogue. CarIndexOf passes that value on, while CarInfo and
// CarDisplayName test for a negative index before they use it.
int CatalogueIndex(int carId) {
  ::CarManager* cars = Catalogue();
  return cars ? cars->GetCarIdxFromId(carId) : -1;
}

// Reinterprets the bits instead of converting the number: 0x3F800000 becomes 1.0f, not
// 1065353216.0f. Copying with memcpy does this without breaking the language's aliasing rules.
float AsFloat(int32_t bits) {
  float value = 0;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

}  // namespace

NetGameWorld& NetGameWorld::Current() { return *s_world; }
// Only the pointer is kept, so the caller still owns the world and must keep it alive until
// another is installed; null puts the built-in one back.
void NetGameWorld::Install(NetGameWorld* world) { s_world = world ? world : &s_ownWorld; }

// Empty text stands for both a missing state and a state without a name, so callers can compare
// the result without a null test.
const char* NetGameWorld::CurrentStateName() {
  BaseState* state = Game::GetCurrentState();
  const char* name = state ? state->GetName() : nullptr;
  return name ? name : "";
}

// Also true when the current state is not a race, as there is then no loading to wait for; it is
// false only while a race state has its loading flag set.
bool NetGameWorld::RaceLoaded() {
  GS_Race* race = GS_Race::FromState(Game::GetCurrentState());
  return !race || !race->m_isLoading;
}
void NetGameWorld::PauseRace(int reason) {
  if (GS_Race* race = GS_Race::FromState(Game::GetCurrentState())) race->PauseToIGM(reason);
}
void NetGameWorld::PlayerDisconnected(const char* name) {
  if (GS_Race* race = GS_Race::FromState(Game::GetCurrentState())) race->MultiMsgPlayerDisconnected(name);
}

int NetGameWorld::CurrentMenu() {
  StateStack* stack = Game::GetStateStack();
  return stack ? static_cast<int>(stack->m_currentMenu) : -1;
}

void NetGameWorld::SetCurrentMenu(int menu) { Game::SetCurrentMenu(static_cast<eMenus>(menu), false); }

void NetGameWorld::EndTrackPreview() {
  if (Game::s_pInstance) Game::s_pInstance->EndTrackPreview(false);
}

bool NetGameWorld::MovieLoaded(int flashFile) {
  T_SWFManager* swf = Game::GetSWFMgr();
  return swf && swf->GetFxByByFlashFile(flashFile) != nullptr;
}

// The function is called on the movie's "_root"; without a movie manager the call is dropped and
// the caller is not told.
void NetGameWorld::Invoke(int flashFile, const char* function, swfcore::as_value* args, int count) {
  if (T_SWFManager* swf = Game::GetSWFMgr()) swf->SWFInvokeASCallback(flashFile, "_root", function, args, count);
}

const char* NetGameWorld::LocalisedString(int id) {
  const ::StringManager* strings = ::StringManager::s_pStringManagerInstance;
  const char* text = strings ? strings->GetString(id) : nullptr;
  return text ? text : "";
}

// 0 here means that no game instance exists yet, or that the race information itself holds 0 laps.
int NetGameWorld::LapCount() { return Game::s_pInstance ? Game::s_pInstance->m_raceInfo.laps : 0; }

int NetGameWorld::PadActionWord() {
  return Game::s_pInstance ? Game::s_pInstance->GetGamePadAction(static_cast<eGamePadActions>(1), 0) : 0;
}

bool NetGameWorld::CarExists(int carIndex) { return Car(carIndex) != nullptr; }

// Translates a car's race index into its index in the scene, which is the number the other methods
// here expect. The search is linear and the first match wins; the -1 for no match can be passed
// on, since Car() rejects it.
int NetGameWorld::CarOfRaceIndex(int raceIndex) {
  BaseScene* scene = Game::GetScene();
  const int count = scene ? scene->GetCarCount() : 0;
  for (int i = 0; i < count; ++i)
    if (RaceCar* car = scene->GetCar(i); car && car->m_raceIndex == raceIndex) return i;
  return -1;
}

bool NetGameWorld::CarHasControl(int carIndex) {
  RaceCar* car = Car(carIndex);
  return car && car->GetCarControl();
}

void NetGameWorld::BuildCarState(int carIndex, NetCarStruct& state) {
  if (RaceCar* car = Car(carIndex)) car->BuildCarState(state);
}

// Takes the car itself, so no scene lookup is made; a null car leaves the state as it was.
void NetGameWorld::BuildPlayerCarState(RaceCar* car, NetCarStruct& state) {
  if (car) car->BuildCarState(state);
}

// When the car or its control is missing, nothing is written and the state keeps whatever the
// caller put in it. CarHasControl tells beforehand whether there is a control to ask.
void NetGameWorld::BuildCarInput(int carIndex, NetCarStruct& state) {
  RaceCar* car = Car(carIndex);
  if (car && car->GetCarControl()) car->GetCarControl()->BuildCarInput(state);
}

void NetGameWorld::BuildPlayerCarInput(RaceCar* car, NetCarStruct& state) {
  if (car && car->GetCarControl()) car->GetCarControl()->BuildCarInput(state);
}

void NetGameWorld::HandleCarState(int carIndex, NetCarStruct& state) {
  if (RaceCar* car = Car(carIndex)) car->HandleCarState(state);
}

void NetGameWorld::HandleCarInput(int carIndex, NetCarStruct& state) {
  RaceCar* car = Car(carIndex);
  if (car && car->GetCarControl()) car->GetCarControl()->HandleCarInput(state);
}

// Element 0 is a plain integer of action bits; elements 1 to 6 hold the bit patterns of floats, so
// an ordinary numeric conversion would ruin them.
void NetGameWorld::HandleCarInputValues(int carIndex, const int (&input)[7]) {
  RaceCar* car = Car(carIndex);
  if (!car || !car->GetCarControl()) return;
  NetCarInput values;
  values.m_actionBits = input[0];
  values.m_accelX = AsFloat(input[1]);
  values.m_accelY = AsFloat(input[2]);
  values.m_accelZ = AsFloat(input[3]);
  values.m_gyro4 = AsFloat(input[4]);
  values.m_gyro5 = AsFloat(input[5]);
  values.m_steering = AsFloat(input[6]);
  car->GetCarControl()->HandleCarInput(values);
}

// The message form of a car state comes only from the online game server.
void NetGameWorld::ApplyCarStateMessage(int carIndex, const tMsgCarStateData& state) {
  if (RaceCar* car = Car(carIndex)) car->HandleCarStateMessage(state.position, state.values, state.heading, state.value);
}

void NetGameWorld::SetAIControl(int carIndex) {
  if (RaceCar* car = Car(carIndex)) car->SetCarControlType(CONTROL_AI);
}

// In the settings, elements 0 to 2 are plain integers, 3 to 7 carry float bit patterns and 8 is a
// flag that is on for any value but 0. Both array lengths are part of the parameter types, so an
// array of another size does not compile.
void NetGameWorld::SetCarControls(int carIndex, const int (&settings)[9], const int (&upgrades)[10]) {
  RaceCar* car = Car(carIndex);
  if (!car) return;
  if (CarControl* control = car->GetCarControl()) {
    CarControlSettings s;
    s.m_steeringType = settings[0];
    s.m_throttleType = settings[1];
    s.m_gearShiftMode = settings[2];
    s.m_sensitivity = AsFloat(settings[3]);
    s.m_steeringCalibration = AsFloat(settings[4]);
    s.m_throttleSensitivity = AsFloat(settings[5]);
    s.m_throttleCalibration = AsFloat(settings[6]);
    s.m_stabilityControl = AsFloat(settings[7]);
    s.m_tractionControl = settings[8] != 0;
    control->SetCarControlSettings(s);
    control->HandleCarInput(NetCarInput());
  }
  // Reached for a car without a control too: only the settings need one, the upgrades go to the
  // car. The local copy keeps the caller's const array out of the call's reach.
  int levels[10];
  std::memcpy(levels, upgrades, sizeof levels);
  car->ApplyUpgrades(levels, -1);
}

void NetGameWorld::SetNitroLevel(int carIndex, int level) {
  if (RaceCar* car = Car(carIndex)) car->SetNitroLevel(static_cast<eNitroLevel>(level));
}

void NetGameWorld::SetCurrentLap(int carIndex, int lap) {
  if (RaceCar* car = Car(carIndex)) car->SetCurrentLap(lap);
}

// Removal goes through TrackScene, so in any other kind of scene nothing happens. The cast gives
// null for a null scene as well, which is why one test covers both cases.
void NetGameWorld::RemoveCar(int carIndex) {
  TrackScene* scene = dynamic_cast<TrackScene*>(Game::GetScene());
  if (RaceCar* car = scene ? Car(carIndex) : nullptr) scene->RemoveCar(car, true);
}

// The name is copied into the returned string, so the result stays valid after the profile changes
// or goes away.
std::string NetGameWorld::ProfilePlayerName() {
  ProfileManager* profiles = Game::GetProfileManager();
  PlayerProfile* profile = profiles ? profiles->GetCurrentProfile() : nullptr;
  const char* name = profile ? profile->GetPlayerName() : nullptr;
  return name ? name : "";
}

int NetGameWorld::SelectedCarId() {
  ProfileManager* profiles = Game::GetProfileManager();
  PlayerProfile* profile = profiles ? profiles->GetCurrentProfile() : nullptr;
  return profile ? profile->m_selectedCar : -1;
}

// 0 is returned for an unknown car or a missing catalogue, and also when the field itself is 0; a
// caller that must tell these apart can ask CarIndexOf first.
int NetGameWorld::CarInfo(int carId, int field) {
  ::CarManager* cars = Catalogue();
  const int index = CatalogueIndex(carId);
  return cars && index >= 0 ? cars->GetCarInfo(index, field) : 0;
}

// The catalogue fills the list, which stays empty when there is no catalogue.
std::vector<int> NetGameWorld::CarList(int lowestClass, int highestClass) {
  std::vector<int> list;
  if (::CarManager* cars = Catalogue()) cars->GetCarList(lowestClass, highestClass, list);
  return list;
}

std::string NetGameWorld::CarDisplayName(int carId) {
  ::CarManager* cars = Catalogue();
  const int index = CatalogueIndex(carId);
  const char* text = cars && index >= 0 ? cars->GetCarString(index, 1, 0) : nullptr;
  return text ? text : "";
}

int NetGameWorld::RankForXP(int points) { return XPManager::GetRankForXP(points); }

int NetGameWorld::CarIndexOf(int carId) { return CatalogueIndex(carId); }

void NetGameWorld::SetRaceCarIndex(int carIndex) {
  if (Game::s_pInstance) Game::s_pInstance->m_selectedCarIndex = carIndex;
}
