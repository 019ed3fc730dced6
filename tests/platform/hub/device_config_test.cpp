/*
 * Checks how a device type becomes the settings the game reads. SetupGameForDevice picks the type
 * from the driver type, fills the DeviceConfig statics from that type's table row and sets the
 * low-resolution flags from the screen size. Driver type and screen size must therefore be set
 * before the call. The statics are shared state, so the tests that read defaults or run the setup
 * repeatedly depend on a reset beforehand.
 */
#include <gtest/gtest.h>

#include "../state/HubDoubles.h"

using namespace kestrtest;

namespace {

class DeviceConfigTest : public HubFixture {
 protected:
  // The size of the driver's current render target (the screen framebuffer).
  void setScreen(int width, int height) {
    video->getFramebufferScreen()->setSize(strova::core::dimension2d<int>(width, height));
  }
};

}  // namespace

// The device table as the game ships it, one row per type.
TEST(DeviceConfigTable, ElevenRows) {
  // The fields stand in the order of the initialisers below, so a column moved here must move in
  // every row. The letter in lod picks one of two lists of three LOD values, since the types share
  // just those two.
  struct Row {
    int menu, race, def;
    bool interior, lowEnd, garage, morph, sounds;
    float farClip, particles, crash, factor;
    int audio, skid, nitro;
    char lod;
  } expected[] = {
      {3, 2, 2, false, true, false, false, false, 70000, 0.5f, 1.0f, -1, 2, 16, 5, 'A'},
      {3, 2, 2, false, true, false, false, false, 70000, 0.5f, 2.0f, -1, 2, 16, 5, 'A'},
      {3, 3, 3, true, false, true, true, false, 150000, 1.0f, 1.0f, -1, 2, 24, 6, 'B'},
      {3, 3, 3, true, false, true, true, false, 140000, 0.7f, 1.0f, 0.4f, 1, 24, 6, 'B'},
      {3, 3, 3, true, false, true, false, true, 150000, 1.0f, 1.0f, -1, 3, 24, 6, 'B'},
      {3, 2, 2, false, true, false, false, false, 70000, 0.5f, 1.0f, -1, 2, 16, 5, 'A'},
      {3, 2, 2, false, true, false, false, false, 70000, 0.5f, 1.0f, -1, 2, 16, 5, 'A'},
      {3, 3, 3, true, false, true, true, true, 150000, 1.0f, 1.0f, -1, 3, 24, 6, 'B'},
      {3, 3, 3, true, false, true, true, true, 150000, 1.0f, 1.0f, -1, 3, 24, 6, 'B'},
      {3, 3, 3, true, false, true, true, true, 150000, 1.0f, 1.0f, 0.4f, 3, 24, 6, 'B'},
      {3, 3, 3, true, false, true, true, true, 150000, 1.0f, 1.0f, -1, 3, 24, 6, 'B'},
  };
  const float lodA[3] = {225000000, 15000000, 7500000}, lodB[3] = {225000000, 27500000, 15000000};
  // The index also runs through expected, so a type added to DEVICE_TYPE_COUNT needs its own row
  // above before this loop may reach it.
  for (int type = 0; type < DeviceConfig::DEVICE_TYPE_COUNT; ++type) {
    const DeviceConfigRow& r = DeviceConfig::aDeviceTable[type];
    const Row& e = expected[type];
    // The same checks run for each type, so the trace is what tells which row failed.
    SCOPED_TRACE("type " + std::to_string(type));
    EXPECT_EQ(e.menu, r.menuCarLOD);
    EXPECT_EQ(e.race, r.gameplayCarLOD);
    EXPECT_EQ(e.def, r.defaultCarLOD);
    EXPECT_EQ(e.interior, r.drawInterior);
    EXPECT_EQ(e.lowEnd, r.lowResPlatform);
    EXPECT_EQ(e.garage, r.garageReflection);
    EXPECT_EQ(e.morph, r.carMorphMesh);
    EXPECT_EQ(e.sounds, r.fullSounds);
    // Floats are compared exactly: the table must hold the very float the literal above gives,
    // such as 0.7f for type 3's particles.
    EXPECT_EQ(e.farClip, r.farClip);
    EXPECT_EQ(e.particles, r.particleMultiplier);
    EXPECT_EQ(e.crash, r.crashAmplitude);
    // Only types 3 and 9 hold 0.4f here; the others hold -1.
    EXPECT_EQ(e.factor, r.factorLOD);
    EXPECT_EQ(e.audio, r.raceCarAudio);
    EXPECT_EQ(e.skid, r.skidMarksTrailLength);
    EXPECT_EQ(e.nitro, r.nitroTrailLength);
    const float* lod = e.lod == 'A' ? lodA : lodB;
    for (int i = 0; i < 3; ++i) EXPECT_EQ(lod[i], DeviceConfig::aLODTable[type][i]);
  }
}

TEST_F(DeviceConfigTest, BeforeSetup) {
  EXPECT_EQ(-1, DeviceConfig::s_DeviceType);
  // Type -1 has no table row, and the getter answers -1.0f for it, the same value that row 2
  // holds.
  EXPECT_EQ(-1.0f, DeviceConfig::GetDeviceFactorLOD());
  EXPECT_EQ(3, DeviceConfig::s_GameplayCarLOD);
  EXPECT_TRUE(DeviceConfig::s_useMeshShadow);
  EXPECT_EQ(100000.0f, DeviceConfig::s_GameplayFarClip);
  EXPECT_EQ(0.6f, DeviceConfig::s_GameplayFactorLOD);
  EXPECT_TRUE(AppStatics::m_TextureHashnameUpper);
}

TEST_F(DeviceConfigTest, OpenGLES2DriverSelectsTypeTwo) {
  Application::m_DriverType = 1;
  DeviceConfig::SetupGameForDevice();
  EXPECT_EQ(2, DeviceConfig::s_DeviceType);
  // The chosen type is stored twice, in DeviceConfig and in the game object, and the two must
  // agree.
  EXPECT_EQ(2, game->m_deviceType);
  EXPECT_EQ(3, DeviceConfig::s_GameplayCarLOD);
  EXPECT_TRUE(DeviceConfig::s_DrawInteriorIngameplay);
  EXPECT_TRUE(DeviceConfig::s_useGarageReflection);
  // This is row 2's value; before the setup the static holds 100000.
  EXPECT_EQ(150000.0f, DeviceConfig::s_GameplayFarClip);
  EXPECT_EQ(2, DeviceConfig::s_nbRaceCarAudio);
  EXPECT_EQ(24, DeviceConfig::s_skidMarksTrailLength);
  EXPECT_EQ(6, DeviceConfig::s_nitroTrailLength);
  // Starts out true, as BeforeSetup shows, so the setup has to turn it off.
  EXPECT_FALSE(DeviceConfig::s_useMeshShadow);
  EXPECT_TRUE(DeviceConfig::s_useAdrenalineNitro);
  EXPECT_FALSE(DeviceConfig::s_useAIParticules);
  EXPECT_TRUE(DeviceConfig::s_usePlayerParticules);
  EXPECT_EQ(0.9f, DeviceConfig::s_renderTargetScreenRatio);
  EXPECT_EQ(-1.0f, DeviceConfig::GetDeviceFactorLOD());
}

TEST_F(DeviceConfigTest, OtherDriversSelectTypeOne) {
  Application::m_DriverType = 0;
  DeviceConfig::SetupGameForDevice();
  EXPECT_EQ(1, DeviceConfig::s_DeviceType);
  EXPECT_EQ(2, DeviceConfig::s_GameplayCarLOD);
  EXPECT_FALSE(DeviceConfig::s_DrawInteriorIngameplay);
  // Rows 0, 5 and 6 match row 1 in every column but this one, where they hold 1.0f, so this check
  // proves that type 1's own row was used.
  EXPECT_EQ(2.0f, DeviceConfig::s_crashAmplitudeModifier);
  EXPECT_EQ(70000.0f, DeviceConfig::s_GameplayFarClip);
  EXPECT_EQ(0.5f, DeviceConfig::s_carParticleMultiplier);
  // The platform flag comes from the table row, while s_isLowResScreen follows the screen size.
  EXPECT_TRUE(DeviceConfig::s_isLowResPlatform);
  // The type is changed without a new setup: the getter looks up the row on each call, and row 3
  // holds 0.4f.
  DeviceConfig::s_DeviceType = 3;
  EXPECT_EQ(0.4f, DeviceConfig::GetDeviceFactorLOD());
}

TEST_F(DeviceConfigTest, SmallScreensAreLowResolutionAndCheckMipmaps) {
  // Both sides count, and the limits are inclusive: 480 x 320 is still low resolution, while one
  // more pixel either way, 481 x 320 or 480 x 321, is not.
  struct Case {
    int width, height;
    bool lowRes;
  } cases[] = {{480, 320, true}, {481, 320, false}, {480, 321, false}, {320, 240, true}, {1280, 720, false}};
  for (const Case& c : cases) {
    // Without the resets a flag set by the 480 x 320 case could carry over and hide a wrong answer
    // for 481 x 320.
    DeviceConfig::ResetForTests();
    AppStatics::ResetForTests();
    setScreen(c.width, c.height);
    DeviceConfig::SetupGameForDevice();
    EXPECT_EQ(c.lowRes, DeviceConfig::s_isLowResScreen) << c.width << "x" << c.height;
    EXPECT_EQ(c.lowRes, AppStatics::m_CheckForMipmap) << c.width << "x" << c.height;
  }
}
