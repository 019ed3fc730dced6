// The registration half of the game's scene manager: the two slices against glm, the
// iterative walk against a recursive one, filing into the passes, sorting and clearing.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <functional>
#include <random>

#include "GameSceneFixture.h"
#include "scene/SViewFrustum.h"

using namespace gamescenetest;
using strova::scene::SViewFrustum;

namespace {

using CustomSceneManagerTest = GameSceneFixture;

// Each expected answer is worked out apart from the scene manager, by glm, a recursive walk or a
// standard sort, then compared with what the manager reports. The tests set up a camera and call
// drawAll before they ask isCulledCustom anything, since that call brings the slices' frustums in
// line with the camera and the static LOD factor. Culling queries use detached nodes from boxNode,
// while the sorting tests hang OnRegister hooks on tree nodes and read the pass lists that drawAll
// leaves filled. Fixed random seeds make a failing run repeatable.
bool glmAllCornersBeyondOnePlane(const glm::mat4& vp, const aabbox3df& box, bool onlyLeftRightFar) {
  int beyond[6] = {0, 0, 0, 0, 0, 0};  // left, right, bottom, top, near, far
  for (int corner = 0; corner < 8; ++corner) {
    // The bits of the corner number pick the edges: 5 is binary 101, so max X, min Y, max Z.
    const glm::vec4 p(corner & 1 ? box.MaxEdge.X : box.MinEdge.X, corner & 2 ? box.MaxEdge.Y : box.MinEdge.Y,
                      corner & 4 ? box.MaxEdge.Z : box.MinEdge.Z, 1.0f);
    const glm::vec4 c = vp * p;
    // Comparing with w instead of dividing by it keeps the sides right for corners behind the
    // camera, where w is negative and a division would swap them.
    beyond[0] += c.x < -c.w;
    beyond[1] += c.x > c.w;
    beyond[2] += c.y < -c.w;
    beyond[3] += c.y > c.w;
    // Depth runs from 0 to w here, not from -w to w, so the near test is against zero.
    beyond[4] += c.z < 0;
    beyond[5] += c.z > c.w;
  }
  if (onlyLeftRightFar) return beyond[0] == 8 || beyond[1] == 8 || beyond[5] == 8;
  // One plane must have all eight corners beyond it. Four beyond the left and the other four
  // beyond the top give false, even if the box misses the view altogether.
  for (int b : beyond)
    if (b == 8) return true;
  return false;
}

// The camera position and the eight corners of the slice (a far slice whose near plane
// lies behind the camera reaches behind it).
aabbox3df glmFrustumBox(const glm::mat4& vp, const vector3df& eye) {
  const glm::mat4 inverse = glm::inverse(vp);
  // Starting from the eye rather than an empty box makes the result reach back to the camera even
  // when the slice begins far in front of it.
  aabbox3df box(eye);
  for (int corner = 0; corner < 8; ++corner) {
    glm::vec4 p = inverse * glm::vec4(corner & 1 ? 1.0f : -1.0f, corner & 2 ? 1.0f : -1.0f, corner & 4 ? 1.0f : 0.0f,
                                      1.0f);
    // The inverse leaves a homogeneous point, which is a world position only after this division.
    p /= p.w;
    box.addInternalPoint(p.x, p.y, p.z);
  }
  return box;
}

bool overlaps(const aabbox3df& a, const aabbox3df& b) {
  // Boxes that merely touch count as overlapping, because the comparisons include equality.
  return a.MaxEdge.X >= b.MinEdge.X && a.MaxEdge.Y >= b.MinEdge.Y && a.MaxEdge.Z >= b.MinEdge.Z &&
         a.MinEdge.X <= b.MaxEdge.X && a.MinEdge.Y <= b.MaxEdge.Y && a.MinEdge.Z <= b.MaxEdge.Z;
}

// Within tolerance of a plane or of the slice's box: either answer is right.
bool isMarginal(const SViewFrustum& f, const aabbox3df& box, const aabbox3df& frustumBox, float tolerance) {
  for (const strova::core::plane3df& p : f.Planes) {
    for (int corner = 0; corner < 8; ++corner) {
      const vector3df c(corner & 1 ? box.MaxEdge.X : box.MinEdge.X, corner & 2 ? box.MaxEdge.Y : box.MinEdge.Y,
                        corner & 4 ? box.MaxEdge.Z : box.MinEdge.Z);
      // A corner this close to a plane can fall on either side through float rounding alone, so
      // the two calculations may rightly disagree.
      if (std::fabs(p.getDistanceTo(c)) < tolerance) return true;
    }
  }
  // These are the six differences whose signs overlaps() depends on; one near zero means its
  // answer could flip.
  const float gaps[6] = {box.MaxEdge.X - frustumBox.MinEdge.X, box.MaxEdge.Y - frustumBox.MinEdge.Y,
                         box.MaxEdge.Z - frustumBox.MinEdge.Z, frustumBox.MaxEdge.X - box.MinEdge.X,
                         frustumBox.MaxEdge.Y - box.MinEdge.Y, frustumBox.MaxEdge.Z - box.MinEdge.Z};
  // The box faces get ten times the margin of the planes. For a slice with a diagonal of 5000 the
  // caller passes 0.05, giving 0.05 for planes and 0.5 for faces.
  for (float gap : gaps)
    if (std::fabs(gap) < tolerance * 10) return true;
  return false;
}

// A node outside the tree with this box and culling type.
boost::intrusive_ptr<TestNode> boxNode(const aabbox3df& box, strova::scene::E_CULLING_TYPE type) {
  // The false makes the pointer take over the existing reference instead of adding one, so the
  // node goes away with the pointer.
  boost::intrusive_ptr<TestNode> node(new TestNode(), false);
  node->Box = box;
  node->setAutomaticCulling(type);
  // No tree walk reaches this node, so its absolute transform has to be brought up to date by
  // hand.
  node->updateAbsolutePosition(false);
  return node;
}

TEST_F(CustomSceneManagerTest, BothSlicesCullRandomBoxesAsGlmDoes) {
  std::mt19937 rng(11);
  std::uniform_real_distribution<float> unit(0, 1);
  int tested = 0, culled = 0, keptByThree = 0;
  for (int c = 0; c < 30; ++c) {
    const vector3df eye(unit(rng) * 4000 - 2000, unit(rng) * 400 - 200, unit(rng) * 4000 - 2000);
    const vector3df target = eye + vector3df(unit(rng) * 2 - 1, unit(rng) * 0.5f - 0.25f, unit(rng) * 2 - 1) * 100;
    const float zNear = 1 + unit(rng) * 10, zFar = 3000 + unit(rng) * 6000;
    const float fovy = 0.6f + unit(rng), ratio = 1.0f + unit(rng);
    // Must be set before drawAll, which derives the split from it.
    DeviceConfig::s_GameplayFactorLOD = 0.2f + unit(rng) * 0.6f;
    strova::scene::CCameraSceneNode* camera = makeActiveCamera(eye, target, fovy, ratio, zNear, zFar);
    smgr->drawAll(nullptr, false, false);
    // With near 1, far 4001 and a factor of 0.5 the split is 1 + 4000 * 0.5 = 2001; a larger
    // factor brings it closer to the camera.
    const float split = zNear + (zFar - zNear) * (1 - DeviceConfig::s_GameplayFactorLOD);
    EXPECT_FLOAT_EQ(smgr->m_lodSplit, 1 - DeviceConfig::s_GameplayFactorLOD);
    const glm::mat4 view = glmView(eye, target, vector3df(0, 1, 0));
    // The far slice starts 1840 before the split, so the two overlap. With near 1, far 3000 and a
    // factor of 0.8 the split is 600.8 and the far slice's near plane sits at -1239.2, behind the
    // camera.
    const struct {
      int slice;
      glm::mat4 vp;
    } slices[2] = {{CULL_FAR, glm::perspectiveLH_ZO(fovy, ratio, split - 1840, zFar) * view},
                   {CULL_NEAR, glm::perspectiveLH_ZO(fovy, ratio, zNear, split) * view}};
    for (const auto& s : slices) {
      const aabbox3df frustumBox = glmFrustumBox(s.vp, eye);
      const SViewFrustum& f = *smgr->getViewFrustum(s.slice);
      // The diagonal of the slice's box sets both the size of the test boxes and the tolerance, so
      // large and small slices are tested alike.
      const float scale = (frustumBox.MaxEdge - frustumBox.MinEdge).getLength();
      const glm::mat4 inverse = glm::inverse(s.vp);
      for (int b = 0; b < 150; ++b) {
        // Centres around the slice in clip space: inside, beside, before and beyond it.
        glm::vec4 p = inverse * glm::vec4(unit(rng) * 3 - 1.5f, unit(rng) * 3 - 1.5f, unit(rng) * 1.4f - 0.2f, 1);
        p /= p.w;
        const vector3df centre(p.x, p.y, p.z);
        const float size = scale * 0.02f;
        const vector3df half(unit(rng) * size + 1, unit(rng) * size + 1, unit(rng) * size + 1);
        const aabbox3df box(centre - half, centre + half);
        if (isMarginal(f, box, frustumBox, scale * 1e-5f)) continue;
        // Both frustum culling types include the plain box test, so a box outside the slice's
        // bounds is culled whatever the planes say.
        const bool outsideBox = !overlaps(box, frustumBox);
        const bool frustum = outsideBox || glmAllCornersBeyondOnePlane(s.vp, box, false);
        const bool three = outsideBox || glmAllCornersBeyondOnePlane(s.vp, box, true);
        EXPECT_EQ(smgr->isCulledCustom(boxNode(box, strova::scene::ECT_BOX).get(), s.slice), outsideBox) << c;
        EXPECT_EQ(smgr->isCulledCustom(boxNode(box, strova::scene::ECT_FRUSTUM_BOX).get(), s.slice), frustum) << c;
        EXPECT_EQ(smgr->isCulledCustom(boxNode(box, strova::scene::ECT_FRUSTUM_BOX_3).get(), s.slice), three) << c;
        // These two types are kept wherever the box lies, including boxes the other types cull.
        EXPECT_FALSE(smgr->isCulledCustom(boxNode(box, strova::scene::ECT_OFF).get(), s.slice));
        EXPECT_FALSE(smgr->isCulledCustom(boxNode(box, strova::scene::ECT_FRUSTUM_SPHERE).get(), s.slice));
        ++tested;
        culled += frustum;
        keptByThree += frustum && !three;
      }
    }
    camera->remove();
  }
  // Guards against a test that passes by checking nothing: 30 cameras, 2 slices and 150 boxes give
  // 9000 candidates, and over 4000 must survive the marginal skip.
  EXPECT_GT(tested, 4000);
  EXPECT_GT(culled, tested / 10);
  EXPECT_LT(culled, tested * 9 / 10);
  EXPECT_GT(keptByThree, 0);  // boxes above or below the view that frustum_box_3 keeps
}

TEST_F(CustomSceneManagerTest, FrustumBoxThreeKeepsABoxAboveTheViewAndTheSwitchTurnsCullingOff) {
  DeviceConfig::s_GameplayFactorLOD = 0.5f;
  makeActiveCamera(vector3df(0, 0, 0), vector3df(0, 0, 1), 1.5707964f, 1.0f, 1.0f, 4001.0f);
  smgr->drawAll(nullptr, false, false);
  // Near slice: 1 to 2001, 90 degrees. Above the top plane at z = 50, inside left, right, far.
  const aabbox3df above(-1, 60, 49, 1, 62, 51);
  // At the box's farthest depth, z = 51, the top plane is at y = 51, still below the box's lowest
  // y of 60, so all eight corners are above it.
  EXPECT_TRUE(smgr->isCulledCustom(boxNode(above, strova::scene::ECT_FRUSTUM_BOX).get(), CULL_NEAR));
  EXPECT_FALSE(smgr->isCulledCustom(boxNode(above, strova::scene::ECT_FRUSTUM_BOX_3).get(), CULL_NEAR));
  // Beyond the split: culled in the near slice, kept in the far one.
  const aabbox3df beyond(-1, -1, 2500, 1, 1, 2502);
  EXPECT_TRUE(smgr->isCulledCustom(boxNode(beyond, strova::scene::ECT_BOX).get(), CULL_NEAR));
  // The far slice runs from 2001 - 1840 = 161 to 4001, which takes in z = 2500.
  EXPECT_FALSE(smgr->isCulledCustom(boxNode(beyond, strova::scene::ECT_FRUSTUM_BOX).get(), CULL_FAR));
  // Slice numbers out of range fall back to the near slice.
  EXPECT_EQ(smgr->getViewFrustum(7), smgr->getViewFrustum(CULL_NEAR));
  EXPECT_EQ(smgr->getViewFrustum(-1), smgr->getViewFrustum(CULL_NEAR));
  EXPECT_NE(smgr->getViewFrustum(CULL_FAR), smgr->getViewFrustum(CULL_NEAR));
  // The same box and slice were culled above, so only the switch can change the answer.
  smgr->setCullingEnabled(false);
  EXPECT_FALSE(smgr->isCulledCustom(boxNode(beyond, strova::scene::ECT_BOX).get(), CULL_NEAR));
}

// The registration order a recursive walk gives.
void recursiveWalk(CustomSceneManager& smgr, strova::scene::ISceneNode* node, std::vector<TestNode*>& out) {
  // The cast is unchecked: everything below the start node has to be a TestNode.
  TestNode* test = static_cast<TestNode*>(node);
  // A hidden or culled node drops its whole subtree, and its hook is not called.
  if (!node->isVisible() || smgr.isCulledCustom(node, CULL_NEAR)) return;
  const bool enter = test->OnRegister ? test->OnRegister(test) : true;
  // A node whose hook refuses is still recorded; only its children are left out.
  out.push_back(test);
  if (!enter) return;
  for (strova::scene::ISceneNode* child : node->getChildren()) recursiveWalk(smgr, child, out);
}

TEST_F(CustomSceneManagerTest, TheIterativeWalkRegistersWhatARecursiveOneDoesInTheSameOrder) {
  makeActiveCamera(vector3df(0, 0, -500), vector3df(0, 0, 0), 1.2f, 1.3f, 1.0f, 5000.0f);
  smgr->drawAll(nullptr, false, false);
  std::mt19937 rng(3);
  std::uniform_int_distribution<int> pick(0, 999);
  std::vector<TestNode*> nodes;
  std::vector<TestNode*> registered;
  TestNode* start = addNode();
  nodes.push_back(start);
  for (int i = 1; i < 10000; ++i) {
    // Deep chains as well as wide fans.
    TestNode* parent = pick(rng) < 300 ? nodes.back() : nodes[std::uniform_int_distribution<size_t>(0, nodes.size() - 1)(rng)];
    const bool far = pick(rng) < 3;
    TestNode* node = addNode(parent, far ? aabbox3df(0, 0, 90000, 1, 1, 90001) : aabbox3df(-1, -1, -1, 1, 1, 1));
    // Only the far boxes can be culled, and at z = 90000 they lie well past the far plane of 5000.
    node->setAutomaticCulling(far ? strova::scene::ECT_BOX : strova::scene::ECT_OFF);
    if (pick(rng) < 3) node->setVisible(false);
    const bool refuses = pick(rng) < 3;
    node->OnRegister = [refuses, &registered](TestNode* self) {
      registered.push_back(self);
      return !refuses;
    };
    nodes.push_back(node);
  }
  // The start node must not refuse, or the walk would end at once and compare almost nothing.
  start->OnRegister = [&registered](TestNode* self) {
    registered.push_back(self);
    return true;
  };
  std::vector<TestNode*> expected;
  std::vector<TestNode*> scratch;
  registered.clear();
  recursiveWalk(*smgr, start, expected);
  // The recursive walk fired the same hooks and filled this list, so it is emptied before the walk
  // under test.
  registered.clear();
  smgr->registerSceneNodes(start);
  // The bounds show that some subtrees were cut off and that plenty of nodes remained.
  EXPECT_GT(expected.size(), 1000u);
  EXPECT_LT(expected.size(), nodes.size());
  EXPECT_EQ(registered, expected);

  // An invisible start registers nothing, not even its visible children.
  registered.clear();
  start->setVisible(false);
  smgr->registerSceneNodes(start);
  EXPECT_TRUE(registered.empty());
}

TEST_F(CustomSceneManagerTest, EachPassIsFiledIntoItsList) {
  makeActiveCamera(vector3df(0, 0, -10), vector3df(0, 0, 0), 1.2f, 1.3f, 1.0f, 500.0f);
  TestNode* node = addNode();
  // The values index the sizes array below, so both must keep the same order. NONE is 8, one past
  // the last index, and so matches no list.
  enum { LEVEL, SHADOW, FAR, ROAD, BLENDED, FLARE, ENGINE_SOLID, ENGINE_TRANSPARENT, NONE };
  const struct {
    int pass;
    bool compiling;
    int list;
    bool filed;
  } cases[] = {
      {9, false, LEVEL, true},       {10, false, SHADOW, true},          {11, false, FAR, true},
      {12, false, ROAD, true},       {13, false, BLENDED, true},         {13, true, ROAD, true},
      {14, false, FLARE, true},      {4, false, ENGINE_SOLID, true},     {8, false, ENGINE_TRANSPARENT, true},
      {8, true, ENGINE_SOLID, true}, {15, false, NONE, false},
  };
  for (const auto& c : cases) {
    // Without this, entries from earlier cases would add to the counts, which must be 0 or 1.
    smgr->ClearRenderList();
    smgr->setCompileRegistration(c.compiling);
    const bool filed = smgr->registerNodeForRendering(
        node, nullptr, nullptr, static_cast<strova::scene::E_SCENE_NODE_RENDER_PASS>(c.pass), nullptr, INT_MAX);
    smgr->setCompileRegistration(false);
    EXPECT_EQ(filed, c.filed) << c.pass;
    const size_t sizes[] = {smgr->m_levelBatchList.size(), smgr->m_shadowList.size(), smgr->m_farList.size(),
                            smgr->m_roadOverlayList.size(), smgr->m_blendedOverlayList.size(), smgr->m_flareList.size(),
                            smgr->SolidList.size(), smgr->TransparentList.size()};
    for (int list = 0; list < 8; ++list) EXPECT_EQ(sizes[list], list == c.list ? 1u : 0u) << c.pass << " " << list;
  }
}

TEST_F(CustomSceneManagerTest, ListsSortAsAStableSortOnTheirKeysAndClearingKeepsCapacity) {
  makeActiveCamera(vector3df(0, 0, -10), vector3df(0, 0, 0), 1.2f, 1.3f, 1.0f, 500.0f);
  std::mt19937 rng(8);
  std::vector<int> keys(40);
  // 7 and 40 share no factor, so 0, 7, 14, 21, 28, 35, 2 and so on reaches each of 0 to 39 once.
  for (size_t i = 0; i < keys.size(); ++i) keys[i] = static_cast<int>(i) * 7 % 40;  // distinct
  std::shuffle(keys.begin(), keys.end(), rng);
  for (int key : keys) {
    TestNode* node = addNode(nullptr, aabbox3df(-1, -1, -1, 1, 1, 1));
    node->setPosition(vector3df(0, 0, static_cast<float>(key)));  // distance grows with the key
    node->updateAbsolutePosition(false);
    node->OnRegister = [this, key](TestNode* self) {
      // The key travels in the render data as key + 1, so that key 0 does not become a null
      // pointer.
      smgr->registerNodeForRendering(self, nullptr, reinterpret_cast<void*>(intptr_t(key + 1)),
                                     static_cast<strova::scene::E_SCENE_NODE_RENDER_PASS>(EGRP_LEVEL_BATCHES), nullptr,
                                     key);
      // All flares share layer 0, which leaves distance alone to order them.
      smgr->registerNodeForRendering(self, nullptr, reinterpret_cast<void*>(intptr_t(key + 1)),
                                     static_cast<strova::scene::E_SCENE_NODE_RENDER_PASS>(EGRP_FLARES), nullptr, 0);
      return true;
    };
  }
  smgr->drawAll(nullptr, false, false);
  std::vector<int> byKey = keys;
  std::stable_sort(byKey.begin(), byKey.end(), [](int a, int b) { return a > b; });  // descending layer
  std::vector<int> level;
  for (const auto& e : smgr->m_levelBatchList) level.push_back(e.Key);
  EXPECT_EQ(level, byKey);
  // Flares: one layer, far to near; the distance follows the key here.
  std::vector<int> flares;
  for (const auto& e : smgr->m_flareList) flares.push_back(static_cast<int>(reinterpret_cast<intptr_t>(e.RenderData)) - 1);
  EXPECT_EQ(flares, byKey);

  const size_t capacity = smgr->m_levelBatchList.capacity();
  smgr->ClearRenderList();
  EXPECT_TRUE(smgr->m_levelBatchList.empty());
  EXPECT_TRUE(smgr->m_flareList.empty());
  EXPECT_TRUE(smgr->CameraList.empty());
  // Keeping the storage lets the next frame file as many entries without allocating.
  EXPECT_EQ(smgr->m_levelBatchList.capacity(), capacity);
  smgr->ClearRenderList();  // on empty lists: nothing happens
  EXPECT_TRUE(smgr->m_levelBatchList.empty());
}

// Each registering frame keeps its sorted order for the next; a next frame that files the
// same entries under other keys still draws them by the keys it files.
TEST_F(CustomSceneManagerTest, AFrameFilingAsTheLastUnderOtherKeysSortsByItsOwnKeys) {
  makeActiveCamera(vector3df(0, 0, -10), vector3df(0, 0, 0), 1.2f, 1.3f, 1.0f, 500.0f);
  std::vector<int> keys(24);
  for (size_t i = 0; i < keys.size(); ++i) keys[i] = static_cast<int>(i);
  for (size_t i = 0; i < keys.size(); ++i) {
    TestNode* node = addNode(nullptr, aabbox3df(-1, -1, -1, 1, 1, 1));
    // The hook holds keys by reference and i by value, so each drawAll files the node under
    // whatever keys[i] is at that moment.
    node->OnRegister = [this, &keys, i](TestNode* self) {
      smgr->registerNodeForRendering(self, nullptr, reinterpret_cast<void*>(intptr_t(i + 1)),
                                     static_cast<strova::scene::E_SCENE_NODE_RENDER_PASS>(EGRP_LEVEL_BATCHES), nullptr,
                                     keys[i]);
      return true;
    };
  }
  std::mt19937 rng(21);
  // Shuffled, the same again, shuffled again, then reversed.
  for (int round = 0; round < 4; ++round) {
    if (round == 3)
      std::reverse(keys.begin(), keys.end());
    else if (round != 1)
      std::shuffle(keys.begin(), keys.end(), rng);
    CustomSceneManager::RegisterFrame = 1;  // this call registers
    smgr->drawAll(nullptr, false, false);
    std::vector<int> drawn, expected;
    // The render data names the node, not its key, so looking it up in this round's keys exposes
    // an order left over from the last round.
    for (const auto& e : smgr->m_levelBatchList) drawn.push_back(keys[reinterpret_cast<intptr_t>(e.RenderData) - 1]);
    expected = keys;
    std::sort(expected.begin(), expected.end(), [](int a, int b) { return a > b; });
    EXPECT_EQ(drawn, expected) << "round " << round;
  }
}

TEST_F(CustomSceneManagerTest, ConstructionSetsTheStencilClearValueAndTheQuadCorners) {
  EXPECT_EQ(driver->getClearStencil(nullptr), 127);
  EXPECT_FLOAT_EQ(smgr->m_clipQuadVertices[1].Position[1], 1.0f);
  EXPECT_FLOAT_EQ(smgr->m_clipQuadVertices[2].TexCoord[0], 1.0f);
  EXPECT_EQ(smgr->m_clipQuadVertices[3].Color, strova::video::SColor(0, 0, 0, 128));
  EXPECT_FLOAT_EQ(smgr->m_fadeQuadVertices[0].Normal[1], 1.0f);
  ASSERT_TRUE(smgr->m_fadeQuadStreams);
  EXPECT_EQ(smgr->m_cornerTriangleStreams->getVertexCount(), 3u);
  // Nothing has been drawn in this test, and the fade material is still unset at this point.
  EXPECT_FALSE(smgr->m_fadeMaterial);
}

}  // namespace
