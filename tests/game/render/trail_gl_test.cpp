// Trails drawn on Mesa through the hub's scene manager, seen from above with an
// orthographic view and read back: a straight skid mark covers the rectangle glm projects
// and fades in from its tail; an additive nitro streak adds to the background; one draw
// per trail and none with every emitter hidden; no allocation in a thousand frames.
#include <cmath>
#include <cstring>

#include "GameHubGLFixture.h"
#include "../career/CareerHubFixture.h"
#include "core/projectionMatrices.h"
#include "game/render/Trail.h"
#include "game/render/TrailManager.h"
#include "game/render/TrailSceneNode.h"
#include "scene/CCameraSceneNode.h"
#include "support/ThreadAllocations.h"

using strova::core::vector3df;
using strova::video::SColor;

namespace {

// The view from 500 above (0, 0, 100) down the Y axis, up along Z, 200 x 200 units.
const glm::vec3 kEye(0, 500, 100), kTarget(0, 0, 100), kUp(0, 0, 1);

class TrailGLTest : public gamehubgl::GameHubGLFixture {
 protected:
  void SetUp() override {
    GameHubGLFixture::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    // Trails draw only while the game's manager has a camera.
    camera = new strova::scene::CCameraSceneNode(-1, vector3df(0, 500, 100), vector3df(0, 0, 100), false);
    smgr()->getRootSceneNode()->addChild(camera);
    camera->drop();
    smgr()->setActiveCamera(camera);
  }
  void TearDown() override {
    for (TrailSceneNode* e : emitters) e->drop();
    emitters.clear();
    GameHubGLFixture::TearDown();
  }
  void view() {
    driver()->setTransform(strova::video::ETS_VIEW,
                           strova::core::buildCameraLookAtMatrix(vector3df(kEye.x, kEye.y, kEye.z),
                                                                 vector3df(kTarget.x, kTarget.y, kTarget.z),
                                                                 vector3df(kUp.x, kUp.y, kUp.z)));
    driver()->setTransform(strova::video::ETS_PROJECTION, strova::core::buildProjectionMatrixOrtho(W, H, 1, 1000));
  }
  static glm::vec2 project(float x, float z) {
    const glm::mat4 projection = glm::orthoLH_ZO(-W / 2.0f, W / 2.0f, -H / 2.0f, H / 2.0f, 1.0f, 1000.0f);
    return toPixel(projection * glmView(kEye, kTarget, kUp) * glm::vec4(x, 0, z, 1));
  }
  TrailSceneNode* emitter(Trail* trail, float x, SColor colour) {
    TrailSceneNode* e = new TrailSceneNode();
    smgr()->getRootSceneNode()->addChild(e);
    e->setPosition(vector3df(x, 0, 0));
    e->updateAbsolutePosition(false);
    trail->AddTrailSceneNode(e);
    e->m_color = colour;
    emitters.push_back(e);
    return e;
  }
  // The emitters driven along +Z in steps of 25 up to z = 100.
  void drive() {
    for (int i = 0; i <= 4; ++i) {
      for (TrailSceneNode* e : emitters) {
        e->setPosition(vector3df(e->getPosition().X, 0, 25.0f * i));
        e->updateAbsolutePosition(false);
      }
      smgr()->m_trailManager->Update();
    }
  }
  strova::scene::CCameraSceneNode* camera = nullptr;
  std::vector<TrailSceneNode*> emitters;
};

TEST_F(TrailGLTest, ASkidMarkCoversItsRectangleAndFadesInFromItsTail) {
  Trail* skid = smgr()->m_trailManager->AddTrail(24, flatTexture("white", 255, 255, 255), 48, 24, TRAIL_TYPE_SKID,
                                                 false);
  skid->m_fadeTail = true;
  emitter(skid, 0, SColor(0, 0, 0, 255));
  drive();
  const std::vector<uint8_t> screen = frame([&] {
    view();
    smgr()->m_trailManager->Render(TRAIL_TYPE_SKID);
  }, SColor(200, 200, 200, 255));
  // The ribbon spans x in [-24, 24], z in [0, 100]: its corners where glm puts them.
  const glm::vec2 a = project(-24, 0), b = project(24, 100);
  const int x0 = int(std::lround(std::min(a.x, b.x))), x1 = int(std::lround(std::max(a.x, b.x)));
  const int y0 = int(std::lround(std::min(a.y, b.y))), y1 = int(std::lround(std::max(a.y, b.y)));
  ASSERT_EQ(x1 - x0, 48);
  ASSERT_EQ(y1 - y0, 100);
  const glm::vec2 tail = project(0, 0);
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) {
      const bool inside = x >= x0 + 1 && x < x1 - 1 && y >= y0 + 1 && y < y1 - 1;
      const bool outside = x < x0 - 1 || x >= x1 + 1 || y < y0 - 1 || y >= y1 + 1;
      // Within the last quarter from the tail the ribbon fades in: skip it here.
      const bool fading = std::fabs(float(y) - tail.y) < 26;
      if (outside) {
        ASSERT_EQ(pixel(screen, x, y)[0], 200) << x << "," << y;
      }
      if (inside && !fading) {
        ASSERT_LE(pixel(screen, x, y)[0], 1) << x << "," << y;
      }
    }
  // Darker step by step away from the transparent tail.
  const int cx = (x0 + x1) / 2;
  const float step = tail.y > H / 2 ? -1.0f : 1.0f;
  int previous = 256;
  for (int d = 2; d <= 24; d += 5) {
    const int value = pixel(screen, cx, int(tail.y + step * d))[0];
    EXPECT_LT(value, previous) << "at " << d << " from the tail";
    previous = value;
  }
  EXPECT_NEAR(pixel(screen, cx, int(tail.y + step * 12.5f))[0], 100, 12) << "half way through the first quad";
}

TEST_F(TrailGLTest, ANitroStreakAddsToTheBackground) {
  Trail* nitro = smgr()->m_trailManager->AddTrail(6, flatTexture("white", 255, 255, 255), 60, 24, TRAIL_TYPE_NITRO,
                                                  true);
  ASSERT_TRUE(nitro->m_material) << "the additive effect of CustomEffects.bdae";
  emitter(nitro, 0, SColor(120, 60, 30, 255));
  drive();
  const std::vector<uint8_t> screen = frame([&] {
    view();
    smgr()->m_trailManager->Render(TRAIL_TYPE_NITRO);
  }, SColor(50, 50, 50, 255));
  const glm::vec2 middle = project(0, 60);
  const uint8_t* p = pixel(screen, int(middle.x), int(middle.y));
  EXPECT_NEAR(p[0], 170, 2);
  EXPECT_NEAR(p[1], 110, 2);
  EXPECT_NEAR(p[2], 80, 2);
  const glm::vec2 aside = project(45, 60);
  EXPECT_EQ(pixel(screen, int(aside.x), int(aside.y))[0], 50);
}

TEST_F(TrailGLTest, OneDrawPerTrailAndNoneWithEveryEmitterHidden) {
  TrailManager& trails = *smgr()->m_trailManager;
  const auto texture = flatTexture("white", 255, 255, 255);
  Trail* first = trails.AddTrail(8, texture, 48, 24, TRAIL_TYPE_SKID, false);
  Trail* second = trails.AddTrail(8, texture, 48, 24, TRAIL_TYPE_SKID, false);
  for (int i = 0; i < 3; ++i) emitter(first, 100.0f * i - 100, SColor(0, 0, 0, 255));
  emitter(second, 60, SColor(0, 0, 0, 255));
  drive();
  kestrtest::CGLCallRecorder calls;
  unsigned draws = 0;
  frame([&] {
    view();
    const unsigned before = driver()->getFrameStatistics().DrawCalls;
    trails.Render(TRAIL_TYPE_SKID);
    draws = driver()->getFrameStatistics().DrawCalls - before;
  });
  EXPECT_EQ(draws, 2u);
  EXPECT_EQ(calls.count("glDrawElements"), 2u);
  for (TrailSceneNode* e : emitters) e->setVisible(false);
  calls.clear();
  frame([&] {
    view();
    trails.Render(TRAIL_TYPE_SKID);
  });
  EXPECT_EQ(calls.count("glDrawElements"), 0u);
}

// The allocation count runs on the hub's null driver: on the OpenGL ES 2 driver the
// engine's uniform value cache and Mesa allocate inside every draw, which is not the
// trails' doing.
class TrailAllocationTest : public kestrtest::CareerHubTest {};

TEST_F(TrailAllocationTest, AThousandUpdatesAndRendersAllocateNothing) {
  if (!kestrtest::ThreadAllocations::available()) GTEST_SKIP() << "no sanitizer allocation hooks in this build";
  CustomSceneManager* smgr = GetCustomSceneManager();
  ASSERT_NE(smgr, nullptr);
  strova::scene::CCameraSceneNode* camera =
      new strova::scene::CCameraSceneNode(-1, vector3df(0, 500, 0), vector3df(0, 0, 0), false);
  smgr->getRootSceneNode()->addChild(camera);
  camera->drop();
  smgr->setActiveCamera(camera);
  TrailManager& trails = *smgr->m_trailManager;
  Trail* skid = trails.AddTrail(24, nullptr, 48, 24, TRAIL_TYPE_SKID, false);
  Trail* nitro = trails.AddTrail(6, nullptr, 60, 32, TRAIL_TYPE_NITRO, true);
  skid->m_fadeTail = nitro->m_fadeTail = nitro->m_softHead = true;
  TrailSceneNode* wheel = new TrailSceneNode();
  TrailSceneNode* exhaust = new TrailSceneNode(0.25f, true);
  skid->AddTrailSceneNode(wheel);
  nitro->AddTrailSceneNode(exhaust);
  exhaust->m_color = SColor(200, 120, 60, 255);
  strova::video::IVideoDriver* driver = smgr->getVideoDriver();
  driver->beginScene();
  kestrtest::ThreadAllocations::start();
  for (int i = 0; i < 1000; ++i) {
    const float z = 7.0f * i;
    wheel->setPosition(vector3df(0, 0, z));
    exhaust->setPosition(vector3df(10, 0, z));
    wheel->m_color = SColor(0, 0, 0, i % 50 < 10 ? 0 : 200);  // gaps too
    wheel->updateAbsolutePosition(false);
    exhaust->updateAbsolutePosition(false);
    trails.Update();
    trails.Render(TRAIL_TYPE_SKID);
    trails.Render(TRAIL_TYPE_NITRO);
  }
  const int allocations = kestrtest::ThreadAllocations::stop();
  driver->endScene();
  EXPECT_EQ(allocations, 0);
  // The renders gathered the emitters' quads.
  ASSERT_GE(wheel->m_indexCount, 6 * 23);
  EXPECT_EQ(std::memcmp(skid->m_indices, wheel->m_indices, wheel->m_indexCount * 2), 0);
  wheel->drop();
  exhaust->drop();
}

}  // namespace
