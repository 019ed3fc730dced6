/*
 * Builds on disk what the track scene tests load, and clears the global state that such a test
 * leaves behind. The write helpers put a pack, a level zip and a collision scene into the data
 * folder, all named after `stem`, so a test that wants another stem must set it before calling
 * them. The pack is followed by the track manager's Init(), so that it runs with the new file in
 * place. Looking at the root node needs a hub instance with a scene manager.
 */
#include "game/scene/TrackSceneFixture.h"

#include "game/collision/CCollisionManager.h"
#include "game/world/NavLineManager.h"
#include "platform/hub/AppStatics.h"
#include "support/LevelObjectWriter.h"
#include "support/ZipFixtures.h"
#include "support/game/SampleTrackScene.h"

namespace tracktest {

void TrackSceneTest::SetUp() {
  CareerHubTest::SetUp();
  AppStatics::ResetForTests();
  ResetBaseSceneStatics();
}

// The effects, the race and the collision manager are statics that outlive a test, so they are
// cleared before the hub goes. The deleted manager's pointer is nulled so that no later test finds
// it.
void TrackSceneTest::TearDown() {
  TrackScene::SetEffects(nullptr);
  TrackScene::SetRace(nullptr);
  delete CCollisionManager::s_pInstance;
  CCollisionManager::s_pInstance = nullptr;
  AppStatics::ResetForTests();
  ResetBaseSceneStatics();
  CareerHubTest::TearDown();
}

std::vector<unsigned char> TrackSceneTest::skyLevelObjects() {
  kestrtest::LevelObjectWriter level;
  level.record(0, "level", {0, 0, 0}).integer(0, 0).text(1, "sky_pack.tga").text(2, "").integer(3, 0).boolean(4, false);
  return level.bytes();
}

void TrackSceneTest::writePack(const std::vector<std::pair<int, int>>& fields,
                               const std::vector<unsigned char>& levelObjects) {
  std::vector<int32_t> info(37, 0);
  info[0] = 1;
  // A field index must lie in 0 to 36, as it is not checked. Field 0 is 1 unless the list sets it.
  for (const auto& f : fields) info[static_cast<size_t>(f.first)] = f.second;
  kestrtest::PackFileWriter pack;
  pack.add(kestrtest::packInfo(info));
  pack.add(levelObjects);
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
  // A failed ASSERT ends this helper but not the test that called it.
  ASSERT_FALSE(zip.empty());
}

std::vector<unsigned char> TrackSceneTest::levelOfNames(const std::vector<std::string>& names) {
  const kestrtest::SampleTrackGeometry track;
  std::vector<kestrtest::SampleTrackGeometry::SPiece> pieces;
  for (size_t i = 0; i < names.size(); ++i) {
    // Names beyond the second reuse the first two sample pieces in turn.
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
