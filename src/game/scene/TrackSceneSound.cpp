// The track scene's engine sounds: one engine-sound model per car built from its
// engine-sound set, then fed every frame with RPM, gear, throttle and place; the clutch
// of the player's gear changes, the overtaking voices and the nitro-level sounds.
#include <android/log.h>

#include <cfloat>
#include <cstdint>

#include "IDevice.h"
#include "game/car/RaceCar.h"
#include "game/career/CarManager.h"
#include "game/physics/CarAttributes.h"
#include "game/scene/TrackScene.h"
#include "game/sound/SoundManager.h"
#include "io/IFileSystem.h"
#include "os/RandomSources.h"
#include "io/IReadFile.h"
#include "platform/hub/DeviceConfig.h"
#include "platform/hub/Game.h"
#include "platform/state/StateStack.h"

using strova::core::vector3df;

namespace {

// One sequence shared by all callers of getRand, so an added or removed draw shifts every result
// after it.
uint32_t s_randomSeed = 0;
strova::os::RandomDraws s_draws("track_scene");
// Exists for its initialiser, which registers the draw counter when the program loads; nothing
// reads the value.
[[maybe_unused]] const bool s_drawsListed = strova::os::listRandomDraws(&s_draws);

const float kPlayerGain = 0.4f;
const float kOpponentGain = 0.6f;
// Added to the ids of the player's on-throttle loops when full sounds are off, which selects
// another block of sounds.
const int kReducedSoundOffset = 120;

SoundManager* sound() { return Game::GetSoundManager(); }

strova::io::IReadFile* openSoundSets() {
  strova::IDevice* device = GetGameDevice();
  strova::io::IFileSystem* files = device ? device->getFileSystem() : nullptr;
  if (!files) return nullptr;
  // The file name is relative, so the working directory is reset before opening. The caller owns
  // the returned file and must drop it.
  Game::FileSystemResetWorkingDirectory();
  return files->createAndOpenFile("EngineSoundSets.bin");
}

wum::DataHandle loadHandle(int id) {
  SoundManager* s = sound();
  if (!s) return wum::DataHandle();
  s->LoadSound(id);
  return s->GetWumDataHandle(id);
}

// Loops beyond CS_MAX_LOOPS are loaded but their handles are not stored, whereas the RPM arrays
// receive all count entries, so they must be at least that long.
void fillLoops(const EngineSoundEntry* entries, int count, int idOffset, wum::DataHandle* data, int* ref, int* low,
               int* high) {
  for (int j = 0; j < count; ++j) {
    const wum::DataHandle handle = loadHandle(entries[j].id + idOffset);
    if (j < CS_MAX_LOOPS) data[j] = handle;
    ref[j] = entries[j].pitchRpm;
    low[j] = entries[j].startRpm;
    high[j] = entries[j].endRpm;
  }
}

}  // namespace

// Returns a value from lo to hi, both included. Each draw advances the generator twice and reports
// both steps to the counter; another number of steps would change all later results for the same
// seed.
int TrackScene::getRand(int lo, int hi) {
  s_randomSeed = s_randomSeed * 1664525u + 1013904223u;
  s_randomSeed = s_randomSeed * 1664525u + 1013904223u;
  s_draws.count(2);
  // Widened to 64 bits so that hi - lo cannot overflow. The full int range wraps to a span of 0,
  // which would be a division by zero below.
  const uint32_t span = static_cast<uint32_t>(static_cast<int64_t>(hi) - lo + 1);
  if (span == 0) return lo;
  // The upper 16 bits are used because the low bits of such a generator repeat quickly. An upper
  // half of 7 with the range 0 to 2 gives 7 % 3 = 1.
  return lo + static_cast<int>((s_randomSeed >> 16) % span);
}

void TrackScene::SetRandomSeed(uint32_t seed) { s_randomSeed = seed; }
uint32_t TrackScene::GetRandomSeed() { return s_randomSeed; }

int TrackScene::SoundSetOf(int model) {
  CarManager* cars = Game::GetCarMgr();
  const int field = cars->GetCarInfo(model, 8);
  // A model without a value of its own (-1) falls back to set 8.
  return field == -1 ? 8 : field;
}

void TrackScene::InitTrackSound() {
  std::vector<int> models;
  // An empty place is entered as model 0 instead of being skipped, so that sound slots and car
  // indices stay aligned.
  for (int i = 0; i < GetCarCount(); ++i) models.push_back(GetCar(i) ? GetCar(i)->BaseCar::m_carIndex : 0);
  InitTrackSound(models, nullptr);
}

// A file passed in serves all cars and stays the caller's. With null, the sets file is opened and
// dropped once for each car. All per-car lists are resized together, since they share the slot
// index.
void TrackScene::InitTrackSound(const std::vector<int>& models, strova::io::IReadFile* sets) {
  const int count = static_cast<int>(models.size());
  m_soundModels = models;
  m_carSounds.clear();
  for (int i = 0; i < count; ++i) m_carSounds.emplace_back(new CarSounds());
  m_carSoundParams.assign(static_cast<size_t>(count), CSUpdateParameters());
  m_soundRpmLow.assign(static_cast<size_t>(count), 0);
  m_soundRpmHigh.assign(static_cast<size_t>(count), 0);
  m_soundRpmTop.assign(static_cast<size_t>(count), 0);
  for (int i = 0; i < count; ++i) {
    m_carSoundParams[i].state = 2;
    const int base = SoundSetOf(models[i]);
    // Slot 0 is the player's car. The others take the set that follows their model's own, so the
    // fallback set 8 becomes 9 for an opponent.
    const int set = i == 0 ? base : base + 1;
    if (i == 0) {
      CarManager* cars = Game::GetCarMgr();
      m_clutchSoundId = cars ? cars->GetClutchSFX(set) : -1;
      if (m_clutchSoundId != -1 && sound()) sound()->LoadSound(m_clutchSoundId);
    }
    EngineSoundSet entries;
    strova::io::IReadFile* file = sets ? sets : openSoundSets();
    const bool read = ReadEngineSoundSet(file, set, &entries);
    if (file && file != sets) file->drop();
    // The slot keeps its CarSounds object, though Init was never called on it; erasing it would
    // shift the sounds of the cars behind it.
    if (!read) continue;  // logged by the reader: this car has no engine sound
    InitCarSounds(set, static_cast<int>(entries.on.size()), entries.on.data(), static_cast<int>(entries.off.size()),
                  entries.off.data(), i);
  }
}

void TrackScene::InitCarSounds(int set, int onCount, const EngineSoundEntry* on, int offCount,
                               const EngineSoundEntry* off, int d) {
  // Both lists need at least one entry, because the RPM range below is read from the first
  // off-throttle and the last on-throttle loop.
  if (d < 0 || d >= static_cast<int>(m_carSounds.size()) || onCount < 1 || offCount < 1) {
    __android_log_print(ANDROID_LOG_WARN, "TrackScene", "car %d: engine-sound set %d is empty", d, set);
    return;
  }
  const bool player = d == 0;
  const bool full = DeviceConfig::s_useFullSounds;
  CSInitParameters init(onCount, offCount);
  init.emitterParameters.relativeToListener = 1;
  init.emitterParameters.maxDistance = FLT_MAX;
  init.emitterParameters.referenceDistance = 1000.0f;
  init.initialGear = 1;
  init.excludedGears[0] = 0;
  init.excludedGears[1] = -1;
  init.crossfadeFactor = 0.8f;
  init.crossfadeScale = 5.0f;
  init.onLoopsGain = init.offLoopsGain = player ? kPlayerGain : kOpponentGain;
  init.RPMFilterEnabled = true;
  init.RPMFilterCutoff = 0.1f;
  init.startupEnabled = false;
  init.clutchEnabled = false;
  m_carSoundParams[d].gear = 1;
  fillLoops(on, onCount, player && !full ? kReducedSoundOffset : 0, init.onLoopsData, init.onLoopsRefRPM,
            init.onLoopsLowRPM, init.onLoopsHighRPM);
  fillLoops(off, offCount, 0, init.offLoopsData, init.offLoopsRefRPM, init.offLoopsLowRPM, init.offLoopsHighRPM);
  CarManager* cars = Game::GetCarMgr();
  // Rumble is limited to full sounds and to sets that have one; its id and RPM band come from the
  // car manager.
  if (full && cars && cars->HasRumble(set)) {
    init.rumbleEnabled = true;
    init.rumbleGain = 0.4f;
    int id = -1;
    cars->GetRumbleInitParams(set, id, init.rumbleRefRPM, init.rumbleLowRPM, init.rumbleHighRPM,
                              init.rumbleCrossfadeLow, init.rumbleCrossfadeHigh);
    init.rumbleData = loadHandle(id);
  } else {
    init.rumbleEnabled = false;
  }
  // Taking the first and last entries as the ends of the range relies on the loops being stored in
  // rising RPM order.
  const int lowest = off[0].pitchRpm;
  const int highest = on[onCount - 1].endRpm;
  // The model plays its loops inside this range: RPM below or above it is heard at its ends.
  init.minRPM = lowest;
  init.maxRPM = highest;
  m_soundRpmLow[d] = lowest;
  m_soundRpmTop[d] = highest;
  // With a limiter sound the upper mark is where the last on-throttle loop starts, otherwise where
  // it ends: for a loop from 6000 to 7500 that is 6000 or 7500.
  m_soundRpmHigh[d] = cars && cars->HasLimiterSFX(set) ? on[onCount - 1].startRpm : highest;
  const int model = m_soundModels[d];
  // Only the player's car can have turbo sounds, and only with full sounds: either the model has a
  // turbo by default or its field 50 is not negative.
  const bool turbo = player && full && cars && (cars->HasTurboByDefault(model) || cars->GetCarInfo(model, 50) >= 0);
  m_carSounds[d]->Init(&init);
  if (turbo) {
    // The group volume is multiplied into the gains once, here, so a later change of the volume
    // setting does not alter these values.
    const float group = sound() ? sound()->GetVolume(2) : 0.0f;
    TurboSoundSettings settings(3);
    for (int k = 0; k < 3; ++k) settings.blowOffData[k] = loadHandle(552 + k);
    settings.blowOffGain = 0.12f * group;
    // The whine is the spool loop (pitch factor 0.5), the hiss the whistle; the model
    // reads no RPM values of its own (1000 and 3700 are kept, 4500 has no slot).
    settings.spoolData = loadHandle(556);
    settings.spoolGain = 0.08f * 0.3f * group;
    settings.pitchBlend = 0.5f;
    settings.spoolRPM = 1000;
    settings.whistleRPM = 3700;
    settings.whistleEnabled = true;
    settings.whistleData = loadHandle(555);
    settings.whistleGain = 0.12f * 0.5f * group;
    // The thirds lie between the file's two bands, so they fit an int once the
    // difference is taken wide.
    const int64_t third = (static_cast<int64_t>(highest) - lowest) / 3;
    // Splits the range into three equal bands: 1000 to 7000 gives 1000, 3000, 5000 and 7000. The
    // last inner mark is measured from the top, so any rounding remainder falls into the middle
    // band.
    settings.blowOffTable[0] = lowest;
    settings.blowOffTable[1] = static_cast<int>(lowest + third);
    settings.blowOffTable[2] = static_cast<int>(highest - third);
    settings.blowOffTable[3] = highest;
    m_carSounds[d]->AddTurboSounds(&settings);
  }
  // These three belong to the scene and not to car d; each successful call resets them, so setting
  // up a car during a race would also restart the drift fade.
  m_nitroSoundLevel = -1;
  m_driftVolume = 0;
  m_floorSoundSlot = -1;
}

void TrackScene::SceneUpdateAudio(int dt) {
  BaseScene::SceneUpdateAudio(dt);
  UpdateCarSounds(dt);
}

// Copies what the sound code needs into a plain value, so the update methods can run on a view
// without a RaceCar. A null car gives the default view.
CarSoundView TrackScene::ViewOf(RaceCar* car) {
  CarSoundView v;
  if (!car) return v;
  const int32_t* R = car->m_rawAttributes;
  v.disabled = car->IsDisabled();
  v.controlType = static_cast<int>(car->m_controlType);
  v.gear = car->m_gear;
  // Held within 0 to 7, whatever the attribute says: 9 becomes 7 and -1 becomes 0.
  v.topGear = R[CarAttributes::TOP_GEAR] < 0 ? 0 : R[CarAttributes::TOP_GEAR] > 7 ? 7 : R[CarAttributes::TOP_GEAR];
  v.rpm = car->m_rpm;
  v.shiftRpm = R[85];
  v.maxRpm = R[CarAttributes::MAX_RPM];
  v.rpmDrop = R[CarAttributes::GEAR_CHANGE_DROP];
  v.throttle = static_cast<int>(car->m_throttle);
  v.shifting = car->m_shiftTimer != 0;
  v.stateFlags = car->m_flags;
  v.nitroBoosting = car->IsNitroBoosting(false);
  v.nitroLevel = car->GetNitroLevel(false);
  v.position = car->m_position;
  v.rank = car->m_rank;
  v.contactFlags = car->m_collisionFlags;
  v.prevContactFlags = car->m_prevCollisionFlags;
  v.impactSpeed = car->m_wallImpactSpeed;
  v.airTimeMs = car->m_lastAirTimeMs;
  v.brake = car->m_brake;
  v.wheelSlip[0] = car->m_slideValues[0];
  v.wheelSlip[1] = car->m_slideValues[1];
  v.speed = car->GetCurrentSpeed(false);
  return v;
}

void TrackScene::RemoveCarSound(int slot) {
  // The engine sounds follow the race cars by slot: the leaving car's stop with it and the
  // cars after it keep their own.
  if (slot < 0 || slot >= static_cast<int>(m_carSounds.size())) return;
  m_carSounds.erase(m_carSounds.begin() + slot);
  // Every list indexed by slot must be shortened here, or later cars would read their neighbour's
  // values. Each length is checked separately. m_carSoundViews is left out because UpdateCarSounds
  // rebuilds it.
  for (std::vector<int>* list : {&m_soundRpmLow, &m_soundRpmHigh, &m_soundRpmTop, &m_soundModels})
    if (slot < static_cast<int>(list->size())) list->erase(list->begin() + slot);
  if (slot < static_cast<int>(m_carSoundParams.size())) m_carSoundParams.erase(m_carSoundParams.begin() + slot);
}

void TrackScene::UpdateCarSounds(int dt) {
  m_carSoundViews.clear();
  // Views are built in race-car order and matched to sounds by index, so removing a car from
  // m_raceCars has to go together with RemoveCarSound for the same slot.
  for (RaceCar* car : m_raceCars) m_carSoundViews.push_back(ViewOf(car));
  UpdateCarSounds(dt, m_carSoundViews);
}
