// The player car's contact and ground sounds: impacts and scraping with their grind,
// landing, and the one looping ground sound of the surface under the car (off-road
// surfaces, kerbs, drifting, rolling).
#include <cmath>
#include <cstdint>

#include "game/scene/TrackScene.h"
#include "game/sound/SoundManager.h"
#include "platform/hub/Game.h"
#include "platform/state/StateStack.h"

using strova::core::vector3df;

namespace {

// The three contact masks from here on are tested against the car's contact flags; kAirborne,
// kLanded and kDrifting are tested against its state flags. The two words reuse bit positions, so
// a mask must not be moved from one to the other.
const uint32_t kScrape = 0x1000;
const uint32_t kHits = 0xF0;
const uint32_t kAirborne = 0x18000;
const uint32_t kLanded = 0x80000;
const uint32_t kDrifting = 0x20000;
// Every loop that can hold the ground-sound place must be listed here, because
// StopFloorSoundsExcept stops only these ids. A new loop left out would go on playing under its
// successor. The one-shots (4, 11 to 16, 26 to 29) are absent so that they can ring out.
const int kGroundSounds[] = {0, 1, 2, 3, 5, 6, 7, 8, 9, 10, 30};
const int kGrind = 30;

int currentMenu() {
  StateStack* stack = Game::GetStateStack();
  return stack ? static_cast<int>(stack->m_currentMenu) : -1;
}

bool keptPlaying(SoundManager* sound, int id) { return sound->IsSoundPlaying(id, 0) != 0; }

}  // namespace

// Each speed band is its own straight ramp that ends at full gain: 20 gives 0.55, 90 gives 0.7,
// 185 gives 0.85. UpdateImpactSounds passes only speeds above 10, so the lowest ramp starts just
// over 0.1.
float TrackScene::ImpactGain(float v) {
  if (v < 30) return 0.1f + 0.9f * (v - 10) / 20;
  if (v < 150) return 0.4f + 0.6f * (v - 30) / 120;
  if (v <= 220) return 0.7f + 0.3f * (v - 150) / 70;
  return 1.0f;
}

void TrackScene::PlayImpactSound(int id, const vector3df& position, float gain) {
  SoundManager* sound = Game::GetSoundManager();
  wum::WumEngine* engine = wum::WumEngine::GetWumEngine();
  // Cleared before the early returns, so that a failed start leaves no handle to the previous
  // impact for IsImpactSoundPlaying to ask about.
  m_impactEmitter = wum::EmitterHandle();
  if (!sound || !engine) return;
  wum::DataHandle data = sound->GetWumDataHandle(id);
  if (!engine->IsValid(data)) {
    // The sound is loaded on first use, and the handle has to be fetched again because the one
    // read before loading was not valid. If the data is still not ready the impact is skipped, not
    // queued.
    sound->LoadSound(id);
    data = sound->GetWumDataHandle(id);
  }
  if (!engine->IsReady(data)) return;  // false for a dead handle too
  m_impactEmitter = engine->CreateEmitterAsync(data, 0, nullptr);
  const vector3df relative = sound->GetRelativeToListener(position);
  engine->Set3DEmitterPosition(m_impactEmitter, relative.X, relative.Y, relative.Z);
  engine->Set3DEmitterParameterf(m_impactEmitter, 3, 1.0f);
  engine->SetGroup(m_impactEmitter, static_cast<int>(sound->GetEntry(id).flags & SoundManager::FLAG_GROUP_MASK));
  engine->Play(m_impactEmitter, false, 0.0f);
  engine->SetGain(m_impactEmitter, gain, 0.0f);
  // Started on the engine itself, not through Play3D: the sound manager's start listener
  // hears of it here.
  SoundManager::NoteStarted(data);
}

bool TrackScene::IsImpactSoundPlaying() {
  wum::WumEngine* engine = wum::WumEngine::GetWumEngine();
  // The id is not cleared when the sound ends, so it only tells whether an impact was ever
  // started; the emitter decides whether one is still heard.
  return m_impactSoundId != -1 && engine && engine->IsPlaying(m_impactEmitter);
}

void TrackScene::UpdateImpactSounds(int dt) {
  if (RaceCar* car = GetCar(0)) UpdateImpactSounds(dt, ViewOf(car));
}

// Works down a priority list and returns at the first sound that claims the frame: a running
// impact, the grind, a landing, a new scrape, the silent menus, then the surface loop. A newly
// started impact does not return, so the grind or ground sound is still updated in that frame.
void TrackScene::UpdateImpactSounds(int dt, const CarSoundView& P) {
  SoundManager* sound = Game::GetSoundManager();
  if (!sound) return;
  const bool playing = IsImpactSoundPlaying();
  const bool scraping = (P.contactFlags & kScrape) != 0;
  // Only the frame in which contact begins counts, by comparison with the previous flags; a
  // contact that is held would otherwise start a new impact as soon as the last one ended.
  const bool scrapeStarts = scraping && !(P.prevContactFlags & kScrape);
  const bool hitStarts = (P.contactFlags & kHits) && !(P.prevContactFlags & kHits);
  const float v = P.impactSpeed;
  if ((scrapeStarts || hitStarts) && v > 10) {
    // A scrape takes sound 29 even if a hit begins in the same frame; a hit alone draws one of 26
    // to 28.
    const int id = scrapeStarts ? 29 : 26 + getRand(0, 2);
    if (playing) {
      // While an impact plays, no second one is started and the steps below are skipped: the grind
      // timer stands still and the ground loop is left as it is. Only a grind that has lost
      // contact is stopped.
      if (!scraping) sound->Stop(kGrind, 50, -1);
      return;
    }
    PlayImpactSound(id, P.position, ImpactGain(v));
    m_impactSoundId = id;
  } else if (playing) {
    if (!scraping) sound->Stop(kGrind, 50, -1);
    return;
  }
  // A negative timer means no grind is active. From 0 up it adds the frames without contact and
  // bridges gaps of up to 200 ms: with 50 ms frames the grind is held at 50, 100, 150 and 200, and
  // at 250 it ends and the steps below run in the same call.
  if (m_grindTimer >= 0) {
    if (scraping) {
      UseFloorSound(kGrind, false, P);
      return;
    }
    m_grindTimer += dt;
    if (m_grindTimer <= 200) {
      UseFloorSound(kGrind, false, P);
      return;
    }
    m_grindTimer = -1;
  }
  if (P.stateFlags & kLanded) {
    // Hops of 300 ms or less make no landing sound and leave the current loop untouched. Longer
    // flights silence all loops before the one-shot plays.
    if (P.airTimeMs <= 300) return;
    StopFloorSoundsExcept(-1);
    sound->Play3D(4, P.position, false, 1.0f);
    return;
  }
  if (scraping) {
    UseFloorSound(kGrind, false, P);
    m_grindTimer = 0;
    return;
  }
  const int menu = currentMenu();
  // Checked after impacts and grind, so these menus silence only the surface loops. Without a
  // state stack currentMenu gives -1 and the ground sound goes on.
  if (menu == 29 || menu == 30) {
    StopFloorSoundsExcept(-1);
    return;
  }
  UpdateGroundSound(dt, P);
}

// The first matching branch wins, so the order is the priority. The sound manager is used
// unchecked here and in UpdateDriftSound, which relies on UpdateImpactSounds having returned
// without one.
void TrackScene::UpdateGroundSound(int dt, const CarSoundView& P) {
  SoundManager* sound = Game::GetSoundManager();
  const uint32_t F = P.stateFlags;
  // Bit 0x20 counts only while 0x2000 is clear: flags 0x2020 fall through to the 0x2000 branch and
  // sound 9. In the same way 0x410 passes over the next test and ends at sound 10.
  if ((F & 0x2020) == 0x20) {
    UseFloorSound(5, true, P);
  } else if ((F & 0x210) && !(F & 0x400)) {
    UseFloorSound(6, true, P);
  } else if (F & 0xC0) {
    UseFloorSound(7, true, P);
  } else if ((((F & kDrifting) && P.controlType == 0) || P.brake > 0) && !(F & kAirborne)) {
    UpdateDriftSound(dt, P);
  } else if (F & 0x2000) {
    UseFloorSound(9, true, P);
  } else if (F & 0x400) {
    UseFloorSound(10, true, P);
  } else if (F & 0x100) {
    UseFloorSound(7, true, P);
  } else if (F & 0x1800) {
    // Asked before UseFloorSound starts loop 8, so the one-shot marks only the change onto this
    // surface and is not repeated each frame.
    if (!keptPlaying(sound, 8)) sound->Play3D(11 + getRand(0, 2), P.position, false, 1.0f);
    UseFloorSound(8, true, P);
  } else if (F & 8) {
    UseFloorSound(8, true, P);
  } else if (F & kAirborne) {
    StopFloorSoundsExcept(-1);
  } else {
    bool offRoad = false;
    // Must run before UseFloorSound stops these loops: one that is still playing shows that the
    // car has just come back from such a surface, which earns a single one-shot from 14 to 16.
    for (int id = 5; id <= 10; ++id) offRoad = offRoad || keptPlaying(sound, id);
    if (offRoad) sound->Play3D(14 + getRand(0, 2), P.position, false, 1.0f);
    UseFloorSound(3, true, P);
  }
}

void TrackScene::UpdateDriftSound(int dt, const CarSoundView& P) {
  SoundManager* sound = Game::GetSoundManager();
  // The loop is picked by speed only when no drift loop is playing, then kept: a drift begun at
  // 210 stays on loop 2 even when the car slows to 140.
  if (!keptPlaying(sound, 0) && !keptPlaying(sound, 1) && !keptPlaying(sound, 2))
    m_driftSoundId = P.speed > 200 ? 2 : P.speed >= 150 ? 1 : 0;
  StopFloorSoundsExcept(m_driftSoundId);
  // Slips of 0.1 and 0.1 give a target of 0.5. The volume moves towards it by dt/1000, so a full
  // fade takes one second and a 20 ms frame changes it by 0.02.
  const float target = std::fmin(1.0f, (P.wheelSlip[0] + P.wheelSlip[1]) * 2.5f);
  const float step = static_cast<float>(dt) * 0.001f;
  if (m_driftVolume < target) m_driftVolume = std::fmin(target, m_driftVolume + step);
  else m_driftVolume = std::fmax(target, m_driftVolume - step);
  if (m_driftVolume <= 0) {
    sound->Stop(m_driftSoundId, 50, -1);
    return;
  }
  if (keptPlaying(sound, m_driftSoundId)) sound->Update3DPos(m_driftSoundId, P.position, -1);
  else m_floorSoundSlot = sound->Play3D(m_driftSoundId, P.position, true, 1.0f);
  sound->SetSoundVolume(m_driftSoundId, 0, m_driftVolume);
}

void TrackScene::UseFloorSound(int id, bool driftStyle) {
  if (RaceCar* car = GetCar(0)) UseFloorSound(id, driftStyle, ViewOf(car));
}

void TrackScene::UseFloorSound(int id, bool driftStyle, const CarSoundView& P) {
  SoundManager* sound = Game::GetSoundManager();
  if (!sound) return;
  StopFloorSoundsExcept(id);
  // Speed sets the volume, and its absolute value keeps reversing audible. At speed 100 a surface
  // loop gets 0.5, or 0.25 with either of the two low state bits set, while the grind is already
  // at full gain from 50. At standstill the loop is stopped, not held at zero.
  float gain = std::fmin(1.0f, std::fabs(P.speed) / (driftStyle ? 200.0f : 50.0f));
  if (driftStyle && (P.stateFlags & 3)) gain *= 0.5f;
  if (gain <= 0) {
    sound->Stop(id, 50, -1);
    return;
  }
  if (keptPlaying(sound, id)) sound->Update3DPos(id, P.position, -1);
  else m_floorSoundSlot = sound->Play3D(id, P.position, true, 1.0f);
  sound->SetSoundVolume(id, 0, gain);
}

// No listed id is -1, so passing -1 stops them all.
void TrackScene::StopFloorSoundsExcept(int keep) {
  SoundManager* sound = Game::GetSoundManager();
  if (!sound) return;
  for (int id : kGroundSounds)
    if (id != keep) sound->Stop(id, 50, -1);
}
