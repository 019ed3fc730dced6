// A hub on the null driver over a data folder holding a small track under the first
// catalogue name ("Alps"): the pack, the level zip with its texture list, the collision
// scene, and a recording stand-in for the level objects, traffic and cars.
#pragma once

#include <string>
#include <vector>

#include "game/career/CareerHubFixture.h"
#include "game/career/TrackManager.h"
#include "game/scene/TrackScene.h"
#include "game/scene/TrackSceneSeams.h"
#include "scene/CSceneManager.h"
#include "scene/ISceneNode.h"

namespace tracktest {

struct RecordingTrackWorld : seam::TrackNeighbours {
  std::vector<std::string> calls;
  long levelFilePos = -1;
  void LoadLevel(strova::io::IReadFile* file) override;
};

class TrackSceneTest : public kestrtest::CareerHubTest {
 protected:
  void SetUp() override;
  void TearDown() override;
  // The pack with these info fields set (others 0), sub-file 1 one byte.
  void writePack(const std::vector<std::pair<int, int>>& fields);
  // "Alps.bdae": the sample level scene and a texture list in a zip.
  void writeLevelZip(const std::string& textureList, bool withScene = true);
  void writeCollision();
  // The level scene of the zip given as bytes.
  void writeLevelZipWith(const std::string& textureList, const std::vector<unsigned char>& level);
  // The sample's collision pieces as top-level level nodes under the given names.
  std::vector<unsigned char> levelOfNames(const std::vector<std::string>& names);
  strova::scene::ISceneNode* root();
  std::vector<std::string> rootChildren();

  RecordingTrackWorld world;
  int index = 0;             // the catalogue index written and loaded
  std::string stem = "Alps"; // its pack's stem
};

}  // namespace tracktest
