// The race car's per-frame meshes on Mesa: the visibility table by level of detail and
// display flags, the shadow plane's height rule, the rank marker's scale, the wheels, and
// the sample car drawn at each level of detail.
#include <gtest/gtest.h>

#include <GLES2/gl2.h>

#include <cstdlib>
#include <vector>

#include "CarGLFixture.h"
#include "game/career/TrackManager.h"
#include "menu/MenuData.h"
#include "platform/state/StateStack.h"
#include "os/Timer.h"
#include "scene/CCameraSceneNode.h"
#include "scene/CSceneManager.h"
#include "scene/ISceneNode.h"
#include "video/driver/IVideoDriver.h"

namespace {

class CarMeshesTest : public cartest::CarGLTest {
 protected:
  strova::scene::CSceneManager* smgr() { return Game::s_pInstance->m_pSceneManager; }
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
  // Columns of the middle row that are not the clear colour.
  int coveredColumns(const std::vector<uint8_t>& pixels) {
    const std::vector<uint8_t> clear(pixels.begin(), pixels.begin() + 4);
    int covered = 0;
    for (int x = 0; x < W; ++x) {
      const uint8_t* p = &pixels[4 * (static_cast<size_t>(H / 2) * W + static_cast<size_t>(x))];
      if (p[0] != clear[0] || p[1] != clear[1] || p[2] != clear[2]) ++covered;
    }
    return covered;
  }
};

}  // namespace

// The lit stop lights show while braking with an undamaged rear, in a race, on a track
// whose catalogue record marks them.
TEST_F(CarMeshesTest, LitStopLightsFollowTheCurrentTracksRecord) {
  RaceCar* car = garage();
  TrackManager* tracks = TrackManager::GetInstance();
  const int track = Game::s_pInstance->m_currentTrackIndex;
  cartest::RaceState race;
  struct Case {
    bool marked, inRace;
    uint32_t flags;
    int lod;
    bool visible;
  } cases[] = {
      {true, true, 0x02, 2, true},   {false, true, 0x02, 2, false}, {true, false, 0x02, 2, false},
      {true, true, 0x22, 2, false},  {true, true, 0x00, 2, false},  {true, true, 0x02, 1, false},
  };
  for (const Case& c : cases) {
    tracks->SetLitStopLights(track, c.marked);
    if (c.inRace) Game::GetStateStack()->PushState(&race);
    car->m_displayFlags = c.flags;
    EXPECT_EQ(c.visible, car->MeshSlotVisible(30, c.lod, c.inRace))
        << "marked " << c.marked << ", in a race " << c.inRace << ", flags " << c.flags << ", lod " << c.lod;
    if (c.inRace) Game::GetStateStack()->PopState(false);
  }
  tracks->SetLitStopLights(track, false);
  EXPECT_FALSE(tracks->HasLitStopLights(-1));
  EXPECT_FALSE(tracks->HasLitStopLights(TrackManager::TRACK_COUNT));
}

TEST_F(CarMeshesTest, VisibilityFollowsTheLevelOfDetailAndTheLights) {
  RaceCar* car = garage();
  struct Case {
    int slot, lod;
    bool race;
    uint32_t flags;
    bool visible;
  } cases[] = {
      {0, 0, false, 1, true},   {0, 1, false, 1, false},  {1, 1, false, 1, true},   {2, 2, false, 1, true},
      {3, 3, false, 1, true},   {29, 3, false, 1, true},  {29, 2, false, 1, false}, {26, 3, false, 3, false},
      {9, 3, true, 1, true},    {16, 3, true, 1, true},   {17, 3, true, 1, false},  {21, 3, false, 1, true},
      {9, 3, false, 1, false},  {9, 2, false, 1, true},   {38, 1, false, 1, true},  {38, 0, false, 1, false},
      {25, 2, false, 1, true},  {25, 2, false, 0x11, false}, {28, 1, false, 1, false},
      {27, 2, false, 0x02, true}, {27, 2, false, 0x22, false}, {27, 2, false, 0x00, false},
      {40, 3, false, 1, false}, {33, 2, false, 0, true},  {33, 1, false, 0, false},
  };
  for (const Case& c : cases) {
    car->m_displayFlags = c.flags;
    EXPECT_EQ(c.visible, car->MeshSlotVisible(c.slot, c.lod, c.race))
        << CAR_MESH_NAMES[c.slot] << " at " << c.lod << (c.race ? " in a race" : "");
  }
}

TEST_F(CarMeshesTest, OneBodyLevelAndTheShadowPlaneByHeight) {
  RaceCar* car = garage();
  for (int lod = 0; lod <= 3; ++lod) {
    car->m_lod = lod;
    car->UpdateMeshes(16);
    for (int slot = 0; slot <= 3; ++slot) EXPECT_EQ(slot == lod, car->m_meshNodes[slot]->isVisible()) << lod;
  }
  car->m_lod = -1;
  car->UpdateMeshes(16);
  for (int slot = 0; slot < CAR_MESH_COUNT; ++slot) EXPECT_FALSE(car->m_meshNodes[slot]->isVisible()) << slot;
  car->m_lod = 2;
  car->m_floorHeight = 10;
  car->m_position.Y = 159;
  car->UpdateMeshes(16);
  EXPECT_TRUE(car->m_meshNodes[RaceCar::MESH_SHADOW_PLANE]->isVisible());
  car->m_position.Y = 160;
  car->UpdateMeshes(16);
  EXPECT_FALSE(car->m_meshNodes[RaceCar::MESH_SHADOW_PLANE]->isVisible());
  // Front wheels take the steering, every wheel its height.
  car->m_wheels[0].m_offset = 0.2f;
  car->UpdateMeshes(16);
  EXPECT_FLOAT_EQ(kestrtest::kSampleWheelRadius + 0.2f, car->m_meshNodes[RaceCar::MESH_WHEEL_FL]->getPosition().Y);
  EXPECT_FLOAT_EQ(kestrtest::kSampleWheelSide, car->m_meshNodes[RaceCar::MESH_WHEEL_FL]->getPosition().X);
}

TEST_F(CarMeshesTest, RankMarkerScaleAndDriverPoses) {
  EXPECT_FLOAT_EQ(1.0f, RaceCar::RankMarkerScale(1000));
  EXPECT_FLOAT_EQ(2.5f, RaceCar::RankMarkerScale(8000));
  RaceCar* car = garage();
  EXPECT_EQ(0.0f, car->GetDriverWeight(3));
  car->SetDriverWeight(3, 0.5f);  // no driver morpher: nothing to set
  car->UpdateMotoDriver();
  EXPECT_EQ(0.0f, car->GetDriverWeight(3));
}

// Drawn headless, each level of detail shows only its own body: the covered width of the
// middle row, across the hull's rear, grows with the level.
TEST_F(CarMeshesTest, EachLevelOfDetailDrawsItsOwnBody) {
  RaceCar* car = garage();
  smgr()->getRootSceneNode()->addChild(car->m_node);
  // Level with the middle of the hull, which stands on the car's axles, behind its rear.
  const float middle = kestrtest::kSampleBodyBottom + kestrtest::kSampleHullHeight / 2;
  const float behind = kestrtest::kSampleBodyRear - 1.2f;
  strova::scene::CCameraSceneNode* camera = new strova::scene::CCameraSceneNode(
      -1, strova::core::vector3df(0, middle, behind), strova::core::vector3df(0, middle, 0), false);
  smgr()->getRootSceneNode()->addChild(camera);
  camera->drop();
  smgr()->setActiveCamera(camera);
  std::vector<int> widths;
  std::vector<std::vector<uint8_t>> frames;
  for (int lod = 0; lod <= 3; ++lod) {
    car->m_lod = lod;
    car->UpdateMeshes(16);
    frames.push_back(draw());
    widths.push_back(coveredColumns(frames.back()));
  }
  for (int lod = 1; lod <= 3; ++lod) {
    EXPECT_GT(widths[static_cast<size_t>(lod)], widths[static_cast<size_t>(lod - 1)]) << lod;
    EXPECT_NE(frames[static_cast<size_t>(lod)], frames[static_cast<size_t>(lod - 1)]);
  }
  car->m_node->remove();
}

// The painted body on screen: the shader driver's premultiplied paint of each flat region,
// read back within 2 per channel; the region painted with the first scheme colour
// (200, 30, 30, adjusted) is among them.
TEST_F(CarMeshesTest, PaintedBodyReadsBackAsItsPaint) {
  Application::m_DriverType = 1;
  RaceCar* car = garage();
  smgr()->getRootSceneNode()->addChild(car->m_node);
  // Level with the middle of the hull, which stands on the car's axles, so close behind its
  // rear that the middle of the screen shows only the rear's paint, over most of its half
  // at -x: the texture's first two quarters across.
  const float middle = kestrtest::kSampleBodyBottom + kestrtest::kSampleHullHeight / 2;
  const float behind = kestrtest::kSampleBodyRear - 0.6f, across = -kestrtest::SCarScene().BodyWidths[3] / 4;
  strova::scene::CCameraSceneNode* camera = new strova::scene::CCameraSceneNode(
      -1, strova::core::vector3df(across, middle, behind), strova::core::vector3df(across, middle, 0), false);
  camera->setNearValue(0.1f);
  smgr()->getRootSceneNode()->addChild(camera);
  camera->drop();
  smgr()->setActiveCamera(camera);
  car->m_lod = LOD_HIGH;
  car->UpdateMeshes(16);
  const std::vector<uint8_t> pixels = draw();
  // Every paint value the body can take: each region's grey under each mask kind.
  uint8_t first[3] = {200, 30, 30}, second[3] = {60, 60, 60}, third[3] = {128, 128, 128};
  AdjustSchemeColor(first), AdjustSchemeColor(second), AdjustSchemeColor(third);
  CarCustomizeColor colour{};
  for (int k = 0; k < 3; ++k) colour.rgb[0][k] = first[k], colour.rgb[1][k] = second[k], colour.rgb[2][k] = third[k];
  const std::vector<uint32_t> bodies = kestrtest::sampleBodyPixels(8, 2), masks = {0xFF00FF00u, 0xFFFF0000u,
                                                                                     0xFF0000FFu, 0xFF000000u};
  std::vector<uint32_t> paints;
  for (uint32_t body : bodies)
    for (uint32_t mask : masks)
      paints.push_back(static_cast<uint32_t>(CalculateOverlayColor(static_cast<int>(body), static_cast<int>(mask), &colour)));
  auto near = [](const uint8_t* p, uint32_t paint) {
    for (int k = 0; k < 3; ++k)
      if (std::abs(static_cast<int>(p[k]) - static_cast<int>((paint >> (8 * (2 - k))) & 0xFF)) > 2) return false;
    return true;
  };
  int body = 0, matched = 0, firstColour = 0;
  const uint32_t firstPaint = paints[0];
  for (int y = H / 4; y < 3 * H / 4; ++y)
    for (int x = W / 4; x < 3 * W / 4; ++x) {
      const uint8_t* p = &pixels[4 * (static_cast<size_t>(y) * W + static_cast<size_t>(x))];
      ++body;
      for (uint32_t paint : paints)
        if (near(p, paint)) {
          ++matched;
          break;
        }
      if (near(p, firstPaint)) ++firstColour;
    }
  // Filtering blends a few texels along the regions' borders.
  EXPECT_GT(matched, body * 9 / 10);
  EXPECT_GT(firstColour, 0);
}

// On the racing page an opponent carries the rank marker and the player does not; once the
// race type stops showing markers, the marker stays for 3000 ms more.
TEST_F(CarMeshesTest, RankMarkerForOpponentsAndItsTimer) {
  Game::s_pInstance->m_raceType = static_cast<eRaceType>(0);  // the normal race shows them
  Game::GetStateStack()->m_currentMenu = eMenus(28);
  ASSERT_EQ(2, GetMenuData(28).racePhase);
  RaceCar* player = garage();
  RaceCar* opponent = build(3, true, CONTROL_AI, false, false);
  for (RaceCar* car : {player, opponent}) {
    car->m_lod = LOD_FULL;
    car->UpdateMeshes(16);
  }
  EXPECT_FALSE(player->m_meshNodes[RaceCar::MESH_RANK]->isVisible());
  ASSERT_TRUE(opponent->m_meshNodes[RaceCar::MESH_RANK]->isVisible());
  EXPECT_EQ(3000, opponent->m_rankChangeTimer);
  Game::s_pInstance->m_raceType = static_cast<eRaceType>(2);  // the time attack does not
  int shownFor = 0;
  for (int frame = 0; frame < 40 && opponent->m_meshNodes[RaceCar::MESH_RANK]->isVisible(); ++frame) {
    opponent->UpdateMeshes(100);
    if (opponent->m_meshNodes[RaceCar::MESH_RANK]->isVisible()) shownFor += 100;
  }
  EXPECT_EQ(3000, shownFor);
  EXPECT_EQ(3000, opponent->m_rankChangeTimer);
}
