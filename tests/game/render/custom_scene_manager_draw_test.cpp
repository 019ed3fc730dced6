// The drawing half of the game's scene manager on the recording null driver: the fixed
// order of a frame, the projection each list is drawn under, registration every second
// call and after notices, the light cut, the screen quads.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <cstring>

#include "GameSceneFixture.h"
#include "game/render/Trail.h"
#include "game/render/TrailManager.h"
#include "game/world/CWeatherManager.h"
#include "game/career/CarManager.h"
#include "platform/hub/Game.h"
#include "platform/state/BaseState.h"
#include "platform/state/StateStack.h"
#include "video/driver/IVideoDriver.h"

using namespace gamescenetest;

namespace {

// Records into the driver's line sink what rendered under which projection.
class DrawNode : public TestNode {
 public:
  DrawNode(CustomSceneManager* manager, const char* name, int pass) : Manager(manager), Name(name), Pass(pass) {
    OnRegister = [this](TestNode*) {
      if (Pass >= 0)
        Manager->registerNodeForRendering(this, nullptr, nullptr,
                                          static_cast<strova::scene::E_SCENE_NODE_RENDER_PASS>(Pass), nullptr, INT_MAX);
      return true;
    };
  }
  void render(void*) override {
    const strova::core::CMatrix4<float>& p = Manager->getVideoDriver()->getTransform(strova::video::ETS_PROJECTION);
    const char* projection = p == Manager->m_farProjection ? "far" : p == Manager->m_nearProjection ? "near" : "other";
    if (auto* lines = kestrtest::CRecordingVideoDriver::getLineSink())
      lines->push_back(Name + " " + projection + " pass" + std::to_string(Manager->getSceneNodeRenderPass()));
  }
  CustomSceneManager* Manager;
  std::string Name;
  int Pass;
};

class RecordingOverlays : public FrameOverlays {
 public:
  void WeatherRender() override { lines->push_back("weather"); }
  void RenderMinimap() override { lines->push_back("minimap"); }
  void WeatherRender2DDecals() override { lines->push_back("decals"); }
  std::vector<std::string>* lines;
};

class CustomSceneManagerDrawTest : public GameSceneFixture {
 protected:
  unsigned short lightSlots() const override { return 2; }
  void SetUp() override {
    GameSceneFixture::SetUp();
    overlays.lines = &lines;
    smgr->SetOverlays(&overlays);
    camera = makeActiveCamera(vector3df(0, 0, -50), vector3df(0, 0, 0), 1.2f, 1.3f, 1.0f, 5000.0f);
  }
  DrawNode* add(const char* name, int pass, const vector3df& position = vector3df(0, 0, 0)) {
    DrawNode* node = new DrawNode(smgr, name, pass);
    node->setPosition(position);
    smgr->getRootSceneNode()->addChild(node);
    node->drop();
    node->updateAbsolutePosition(false);
    return node;
  }
  void draw(bool keepDepth = false) {
    lines.clear();
    kestrtest::CRecordingVideoDriver::setLineSink(&lines);
    smgr->drawAll(nullptr, keepDepth, false);
    kestrtest::CRecordingVideoDriver::setLineSink(nullptr);
  }
  // Every line but the driver's option switches.
  std::vector<std::string> rendered() const {
    std::vector<std::string> out;
    for (const std::string& line : lines)
      if (line.rfind("setOption", 0) != 0) out.push_back(line);
    return out;
  }
  // The nodes drawn and the depth clears.
  std::vector<std::string> drawn() const {
    std::vector<std::string> out;
    for (const std::string& line : lines)
      if (line.find(" pass") != std::string::npos || line.rfind("clearBuffers", 0) == 0) out.push_back(line);
    return out;
  }

  std::vector<std::string> lines;
  RecordingOverlays overlays;
  strova::scene::CCameraSceneNode* camera = nullptr;
};

TEST_F(CustomSceneManagerDrawTest, AFrameDrawsTheListsInTheirOrderUnderTheirProjections) {
  // Registered in an order unlike the drawing order.
  add("flare", EGRP_FLARES);
  add("transparent", strova::scene::ERP_TRANSPARENT);
  add("solid", strova::scene::ERP_SOLID);
  add("blended", EGRP_BLENDED_OVERLAY);
  add("road", EGRP_ROAD_OVERLAY);
  add("shadow", EGRP_SHADOWS);
  add("level", EGRP_LEVEL_BATCHES);
  add("light", strova::scene::ERP_LIGHT);
  add("far", EGRP_FAR);
  add("sky", strova::scene::ERP_SKY_BOX);
  draw();
  const std::vector<std::string> expected = {
      "sky other pass2",        "far far pass4",       "clearBuffers(2)",   "light near pass1",
      "level near pass4",       "shadow near pass8",   "road near pass4",
      "blended near pass8",     "solid near pass4",    "transparent near pass8",
      "weather",                "minimap",             "decals",            "flare other pass8",
  };
  EXPECT_EQ(rendered(), expected);
  EXPECT_EQ(smgr->getSceneNodeRenderPass(), strova::scene::ERP_NONE);
  // The flares' projection: the far plane at infinity.
  const strova::core::CMatrix4<float>& p = driver->getTransform(strova::video::ETS_PROJECTION);
  EXPECT_FLOAT_EQ(p[10], 1.0f);
  EXPECT_FLOAT_EQ(p[11], 1.0f);
  EXPECT_FLOAT_EQ(p[14], -1.0f);
  EXPECT_FLOAT_EQ(p[5], static_cast<float>(1.0 / std::tan(0.6)));

  // With the keep-depth flag there is no clear between the slices.
  draw(true);
  for (const std::string& line : lines) EXPECT_NE(line, "clearBuffers(2)");
}

TEST_F(CustomSceneManagerDrawTest, TheGameOverlaysDrawNothingForAWeatherManagerThatIsOffOrMissing) {
  smgr->SetOverlays(nullptr);
  CWeatherManager* weather = CWeatherManager::ManageInstance(false);
  ASSERT_EQ(CWeatherManager::PeekInstance(), weather);
  add("solid", strova::scene::ERP_SOLID);
  draw();
  const std::vector<std::string> withManager = rendered();
  CWeatherManager::ManageInstance(true);
  draw();
  EXPECT_EQ(rendered(), withManager);
  EXPECT_NE(std::find(withManager.begin(), withManager.end(), "solid near pass4"), withManager.end());
}

TEST_F(CustomSceneManagerDrawTest, TwoCallsRegisterOnceAndANoticeForcesRegistration) {
  DrawNode* node = add("solid", strova::scene::ERP_SOLID);
  draw();
  const int first = node->Registrations;
  draw();
  EXPECT_EQ(node->Registrations - first, 0);  // the lists of the last registration again
  EXPECT_EQ(drawn().size(), 2u);  // the depth clear and the solid node
  draw();
  EXPECT_EQ(node->Registrations - first, 1);
  smgr->notifyVisibilityChanged();
  draw();  // would skip; the notice makes it register
  EXPECT_EQ(node->Registrations - first, 2);
  EXPECT_FALSE(smgr->isVisibilityChanged());
  EXPECT_FALSE(smgr->isHierarchyChanged());

  // Without an active camera nothing is drawn and the counter stays.
  const int counter = CustomSceneManager::RegisterFrame;
  smgr->setActiveCamera(nullptr);
  draw();
  EXPECT_TRUE(lines.empty());
  EXPECT_EQ(CustomSceneManager::RegisterFrame, counter);
}

TEST_F(CustomSceneManagerDrawTest, ANodeRemovedAfterARegistrationIsNeverDrawnFromTheOldLists) {
  add("kept", strova::scene::ERP_SOLID);
  DrawNode* gone = add("gone", strova::scene::ERP_SOLID, vector3df(0, 0, 10));
  draw();  // registers both
  ASSERT_EQ(smgr->SolidList.size(), 2u);
  // Held elsewhere, the node leaves the tree alive: a skipped frame would still draw it
  // (and once its holder lets go, draw freed memory).
  gone->grab();
  gone->remove();
  draw();
  EXPECT_EQ(drawn(), (std::vector<std::string>{"clearBuffers(2)", "kept near pass4"}));
  gone->drop();
  draw();
  draw();
  EXPECT_EQ(drawn(), (std::vector<std::string>{"clearBuffers(2)", "kept near pass4"}));
}

TEST_F(CustomSceneManagerDrawTest, TheLightsNearestTheCameraFillTheDriversSlots) {
  add("light far", strova::scene::ERP_LIGHT, vector3df(0, 0, 400));
  add("light near", strova::scene::ERP_LIGHT, vector3df(0, 0, -40));
  add("light middle", strova::scene::ERP_LIGHT, vector3df(0, 0, 100));
  draw();
  EXPECT_EQ(drawn(), (std::vector<std::string>{"clearBuffers(2)", "light near near pass1", "light middle near pass1"}));
  EXPECT_EQ(smgr->LightList.size(), 2u);
}

TEST_F(CustomSceneManagerDrawTest, UpdateStepsTheTrailsAfterTheScene) {
  // The manager's own trails: an emitter lays its first cross-section at the update.
  Trail* trail = smgr->m_trailManager->AddTrail(4, nullptr, 10, 1, TRAIL_TYPE_SKID, false);
  TrailSceneNode* emitter = new TrailSceneNode();
  smgr->getRootSceneNode()->addChild(emitter);
  trail->AddTrailSceneNode(emitter);
  ASSERT_TRUE(emitter->m_restart);
  smgr->update(16.0f, false);
  EXPECT_FALSE(emitter->m_restart);
  EXPECT_EQ(emitter->m_vertexCursor, 2);
  emitter->drop();
}

}  // namespace

namespace {

class ScreenQuadTest : public GameSceneFixture {
 protected:
  uint32_t driverFlags() const override { return kestrtest::CRecordingVideoDriver::ERF_DRAWING; }
  // The positions and colours of the last draw, from the bytes that reached the driver.
  std::vector<std::array<float, 3>> positions(const kestrtest::CRecordingVideoDriver::SDraw& draw) {
    std::vector<std::array<float, 3>> out;
    for (unsigned int v = 0; v < draw.vertexCount; ++v) {
      std::array<float, 3> p;
      std::memcpy(p.data(), draw.vertexBytes.data() + v * sizeof(CustomSceneManager::SFadeVertex), 12);
      out.push_back(p);
    }
    return out;
  }
  uint32_t colour(const kestrtest::CRecordingVideoDriver::SDraw& draw, unsigned int v) {
    uint32_t c;
    std::memcpy(&c, draw.vertexBytes.data() + v * sizeof(CustomSceneManager::SFadeVertex) + 32, 4);
    return c;
  }
};

TEST_F(ScreenQuadTest, TheFadeQuadAndTheCornerTriangleDrawWhatTheirArraysHoldUnderTheirProjections) {
  const strova::video::SColor red(255, 0, 0, 200);
  smgr->drawFullScreenQuad(red);
  ASSERT_EQ(driver->draws.size(), 1u);
  const auto& quad = driver->draws[0];
  EXPECT_EQ(quad.vertexCount, 4u);
  EXPECT_EQ(quad.primitives.PrimitiveType, strova::video::EPT_TRIANGLE_STRIP);
  EXPECT_EQ(positions(quad), (std::vector<std::array<float, 3>>{{100, 0, -100}, {-100, 0, -100}, {100, 0, 100}, {-100, 0, 100}}));
  for (unsigned int v = 0; v < 4; ++v) EXPECT_EQ(colour(quad, v), red.color);
  const strova::core::CMatrix4<float>& p = driver->getTransform(strova::video::ETS_PROJECTION);
  EXPECT_FLOAT_EQ(p[0], 0.2f);
  EXPECT_FLOAT_EQ(p[10], 1.0f / 99.0f);
  EXPECT_TRUE(driver->getTransform(strova::video::ETS_WORLD).isIdentity());
  // Every clip-space corner of the screen is covered: the quad's corners project beyond them.
  const strova::core::CMatrix4<float> vp = p * driver->getTransform(strova::video::ETS_VIEW);
  for (const auto& corner : positions(quad)) {
    strova::core::vector3df c;
    vp.transformVect(c, strova::core::vector3df(corner[0], corner[1], corner[2]));
    EXPECT_GE(std::fabs(c.X), 1.0f);
    EXPECT_GE(std::fabs(c.Y), 1.0f);
  }
  const auto material = smgr->m_fadeMaterial;
  smgr->drawFullScreenQuad(red);
  EXPECT_EQ(smgr->m_fadeMaterial, material);  // made once

  const strova::video::SColor green(0, 255, 0, 255);
  smgr->draw2DTriangle(green);
  const auto& triangle = driver->draws.back();
  EXPECT_EQ(triangle.vertexCount, 3u);
  EXPECT_EQ(positions(triangle), (std::vector<std::array<float, 3>>{{-240, 0, 140}, {-240, 0, 160}, {-220, 0, 160}}));
  EXPECT_EQ(colour(triangle, 2), green.color);
  // In the top right corner of the screen: x and y of clip space near +1, the depth
  // inside the range (not on its far plane).
  const strova::core::CMatrix4<float> tvp = driver->getTransform(strova::video::ETS_PROJECTION) *
                                            driver->getTransform(strova::video::ETS_VIEW);
  for (const auto& corner : positions(triangle)) {
    strova::core::vector3df c;
    tvp.transformVect(c, strova::core::vector3df(corner[0], corner[1], corner[2]));
    EXPECT_GT(c.X, 0.9f);
    EXPECT_GT(c.Y, 0.85f);
    EXPECT_GT(c.Z, 0.0f);
    EXPECT_LT(c.Z, 0.5f);
  }
}

}  // namespace

namespace {

// The menu movie's two placeholders and the front end's cars, as the showcase asks for them.
class RecordingShowcase : public Showcase {
 public:
  struct SCharacter {
    bool visible = true;
    float alpha = 1.0f;
    bool renderCarVisible = true;
  };
  void* LoadedMovie(int flashFile) override { return flashFile == 4 ? this : nullptr; }
  void* Find(void*, void* from, const char* path) override {
    const std::string name = path;
    if (!from) return name == "menu_9" ? &menu9 : name == "menu_15" ? &menu15 : nullptr;
    return name == "RenderCar" ? static_cast<char*>(from) + 1 : nullptr;  // the child of a placeholder
  }
  bool IsVisible(void*, void* character) override {
    for (SCharacter* c : {&menu9, &menu15}) {
      if (character == c) return c->visible;
      if (character == reinterpret_cast<char*>(c) + 1) return c->renderCarVisible;
    }
    return false;
  }
  float GetAlpha(void*, void* character) override { return static_cast<SCharacter*>(character)->alpha; }
  RaceCar* Car(BaseState*, int slot) override {
    slots.push_back(slot);
    return reinterpret_cast<RaceCar*>(&cars[slot - 1]);
  }
  void* CarSceneNode(RaceCar*) override { return node; }
  int CarIndex(RaceCar*) override { return 0; }

  SCharacter menu9, menu15;
  char cars[2];
  std::vector<int> slots;
  strova::scene::ISceneNode* node = nullptr;
};

class ShowcaseCarTest : public CustomSceneManagerDrawTest {
 protected:
  void SetUp() override {
    CustomSceneManagerDrawTest::SetUp();
    scene = add("scene", strova::scene::ERP_SOLID);
    showcase.node = car = add("car", strova::scene::ERP_SOLID);
    car->setVisible(false);
    smgr->SetShowcase(&showcase);
    Game::GetStateStack()->m_currentMenu = static_cast<eMenus>(8);
  }
  void TearDown() override {
    StateStack::ManageInstance(true);
    CarManager::ManageInstance(true);
    CustomSceneManagerDrawTest::TearDown();
  }
  RecordingShowcase showcase;
  DrawNode* scene = nullptr;
  DrawNode* car = nullptr;
};

TEST_F(ShowcaseCarTest, TheFirstOpaquePlaceholderWithAVisibleRenderCarChoosesTheCar) {
  draw();
  EXPECT_EQ(showcase.slots, (std::vector<int>{1}));
  EXPECT_EQ(drawn(), (std::vector<std::string>{"clearBuffers(2)", "scene near pass4", "clearBuffers(2)",
                                               "car near pass4"}));
  EXPECT_FALSE(car->isVisible());  // hidden again after its draw
  // M.o + c: the camera at (0, 0, -50) unturned, the offset (470, 150, 700).
  EXPECT_EQ(car->getPosition(), vector3df(470, 150, 600));
  // The next call registers the whole scene again, though it would skip.
  const int registrations = scene->Registrations;
  draw();
  EXPECT_EQ(scene->Registrations, registrations + 1);

  // A placeholder not yet opaque: the second one is tried.
  showcase.slots.clear();
  showcase.menu9.alpha = 0.5f;
  draw();
  EXPECT_EQ(showcase.slots, (std::vector<int>{2}));
  // An opaque first placeholder without a visible "RenderCar": no car at all.
  showcase.slots.clear();
  showcase.menu9.alpha = 1.0f;
  showcase.menu9.renderCarVisible = false;
  draw();
  EXPECT_TRUE(showcase.slots.empty());
  // Outside menu 8 nothing of this runs.
  showcase.menu9.renderCarVisible = true;
  Game::GetStateStack()->m_currentMenu = static_cast<eMenus>(4);
  draw();
  EXPECT_TRUE(showcase.slots.empty());
}

// The front end's cars of the two placeholders are the state's selected car and its
// academy preview car.
TEST_F(ShowcaseCarTest, TheFrontEndsCarsAreTheStatesSelectedAndAcademyCars) {
  BaseState state;
  char cars[2];
  state.m_pCurrentCar = reinterpret_cast<RaceCar*>(&cars[0]);
  state.m_pAcademyCar = reinterpret_cast<RaceCar*>(&cars[1]);
  Showcase frontEnd;
  EXPECT_EQ(frontEnd.Car(&state, 1), state.m_pCurrentCar);
  EXPECT_EQ(frontEnd.Car(&state, 2), state.m_pAcademyCar);
  EXPECT_EQ(frontEnd.Car(&state, 0), nullptr);
  EXPECT_EQ(frontEnd.Car(nullptr, 1), nullptr);
  EXPECT_EQ(frontEnd.CarSceneNode(nullptr), nullptr);
  EXPECT_EQ(frontEnd.CarIndex(nullptr), -1);
  state.m_pCurrentCar = state.m_pAcademyCar = nullptr;  // tokens, not the state's to free
}

}  // namespace
