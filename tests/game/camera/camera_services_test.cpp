// The camera's services: the look-at camera's placement on the navigation lines (with
// its end when no camera point will do), the visibility of boxes in the near slice against
// glm, and the collision animator over a named mesh.
#include <gtest/gtest.h>

#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <random>
#include <set>

#include "CameraFixture.h"
#include "engine/scene/SceneTestNodes.h"
#include "engine/scene/SelectorMeshes.h"
#include "game/world/NavLineTestLines.h"
#include "scene/ISceneNodeAnimator.h"
#include "scene/ITriangleSelector.h"
#include "scene/animators/ISceneNodeAnimatorCollisionResponse.h"
#include "scene/nodes/CMeshSceneNode.h"

using namespace cameratest;

namespace {

// The route runs along +z with a point every 100 units, and a separate camera line holds five
// candidate points. A test fills the nearby lists of two route points with indices into that
// camera line, then calls place() to see which candidate the set-up picks for a car at the origin.
class LookAtTest : public CameraTest {
 protected:
  void SetUp() override {
    CameraTest::SetUp();
    lines = NavLineManager::ManageInstance(false);
    lines->SetCollision(&collision);
    std::vector<vector3df> route;
    for (int i = 0; i < 8; ++i) route.push_back(vector3df(0, 0, 100.0f * i));
    navtest::addLine(*lines, 0, NAVLINE_CENTER_ROUTE, route);
    // From the car at the origin, points 0, 1 and 4 lie about 20, 42 and 41 units away, inside the
    // 50-unit limit; points 2 and 3 lie about 583 and 721 away, well outside it.
    navtest::addLine(*lines, 1, NAVLINE_CAMERA,
                     {vector3df(0, 0, 20), vector3df(30, 0, 30), vector3df(500, 0, 300), vector3df(-400, 0, 600),
                      vector3df(10, 40, 0)});
    lines->NavLineInitPostCollInit();
    cars.players[0].position = vector3df(0, 0, 0);
    centre = lines->GetNavLine(0);
    // Cleared after the post-collision init, so that each test starts from empty lists and only
    // the indices it puts in can be picked.
    for (auto& list : centre->m_cameraPointsNearby) list.clear();
    // The lists the tests fill belong to the route point that ends the car's closest segment and
    // to the one after it.
    first = lines->GetNextPointIndex(0, lines->GetClosestSegmentToPos(0, vector3df()).first);
    second = lines->GetNextPointIndex(0, first);
  }
  // Goes in the reverse order of SetUp. Uninit may already have run in the test that removes the
  // route, so it has to stand a second call here.
  void TearDown() override {
    lines->Uninit();
    NavLineManager::ManageInstance(true);
    CameraTest::TearDown();
  }
  // Sets up a camera of type 6 with no position given, so the result comes from the search along
  // the route.
  vector3df place() {
    makeCamera()->Camera_SetUp(6, true, nullptr, nullptr, nullptr, nullptr, nullptr, false);
    return camera->GetCameraNode()->getPosition();
  }
  NavLineManager* lines = nullptr;
  NavLine* centre = nullptr;
  int first = 0, second = 0;
  navtest::RecordingCollision collision;
};

// The first list has only near points, so the search has to move on to the second route point,
// whose single entry makes the answer the same for every seed.
TEST_F(LookAtTest, PointsWithinFiftyUnitsAreSkippedAndTheRouteListsKept) {
  centre->m_cameraPointsNearby[first] = {{0}, {1}, {4}};  // all within 50 units of the car
  centre->m_cameraPointsNearby[second] = {{2}};
  for (unsigned seed = 1; seed < 40; ++seed) {
    Camera::SetRandomSeed(seed);
    EXPECT_EQ(place(), vector3df(500, 0, 300)) << seed;
    EXPECT_NEAR(camera->GetCameraNode()->getFOV(), 0.87266463f, 1e-6);
  }
  // Rejecting candidates must not shorten the route's own list, which later placements read again.
  EXPECT_EQ(centre->m_cameraPointsNearby[first].size(), 3u);
}

// Both candidates are usable, so the seed decides. Their X values, 500 and -400, tell them apart
// in the set, and 39 seeds must produce both.
TEST_F(LookAtTest, AFarPointIsDrawnFromTheWholeListAsItStands) {
  centre->m_cameraPointsNearby[first] = {{2}, {3}};
  std::set<float> seen;
  for (unsigned seed = 1; seed < 40; ++seed) {
    Camera::SetRandomSeed(seed);
    const vector3df p = place();
    // The distance is squared, so 2500 stands for 50 units.
    EXPECT_GT(p.getDistanceFromSQ(vector3df()), 2500.0f);
    seen.insert(p.X);
  }
  EXPECT_EQ(seen.size(), 2u);
}

// The fallback is the car's position raised by 200: a car at (5, 7, 9) gives (5, 207, 9).
TEST_F(LookAtTest, ARoundWithoutAUsablePointEndsAboveTheCar) {
  cars.players[0].position = vector3df(5, 7, 9);
  EXPECT_EQ(place(), vector3df(5, 207, 9));  // no camera point at all
  centre->m_cameraPointsNearby[first] = {{0}, {1}};
  centre->m_cameraPointsNearby[second] = {{4}};
  cars.players[0].position = vector3df(0, 0, 0);
  EXPECT_EQ(place(), vector3df(0, 200, 0));  // every one within 50 units
  lines->Uninit();
  EXPECT_EQ(place(), vector3df(0, 200, 0));  // no route
}

TEST_F(LookAtTest, AGivenOrRequestedPositionComesFirst) {
  const vector3df given(1, 2, 3);
  makeCamera()->Camera_SetUp(8, true, nullptr, nullptr, nullptr, nullptr, &given, false);
  EXPECT_EQ(camera->GetCameraNode()->getPosition(), given);
  camera->m_lookAtPosition = vector3df(4, 5, 6);
  // Called on the camera that already exists and not through place(), because the request is
  // stored in that camera.
  camera->Camera_SetUp(6, true, nullptr, nullptr, nullptr, nullptr, nullptr, false);
  EXPECT_EQ(camera->GetCameraNode()->getPosition(), vector3df(4, 5, 6));
  EXPECT_EQ(camera->m_lookAtPosition, vector3df());  // the request is used once
  // Each frame the look-at camera aims at the player's car with 50 degrees.
  cars.players[0].position = vector3df(70, 0, -20);
  camera->Camera_Update(16);
  EXPECT_EQ(camera->GetCameraNode()->getTarget(), vector3df(70, 0, -20));
}

class FrustumTest : public CameraTest {};

// glm stores matrices by column, so a row takes one entry from each of the four columns.
glm::vec4 row(const glm::mat4& m, int r) { return glm::vec4(m[0][r], m[1][r], m[2][r], m[3][r]); }

TEST_F(FrustumTest, BoxesAreVisibleExactlyWhenGlmSaysSo) {
  Camera* race = raceCamera();
  cars.players[0].position = vector3df(0, 0, 0);
  race->Camera_Update(16);
  // Must come before m_nearProjection is read and before the visibility calls, which depend on the
  // slices of the drawn frame.
  smgr->drawAll(nullptr, false, false);  // the slices of this frame
  strova::scene::ICameraSceneNode* node = race->GetCameraNode();
  glm::mat4 view = glm::lookAtRH(scenetest::toGlm(node->getAbsolutePosition()), scenetest::toGlm(node->getTarget()),
                                 scenetest::toGlm(node->getUpVector()));
  for (int c = 0; c < 4; ++c) view[c][2] = -view[c][2];
  const glm::mat4 vp = scenetest::toGlm(smgr->m_nearProjection) * view;
  // The slice's planes (depth 0 to w) and the box of its eight corners.
  const glm::vec4 planes[6] = {row(vp, 3) - row(vp, 0), row(vp, 3) + row(vp, 0), row(vp, 3) - row(vp, 1),
                               row(vp, 3) + row(vp, 1), row(vp, 3) - row(vp, 2), row(vp, 2)};
  const glm::mat4 inverse = glm::inverse(vp);
  // Starts inside out, so the first corner replaces both bounds.
  glm::vec3 lo(1e30f), hi(-1e30f);
  for (int i = 0; i < 8; ++i) {
    // The bits of i choose the corner: i = 5 gives (1, -1, 1). Depth runs from 0 to 1, not from
    // -1, to match the planes above.
    glm::vec4 corner = inverse * glm::vec4(i & 1 ? 1 : -1, i & 2 ? 1 : -1, i & 4 ? 1 : 0, 1);
    const glm::vec3 p = glm::vec3(corner) / corner.w;
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  std::mt19937 random(3);
  std::uniform_real_distribution<float> where(-4000, 4000), size(1, 600);
  int visible = 0, culledByPlane = 0, checked = 0;
  for (int i = 0; i < 4000; ++i) {
    const glm::vec3 a(where(random), where(random) * 0.3f, where(random) + 2000);
    const glm::vec3 b = a + glm::vec3(size(random), size(random), size(random));
    // The glm answer, and how far it is from flipping.
    float margin = 1e30f;
    bool inside = true;
    for (int k = 0; k < 3; ++k) {
      // Keeps the smallest distance to any boundary compared, here the faces of the slice's box
      // and below its planes.
      margin = std::min({margin, std::fabs(b[k] - lo[k]), std::fabs(a[k] - hi[k])});
      inside = inside && b[k] >= lo[k] && a[k] <= hi[k];
    }
    const bool boxInside = inside;
    for (const glm::vec4& p : planes) {
      const glm::vec3 n(p);
      // The box corner furthest along the plane's inward normal: for n = (1, 0, -1) it is (b.x,
      // b.y, a.z). If even this corner is behind the plane, the whole box is.
      const glm::vec3 far(n.x >= 0 ? b.x : a.x, n.y >= 0 ? b.y : a.y, n.z >= 0 ? b.z : a.z);
      // Dividing by the normal's length turns the value into world units, which the 0.5 threshold
      // below relies on.
      const float d = (glm::dot(n, far) + p.w) / glm::length(n);
      margin = std::min(margin, std::fabs(d));
      inside = inside && d >= 0;
    }
    if (margin < 0.5f) continue;  // too close to a boundary for two float paths to agree
    ++checked;
    const bool mine = race->IsInViewFrustrum(strova::core::aabbox3df(a.x, a.y, a.z, b.x, b.y, b.z));
    EXPECT_EQ(mine, inside) << i;
    visible += mine;
    culledByPlane += boxInside && !inside;
  }
  // These floors keep the comparison from passing on skipped boxes or on one kind of answer alone.
  EXPECT_GT(checked, 3000);
  EXPECT_GT(visible, 100);
  EXPECT_GT(culledByPlane, 100);  // inside the slice's box but behind one of its planes
  // Without the game scene manager nothing is visible.
  world.smgr = nullptr;
  EXPECT_FALSE(race->IsInViewFrustrum(strova::core::aabbox3df(-1, -1, -1, 1, 1, 1)));
}

class CollisionAnimatorTest : public CameraTest {};

// The result is true for a name that isn't found, with nothing attached, and false for a named
// node with no mesh at or below it. So true alone does not mean an animator was added.
TEST_F(CollisionAnimatorTest, ANamedMeshGetsAResponseAnimatorOnTheCameraNode) {
  Camera* race = raceCamera();
  strova::scene::ISceneNode* root = smgr->getRootSceneNode();
  EXPECT_TRUE(race->AddCollisionAnimator(root, "no_such_node", {}, {}, {}, 0));
  EXPECT_TRUE(race->GetCameraNode()->getAnimators().empty());

  strova::scene::ISceneNode* parent = smgr->addSceneNode("empty", root);
  parent->setName("walls");
  EXPECT_FALSE(race->AddCollisionAnimator(root, "walls", {}, {}, {}, 0));  // no mesh anywhere

  const auto mesh = scenetest::meshOfTriangles(
      {strova::core::triangle3df(vector3df(0, 0, 0), vector3df(100, 0, 0), vector3df(0, 100, 0)),
       strova::core::triangle3df(vector3df(0, 0, 50), vector3df(100, 0, 50), vector3df(0, 100, 50))});
  auto* meshNode = new strova::scene::CMeshSceneNode(mesh, -1, vector3df(), strova::core::quaternion(),
                                                     vector3df(1, 1, 1));
  // The parent takes its own reference, so the one from new is dropped here. The mesh sits below
  // the named node, which makes the search go down to its children.
  parent->addChild(meshNode);
  meshNode->drop();
  ASSERT_TRUE(race->AddCollisionAnimator(root, "walls", vector3df(10, 20, 30), vector3df(0, -5, 0),
                                         vector3df(0, 7, 0), 99));
  const auto& animators = race->GetCameraNode()->getAnimators();
  // Stops the test here on a wrong count, since front() on an empty list is undefined.
  ASSERT_EQ(animators.size(), 1u);
  auto* response = dynamic_cast<strova::scene::ISceneNodeAnimatorCollisionResponse*>(animators.front());
  ASSERT_NE(response, nullptr);
  EXPECT_EQ(response->getEllipsoidRadius(), vector3df(10, 20, 30));
  EXPECT_EQ(response->getGravity(), vector3df(0, -5, 0));
  EXPECT_EQ(response->getEllipsoidTranslation(), vector3df(0, 7, 0));
  ASSERT_NE(response->getWorld(), nullptr);
  EXPECT_EQ(response->getWorld()->getTriangleCount(), 2);
  EXPECT_EQ(response->getReferenceCount(), 1);  // only the node holds it
}

}  // namespace
