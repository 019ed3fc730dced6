// The options page over the landed sound manager with its audio test sink: the feedback
// sounds played or not and their gains, the volumes, the profile and its save, and the
// race branch's camera preset move over a camera double of the scene.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "../../game/sound/SoundTestSupport.h"
#include "SCreationParameters.h"
#include "game/camera/Camera.h"
#include "game/profile/PlayerProfile.h"
#include "game/profile/ProfileManager.h"
#include "game/race/GS_Race.h"
#include "menu/FlashDataBase.h"
#include "menu/pages/GP_Option.h"
#include "platform/hub/Game.h"
#include "platform/hub/HudControls.h"
#include "platform/state/StateStack.h"
#include "support/game/CameraScene.h"

using namespace kestrtest;

namespace {

class OptionsPageTest : public SoundTest {
 protected:
  void SetUp() override {
    SoundTest::SetUp();
    Game::SetDeviceParametersHook([](strova::SCreationParameters& p) { p.driverType = strova::video::EDT_NULL; });
    Game::CreateGame();
    for (int id : {602, 53, 123, 630}) writeSound(id, 22050);
    sound = makeManager();
    ProfileManager* profiles = Game::GetProfileManager();
    profiles->m_currentSlot = ProfileManager::PROFILE_MAIN;
    profile = profiles->GetCurrentProfile();
    profile->Init(false);
  }
  void TearDown() override {
    Game::GetStateStack()->PopAllStates();
    GameResetForTests();
    Game::SetDeviceParametersHook(nullptr);
    SoundTest::TearDown();
  }
  // The data base as the movie leaves it: the five volumes and the other options.
  void movie(double master, double music, double sfx, double engine, double coDriver, int control = 0, int camera = 0) {
    FlashDataBase* db = Game::GetFlashDB();
    const double volumes[5] = {master, music, sfx, engine, coDriver};
    for (int label = 1; label <= 5; ++label) db->WriteToDB<double>(label, volumes[label - 1]);
    db->WriteToDB<int>(43, control);
    db->WriteToDB<int>(55, camera);
    db->WriteToDB<double>(44, 0.75);
    db->WriteToDB<bool>(57, true);
    db->WriteToDB<bool>(37, true);
  }
  bool playing(int id) { return sound->IsSoundPlaying(id, -1) != 0; }
  int emitters(int id) {
    wum::DataHandle data = sound->GetWumDataHandle(id);
    wum::EmitterHandle list[10];
    return wum::WumEngine::GetWumEngine()->GetEmitterHandles(data, list, 10);
  }
  float gainOf(int id) {
    pass();
    wum::DataHandle data = sound->GetWumDataHandle(id);
    wum::EmitterHandle emitters[10];
    wum::WumEngine* engine = wum::WumEngine::GetWumEngine();
    return engine->GetEmitterHandles(data, emitters, 10) > 0 ? engine->GetGain(emitters[0]) : -1.0f;
  }
  SoundManager* sound = nullptr;
  PlayerProfile* profile = nullptr;
};

}  // namespace

TEST_F(OptionsPageTest, InitOptionsCopiesTheProfileIntoTheDataBase) {
  profile->m_masterVolume = 80;
  profile->m_musicVolume = 60;
  profile->m_effectsVolume = 40;
  profile->m_engineVolume = 30;
  profile->m_coDriverVolume = 20;
  profile->SetUnitUsed(1);
  profile->SetCameraUsed(2);
  profile->SetControlTypeUsed(3);
  profile->SetControlSensitivity(0.25f);
  profile->m_minimapShown = 0;
  GP_Option::InitOptions(19);
  FlashDataBase* db = Game::GetFlashDB();
  const double expected[][2] = {{1, 80}, {2, 60}, {3, 40}, {4, 30}, {5, 20}, {55, 2}, {43, 3}, {44, 0.25}};
  for (const auto& e : expected) EXPECT_DOUBLE_EQ(db->ReadFromDBDouble(static_cast<int>(e[0])), e[1]) << e[0];
  EXPECT_TRUE(db->ReadFromDBBool(57));
  EXPECT_FALSE(db->ReadFromDBBool(37));
}

TEST_F(OptionsPageTest, AVolumeChangeAboveHalfAPointPlaysItsFeedbackSoundAtItsGain) {
  sound->SetVolume(2, 0.5f);
  sound->SetVolume(4, 0.5f);
  sound->SetVolume(3, 0.5f);
  profile->m_musicVolume = 70;
  // Effects by 0.5 exactly, the engine by 20, the co-driver by 0.4; music unchanged.
  movie(100, 70, 50.5, 70, 49.6);
  GP_Option::SetOptionsFromFlash();
  EXPECT_FALSE(playing(53)) << "a change of at most 0.5 plays nothing";
  EXPECT_FALSE(playing(123));
  EXPECT_FALSE(playing(602)) << "the music volume did not change";
  ASSERT_TRUE(playing(630));
  // The feedback play is kept so that its gain can be set (a plain play answers no
  // instance, and the engine sound would sound at full gain).
  // The engine reports the gain with the group's and the master's.
  EXPECT_NEAR(gainOf(630), 0.4f * sound->GetVolume(4) * sound->GetMasterVolume(), 1e-5);
  EXPECT_NEAR(sound->GetVolume(2), 0.505f, 1e-6);
  EXPECT_NEAR(sound->GetVolume(4), 0.70f, 1e-6);
  EXPECT_NEAR(sound->GetVolume(3), 0.496f, 1e-6);
  movie(100, 70, 90, 70, 10);
  GP_Option::SetOptionsFromFlash();
  ASSERT_TRUE(playing(53));
  EXPECT_NEAR(gainOf(53), 1.0f * sound->GetVolume(2) * sound->GetMasterVolume(), 1e-5);
  EXPECT_TRUE(playing(123));
  // The profile took everything and was saved.
  EXPECT_FLOAT_EQ(profile->m_effectsVolume, 90);
  EXPECT_EQ(profile->GetUnitUsed(), 1);
  EXPECT_FLOAT_EQ(profile->GetControlSensitivity(), 0.75f);
  EXPECT_EQ(profile->m_minimapShown, 1);
}

TEST_F(OptionsPageTest, TheOptionsMusicGivesNoExtraFeedbackAndStaysLoadedOnLeaving) {
  sound->SetMusicTrack(602);
  sound->SetVolume(1, 0.2f);
  profile->m_musicVolume = 20;
  movie(100, 80, 50, 50, 50);
  GP_Option::SetOptionsFromFlash();
  EXPECT_NEAR(sound->GetVolume(1), 0.8f, 1e-6);
  EXPECT_EQ(emitters(602), 1) << "no feedback play of the track already playing as music";
  ASSERT_TRUE(playing(630));
  GP_Option::StopOptionSounds();
  for (int i = 0; i < 5; ++i) pass(0.1f);
  EXPECT_TRUE(playing(602)) << "602 is the current track: it stays";
  EXPECT_FALSE(playing(630));
  sound->SetMusicTrack(-1);
  sound->SetVolume(1, 0.2f);
  profile->m_musicVolume = 20;
  movie(100, 80, 50, 50, 50);
  GP_Option::SetOptionsFromFlash();
  EXPECT_TRUE(playing(602)) << "the music feedback when another track is current";
  GP_Option::StopOptionSounds();
  for (int i = 0; i < 5; ++i) pass(0.1f);
  EXPECT_FALSE(playing(602));
}

TEST_F(OptionsPageTest, TheRaceMovesTheCameraPresetAndTheMenusLeaveItAlone) {
  Camera camera(nullptr);
  // A scene without cars: the camera finds none in it.
  kestrtest::CameraScene scene(&camera);
  Game::SetScene(&scene);
  movie(100, 50, 50, 50, 50, 0, 1);
  GP_Option::SetOptionsFromFlash();
  EXPECT_EQ(camera.m_presetIndex, 3) << "in the front end the camera is untouched";
  // The race before its scene has cars: no player car, its catalogue column 0.
  GS_Race raceState;
  Game::GetStateStack()->PushState(&raceState);
  // Camera type 2 with a car whose field 13 is 0: preset 4, blended over 1000 ms.
  movie(100, 50, 50, 50, 50, 0, 2);
  GP_Option::SetOptionsFromFlash();
  EXPECT_EQ(camera.m_presetIndex, 4);
  EXPECT_EQ(camera.m_blendDuration, 1000);
  EXPECT_TRUE(camera.m_blendRunning);
  Game::GetStateStack()->PopAllStates();
  Game::SetScene(nullptr);
}

TEST_F(OptionsPageTest, ANewControlTypeResetsTheControlLayoutOnce) {
  // The reset stores the controls' current positions (no HUD movie: nothing moves).
  const std::vector<sHudCustom> kept(aHUD_CUSTOM, aHUD_CUSTOM + HUD_CUSTOM_COUNT);
  auto forget = [this] {
    for (auto& position : profile->m_controlPositions) position[0] = position[1] = -5;
  };
  for (int i = 0; i < HUD_CUSTOM_COUNT; ++i) {
    aHUD_CUSTOM[i].currentX = 10.0f + i;
    aHUD_CUSTOM[i].currentY = 20.0f + i;
  }
  forget();
  profile->SetControlTypeUsed(0);
  movie(100, 50, 50, 50, 50, 2);
  GP_Option::SetOptionsFromFlash();
  for (int i = 0; i < HUD_CUSTOM_COUNT; ++i) {
    EXPECT_EQ(profile->m_controlPositions[i][0], 10.0f + i) << i;
    EXPECT_EQ(profile->m_controlPositions[i][1], 20.0f + i) << i;
  }
  EXPECT_EQ(profile->m_controlPositions[HUD_CUSTOM_COUNT][0], -5.0f) << "only the movable controls";
  EXPECT_EQ(profile->GetControlTypeUsed(), 2);
  forget();
  GP_Option::SetOptionsFromFlash();
  EXPECT_EQ(profile->m_controlPositions[0][0], -5.0f) << "the same type again resets nothing";
  std::copy(kept.begin(), kept.end(), aHUD_CUSTOM);
}
