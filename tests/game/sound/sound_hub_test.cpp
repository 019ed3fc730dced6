// The sound manager inside the hub: the hub makes and deletes it, 3D sounds are placed in
// the game camera's frame (a camera over an engine node placed by the test) and the frame loop starts
// the next race track when one ends.
#include <gtest/gtest.h>

#include "SCreationParameters.h"
#include "SoundTestSupport.h"
#include "platform/hub/Game.h"
#include "support/game/CameraScene.h"

namespace {

using V = strova::core::vector3d<float>;

class SoundHubTest : public kestrtest::SoundTest {
 protected:
  void SetUp() override {
    SoundTest::SetUp();
    Game::SetDeviceParametersHook([](strova::SCreationParameters& p) { p.driverType = strova::video::EDT_NULL; });
  }
  void TearDown() override {
    if (Game::s_pInstance) Game::s_pInstance->SetScene(nullptr);
    GameResetForTests();
    Game::SetDeviceParametersHook(nullptr);
    SoundTest::TearDown();
  }
  SoundManager* startHub() {
    Game::CreateGame();
    EXPECT_NE(Game::s_pInstance, nullptr);
    SoundManager* sound = Game::GetSoundManager();
    EXPECT_EQ(sound, SoundManager::PeekInstance());
    sound->Shutdown();  // the tests run the passes
    internal = wum::WumEngineInternal::Get();
    driver = static_cast<wum::DriverAndroid*>(internal->GetDriver());
    sound->Init();
    Game::s_pInstance->SetScene(&view.scene);
    return sound;
  }
  kestrtest::CameraView view;
};

TEST_F(SoundHubTest, TheHubMakesAndDeletesTheSoundManager) {
  startHub();
  ASSERT_NE(SoundManager::PeekInstance(), nullptr);
  Game::s_pInstance->SetScene(nullptr);  // the view's scene is the test's own
  Game::DestroyGame();
  EXPECT_EQ(SoundManager::PeekInstance(), nullptr);
}

TEST_F(SoundHubTest, PositionsAreSideUpAndForwardDistancesFromTheCamera) {
  SoundManager* sound = startHub();
  view.Look(V(10, 5, 0), V(10, 5, 20), V(0, 2, 0));  // looking along +Z
  const struct {
    V world;
    V relative;
  } cases[] = {
      {V(10, 5, 7), V(0, 0, 7)},
      {V(10, 8, 0), V(0, 3, 0)},
      {V(6, 5, 0), V(4, 0, 0)},  // the side axis is forward x up
      {V(14, 5, -2), V(-4, 0, -2)},
  };
  for (const auto& c : cases) {
    const V r = sound->GetRelativeToListener(c.world);
    EXPECT_NEAR(r.X, c.relative.X, 1e-5);
    EXPECT_NEAR(r.Y, c.relative.Y, 1e-5);
    EXPECT_NEAR(r.Z, c.relative.Z, 1e-5);
  }
  // A camera looking at its own position, or none at all, gives the listener's place.
  view.Look(V(10, 5, 0), V(10, 5, 0), V(0, 2, 0));
  V r = sound->GetRelativeToListener(V(1, 2, 3));
  EXPECT_EQ(r.X + r.Y + r.Z, 0.0f);
  view.Look(V(10, 5, 0), V(10, 5, 20), V(0, 2, 0));
  kestrtest::CameraScene noCamera;
  Game::s_pInstance->SetScene(&noCamera);
  r = sound->GetRelativeToListener(V(6, 5, 0));
  EXPECT_EQ(r.X + r.Y + r.Z, 0.0f);
}

TEST_F(SoundHubTest, AMonoSoundToTheCamerasSideIsLouderOnThatSide) {
  writeSound(26, 22050);
  SoundManager* sound = startHub();
  view.Look(V(0, 0, 0), V(0, 0, 100), V(0, 1, 0));
  const V side = V(0, 0, 1).crossProduct(V(0, 1, 0));  // forward x up
  ASSERT_EQ(sound->Play3D(26, side * 50.0f + V(0, 0, 30), true, 1.0f), 0);
  frame();
  const std::vector<int16_t> out = frame(4096);
  EXPECT_GT(energy(out, 1), 2.0 * energy(out, 0)) << "right " << energy(out, 1) << " left " << energy(out, 0);
  sound->Update3DPos(26, side * -50.0f + V(0, 0, 30), 0);
  frame();
  const std::vector<int16_t> moved = frame(4096);
  EXPECT_GT(energy(moved, 0), 2.0 * energy(moved, 1));
}

TEST_F(SoundHubTest, TheFrameLoopStartsTheNextRaceTrackWhenOneEnds) {
  for (int id = 590; id <= 601; ++id) writeSound(id, 2205);
  SoundManager* sound = startHub();
  sound->SetMusicSeed(3);
  sound->SetRandomMusic();
  const int first = sound->GetMusicTrack();
  frame();
  Game::s_pInstance->GameUpdate(16);
  EXPECT_EQ(sound->GetMusicTrack(), first);  // still playing
  wum::EmitterHandle kept = sound->GetEntry(first).kept;
  wum::WumEngine::GetWumEngine()->Stop(kept, 0.0f);
  frame();
  Game::s_pInstance->GameUpdate(16);
  EXPECT_NE(sound->GetMusicTrack(), first);
  EXPECT_EQ(sound->GetRecentTracks().size(), 2u);
}

}  // namespace
