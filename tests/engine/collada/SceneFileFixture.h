// A null-driver device over a temporary data folder (also the working directory), whose
// resource file manager is the one under test.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "DeviceServiceHooks.h"
#include "IDevice.h"
#include "collada/file/CResFileManager.h"
#include "collada/file/ResFile.h"
#include "createDevice.h"
#include "io/IFileSystem.h"
#include "support/BdaeSamples.h"
#include "support/EngineLogCapture.h"
#include "support/TempDataFolder.h"

namespace strova {
namespace collada {
namespace test {

// An ASSERT that fails in SetUp only returns from SetUp, so a derived fixture must test
// HasFatalFailure before it uses device, manager or fs.
class SceneFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char cwd[4096];
    // Saved before anything can fail, since TearDown runs after a failed SetUp too and needs a
    // directory to return to.
    savedDirectory = getcwd(cwd, sizeof(cwd)) ? cwd : "/";
    strova::detail::resetDeviceServiceHooks();
    // Static state left by an earlier test is cleared before the new device is created.
    res::File::resetStatics();
    device = createDevice(video::EDT_NULL, core::dimension2d<int>(64, 64), 16, false, true, false, nullptr);
    ASSERT_NE(device, nullptr);
    manager = device->getResFileManager();
    ASSERT_NE(manager, nullptr);
    ASSERT_EQ(manager, CResFileManager::Inst);
    fs = device->getFileSystem();
    ASSERT_TRUE(fs->changeWorkingDirectoryTo(data.path().c_str()));
  }
  void TearDown() override {
    // Dropping the device must also end its resource file manager, which the next check confirms
    // through Inst.
    if (device) device->drop();
    EXPECT_EQ(CResFileManager::Inst, nullptr);
    // Leaves the data folder before the data member is destroyed, which happens after TearDown.
    if (chdir(savedDirectory.c_str()) != 0) ADD_FAILURE() << "working directory";
  }

  std::string write(const std::string& name, const kestrtest::SBdaeSample& sample = kestrtest::SBdaeSample()) {
    data.write(name, kestrtest::sampleBytes(sample));
    // The bare name is enough to open the file, because the data folder is the working directory.
    return name;
  }
  std::string path(const std::string& name) const { return data.file(name); }

  kestrtest::TempDataFolder data;
  kestrtest::EngineLogCapture logs;
  std::string savedDirectory;
  IDevice* device = nullptr;
  CResFileManager* manager = nullptr;
  io::IFileSystem* fs = nullptr;
};

}  // namespace test
}  // namespace collada
}  // namespace strova
