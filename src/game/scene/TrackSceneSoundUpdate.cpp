// The per-frame car sounds: which opponents are heard, each engine model's feed, the
// player's simulated gear changes in top gear, the clutch, overtaking voices and nitro.
#include <cstdint>

#include "game/camera/Camera.h"
#include "game/scene/TrackScene.h"
#include "game/sound/SoundManager.h"
#include "menu/MenuData.h"
#include "platform/hub/DeviceConfig.h"
#include "platform/hub/Game.h"
#include "platform/state/StateStack.h"
#include "scene/ICameraSceneNode.h"

using strova::core::vector3df;

namespace {

const int kMenuPreview = 24;
const int kMenuLastBeforeRace = 26;
const int kCrashViewA = 29, kCrashViewB = 30;
const uint32_t kAirborne = 0x18000;

// Gives -1 without a state stack, which racePhase turns into phase 0 and which UpdateCarSounds
// treats like a menu before the race.
int currentMenu() {
  StateStack* stack = Game::GetStateStack();
  return stack ? static_cast<int>(stack->m_currentMenu) : -1;
}

int racePhase(int menu) { return menu < 0 ? 0 : GetMenuData(menu).racePhase; }

vector3df cameraPosition() {
  Camera* camera = Game::GetCamera();
  strova::scene::ICameraSceneNode* node = camera ? camera->GetCameraNode() : nullptr;
  return node ? node->getAbsolutePosition() : vector3df(0, 0, 0);
}

// The two opponents nearest to the camera, the nearer first (-1 where there is none).
void nearestTwo(const std::vector<CarSoundView>& cars, int& first, int& second) {
  const int count = static_cast<int>(cars.size());
  first = second = -1;
  if (count < 2) return;
  first = 1;
  if (count == 2) return;
  const vector3df eye = cameraPosition();
  float d1 = cars[1].position.getDistanceFromSQ(eye);
  float d2 = cars[2].position.getDistanceFromSQ(eye);
  int a = 1, b = 2;
  for (int i = 3; i < count; ++i) {
    const float d = cars[i].position.getDistanceFromSQ(eye);
    // The newcomer replaces whichever held car is farther. With squared distances 9 and 4 held, a
    // car at 6 takes the place of the 9, so 4 and 6 remain.
    if (d1 >= d2 && d < d1) {
      a = i;
      d1 = d;
    } else if (d2 > d1 && d < d2) {
      b = i;
      d2 = d;
    }
  }
  first = d1 <= d2 ? a : b;
  second = d1 <= d2 ? b : a;
}

// 32-bit signed arithmetic as the map is specified, without undefined overflow.
int32_t wrap32(int64_t v) { return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(v))); }

}  // namespace

// Turns a car's RPM into the RPM its engine model is fed. For the player in top gear or in the
// preview menu, m_playerSoundRpm runs on its own, climbing and dropping back as if there were more
// gears. Such a drop sets clutch; otherwise the caller's value is left alone.
int TrackScene::SoundRpm(int i, const CarSoundView& car, bool& clutch) {
  int rpm = car.rpm;
  if (i == 0 && car.topGear > 1 && (car.gear == car.topGear || currentMenu() == kMenuPreview)) {
    int s = m_playerSoundRpm;
    if (s == 0) {
      s = rpm;
    } else if (s > rpm && m_playerLastRpm > rpm) {
      s = rpm;
    } else if (s > car.shiftRpm) {
      s = s - car.rpmDrop - getRand(-500, 499);
      m_isRpmDropped = true;
      clutch = true;
    } else {
      const double k = car.nitroBoosting ? 0.005 : 0.001;
      // Each call closes 0.1% of the gap to maxRpm, or 0.5% under nitro: 4500 with a maximum of
      // 8000 gives 4503.5, cut to 4503, plus 1. Without the 1, truncation would stall the climb
      // near the top, where 7900 gives 7900.1.
      s = static_cast<int>(car.maxRpm * k + s * (1.0 - k)) + 1;
    }
    m_playerSoundRpm = s;
    m_playerLastRpm = rpm;
    rpm = s;
  } else if (i == 0 && car.topGear > 1) {
    // Zero marks the simulation as not started, so the next spell in top gear begins from the real
    // RPM.
    m_playerSoundRpm = 0;
  }
  const int low = m_soundRpmLow[i], high = m_soundRpmHigh[i];
  // A shift RPM of 2000 would divide by zero: such an engine maps to the low end.
  if (car.shiftRpm == 2000) return low;
  // Every step wraps as 32-bit arithmetic does: a set's bands come from the file.
  const int32_t span = wrap32(static_cast<int64_t>(high) - low);
  // Maps 2000..shiftRpm onto low..high. With low 1000, high 5000, shiftRpm 6000 and rpm 4000, 4000
  // * 2000 / 4000 = 2000 is added to low, giving 3000.
  const int32_t scaled = wrap32(static_cast<int64_t>(span) * wrap32(static_cast<int64_t>(rpm) - 2000));
  const int32_t divisor = wrap32(static_cast<int64_t>(car.shiftRpm) - 2000);
  int mapped = wrap32(static_cast<int64_t>(low) + static_cast<int64_t>(scaled) / divisor);
  if (mapped > high && (car.gear == car.topGear || car.nitroLevel >= 0)) mapped = high;
  return mapped;
}

void TrackScene::UpdateCarSounds(int dt, const std::vector<CarSoundView>& cars) {
  SoundManager* sound = Game::GetSoundManager();
  const int count = static_cast<int>(cars.size());
  if (!sound || count == 0 || static_cast<int>(m_carSounds.size()) < count) return;
  const CarSoundView& P = cars[0];
  m_isRpmDropped = false;
  // Must be read before the loop, which overwrites the stored gear with the current one.
  bool clutch = m_carSoundParams[0].gear != P.gear;
  const int menu = currentMenu();
  const int phase = racePhase(menu);
  const int n = DeviceConfig::s_nbRaceCarAudio;
  const bool nearestOnly = n != 0 && count > n && menu > kMenuLastBeforeRace;
  int first = -1, second = -1;
  if (nearestOnly) nearestTwo(cars, first, second);
  for (int i = 0; i < count; ++i) {
    const CarSoundView& car = cars[i];
    CSUpdateParameters& params = m_carSoundParams[i];
    CarSounds* model = m_carSounds[i].get();
    bool silent = car.disabled;
    if (i > 0) {
      if (menu <= kMenuLastBeforeRace && !DeviceConfig::s_useFullSounds) silent = true;
      // With a limit of 1 no opponent is heard, with 2 the nearest, and with more the two nearest:
      // the player takes one place.
      const bool audible = n <= 1 ? false : n == 2 ? i == first : (i == first || i == second);
      if (nearestOnly && !audible) silent = true;
    }
    if (silent) {
      params.state = 0;
      model->Update(&params);
      continue;
    }
    const bool filtered = i == 0 && car.controlType == 0;
    if (filtered) sound->addTestFilter(1);
    // In the two crash views the state stays as it was, so a stopped model is not restarted there.
    if (menu != kCrashViewA && menu != kCrashViewB) params.state = 2;
    if (params.state == 2) {
      // In the air the model keeps its last RPM, and the simulated gear changes stand still.
      if (!(car.stateFlags & kAirborne)) params.RPM = SoundRpm(i, car, clutch);
      params.gear = car.gear;
      params.throttle = car.shifting ? 0 : car.throttle;
      const vector3df relative = sound->GetRelativeToListener(car.position);
      const float inv = dt != 0 ? 1.0f / static_cast<float>(dt) : 0.0f;
      // Velocity is the change since the stored position, so it must be computed before that
      // position is overwritten. A dt of 0 gives no velocity.
      params.velocity[0] = (relative.X - params.position[0]) * inv;
      params.velocity[1] = (relative.Y - params.position[1]) * inv;
      params.velocity[2] = (relative.Z - params.position[2]) * inv;
      params.position[0] = relative.X;
      params.position[1] = relative.Y;
      params.position[2] = relative.Z;
      if (phase == 4 || phase == 3) params.state = 0;
      model->Update(&params);
    }
    if (filtered) sound->removeTestFilter(1);
  }
  if (clutch && m_clutchSoundId != -1) sound->Play3D(m_clutchSoundId, P.position, false, 1.0f);
  UpdateOvertakeVoice(dt, P.rank, phase);
  UpdateNitroSounds(P);
}

void TrackScene::UpdateOvertakeVoice(int dt, int rank, int phase) {
  // A voice needs three places gained on m_voiceRank: from 6 to 3, 5 < 6 holds; from 6 to 4, 6 < 6
  // does not. After a smaller gain m_voiceRank stays put until the timer passes 1500, so quick
  // gains add up.
  if (rank + 2 < m_voiceRank) {
    if (phase == 2) Game::GetSoundManager()->Play2D(121 + getRand(0, 9), false, 0, false);
    m_voiceRank = rank;
    m_rankGainTimer = 0;
  } else if (m_voiceRank > rank) {
    if (m_rankGainTimer > 1500) {
      m_voiceRank = rank;
      m_rankGainTimer = 0;
    } else {
      m_rankGainTimer += dt;
    }
  } else {
    m_voiceRank = rank;
    m_rankGainTimer = 0;
  }
}

void TrackScene::UpdateNitroSounds(const CarSoundView& P) {
  SoundManager* sound = Game::GetSoundManager();
  const int L = P.nitroLevel;
  if (L == m_nitroSoundLevel) {
    if (L >= 0) {
      sound->Update3DPos(56 + L, P.position, -1);
      if (m_isAdrenalineActive) sound->Update3DPos(59, P.position, -1);
    }
    return;
  }
  if (L == -1) {
    sound->Play3D(50, P.position, false, 1.0f);
    for (int id = 56; id <= 58; ++id) sound->Stop(id, 200, -1);
  } else if (L >= 0 && L <= 3) {
    sound->Play3D(56 + L, P.position, false, 1.0f);
    for (int id = 56; id <= 58; ++id)
      if (id != 56 + L) sound->Stop(id, 200, -1);
  }
  // Stored so that the next call with the same level moves the sounds instead of starting them
  // again.
  m_nitroSoundLevel = L;
}
