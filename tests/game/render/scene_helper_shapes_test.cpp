// The scene helper on a hub over the null driver: the debug cube's scale, place and turn
// (the turn against glm's quaternion of the same Euler angles), the sphere's uniform scale,
// both under the parent given or the root, the line queue emptied by a draw, and the star
// ordering of car ids over written car packs.
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <string>
#include <vector>

#include "../career/CareerHubFixture.h"
#include "game/career/CarManager.h"
#include "game/render/SceneHelper.h"
#include "platform/hub/Game.h"
#include "scene/CSceneManager.h"
#include "scene/ISceneNode.h"

namespace {

using strova::core::vector3df;

class SceneHelperShapesTest : public kestrtest::CareerHubTest {
 protected:
  strova::scene::ISceneNode* root() { return SceneHelper::SceneManager()->getRootSceneNode(); }
};

TEST_F(SceneHelperShapesTest, ACubeTakesTheBoxExtentsThePlaceAndTheTurnOfItsEulerAngles) {
  ASSERT_NE(SceneHelper::SceneManager(), nullptr);
  const vector3df angles(0.3f, -1.2f, 2.5f);
  const strova::core::aabbox3df box(vector3df(-1, -100, -2), vector3df(1, 100, 2));
  const float red[4] = {1, 0, 0, 1};
  strova::scene::ISceneNode* cube = SceneHelper::AddCube(vector3df(5, 6, 7), angles, box, nullptr, red);
  ASSERT_NE(cube, nullptr);
  EXPECT_EQ(cube->getParent(), root());
  EXPECT_EQ(cube->getScale(), vector3df(2, 200, 4));
  EXPECT_EQ(cube->getPosition(), vector3df(5, 6, 7));
  const glm::quat q(glm::vec3(angles.X, angles.Y, angles.Z));
  const strova::core::quaternion& r = cube->getRotation();
  EXPECT_NEAR(r.X, q.x, 1e-6);
  EXPECT_NEAR(r.Y, q.y, 1e-6);
  EXPECT_NEAR(r.Z, q.z, 1e-6);
  EXPECT_NEAR(r.W, q.w, 1e-6);

  strova::scene::ISceneNode* sphere = SceneHelper::AddSphere(vector3df(1, 2, 3), 25, cube, nullptr);
  ASSERT_NE(sphere, nullptr);
  EXPECT_EQ(sphere->getParent(), cube);
  EXPECT_EQ(sphere->getScale(), vector3df(5, 5, 5));
  EXPECT_EQ(sphere->getPosition(), vector3df(1, 2, 3));
}

TEST_F(SceneHelperShapesTest, ADrawEmptiesTheLineQueue) {
  SceneHelper::Draw3DLines();  // nothing queued: nothing happens
  SceneHelper::Draw3DLine(vector3df(0, 0, 0), vector3df(1, 1, 1), strova::video::SColor(255, 0, 0, 255));
  SceneHelper::Draw3DLine(vector3df(1, 1, 1), vector3df(2, 0, 2), strova::video::SColor(0, 255, 0, 255));
  ASSERT_EQ(SceneHelper::line3DsToDisplay.size(), 2u);
  SceneHelper::Draw3DLines();
  EXPECT_TRUE(SceneHelper::line3DsToDisplay.empty());
}

TEST_F(SceneHelperShapesTest, CarIdsOrderByTheStarValueOfTheirCatalogueEntries) {
  // Cars of ids 1, 2, 3 with 30, 10 and 20 stars (info field 57).
  const int32_t stars[3] = {30, 10, 20};
  for (int car = 0; car < 3; ++car) {
    std::vector<int32_t> info(92, 0);
    info[0] = car + 1;
    info[57] = stars[car];
    writeCarPack(CarFileNames[car], info, {"name" + std::to_string(car)});
  }
  Game::GetCarMgr()->InitCarMng(nullptr, ".car");
  ASSERT_EQ(Game::GetCarMgr()->GetCarIdxFromId(3), 2);
  EXPECT_FALSE(SceneHelper::CompareStars(1, 2));
  EXPECT_TRUE(SceneHelper::CompareStars(2, 3));
  EXPECT_FALSE(SceneHelper::CompareStars(3, 3));
  EXPECT_TRUE(SceneHelper::CompareStars(99, 2)) << "an id of no car reads 0 stars";
  std::vector<int> ids = {1, 2, 3};
  std::sort(ids.begin(), ids.end(), SceneHelper::CompareStars);
  EXPECT_EQ(ids, (std::vector<int>{2, 3, 1}));
}

}  // namespace
