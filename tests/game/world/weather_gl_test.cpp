// The weather drawn on Mesa through the OpenGL ES 2 driver with the real built-in
// materials and the sample data's weather textures, read back from the screen: rain drops
// in front of the camera (above the horizon, where they are born), nothing once the
// weather is off, and splashes whose brightness follows their life.
#include <GLES2/gl2.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "collada/file/CResFileManager.h"
#include "engine/video/gles2/GLDriverFixture.h"
#include "game/world/CWeatherManager.h"
#include "io/IFileSystem.h"
#include "scene/CCameraSceneNode.h"
#include "scene/CSceneManager.h"
#include "support/DefaultEffectsWriter.h"
#include "support/TempDataFolder.h"
#include "support/game/WeatherTextures.h"
#include "video/driver/C2DDriver.h"

namespace strova {
namespace video {
namespace test {
namespace {

class WeatherGLTest : public GLDriverFixture {
 protected:
  // Room for drops three units wide.
  WeatherGLTest() {
    m_screenWidth = W;
    m_screenHeight = H;
  }
  static constexpr int W = 320, H = 160;
  void SetUp() override {
    GLDriverFixture::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    ASSERT_TRUE(kestrtest::writeDefaultEffects(m_data.path()));
    for (const kestrtest::SWeatherTexture& t : kestrtest::weatherTextures()) m_data.write(t.Name, t.Bytes);
    io::IFileSystem* fs = m_device->getFileSystem();
    if (const char* directory = fs->getWorkingDirectory()) m_savedDirectory = directory;
    ASSERT_TRUE(fs->changeWorkingDirectoryTo(m_data.path().c_str()));
    m_files = collada::createResFileManager(m_device);
    m_drawer = new C2DDriver(driver());
    m_device->set2DDriver(m_drawer);
    m_scene = new scene::CSceneManager(driver(), nullptr, nullptr, nullptr);
    m_camera = new scene::CCameraSceneNode(-1, core::vector3df(0, 0, 0), core::vector3df(0, 0, 1000), false);
    m_scene->getRootSceneNode()->addChild(m_camera);
    m_camera->drop();
    m_camera->setAspectRatio(float(W) / H);
    m_scene->setActiveCamera(m_camera);
    m_camera->updateAbsolutePosition(false);
    m_camera->recalculateMatrices();
    m_device->borrowDriverAndScene(driver(), m_scene);
    m_weather = CWeatherManager::ManageInstance(false);
    m_weather->SetDevice(m_device);
    m_weather->InitWeather();
  }
  void TearDown() override {
    CWeatherManager::ManageInstance(true);
    if (m_device) m_device->borrowDriverAndScene(nullptr, nullptr);
    if (m_scene) m_scene->drop();
    if (m_device) m_device->set2DDriver(nullptr);
    if (m_drawer) m_drawer->drop();
    if (m_files) collada::dropResFileManager(m_files);
    if (m_device && !m_savedDirectory.empty())
      m_device->getFileSystem()->changeWorkingDirectoryTo(m_savedDirectory.c_str());
    GLDriverFixture::TearDown();
  }
  // Rain as the track loading sets it; the ambience is the sound manager's business.
  void rain() {
    m_weather->m_type = CWeatherManager::WEATHER_RAIN;
    m_weather->m_windAngle = 90 * 3.1415927f / 180;
    m_weather->m_windSpeed = 3;
    m_weather->m_dropCount = 500;
    m_weather->Enable();
  }
  std::vector<uint8_t> drawDrops() {
    driver()->beginScene();
    driver()->clearBuffers(3);
    driver()->setTransform(ETS_VIEW, m_camera->getViewMatrix());
    driver()->setTransform(ETS_PROJECTION, m_camera->getProjectionMatrix());
    m_weather->Render();
    driver()->endScene();
    return readScreen();
  }
  static int lit(const std::vector<uint8_t>& screen, int x0, int y0, int x1, int y1, int* sum = nullptr) {
    int count = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) {
        const uint8_t* p = &screen[4 * (y * W + x)];
        if (p[0] | p[1] | p[2]) ++count;
        if (sum) *sum += p[0] + p[1] + p[2];
      }
    return count;
  }

  kestrtest::TempDataFolder m_data;
  std::string m_savedDirectory;
  collada::CResFileManager* m_files = nullptr;
  C2DDriver* m_drawer = nullptr;
  scene::CSceneManager* m_scene = nullptr;
  scene::CCameraSceneNode* m_camera = nullptr;
  CWeatherManager* m_weather = nullptr;
};

TEST_F(WeatherGLTest, RainDropsFallInFrontOfTheCameraAndGoWithTheWeather) {
  ASSERT_TRUE(m_weather->m_dropMaterial);
  ASSERT_TRUE(m_weather->m_rainDropTexture);
  rain();
  CWeatherManager::SetRandomSeed(1122);
  // The first frame gives every drop its birth place in front of the camera (its
  // triangle still where it was); the second draws them there, as they fall.
  m_weather->UpdateWeather(33, 0);
  m_weather->UpdateWeather(33, 0);
  std::vector<uint8_t> screen = drawDrops();
  EXPECT_GT(lit(screen, 0, 0, W, H / 2), 0);
  EXPECT_EQ(lit(screen, 0, H / 2 + 1, W, H), 0) << "drops are born above the camera";
  // A camera looking away sees none of them.
  m_camera->setTarget(core::vector3df(0, 0, -1000));
  m_camera->recalculateMatrices();
  screen = drawDrops();
  EXPECT_EQ(lit(screen, 0, 0, W, H), 0);
  m_camera->setTarget(core::vector3df(0, 0, 1000));
  m_camera->recalculateMatrices();
  m_weather->Disable();
  screen = drawDrops();
  EXPECT_EQ(lit(screen, 0, 0, W, H), 0);
}

TEST_F(WeatherGLTest, SplashesShowWithTheAlphaOfTheirLife) {
  ASSERT_TRUE(m_weather->m_rainDecalTexture);
  rain();
  m_weather->m_decalCount = 2;
  m_weather->m_decals[0] = {0, 0, 255, 2};
  m_weather->m_decals[1] = {32, 0, 64, 2};
  driver()->beginScene();
  driver()->clearBuffers(3);
  m_weather->Render2DDecals();
  driver()->endScene();
  const std::vector<uint8_t> screen = readScreen();
  int full = 0, faded = 0;
  ASSERT_GT(lit(screen, 0, 0, 32, 32, &full), 0);
  lit(screen, 32, 0, 64, 32, &faded);
  ASSERT_GT(full, 0);
  EXPECT_NEAR(double(faded) / full, 64.0 / 255.0, 0.03);
}

// The splash is drawn without its texture's alpha, so the ring must be in the picture's
// colours: at full life picture 2 shows a darker ring of radius 9 around a lighter middle
// and lighter corners, read back through the 2D drawer.
TEST_F(WeatherGLTest, ASplashShowsItsRing) {
  ASSERT_TRUE(m_weather->m_rainDecalTexture);
  rain();
  m_weather->m_decalCount = 1;
  m_weather->m_decals[0] = {0, 0, 255, 2};
  driver()->beginScene();
  driver()->clearBuffers(3);
  m_weather->Render2DDecals();
  driver()->endScene();
  const std::vector<uint8_t> screen = readScreen();
  auto at = [&](int x, int y) {
    int sum = 0;
    lit(screen, x, y, x + 1, y + 1, &sum);
    return sum;
  };
  // The screen's rows are read bottom up; the picture is symmetric about its middle.
  const int ring = at(15 + 9, 15), middle = at(15, 15), corner = at(1, 1);
  EXPECT_GT(middle, ring + 150) << "ring " << ring << ", middle " << middle;
  EXPECT_GT(corner, ring + 150) << "ring " << ring << ", corner " << corner;
  EXPECT_GT(corner, 0) << "the splash's ground covers its square";
}

// The splash strip's shapes as its writer made them: per strip pixel (x across the four
// pictures, y down) whether the shape or its neighbour within a pixel covers it (the TGA's
// alpha, which the drawing leaves out, holds the shape's strength).
std::vector<bool> ShapeNear(const std::vector<unsigned char>& tga) {
  const int width = tga[12] | tga[13] << 8, height = tga[14] | tga[15] << 8;
  std::vector<bool> near(static_cast<size_t>(width) * height, false);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      if (tga[18 + 4 * (static_cast<size_t>(y) * width + x) + 3] == 0) continue;
      for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
          if (x + dx >= 0 && x + dx < width && y + dy >= 0 && y + dy < height)
            near[static_cast<size_t>(y + dy) * width + x + dx] = true;
    }
  return near;
}

// Splashes over a drive frame's backdrop (bands of the shipped drive frame's sky, road,
// grass, a white car body and a black tyre) at lives from fresh to nearly gone, in rain and
// in snow: away from its ring or flake a splash darkens nothing behind it by more than
// three levels against the same frame with the splashes off, and the fresh splash's shape
// still shows over the sky.
TEST_F(WeatherGLTest, ASplashLightensWhatLiesBehindItAwayFromItsShape) {
  const struct {
    int type;
    const char* strip;
  } weathers[] = {{CWeatherManager::WEATHER_RAIN, "RainEffect.tga"}, {CWeatherManager::WEATHER_SNOW, "SnowEffect.tga"}};
  const uint8_t bands[5][3] = {{170, 200, 235}, {100, 100, 106}, {70, 160, 50}, {240, 240, 240}, {20, 20, 22}};
  const int band = W / 5;
  auto draw = [&](int splashes) {
    driver()->beginScene();
    driver()->clearBuffers(3);
    glEnable(GL_SCISSOR_TEST);
    for (int b = 0; b < 5; ++b) {
      glScissor(b * band, 0, band, H);
      glClearColor(bands[b][0] / 255.0f, bands[b][1] / 255.0f, bands[b][2] / 255.0f, 1.0f);
      glClear(GL_COLOR_BUFFER_BIT);
    }
    glDisable(GL_SCISSOR_TEST);
    m_weather->m_decalCount = splashes;
    m_weather->Render2DDecals();
    driver()->endScene();
    return readScreen();
  };
  // Three splashes in each band, each of another picture and life.
  const int lives[3] = {255, 150, 60};
  for (int b = 0; b < 5; ++b)
    for (int row = 0; row < 3; ++row)
      m_weather->m_decals[b * 3 + row] = {static_cast<int16_t>(b * band + 16), static_cast<int16_t>(8 + 52 * row),
                                          static_cast<int16_t>(lives[row]), static_cast<uint8_t>((b + row) % 4)};
  for (const auto& weather : weathers) {
    SCOPED_TRACE(weather.strip);
    std::vector<bool> shape;
    for (const kestrtest::SWeatherTexture& t : kestrtest::weatherTextures())
      if (t.Name == weather.strip) shape = ShapeNear(t.Bytes);
    ASSERT_EQ(shape.size(), 4u * 32 * 32);
    rain();
    m_weather->m_type = weather.type;
    const std::vector<uint8_t> reference = draw(0), splashed = draw(15);
    int worst = 0, shows = 0;
    for (int i = 0; i < 15; ++i) {
      const sWeatherDecal& d = m_weather->m_decals[i];
      for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
          const size_t at = 4 * (static_cast<size_t>(d.m_y + y) * W + d.m_x + x);
          int darker = 0;
          for (int c = 0; c < 3; ++c) darker = std::max(darker, reference[at + c] - splashed[at + c]);
          if (!shape[static_cast<size_t>(y) * 128 + 32 * d.m_frame + x])
            worst = std::max(worst, darker);
          else if (i == 0 && darker > 20)
            ++shows;
        }
    }
    EXPECT_LE(worst, 3) << "levels darker away from a splash's shape";
    EXPECT_GT(shows, 4) << "the fresh splash's shape over the sky";
  }
}

}  // namespace
}  // namespace test
}  // namespace video
}  // namespace strova
