// The normal racing page's nitro: three stacked levels drawn from the player car's gauge
// (0 to 96, 16 per activation, taken smoothly over the activation's time), and the
// adrenaline mode that a press with a full gauge starts.
#include <cmath>

#include "game/car/RaceCar.h"
#include "game/car/RaceWorld.h"
#include "game/race/GP_RaceNormal.h"
#include "game/race/RacePageWorld.h"
#include "game/race/RaceStateAccess.h"
#include "platform/hub/Game.h"

namespace {

const float GAUGE_MAX = 96.0f;
const float GAUGE_PER_LEVEL = 16.0f;
const int SFX_NITRO_EMPTY = 49;

// The current press of the nitro control has been used.
bool hasPressedNitro = false;
// Gauge still to be taken by the running nitro.
float nitroToRemove = 0.0f;
// Sum of the durations of the running nitro's activations (ms), and the gauge they take.
int totalTime = 0;
float totalToRemove = 0.0f;

float Clamped(float gauge) { return gauge < 0.0f ? 0.0f : (gauge > GAUGE_MAX ? GAUGE_MAX : gauge); }

// The integer part plus 1 when the fraction is 0.5 or more.
float Snapped(float gauge) {
  const float whole = std::floor(gauge);
  return Clamped(gauge - whole >= 0.5f ? whole + 1.0f : whole);
}

void PlayEmptySound(RaceCar* car) {
  RacePageWorld& world = RacePageWorld::Current();
  if (!world.IsSoundPlaying(SFX_NITRO_EMPTY, -1)) world.Play3D(SFX_NITRO_EMPTY, car->m_position, false, 1.0f);
}

}  // namespace

void GP_RaceNormal::ResetNitroStatics() {
  hasPressedNitro = false;
  nitroToRemove = 0.0f;
  totalTime = 0;
  totalToRemove = 0.0f;
}

void GP_RaceNormal::NitroPress(RaceCar* car, int& level, bool blocked, bool& start) {
  if (!m_nitro) {
    hasPressedNitro = false;
    return;
  }
  if (hasPressedNitro || blocked) return;
  const float gauge = car->m_nitroTank;
  if (gauge - nitroToRemove < GAUGE_PER_LEVEL) {
    hasPressedNitro = true;
    if (level == NITRO_NONE) PlayEmptySound(car);
    return;
  }
  if (level > NITRO_LEVEL_1) return;  // there is no fourth level
  hasPressedNitro = true;
  m_nitroBurst = true;
  if (level == NITRO_NONE) car->m_nitroMinimalUse = 0;
  if (gauge == GAUGE_MAX) {
    start = true;
    return;
  }
  level += 1;
  car->SetNitroLevel(static_cast<eNitroLevel>(level));
  // Installed tuning raises the physics car's nitro duration factor.
  const int duration = static_cast<int>(3000.0f * car->m_nitroDurationFactor);
  m_nitroTimeLeft += duration;
  totalTime += duration;
  nitroToRemove += GAUGE_PER_LEVEL;
  totalToRemove += GAUGE_PER_LEVEL;
}

void GP_RaceNormal::NitroTimer(RaceCar* car, int level, bool blocked, bool start, int dt) {
  if (m_nitroTimeLeft <= 0) {
    totalTime = 0;
    totalToRemove = nitroToRemove = 0.0f;
  } else {
    const int left = m_nitroTimeLeft - dt * (level + 1);
    m_nitroTimeLeft = left > 0 ? left : 0;
    if (blocked) {
      m_nitroTimeLeft = 0;
      car->m_nitroTank = Snapped(car->m_nitroTank);
    } else if (m_nitroTimeLeft == 0) {
      car->m_nitroTank = Snapped(car->m_nitroTank);
    } else {
      float remaining = 0.0f;
      if (totalTime != 0) remaining = totalToRemove * static_cast<float>(m_nitroTimeLeft) / static_cast<float>(totalTime);
      if (remaining > totalToRemove) remaining = totalToRemove;
      car->m_nitroTank = Clamped(car->m_nitroTank - (nitroToRemove - remaining));
      nitroToRemove = remaining;
    }
  }
  if (m_nitroTimeLeft != 0 && !start) return;
  m_nitroTimeLeft = 0;
  if (level >= 0) {
    car->SetNitroLevel(NITRO_NONE);
    totalTime = 0;
    nitroToRemove = totalToRemove = 0.0f;
    m_nitroBurst = false;
  }
  if (start) {
    AdrenalineStart();
    car->SetNitroLevel(NITRO_LEVEL_2);
  }
}

void GP_RaceNormal::HandleNitroHQ(int dt) {
  RaceCar* car = CurrentRaceWorld().Player(0);
  if (car && car->m_controlType == CONTROL_PLAYER) {
    const bool blocked = m_brakeSent || car->GetCurrentSpeed(false) < 0.0f;
    int level = car->GetNitroLevel(false);
    const bool forced = m_nitroBurst || m_adrenaline;
    if (ForcedThrottle() != forced) SetForcedThrottle(forced);
    if (m_adrenaline) {
      const float gauge = car->m_nitroTank;
      if (gauge > 0.0f && !blocked) {
        const float span = 3000.0f * car->m_nitroDurationFactor;
        const float elapsed = static_cast<float>((level + 1) * dt);
        float amount = 0.0f;
        if (std::fabs(span) >= 0.0001f && elapsed >= 0.0f) amount = GAUGE_PER_LEVEL * elapsed / span;
        if (amount > GAUGE_PER_LEVEL) amount = GAUGE_PER_LEVEL;
        car->m_nitroTank = Clamped(gauge - nitroToRemove);
        nitroToRemove = amount;
      } else {
        AdrenalineStop();
      }
    } else {
      bool start = false;
      NitroPress(car, level, blocked, start);
      NitroTimer(car, level, blocked, start, dt);
    }
  }
  if (m_nitro && ProfileControlType() != 3) HalfScreenIcon(53, 55, m_nitroTouchId);
}
