// The game started on the sample career data in a fresh data folder, with helpers that
// read and write the profile files there.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "../career/CareerHubFixture.h"
#include "game/profile/ProfileFile.h"
#include "game/profile/ProfileManager.h"
#include "support/CareerSample.h"

namespace kestrtest {

class ProfileTest : public CareerHubTest {
 protected:
  void SetUp() override {
    CareerHubTest::SetUp();
    ASSERT_TRUE(writeCareerSample(folder.path()));
    ASSERT_TRUE(Game::s_pInstance->Init());
  }
  ProfileManager* manager() { return Game::GetProfileManager(); }
  bool exists(const std::string& name) const {
    std::FILE* f = std::fopen(folder.file(name).c_str(), "rb");
    if (f) std::fclose(f);
    return f != nullptr;
  }
  std::vector<uint8_t> bytes(const std::string& name) const {
    const std::vector<unsigned char> b = folder.read(name);
    return std::vector<uint8_t>(b.begin(), b.end());
  }
  // The file's profile as the game's reader sees it, or false when it does not load.
  bool readsBack(const std::string& name, PlayerProfile& into) const {
    const std::vector<uint8_t> b = bytes(name);
    return ReadProfileFile(b.data(), b.size(), into) == PROFILE_READ_OK;
  }
  // 2792 + 12 E + 8 U with the sample's 6 events and 2 cups.
  static size_t sampleFileSize() { return 2792 + 12 * 6 + 8 * 2; }
};

}  // namespace kestrtest
