// The weather on the null driver with the engine's own camera: settings and their clamps,
// the ambiences through the sound manager, and seeded updates checked by a float32 model
// of the generator and the update rules (python3 + numpy).
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <sstream>

#include "../sound/SoundTestSupport.h"
#include "IDevice.h"
#include "createDevice.h"
#include "game/world/CWeatherManager.h"
#include "scene/CCameraSceneNode.h"
#include "io/IFileSystem.h"
#include "scene/CSceneManager.h"
#include "support/DefaultEffectsWriter.h"
#include "support/game/WeatherTextures.h"
#include "video/CVertexStreams.h"
#include "video/ITexture.h"
#include "video/material/CMaterial.h"
#include "video/texture/CTextureManager.h"
#include "video/driver/IVideoDriver.h"

using strova::core::vector3df;

namespace {

// Fixture that gives the weather a null-driver device of 320 by 240, a camera of its own in the
// scene and a sound manager with files for both ambiences. The weather object is a single shared
// instance: ManageInstance(false) hands it out and ManageInstance(true) destroys it, so each test
// starts from default settings.
class WeatherTest : public kestrtest::SoundTest {
 protected:
  strova::IDevice* device = nullptr;
  CWeatherManager* weather = nullptr;
  strova::scene::CCameraSceneNode* camera = nullptr;
  SoundManager* sound = nullptr;

  void SetUp() override {
    SoundTest::SetUp();
    // The ambience files have to be there before a test sets a weather type, since that starts
    // them playing.
    writeSound(CWeatherManager::AMB_RAIN, 22050);
    writeSound(CWeatherManager::AMB_SNOW, 22050);
    sound = makeManager();
    device = strova::createDevice(strova::video::EDT_NULL, strova::core::dimension2d<int>(320, 240), 16, false, true,
                                  false, nullptr);
    ASSERT_NE(device, nullptr);
    ASSERT_TRUE(kestrtest::writeDefaultEffects(folder.path()));
    // Textures and effects are looked up by bare name, so the temporary folder becomes the working
    // directory.
    ASSERT_TRUE(device->getFileSystem()->changeWorkingDirectoryTo(folder.path().c_str()));
    strova::scene::CSceneManager* smgr = device->getSceneManager();
    camera = new strova::scene::CCameraSceneNode(-1, vector3df(100, 50, -300), vector3df(160, 40, 700), false);
    smgr->getRootSceneNode()->addChild(camera);
    // The root node holds its own reference after addChild, so the pointer kept here stays valid
    // as long as the scene does.
    camera->drop();
    smgr->setActiveCamera(camera);
    camera->updateAbsolutePosition(false);
    weather = CWeatherManager::ManageInstance(false);
    weather->SetDevice(device);
  }
  void TearDown() override {
    // The weather goes before the device because its textures are registered with that device's
    // driver.
    CWeatherManager::ManageInstance(true);
    if (device) device->drop();
    SoundTest::TearDown();
  }
};

}  // namespace

TEST_F(WeatherTest, TheAmbienceRowsAreTheSoundTablesOwn) {
  // The AMB ids are used as row numbers of the sound table, so a row inserted or moved there
  // without changing them would play another sound; this catches it.
  EXPECT_STREQ(Audio::AUDIO_ID_NAME[CWeatherManager::AMB_RAIN], "AMB_RAIN");
  EXPECT_STREQ(Audio::AUDIO_ID_NAME[CWeatherManager::AMB_SNOW], "AMB_SNOW");
}

TEST_F(WeatherTest, SettingTheWeatherClampsAndSwitchesTheAmbience) {
  EXPECT_FALSE(weather->m_isEnabled);
  EXPECT_EQ(weather->m_dropCount, 500);
  EXPECT_FLOAT_EQ(weather->m_fallSpeed, 2120);
  // The arguments are type, splash limit, drop count, wind angle in degrees and wind speed. 40
  // splashes are cut to 15 and 900 drops to 500, and the angle is stored in radians.
  weather->SetWeatherType(1, 40, 900, 90, 3);
  EXPECT_TRUE(weather->m_isEnabled);
  EXPECT_EQ(weather->m_maxDecals, 15);
  EXPECT_EQ(weather->m_dropCount, 500);
  EXPECT_FLOAT_EQ(weather->m_windAngle, 90 * 3.1415927f / 180);
  EXPECT_EQ(weather->m_windSpeed, 3);
  EXPECT_EQ(weather->m_dropHalfWidth, 3);
  frame();
  EXPECT_EQ(sound->IsSoundPlaying(CWeatherManager::AMB_RAIN, 0), 1);

  // Values below the limits are kept as given, here 4 splashes and 30 drops. Fall speed and drop
  // width come from the type: 500 and 25 for snow, against 2120 and 3 for rain.
  weather->SetWeatherType(2, 4, 30, 0, 5);
  EXPECT_FLOAT_EQ(weather->m_fallSpeed, 500);
  EXPECT_EQ(weather->m_dropHalfWidth, 25);
  EXPECT_EQ(weather->m_dropCount, 30);
  EXPECT_EQ(weather->m_maxDecals, 4);
  for (int i = 0; i < 10; ++i) frame();
  EXPECT_EQ(sound->IsSoundPlaying(CWeatherManager::AMB_SNOW, 0), 1);
  EXPECT_EQ(sound->IsSoundPlaying(CWeatherManager::AMB_RAIN, -1), 0);

  // Another type changes only the type.
  weather->SetWeatherType(7, 1, 1, 45, 1);
  EXPECT_EQ(weather->m_type, 7);
  // The count stays at the 30 of the snow call, although 1 was passed with type 7.
  EXPECT_EQ(weather->m_dropCount, 30);
  EXPECT_TRUE(weather->m_isEnabled);

  // Off: both ambiences stop and nothing moves; back on, the drops carry on from there.
  weather->SetWeatherType(2, 15, 500, 90, 3);
  weather->UpdateWeather(33, 0);
  const vector3df before = weather->m_drops[7].m_position;
  weather->SetWeatherType(0, 0, 0, 0, 0);
  EXPECT_FALSE(weather->m_isEnabled);
  // The zero count passed with type 0 is not taken over.
  EXPECT_EQ(weather->m_dropCount, 500);
  for (int i = 0; i < 10; ++i) frame();
  EXPECT_EQ(sound->IsSoundPlaying(CWeatherManager::AMB_SNOW, -1), 0);
  EXPECT_EQ(sound->IsSoundPlaying(CWeatherManager::AMB_RAIN, -1), 0);
  weather->UpdateWeather(33, 0);
  EXPECT_EQ(weather->m_drops[7].m_position, before);
  weather->SetWeatherType(1, 15, 500, 90, 3);
  EXPECT_EQ(weather->m_drops[7].m_position, before);
}

TEST_F(WeatherTest, SplashCountsAndLivesFollowSpeedAndFrameTime) {
  weather->SetWeatherType(1, 15, 500, 90, 3);
  // The rows fit one splash per 20 units of speed: 100 gives 5 and 300 gives 15. 900 would give 45
  // and is held at the limit of 15; standing still or reversing gives none.
  const struct {
    float speed;
    int decals;
  } speeds[] = {{0, 0}, {-50, 0}, {100, 5}, {300, 15}, {900, 15}};
  for (const auto& k : speeds) {
    weather->UpdateWeather(16, k.speed);
    EXPECT_EQ(weather->m_decalCount, k.decals) << k.speed;
  }
  // Splash life is lost in whole numbers, cut downwards, at about 10 per 33 of frame time in rain
  // and 6 per 33 in snow. Rain at 3 gives 0.91, so nothing, and at 4 gives 1.21, so 1; snow first
  // loses a level at 6.
  const struct {
    int type, dt, lost;
  } lives[] = {{1, 33, 10}, {2, 33, 6}, {1, 3, 0}, {2, 5, 0}, {2, 6, 1}, {1, 4, 1}};
  for (const auto& k : lives) {
    weather->SetWeatherType(k.type, 15, 500, 90, 3);
    // Starting from 100, no row's loss brings a splash near its end, so no rebirth disturbs the
    // difference. Speed 300 keeps all 15 splashes in use, index 3 among them.
    for (sWeatherDecal& d : weather->m_decals) d.m_life = 100;
    weather->UpdateWeather(k.dt, 300);
    EXPECT_EQ(weather->m_decals[3].m_life, 100 - k.lost) << k.type << " " << k.dt;
  }
  // A drop whose life equals the frame respawns; one with more life counts down.
  weather->m_drops[0].m_life = 40;
  weather->m_drops[1].m_life = 41;
  weather->UpdateWeather(40, 0);
  // A newborn drop has a life of at least 1200, which tells a rebirth from a countdown.
  EXPECT_GE(weather->m_drops[0].m_life, 1200);
  EXPECT_EQ(weather->m_drops[1].m_life, 1);
  // Wind along x at 3 units a frame.
  weather->SetWeatherType(1, 15, 500, 0, 3);
  // A life of 1 ends within the next frame, so the drop is born again under the new wind and its
  // drift must come from angle 0.
  weather->m_drops[2].m_life = 1;
  weather->UpdateWeather(16, 0);
  EXPECT_EQ(weather->m_drops[2].m_driftX, 3);
  EXPECT_EQ(weather->m_drops[2].m_driftZ, 0);
  const vector3df p = weather->m_drops[2].m_position;
  // The fall scales with frame time, 2120 * 10 / 1000 = 21.2, but the drift is added whole once
  // per update, so a frame of 10 still moves the drop by 3.
  weather->UpdateWeather(10, 0);
  EXPECT_FLOAT_EQ(weather->m_drops[2].m_position.X, p.X + 3);
  EXPECT_FLOAT_EQ(weather->m_drops[2].m_position.Y, p.Y - 21.2f);
  // Each drop owns three vertices, so vertex 8 is the last one of drop 2 (2 * 3 + 2). It lies 40
  // above the position before this step: the triangle is written first and the drop moved
  // afterwards.
  EXPECT_FLOAT_EQ(weather->m_dropVertices[8].m_position[1], p.Y + 40);
}

TEST_F(WeatherTest, SeededFramesAgreeWithTheModel) {
  for (const int type : {1, 2}) {
    // A fresh instance for each type keeps drops and splashes of the rain run out of the snow run;
    // the model starts from the same blank state.
    CWeatherManager::ManageInstance(true);
    weather = CWeatherManager::ManageInstance(false);
    weather->SetDevice(device);
    weather->SetWeatherType(type, 15, 420, 90, 3);
    CWeatherManager::SetRandomSeed(731);
    std::ostringstream out;
    // Nine significant digits bring a 32-bit float back exactly, so the model compares the true
    // values and not rounded ones.
    out.precision(9);
    const vector3df eye = camera->getAbsolutePosition(), target = camera->getTarget(), up = camera->getUpVector();
    out << "{\"seed\":731,\"type\":" << type << ",\"dropCount\":420,\"maxDecals\":15,\"fallSpeed\":"
        << weather->m_fallSpeed << ",\"halfWidth\":" << weather->m_dropHalfWidth << ",\"windAngle\":" << weather->m_windAngle
        << ",\"windSpeed\":3,\"screen\":[320,240],\"eye\":[" << eye.X << "," << eye.Y << "," << eye.Z << "],\"target\":["
        << target.X << "," << target.Y << "," << target.Z << "],\"up\":[" << up.X << "," << up.Y << "," << up.Z
        << "],\"frames\":[";
    // The long frames use up drop lives and force rebirths, which draw from the generator; the
    // speeds include zero and a negative one.
    const int dts[] = {33, 16, 700, 33, 1300, 5, 33, 2000, 16, 40, 33, 33, 90, 33, 16};
    const float speedsOf[] = {0, 100, 300, 50, 20, 400, 250, 0, 120, 300, 300, -10, 180, 260, 300};
    for (int f = 0; f < 15; ++f) {
      weather->UpdateWeather(dts[f], speedsOf[f]);
      // The seed after each frame shows the first frame in which the number or order of random
      // draws differs.
      out << (f ? "," : "") << "{\"dt\":" << dts[f] << ",\"speed\":" << speedsOf[f]
          << ",\"seedAfter\":" << CWeatherManager::GetRandomSeed() << ",\"decalCount\":" << weather->m_decalCount
          << ",\"drops\":[";
      for (int i = 0; i < 420; ++i) {
        const sWeatherDrop& d = weather->m_drops[i];
        out << (i ? "," : "") << "[" << d.m_position.X << "," << d.m_position.Y << "," << d.m_position.Z << ","
            << d.m_life << "," << int(d.m_driftX) << "," << int(d.m_driftZ) << "]";
      }
      out << "],\"decals\":[";
      // All 15 slots are written, whatever decalCount says, so slots out of use must agree as
      // well.
      for (int i = 0; i < 15; ++i) {
        const sWeatherDecal& d = weather->m_decals[i];
        out << (i ? "," : "") << "[" << d.m_x << "," << d.m_y << "," << d.m_life << "," << int(d.m_frame) << "]";
      }
      out << "]}";
    }
    out << "]}";
    const std::string path = folder.file("weather.json");
    // The temporary stream closes at the end of this statement, so the file is complete before
    // python reads it.
    std::ofstream(path) << out.str();
    EXPECT_EQ(kestrtest::runCommand("/usr/bin/python3 " KESTR_SOURCE_DIR
                                    "/tests/game/world/oracles/weather_model.py '" + path + "'"),
              0)
        << type;
  }
}

TEST_F(WeatherTest, RenderDrawsTheDropsInOneCallWithBatchingOff) {
  strova::video::IVideoDriver* driver = device->getVideoDriver();
  weather->InitWeather();  // no textures in this folder: the material keeps none
  ASSERT_TRUE(weather->m_dropMaterial);
  EXPECT_FALSE(weather->m_rainDropTexture);
  EXPECT_FALSE(weather->m_rainDecalTexture);
  weather->SetWeatherType(1, 15, 120, 90, 3);
  weather->UpdateWeather(33, 300);
  // Batching is switched on beforehand so that the check after Render can tell whether the option
  // was put back.
  driver->setOption(strova::video::IVideoDriver::EVDO_BATCHING, true);
  driver->beginScene();
  weather->Render();
  // One non-indexed triangle list over the refilled buffer, with the drop material.
  EXPECT_EQ(weather->m_dropPrimitives.IndexCount, 360u);
  EXPECT_EQ(weather->m_dropPrimitives.PrimitiveType, strova::video::EPT_TRIANGLES);
  EXPECT_FALSE(weather->m_dropPrimitives.IndexBuffer);
  // 120 drops of three vertices each make 360, so the stream covers only the drops in use and not
  // the full 500.
  EXPECT_EQ(weather->m_dropStreams->getVertexCount(), 360u);
  EXPECT_EQ(driver->getCurrentMaterial(), weather->m_dropMaterial.get());
  EXPECT_TRUE(driver->getOptions() & strova::video::IVideoDriver::EVDO_BATCHING);
  const strova::video::SVertexStream& positions = *weather->m_dropStreams->getStreams();
  EXPECT_EQ(positions.Stride, 20u);
  const void* bytes = positions.Buffer->map(strova::video::EBRMA_READ);
  ASSERT_NE(bytes, nullptr);
  // The buffer must hold the same bytes that UpdateWeather left in m_dropVertices, in the same
  // interleaved layout.
  EXPECT_EQ(std::memcmp(bytes, weather->m_dropVertices, 360 * sizeof(sWeatherVertex)), 0);
  positions.Buffer->unmap();
  driver->endScene();
}

TEST_F(WeatherTest, InitLoadsTheTexturesWithoutMipmapsAndTheDestructorRemovesThem) {
  for (const kestrtest::SWeatherTexture& t : kestrtest::weatherTextures()) folder.write(t.Name, t.Bytes);
  strova::video::IVideoDriver* driver = device->getVideoDriver();
  // With mipmaps on beforehand, a texture with a single level shows that InitWeather turns the
  // option off while loading, and the later check that it turns it on again.
  driver->setOption(strova::video::IVideoDriver::EVDO_MIPMAPS, true);
  weather->InitWeather();
  ASSERT_TRUE(weather->m_rainDropTexture);
  // The strips are 128 x 32: a driver without non-square textures leaves them empty.
  const bool strips = driver->getCapabilities() & strova::video::IVideoDriver::EVDC_NON_SQUARE_TEXTURES;
  EXPECT_EQ(bool(weather->m_rainDecalTexture), strips);
  EXPECT_EQ(bool(weather->m_snowDecalTexture), strips);
  const unsigned loaded = strips ? 3 : 1;
  EXPECT_EQ(weather->m_rainDropTexture->getMipmapCount(), 1u);
  EXPECT_TRUE(driver->getOptions() & strova::video::IVideoDriver::EVDO_MIPMAPS);
  // A plain pointer serves for the identity check and holds no reference that could keep the
  // texture alive past the weather.
  const strova::video::ITexture* drop = weather->m_rainDropTexture.get();
  weather->InitWeather();  // each step skipped: the same objects
  EXPECT_EQ(weather->m_rainDropTexture.get(), drop);
  strova::video::CTextureManager* textures = driver->getTextureManager();
  const unsigned short before = textures->getTextureCount();
  CWeatherManager::ManageInstance(true);
  // The instance is gone, so the fixture's pointer would dangle; TearDown goes through
  // ManageInstance and does not use it.
  weather = nullptr;
  EXPECT_EQ(textures->getTextureCount(), before - loaded);
}
