// The game hub on the OpenGL ES 2 driver over a headless Mesa context, its scene manager
// the game's own, over a data folder with the engine's and the game's effect files: what
// the effect nodes reach through the hub. Frames are read back top row first.
//
//   TEST_F(GameHubGLFixture, Something) {
//     smgr()->getRootSceneNode()->addChild(node);
//     std::vector<uint8_t> screen = frame([&] { smgr()->drawAll(nullptr, false, false); });
//   }
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <GLES2/gl2.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <memory>
#include <string>
#include <vector>

#include "IDevice.h"
#include "SCreationParameters.h"
#include "game/render/CustomSceneManager.h"
#include "io/IFileSystem.h"
#include "kestrbase/file/DataFolder.h"
#include "os/Timer.h"
#include "platform/hub/DeviceConfig.h"
#include "platform/hub/Game.h"
#include "support/DefaultEffectsWriter.h"
#include "support/GameEffectsWriter.h"
#include "support/TempDataFolder.h"
#include "support/video/CHeadlessGLContext.h"
#include "support/video/ImageFileWriters.h"
#include "video/image/CImage.h"
#include "video/driver/IVideoDriver.h"
#include "video/texture/CTextureManager.h"

namespace gamehubgl {

class GameHubGLFixture : public ::testing::Test {
 protected:
  static constexpr int W = 200, H = 200;
  void SetUp() override {
    context.reset(new kestrtest::CHeadlessGLContext(W, H));
    if (!context->ok()) GTEST_SKIP() << context->error();
    char* cwd = ::getcwd(nullptr, 0);
    if (cwd) workingDirectory = cwd;
    std::free(cwd);
    ASSERT_TRUE(kestrtest::writeDefaultEffects(folder.path()));
    ASSERT_TRUE(kestrtest::writeGameEffects(folder.path()));
    SetDataFolderOverride(folder.path().c_str());
    DeviceConfig::ResetForTests();
    Game::SetDeviceParametersHook([](strova::SCreationParameters& p) {
      p.driverType = strova::video::EDT_OGLES2;
      p.windowSize = strova::core::dimension2d<int>(W, H);
    });
    Game::CreateGame();
    ASSERT_NE(Game::s_pInstance->m_pSceneManager, nullptr);
    ASSERT_NE(smgr(), nullptr) << "the hub's manager is the game's";
    ASSERT_EQ(GetGameDevice()->getCreationParameters().driverType, strova::video::EDT_OGLES2);
    const boost::intrusive_ptr<strova::io::IFileSystem> fs = smgr()->getFileSystem();
    ASSERT_TRUE(fs && fs->changeWorkingDirectoryTo(folder.path().c_str()));
  }
  void TearDown() override {
    if (!context || !context->ok()) return;
    GameResetForTests();
    DeviceConfig::ResetForTests();
    SetDataFolderOverride(nullptr);
    if (!workingDirectory.empty() && ::chdir(workingDirectory.c_str()) != 0) ADD_FAILURE() << "chdir back";
  }

  CustomSceneManager* smgr() { return GetCustomSceneManager(); }
  strova::video::IVideoDriver* driver() { return smgr()->getVideoDriver(); }

  // One frame: cleared to the colour, drawn by draw, read back.
  std::vector<uint8_t> frame(const std::function<void()>& draw, strova::video::SColor clear = strova::video::SColor(0, 0, 0, 255)) {
    strova::os::Timer::tick();
    driver()->setClearColor(clear);
    driver()->beginScene();
    driver()->clearBuffers(3);
    draw();
    driver()->endScene();
    return readBack();
  }
  static std::vector<uint8_t> readBack() {
    return kestrtest::readScreenTopDown(W, H);
  }
  static const uint8_t* pixel(const std::vector<uint8_t>& screen, int x, int y) {
    return &screen[4 * (static_cast<size_t>(y) * W + static_cast<size_t>(x))];
  }

  // A texture of one colour from a TGA file in the data folder.
  boost::intrusive_ptr<strova::video::ITexture> flatTexture(const char* name, uint8_t r, uint8_t g, uint8_t b) {
    kestrtest::STgaSpec spec;
    spec.Width = spec.Height = 4;
    for (int i = 0; i < 16; ++i) spec.Pixels.insert(spec.Pixels.end(), {b, g, r, 255});
    const std::string file = std::string(name) + ".tga";
    folder.write(file, kestrtest::writeTga(spec));
    strova::video::CTextureManager* textures = driver()->getTextureManager();
    strova::io::IReadFile* in = smgr()->getFileSystem()->createAndOpenFile(file.c_str());
    if (!in) return nullptr;
    boost::intrusive_ptr<strova::video::CImage> image = textures->createImageFromFile(in);
    in->drop();
    return image ? textures->addTexture(name, image, true, strova::video::ETL_LINEAR) : nullptr;
  }

  // The engine's view of a look-at: glm's right-handed one with its third row negated.
  static glm::mat4 glmView(const glm::vec3& eye, const glm::vec3& target, const glm::vec3& up) {
    glm::mat4 view = glm::lookAtRH(eye, target, up);
    for (int c = 0; c < 4; ++c) view[c][2] = -view[c][2];
    return view;
  }
  // Top-row-first pixel of a clip-space point.
  static glm::vec2 toPixel(const glm::vec4& clip) {
    const glm::vec2 ndc = glm::vec2(clip) / clip.w;
    return glm::vec2((ndc.x + 1) * 0.5f * W, (1 - ndc.y) * 0.5f * H);
  }

  std::unique_ptr<kestrtest::CHeadlessGLContext> context;
  kestrtest::TempDataFolder folder;
  std::string workingDirectory;
};

}  // namespace gamehubgl
