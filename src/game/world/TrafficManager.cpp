// The traffic pool: drawing its models, removing far cars, spawning ahead of the player
// on the traffic lines near the centre route, and the slow-car sound.
#include "game/world/TrafficManager.h"

#include <android/log.h>

#include "game/car/RaceCar.h"
#include "game/car/TrafficCar.h"
#include "game/career/TrackManager.h"
#include "game/scene/TrackScene.h"
#include "game/sound/SoundManager.h"
#include "game/world/NavLineManager.h"
#include "platform/hub/DeviceConfig.h"
#include "platform/hub/Game.h"
#include "platform/hub/GameHeader.h"

using strova::core::vector3df;

// Row n holds the four models for track id n + 1. A model listed twice takes two of the four
// places, as 2 does for track 7 in {2, 4, 2, 8}.
const int aSPECIFIEDTRAFFICBYTRACK[13][4] = {
    {0, 4, 5, 6}, {0, 8, 2, 7}, {2, 8, 5, 7}, {3, 4, 5, 6}, {3, 2, 5, 7}, {2, 4, 5, 6}, {2, 4, 2, 8},
    {3, 4, 5, 6}, {3, 2, 5, 2}, {3, 4, 5, 6}, {2, 8, 2, 7}, {3, 8, 2, 6}, {0, 0, 0, 0},
};

namespace {

const int kTrackIdField = 0;
const int kTrafficPeriodField = 34;  // ms between spawn attempts
const float kSpawnAhead = 32000.0f;
const float kRemoveAhead = 150000.0f;
const float kRemoveBehind = -10000.0f;
const float kSoundRange = 10000.0f;

// One step, then (state >> 16) / 65535.
float randomFraction() {
  // The seed is stepped before it is read, so each call moves the shared state. A state of
  // 0x80000000 leaves 32768 after the shift and gives about 0.50001; both 0 and 1 can come out.
  StepGameHeaderSeed();
  return static_cast<float>(g_nRandomSeed >> 16) * 1.5259022e-05f;
}

int trackInfo(int field) { return TrackManager::GetInstance()->GetTrackInfo(BaseScene::m_currentTrack, field); }

// Player 0: the local player's car of the current scene.
RaceCar* playerCar() {
  BaseScene* scene = Game::GetScene();
  return scene ? scene->GetCar(0) : nullptr;
}

// A maximum below 1 stands for seven cars here, while DrawModels reserves no pool cars for such a
// line.
int lineLimit(const NavLine* line) { return line->m_maxTrafficCars < 1 ? 7 : line->m_maxTrafficCars; }

}  // namespace

void TrafficManager::SetRandomSeed(uint32_t seed) { g_nRandomSeed = seed; }
uint32_t TrafficManager::GetRandomSeed() { return g_nRandomSeed; }

TrafficManager::TrafficManager() : m_isEnabled(false), m_spawnTimer(0), m_carsOnLine{}, m_scene(nullptr) {}

TrafficManager::~TrafficManager() { Uninit(); }

const int* TrafficManager::SpecifiedTraffic(int trackId) {
  return trackId >= 1 && trackId <= 13 ? aSPECIFIEDTRAFFICBYTRACK[trackId - 1] : nullptr;
}

std::vector<int> TrafficManager::Choices(int trackId) const {
  if (const int* row = SpecifiedTraffic(trackId)) return std::vector<int>(row, row + 4);
  std::vector<int> choices;
  // Model 0 stays out because GetFreeTrafficCarId passes over it for lines that name no model.
  for (int m = 1; m < GetCarCount(); ++m) choices.push_back(m);
  return choices;
}

// Reserved models go in first, in line order, and random draws fill the rest. Lines wanting two of
// model 4 and one of model 5 give 4, 4, 5 and then the draws; after the reversal the pool ends in
// 5, 4, 4. Once the pool is full, later lines reserve nothing.
std::vector<int> TrafficManager::DrawModels(const std::vector<NavLine*>& lines, const std::vector<int>& choices) {
  int remaining = POOL_SIZE;
  std::vector<int> models;
  for (const NavLine* line : lines) {
    if (line->m_trafficCarModel == -1 || line->m_maxTrafficCars <= 0) continue;
    for (int k = 0; k < line->m_maxTrafficCars && remaining > 0; ++k, --remaining)
      models.push_back(line->m_trafficCarModel);
  }
  // Without any choice (a catalogue of model 0 alone) only the reserved cars are built:
  // a draw from an empty list would take a modulo by zero.
  while (remaining > 0 && !choices.empty()) {
    models.push_back(choices[static_cast<size_t>(getRand(0, static_cast<int>(choices.size()) - 1))]);
    --remaining;
  }
  // Pool car 0 is the last model drawn: the reserved models sit at the high end.
  return std::vector<int>(models.rbegin(), models.rend());
}

std::vector<int> TrafficManager::DrawPoolModels() {
  std::vector<NavLine*> traffic;
  NavLineManager* lines = NavLineManager::PeekInstance();
  if (std::vector<NavLine*>* found = lines ? lines->GetFilteredLanes(NAVLINE_TRAFFIC) : nullptr) {
    traffic = *found;
    // GetFilteredLanes allocates the list for its caller. Only the list is freed; the lines still
    // belong to the manager.
    delete found;
  }
  return DrawModels(traffic, Choices(trackInfo(kTrackIdField)));
}

void TrafficManager::InitTraffic(TrackScene* scene) {
  // Frees an earlier pool and also clears m_isEnabled, so traffic has to be enabled after this
  // call.
  Uninit();
  m_scene = scene;
  const std::vector<int> models = DrawPoolModels();
  for (int model : models) {
    // The index passed is the car's place in m_trafficCars. Taking it from the current size keeps
    // the indices without gaps when a model is left out.
    TrafficCar* car = new TrafficCar(model, scene, static_cast<int>(m_trafficCars.size()), CONTROL_AI);
    // A model without its physics entries has no body: it would sit at the origin with
    // positions that are not numbers, so the pool goes on without it.
    if (!car->IsConstructed()) {
      __android_log_print(ANDROID_LOG_ERROR, "TrafficManager", "traffic model %d cannot be built: left out of the pool",
                          model);
      delete car;
      continue;
    }
    m_trafficCars.push_back(car);
  }
  if (SoundManager* sound = Game::GetSoundManager()) sound->LoadSound(SFX_SLOW_CAR);
  // One entry per car actually built, hence after the loop; -1 means the car has no voice playing.
  m_soundVoices.assign(m_trafficCars.size(), -1);
}

void TrafficManager::Uninit() {
  m_soundVoices.clear();
  if (SoundManager* sound = SoundManager::PeekInstance()) sound->UnloadSound(SFX_SLOW_CAR);
  m_isEnabled = false;
  while (!m_trafficCars.empty()) {
    delete m_trafficCars.back();
    m_trafficCars.pop_back();
  }
  for (int& count : m_carsOnLine) count = 0;
}

// Keeps the pool and its voices. The line counts drop to zero along with the active cars, and
// UpdateSounds stops the voices of the inactive cars when it next runs.
void TrafficManager::ResetTraffic() {
  for (TrafficCar* car : m_trafficCars)
    if (car->IsActive()) car->SetActive(false);
  for (int& count : m_carsOnLine) count = 0;
}

TrafficCar* TrafficManager::GetTrafficCar(int i) const {
  return i >= 0 && i < GetTrafficCount() ? m_trafficCars[static_cast<size_t>(i)] : nullptr;
}

// Faster players get shorter waits: a track period of 2000 at speed 100 loses 750 and leaves 1250.
// At high speed the result can turn negative, and Spawn then makes an attempt on every update.
int TrafficManager::SpawnPeriod(int trackPeriod, float speed) {
  return trackPeriod - static_cast<int>(speed / 20.0f * 0.15f * 1000.0f);
}

void TrafficManager::UpdateTraffic(int dt) {
  // Runs before Spawn so that cars and line places freed now can be used in the same update. It
  // also runs with traffic disabled, when it clears every active car.
  RemoveFarCars();
  if (m_isEnabled) Spawn(dt);
  if (DeviceConfig::s_useFullSounds) UpdateSounds();
}

void TrafficManager::RemoveFarCars() {
  RaceCar* player = playerCar();
  for (TrafficCar* car : m_trafficCars) {
    if (!car->IsActive()) continue;
    const float d = player ? car->GetDistanceWithCar(player, false, false) : 0.0f;
    const bool far = !car->IsViewable() && (d > kRemoveAhead || d < kRemoveBehind);
    if (m_isEnabled && !car->ShouldRemove() && !far) continue;
    car->SetActive(false);
    const int line = car->m_navLineIndex;
    // Slots 0 to 7 hold the centre route, the camera spline and the start splines, so counting
    // starts at slot 8. This undoes the increment in Spawn.
    if (line > 7 && line < LINE_SLOTS) --m_carsOnLine[line];
  }
}

void TrafficManager::Spawn(int dt) {
  m_spawnTimer -= dt;
  if (m_spawnTimer >= 0) return;
  RaceCar* player = playerCar();
  NavLineManager* lines = NavLineManager::PeekInstance();
  // Set before the checks below, so an attempt that places no car still waits a full period.
  m_spawnTimer = SpawnPeriod(trackInfo(kTrafficPeriodField), player ? player->GetCurrentSpeed(false) : 0.0f);
  const NavLine* centre = lines ? lines->GetNavLine(0) : nullptr;
  if (!player || !centre) return;
  const vector3df at = player->PhysicObject::m_position;
  // This is the point where the player's segment starts, though AdvanceOnSpline reads c as a
  // segment's end. On a straight stretch that evens out: a player 300 past the point gives a room
  // of -300, and the move goes on from the point with 32300.
  int c = lines->GetClosestSegmentToPos(0, at).second;
  if (c < 0) return;
  // Only c, changed by reference, is used. On a centre route shorter than kSpawnAhead the move is
  // not made and c stays where it was.
  lines->AdvanceOnSpline(0, c, at, kSpawnAhead, 0);
  if (c < 0 || c >= static_cast<int>(centre->m_trafficPointsNearby.size())) return;
  const std::vector<sTrafficPointProjection> candidates = centre->m_trafficPointsNearby[static_cast<size_t>(c)];
  if (candidates.empty()) return;
  const sTrafficPointProjection pick = candidates[static_cast<size_t>(getRand(0, static_cast<int>(candidates.size()) - 1))];
  const NavLine* line = lines->GetNavLine(pick.m_line);
  if (!line || pick.m_line >= LINE_SLOTS || m_carsOnLine[pick.m_line] >= lineLimit(line)) return;
  int point = pick.m_point;
  const float r = randomFraction();
  // Shifts the spawn by up to 5000 either way along the line: r = 0.25 gives -2500, which is
  // backwards.
  const vector3df pos = lines->AdvanceOnSpline(pick.m_line, point, lines->GetPoint(pick.m_line, pick.m_point),
                                               r * 10000.0f - 5000.0f, 0);
  if (AddTrafficCar(line->m_despawnAtEnd, pick.m_line, pos, line->m_trafficCarModel)) ++m_carsOnLine[pick.m_line];
}

bool TrafficManager::AddTrafficCar(bool despawnAtEnd, int line, const vector3df& pos, int model) {
  const int i = GetFreeTrafficCarId(model != -1, model);
  if (i == -1) return false;
  NavLineManager* lines = NavLineManager::PeekInstance();
  if (!lines) return false;
  const int e = lines->GetClosestSegmentToPos(line, pos).second;
  if (e < 0) return false;
  // Length of the segment leaving e. From the last point the next index is 0, and
  // GetSegmentDistance then returns the closing segment.
  const float length = lines->GetSegmentDistance(line, e, lines->GetNextPointIndex(line, e));
  int e2 = e;
  const float r = randomFraction();
  // pos only selects the segment; the car lands at a fresh random place on it. With a length of
  // 800 and r = 0.5 that is 400 past point e.
  const vector3df spawn = lines->AdvanceOnSpline(line, e2, lines->GetPoint(line, e), length * r, 0);
  m_trafficCars[static_cast<size_t>(i)]->Respawn(false, despawnAtEnd, line, e, spawn);
  return true;
}

// Looks at each pool place once from a random start, wrapping at POOL_SIZE. Places at or beyond
// count exist when models were left out of the pool. Returns -1 when no idle car fits.
int TrafficManager::GetFreeTrafficCarId(bool hasModel, int model) {
  const int start = getRand(0, 6);
  const int count = GetTrafficCount();
  for (int k = 0; k < POOL_SIZE; ++k) {
    const int i = (start + k) % POOL_SIZE;
    if (i >= count) continue;
    TrafficCar* car = m_trafficCars[static_cast<size_t>(i)];
    if (car->IsActive()) continue;
    // A line with its own model takes only that model; otherwise anything but model 0 will do.
    if (hasModel ? car->m_trafficModel == model : car->m_trafficModel != 0) return i;
  }
  return -1;
}

void TrafficManager::UpdateSounds() {
  SoundManager* sound = Game::GetSoundManager();
  RaceCar* player = playerCar();
  if (!sound) return;
  for (size_t i = 0; i < m_trafficCars.size() && i < m_soundVoices.size(); ++i) {
    TrafficCar* car = m_trafficCars[i];
    const vector3df at = car->PhysicObject::m_position;
    int& voice = m_soundVoices[i];
    if (car->IsActive() && player && at.getDistanceFrom(player->PhysicObject::m_position) < kSoundRange) {
      if (voice == -1) voice = sound->Play3D(SFX_SLOW_CAR, at, true, 1.0f);
      else sound->Update3DPos(SFX_SLOW_CAR, at, voice);
    } else if (voice != -1) {
      // Reached when the car is inactive or out of range, or when there is no player. Resetting
      // the voice to -1 lets the sound start again later.
      sound->Stop(SFX_SLOW_CAR, 100, voice);
      voice = -1;
    }
  }
}
