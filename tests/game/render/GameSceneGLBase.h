// The game's scene manager on the OpenGL ES 2 driver over Mesa, its screen of the size the
// test asks: the default effect files (and whatever writeEffects adds) in a data folder
// that is the working directory, the resource file manager, and the device lending the
// driver and the manager to whatever reaches the engine through it. Set-up and teardown
// also reset the seams, the scene hooks and the statics the game's drawing reads.
#pragma once

#include <string>

#include "collada/file/CResFileManager.h"
#include "engine/video/gles2/GLDriverFixture.h"
#include "game/render/CustomSceneManager.h"
#include "io/IFileSystem.h"
#include "platform/Application.h"
#include "platform/hub/DeviceConfig.h"
#include "scene/SceneServiceHooks.h"
#include "support/DefaultEffectsWriter.h"
#include "support/TempDataFolder.h"

namespace strova {
namespace video {
namespace test {

class GameSceneGLBase : public GLDriverFixture {
 protected:
  GameSceneGLBase(int width, int height) {
    m_screenWidth = width;
    m_screenHeight = height;
  }
  void SetUp() override {
    GLDriverFixture::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    resetShared();
    m_savedLod = DeviceConfig::s_GameplayFactorLOD;
    m_savedDriverType = Application::m_DriverType;
    ASSERT_TRUE(kestrtest::writeDefaultEffects(m_data.path()));
    ASSERT_TRUE(writeEffects());
    io::IFileSystem* fs = m_device->getFileSystem();
    if (const char* directory = fs->getWorkingDirectory()) m_savedDirectory = directory;
    ASSERT_TRUE(fs->changeWorkingDirectoryTo(m_data.path().c_str()));
    m_files = collada::createResFileManager(m_device);
    m_smgr = new CustomSceneManager(driver(), nullptr, nullptr, nullptr, nullptr);
    m_device->borrowDriverAndScene(driver(), m_smgr);
  }
  void TearDown() override {
    if (m_device) m_device->borrowDriverAndScene(nullptr, nullptr);
    if (m_smgr) m_smgr->drop();
    m_smgr = nullptr;
    if (m_files) collada::dropResFileManager(m_files);
    m_files = nullptr;
    if (m_device && !m_savedDirectory.empty())
      m_device->getFileSystem()->changeWorkingDirectoryTo(m_savedDirectory.c_str());
    DeviceConfig::s_GameplayFactorLOD = m_savedLod;
    Application::m_DriverType = m_savedDriverType;
    resetShared();
    GLDriverFixture::TearDown();
  }
  // Effect files written next to the default ones before the manager is made.
  virtual bool writeEffects() { return true; }

  kestrtest::TempDataFolder m_data;
  std::string m_savedDirectory;
  collada::CResFileManager* m_files = nullptr;
  CustomSceneManager* m_smgr = nullptr;

 private:
  static void resetShared() {
    scene::detail::resetSceneServiceHooks();
    CustomSceneManager::RegisterFrame = 0;
  }
  float m_savedLod = 0.0f;
  DRIVER_TYPE m_savedDriverType = 0;
};

}  // namespace test
}  // namespace video
}  // namespace strova
