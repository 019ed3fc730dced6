// The colour ramp's states and weights, adrenaline mode's switching with its sound, and
// the scene light the cars tint and darken (truncation and clamping).
#include <gtest/gtest.h>

#include "../sound/SoundTestSupport.h"
#include "game/scene/MaterialEffectManager.h"
#include "game/scene/TrackScene.h"
#include "game/scene/TrackEffects.h"
#include "platform/hub/DeviceConfig.h"
#include "scene/nodes/CLightSceneNode.h"
#include "support/WmnWriter.h"

namespace {

TEST(MaterialEffectManager, ConstructionAndColourConversion) {
  MaterialEffectManager effects;
  EXPECT_FLOAT_EQ(effects.m_color1.X, 255.0f);
  EXPECT_EQ(effects.m_rampUpTime, 200);
  EXPECT_EQ(effects.m_rampDownTime, 1400);
  EXPECT_EQ(effects.m_phaseLength, 200);
  EXPECT_FALSE(effects.m_isActive);
  // The packed value is read as 0xRRGGBB: 0x00, 0xc0 = 192 and 0xff become red, green and blue
  // over 255. It carries no alpha, so W is 1.
  const MaterialEffectManager::Colour c = MaterialEffectManager::ConvertRGBInt2Vector4df(0x00c0ff);
  EXPECT_FLOAT_EQ(c.X, 0.0f);
  EXPECT_FLOAT_EQ(c.Y, 192 / 255.0f);
  EXPECT_FLOAT_EQ(c.Z, 1.0f);
  EXPECT_FLOAT_EQ(c.W, 1.0f);
}

TEST(MaterialEffectManager, ATakedownReachesFullStrengthInOneFrameAndClearsInTheNext) {
  MaterialEffectManager effects;
  effects.StartEffect(1, 1, 0xff8000u, 0xff8000u, 0xff8000u);
  // The frame is longer than the 1 ms ramp, so the phase time stops at the phase length, giving a
  // weight of 1 / 1 and not 16 / 1.
  effects.UpdateEffect(16);
  EXPECT_FLOAT_EQ(effects.Weight(), 1.0f);
  EXPECT_EQ(effects.m_phaseTime, 1);
  effects.UpdateEffect(16);  // holding: nothing moves
  EXPECT_EQ(effects.m_phaseTime, 1);
  effects.StopEffect();
  // The way down is held at its end too: 1 - 16 gives 0, not -15, so the weight can't go negative.
  effects.UpdateEffect(16);
  EXPECT_EQ(effects.m_phaseTime, 0);
  EXPECT_EQ(effects.m_phaseLength, 1);
}

TEST(MaterialEffectManager, AStopDuringTheFadeInFallsBackAtTheFadeInRate) {
  MaterialEffectManager effects;
  effects.StartEffect(200, 1400, 0x00c0ffu, 0x00c0ffu, 0x00c0ffu);
  effects.UpdateEffect(100);
  EXPECT_FLOAT_EQ(effects.Weight(), 0.5f);
  effects.StopEffect();
  // The phase keeps its 200 ms length after the stop: 100 - 50 leaves 50, and 50 / 200 is 0.25.
  // Going over to the 1400 ms ramp here would make the strength jump.
  effects.UpdateEffect(50);
  EXPECT_FLOAT_EQ(effects.Weight(), 0.25f);
  effects.UpdateEffect(50);
  EXPECT_EQ(effects.m_phaseTime, 0);
  // A restart while fading out begins from nothing.
  effects.StartEffect(200, 1400, 0x00c0ffu, 0x00c0ffu, 0x00c0ffu);
  effects.UpdateEffect(200);
  // Once the fade-in is complete the phase time already stands at the fade-out's length, from
  // which a stop counts down.
  EXPECT_EQ(effects.m_phaseTime, 1400);
  effects.StopEffect();
  effects.UpdateEffect(700);
  // The fade-out still has 700 of its 1400 ms left here; the restart drops them and takes the new
  // ramp's length at once.
  effects.StartEffect(1, 1, 0xff0000u, 0xff0000u, 0xff0000u);
  EXPECT_EQ(effects.m_phaseTime, 0);
  EXPECT_EQ(effects.m_phaseLength, 1);
}

// Ramps of 0 ms are taken as 1 ms: the first frame is full strength, not 0 / 0.
TEST(MaterialEffectManager, ZeroRampsAreOneMillisecond) {
  MaterialEffectManager effects;
  effects.StartEffect(0, 0, 0xff0000u, 0xff0000u, 0xff0000u);
  EXPECT_EQ(effects.m_rampUpTime, 1);
  EXPECT_EQ(effects.m_rampDownTime, 1);
  effects.UpdateEffect(16);
  EXPECT_EQ(effects.m_phaseLength, 1);
  EXPECT_FLOAT_EQ(effects.Weight(), 1.0f);
  // The setters apply the same lower limit by themselves, to negative lengths as well.
  effects.SetRampUpTime(0);
  effects.SetRampDownTime(-5);
  EXPECT_EQ(effects.m_rampUpTime, 1);
  EXPECT_EQ(effects.m_rampDownTime, 1);
}

// Keeps a raw pointer for each swap, in order, to count and compare; it holds no reference to the
// textures.
struct TrailSwaps : TrackEffects {
  std::vector<strova::video::ITexture*> textures;
  void SwapTrailTexture(const TrackScene::TexturePtr& texture) override { textures.push_back(texture.get()); }
};

class TrackSceneEffectsTest : public kestrtest::SoundTest {
 protected:
  void SetUp() override {
    SoundTest::SetUp();
    const std::vector<int16_t> tone = kestrtest::toneSamples(44100, 1, 330.0, 22050, 8000.0);
    folder.write(std::string("Audio/") + Audio::AUDIO_FILENAME[59],
                 kestrtest::writeWmn(kestrtest::simpleWmn({tone}, 1, 22050)));
    sound = makeManager();
    scene = new TrackScene(0);
    // The fixture keeps its own reference to the light until TearDown; the scene is only pointed
    // at it.
    light = new strova::scene::CLightSceneNode(0, strova::core::vector3df(), strova::video::SColorf(1, 1, 1), 100.0f);
    scene->m_sunLight = light;
    TrackScene::SetEffects(&swaps);
  }
  void TearDown() override {
    // Cleared before the light is dropped, so that the scene's destructor meets null and not a
    // released light. The static effects pointer is reset as well, since swaps goes away with the
    // fixture.
    scene->m_sunLight = nullptr;
    light->drop();
    delete scene;
    TrackScene::SetEffects(nullptr);
    TrackScene::SetRace(nullptr);
    SoundTest::TearDown();
  }
  const strova::video::CLight& data() { return *light->getLight(); }

  SoundManager* sound = nullptr;
  TrackScene* scene = nullptr;
  strova::scene::CLightSceneNode* light = nullptr;
  TrailSwaps swaps;
};

TEST_F(TrackSceneEffectsTest, AdrenalineTwiceStartsOnceAndPlaysTheHyperSpeedSoundOnce) {
  DeviceConfig::s_useAdrenalineNitro = true;
  scene->SetAdrenalineModeActivated(true, true);
  scene->SetAdrenalineModeActivated(true, true);
  frame();
  EXPECT_EQ(scene->m_adrenalineCount, 1);
  EXPECT_TRUE(scene->m_materialEffects.m_isActive);
  EXPECT_EQ(scene->m_materialEffects.m_rampDownTime, 1400);
  wum::DataHandle data = sound->GetWumDataHandle(59);
  // Room for four handles, so that a sound started twice would be counted as 2 and not cut off at
  // 1.
  wum::EmitterHandle handles[4];
  EXPECT_EQ(wum::WumEngine::GetWumEngine()->GetEmitterHandles(data, handles, 4), 1);
  ASSERT_EQ(swaps.textures.size(), 1u);
  EXPECT_EQ(swaps.textures[0], scene->m_trailTextures[2].get());
  scene->SetAdrenalineModeActivated(false, true);
  EXPECT_FALSE(scene->m_materialEffects.m_isActive);
  EXPECT_EQ(swaps.textures.size(), 2u);
  for (int i = 0; i < 60; ++i) frame();  // the 1400 ms fade-out
  EXPECT_EQ(sound->IsSoundPlaying(59, -1), 0);
  // A switch that does not count leaves the count.
  DeviceConfig::s_useAdrenalineNitro = false;
  scene->SetAdrenalineModeActivated(true, false);
  EXPECT_EQ(scene->m_adrenalineCount, 1);
  EXPECT_EQ(swaps.textures.size(), 2u);
}

TEST_F(TrackSceneEffectsTest, LightColourTruncatesAndClampsEachChannel) {
  scene->m_ambientColor = strova::video::SColor(200, 100, 10, 255);
  scene->m_diffuseColor = strova::video::SColor(200, 100, 51, 255);
  scene->m_specularColor = strova::video::SColor(40, 80, 120, 255);
  // The factor alone scales the ambient colour (green 2 x 100 = 200), the diffuse colour takes
  // factor and tint, and the specular green is the tint's own 128 instead of the stored 80.
  scene->SetLightColor(strova::video::SColor(255, 128, 0, 255), 2.0f);
  EXPECT_FLOAT_EQ(data().AmbientColor.r, 1.0f);  // 2 x 200 clamped to 255
  EXPECT_FLOAT_EQ(data().AmbientColor.g, 200 / 255.0f);
  EXPECT_FLOAT_EQ(data().AmbientColor.b, 20 / 255.0f);
  EXPECT_FLOAT_EQ(data().DiffuseColor.r, 1.0f);
  EXPECT_FLOAT_EQ(data().DiffuseColor.g, 100 / 255.0f);  // 128 / 255 x 200 = 100.39
  EXPECT_FLOAT_EQ(data().DiffuseColor.b, 0.0f);
  EXPECT_FLOAT_EQ(data().SpecularColor.g, 128 / 255.0f);
  // Works from the stored colours, not from the tinted light: ambient red is 0.5 x 200 = 100,
  // where the clamped 255 would give 127. The second factor goes to the specular colour, 3 x 120 =
  // 360.
  scene->SetCarInShadow(true, 0.5f, 3.0f);
  EXPECT_TRUE(scene->m_isCarInShadow);
  EXPECT_FLOAT_EQ(data().AmbientColor.r, 100 / 255.0f);
  EXPECT_FLOAT_EQ(data().DiffuseColor.b, 25 / 255.0f);  // 25.5 truncated
  EXPECT_FLOAT_EQ(data().SpecularColor.b, 1.0f);        // 360 clamped
  // Leaving the shadow ignores both factors and brings back the stored colours; with 0.1 applied,
  // ambient blue would be 1 and not 10.
  scene->SetCarInShadow(false, 0.1f, 9.0f);
  EXPECT_FALSE(scene->m_isCarInShadow);
  EXPECT_FLOAT_EQ(data().AmbientColor.b, 10 / 255.0f);
  EXPECT_FLOAT_EQ(data().DiffuseColor.b, 51 / 255.0f);
  EXPECT_FLOAT_EQ(data().SpecularColor.r, 40 / 255.0f);
  EXPECT_FLOAT_EQ(data().SpecularColor.a, 1.0f);
}

}  // namespace
