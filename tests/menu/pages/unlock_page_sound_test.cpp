// The unlock page's voices on the hub's own sound manager over captured output (the
// engine's passes run by the test): the intro voice holds the car's own voice back until it
// has ended, and a later car unlock plays the voice the shared generator draws.
#include "pages_fixture.h"

#include <kestrhost/opensles_control.h>
#include <sys/stat.h>

#include <cstdio>
#include <memory>

#include "driver/DriverAndroid.h"
#include "driver/DriverCallbackSource.h"
#include "engine/WumEngineInternal.h"
#include "game/career/CarManager.h"
#include "game/career/UnlockManager.h"
#include "game/profile/PlayerProfile.h"
#include "game/profile/ProfileManager.h"
#include "game/sound/Audio.h"
#include "game/sound/SoundManager.h"
#include "kestrbase/file/DataFolder.h"
#include "menu/pages/GP_Unlock.h"
#include "support/PackFileWriter.h"
#include "support/WavWriter.h"
#include "support/game/CarPhysicsWriter.h"
#include "support/CapturedSoundOutput.h"

using namespace pagestest;

namespace {

// The generator's next draw of 0 to 4 from a seed, by python3.
int PythonDraw(unsigned seed) {
  // A draw advances the 32-bit state twice, drops the low 16 bits and takes the rest modulo 5.
  // Seed 987654321 becomes 280611420, then 3749372427; shifted right by 16 that is 57210, so the
  // draw is 0. The doubled percent signs leave snprintf as single ones.
  char command[256];
  std::snprintf(command, sizeof command,
                "python3 -c \"s=%u\ns=(s*1664525+1013904223)%%2**32\ns=(s*1664525+1013904223)%%2**32\nprint((s>>16)%%5)\"",
                seed);
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command, "r"), pclose);
  int value = -1;
  // -1 lies outside 0 to 4, so a missing or failing python3 cannot be taken for a draw of 0.
  if (!pipe || std::fscanf(pipe.get(), "%d", &value) != 1) return -1;
  return value;
}

class UnlockPageSoundTest : public PagesTest {
 protected:
  void SetUp() override {
    // The sound engine on the captured OpenSL ES output, its data in the hub's folder.
    kestrtest::resetCapturedSoundOutput();
    SetDataFolderOverride(data.path().c_str());
    ::mkdir(data.file("Audio").c_str(), 0755);
    // At 22050 Hz the intro voice 98 lasts 0.3 s (6615 frames) and the others 0.1 s, which leaves
    // the intro running over several updates of the page.
    for (int id : {98, 186, 187, 188, 189, 190, 212 + 7, 625}) writeSound(id, id == 98 ? 6615 : 2205);
    PagesTest::SetUp();
    if (HasFatalFailure()) return;
    sound = Game::GetSoundManager();
    ASSERT_NE(sound, nullptr);
    sound->Shutdown();  // the test runs the engine's passes
    internal = wum::WumEngineInternal::Get();
    ASSERT_NE(internal, nullptr);
    driver = static_cast<wum::DriverAndroid*>(internal->GetDriver());
    sound->Init();
    ProfileManager* profiles = Game::GetProfileManager();
    profiles->m_currentSlot = ProfileManager::PROFILE_MAIN;
    profile = profiles->GetCurrentProfile();
    ASSERT_NE(profile, nullptr);
    UnlockManager::ManageInstance(false)->ClearAllUnlock();
    data.write(CarFileNames[0], kestrtest::carPackBytes(kestrtest::carInfo(7, 0, 1, 3, 0), kestrtest::sampleRaceCar(),
                                                        {"", "", "Kestrel", "GT"}, 5));
    Game::GetCarMgr()->InitCarMng(nullptr, ".car");
  }
  // gtest runs this even after a fatal failure in SetUp, when the sound, internal and driver
  // pointers may still be null, so nothing here goes through them. The page is a fixture member
  // and outlives this method, hence its explicit close before the managers go.
  void TearDown() override {
    page.ExecuteGPClose();
    UnlockManager::ManageInstance(true);
    PagesTest::TearDown();
    SoundManager::ManageInstance(true);
    wum::DriverAndroid::ResetProcessState();
    kestrhost::ResetSL();
    SetDataFolderOverride(nullptr);
  }
  void writeSound(int id, int frames) {
    kestrtest::WavLayout layout;
    layout.channels = 1;
    layout.sampleRate = 22050;
    layout.blockAlign = 2;
    layout.data.push_back(kestrtest::pcm16Bytes(kestrtest::toneSamples(frames, 1, 440.0, 22050, 12000.0)));
    data.write(std::string("Audio/") + Audio::AUDIO_FILENAME[id], kestrtest::writeWav(layout));
  }
  // One pass of the engine and a buffer of the mix.
  void frame() {
    // The step of 0.033 s matches the 33 that the tests hand to ExecuteGPUpdate. The 2048 shorts
    // hold 1024 two-channel frames; the mixed samples are dropped, as the tests only ask which
    // sounds are playing.
    internal->UpdateSources();
    internal->UpdateEmitters(0.033f);
    std::vector<short> out(2048, 0);
    if (driver) driver->FillBuffer(out.data(), 1024);
  }
  bool playing(int id) { return sound->IsSoundPlaying(id, -1) != 0; }

  SoundManager* sound = nullptr;
  wum::WumEngineInternal* internal = nullptr;
  wum::DriverAndroid* driver = nullptr;
  PlayerProfile* profile = nullptr;
  GP_Unlock page;
};

TEST_F(UnlockPageSoundTest, TheIntroVoiceHoldsTheCarsOwnVoiceBackUntilItEnds) {
  const UnlockInfos car{0, 7};
  ASSERT_TRUE(page.SendNextUnlock(&car));
  frame();
  EXPECT_TRUE(playing(98)) << "the first car unlock's intro voice";
  EXPECT_TRUE(playing(625)) << "the screen's sound";
  int held = 0;
  // The limit of 200 turns makes an intro that never ends fail the assertion after the loop
  // instead of hanging the test. The page updates before the engine's pass, so a car voice started
  // too early would already show in the check of the same turn.
  for (int i = 0; i < 200 && playing(98); ++i) {
    page.ExecuteGPUpdate(33);
    frame();
    ++held;
    EXPECT_FALSE(playing(219)) << "not over the intro voice";
  }
  ASSERT_FALSE(playing(98)) << "the intro voice ends";
  // At least two updates must have met the running intro, or the hold would hardly have been
  // tried.
  EXPECT_GT(held, 1);
  // A voice held back must not be marked as played, or the next update would skip it.
  EXPECT_FALSE(profile->PlayedVFX(219));
  page.ExecuteGPUpdate(33);
  frame();
  EXPECT_TRUE(playing(219)) << "then the car's own voice, 212 + its id";
  EXPECT_TRUE(profile->PlayedVFX(219));
}

TEST_F(UnlockPageSoundTest, ALaterCarUnlockPlaysTheVoiceTheSharedGeneratorDraws) {
  // With the intro marked as heard, the unlock takes the later path, which draws from the
  // generator.
  profile->SetPlayedVFX(98);
  const unsigned seed = 987654321u;
  const int draw = PythonDraw(seed);
  ASSERT_GE(draw, 0) << "python3 answered";
  GP_Unlock::SetRandomSeed(seed);
  const UnlockInfos car{0, 7};
  ASSERT_TRUE(page.SendNextUnlock(&car));
  frame();
  // Exactly one of the five voices may play. With this seed the draw is 0, so 186 plays and 187 to
  // 190 stay silent.
  for (int v = 186; v <= 190; ++v) EXPECT_EQ(playing(v), v == 186 + draw) << v;
  EXPECT_FALSE(playing(98));
}

}  // namespace
