// A hub on the null driver over a fresh data folder, for the catalogues that open their
// packs and tables through the hub's engine file system. Packs and tables are written
// into the folder before the catalogue reads them.
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "SCreationParameters.h"
#include "kestrbase/file/DataFolder.h"
#include "platform/hub/DeviceConfig.h"
#include "platform/hub/Game.h"
#include "support/PackFileWriter.h"
#include "support/TempDataFolder.h"

namespace kestrtest {

class CareerHubTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The file system moves the process into the data folder: the tests give the
    // directory back.
    char* cwd = ::getcwd(nullptr, 0);
    if (cwd) m_workingDirectory = cwd;
    std::free(cwd);
    SetDataFolderOverride(folder.path().c_str());
    DeviceConfig::ResetForTests();
    Game::SetDeviceParametersHook([](strova::SCreationParameters& p) { p.driverType = strova::video::EDT_NULL; });
    Game::CreateGame();
    ASSERT_NE(GetGameDevice(), nullptr);
  }
  void TearDown() override {
    GameResetForTests();
    DeviceConfig::ResetForTests();
    SetDataFolderOverride(nullptr);
    if (!m_workingDirectory.empty() && ::chdir(m_workingDirectory.c_str()) != 0) ADD_FAILURE() << "chdir back";
  }
  // A car pack: info as sub-file 0, three raw sub-files, texts as sub-file 4.
  void writeCarPack(const std::string& name, const std::vector<int32_t>& info,
                    const std::vector<std::string>& texts) const {
    PackFileWriter pack;
    pack.add(packInfo(info));
    pack.add({1});
    pack.add({2});
    pack.add({3});
    pack.add(packTexts(texts));
    folder.write(name, pack.bytes());
  }
  TempDataFolder folder;

 private:
  std::string m_workingDirectory;
};

}  // namespace kestrtest
