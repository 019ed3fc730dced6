// The chase camera's frame (Camera_UpdateRaceCam on preset 3, a car driving at 420 with
// drift, steering and nitro, springs kicked) against the same arithmetic written flat here:
// the heading slerp, jitter, three RK4 springs, swing, the two ray doubles, target, up and
// shake, the results stored in plain fields. Goal: within 1.5 times the flat frame.
#include <benchmark/benchmark.h>

#include <cmath>

#include "BenchRatio.h"
#include "game/camera/Camera.h"
#include "game/camera/CameraWorld.h"
#include "game/render/CustomSceneManager.h"
#include "platform/hub/GameHeaderCamera.h"
#include "scene/ICameraSceneNode.h"
#include "support/video/CRecordingVideoDriver.h"

using strova::core::quaternion;
using strova::core::vector3df;

namespace {

// Two static rigs run the same 16 ms step on one shared car, g_car, so a change to its numbers
// moves both timings. Fixture installs Cars and World as the camera's view of the game and lets
// the real Camera run, while Flat repeats the arithmetic with its own springs, swing and jitter
// carried from frame to frame. Both get the same spring kicks at the same frame counts, and main
// compares the two by benchmark name.
struct Car {
  vector3df position;
  float speed = 420, drift = 12, ratio = 0.4f, steer = 0.2f, maxSpeed = 500, yaw = 0.3f;
  // A turn of 0.3 rad about Y, as sin(0.15) = 0.1494 and cos(0.15) = 0.9888. It agrees with yaw,
  // so change the two together.
  quaternion rotation{0, 0.14943813f, 0, 0.98877108f};
};
Car g_car;

class Cars : public CameraCars {
 public:
  // The pointer is a token for g_car, which is no LogicCar. It must not be dereferenced as one;
  // the overrides here ignore it and read g_car directly.
  LogicCar* Player(int) override { return reinterpret_cast<LogicCar*>(&g_car); }
  vec Position(LogicCar*) override { return g_car.position; }
  float CurrentSpeed(LogicCar*) override { return g_car.speed; }
  vec LocalToWorldVec(LogicCar*, const vec& v) override { return cameramath::Rotate(g_car.rotation, v); }
  quaternion RotationReal(LogicCar*) override { return g_car.rotation; }
  float DriftAngle(LogicCar*) override { return g_car.drift; }
  float SteeringAngleRatio(LogicCar*) override { return g_car.ratio; }
  float SteeringAngle(LogicCar*) override { return g_car.steer; }
  float MaxSpeed(LogicCar*) override { return g_car.maxSpeed; }
  float YawAngle(LogicCar*) override { return g_car.yaw; }
  bool IsNitroBoosting(LogicCar*) override { return true; }
  int NitroLevel(LogicCar*) override { return 2; }
  unsigned NitroTime(LogicCar*) override { return 600; }
};

// The two ray doubles: a wall that is never hit and a floor 20 below.
class World : public CameraWorld {
 public:
  strova::scene::CSceneManager* smgr = nullptr;
  strova::scene::CSceneManager* SceneManager() override { return smgr; }
  bool TestWallRay(const strova::core::line3df& segment, vec& hit) override {
    hit = segment.end;
    // False for ordinary coordinates, yet it depends on the segment, so the test still has to be
    // worked out at run time.
    return segment.end.X > 1e30f;
  }
  bool TestFloorRay(vec& p) override {
    p.Y -= 20;
    return true;
  }
  int CurrentMenu() override { return 28; }  // racing, on the race camera (row 11)
  int TrueDT() override { return 16; }
  const char* CurrentStateName() override { return "GS_Race"; }
};

struct Fixture {
  kestrtest::CRecordingVideoDriver* driver;
  CustomSceneManager* smgr;
  Cars cars;
  World world;
  Camera* camera;
  Fixture() {
    driver = new kestrtest::CRecordingVideoDriver(0u, nullptr, 0, 1);
    smgr = new CustomSceneManager(driver, nullptr, nullptr, nullptr, nullptr);
    world.smgr = smgr;
    // Both doubles are in place before the camera is built, so whatever it asks of them while
    // being created is answered here.
    CameraCars::Install(&cars);
    CameraWorld::Install(&world);
    camera = new Camera(nullptr);
    camera->Camera_Create();
  }
  // The camera goes first, while its scene manager and both doubles still exist; the manager is
  // dropped before the driver it was built on.
  ~Fixture() {
    delete camera;
    smgr->drop();
    driver->drop();
    CameraWorld::Install(nullptr);
    CameraCars::Install(nullptr);
  }
};

void kick(Camera* camera, int frame) {
  // True on frame 0 and then every 64 frames, about once a second at 16 ms, which keeps the
  // springs from settling. The flat loop must kick by the same amounts.
  if (frame % 64 == 0) {
    camera->m_springZ.m_velocity += 40;
    camera->m_springY.m_velocity += 200;
  }
}

void BM_UpdateRaceCam(benchmark::State& state) {
  static Fixture f;
  int frame = 0;
  for (auto _ : state) {
    kick(f.camera, frame++);
    f.camera->Camera_UpdateRaceCam(16);
    benchmark::DoNotOptimize(f.camera->GetCameraNode()->getTarget());
  }
}

// The same frame written out flat.
struct Flat {
  quaternion heading;
  float fovOffset = 0, swing = 0, swingTarget = 0;
  vector3df nitro, jitter, jitterFrom, jitterTo;
  int jitterTimer = 0;
  unsigned seed = 1;
  Spring z, x, y;
  vector3df position, target, up;
  float fov = 0;
  // Its smgr stays null, which is fine here because the two ray tests don't use it.
  World world;
  Flat() {
    z.Set(90, 2.2f, 12, 100, 30, 60);
    x.Set(50, 1.3f, 10, 600, 100, 100);
    y.Set(100, 2.0f, 12, 2000, 35, 2000);
  }
  float random(float a) {
    seed = seed * 1664525u + 1013904223u;
    // The top 16 bits of the seed, scaled by 1/65535, map 0 to -a and 65535 to +a. From seed 1 the
    // first draw is 15496, so random(1) gives about -0.527. The unsigned product wraps by
    // definition.
    return 2 * a * static_cast<float>(seed >> 16) * 1.5259022e-05f - a;
  }
  void frame(int dt) {
    const SCamPosData& row = aCamPosData[3];
    const vector3df k = g_car.position;
    const float v = g_car.speed;
    // At 420 this is 260 * 35 / 240 = 37.9, capped to 35.
    const float fovTarget = v <= 160 ? 0 : std::min((v - 160) * 35 / 240, 35.0f);
    // Moves at most 0.25 a frame and snaps once that close, so it can't oscillate around the
    // target. From 0 to 35 takes 140 frames.
    fovOffset = std::fabs(fovTarget - fovOffset) <= 0.25f ? fovTarget
                                                          : fovOffset + (fovTarget > fovOffset ? 0.25f : -0.25f);
    fov = (row.fov + fovOffset) * 0.017453292f;
    const vector3df forward = cameramath::Rotate(g_car.rotation, vector3df(0, 0, -1));
    // Nothing below reads forward; without this the compiler could drop the rotation and the flat
    // frame would do less work.
    benchmark::DoNotOptimize(forward);
    const float headingOffset = 0.45f * g_car.drift;
    const quaternion q = cameramath::Turn(g_car.rotation, vector3df(0, 1, 0), headingOffset * 0.017453292f);
    heading.slerp(heading, q, 1);
    float px = row.position.X, py = row.position.Y, pz = row.position.Z;
    const vector3df n = CAM_NITRO_POS_OFFSET_3;
    nitro.Z = std::fabs(n.Z - nitro.Z) <= 7.5f ? n.Z : nitro.Z + (n.Z > nitro.Z ? 7.5f : -7.5f);
    // With a drift of 12, headingOffset is 5.4, so this takes 3.78 + 14.4 = 18.18 off px.
    px += nitro.X - (0.7f * headingOffset + 1.2f * g_car.drift);
    py += nitro.Y;
    pz += 3.6f * fovOffset + nitro.Z;
    // The timer alternates between 0 and 1: one frame draws a new offset, the next one applies it,
    // so jitter changes every second frame.
    if (jitterTimer == 0) {
      jitterTimer = 1;
      const float t = std::min(1.0f, std::max(0.0f, (v - 300) / 100));
      jitterFrom = jitter;
      jitterTo = vector3df(random(9 * t), random(0), random(6 * t));
    } else {
      jitterTimer = 0;
      jitter = jitterTo;
    }
    // X and Y are scaled by pz before the Z line changes it, so the order of these three lines
    // matters.
    px += jitter.X * pz * 0.001f;
    py += jitter.Y * pz * 0.001f;
    pz += jitter.Z * pz * 0.001f;
    z.RungeKutta4(dt / 1000.0f);
    x.RungeKutta4(dt / 1000.0f);
    y.RungeKutta4(dt / 1000.0f);
    px += x.Clamped();
    py += y.Clamped();
    pz += z.Clamped();
    // 420 is above half of maxSpeed (250), so the speed factor is capped at 1 and s = 0.4 * 0.157
    // = 0.063.
    const float s = std::min(1.0f, v / (0.5f * g_car.maxSpeed)) * g_car.ratio * 0.15707964f;
    swingTarget = s;
    // At 16 ms w is 0.064: swing closes 6.4% of its gap to the target each frame.
    const float w = 4.0f * dt / 1000;
    swing = w * swingTarget + (1 - w) * swing;
    vector3df p = k + cameramath::Rotate(heading, cameramath::Swing(vector3df(px, py, pz), swing));
    vector3df hit;
    if (world.TestWallRay(strova::core::line3df(k, p), hit)) p.X = hit.X, p.Z = hit.Z;
    // The floor double lowers p.Y by 20, so the net change is +30.
    if (world.TestFloorRay(p)) p.Y += 50;
    position = p;
    vector3df aim = row.target;
    aim.Y -= std::max(-12.0f, std::min(1.1f * z.Clamped(), 12.0f));
    target = k + cameramath::Rotate(heading, cameramath::Swing(aim, swing));
    up = cameramath::Rotate(heading, vector3df(0, 1, 0));
    const float r = row.roll * 0.017453292f;
    up = vector3df(std::cos(r) * up.X - std::sin(r) * up.Y, std::cos(r) * up.Y + std::sin(r) * up.X, up.Z);
    const float a = random(0.3f + (0.65f - 0.3f) * 0.4f) * 0.017453292f;
    // Turned by the yaw, pitched by a in the Y/Z plane, then turned back by -yaw. The two turns
    // must use the same angle or the target drifts sideways.
    vector3df d = cameramath::Swing(target - position, g_car.yaw);
    d = vector3df(d.X, std::cos(a) * d.Y - std::sin(a) * d.Z, std::cos(a) * d.Z + std::sin(a) * d.Y);
    target = position + cameramath::Swing(d, -g_car.yaw);
    const float b = random(3.3f) * 0.017453292f;
    target = position + cameramath::Swing(target - position, b);
  }
};

void BM_FlatChaseArithmetic(benchmark::State& state) {
  static Flat flat;
  int frame = 0;
  for (auto _ : state) {
    if (frame++ % 64 == 0) {
      flat.z.m_velocity += 40;
      flat.y.m_velocity += 200;
    }
    flat.frame(16);
    benchmark::DoNotOptimize(flat.target);
  }
}

BENCHMARK(BM_UpdateRaceCam);
BENCHMARK(BM_FlatChaseArithmetic);

}  // namespace

int main(int argc, char** argv) {
  // The strings must match the registered function names, measured case first and reference
  // second.
  return kestrbench::runWithMedianRatios(argc, argv, {{"BM_UpdateRaceCam", "BM_FlatChaseArithmetic", 1.5}});
}
