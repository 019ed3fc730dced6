// A hub on the null driver over a data folder holding a small track under the first
// catalogue name ("Alps"): the pack, the level zip with its texture list and the collision
// scene.
#pragma once

#include <string>
#include <vector>

#include "game/career/CareerHubFixture.h"
#include "game/career/TrackManager.h"
#include "game/scene/TrackScene.h"
#include "scene/CSceneManager.h"
#include "scene/ISceneNode.h"

namespace tracktest {

class TrackSceneTest : public kestrtest::CareerHubTest {
 protected:
  void SetUp() override;
  void TearDown() override;
  // The pack with these info fields set (others 0); sub-file 1, the level objects, is one
  // byte unless given.
  void writePack(const std::vector<std::pair<int, int>>& fields,
                 const std::vector<unsigned char>& levelObjects = {0});
  // Level objects of a level record alone, naming the sky texture "sky_pack.tga".
  static std::vector<unsigned char> skyLevelObjects();
  // "Alps.bdae": the sample level scene and a texture list in a zip.
  void writeLevelZip(const std::string& textureList, bool withScene = true);
  void writeCollision();
  // The level scene of the zip given as bytes.
  void writeLevelZipWith(const std::string& textureList, const std::vector<unsigned char>& level);
  // The sample's collision pieces as top-level level nodes under the given names.
  std::vector<unsigned char> levelOfNames(const std::vector<std::string>& names);
  strova::scene::ISceneNode* root();
  std::vector<std::string> rootChildren();

  int index = 0;             // the catalogue index written and loaded
  std::string stem = "Alps"; // its pack's stem
};

}  // namespace tracktest
