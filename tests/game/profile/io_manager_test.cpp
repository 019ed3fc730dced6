// The profile code's file layer over the data folder.
#include <gtest/gtest.h>

#include <cstring>

#include "game/profile/IOManager.h"
#include "kestrbase/file/DataFolder.h"
#include "support/TempDataFolder.h"

using namespace kestrtest;

TEST(IOManager, ExistsOpensClosesAndCreatesInTheDataFolder) {
  TempDataFolder folder;
  SetDataFolderOverride(folder.path().c_str());
  IOManager* io = IOManager::ManageInstance(false);
  const std::string path = folder.file("profile1.sav");
  EXPECT_FALSE(io->fileExists(path.c_str()));
  EXPECT_EQ(io->open(path.c_str(), "rb"), nullptr);
  io->createFile(path.c_str());
  EXPECT_TRUE(io->fileExists(path.c_str()));
  EXPECT_TRUE(readWholeFile(path).empty());
  // Any folder in the path: the file of that name in the data folder.
  AFILE* out = io->open("some/where/profile1.sav", "wb");
  ASSERT_NE(out, nullptr);
  EXPECT_EQ(Fwrite("28", 1, 2, out), 2u);
  io->close(out);  // flushed and closed
  EXPECT_EQ(readWholeFile(path), (std::vector<unsigned char>{'2', '8'}));
  io->close(nullptr);
  EXPECT_FALSE(io->fileExists(nullptr));
  IOManager::ManageInstance(true);
  SetDataFolderOverride(nullptr);
}
