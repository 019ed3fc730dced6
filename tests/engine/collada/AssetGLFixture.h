// The GL driver fixture with what the asset scene GL tests share: the driver under test is
// the device's own (scene files load their textures through it), a temporary data folder
// with the default effects that becomes the working directory, the resource file manager,
// and a scene manager over the driver clearing to dark blue. A test writes its own files
// in writeData, before the folder becomes the working directory.
#pragma once

#include <cstdint>
#include <vector>

#include "collada/file/CResFileManager.h"
#include "engine/scene/SceneGLHelpers.h"
#include "engine/video/gles2/GLDriverFixture.h"
#include "io/IFileSystem.h"
#include "scene/CSceneManager.h"
#include "support/DefaultEffectsWriter.h"
#include "support/EngineLogCapture.h"
#include "support/TempDataFolder.h"

namespace strova {
namespace video {
namespace test {

class AssetGLFixture : public GLDriverFixture {
 protected:
  void SetUp() override {
    GLDriverFixture::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    SDeviceDriver::set(m_device, driver());
    ASSERT_TRUE(kestrtest::writeDefaultEffects(m_data.path()));
    writeData();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(m_device->getFileSystem()->changeWorkingDirectoryTo(m_data.path().c_str()));
    m_files = collada::createResFileManager(m_device);
    ASSERT_NE(nullptr, m_files);
    smgr = new scene::CSceneManager(driver(), nullptr, nullptr, nullptr);
    driver()->setClearColor(SColor(rgba(0, 0, 64, 255)));
  }
  void TearDown() override {
    if (smgr) smgr->drop();
    smgr = nullptr;
    collada::dropResFileManager(m_files);
    m_files = nullptr;
    GLDriverFixture::TearDown();
  }
  virtual void writeData() {}
  // One frame of the run loop (events and tasks, animation, the scene, the present), read back.
  std::vector<uint8_t> frame() {
    EXPECT_TRUE(kestrtest::runAndDrawFrame(m_device, smgr, driver(), 3));
    return readScreen();
  }

  kestrtest::EngineLogCapture logs;
  kestrtest::TempDataFolder m_data;
  collada::CResFileManager* m_files = nullptr;
  scene::CSceneManager* smgr = nullptr;

 private:
  // Makes the driver the device's own; the device drops it with itself.
  struct SDeviceDriver : IDevice {
    static void set(IDevice* device, IVideoDriver* driver) {
      if (driver) driver->grab();
      device->*(&SDeviceDriver::VideoDriver) = driver;
    }
  };
};

}  // namespace test
}  // namespace video
}  // namespace strova
