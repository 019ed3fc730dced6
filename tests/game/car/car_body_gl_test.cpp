// The sample car's body on Mesa, as the game builds it at the sample data's size and draws
// it alone over the clear colour: from the race's chase camera (the preset's offsets
// behind the car) and from its side, glm projects points a little inside the body's
// corners (the hull's rear and ends, the roof, the hull's sides over the wheels), where the
// body's paint shows, and points a little outside them, where the clear colour still shows.
#include <GLES2/gl2.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <string>
#include <vector>

#include "CarGLFixture.h"
#include "collada/skin/CMorphingMesh.h"
#include "os/Timer.h"
#include "platform/hub/GameHeaderCamera.h"
#include "scene/CCameraSceneNode.h"
#include "scene/CSceneManager.h"
#include "video/driver/IVideoDriver.h"

namespace {

using kestrtest::kSampleCarScale;
using strova::core::vector3df;

const float kNear = 10.0f, kFar = 100000.0f;
const int kChasePreset = 3;  // the race camera's first chase preset (aGameplayCamPosData)

class CarBodyGLTest : public cartest::CarGLTest {
 protected:
  void SetUp() override {
    cartest::CarGLTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    kestrtest::SCarScene scene;
    scene.Scale = kSampleCarScale;
    writeSampleCar(kestrtest::carInfo(1, 0, 1, 3, 0), scene);
    // The shader driver's paint, whose every value the body can take is known.
    Application::m_DriverType = 1;
  }
  strova::scene::CSceneManager* smgr() { return Game::s_pInstance->m_pSceneManager; }

  void lookFrom(const vector3df& from, const vector3df& at, float fov) {
    eye = from, target = at, fieldOfView = fov;
    strova::scene::CCameraSceneNode* camera = new strova::scene::CCameraSceneNode(-1, eye, target, false);
    smgr()->getRootSceneNode()->addChild(camera);
    camera->drop();
    camera->setFOV(fov);
    camera->setAspectRatio(float(W) / H);
    camera->setNearValue(kNear);
    camera->setFarValue(kFar);
    if (strova::scene::ICameraSceneNode* old = smgr()->getActiveCamera()) old->remove();
    smgr()->setActiveCamera(camera);
  }
  // Two frames, as the game draws them; the second read back.
  std::vector<uint8_t> draw() {
    strova::video::IVideoDriver* driver = smgr()->getVideoDriver();
    for (int frame = 0; frame < 2; ++frame) {
      strova::os::Timer::tick();
      driver->beginScene();
      driver->clearBuffers(3);
      smgr()->drawAll(nullptr);
      driver->endScene();
    }
    return readFrame();
  }
  // Where glm puts a point of the car's frame (the car stands at the origin, unturned) on
  // the screen, top row 0: the engine's view x axis is forward x up and its depth runs 0
  // to 1.
  glm::ivec2 project(float x, float y, float z) const {
    const glm::mat4 view =
        glm::scale(glm::mat4(1), glm::vec3(-1, 1, 1)) *
        glm::lookAtLH(glm::vec3(eye.X, eye.Y, eye.Z), glm::vec3(target.X, target.Y, target.Z), glm::vec3(0, 1, 0));
    const glm::mat4 projection = glm::perspectiveLH_ZO(fieldOfView, float(W) / H, kNear, kFar);
    const glm::vec4 clip =
        projection * view * glm::vec4(x * kSampleCarScale, y * kSampleCarScale, z * kSampleCarScale, 1);
    const glm::vec2 ndc = glm::vec2(clip) / clip.w;
    return glm::ivec2(static_cast<int>((ndc.x + 1) * 0.5f * W), static_cast<int>((1 - ndc.y) * 0.5f * H));
  }

  vector3df eye, target;
  float fieldOfView = 1;
};

// Every colour the painted body can show: each flat region's grey under each mask kind,
// painted with the first scheme.
std::vector<uint32_t> BodyPaints() {
  uint8_t first[3] = {200, 30, 30}, second[3] = {60, 60, 60}, third[3] = {128, 128, 128};
  AdjustSchemeColor(first), AdjustSchemeColor(second), AdjustSchemeColor(third);
  CarCustomizeColor colour{};
  for (int k = 0; k < 3; ++k) colour.rgb[0][k] = first[k], colour.rgb[1][k] = second[k], colour.rgb[2][k] = third[k];
  std::vector<uint32_t> paints;
  for (uint32_t body : kestrtest::sampleBodyPixels(8, 2))
    for (uint32_t mask : {0xFF00FF00u, 0xFFFF0000u, 0xFF0000FFu, 0xFF000000u})
      paints.push_back(
          static_cast<uint32_t>(CalculateOverlayColor(static_cast<int>(body), static_cast<int>(mask), &colour)));
  return paints;
}

// Whether the frame (bottom row first) shows one of the paints at p (top row 0), within 2.
bool Painted(const std::vector<uint8_t>& frame, glm::ivec2 p, const std::vector<uint32_t>& paints, int w, int h) {
  if (p.x < 0 || p.x >= w || p.y < 0 || p.y >= h) return false;
  const uint8_t* c = &frame[4 * (static_cast<size_t>(h - 1 - p.y) * static_cast<size_t>(w) + static_cast<size_t>(p.x))];
  for (uint32_t paint : paints) {
    bool near = true;
    for (int k = 0; k < 3; ++k)
      near = near && std::abs(static_cast<int>(c[k]) - static_cast<int>((paint >> (8 * (2 - k))) & 0xFF)) <= 2;
    if (near) return true;
  }
  return false;
}

// A point of the car's frame and whether the body's paint (else the clear colour) shows there.
struct SProbe {
  const char* what;
  float x, y, z;
  bool body;
};

}  // namespace

TEST_F(CarBodyGLTest, TheBodyFillsItsBoxFromTheChaseCameraAndTheSide) {
  using namespace kestrtest;
  const std::vector<uint32_t> paints = BodyPaints();
  const float top = kSampleBodyBottom + kSampleBodyHeight, hullTop = kSampleBodyBottom + kSampleHullHeight;
  const float hullMiddle = (kSampleBodyBottom + hullTop) / 2, cabinMiddle = (kSampleCabinFront + kSampleCabinRear) / 2;
  // Inside: this share of a face's size in from its edges; outside: this far beyond them.
  const float in = 0.15f, out = 0.1f, length = kSampleBodyFront - kSampleBodyRear;
  // The race's level of detail and the garage's.
  for (int lod : {2, 3}) {
    RaceCar* car = garage();
    smgr()->getRootSceneNode()->addChild(car->m_node);
    car->m_lod = lod;
    car->UpdateMeshes(16);
    const float half = SCarScene().BodyWidths[lod] / 2, cabin = half - kSampleCabinInset;
    const float hullIn = in * kSampleHullHeight;
    struct SView {
      const char* name;
      vector3df eye, target;
      float fov;
      std::vector<SProbe> probes;
    };
    const SCamPosData& chase = aCamPosData[kChasePreset];
    const std::vector<SView> views = {
        {"chase",
         chase.position,
         chase.target,
         chase.fov * 3.1415927f / 180,
         {{"the hull's rear at its left top corner", half * (1 - in), hullTop - hullIn, kSampleBodyRear, true},
          {"the hull's rear at its right top corner", -half * (1 - in), hullTop - hullIn, kSampleBodyRear, true},
          {"the hull's rear at its left bottom corner", half * (1 - in), kSampleBodyBottom + hullIn, kSampleBodyRear,
           true},
          {"the hull's rear at its right bottom corner", -half * (1 - in), kSampleBodyBottom + hullIn, kSampleBodyRear,
           true},
          {"the roof behind its middle", 0, top, (kSampleCabinRear + cabinMiddle) / 2, true},
          {"left of the hull's rear", half + out, hullMiddle, kSampleBodyRear, false},
          {"right of the hull's rear", -half - out, hullMiddle, kSampleBodyRear, false},
          {"left of the cabin's rear, over the hull", cabin + out, top - out, kSampleCabinRear, false},
          {"right of the cabin's rear, over the hull", -cabin - out, top - out, kSampleCabinRear, false}}},
        {"side",
         vector3df(length * kSampleCarScale, hullTop * kSampleCarScale, 0),
         vector3df(0, hullTop * kSampleCarScale, 0),
         chase.fov * 3.1415927f / 180,
         {{"the hull's side at its front top corner", half, hullTop - hullIn, kSampleBodyFront - in * length / 2, true},
          {"the hull's side at its rear top corner", half, hullTop - hullIn, kSampleBodyRear + in * length / 2, true},
          {"the hull's side over the front wheel", half, kSampleBodyBottom + hullIn, kSampleWheelAxle, true},
          {"the hull's side over the rear wheel", half, kSampleBodyBottom + hullIn, -kSampleWheelAxle, true},
          {"ahead of the hull", half, hullMiddle, kSampleBodyFront + out, false},
          {"behind the hull", half, hullMiddle, kSampleBodyRear - out, false},
          {"over the bonnet", half, hullTop + out, (kSampleBodyFront + kSampleCabinFront) / 2, false},
          {"over the boot", half, hullTop + out, (kSampleBodyRear + kSampleCabinRear) / 2, false},
          {"over the roof", half, top + out, cabinMiddle, false}}},
    };
    for (const SView& v : views) {
      lookFrom(v.eye, v.target, v.fov);
      const std::vector<uint8_t> frame = draw();
      const uint8_t* clear = &frame[0];  // the bottom left corner, beside the car
      for (const SProbe& p : v.probes) {
        const glm::ivec2 at = project(p.x, p.y, p.z);
        ASSERT_TRUE(at.x >= 0 && at.x < W && at.y >= 0 && at.y < H) << v.name << ": " << p.what;
        const uint8_t* c = &frame[4 * (static_cast<size_t>(H - 1 - at.y) * W + static_cast<size_t>(at.x))];
        bool painted = false;
        for (uint32_t paint : paints) {
          bool near = true;
          for (int k = 0; k < 3; ++k)
            near = near && std::abs(static_cast<int>(c[k]) - static_cast<int>((paint >> (8 * (2 - k))) & 0xFF)) <= 2;
          painted = painted || near;
        }
        const bool cleared = c[0] == clear[0] && c[1] == clear[1] && c[2] == clear[2];
        if (p.body)
          EXPECT_TRUE(painted) << "level " << lod << ", " << v.name << ": paint at " << p.what << " (" << at.x << ","
                               << at.y << ") " << int(c[0]) << " " << int(c[1]) << " " << int(c[2]);
        else
          EXPECT_TRUE(cleared) << "level " << lod << ", " << v.name << ": clear colour " << p.what << " (" << at.x
                               << "," << at.y << ") " << int(c[0]) << " " << int(c[1]) << " " << int(c[2]);
      }
    }
    car->m_node->remove();
    built.clear();
  }
}

// The race level's damage targets, each at full weight through the body's morph mesh: the
// hull's side seen from the left ends the crush depth short of that end (paint just inside
// the pushed-in end, none between it and where the end was) and keeps its other end.
TEST_F(CarBodyGLTest, EachDamageTargetPushesInItsEndOfTheHull) {
  using namespace kestrtest;
  std::vector<int32_t> info = carInfo(1, 0, 1, 3, 0);
  info[16] = 1;  // the morph damage feature
  SCarScene scene;
  scene.Scale = kSampleCarScale;
  writeSampleCar(info, scene);
  DeviceConfig::s_useCarMorphMesh = true;
  RaceCar* car = garage();
  ASSERT_NE(car->m_morphMeshes[1], nullptr);
  smgr()->getRootSceneNode()->addChild(car->m_node);
  car->m_lod = 2;
  car->UpdateMeshes(16);
  const std::vector<uint32_t> paints = BodyPaints();
  const float hullTop = kSampleBodyBottom + kSampleHullHeight, y = (kSampleBodyBottom + hullTop) / 2;
  const float half = SCarScene().BodyWidths[2] / 2, length = kSampleBodyFront - kSampleBodyRear;
  lookFrom(vector3df(length * kSampleCarScale, hullTop * kSampleCarScale, 0),
           vector3df(0, hullTop * kSampleCarScale, 0), aCamPosData[kChasePreset].fov * 3.1415927f / 180);
  const float d = kSampleCrushDepth / 4;
  // Front (+z) then rear: the end's place, the sign towards it.
  const float ends[2][2] = {{kSampleBodyFront, 1}, {kSampleBodyRear, -1}};
  for (int zone = 0; zone < 2; ++zone) {
    auto& targets = car->m_morphMeshes[1]->getTargets();
    for (int z = 0; z < 2; ++z) {
      ASSERT_GT(car->m_morphTargets[1][z], 0) << z;
      targets[static_cast<size_t>(car->m_morphTargets[1][z] - 1)].Weight = z == zone ? 1.0f : 0.0f;
    }
    car->m_morphMeshes[1]->setRemorphMask(~0u);
    const std::vector<uint8_t> frame = draw();
    const float end = ends[zone][0], towards = ends[zone][1], other = ends[1 - zone][0], back = ends[1 - zone][1];
    const float pushed = end - towards * kSampleCrushDepth;
    EXPECT_TRUE(Painted(frame, project(half, y, pushed - towards * d), paints, W, H))
        << zone << ": inside the pushed end";
    for (float k : {0.25f, 0.75f})
      EXPECT_FALSE(Painted(frame, project(half, y, pushed + towards * k * kSampleCrushDepth), paints, W, H))
          << zone << ": where the end was, " << k;
    EXPECT_TRUE(Painted(frame, project(half, y, other - back * d), paints, W, H)) << zone << ": the other end";
  }
  car->m_node->remove();
}
