// The car control's life, settings, frame update, input flags, sensors and network input.
#include "game/car/CarControl.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <initializer_list>

#include "game/car/CarRandom.h"
#include "game/car/LogicCar.h"
#include "game/car/NetValueBounds.h"
#include "game/profile/PlayerProfile.h"
#include "game/profile/ProfileManager.h"
#include "menu/FlashDataBase.h"
#include "net/core/COnline.h"
#include "os/RandomSources.h"
#include "platform/hub/Game.h"
#include "platform/input/Accelerometer.h"
#include "platform/input/Gyroscope.h"
#include "platform/state/BaseState.h"

// Rows 0 and 1 steer by tilt, with automatic throttle and with the accelerate button; row 2 is the
// on-screen wheel and row 3 the buttons, both with automatic throttle.
const int CAR_CONTROLS_TYPE[4][2] = {{1, 2}, {1, 0}, {2, 2}, {0, 2}};

namespace {

CarRandom s_random("car_control", CarClockSeed());

// One value outside the limit rejects the whole set, so callers never apply half an input.
bool SoundInputValues(std::initializer_list<float> values) {
  for (float v : values)
    if (!NetValueWithin(v, NET_INPUT_LIMIT)) return false;
  return true;
}

// Flash data-base labels of the driving settings (the traction control's is the data base's
// own DB_TRACTION_CONTROL).
enum : int {
  DB_CONTROL_SENSITIVITY = 44,
  DB_STEERING_CALIBRATION = 47,
  DB_THROTTLE_SENSITIVITY = 49,
  DB_THROTTLE_CALIBRATION = 50,
  DB_GEAR_SHIFT_CONTROL = 51,
  DB_STABILITY_CONTROL = 52,
};

// The race's pause menu or control set-up is open: the race state's in-game-menu word.
bool GamePaused() {
  BaseState* state = Game::GetCurrentState();
  return state && std::strcmp(state->GetName(), "GS_Race") == 0 && state->m_igmMode != 0;
}
bool OnlineGame() { return GetOnline()->IsOnlineGame(); }

// A missing profile or a type outside 0 to 3 falls back to row 0, which keeps the index into
// CAR_CONTROLS_TYPE in range.
int ProfileControlType() {
  PlayerProfile* profile = Game::GetProfileManager()->GetCurrentProfile();
  const int type = profile ? profile->GetControlTypeUsed() : 0;
  return type >= 0 && type < 4 ? type : 0;
}

int HeldPadWord() {
  return Game::s_pInstance ? Game::s_pInstance->GetGamePadAction(GAMEPAD_ACTION_HELD, 0) : 0;
}

}  // namespace

uint32_t CarControlRandomStep() { return s_random.Step(); }

void CarControl::SetRandomSeed(uint32_t seed) { s_random.m_seed = seed; }

namespace {
// Exists for its initializer, which registers the seed setter before main runs; nothing reads the
// value.
[[maybe_unused]] const bool s_randomListed = strova::os::listRandomSource(&CarControl::SetRandomSeed);
}  // namespace
uint32_t CarControl::GetRandomSeed() { return s_random.m_seed; }

CarControl::CarControl(LogicCar* car)
    : m_car(car),
      m_inputAllowed(true),
      m_inputFlags(0),
      m_receivedInputFlags(0),
      m_filteredAccel{0, 0, 0},
      m_lastSteerTarget(0),
      m_gearChangeCooldown(0),
      m_upShiftRPM{},
      m_downShiftRPM{},
      m_downShiftRPMBraking{},
      m_reverseMode(0),
      m_reverseTime(0),
      m_stuckTime(0),
      m_tiltCurveA(0),
      m_tiltCurveB(0),
      m_needCstRecalculation(true),
      m_buttonSteer(0),
      m_driftSteerStarted(false),
      m_driftSteerHold(0) {
  // Setup derives the shift points from the car's attributes as they stand now, so those must be
  // filled in before the control is made.
  Setup();
  InitCarControlSettings(m_settings);
}

void CarControl::InitCarControlSettings(CarControlSettings& s) {
  FlashDataBase& db = *Game::GetFlashDB();
  const int row = ProfileControlType();
  s.m_steeringType = CAR_CONTROLS_TYPE[row][0];
  s.m_throttleType = CAR_CONTROLS_TYPE[row][1];
  s.m_gearShiftMode = static_cast<int>(db.ReadFromDBDouble(DB_GEAR_SHIFT_CONTROL));
  // A stored 50 gives 100, and 70 or more gives the cap of 110. The steering code uses 100 minus
  // this value, so above 100 its ranges shrink below their base size.
  s.m_sensitivity = std::min(75.0f + 0.5f * static_cast<float>(db.ReadFromDBDouble(DB_CONTROL_SENSITIVITY)), 110.0f);
  s.m_steeringCalibration = static_cast<float>(db.ReadFromDBDouble(DB_STEERING_CALIBRATION));
  s.m_throttleSensitivity = static_cast<float>(db.ReadFromDBDouble(DB_THROTTLE_SENSITIVITY));
  s.m_throttleCalibration = static_cast<float>(db.ReadFromDBDouble(DB_THROTTLE_CALIBRATION));
  s.m_stabilityControl = static_cast<float>(db.ReadFromDBDouble(DB_STABILITY_CONTROL));
  s.m_tractionControl = Game::GetFlashDB()->ReadFromDBBool(DB_TRACTION_CONTROL);
}

void CarControl::SetCarControlSettings(CarControlSettings settings) {
  m_settings = settings;
  // Input recorded under the previous settings is cleared along with them.
  m_netInput = NetCarInput();
}

void CarControl::UpdateCarControlSettings() {
  InitCarControlSettings(m_settings);
  // The tilt curve is cached and depends on the sensitivity just read, so it has to be rebuilt.
  m_needCstRecalculation = true;
}

int CarControl::ControlType() const { return m_car->m_controlType; }
bool CarControl::IsLocalPlayer() const { return ControlType() == CONTROL_PLAYER; }
bool CarControl::InDriftSteering() const { return (m_car->m_flags & PhysicCar::FLAG_DRIFT) && IsLocalPlayer(); }

// The order matters: flags are settled first, then the pedals ramp from them, then steering and
// gears read the result, and only at the end are the pedal flags exchanged for reversing.
void CarControl::UpdateCarControl(int dt) {
  LogicCar& car = *m_car;
  const int type = ControlType();
  const bool driven = type == CONTROL_PLAYER || type == CONTROL_REMOTE_HUMAN || type == CONTROL_REMOTE_AI;
  if (m_gearChangeCooldown > 0) m_gearChangeCooldown -= dt;
  if (driven) {
    UpdateAccelValues(dt);
    // Restored from the received copy each frame, because the steps below change m_inputFlags.
    if (type == CONTROL_REMOTE_AI)
      m_inputFlags = m_receivedInputFlags;
    else
      SetManualInputFlags();
    // While input is allowed, setting INPUT_REVERSE here also selects the reversing branch at the
    // end, so ReverseThrottleAndBreak runs twice in such a frame, once before the pedal ramps and
    // once after them.
    if ((car.m_flags & PhysicCar::FLAG_REVERSE) && car.m_wheelSpeed < -0.5f) {
      m_inputFlags |= INPUT_REVERSE;
      car.ReverseThrottleAndBreak();
    }
  } else {
    UpdateAIReverse(dt);
  }
  // Clearing the flags, not the pedals, lets throttle and brake ramp down instead of dropping at
  // once.
  if (!m_inputAllowed) m_inputFlags = 0;
  const bool gentle = (m_inputFlags & INPUT_GENTLE) != 0;
  const int throttleType = m_settings.m_throttleType;
  const bool pedals = throttleType == 0 || throttleType == 2;
  if (pedals) {
    // Rates are per millisecond: at dt 16 a full press adds 7.2 of brake and a gentle one 2.4.
    if (m_inputFlags & INPUT_BRAKE)
      car.SetCurrentBrake(car.m_brake + dt * (gentle ? 0.15f : 0.45f));
    else
      car.SetCurrentBrake(car.m_brake - 0.45f * dt);
  }
  // During a gear shift the accelerate flag is ignored and the throttle only eases off, by 0.16 at
  // dt 16, against 4.8 for a released pedal.
  if (car.m_shiftTimer != 0) {
    car.SetCurrentThrottle(car.m_throttle - 0.01f * dt);
  } else if (pedals) {
    if (m_inputFlags & INPUT_ACCELERATE)
      car.SetCurrentThrottle(car.m_throttle + dt * (gentle ? 0.05f : 0.15f));
    else
      car.SetCurrentThrottle(car.m_throttle - 0.3f * dt);
  }
  UpdateSteering(dt);
  // Runs before the exchange below because UpdateGearAuto reads INPUT_BRAKE as the driver gave it,
  // and after the ramps because it tests the new throttle. An AI car shifts automatically whatever
  // its settings hold.
  if (driven && m_settings.m_gearShiftMode == 1)
    UpdateGearManual();
  else
    UpdateGearAuto();
  const bool reversing =
      (m_inputFlags & INPUT_REVERSE) || (car.m_reverseReady && (m_inputFlags & INPUT_BRAKE));
  if (driven && reversing) {
    m_inputFlags |= INPUT_REVERSE;
    // Both bits are saved before being cleared, so the exchange can't overwrite one with the
    // other: brake alone while reverse is ready, 0x02, ends as 0x21, reverse and accelerate.
    const int pedalsBits = m_inputFlags & (INPUT_ACCELERATE | INPUT_BRAKE);
    m_inputFlags &= ~(INPUT_ACCELERATE | INPUT_BRAKE);
    if (pedalsBits & INPUT_ACCELERATE) m_inputFlags |= INPUT_BRAKE;
    if (pedalsBits & INPUT_BRAKE) m_inputFlags |= INPUT_ACCELERATE;
    car.ReverseThrottleAndBreak();
  } else {
    car.m_maxThrottle = GetTractionControl(car.m_maxThrottle);
  }
  // The car's copy keeps INPUT_GENTLE, while the control's own is cleared so that a gentle press
  // lasts one frame unless it is set again.
  car.m_inputFlags = static_cast<uint32_t>(m_inputFlags);
  m_inputFlags &= ~INPUT_GENTLE;
}

void CarControl::SetManualInputFlags() {
  m_inputFlags = 0;
  const bool up = IsGamePadDown(INPUT_ACCELERATE);
  const bool down = IsGamePadDown(INPUT_BRAKE);
  const bool nitro = Game::s_pInstance && Game::s_pInstance->m_nitroHeld;
  bool accelerate = up || nitro;
  // Automatic throttle accelerates whenever the brake is up; with the brake held, only the pad's
  // accelerate or nitro still does.
  if (m_settings.m_throttleType == 2) accelerate = accelerate || !down;
  if (accelerate) m_inputFlags |= INPUT_ACCELERATE;
  if (down) m_inputFlags |= INPUT_BRAKE;
  if (IsGamePadDown(INPUT_LEFT)) m_inputFlags |= INPUT_LEFT;
  if (IsGamePadDown(INPUT_RIGHT)) m_inputFlags |= INPUT_RIGHT;
}

// The local player's car reads the live pad, other cars the action bits last received. With the
// menu open in an online game the local pad counts as released.
bool CarControl::IsGamePadDown(int mask, int) const {
  if (IsLocalPlayer()) {
    if (OnlineGame() && GamePaused()) return false;
    return Game::s_pInstance && Game::s_pInstance->IsGamePadButtonActive(GAMEPAD_ACTION_HELD, mask, 0);
  }
  return (m_netInput.m_actionBits & mask) != 0;
}

void CarControl::UpdateAccelValues(int) {
  if (m_settings.m_steeringType != 1 || GamePaused()) return;
  float reading[3] = {0, 0, 0};
  if (IsLocalPlayer()) {
    if (Game::s_pInstance && Game::s_pInstance->m_useGyroscope) {
      const Gyroscope* g = Game::GetGyroscope();
      reading[0] = g->m_x, reading[1] = g->m_y, reading[2] = g->m_z;
    } else {
      const Accelerometer* a = Game::GetAccelerometer();
      reading[0] = a->m_x, reading[1] = a->m_y, reading[2] = a->m_z;
    }
  }
  // Online, the local reading is stored for sending, and a remote car takes its reading from the
  // last input received.
  if (OnlineGame()) {
    if (IsLocalPlayer()) {
      m_netInput.m_accelX = reading[0], m_netInput.m_accelY = reading[1], m_netInput.m_accelZ = reading[2];
    } else {
      reading[0] = m_netInput.m_accelX, reading[1] = m_netInput.m_accelY, reading[2] = m_netInput.m_accelZ;
    }
  }
  // Low-pass filter, applied per call regardless of dt: a jump from 0 to 1 shows as 0.4, 0.64,
  // 0.784.
  for (int i = 0; i < 3; ++i) m_filteredAccel[i] = 0.6f * m_filteredAccel[i] + 0.4f * reading[i];
}

// Returns the next throttle limit. While accelerating with the wheels more than 10 m/s faster than
// the ground it falls by 2.5 per frame, no lower than 10; otherwise it climbs back by 2.5 to 100.
// From 100 to 10 takes 36 frames.
float CarControl::GetTractionControl(float limit) const {
  if (!m_settings.m_tractionControl) return 100.0f;
  const float ground = std::fabs(m_car->GetCurrentSpeed(false)) / 3.6f;
  if ((m_inputFlags & INPUT_ACCELERATE) && m_car->m_wheelSpeed - ground > 10.0f) return std::max(limit - 2.5f, 10.0f);
  return std::min(limit + 2.5f, 100.0f);
}

void CarControl::BuildCarInput(NetCarInput& input) {
  // Only the buttons are sampled here; the tilt and wheel values were stored by the last steering
  // update.
  m_netInput.m_actionBits = HeldPadWord();
  input = m_netInput;
}

// An input with an unsound value is dropped whole; the last sound one stays.
void CarControl::HandleCarInput(NetCarInput input) {
  const bool sound =
      SoundInputValues({input.m_accelX, input.m_accelY, input.m_accelZ, input.m_gyro4, input.m_gyro5, input.m_steering});
  if (!sound) return;
  m_netInput = input;
}

// For an AI car the word is the flags the car ended its frame with, and slot 3 carries its
// steering angle instead of a gyroscope value. HandleCarInput must read the slots in this same
// layout.
void CarControl::BuildCarInput(NetCarStruct& s) {
  const bool ai = ControlType() == CONTROL_AI;
  const int word = ai ? static_cast<int>(m_car->m_inputFlags) : HeldPadWord();
  s.m_input.SetValue(word);
  m_netInput.m_actionBits = word;
  s.m_inputValues[0].SetValue(m_netInput.m_accelX);
  s.m_inputValues[1].SetValue(m_netInput.m_accelY);
  s.m_inputValues[2].SetValue(m_netInput.m_accelZ);
  s.m_inputValues[3].SetValue(ai ? m_car->m_aiSteeringAngle : m_netInput.m_gyro4);
  s.m_inputValues[4].SetValue(m_netInput.m_gyro5);
  s.m_inputValues[5].SetValue(m_netInput.m_steering);
}

void CarControl::HandleCarInput(NetCarStruct& s) {
  bool sound = true;
  // All the values are checked before any is stored, so a rejected record leaves the previous
  // input whole.
  for (auto& member : s.m_inputValues) sound = sound && SoundInputValues({member.GetValue()});
  if (!sound) return;
  if (ControlType() == CONTROL_REMOTE_HUMAN) {
    m_netInput.m_actionBits = s.m_input.GetValue();
    m_netInput.m_accelX = s.m_inputValues[0].GetValue();
    m_netInput.m_accelY = s.m_inputValues[1].GetValue();
    m_netInput.m_accelZ = s.m_inputValues[2].GetValue();
    m_netInput.m_gyro4 = s.m_inputValues[3].GetValue();
    m_netInput.m_gyro5 = s.m_inputValues[4].GetValue();
    m_netInput.m_steering = s.m_inputValues[5].GetValue();
  } else if (ControlType() == CONTROL_REMOTE_AI) {
    m_inputFlags = m_receivedInputFlags = s.m_input.GetValue();
    m_car->m_aiSteeringAngle = s.m_inputValues[3].GetValue();
  }
}
