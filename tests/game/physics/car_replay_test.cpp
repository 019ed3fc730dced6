// Long input scripts replayed on the flat floor: a float32 reference written from the
// step's description replays the same script and agrees frame by frame (a mixed drive with
// gear changes and nitro; a drift from 60 km/h at full steering); two runs with one seed
// trace bit for bit alike, and another seed changes only what the change-up drop draws.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <random>
#include <sstream>
#include <vector>

#include "CarPhysicsFixture.h"
#include "support/game/SampleTrackGeometry.h"
#include "support/TempDataFolder.h"

using strova::core::vector3df;

namespace {

struct Frame {
  int ms;
  float throttle, brake;
  uint32_t inputs;
  float steer;
  int shift;
  int nitro;
};

struct Trace {
  float speed;
  int rpm, gear;
  float x, z, yaw;
  float y;
  float floors[4];  // the floor heights the store found under the wheels
  int groups[4];
  bool operator==(const Trace& o) const {
    return speed == o.speed && rpm == o.rpm && gear == o.gear && x == o.x && z == o.z && yaw == o.yaw;
  }
};

// 1500 frames at 16, 33 and 40 ms: throttle and brake phases, steering sweeps, change-up
// and change-down timers as the gearbox would start them, and nitro levels.
std::vector<Frame> mixedScript(unsigned seed) {
  std::mt19937 rng(seed);
  const int steps[3] = {16, 33, 40};
  std::vector<Frame> script;
  int gear = 1;
  for (int n = 0; n < 1500; ++n) {
    Frame f{};
    f.ms = steps[rng() % 3];
    const int phase = (n / 150) % 5;
    f.throttle = phase == 3 ? 0.0f : phase == 4 ? 40.0f + static_cast<float>(rng() % 20) : 100.0f;
    f.brake = phase == 3 ? 60.0f : 0.0f;
    f.inputs = (f.throttle > 0 ? PhysicCar::INPUT_ACCELERATE : 0u) | (f.brake > 0 ? PhysicCar::INPUT_BRAKE : 0u);
    f.steer = 0.3f * std::sin(static_cast<float>(n) * 0.013f) * (phase == 1 ? 1.0f : 0.3f);
    if (n % 90 == 45 && phase < 3 && gear < 6) {
      f.shift = 280;
      ++gear;
    } else if (n % 150 == 149 && gear > 1) {
      f.shift = -280;
      --gear;
    }
    f.nitro = phase == 2 ? static_cast<int>(n / 50 % 3) : -1;
    script.push_back(f);
  }
  return script;
}

// The player's drift: 60 km/h, brake with the steering held at the full angle, the
// throttle through the drift, a second brake press that ends it, and out of it.
std::vector<Frame> driftScript() {
  std::vector<Frame> script;
  const int steps[3] = {16, 33, 40};
  for (int n = 0; n < 400; ++n) {
    Frame f{};
    f.ms = steps[n % 3];
    f.throttle = 100;
    f.brake = n < 3 || (n >= 300 && n < 302) ? 30.0f : 0.0f;  // the second press ends it
    f.inputs = PhysicCar::INPUT_ACCELERATE | (f.brake > 0 ? PhysicCar::INPUT_BRAKE : 0u);
    f.steer = n < 120 ? 0.5f : n < 200 ? 0.1f : 0.0f;
    f.nitro = -1;
    script.push_back(f);
  }
  return script;
}

struct CarReplayTest : kestrtest::CarPhysicsTest {
  PhysicCar* start(bool player, float kmh, int gear) {
    PhysicCar* car = make(player ? CONTROL_PLAYER : CONTROL_AI, player);
    place(car, vector3df(0, 0, 0), 0.25f);
    car->m_localVelocity.set(0, 0, kmh / 3.6f);
    car->m_speed = kmh;
    car->m_gear = gear;
    return car;
  }
  static std::vector<Trace> run(PhysicCar* car, const std::vector<Frame>& script) {
    std::vector<Trace> trace;
    for (const Frame& f : script) {
      car->SetCurrentThrottle(f.throttle);
      car->SetCurrentBrake(f.brake);
      car->m_inputFlags = f.inputs;
      car->SetSteeringAngle(f.steer);
      if (f.shift) car->m_shiftTimer = f.shift;
      car->SetNitroLevel(static_cast<eNitroLevel>(f.nitro));
      car->m_previousPosition = car->m_position;
      car->UpdatePhysics(f.ms, car->m_isPlayer);
      Trace t{car->m_speed, car->m_rpm, car->m_gear, car->m_position.X, car->m_position.Z, car->m_rotation.Y,
              car->m_position.Y, {}, {}};
      for (int i = 0; i < 4; ++i) {
        t.floors[i] = car->m_collidable.m_wheelPoints[i].Y;
        t.groups[i] = car->m_collidable.m_floorGroups[i];
      }
      trace.push_back(t);
    }
    return trace;
  }
  // The car, the script and the trace as the reference reads them.
  std::string json(PhysicCar* car, uint32_t seed, const vector3df& at, float yaw, float kmh, int gear,
                   const std::vector<Frame>& script, const std::vector<Trace>& trace, const float* floors = nullptr) {
    std::ostringstream o;
    o.precision(9);
    o << "{\"A\":[";
    for (int i = 0; i < CarAttributes::ATTRIB_COUNT; ++i) o << (i ? "," : "") << car->m_attributes[i];
    o << "],\"R\":[";
    for (int i = 0; i < CarAttributes::ATTRIB_COUNT; ++i) o << (i ? "," : "") << car->m_rawAttributes[i];
    o << "],\"curve\":[";
    for (int i = 0; i < car->m_torqueSampleCount; ++i) o << (i ? "," : "") << car->m_torqueCurve[i];
    o << "],\"kind\":" << car->m_wheels[0].m_surfaceKind << ",\"player\":" << (car->m_isPlayer ? "true" : "false")
      << ",\"control\":" << car->m_controlType << ",\"seed\":" << seed << ",\"controlDouble\":{\"scheme\":"
      << cars.scheme << ",\"buttons\":" << cars.buttons << ",\"maxSteer\":" << cars.maxSteer
      << ",\"present\":" << (car->m_carControl ? "true" : "false") << "},\"start\":{\"x\":" << at.X
      << ",\"y\":" << at.Y << ",\"z\":" << at.Z << ",\"yaw\":" << yaw << ",\"kmh\":" << kmh << ",\"gear\":" << gear
      << ",\"speedFactor\":" << car->m_speedFactor << ",\"nitroFactor\":" << car->m_nitroSpeedFactor
      << "},";
    if (floors) o << "\"floors\":[" << floors[0] << "," << floors[1] << "," << floors[2] << "," << floors[3] << "],";
    o << "\"frames\":[";
    for (size_t n = 0; n < script.size(); ++n) {
      const Frame& f = script[n];
      const Trace& t = trace[n];
      o << (n ? "," : "") << "{\"ms\":" << f.ms << ",\"throttle\":" << f.throttle << ",\"brake\":" << f.brake
        << ",\"inputs\":" << f.inputs << ",\"steer\":" << f.steer << ",\"shift\":" << f.shift
        << ",\"nitro\":" << f.nitro
        << ",\"trace\":{\"speed\":" << t.speed << ",\"rpm\":" << t.rpm << ",\"gear\":" << t.gear << ",\"x\":" << t.x
        << ",\"z\":" << t.z << ",\"yaw\":" << t.yaw;
      if (floors) o << ",\"y\":" << t.y;
      o << "}";
      if (floors)
        o << ",\"floors\":[" << t.floors[0] << "," << t.floors[1] << "," << t.floors[2] << "," << t.floors[3]
          << "],\"groups\":[" << t.groups[0] << "," << t.groups[1] << "," << t.groups[2] << "," << t.groups[3] << "]";
      o << "}";
    }
    o << "]}";
    return o.str();
  }
  int oracle(const std::string& text) {
    kestrtest::TempDataFolder folder;
    const std::string path = folder.file("car_step.json");
    std::ofstream(path) << text;
    return kestrtest::runCommand("/usr/bin/python3 " KESTR_SOURCE_DIR "/tests/game/physics/oracles/car_step.py '" +
                                 path + "'");
  }
};

}  // namespace

TEST_F(CarReplayTest, AMixedDriveAgreesWithTheReference) {
  const uint32_t seed = 4242;
  PhysicCar::SetRandomSeed(seed);
  PhysicCar* car = start(false, 0, 1);
  const vector3df at = car->m_position;
  const std::vector<Frame> script = mixedScript(7);
  const std::vector<Trace> trace = run(car, script);
  float fastest = 0;
  for (const Trace& t : trace) fastest = std::max(fastest, t.speed);
  ASSERT_GT(fastest, 80) << trace[440].speed;  // it did get going
  EXPECT_GE(trace.back().gear, 2);
  EXPECT_EQ(oracle(json(car, seed, at, 0.25f, 0, 1, script, trace)), 0);
}

TEST_F(CarReplayTest, ADriftAgreesWithTheReference) {
  const uint32_t seed = 99;
  PhysicCar::SetRandomSeed(seed);
  PhysicCar* car = start(true, 60, 3);
  const vector3df at = car->m_position;
  const std::vector<Frame> script = driftScript();
  // The reference starts from the same rolling state.
  bool drifted = false;
  std::vector<Trace> trace;
  for (size_t n = 0; n < script.size(); ++n) {
    const std::vector<Trace> one = run(car, {script[n]});
    trace.push_back(one[0]);
    drifted = drifted || (car->m_flags & PhysicCar::FLAG_DRIFT);
  }
  ASSERT_TRUE(drifted);
  EXPECT_FALSE(car->m_flags & PhysicCar::FLAG_DRIFT);  // and out of it again
  std::string text = json(car, seed, at, 0.25f, 60, 3, script, trace);
  EXPECT_EQ(oracle(text), 0);
}

TEST_F(CarReplayTest, OneSeedTracesAlikeAndAnotherChangesOnlyTheDrawnDrop) {
  const std::vector<Frame> script = mixedScript(11);
  PhysicCar::SetRandomSeed(1);
  const std::vector<Trace> a = run(start(false, 0, 1), script);
  PhysicCar::SetRandomSeed(1);
  const std::vector<Trace> b = run(start(false, 0, 1), script);
  EXPECT_TRUE(a == b);
  PhysicCar::SetRandomSeed(2);
  const std::vector<Trace> c = run(start(false, 0, 1), script);
  size_t first = 0;
  while (first < a.size() && a[first] == c[first]) ++first;
  ASSERT_LT(first, a.size());
  // Up to the first change up the runs are the same; the first difference is in its drop.
  size_t firstShift = 0;
  while (script[firstShift].shift <= 0) ++firstShift;
  EXPECT_EQ(first, firstShift);
  EXPECT_NE(a[first].rpm, c[first].rpm);
}

TEST_F(CarReplayTest, AFlightOffTheRampAgreesWithTheReference) {
  // The sample track's road with its ramp in the main floor.
  kestrtest::SampleTrackGeometry track;
  std::vector<kestrtest::SCollisionBuffer> floor, walls;
  for (const auto& piece : track.pieces()) {
    if (piece.Name == "Collision_Floor" || piece.Name == "CollisionFloor_ramp")
      floor.insert(floor.end(), piece.Buffers.begin(), piece.Buffers.end());
    if (piece.Name == "Collision_Wall") walls = piece.Buffers;
  }
  buildTrack(floor, walls);
  const uint32_t seed = 5;
  PhysicCar::SetRandomSeed(seed);
  const auto& c = track.centre();
  vector3df dir = c[5] - c[4];
  dir.Y = 0;
  dir.normalize();
  const float yaw = std::atan2(dir.X, dir.Z);
  PhysicCar* car = make(CONTROL_AI);
  place(car, c[4] - dir * 600 + vector3df(0, 20, 0), yaw);
  car->m_localVelocity.set(0, 0, 150 / 3.6f);
  car->m_speed = 150;
  car->m_gear = 5;
  const vector3df at = car->m_position;
  float floors[4];
  for (int i = 0; i < 4; ++i) floors[i] = car->m_collidable.m_wheelPoints[i].Y;
  std::vector<Frame> script;
  const int steps[3] = {16, 33, 40};
  for (int n = 0; n < 90; ++n) script.push_back({steps[n % 3], 100, 0, PhysicCar::INPUT_ACCELERATE, 0, 0, -1});
  int airborne = 0;
  bool landed = false;
  std::vector<Trace> trace;
  for (const Frame& f : script) {
    trace.push_back(run(car, {f})[0]);
    if (car->IsAirborne()) ++airborne;
    if (airborne && (car->m_flags & PhysicCar::FLAG_LANDED)) landed = true;
  }
  ASSERT_GT(airborne, 3);
  ASSERT_TRUE(landed);
  EXPECT_EQ(oracle(json(car, seed, at, yaw, 150, 5, script, trace, floors)), 0);
}
