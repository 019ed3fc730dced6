/*
 * Checks how the scene manager sorts registered nodes into per-kind render lists and which nodes a
 * tree walk reaches. The fixture builds a manager on the test driver along with one blended and
 * one opaque material, and the tests then either file entries directly through
 * registerNodeForRendering or let registerSceneNodes walk from the root or from given start nodes.
 * Registration only appends, so ordering is checked by running the engine's heapsort over a list
 * afterwards. The lists, the compile flag and the counters live in the manager and carry over
 * between calls, which is why tests clear or reset them before counting.
 */
#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "SceneTestNodes.h"
#include "core/heapsort.h"
#include "engine/video/material/RendererFixture.h"
#include "scene/CCameraSceneNode.h"
#include "scene/CSceneManager.h"
#include "scene/SceneServiceHooks.h"
#include "video/material/CMaterial.h"

using namespace scenetest;
using strova::scene::CSceneManager;
using strova::scene::ISceneNode;
using strova::video::CMaterial;
using MaterialPtr = boost::intrusive_ptr<CMaterial>;

namespace {

// Owns the scene manager through a raw counted pointer and the two materials through intrusive
// pointers. The manager is built on the driver of the base fixture, so its whole life has to lie
// inside the base's SetUp and TearDown.
class NodeRegistrationTest : public strova::video::test::RendererFixture {
 protected:
  void SetUp() override {
    // The base must run first: the manager takes m_driver, and both materials are allocated from
    // renderers the base helps to create.
    RendererFixture::SetUp();
    smgr = new CSceneManager(m_driver.get(), nullptr, nullptr, nullptr);
    strova::video::detail::renderpass::SRenderState blended;
    // Blending is the single state set by hand here; the opaque material uses a default render
    // state. That difference is what the automatic pass reads to choose between the solid and
    // transparent lists.
    blended.BlendEnable = 1;
    blendedMaterial = CMaterial::allocate(renderer("blend", {{"t", {{shader(1, 0, 0), blended}}}}, {}, {}, 1), "b", 0);
    opaqueMaterial = CMaterial::allocate(
        renderer("opaque", {{"t", {{shader(2, 0, 0), strova::video::detail::renderpass::SRenderState()}}}}, {}, {}, 2),
        "o", 0);
  }
  void TearDown() override {
    // Teardown runs in reverse order of creation: materials first, then the manager, and the base
    // fixture with its driver last.
    blendedMaterial = opaqueMaterial = nullptr;
    smgr->drop();
    RendererFixture::TearDown();
  }

  // Returns a borrowed pointer. The reference from new is dropped once the root has taken its own,
  // so the node lives as long as it stays attached to the tree and callers must not drop it.
  TestNode* node(const vector3df& position = vector3df(0, 0, 0)) {
    TestNode* n = new TestNode(-1, position);
    smgr->getRootSceneNode()->addChild(n);
    n->drop();
    return n;
  }

  // Works for each list type because the entry type is deduced; the order tested is therefore the
  // one the entry type itself defines. Sorting is in place, so indices read before the call mean
  // registration order and afterwards sorted order.
  template <typename Entry>
  static void sortList(std::vector<Entry, strova::core::SAllocator<Entry>>& list) {
    strova::core::heapsort(list.data(), static_cast<int>(list.size()));
  }

  CSceneManager* smgr = nullptr;
  MaterialPtr blendedMaterial, opaqueMaterial;
};

TEST_F(NodeRegistrationTest, PassesFileTheirEntryKinds) {
  TestNode* n = node();
  // A named null pointer, so that table rows can point at "no material" in the same way as they
  // point at the fixture's two materials.
  const MaterialPtr none;
  struct Expect {
    const char* name;
    // Kept as a plain int, so that the table can also hold 12, a value the manager has to refuse
    // like the "none" pass.
    int pass;
    const MaterialPtr* material;
    bool compiling;
    bool result;
    size_t solid, transparent, sky, shadowVolume, renderData, shadowCaster, light;
  };
  // The last seven numbers are the expected list sizes, so each row also proves that no other list
  // received an entry. Automatic with the blended material goes to the transparent list, but to
  // the solid list while compiling; an explicit solid pass ignores blending altogether. The two
  // refused passes return false and leave all seven lists empty.
  const Expect cases[] = {
      {"sky box", 2, &none, false, true, 0, 0, 1, 0, 0, 0, 0},
      {"shadow volume", 5, &none, false, true, 0, 0, 0, 1, 0, 0, 0},
      {"render data", 6, &none, false, true, 0, 0, 0, 0, 1, 0, 0},
      {"shadow caster", 7, &none, false, true, 0, 0, 0, 0, 0, 1, 0},
      {"light", 1, &none, false, true, 0, 0, 0, 0, 0, 0, 1},
      {"automatic, no material", 3, &none, false, true, 1, 0, 0, 0, 0, 0, 0},
      {"automatic, opaque", 3, &opaqueMaterial, false, true, 1, 0, 0, 0, 0, 0, 0},
      {"automatic, blended", 3, &blendedMaterial, false, true, 0, 1, 0, 0, 0, 0, 0},
      {"automatic, blended, compiling", 3, &blendedMaterial, true, true, 1, 0, 0, 0, 0, 0, 0},
      {"solid", 4, &blendedMaterial, false, true, 1, 0, 0, 0, 0, 0, 0},
      {"transparent", 8, &none, false, true, 0, 1, 0, 0, 0, 0, 0},
      {"transparent, compiling", 8, &none, true, true, 1, 0, 0, 0, 0, 0, 0},
      {"none", 9, &none, false, false, 0, 0, 0, 0, 0, 0, 0},
      {"pass 12", 12, &none, false, false, 0, 0, 0, 0, 0, 0, 0},
  };
  for (const Expect& c : cases) {
    // Each case starts from empty lists, since the expected sizes are absolute. This also releases
    // the blended material held by the entry of the "solid" case, which the reference count check
    // after the loop relies on.
    smgr->SolidList.clear();
    smgr->TransparentList.clear();
    smgr->SkyBoxList.clear();
    smgr->ShadowVolumeList.clear();
    smgr->RenderDataList.clear();
    smgr->ShadowCasterList.clear();
    smgr->LightList.clear();
    // The flag stays set in the manager between calls, so it is written for each case and not just
    // for the compiling ones.
    smgr->setCompileRegistration(c.compiling);
    EXPECT_EQ(smgr->registerNodeForRendering(n, *c.material, nullptr,
                                             static_cast<strova::scene::E_SCENE_NODE_RENDER_PASS>(c.pass)),
              c.result)
        << c.name;
    EXPECT_EQ(smgr->SolidList.size(), c.solid) << c.name;
    EXPECT_EQ(smgr->TransparentList.size(), c.transparent) << c.name;
    EXPECT_EQ(smgr->SkyBoxList.size(), c.sky) << c.name;
    EXPECT_EQ(smgr->ShadowVolumeList.size(), c.shadowVolume) << c.name;
    EXPECT_EQ(smgr->RenderDataList.size(), c.renderData) << c.name;
    EXPECT_EQ(smgr->ShadowCasterList.size(), c.shadowCaster) << c.name;
    EXPECT_EQ(smgr->LightList.size(), c.light) << c.name;
  }
  // Entries hold their material until the list is cleared.
  smgr->setCompileRegistration(false);
  smgr->registerNodeForRendering(n, blendedMaterial, nullptr, strova::scene::ERP_AUTOMATIC);
  // One reference belongs to the fixture and one to the new transparent entry.
  EXPECT_EQ(blendedMaterial->getReferenceCount(), 2);
  smgr->TransparentList.clear();
  EXPECT_EQ(blendedMaterial->getReferenceCount(), 1);
}

TEST_F(NodeRegistrationTest, SortOrders) {
  // Keys descending, whatever the materials; the rendering-layer key takes the node's layer.
  TestNode* a = node();
  TestNode* b = node();
  TestNode* layered = node();
  layered->setRenderingLayer(3);
  smgr->registerNodeForRendering(a, nullptr, nullptr, strova::scene::ERP_SOLID, nullptr, 2);
  smgr->registerNodeForRendering(b, opaqueMaterial, nullptr, strova::scene::ERP_SOLID, nullptr, 5);
  // No key is passed here, so the entry falls back to the layer of 3 set above. With keys 2, 5 and
  // 3 registered in that order, the sorted list reads b (5), layered (3), a (2).
  smgr->registerNodeForRendering(layered, blendedMaterial, nullptr, strova::scene::ERP_SOLID);
  sortList(smgr->SolidList);
  ASSERT_EQ(smgr->SolidList.size(), 3u);
  EXPECT_EQ(smgr->SolidList[0].Node, b);
  EXPECT_EQ(smgr->SolidList[1].Node, layered);
  EXPECT_EQ(smgr->SolidList[1].Key, 3);
  EXPECT_EQ(smgr->SolidList[2].Node, a);

  // Equal keys, same material: the smaller vertex count first; no material before one.
  smgr->SolidList.clear();
  // The render data are small numbers cast to pointers. The entry carrying 30 is registered before
  // the one carrying 10 and must end up behind it, while b's entry without a material is
  // registered last and must move to the front.
  smgr->registerNodeForRendering(a, opaqueMaterial, reinterpret_cast<void*>(30), strova::scene::ERP_SOLID, nullptr, 0);
  smgr->registerNodeForRendering(a, opaqueMaterial, reinterpret_cast<void*>(10), strova::scene::ERP_SOLID, nullptr, 0);
  smgr->registerNodeForRendering(b, nullptr, nullptr, strova::scene::ERP_SOLID, nullptr, 0);
  sortList(smgr->SolidList);
  EXPECT_EQ(smgr->SolidList[0].Material, nullptr);
  EXPECT_EQ(smgr->SolidList[1].RenderData, reinterpret_cast<void*>(10));

  // Transparent: far to near; the camera offset adds to the squared distance.
  struct OffsetCase {
    float offset;
    bool nearerFirst;
  };
  // The far node has squared distance 100 and the nearer one 25 plus its offset: 25, 75 and 105
  // for the three cases. Only 105 exceeds 100, so only the offset of 80 puts the nearer node
  // first.
  for (const OffsetCase& c : {OffsetCase{0, false}, OffsetCase{50, false}, OffsetCase{80, true}}) {
    smgr->TransparentList.clear();
    TestNode* far = node(vector3df(10, 0, 0));
    TestNode* nearer = node(vector3df(5, 0, 0));
    nearer->setCameraOffset(c.offset);
    smgr->registerNodeForRendering(far, nullptr, nullptr, strova::scene::ERP_TRANSPARENT, nullptr, 1);
    smgr->registerNodeForRendering(nearer, nullptr, nullptr, strova::scene::ERP_TRANSPARENT, nullptr, 1);
    // Read before sorting, so index 0 is still the far node and index 1 the nearer one.
    EXPECT_EQ(smgr->TransparentList[0].Distance, 100.0f);
    EXPECT_EQ(smgr->TransparentList[1].Distance, 25.0f + c.offset);
    sortList(smgr->TransparentList);
    EXPECT_EQ(smgr->TransparentList[0].Node == nearer, c.nearerFirst) << c.offset;
  }
  // A given position replaces the node's.
  smgr->TransparentList.clear();
  // The squared length is 0 + 9 + 16 = 25, whereas node a itself stands at the origin and would
  // give 0.
  const vector3df at(0, 3, 4);
  smgr->registerNodeForRendering(a, nullptr, nullptr, strova::scene::ERP_TRANSPARENT, &at, 1);
  EXPECT_EQ(smgr->TransparentList[0].Distance, 25.0f);

  // Lights at the same distance: the larger box counts as nearer.
  TestNode* small = node(vector3df(3, 0, 0));
  TestNode* large = node(vector3df(0, 3, 0));
  // Both nodes are 3 units from the origin, a squared distance of 9, so the box alone can decide
  // their order.
  large->Box = aabbox3df(-4, -4, -4, 4, 4, 4);
  smgr->registerNodeForRendering(small, nullptr, nullptr, strova::scene::ERP_LIGHT);
  smgr->registerNodeForRendering(large, nullptr, nullptr, strova::scene::ERP_LIGHT);
  // Index 0 is still the small node here, and its distance comes to 9 - 6 = 3. The larger node is
  // registered second and has to overtake it in the sort.
  EXPECT_DOUBLE_EQ(smgr->LightList[0].Distance, 9.0 - 0.5 * 12.0);
  sortList(smgr->LightList);
  EXPECT_EQ(smgr->LightList[0].Node, large);

  // Render data ascending as an address value.
  smgr->registerNodeForRendering(a, nullptr, reinterpret_cast<void*>(2), strova::scene::ERP_SHADOW_VOLUME);
  smgr->registerNodeForRendering(a, nullptr, reinterpret_cast<void*>(1), strova::scene::ERP_SHADOW_VOLUME);
  sortList(smgr->ShadowVolumeList);
  EXPECT_EQ(smgr->ShadowVolumeList[0].RenderData, reinterpret_cast<void*>(1));
}

TEST_F(NodeRegistrationTest, TheActiveCameraIsFiledOnce) {
  strova::scene::CCameraSceneNode* camera =
      new strova::scene::CCameraSceneNode(1, vector3df(0, 0, 0), vector3df(0, 0, 1), false);
  strova::scene::CCameraSceneNode* other =
      new strova::scene::CCameraSceneNode(2, vector3df(0, 0, 0), vector3df(1, 0, 0), false);
  smgr->getRootSceneNode()->addChild(camera);
  smgr->getRootSceneNode()->addChild(other);
  // The root holds both cameras from here on, so the raw pointers stay usable for the rest of the
  // test.
  camera->drop();
  other->drop();
  smgr->setActiveCamera(camera);
  // The camera's hook is run by hand here and the walk below reaches the same camera again. The
  // list must still end up with a single entry.
  EXPECT_TRUE(camera->onRegisterSceneNode());
  smgr->registerSceneNodes(nullptr);
  ASSERT_EQ(smgr->CameraList.size(), 1u);
  EXPECT_EQ(smgr->CameraList[0].Node, camera);
  EXPECT_FALSE(smgr->registerNodeForRendering(camera, nullptr, nullptr, strova::scene::ERP_CAMERA));
  // The other camera still refreshed its frustum when it was walked.
  EXPECT_NE(other->getViewMatrix(), CMatrix4<float>());
}

TEST_F(NodeRegistrationTest, TheWalkSkipsInvisibleCulledAndRefusingSubtrees) {
  TestNode* shown = node();
  TestNode* shownChild = new TestNode();
  shown->addChild(shownChild);
  shownChild->drop();
  TestNode* hidden = node();
  hidden->setVisible(false);
  TestNode* hiddenChild = new TestNode();
  hidden->addChild(hiddenChild);
  hiddenChild->drop();
  TestNode* refusing = node();
  // The hook runs and counts as a registration, but its false result stops the walk from going
  // down to the child. That is why the node ends with one registration and its child with none.
  refusing->OnRegister = [](TestNode*) { return false; };
  TestNode* refusedChild = new TestNode();
  refusing->addChild(refusedChild);
  refusedChild->drop();
  // Culled: a box behind the camera.
  strova::scene::CCameraSceneNode* camera =
      new strova::scene::CCameraSceneNode(1, vector3df(0, 0, 0), vector3df(0, 0, 1), false);
  smgr->getRootSceneNode()->addChild(camera);
  camera->drop();
  smgr->setActiveCamera(camera);
  // Run ahead of the walk, so that the frustum is current when the box at z = -50 is tested
  // against it.
  camera->onRegisterSceneNode();
  TestNode* culled = node(vector3df(0, 0, -50));
  culled->setAutomaticCulling(strova::scene::ECT_FRUSTUM_BOX);
  TestNode* culledChild = new TestNode();
  culled->addChild(culledChild);
  culledChild->drop();
  smgr->getRootSceneNode()->onAnimate(0);

  // Clears the counters, so that the numbers below describe this one walk.
  smgr->resetFrameStatistics();
  smgr->registerSceneNodes(nullptr);
  EXPECT_EQ(shownChild->Registrations, 1);
  EXPECT_EQ(hidden->Registrations, 0);
  EXPECT_EQ(hiddenChild->Registrations, 0);
  EXPECT_EQ(refusing->Registrations, 1);
  EXPECT_EQ(refusedChild->Registrations, 0);
  EXPECT_EQ(culled->Registrations, 0);
  EXPECT_EQ(culledChild->Registrations, 0);
  // Reached: root, shown, its child, hidden, refusing, camera, culled.
  EXPECT_EQ(smgr->getTraversedNodeCount(), 7);
  // Only the node rejected by the frustum counts as culled; the hidden and the refusing node are
  // left out for other reasons and do not add to it.
  EXPECT_EQ(smgr->getCulledCount(), 1);

  // A start node's siblings are never visited; a list registers each start.
  smgr->registerSceneNodes(shownChild);
  EXPECT_EQ(shownChild->Registrations, 2);
  EXPECT_EQ(shown->Registrations, 1);
  // Each start is walked with its subtree: shown rises to 2 and its child to 3, as the child was
  // already a start node in the call before.
  smgr->registerSceneNodes(strova::core::vector<ISceneNode*>{shown, refusing});
  EXPECT_EQ(shown->Registrations, 2);
  EXPECT_EQ(shownChild->Registrations, 3);
  EXPECT_EQ(refusing->Registrations, 2);
}

TEST_F(NodeRegistrationTest, DeepTreesWalkWithoutRecursion) {
  ISceneNode* parent = smgr->getRootSceneNode();
  TestNode* last = nullptr;
  // Builds a single chain 200000 levels deep, each node the only child of the one before. A walk
  // that used one stack frame per level would risk exhausting the stack here.
  for (int i = 0; i < 200000; ++i) {
    TestNode* n = new TestNode();
    parent->addChild(n);
    n->drop();
    parent = last = n;
  }
  smgr->resetFrameStatistics();
  smgr->registerSceneNodes(nullptr);
  EXPECT_EQ(last->Registrations, 1);
  // The 200000 chain nodes plus the root.
  EXPECT_EQ(smgr->getTraversedNodeCount(), 200001);
  // Tear the chain down from the bottom so that destruction does not recurse either.
  while (last && last->getParent()) {
    // The parent is read before remove, because the tree holds the last reference and the node may
    // be gone once it is detached.
    ISceneNode* up = last->getParent();
    last->remove();
    // Ends at the root, which either fails the cast and gives null or has no parent of its own.
    last = dynamic_cast<TestNode*>(up);
  }
}

}  // namespace
