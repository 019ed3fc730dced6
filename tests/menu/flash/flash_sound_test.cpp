// "playSound" and "stopSound" as a movie calls them, heard on the sound manager's captured
// mix: a short tone played once ends, the same tone played with the loop flag goes on
// well past its length until the movie stops it by name.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "../../game/sound/SoundTestSupport.h"
#include "IDevice.h"
#include "SCreationParameters.h"
#include "game/sound/Audio.h"
#include "io/IFileSystem.h"
#include "menu/flash/FlashFXHandler.h"
#include "menu/flash/Loading.h"
#include "menu/flash/T_SWFManager.h"
#include "platform/hub/Game.h"
#include "support/MenuMovieWriter.h"
#include "swfcore/as/as_environment.h"
#include "swfcore/display/sprite_instance.h"

namespace {

const int kSound = 609;  // an interface sound
// 0.1 s of tone at 22050 Hz; the mix is pulled in 1024-frame slices.
const int kToneFrames = 2205;

class FlashSoundTest : public kestrtest::SoundTest {
 protected:
  void SetUp() override {
    SoundTest::SetUp();
    char* cwd = ::getcwd(nullptr, 0);
    if (cwd) workingDirectory = cwd;
    std::free(cwd);
    Game::SetDeviceParametersHook([](strova::SCreationParameters& p) { p.driverType = strova::video::EDT_NULL; });
    Game::CreateGame();
    ASSERT_NE(GetGameDevice(), nullptr);
    writeSound(kSound, kToneFrames);
    sound = makeManager();
    ASSERT_NE(sound, nullptr);
    ASSERT_EQ(sound, Game::GetSoundManager());
    GetGameDevice()->getFileSystem()->changeWorkingDirectoryTo(folder.path().c_str());
    Game::GetSWFMgr()->SWFInit();
  }
  void TearDown() override {
    if (Game::s_pInstance) Game::GetSWFMgr()->SWFUninit();
    Loading::ResetForTests();
    GameResetForTests();
    Game::SetDeviceParametersHook(nullptr);
    SoundTest::TearDown();
    if (!workingDirectory.empty() && ::chdir(workingDirectory.c_str()) != 0) ADD_FAILURE() << "cwd";
  }

  // A movie whose functions play(loop) and stop() call the natives for the sound's name
  // and keep their answers on the root.
  void load(FlashFXHandler& movie) {
    const std::string name = Audio::AUDIO_ID_NAME[kSound];
    kestrtest::MenuMovieWriter writer(480, 320, 30);
    writer.function("playOnce", {}, "_root.once = playSound('" + name + "');");
    writer.function("playLooped", {}, "_root.looped = playSound('" + name + "', 1, true);");
    writer.function("stopIt", {}, "_root.stopped = stopSound('" + name + "');");
    const std::vector<unsigned char> bytes = writer.write(true);
    ASSERT_FALSE(bytes.empty()) << writer.error();
    folder.write("sounds.swf", bytes);
    movie.Load("sounds.swf", nullptr);
    ASSERT_NE(movie.GetRoot(), nullptr);
    movie.Update(0, false);
  }
  void call(FlashFXHandler& movie, const char* function) { movie.InvokeASCallback("_root", function, nullptr, 0); }
  std::string result(FlashFXHandler& movie, const char* name) {
    swfcore::sprite_instance* root = swfcore::cast_to<swfcore::sprite_instance>(movie.GetFlashRoot());
    swfcore::bx_string buffer;
    return root->get_environment()->get_variable(swfcore::bx_string(name), swfcore::with_stack()).to_string(&buffer).c_str();
  }
  // The mix of slices 1024-frame slices; the energy of the last one.
  double mixFor(int slices) {
    double last = 0.0;
    for (int i = 0; i < slices; ++i) last = energy(frame());
    return last;
  }

  SoundManager* sound = nullptr;
  std::string workingDirectory;
};

TEST_F(FlashSoundTest, APlaySoundWithTheLoopFlagGoesOnPastItsLengthUntilStopped) {
  FlashFXHandler movie;
  load(movie);
  // Without the flag the tone is heard and then ends within a few slices.
  call(movie, "playOnce");
  EXPECT_EQ(result(movie, "once"), "true");
  EXPECT_GT(energy(frame()), 0.0);
  mixFor(20);
  EXPECT_EQ(sound->IsSoundPlaying(kSound, -1), 0);
  EXPECT_EQ(energy(frame()), 0.0);
  // With it the tone still sounds after some ten times its length.
  call(movie, "playLooped");
  EXPECT_EQ(result(movie, "looped"), "true");
  EXPECT_GT(mixFor(40), 0.0);
  EXPECT_EQ(sound->IsSoundPlaying(kSound, -1), 1);
  // "stopSound" with its name fades it out.
  call(movie, "stopIt");
  EXPECT_EQ(result(movie, "stopped"), "true");
  mixFor(10);
  EXPECT_EQ(sound->IsSoundPlaying(kSound, -1), 0);
  EXPECT_EQ(energy(frame()), 0.0);
  movie.Unload();
}

}  // namespace
