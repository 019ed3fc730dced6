// The car control: a scripted replay of every control scheme against a float32
// transcription (oracles/control.py), and the behaviours of the edge cases as tables.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <limits>
#include <random>
#include <sstream>
#include <string>

#include "CarTestFixture.h"
#include "game/car/CarControl.h"
#include "net/game/NetCarStruct.h"
#include "platform/input/Accelerometer.h"
#include "platform/input/Gyroscope.h"
#include "support/TempDataFolder.h"

namespace {

using cartest::CarTest;

// The wheel's centred angle in radians. Several tests compare it with ==, so it must be the very
// float the control returns for a centred wheel.
const float HALF_PI = 1.5707964f;

struct CarControlTest : CarTest {
  // A player's car in slot 0 whose steering and throttle types come from one row of
  // CAR_CONTROLS_TYPE. The tests below use row 0 for tilt, 1 for throttle type 0, 2 for the
  // on-screen wheel and 3 for the buttons with automatic throttle.
  RaceCar* player(int row, bool traction = true, float sensitivity = 87.5f) {
    RaceCar* car = race(0, CONTROL_PLAYER);
    CarControlSettings s;
    s.m_steeringType = CAR_CONTROLS_TYPE[row][0];
    s.m_throttleType = CAR_CONTROLS_TYPE[row][1];
    s.m_sensitivity = sensitivity;
    s.m_tractionControl = traction;
    car->GetCarControl()->SetCarControlSettings(s);
    return car;
  }
  // Makes word the whole held state of pad 0. Clearing first keeps the word of an earlier call
  // from lingering, and 0 sends no press at all, which leaves the pad released.
  void pad(int word) {
    Game::s_pInstance->ClearAllGamePads();
    if (word) Game::s_pInstance->GamePadEvt(true, word, 0);
    Game::s_pInstance->ProcessGamePads();
  }
};

// Nine significant digits are enough to give back any 32-bit float exactly, so the oracle starts
// from the same bits as the control.
std::string num(float v) {
  std::ostringstream out;
  out.precision(9);
  out << v;
  return out.str();
}

// One scheme's scripted frames, the car's state before each and what the control made.
std::string replay(CarControlTest& t, int row, uint32_t seed) {
  // Set before the car is made, so that whatever the control draws while it is being set up
  // follows the seed too. The seed is also written to the JSON for the oracle.
  CarControl::SetRandomSeed(seed);
  // Row 1 runs with traction control off and the other rows with it on, so the replay covers both
  // settings.
  RaceCar* car = t.player(row, row != 1);
  car->m_isPlayer = true;  // as the player's physics step leaves it
  CarControl* control = car->GetCarControl();
  std::ostringstream out;
  out << "{\"controlType\":0,\"seed\":" << seed << ",\"settings\":{\"steeringType\":" << control->m_settings.m_steeringType
      << ",\"throttleType\":" << control->m_settings.m_throttleType << ",\"gearShiftMode\":0,\"sensitivity\":"
      << num(control->m_settings.m_sensitivity) << ",\"tractionControl\":"
      << (control->m_settings.m_tractionControl ? "true" : "false") << "},\"attributes\":{";
  // Indexes into the car's attributes, written out as the JSON keys. The gear test below takes 85
  // as the rpm its up-shift bands hang from.
  const int ids[] = {21, 22, 23, 24, 25, 26, 27, 28, 29, 84, 85, 89, 90, 91, 92, 93, 94, 95, 96, 97, 104, 108};
  for (size_t i = 0; i < sizeof(ids) / sizeof(ids[0]); ++i)
    out << (i ? "," : "") << "\"" << ids[i] << "\":" << num(car->m_attributes[ids[i]]);
  auto list = [&](const int* v, int n) {
    std::string s = "[";
    for (int i = 0; i < n; ++i) s += (i ? "," : "") + std::to_string(v[i]);
    return s + "]";
  };
  // The shift tables as they stand before the first frame.
  out << "},\"tables\":{\"up\":" << list(control->m_upShiftRPM, 7) << ",\"down\":" << list(control->m_downShiftRPM, 6)
      << ",\"downBrake\":" << list(control->m_downShiftRPMBraking, 6) << "},\"frames\":[";
  // This generator makes the script only and is separate from the control's own. Each value it
  // yields for the control is written out, so the oracle needs no copy of it or of the library's
  // distribution.
  std::mt19937 rng(seed);
  std::uniform_real_distribution<float> unit(0, 1);
  int word = 1;
  bool drift = false;
  float speed = 0;
  for (int i = 0; i < 400; ++i) {
    // No physics step runs here, so the script ends a running shift itself, every third frame:
    // gear 2 with the timer at 280 becomes gear 3 with the timer at 0. Left running, the shift
    // would keep the control from starting another.
    if (i % 3 == 0 && car->m_shiftTimer != 0) {
      car->m_gear += car->m_shiftTimer > 0 ? 1 : -1;
      car->m_shiftTimer = 0;
    }
    const int dts[] = {16, 20, 33, 40, 5};
    const int dt = dts[rng() % 5];
    // A new word from 0 to 15 comes in one frame of six on average; between draws the old one
    // stays held, as a player's buttons would.
    if (rng() % 6 == 0) word = static_cast<int>(rng() % 16);
    if (rng() % 40 == 0) drift = !drift;
    // A random walk in km/h with steps from -3.2 to 4.8. The mean gain of 0.8 a frame carries it
    // from rest towards the 280 cap over the 400 frames, with some reversing possible on the way.
    speed = std::fmax(-30.0f, std::fmin(speed + (unit(rng) - 0.4f) * 8.0f, 280.0f));
    // The wheels turn at road speed in m/s, except that about one frame in ten adds up to 25 m/s
    // of spin for the traction control to act on.
    const float wheelSpeed = speed / 3.6f + (rng() % 10 == 0 ? unit(rng) * 25.0f : 0.0f);
    const int rpm = 1500 + static_cast<int>(unit(rng) * 6500);
    const float accel[3] = {unit(rng) - 0.5f, (unit(rng) - 0.5f) * 0.9f, unit(rng) - 0.5f};
    const float wheelInput = rng() % 5 == 0 ? 0.0f : unit(rng) * 2 - 1;
    const bool allowed = rng() % 25 != 0;
    const bool reverseReady = rng() % 30 == 0;
    const uint32_t flags = (drift ? PhysicCar::FLAG_DRIFT : 0u) | (rng() % 50 == 0 ? PhysicCar::FLAG_REVERSE : 0u);
    const float direction = unit(rng) < 0.5f ? -1.0f : 1.0f;
    const float visual = drift ? (unit(rng) - 0.5f) * 40.0f : 0.0f;
    const int nitro = rng() % 4 == 0 ? 2 : -1;
    t.pad(word);
    // Checks that the press reached the hub's held state before the frame relies on it. ASSERT
    // could not be used, since it needs a function returning void.
    EXPECT_EQ(Game::s_pInstance->GetGamePadAction(GAMEPAD_ACTION_HELD, 0), word);
    Accelerometer* sensor = Game::GetAccelerometer();
    sensor->m_x = accel[0], sensor->m_y = accel[1], sensor->m_z = accel[2];
    // These inputs are overwritten each frame, while the pedals, the wheel angle and the throttle
    // limit carry over from the control's last update. An error in one frame can therefore show in
    // later ones as well.
    car->m_steeringWheelInput = wheelInput;
    car->m_speed = speed;
    car->m_wheelSpeed = wheelSpeed;
    car->m_rpm = rpm;
    car->m_flags = flags;
    car->m_driftDirection = direction;
    car->m_driftVisualAngle = visual;
    car->m_driftSteerGain = drift ? 0.3f : 0.0f;
    car->m_nitroLevel = nitro;
    car->m_reverseReady = reverseReady;
    control->SetInputAllowed(allowed);
    control->UpdateCarControl(dt);
    // The frame's inputs come from the locals, so the update cannot have altered them. The drift
    // gain and the gear factors are read from the car after it.
    out << (i ? "," : "") << "{\"dt\":" << dt << ",\"pad\":" << word << ",\"accel\":[" << num(accel[0]) << ","
        << num(accel[1]) << "," << num(accel[2]) << "],\"wheelInput\":" << num(wheelInput) << ",\"speed\":" << num(speed)
        << ",\"wheelSpeed\":" << num(wheelSpeed) << ",\"rpm\":" << rpm << ",\"flags\":" << flags
        << ",\"driftDirection\":" << num(direction) << ",\"driftVisualAngle\":" << num(visual)
        << ",\"driftSteerGain\":" << num(car->m_driftSteerGain) << ",\"nitro\":" << nitro
        << ",\"reverseReady\":" << (reverseReady ? "true" : "false") << ",\"inputAllowed\":" << (allowed ? "true" : "false")
        << ",\"gearRpmFactor\":[";
    for (int g = 0; g < 8; ++g) out << (g ? "," : "") << num(car->m_gearRpmFactor[g]);
    out << "],\"out\":{\"wheel\":" << num(car->m_steeringWheelAngle) << ",\"steer\":" << num(car->m_steeringAngle)
        << ",\"throttle\":" << num(car->m_throttle) << ",\"brake\":" << num(car->m_brake) << ",\"gear\":" << car->m_gear
        << ",\"shift\":" << car->m_shiftTimer << ",\"maxThrottle\":" << num(car->m_maxThrottle)
        << ",\"flags\":" << car->m_inputFlags << "}}";
  }
  out << "]}";
  // Drops this scheme's car, so that the next scheme builds its own in slot 0.
  t.cars.clear();
  return out.str();
}

TEST_F(CarControlTest, EverySchemeReplaysLikeTheTranscription) {
  std::string json = "{\"cases\":[";
  for (int row = 0; row < 4; ++row) json += (row ? "," : "") + replay(*this, row, 1000u + static_cast<uint32_t>(row));
  json += "]}";
  kestrtest::TempDataFolder scratch;
  const std::string path = scratch.file("control.json");
  // The temporary stream closes at the end of this statement, so the file is complete before the
  // oracle opens it. A named stream could still hold unwritten text at that point.
  std::ofstream(path) << json;
  // The path is quoted for the shell, and the folder lives until the test ends, after the command
  // has returned. Exit status 0 is the oracle's word that the replay matches.
  EXPECT_EQ(kestrtest::runCommand("/usr/bin/python3 " KESTR_SOURCE_DIR "/tests/game/car/oracles/control.py '" + path + "'"),
            0);
}

TEST_F(CarControlTest, DeadZonesCentreTheWheel) {
  // Tilt: 2 degrees of level (3 while drifting) give exactly pi/2 and clear the target.
  struct Row {
    float tiltDegrees;
    bool drift, centred;
  } rows[] = {{1.9f, false, true}, {2.2f, false, false}, {2.9f, true, true}, {3.2f, true, false}, {-1.9f, false, true}};
  for (const Row& row : rows) {
    RaceCar* car = player(0);
    CarControl* control = car->GetCarControl();
    // The readings are built by inverting the tilt formula: 1.9 degrees is 0.0332 rad, so y is
    // -0.0332 and z 0.9995, which reads back as 1.9.
    const float t = row.tiltDegrees * 3.14159265f / 180.0f;
    // t = -atan2(y, sqrt(x^2 + z^2)) of the filtered readings.
    control->m_filteredAccel[0] = 0, control->m_filteredAccel[1] = -std::sin(t), control->m_filteredAccel[2] = std::cos(t);
    // Starts away from zero so that the dead zone's clearing of the target can be seen.
    control->m_lastSteerTarget = 0.2f;
    car->m_flags = row.drift ? PhysicCar::FLAG_DRIFT : 0u;
    // Called directly, so that UpdateAccelValues does not filter the readings set above.
    const float w = control->UpdateSteeringAccelerometer();
    EXPECT_EQ(w == HALF_PI, row.centred) << row.tiltDegrees;
    EXPECT_EQ(control->m_lastSteerTarget == 0.0f, row.centred) << row.tiltDegrees;
    cars.clear();
  }
  // The on-screen wheel: within 2 degrees centred, outside 0.005 rad further out.
  RaceCar* car = player(2);
  CarControl* control = car->GetCarControl();
  const float maxPhys = car->GetMaxSteeringAngle();
  // The input is a share of the largest angle, so this asks for 0.034 rad, or 1.95 degrees, just
  // inside the 2 degree zone.
  car->m_steeringWheelInput = 0.034f / maxPhys;
  EXPECT_EQ(control->UpdateSteeringOnscreenWheel(), HALF_PI);
  EXPECT_EQ(car->m_steeringWheelAngle, HALF_PI);
  car->m_steeringWheelInput = -0.5f;
  const float w = control->UpdateSteeringOnscreenWheel();
  // The car keeps the unscaled angle, while the returned one is rescaled from the car's largest
  // angle to the control's. A negative input turns the wheel above pi/2, hence the plus signs in
  // the two checks.
  const float scaled = control->GetMaxSteeringAngle() * (car->m_steeringWheelAngle - HALF_PI) / maxPhys + HALF_PI;
  EXPECT_FLOAT_EQ(car->m_steeringWheelAngle, HALF_PI + 0.5f * maxPhys);
  EXPECT_FLOAT_EQ(w, scaled + 0.005f);
}

TEST_F(CarControlTest, ReleasedButtonsHalveTheWheelAndSnapWithinFourAndAHalfDegrees) {
  RaceCar* car = player(3);
  CarControl* control = car->GetCarControl();
  // 0.4 halves to 0.2 and then to 0.1, which is 5.7 degrees and stays. The next half, 0.05, is
  // under the 0.0785 rad of 4.5 degrees and becomes exactly zero.
  car->m_steeringWheelAngle = HALF_PI + 0.4f;
  control->m_inputFlags = 0;
  const float expected[] = {0.2f, 0.1f, 0.0f};  // 0.05 is within 4.5 degrees
  for (float e : expected) {
    control->UpdateSteeringOnscreenButtons(33);
    EXPECT_NEAR(car->m_steeringWheelAngle - HALF_PI, e, 1e-6f);
  }
  EXPECT_EQ(car->m_steeringWheelAngle, HALF_PI);
}

TEST_F(CarControlTest, DriftButtonsAllowTenPercentMoreAgainstTheDrift) {
  struct Row {
    int flag;
    int limit;
  } rows[] = {{CarControl::INPUT_RIGHT, 168}, {CarControl::INPUT_LEFT, 184}};  // L = int(150 + 150 x 0.125)
  // The drift direction is 1 in both rows, so the left button is the one against the drift. Its
  // limit is 168 x 1.1 = 184.8, cut to 184; taking the tenth from the uncut 168.75 would give 185.
  for (const Row& row : rows) {
    RaceCar* car = player(3);
    CarControl* control = car->GetCarControl();
    car->m_flags = PhysicCar::FLAG_DRIFT;
    car->m_driftDirection = 1;
    // 200 steps of 40 ms are 8 seconds of holding, long enough to reach the limit and to show that
    // it holds.
    for (int i = 0; i < 200; ++i) {
      control->m_inputFlags = row.flag;
      control->UpdateSteeringOnscreenButtons(40);
    }
    EXPECT_EQ(std::abs(control->m_buttonSteer), row.limit) << row.flag;
    cars.clear();
  }
}

TEST_F(CarControlTest, GearPointsStayInTheirBandsAndShiftsWaitForGripAndCooldown) {
  RaceCar* car = player(0);
  CarControl* control = car->GetCarControl();
  const int shiftRPM = static_cast<int>(car->m_attributes[85]);
  // The points are drawn anew within a band 100 rpm wide, so each of the six gears is drawn over
  // 80 times. For gear 3 the band lies 60 to 160 below the shift rpm.
  for (int i = 0; i < 500; ++i) {
    const int g = i % 6;
    control->NewUpShiftRPM(g);
    EXPECT_LE(control->m_upShiftRPM[g], shiftRPM - 20 * g);
    EXPECT_GE(control->m_upShiftRPM[g], shiftRPM - 20 * g - 100);
  }
  for (int i = 0; i < 5; ++i) {
    EXPECT_GE(control->m_downShiftRPM[i], 2000);
    EXPECT_GE(control->m_downShiftRPMBraking[i], 2000);
  }
  // Gear 2 at full rpm with throttle: an up-shift, unless the wheels spin, a shift runs
  // or the cooldown holds.
  struct Row {
    float wheelSpeed;
    int shiftTimer, cooldown;
    bool shifts;
  } rows[] = {{30, 0, 0, true}, {46, 0, 0, false}, {30, 280, 0, false}, {30, 0, 10, false}};
  // One car serves all rows, so each row sets again what the update before may have changed, the
  // timer and the cooldown included.
  for (const Row& row : rows) {
    car->m_gear = 2;
    car->m_speed = 100;  // 27.8 m/s: spin 1.08 or 1.66
    car->m_wheelSpeed = row.wheelSpeed;
    car->m_throttle = 50;
    car->m_rpm = 7000;
    car->m_shiftTimer = row.shiftTimer;
    control->m_gearChangeCooldown = row.cooldown;
    control->UpdateGearAuto();
    // A new shift sets the timer to 280. The row that starts at 280 needs the second condition, or
    // its old shift would count as a new one.
    EXPECT_EQ(car->m_shiftTimer == 280 && row.shiftTimer == 0, row.shifts) << row.wheelSpeed;
  }
  // The last row's cooldown is untouched: UpdateGearAuto does not count it down.
  EXPECT_EQ(control->m_gearChangeCooldown, 10);
}

TEST_F(CarControlTest, TractionControlAndBlockedInput) {
  RaceCar* off = player(0, false);
  EXPECT_EQ(off->GetCarControl()->GetTractionControl(40), 100.0f);
  cars.clear();
  RaceCar* car = player(3);  // automatic throttle: accelerate unless braking
  CarControl* control = car->GetCarControl();
  car->m_speed = 36;         // 10 m/s on the ground
  car->m_wheelSpeed = 25;    // 15 m/s of spin
  pad(0);
  // 640 ms of heavy spin bring the limit down to 10, where it stops. One 16 ms frame without spin
  // then gives back 2.5.
  for (int i = 0; i < 40; ++i) control->UpdateCarControl(16);
  EXPECT_EQ(car->m_maxThrottle, 10.0f);
  car->m_wheelSpeed = 10;
  control->UpdateCarControl(16);
  EXPECT_EQ(car->m_maxThrottle, 12.5f);
  // Blocked: throttle falls by 0.3 and brake by 0.45 per ms.
  car->m_maxThrottle = 100;
  // The limit is raised to 100 first, so that only the block lowers the throttle: 50 - 0.3 x 20 =
  // 44, and for the brake 50 - 0.45 x 20 = 41.
  car->m_throttle = 50, car->m_brake = 50;
  car->InputBlock();
  control->UpdateCarControl(20);
  EXPECT_NEAR(car->m_throttle, 44.0f, 1e-4f);
  EXPECT_NEAR(car->m_brake, 41.0f, 1e-4f);
  EXPECT_EQ(car->m_inputFlags, 0u);
  car->InputAllow();
  EXPECT_TRUE(control->IsInputAllowed());
}

TEST_F(CarControlTest, AnAICarHeldAgainstAWallReversesThenBrakesThenDrivesOn) {
  RaceCar* car = race(1, CONTROL_AI);
  CarControl* control = car->GetCarControl();
  // Nothing here runs the physics, so the flag stays set until the test clears it. The normal set
  // below leans about 17 degrees from straight against the heading, within the 50 degrees that
  // count as facing the wall.
  car->m_collisionFlags = PhysicCar::COLLISION_WALL;
  // The wall faces the car: its normal points back along the heading (yaw 0, +Z).
  car->m_wallResult.m_normal = strova::core::vector3df(0.3f, 0, -1);
  car->m_speed = -15;
  // The cap of 100 frames ends the loop should the car never go into reverse.
  int frames = 0;
  while (control->m_reverseMode == 0 && frames < 100) control->UpdateCarControl(40), ++frames;
  EXPECT_EQ(frames, 25);  // 1000 ms
  EXPECT_EQ(car->m_gear, 0);
  EXPECT_EQ(car->m_inputFlags, 0x21u);
  // The formula gives 80, and the pedal step adds 0.15 per ms, so 6 over 40 ms.
  EXPECT_NEAR(car->m_throttle, 86.0f, 1e-3f);  // (75 - 15) x 100 / 75, then the pedal step of 40 ms
  for (int i = 0; i < 30; ++i) control->UpdateCarControl(40);  // 1200 ms in reverse
  // The time has run out but the mode is still on; it ends in the next update, by which point the
  // wall is gone.
  EXPECT_EQ(control->m_reverseMode, 1);
  EXPECT_EQ(control->m_reverseTime, 0);
  car->m_collisionFlags = 0;
  car->m_speed = 5;  // still rolling: brake
  control->UpdateCarControl(40);
  EXPECT_EQ(control->m_reverseMode, 0);
  EXPECT_EQ(car->m_inputFlags, 0x22u);
  // Full at once: the usual pedal step of 0.45 per ms would have given only 18 in this frame.
  EXPECT_EQ(car->m_brake, 100.0f);
  EXPECT_EQ(car->m_gear, 0);
  car->m_speed = 0;
  control->UpdateCarControl(40);
  EXPECT_EQ(car->m_gear, 1);
  EXPECT_EQ(car->m_inputFlags, 0x01u);
  // Facing the wall at more than 50 degrees the timer keeps its value.
  car->m_collisionFlags = PhysicCar::COLLISION_WALL;
  car->m_wallResult.m_normal = strova::core::vector3df(-1, 0, 0);
  // A value that is neither zero nor the limit, so that both a reset to 0 and a further 40 ms
  // would show.
  control->m_stuckTime = 300;
  control->UpdateCarControl(40);
  EXPECT_EQ(control->m_stuckTime, 300);
}

TEST_F(CarControlTest, NetworkInputRecordsAndTheRemoteAIFlagsThatLast) {
  RaceCar* sender = race(1, CONTROL_AI);
  RaceCar* human = race(2, CONTROL_REMOTE_HUMAN);
  RaceCar* remoteAI = race(3, CONTROL_REMOTE_AI);
  sender->m_inputFlags = 0x1;
  sender->m_aiSteeringAngle = 0.25f;
  NetCarStruct state;
  sender->GetCarControl()->BuildCarInput(state);
  EXPECT_EQ(state.m_input.GetValue(), 1);
  // The AI's steering angle travels in value 3. A human's copy reads the same value as m_gyro4, a
  // remote AI's copy as its steering angle.
  EXPECT_EQ(state.m_inputValues[3].GetValue(), 0.25f);
  EXPECT_TRUE(state.m_input.IsChanged());
  human->GetCarControl()->HandleCarInput(state);
  EXPECT_EQ(human->GetCarControl()->GetNetInput().m_actionBits, 1);
  EXPECT_EQ(human->GetCarControl()->GetNetInput().m_gyro4, 0.25f);
  // The remote AI car keeps the flags from the host frame after frame: it accelerates.
  remoteAI->GetCarControl()->HandleCarInput(state);
  EXPECT_EQ(remoteAI->m_aiSteeringAngle, 0.25f);
  for (int i = 0; i < 10; ++i) remoteAI->GetCarControl()->UpdateCarControl(20);
  // 200 ms at 0.15 per ms. The record was handed over once, so the flags must last through all ten
  // updates.
  EXPECT_NEAR(remoteAI->m_throttle, 30.0f, 1e-3f);
  EXPECT_EQ(remoteAI->m_inputFlags & 0x1u, 0x1u);
  // The host's AI brakes: so does its copy here (an empty record would read as the
  // automatic throttle's accelerate).
  sender->m_inputFlags = 0x2;
  sender->GetCarControl()->BuildCarInput(state);
  remoteAI->GetCarControl()->HandleCarInput(state);
  for (int i = 0; i < 10; ++i) remoteAI->GetCarControl()->UpdateCarControl(20);
  // 200 ms at 0.45 per ms, while the throttle of 30 from before falls to 0.
  EXPECT_NEAR(remoteAI->m_brake, 90.0f, 1e-3f);
  EXPECT_EQ(remoteAI->m_throttle, 0.0f);
  EXPECT_EQ(remoteAI->m_inputFlags & 0x3u, 0x2u);
  // A remote player's held word drives its pedals through IsGamePadDown.
  CarControlSettings s;
  s.m_throttleType = 0;
  human->GetCarControl()->SetCarControlSettings(s);
  // New settings clear the input received so far; the word was 1 before them.
  EXPECT_EQ(human->GetCarControl()->GetNetInput().m_actionBits, 0);
  NetCarInput input;
  input.m_actionBits = CarControl::INPUT_BRAKE;
  human->GetCarControl()->HandleCarInput(input);
  human->GetCarControl()->UpdateCarControl(20);
  EXPECT_NEAR(human->m_brake, 9.0f, 1e-4f);
}

// Not-a-number, infinite and huge sensor or steering values from a peer are dropped with
// the record they came in; kept, the remote AI's steering angle made the physics overflow.
TEST_F(CarControlTest, NetworkInputWithAnUnsoundValueIsDroppedWhole) {
  RaceCar* human = race(2, CONTROL_REMOTE_HUMAN);
  RaceCar* remoteAI = race(3, CONTROL_REMOTE_AI);
  remoteAI->m_aiSteeringAngle = 0.25f;
  // The last two are finite, so a test for NaN and infinity alone would let them through. 1001 is
  // just too large, while the -999 further down is accepted.
  for (float bad : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(), -3e38f, 1001.0f}) {
    for (int member = 0; member < 6; ++member) {
      NetCarStruct state;
      // Non-zero bits make a kept record visible. The bad value is tried in each of the six
      // places, and the bits must be dropped with it wherever it stands.
      state.m_input.SetValue(7);
      state.m_inputValues[member].SetValue(bad);
      human->GetCarControl()->HandleCarInput(state);
      remoteAI->GetCarControl()->HandleCarInput(state);
      EXPECT_EQ(human->GetCarControl()->GetNetInput().m_actionBits, 0) << member;
      EXPECT_EQ(remoteAI->m_aiSteeringAngle, 0.25f) << member;
    }
    NetCarInput input;
    input.m_actionBits = 7;
    input.m_steering = bad;
    human->GetCarControl()->HandleCarInput(input);
    EXPECT_EQ(human->GetCarControl()->GetNetInput().m_actionBits, 0);
  }
  // A record with a large but allowed value must still arrive, which shows that the checks above
  // do not pass merely because everything is dropped.
  NetCarInput sound;
  sound.m_actionBits = 7;
  sound.m_accelX = -999.0f;
  human->GetCarControl()->HandleCarInput(sound);
  EXPECT_EQ(human->GetCarControl()->GetNetInput().m_actionBits, 7);
}

TEST_F(CarControlTest, TheHubsGyroscopeSwitchPicksTheTiltSource) {
  Game::GetAccelerometer()->moved(0.0f, 0.0f, 1.0f);                // level
  Game::GetGyroscope()->moved(0.5f, -0.25f, 2.0f, 0.1f, 0.3f, 0.2f);  // fifth value 0.3 rad
  struct Row {
    bool gyroscope;
    // One update from a fresh car's zero takes in 0.4 of the reading: 1.0 gives 0.4, and the
    // gyroscope's 0.5, -0.25 and 2.0 give 0.2, -0.1 and 0.8.
    float x, y, z;
  } rows[] = {{false, 0.0f, 0.0f, 0.4f}, {true, 0.2f, -0.1f, 0.8f}};
  for (const Row& row : rows) {
    Game::s_pInstance->m_useGyroscope = row.gyroscope;
    RaceCar* car = player(0);
    CarControl* control = car->GetCarControl();
    control->UpdateAccelValues(16);
    EXPECT_FLOAT_EQ(control->m_filteredAccel[0], row.x) << row.gyroscope;
    EXPECT_FLOAT_EQ(control->m_filteredAccel[1], row.y) << row.gyroscope;
    EXPECT_FLOAT_EQ(control->m_filteredAccel[2], row.z) << row.gyroscope;
    // Level readings centre the wheel; the gyroscope's 0.3 rad turns it.
    control->m_filteredAccel[0] = 0, control->m_filteredAccel[1] = 0, control->m_filteredAccel[2] = 1;
    // The filtered readings are level in both rows, so only the gyroscope's own angle can turn the
    // wheel; its 0.3 rad is 17 degrees, far outside the dead zone.
    EXPECT_EQ(control->UpdateSteeringAccelerometer() == HALF_PI, !row.gyroscope) << row.gyroscope;
    cars.clear();
  }
}

TEST_F(CarControlTest, TheHubsNitroFlagAcceleratesWithoutThePedal) {
  for (bool held : {false, true}) {
    Game::s_pInstance->m_nitroHeld = held;
    RaceCar* car = player(1);  // throttle type 0: the pedal or the nitro
    CarControl* control = car->GetCarControl();
    // With the pad released, the nitro flag is the only thing left that can set the accelerate
    // bit.
    pad(0);
    control->SetManualInputFlags();
    EXPECT_EQ((control->GetInputFlags() & CarControl::INPUT_ACCELERATE) != 0, held);
    cars.clear();
  }
}

}  // namespace
