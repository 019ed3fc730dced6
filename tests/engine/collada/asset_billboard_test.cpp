// Billboard nodes built from writer-made node records: the turn toward the active camera in
// both modes and from both facing sources (matrices checked against glm, and the turned
// axis checked to point where it should), the all-zero turn of a singular frame, the node
// without parent, the widened boxes and the transformed box by the parent's matrix.
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cmath>

#include "AssetNodeFixture.h"
#include "collada/nodes/CBillboardSceneNode.h"
#include "collada/database/ColladaNodeTypes.h"
#include "scene/CCameraSceneNode.h"
#include "scene/nodes/CEmptySceneNode.h"

namespace strova {
namespace collada {
namespace test {
namespace {

using core::vector3df;

// Builds a visible record named "Billboard"; the defaults put it at the origin, unturned and
// unscaled. a and b are stored exactly as given, without normalising, because the singular frame
// and the (0, 2, 0) axis tests need their raw values.
kestrtest::SNodeRecord billboardRecord(uint32_t mode, uint32_t facing, glm::vec3 a, glm::vec3 b,
                                       glm::vec3 position = glm::vec3(0), glm::quat rotation = glm::quat(1, 0, 0, 0),
                                       glm::vec3 scale = glm::vec3(1)) {
  // glm::quat's constructor takes w first, so (1, 0, 0, 0) is the identity, while the record takes
  // x, y, z and then w.
  kestrtest::SNodeRecord n{"bb", "Billboard", {position.x, position.y, position.z},
                           {rotation.x, rotation.y, rotation.z, rotation.w}, {scale.x, scale.y, scale.z},
                           true, mode, facing, {a.x, a.y, a.z}, {b.x, b.y, b.z}};
  return n;
}

// A zero vector comes back unchanged, where glm::normalize would divide by zero and give NaN. A
// degenerate frame therefore keeps plain zero columns, which the determinant check further down
// can recognise.
glm::vec3 nz(const glm::vec3& v) { return glm::length(v) > 0 ? glm::normalize(v) : v; }

// The whole absolute transformation by glm: the turn between the parent's translation and
// the parent's rotation and scale, then the node's relative transformation.
glm::mat4 expectedWorld(const glm::mat4& parent, const glm::mat4& relative, const glm::vec3& eye, const glm::mat4& V,
                        uint32_t mode, uint32_t facing, const glm::vec3& a, const glm::vec3& b) {
  // P keeps the parent's rotation and scale but loses its translation, which goes into q. The two
  // are split because the turn has to happen between them.
  glm::mat4 P = parent;
  P[3] = glm::vec4(0, 0, 0, 1);
  const glm::vec3 q(parent[3]);
  const glm::mat3 P3(P);
  // The parent's scale changes the length of a direction, so both axes are normalised after the
  // transformation, not before.
  const glm::vec3 u = nz(P3 * a), w = nz(P3 * b);
  // Frame of the billboard, with u kept exact and m rebuilt perpendicular to it. With a = (0, 0,
  // 1), b = (0, 1, 0) and no parent turn, n = (1, 0, 0) and m = (0, 1, 0), so F is the identity.
  // Parallel a and b give n = m = 0.
  const glm::vec3 n = nz(glm::cross(w, u)), m = nz(glm::cross(u, n));
  // glm indexes by column first, so this picks the third row of the view matrix, which is the
  // camera's z axis in world space.
  const glm::vec3 viewZ(V[0][2], V[1][2], V[2][2]);
  glm::mat4 R(0.0f);
  if (mode == 2) {
    // Facing 2 takes the view direction, the same wherever the node stands. Other values, such as
    // the 5 in the test table, take the direction from the parent's place to the eye.
    const glm::vec3 d = facing == 2 ? -viewZ : nz(eye - q);
    // For a unit w, (w x d) x w is d without its part along w. As n is w x u normalised, t is
    // likewise the part of u across w, so p and t both lie in the plane of the turn.
    const glm::vec3 p = nz(glm::cross(glm::cross(w, d), w)), t = nz(glm::cross(n, w));
    // Rounding can push the dot product of two unit vectors slightly past 1, and acos would then
    // return NaN.
    float theta = std::acos(glm::clamp(glm::dot(p, t), -1.0f, 1.0f));
    // acos only gives 0 to pi, so the side comes from the cross product. With w = y, t = z and p =
    // x, t x p is +y, theta becomes -pi/2, and the rotation by -theta takes z to x as wanted.
    if (glm::dot(glm::cross(t, p), w) >= 0) theta = -theta;
    // The engine's layout of the quaternion of theta is glm's rotation by -theta.
    R = glm::mat4_cast(glm::angleAxis(-theta, w));
  } else {
    glm::vec3 x, y, z;
    if (facing == 2) {
      x = glm::vec3(V[0][0], V[1][0], V[2][0]);
      y = glm::vec3(V[0][1], V[1][1], V[2][1]);
      z = -viewZ;
    } else {
      // The z axis points exactly at the eye. The view's y axis only helps to find x, and y is
      // then recomputed so that the three stay perpendicular.
      z = nz(eye - q);
      x = nz(glm::cross(glm::vec3(V[0][1], V[1][1], V[2][1]), z));
      y = nz(glm::cross(z, x));
    }
    const glm::mat4 B(glm::vec4(x, 0), glm::vec4(y, 0), glm::vec4(z, 0), glm::vec4(0, 0, 0, 1));
    const glm::mat4 F(glm::vec4(n, 0), glm::vec4(m, 0), glm::vec4(u, 0), glm::vec4(0, 0, 0, 1));
    // B times the inverse of F takes n to x, m to y and u to z. When a lies along b, F has zero
    // columns and no inverse, so R stays zero.
    if (std::fabs(glm::determinant(F)) > 1e-6f) R = B * glm::inverse(F);
  }
  // Read from right to left: the node's own transformation, the parent's rotation and scale, the
  // turn, then the parent's place. The turn pivots on the parent's origin, so an offset of the
  // node swings around with it.
  return glm::translate(glm::mat4(1.0f), q) * R * P * relative;
}

// Nodes built with a parent belong to the scene tree and go with parent->remove(); a node built
// without one is held in owned until TearDown.
class AssetBillboardTest : public AssetNodeTest {
 protected:
  // The parent (an asset node of its own, under the root), the billboard under it.
  CBillboardSceneNode* build(const kestrtest::SNodeRecord& record, bool withParent = true) {
    kestrtest::SAssetNodeRecords r;
    r.Nodes.push_back(record);
    CColladaDatabase& d = open(r);
    // The local variable is already in scope in its own initialiser and hides the fixture's
    // node(), hence the this->.
    CBillboardSceneNode* node =
        dynamic_cast<CBillboardSceneNode*>(CColladaDatabase::DefaultFactory.createBillboard(d, this->node(0)));
    // ASSERT_NE returns without a value, so it can't be used in a function that returns a pointer.
    EXPECT_NE(node, nullptr);
    if (!withParent) {
      // No tree holds this node, so the scene manager is set by hand and the creation reference is
      // kept for TearDown to drop.
      node->setSceneManager(smgr);
      owned = node;
      return node;
    }
    parent = new scene::CEmptySceneNode(-1);
    smgr->getRootSceneNode()->addChild(parent);
    // The tree holds its own reference after addChild, so the creation reference is given up here;
    // the same goes for the node below.
    parent->drop();
    parent->addChild(node);
    node->drop();
    return node;
  }
  void TearDown() override {
    if (owned) owned->drop();
    AssetNodeTest::TearDown();
  }
  scene::CCameraSceneNode* addCamera(const vector3df& position, const vector3df& target) {
    scene::CCameraSceneNode* camera = new scene::CCameraSceneNode(-1, position, target, false);
    smgr->getRootSceneNode()->addChild(camera);
    camera->drop();
    smgr->setActiveCamera(camera);
    // Both steps must come before the billboard is updated, since its turn is computed from the
    // active camera's place and view matrix.
    camera->updateAbsolutePosition(false);
    camera->onRegisterSceneNode();  // the view matrix
    return camera;
  }
  void expectMatrix(const core::CMatrix4<float>& m, const glm::mat4& e) {
    // Both matrices are column by column, so element 4 * c + r matches e[c][r]. The tolerance
    // grows with the value: 2e-5 at 0 and 2.2e-4 at 10.
    for (int c = 0; c < 4; ++c)
      for (int r = 0; r < 4; ++r) EXPECT_NEAR(m[4 * c + r], e[c][r], 2e-5f * (1 + std::fabs(e[c][r]))) << c << r;
  }

  scene::ISceneNode* parent = nullptr;
  CBillboardSceneNode* owned = nullptr;
};

TEST_F(AssetBillboardTest, WithoutAnActiveCameraItIsAnOrdinaryAssetNode) {
  const glm::quat turn = glm::angleAxis(0.4f, glm::normalize(glm::vec3(1, 2, 0)));
  // build() adds no camera, so there is nothing to turn toward and the world matrix must be just
  // parent times relative.
  CBillboardSceneNode* node = build(billboardRecord(0, 0, {0, 0, 1}, {0, 1, 0}, {1, 2, 3}, turn, {2, 2, 2}));
  EXPECT_STREQ(node->getName(), "Billboard");
  EXPECT_EQ(node->getType(), ESNT_COLLADA_NODE);
  parent->setPosition(vector3df(5, 0, 0));
  parent->setRotation(core::quaternion(vector3df(0, 0.5f, 0)));
  smgr->getRootSceneNode()->updateAbsolutePosition(true);
  const glm::mat4 expected = toGlm(parent->getAbsoluteTransformation()) * toGlm(node->getRelativeTransformation());
  expectMatrix(node->getAbsoluteTransformation(), expected);
}

// Each pair of case and eye gets a fresh node, parent and camera. The matrix is compared with
// expectedWorld first; then the direction of the turned axis is checked by itself, without that
// helper's turn arithmetic.
TEST_F(AssetBillboardTest, TheTurnInBothModesFromBothSourcesIsGlmsAndPointsTheAxisWhereItShould) {
  const struct {
    uint32_t Mode, Facing;
    glm::vec3 A, B;
  } cases[] = {
      {0, 0, {0, 0, 1}, {0, 1, 0}},   // free, toward the camera
      {1, 2, {0, 0, 1}, {0, 1, 0}},   // free, the camera's view axes
      {0, 0, {1, 0, 0}, {0, 0.6f, 0.8f}},
      {2, 0, {0, 0, 1}, {0, 1, 0}},   // about y, toward the camera
      {2, 2, {0, 0, 1}, {0, 1, 0}},   // about y, the view direction
      {2, 5, {1, 0, 0}, {0, 0, 1}},
  };
  // None of the eyes coincides with the parent's place (1, 2, 3), so the direction to the camera
  // never has zero length.
  const glm::vec3 eyes[] = {{0, 0, -10}, {8, 3, -4}, {-6, -2, 9}};
  for (const auto& c : cases) {
    for (const glm::vec3& eye : eyes) {
      SCOPED_TRACE(::testing::Message() << c.Mode << " " << c.Facing << " eye " << eye.x << "," << eye.y << ","
                                        << eye.z);
      // The offset of 0.5 shows whether the turn pivots on the parent's origin; at zero offset a
      // wrong pivot would go unnoticed.
      CBillboardSceneNode* node = build(billboardRecord(c.Mode, c.Facing, c.A, c.B, {0.5f, 0, 0}));
      parent->setPosition(vector3df(1, 2, 3));
      parent->setRotation(core::quaternion(vector3df(0.2f, -0.3f, 0.1f)));
      // Unequal scales change the axes themselves: b = (0, 0.6, 0.8) becomes (0, 0.6, 0.4) before
      // the parent's rotation.
      parent->setScale(vector3df(2, 1, 0.5f));
      scene::CCameraSceneNode* camera = addCamera(vector3df(eye.x, eye.y, eye.z), vector3df(1, 2, 3));
      smgr->getRootSceneNode()->updateAbsolutePosition(true);
      EXPECT_NE(node->getFlags() & scene::ESNF_ABSOLUTE_CHANGED, 0u);
      const glm::mat4 parentWorld = toGlm(parent->getAbsoluteTransformation());
      const glm::mat4 V = toGlm(camera->getViewMatrix());
      const glm::mat4 world = toGlm(node->getAbsoluteTransformation());
      expectMatrix(node->getAbsoluteTransformation(),
                   expectedWorld(parentWorld, toGlm(node->getRelativeTransformation()), eye, V, c.Mode, c.Facing, c.A,
                                 c.B));
      // Where the node's axis a points in the world (the node itself is not turned).
      const glm::vec3 q(parentWorld[3]);
      const glm::vec3 axis = glm::normalize(glm::mat3(world) * c.A);
      const glm::vec3 viewBack = -glm::vec3(V[0][2], V[1][2], V[2][2]);
      const glm::vec3 toward = c.Facing == 2 ? viewBack : glm::normalize(eye - q);
      if (c.Mode != 2) {
        EXPECT_NEAR(glm::dot(axis, toward), 1, 1e-5);
      } else {
        // About the parent's b only: a's part across b points along the camera direction's.
        const glm::vec3 w = glm::normalize(glm::mat3(parentWorld) * c.B);
        // Taking away the part along w leaves only what a turn about w can change, so these two
        // directions must agree even when the camera stands above or below.
        const glm::vec3 across = glm::normalize(axis - glm::dot(axis, w) * w);
        const glm::vec3 target = glm::normalize(toward - glm::dot(toward, w) * w);
        EXPECT_NEAR(glm::dot(across, target), 1, 1e-5);
        // A turn about w keeps the angle between the axis and w, so this must equal the value
        // before the turn.
        EXPECT_NEAR(glm::dot(axis, w), glm::dot(glm::normalize(glm::mat3(parentWorld) * c.A), w), 1e-5);
      }
      // The node goes with its parent, which leaves the root empty for the next round.
      parent->remove();
      camera->remove();
    }
  }
}

TEST_F(AssetBillboardTest, ASingularFrameGivesAnAllZeroTurn) {
  // a along b: no frame.
  CBillboardSceneNode* node = build(billboardRecord(0, 0, {0, 1, 0}, {0, 2, 0}));
  parent->setPosition(vector3df(4, 5, 6));
  addCamera(vector3df(0, 0, -10), vector3df(0, 0, 0));
  smgr->getRootSceneNode()->updateAbsolutePosition(true);
  const core::CMatrix4<float>& m = node->getAbsoluteTransformation();
  // These nine indices are the rotation and scale part; 3, 7 and 11 belong to the bottom row. The
  // translation survives because it is applied after the turn.
  for (int i : {0, 1, 2, 4, 5, 6, 8, 9, 10}) EXPECT_EQ(m[i], 0) << i;
  EXPECT_EQ(m.getTranslation(), vector3df(4, 5, 6));
}

TEST_F(AssetBillboardTest, WithoutAParentTheTurnTakesTheIdentityForIt) {
  CBillboardSceneNode* node = build(billboardRecord(0, 0, {0, 0, 1}, {0, 1, 0}, {0, 1, 0}), false);
  scene::CCameraSceneNode* camera = addCamera(vector3df(6, 0, -8), vector3df(0, 0, 0));
  // The node isn't under the root, so an update from the root would not reach it.
  node->updateAbsolutePosition(true);
  expectMatrix(node->getAbsoluteTransformation(),
               expectedWorld(glm::mat4(1.0f), toGlm(node->getRelativeTransformation()), glm::vec3(6, 0, -8),
                             toGlm(camera->getViewMatrix()), 0, 0, {0, 0, 1}, {0, 1, 0}));
  const glm::vec3 axis = glm::mat3(toGlm(node->getAbsoluteTransformation())) * glm::vec3(0, 0, 1);
  EXPECT_NEAR(glm::dot(glm::normalize(axis), glm::normalize(glm::vec3(6, 0, -8))), 1, 1e-5);
  // Its box is placed by the identity too.
  node->computeBoundingBox();
  // Raising the mark makes the getter compute the transformed box afresh. The node sits at (0, 1,
  // 0), yet both boxes are equal, so its own position isn't applied.
  node->setFlag(scene::ESNF_BOUNDING_BOX_DIRTY, true);
  EXPECT_EQ(node->getTransformedBoundingBox(), node->getBoundingBox());
}

// A child of the asset mesh kind with a box of its own.
class CBoxChild : public scene::ISceneNode {
 public:
  explicit CBoxChild(const core::aabbox3df& box) : Box(box) {}
  void render(void*) override {}
  const core::aabbox3df& getBoundingBox() const override { return Box; }
  uint32_t getType() const override { return ESNT_COLLADA_MESH; }
  core::aabbox3df Box;
};

TEST_F(AssetBillboardTest, TheBoxWidensToTheLargerCornerDistanceKeepingTheExtentOfAMainTurningAxis) {
  const core::aabbox3df childBox(vector3df(-1, -2, 0), vector3df(2, 3, 1));
  // The far corner (2, 3, 1) lies about 3.742 from the origin and the near one (-1, -2, 0) about
  // 2.236, so the larger becomes r.
  const float r = static_cast<float>(std::sqrt(4.0 + 9.0 + 1.0));  // |max| > |min|
  // About a main axis the extent along it can't change: for y it stays -2 to 3 while x and z widen
  // to -r and r. (0, 2, 0) has the same direction but still widens all three, so the raw value of
  // b decides.
  const struct {
    uint32_t Mode;
    glm::vec3 B;
    core::aabbox3df Expected;
  } cases[] = {
      {0, {0, 1, 0}, core::aabbox3df(vector3df(-r, -r, -r), vector3df(r, r, r))},
      {2, {1, 0, 0}, core::aabbox3df(vector3df(-1, -r, -r), vector3df(2, r, r))},
      {2, {0, 1, 0}, core::aabbox3df(vector3df(-r, -2, -r), vector3df(r, 3, r))},
      {2, {0, 0, 1}, core::aabbox3df(vector3df(-r, -r, 0), vector3df(r, r, 1))},
      {2, {0, 2, 0}, core::aabbox3df(vector3df(-r, -r, -r), vector3df(r, r, r))},  // not exactly a main axis
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Mode);
    CBillboardSceneNode* node = build(billboardRecord(c.Mode, 0, {0, 0, 1}, c.B));
    CBoxChild* child = new CBoxChild(childBox);
    node->addChild(child);
    child->drop();
    // The child has to be attached first, because the widened box is made from its box.
    node->computeBoundingBox();
    EXPECT_EQ(node->getBoundingBox(), c.Expected);
    parent->remove();
  }
}

TEST_F(AssetBillboardTest, TheTransformedBoxUsesTheParentsTransformationNotTheTurn) {
  CBillboardSceneNode* node = build(billboardRecord(0, 0, {0, 0, 1}, {0, 1, 0}));
  CBoxChild* child = new CBoxChild(core::aabbox3df(vector3df(-1, -1, -1), vector3df(1, 2, 1)));
  node->addChild(child);
  child->drop();
  parent->setPosition(vector3df(10, 0, 0));
  parent->setScale(vector3df(2, 3, 1));
  // With an active camera the node really is turned, so a box that took the turn into account
  // would differ from the expected one.
  addCamera(vector3df(20, 5, -7), vector3df(10, 0, 0));
  smgr->getRootSceneNode()->updateAbsolutePosition(true);
  node->computeBoundingBox();
  node->setFlag(scene::ESNF_BOUNDING_BOX_DIRTY, true);
  // In mode 0 the box reaches sqrt(6), about 2.449, each way. The parent's scale of 2 and place at
  // 10 then give x from about 5.101 to 14.899.
  const core::aabbox3df& box = node->getBoundingBox();
  // The eight corners through the parent's matrix, by glm.
  const glm::mat4 m = toGlm(parent->getAbsoluteTransformation());
  glm::vec3 lo(1e9f), hi(-1e9f);
  for (int i = 0; i < 8; ++i) {
    // Each bit of i picks one edge: i = 5 is binary 101 and gives the largest X, the smallest Y
    // and the largest Z.
    const glm::vec3 corner(i & 1 ? box.MaxEdge.X : box.MinEdge.X, i & 2 ? box.MaxEdge.Y : box.MinEdge.Y,
                           i & 4 ? box.MaxEdge.Z : box.MinEdge.Z);
    const glm::vec3 p(m * glm::vec4(corner, 1));
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  const core::aabbox3df& t = node->getTransformedBoundingBox();
  // The flag is read after the getter has run, since it is the getter that computes the box and
  // clears the mark.
  EXPECT_EQ(node->getFlags() & scene::ESNF_BOUNDING_BOX_DIRTY, 0u);
  EXPECT_NEAR(glm::distance(toGlm(t.MinEdge), lo), 0, 1e-5);
  EXPECT_NEAR(glm::distance(toGlm(t.MaxEdge), hi), 0, 1e-5);
}

}  // namespace
}  // namespace test
}  // namespace collada
}  // namespace strova
