// The collision response animator over the scene collision manager: a node falls onto an
// octree floor and stays, a camera's target follows the correction, rebinding and units.
#include <gtest/gtest.h>

#include "CameraFixture.h"
#include "SelectorMeshes.h"
#include "io/CAttributes.h"
#include "os/Timer.h"
#include "scene/select/COctTreeTriangleSelector.h"
#include "scene/animators/CSceneNodeAnimatorCollisionResponse.h"

using namespace strova::scene;
using strova::core::triangle3df;
using strova::core::vector3df;

namespace {

// Gives each case a flat floor of 200 triangles reaching from -50 to 50 in X and Z. The Timer is
// shared by the whole process, so its time is saved here and put back afterwards.
class CollisionResponse : public scenetest::CameraFixture {
 protected:
  void SetUp() override {
    CameraFixture::SetUp();
    // Ground in the plane y = 0 over a grid of cells (each triple written C, B, A).
    std::vector<triangle3df> ground;
    for (int x = -5; x < 5; ++x)
      for (int z = -5; z < 5; ++z) {
        const float x0 = x * 10.0f, z0 = z * 10.0f;
        // Each cell is split along the diagonal from (x0 + 10, z0) to (x0, z0 + 10). Both
        // triangles wind the same way, so the whole floor faces one side.
        ground.push_back(triangle3df(vector3df(x0, 0, z0), vector3df(x0 + 10, 0, z0), vector3df(x0, 0, z0 + 10)));
        ground.push_back(
            triangle3df(vector3df(x0 + 10, 0, z0), vector3df(x0 + 10, 0, z0 + 10), vector3df(x0, 0, z0 + 10)));
      }
    // The mesh helper's result is a temporary that ends with this statement, while the selector is
    // used through the whole case, so the selector cannot rely on the temporary to keep its
    // triangles.
    floor = new COctTreeTriangleSelector(scenetest::meshOfTriangles(ground).get(), nullptr, 4, false);
    savedTime = strova::os::Timer::getTime();
  }
  void TearDown() override {
    floor->drop();
    strova::os::Timer::setTime(savedTime);
    CameraFixture::TearDown();
  }
  COctTreeTriangleSelector* floor = nullptr;
  unsigned int savedTime = 0;
};

}  // namespace

TEST_F(CollisionResponse, ANodeFallsOntoTheFloorAndStays) {
  // The Timer and the loop's own time both start at 1000, so the first pass comes 16 ms after the
  // animator is made.
  strova::os::Timer::setTime(1000);
  scenetest::TestNode* node = addNode(1, nullptr, vector3df(3, 20, 4));
  CSceneNodeAnimatorCollisionResponse* animator = new CSceneNodeAnimatorCollisionResponse(
      smgr, floor, node, vector3df(2, 1, 2), vector3df(0, -10, 0), vector3df(0, 0, 0), 0.0005f);
  // The constructor divides the gravity by 1000, so -10 becomes -0.01. Getter and attributes deal
  // in the divided value.
  EXPECT_FLOAT_EQ(animator->getGravity().Y, -0.01f);
  // One reference is the fixture's and one the animator's.
  EXPECT_EQ(floor->getReferenceCount(), 2);
  node->addAnimator(animator);
  animator->drop();
  float lastY = 20;
  // Latched over the frames, because isFalling is false again once the node has landed.
  bool fell = false;
  unsigned int time = 1000;
  for (int frame = 0; frame < 400; ++frame) {
    time += 16;
    node->onAnimate(time);
    // The height may stay or drop from one frame to the next but not rise, so a bounce or a push
    // back up out of the floor fails here.
    EXPECT_LE(node->getPosition().Y, lastY + 1e-4f) << frame;
    fell = fell || animator->isFalling();
    lastY = node->getPosition().Y;
  }
  EXPECT_TRUE(fell);
  // The ellipsoid's vertical radius is 1 and it has no translation, so its centre rests 1 above
  // the plane y = 0.
  EXPECT_NEAR(node->getPosition().Y, 1.0f, 0.01f);
  EXPECT_NEAR(node->getPosition().X, 3.0f, 1e-3f);
  EXPECT_NEAR(node->getPosition().Z, 4.0f, 1e-3f);
  // Another 50 frames on the floor catch a slow sinking that a single look at the height would
  // miss.
  const vector3df rest = node->getPosition();
  for (int frame = 0; frame < 50; ++frame) node->onAnimate(time += 16);
  EXPECT_NEAR(node->getPosition().Y, rest.Y, 1e-3f);
  EXPECT_FALSE(animator->isFalling());
}

TEST_F(CollisionResponse, ACameraTargetFollowsTheCorrection) {
  CCameraSceneNode* camera = makeActiveCamera(vector3df(0, 5, 0), vector3df(0, 5, 50), 1, 1, 1, 1000);
  CSceneNodeAnimatorCollisionResponse* animator = new CSceneNodeAnimatorCollisionResponse(
      smgr, floor, camera, vector3df(1, 1, 1), vector3df(0, -10, 0), vector3df(0, 0, 0), 0.0005f);
  camera->addAnimator(animator);
  animator->drop();
  unsigned int time = 0;
  for (int frame = 0; frame < 300; ++frame) camera->onAnimate(time += 16);
  // The camera came down by about 4 and its target by the same.
  EXPECT_NEAR(camera->getPosition().Y, 1.0f, 0.01f);
  // Position and target both start at height 5. The same correction goes to both, so the look
  // direction stays level and the target's Z keeps its 50.
  EXPECT_NEAR(camera->getTarget().Y - camera->getPosition().Y, 0.0f, 1e-3f);
  EXPECT_NEAR(camera->getTarget().Z, 50.0f, 1e-3f);
}

TEST_F(CollisionResponse, RebindingNoWorldNoGravityAndAttributes) {
  scenetest::TestNode* a = addNode(1, nullptr, vector3df(0, 10, 0));
  scenetest::TestNode* b = addNode(2, nullptr, vector3df(5, 10, 5));
  CSceneNodeAnimatorCollisionResponse* animator = new CSceneNodeAnimatorCollisionResponse(
      smgr, nullptr, a, vector3df(1, 1, 1), vector3df(0, -100, 0), vector3df(0, 0, 0), 0.0005f);
  animator->animateNode(a, 16);  // no world: nothing
  EXPECT_EQ(a->getPosition(), vector3df(0, 10, 0));
  animator->setWorld(floor);
  // The animator was made for a. The first pass with b takes b as its node without moving it;
  // movement starts with the following pass, 16 ms later.
  animator->animateNode(b, 32);  // another node: only rebinds
  EXPECT_EQ(b->getPosition(), vector3df(5, 10, 5));
  animator->animateNode(b, 48);
  EXPECT_LT(b->getPosition().Y, 10.0f);  // one pass of gravity
  // Zero gravity and no movement: no query, no change.
  animator->setGravity(vector3df(0, 0, 0));
  const vector3df still = b->getPosition();
  animator->animateNode(b, 64);
  EXPECT_EQ(b->getPosition(), still);

  strova::io::CAttributes saved;
  CSceneNodeAnimatorCollisionResponse* fresh = new CSceneNodeAnimatorCollisionResponse(
      smgr, nullptr, nullptr, vector3df(30, 60, 30), vector3df(0, -100, 0), vector3df(0, 1, 0), 0.0005f);
  fresh->serializeAttributes(&saved, nullptr);
  // The constructor's -100 is saved in its divided form, -0.1.
  EXPECT_FLOAT_EQ(saved.getVector3d("Gravity").Y, -0.1f);
  EXPECT_TRUE(saved.getBool("AnimateCameraTarget"));
  animator->deserializeAttributes(&saved, nullptr);
  // Reading must take the saved gravity as it is. Dividing by 1000 once more would give -0.0001.
  EXPECT_EQ(animator->getGravity(), saved.getVector3d("Gravity"));
  EXPECT_EQ(animator->getEllipsoidRadius(), vector3df(30, 60, 30));
  EXPECT_EQ(animator->getEllipsoidTranslation(), vector3df(0, 1, 0));
  ISceneNodeAnimator* clone = animator->createClone();
  // The clone has to arrive at the same -0.1, although the constructor divides what it is given.
  EXPECT_FLOAT_EQ(static_cast<CSceneNodeAnimatorCollisionResponse*>(clone)->getGravity().Y, -0.1f);
  EXPECT_EQ(static_cast<CSceneNodeAnimatorCollisionResponse*>(clone)->getWorld(), floor);
  clone->drop();
  fresh->drop();
  animator->drop();
  // The animator and its clone each gave back their reference to the floor, and the fixture's is
  // left.
  EXPECT_EQ(floor->getReferenceCount(), 1);
}
