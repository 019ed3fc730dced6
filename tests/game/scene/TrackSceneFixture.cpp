#include "game/scene/TrackSceneFixture.h"

#include "game/collision/CCollisionManager.h"
#include "game/world/NavLineManager.h"
#include "io/IReadFile.h"
#include "platform/hub/AppStatics.h"
#include "support/ZipFixtures.h"
#include "support/game/SampleTrackScene.h"

namespace tracktest {

void RecordingTrackWorld::LoadLevel(strova::io::IReadFile* file) {
  levelFilePos = file ? file->getPos() : -1;
  calls.push_back("loadLevel");
}

void TrackSceneTest::SetUp() {
  CareerHubTest::SetUp();
  AppStatics::ResetForTests();
  ResetBaseSceneStatics();
  seam::SetTrackWorld(&world);
}

void TrackSceneTest::TearDown() {
  seam::ResetTrackSceneSeams();
  TrackScene::SetEffects(nullptr);
  TrackScene::SetRace(nullptr);
  delete CCollisionManager::s_pInstance;
  CCollisionManager::s_pInstance = nullptr;
  AppStatics::ResetForTests();
  ResetBaseSceneStatics();
  CareerHubTest::TearDown();
}

void TrackSceneTest::writePack(const std::vector<std::pair<int, int>>& fields) {
  std::vector<int32_t> info(37, 0);
  info[0] = 1;
  for (const auto& f : fields) info[static_cast<size_t>(f.first)] = f.second;
  kestrtest::PackFileWriter pack;
  pack.add(kestrtest::packInfo(info));
  pack.add({0});
  folder.write(stem + ".track", pack.bytes());
  TrackManager::GetInstance()->Init();
}

void TrackSceneTest::writeLevelZip(const std::string& textureList, bool withScene) {
  const kestrtest::SampleTrackGeometry track;
  writeLevelZipWith(textureList, withScene ? kestrtest::sampleLevelSceneBytes(track) : std::vector<unsigned char>());
}

void TrackSceneTest::writeLevelZipWith(const std::string& textureList, const std::vector<unsigned char>& level) {
  std::vector<std::string> names{"dependancies.txt"};
  folder.write("dependancies.txt", textureList);
  if (!level.empty()) {
    folder.write("little_endian_not_quantized.bdae", level);
    names.push_back("little_endian_not_quantized.bdae");
  }
  const std::vector<unsigned char> zip = kestrtest::runZipTool(folder.path(), stem + ".bdae", "", names);
  ASSERT_FALSE(zip.empty());
}

std::vector<unsigned char> TrackSceneTest::levelOfNames(const std::vector<std::string>& names) {
  const kestrtest::SampleTrackGeometry track;
  std::vector<kestrtest::SampleTrackGeometry::SPiece> pieces;
  for (size_t i = 0; i < names.size(); ++i) {
    kestrtest::SampleTrackGeometry::SPiece piece = track.pieces()[i % 2];
    piece.Name = names[i];
    piece.Property.clear();
    pieces.push_back(piece);
  }
  return kestrtest::pieceSceneBytes("level", pieces);
}

void TrackSceneTest::writeCollision() {
  const kestrtest::SampleTrackGeometry track;
  folder.write(stem + "Col.bdae", kestrtest::sampleCollisionSceneBytes(track));
}

strova::scene::ISceneNode* TrackSceneTest::root() { return Game::s_pInstance->m_pSceneManager->getRootSceneNode(); }

std::vector<std::string> TrackSceneTest::rootChildren() {
  std::vector<std::string> names;
  for (strova::scene::ISceneNode* child : root()->getChildren()) names.push_back(child->getName());
  return names;
}

}  // namespace tracktest
