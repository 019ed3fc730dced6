// A hub on the OpenGL ES 2 driver over a headless Mesa context, with the sample race car
// as car 0 of the catalogue: its pack (information with two paint schemes, physics,
// decals), its scene files, textures and the default effects, for building and drawing
// race cars.
#pragma once

#include <GLES2/gl2.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "IDevice.h"
#include "SCreationParameters.h"
#include "game/car/RaceCar.h"
#include "game/career/BaseCarManager.h"
#include "game/career/CarManager.h"
#include "game/render/CustomStrovaFactory.h"
#include "game/render/SceneHelper.h"
#include "kestrbase/file/DataFolder.h"
#include "platform/Application.h"
#include "platform/hub/AppStatics.h"
#include "platform/hub/DeviceConfig.h"
#include "platform/hub/Game.h"
#include "platform/state/BaseState.h"
#include "support/CarSceneWriter.h"
#include "support/DecalFileWriter.h"
#include "support/DefaultEffectsWriter.h"
#include "support/PackFileWriter.h"
#include "support/TempDataFolder.h"
#include "support/game/CarPhysicsWriter.h"
#include "support/video/CHeadlessGLContext.h"

namespace cartest {

// A race state to put on top of the stack, with nothing to load.
class RaceState : public BaseState {
 public:
  const char* GetName() override { return "GS_Race"; }
  void StateCreate() override {}
  void StateDestroy(bool) override {}
  void StatePause() override {}
};

// The catalogue stem of car 0, which names its scene files.
const std::string kSampleStem = "AstonMartin_DBSVolante_2010";

class CarGLTest : public ::testing::Test {
 public:
  static const int W = 160, H = 120;

  void SetUp() override {
    context.reset(new kestrtest::CHeadlessGLContext(W, H));
    if (!context->ok()) GTEST_SKIP() << context->error();
    char* cwd = ::getcwd(nullptr, 0);
    if (cwd) workingDirectory = cwd;
    std::free(cwd);
    ASSERT_TRUE(kestrtest::writeDefaultEffects(folder.path()));
    SetDataFolderOverride(folder.path().c_str());
    DeviceConfig::ResetForTests();
    AppStatics::ResetForTests();
    Application::m_DriverType = 0;
    // The game's scene manager, as the library has it from its load on (a test before this
    // one in the program may have reset the device's hooks).
    CustomStrovaFactory::InstallSceneManagerHook();
    Game::SetDeviceParametersHook([](strova::SCreationParameters& p) {
      p.driverType = strova::video::EDT_OGLES2;
      p.windowSize = strova::core::dimension2d<int>(W, H);
    });
    Game::CreateGame();
    ASSERT_NE(GetGameDevice(), nullptr);
    ASSERT_EQ(GetGameDevice()->getCreationParameters().driverType, strova::video::EDT_OGLES2);
    writeSampleCar(kestrtest::carInfo(1, 0, 1, 3, 0));
  }
  // The default framebuffer as RGBA, bottom row first.
  static std::vector<uint8_t> readFrame() {
    std::vector<uint8_t> pixels(static_cast<size_t>(W) * H * 4);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, W, H, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
  }
  // Whether two frames have the same colour at a pixel.
  static bool sameRgb(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b, int x, int y) {
    const size_t i = 4 * (static_cast<size_t>(y) * W + static_cast<size_t>(x));
    return a[i] == b[i] && a[i + 1] == b[i + 1] && a[i + 2] == b[i + 2];
  }

  void TearDown() override {
    built.clear();
    if (!context || !context->ok()) return;
    Application::m_DriverType = 0;
    AppStatics::ResetForTests();
    GameResetForTests();
    DeviceConfig::ResetForTests();
    SetDataFolderOverride(nullptr);
    if (!workingDirectory.empty() && ::chdir(workingDirectory.c_str()) != 0) ADD_FAILURE() << "chdir back";
  }

  static void writeTga(const std::string& name, int w, int h, const std::vector<uint32_t>& pixels) {
    ASSERT_TRUE(SceneHelper::WriteTextureToFileTGA(name.c_str(), static_cast<int16_t>(w), static_cast<int16_t>(h), 32,
                                                   reinterpret_cast<const uint8_t*>(pixels.data())));
  }
  // The pack with two paint schemes ((200, 30, 30) and (30, 30, 200) first colours), the
  // scene files of every variant, the textures and the decal sheets.
  void writeSampleCar(std::vector<int32_t> info, const kestrtest::SCarScene& scene = kestrtest::SCarScene()) {
    info[42] = 0;  // default scheme and decal frame
    info[43] = 0;
    info[58] = 2;
    info[59] = 0xC81E1E, info[60] = 0x3C3C3C, info[61] = 0x808080;
    info[62] = 0x1E1EC8, info[63] = 0x3C3C3C, info[64] = 0x808080;
    kestrtest::PackFileWriter pack;
    pack.add(kestrtest::packInfo(info));
    pack.add(kestrtest::attributeBlockBytes(kestrtest::sampleRaceCar()));
    pack.add(kestrtest::torqueCurveBytes(kestrtest::sampleRaceCar()));
    pack.add(kestrtest::decalFileBytes(kestrtest::sampleDecalFile()));
    pack.add(kestrtest::packTexts({"Sample", "Car", "Sample", "Roadster"}));
    folder.write(CarFileNames[0], pack.bytes());
    const std::vector<uint8_t> bytes = kestrtest::carSceneBytes(scene);
    for (const char* suffix : {".bdae", "_NoMorph.bdae", "_HiRes.bdae", "_HiResNoMorph.bdae"})
      folder.write(kSampleStem + suffix, bytes);
    writeTga("sample_Body.tga", 512, 512, kestrtest::sampleBodyPixels(512, 512));
    writeTga("sample_mask.tga", 512, 512, kestrtest::sampleMaskPixels(512, 512));
    writeTga("sample_Body_low.tga", 512, 256, kestrtest::sampleBodyPixels(512, 256));
    writeTga("sample_mask_low.tga", 256, 128, kestrtest::sampleMaskPixels(256, 128));
    writeTga("sample_wheel.tga", 64, 64, kestrtest::sampleBodyPixels(64, 64));
    writeTga("sample_wheelMask.tga", 64, 64, kestrtest::sampleMaskPixels(64, 64));
    writeTga("Garage_Car_Body_Reflection.PVRTC4.tga", 4, 4, kestrtest::sampleBodyPixels(4, 4));
    for (uint32_t id : {1u, 2u}) {
      const std::vector<uint8_t> sheet = kestrtest::decalSheetPixels(id, 64, 64);
      ASSERT_TRUE(SceneHelper::WriteTextureToFileTGA(id == 1 ? "sample_decals_a.tga" : "sample_decals_b.tga", 64, 64,
                                                     32, sheet.data()));
    }
    Game::GetCarMgr()->InitCarMng(nullptr, ".car");
  }
  RaceCar* build(int raceIndex, bool fullTextures, eControlType control, bool lowDetail, bool withDecal,
                 bool* abort = nullptr) {
    built.emplace_back(new RaceCar(0, nullptr, raceIndex, fullTextures, control, lowDetail, withDecal, nullptr, -1,
                                   nullptr, abort));
    return built.back().get();
  }
  RaceCar* garage() { return build(0, true, CONTROL_DISPLAY, false, false); }

  std::unique_ptr<kestrtest::CHeadlessGLContext> context;
  kestrtest::TempDataFolder folder;
  std::string workingDirectory;
  std::vector<std::unique_ptr<RaceCar>> built;
};

}  // namespace cartest
