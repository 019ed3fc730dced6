// Compiling subtrees of mesh nodes into batch nodes over a recording real driver: what
// the batches, segments and renderers hold, the callbacks, and which nodes take part.
#include <gtest/gtest.h>

#include <vector>

#include "engine/scene/BatchFixture.h"
#include "engine/scene/MaterialMeshNode.h"
#include "engine/scene/SceneTestNodes.h"
#include "scene/batch/CBatchDriver.h"
#include "scene/batch/CBatchSceneNode.h"
#include "scene/nodes/CEmptySceneNode.h"
#include "scene/nodes/CMeshSceneNode.h"
#include "scene/CSceneManager.h"
#include "support/scene/CTestMesh.h"
#include "video/material/CMaterialRenderer.h"

namespace kestrtest {
namespace {

using boost::intrusive_ptr;
using namespace strova;

// Hangs unit quads under one track node, has the scene manager compile that subtree and checks the
// batch mesh of the node that comes back. The fixture makes the manager, the track and two
// materials, one opaque and one blended, and its helpers build mesh nodes and add up segment
// indices. The source subtree stays in the scene after a compile, so a test can add nodes and
// compile it again. The compiled node is never added to the scene, so each test drops it. In the
// last test a callback keeps one record like this per segment it is told of.
struct SUserSegment {
  scene::CBatchMesh* Mesh;
  uint32_t Id;
  scene::CSceneManager* Manager;
  const scene::CMeshBuffer* Source;
};

class CUserSegments : public scene::ISegmentCompileCallback {
 public:
  void operator()(scene::CBatchMesh* mesh, void* data, const scene::SCompileInfo& info) override {
    // The data pointer carries the segment's id itself, not an address: it is later passed to
    // getSegment. The step through uintptr_t is needed because a 64-bit pointer can't be cast
    // straight to 32 bits.
    Seen.push_back({mesh, static_cast<uint32_t>(reinterpret_cast<uintptr_t>(data)), info.SceneManager,
                    info.MeshBuffer.get()});
  }
  std::vector<SUserSegment> Seen;
};

class BatchCompileTest : public BatchFixture {
 protected:
  void SetUp() override {
    BatchFixture::SetUp();
    // A fatal failure in the base SetUp only returns from that function, so it has to be checked
    // here. smgr is then still null, which TearDown allows for.
    if (HasFatalFailure()) return;
    smgr = new scene::CSceneManager(driver, nullptr, nullptr, nullptr);
    opaque = material("opaque");
    blended = material("blended", true);
    track = new scene::CEmptySceneNode(1);
    smgr->getRootSceneNode()->addChild(track);
    // The parent's reference keeps the node alive from here on; track is a plain pointer, good as
    // long as the manager's scene is.
    track->drop();
  }
  void TearDown() override {
    if (smgr) smgr->drop();
    smgr = nullptr;
    opaque.reset();
    blended.reset();
    BatchFixture::TearDown();
  }
  // The node itself stays at the origin with unit scale. Its place along X lies in the quad's
  // vertices and in the mesh box, which runs from x to x + 1.
  scene::CMeshSceneNode* node(scene::ISceneNode* parent, const std::vector<intrusive_ptr<video::CMaterial>>& materials,
                              float x) {
    intrusive_ptr<CTestMesh> mesh = new CTestMesh();
    for (const auto& m : materials) mesh->addBuffer(quad(x, 0, 1, 0xff808080u), m);
    mesh->Box = core::aabbox3d<float>(x, 0, 0, x + 1, 1, 0);
    // One buffer: filed with its material, so that the solid list sorts by material.
    scene::CMeshSceneNode* n =
        materials.size() == 1
            ? new CMaterialMeshNode(mesh, -1, core::vector3df(0, 0, 0), core::quaternion(), core::vector3df(1, 1, 1))
            : new scene::CMeshSceneNode(mesh, -1, core::vector3df(0, 0, 0), core::quaternion(),
                                        core::vector3df(1, 1, 1));
    parent->addChild(n);
    n->drop();
    return n;
  }
  // Triangles in all of the mesh's segments.
  static uint32_t indexCount(const scene::CBatchMesh& mesh) {
    // The sum counts indices, three to a triangle, with EndIndex one past the last: three quads of
    // six indices give 18.
    uint32_t n = 0;
    for (uint32_t s = 0; s < mesh.getSegmentCount(); ++s)
      n += mesh.getSegment(s)->EndIndex - mesh.getSegment(s)->FirstIndex;
    return n;
  }

  scene::CSceneManager* smgr = nullptr;
  scene::ISceneNode* track = nullptr;
  intrusive_ptr<video::CMaterial> opaque, blended;
};

TEST_F(BatchCompileTest, TwoMaterialsMakeTwoBatchesEachWithARendererOfItsOwn) {
  for (int i = 0; i < 3; ++i) node(track, {opaque}, float(i));
  scene::CBatchSceneNode* n =
      smgr->compile(track, nullptr, false, nullptr, nullptr, core::vector3d<float>(0, 0, 0));
  ASSERT_TRUE(n);
  EXPECT_EQ(-1, n->getID());
  const scene::CBatchMesh& mesh = *n->getBatchMesh();
  ASSERT_EQ(1u, mesh.getMeshBufferCount());
  EXPECT_EQ(3u, mesh.getSegmentCount());
  // The three quads share one buffer: 3 x 4 vertices make 12 and 3 x 6 indices make 18.
  EXPECT_EQ(12u, mesh.getMeshBuffer(0)->getPrimitiveStream().VertexEnd);
  EXPECT_EQ(18u, mesh.getMeshBuffer(0)->getPrimitiveStream().IndexCount);
  EXPECT_EQ(video::EIT_16BIT, mesh.getMeshBuffer(0)->getPrimitiveStream().IndexType);
  n->drop();

  // A second material: a second batch with a renderer of its own.
  scene::CBatchSceneNode* target = new scene::CBatchSceneNode(5);
  // The three opaque nodes are still under the track, so the second compile records 3 + 2 = 5
  // segments.
  for (int i = 3; i < 5; ++i) node(track, {blended}, float(i));
  EXPECT_EQ(target, smgr->compile(track, target, false, nullptr, nullptr, core::vector3d<float>(0, 0, 0)));
  const scene::CBatchMesh& two = *target->getBatchMesh();
  ASSERT_EQ(2u, two.getMeshBufferCount());
  EXPECT_EQ(5u, two.getSegmentCount());
  const video::CMaterial* first = two.getMaterial(0).get();
  const video::CMaterial* second = two.getMaterial(1).get();
  ASSERT_TRUE(first && second && first->Renderer && second->Renderer);
  // The renderers differ although both passes use the same shader, as checked below; what sets
  // them apart is the render state.
  EXPECT_NE(first->Renderer.get(), second->Renderer.get());
  for (const video::CMaterial* m : {first, second}) {
    ASSERT_EQ(1u, m->Renderer->TechniqueCount);
    EXPECT_STREQ("ZeTechnique", m->Renderer->getTechnique(0).Name.get());
    EXPECT_EQ(shader.get(), m->Renderer->getTechnique(0).Passes[0].Shader.get());
  }
  // Sorted: the blended batch last.
  EXPECT_FALSE(first->Renderer->getTechnique(0).Passes[0].RenderState.BlendEnable);
  EXPECT_TRUE(second->Renderer->getTechnique(0).Passes[0].RenderState.BlendEnable);
  EXPECT_EQ(1, target->getSolidBatchCount());
  target->drop();

  // Afterwards the manager draws with the real driver and the recorder holds nothing.
  EXPECT_EQ(driver, smgr->getVideoDriver());
  EXPECT_FALSE(smgr->isCompileRegistration());
  EXPECT_EQ(0u, smgr->getBatchDriver()->getAppendBufferCount());
  EXPECT_EQ(nullptr, smgr->getBatchDriver()->getSegmentCallback());
  EXPECT_FALSE(smgr->getBatchDriver()->getBatchBaker());
}

TEST_F(BatchCompileTest, BlendedBuffersAreRecordedAndAMixedMeshOnce) {
  // Everything is recorded from the solid list: blended buffers too, each buffer of a
  // mesh with both kinds exactly once.
  node(track, {blended}, 0);
  node(track, {opaque, blended}, 1);
  scene::CBatchSceneNode* n =
      smgr->compile(track, nullptr, false, nullptr, nullptr, core::vector3d<float>(0, 0, 0));
  const scene::CBatchMesh& mesh = *n->getBatchMesh();
  // One segment from the first node and two from the mixed one. A buffer recorded twice would give
  // 4 segments and 24 indices.
  EXPECT_EQ(3u, mesh.getSegmentCount());
  EXPECT_EQ(18u, indexCount(mesh));
  n->drop();
}

TEST_F(BatchCompileTest, InvisibleAndRefusedSubtreesContributeNothing) {
  node(track, {opaque}, 0);
  scene::ISceneNode* hidden = new scene::CEmptySceneNode(2);
  track->addChild(hidden);
  hidden->drop();
  node(hidden, {opaque}, 1);
  // Only the group is hidden. Its child stays visible itself, so it can be left out only through
  // its parent.
  hidden->setVisible(false);
  scenetest::TestNode* refusing = new scenetest::TestNode();
  refusing->OnRegister = [](scenetest::TestNode*) { return false; };
  track->addChild(refusing);
  refusing->drop();
  node(refusing, {opaque}, 2);
  // Out of any camera's view: compiling does not cull.
  scene::CMeshSceneNode* far = node(track, {opaque}, 1e6f);
  far->setAutomaticCulling(scene::ECT_BOX);

  // The counter runs on over the manager's life, so the test compares against its value before the
  // compile.
  const int traversed = smgr->getTraversedNodeCount();
  core::vector<scene::ISceneNode*> roots(1, track);
  // The unsigned last argument picks the cluster size form; the other tests pass a cell size
  // vector.
  scene::CBatchSceneNode* n = smgr->compile(roots, nullptr, false, nullptr, nullptr, 64u);
  EXPECT_EQ(2u, n->getBatchMesh()->getSegmentCount());
  EXPECT_EQ(1, refusing->Registrations);
  // The track, two mesh nodes, the hidden group and the refusing node.
  EXPECT_EQ(traversed + 5, smgr->getTraversedNodeCount());
  n->drop();
}

TEST_F(BatchCompileTest, TheUserSegmentCallbackHearsOfEverySegmentAndSourcesKeepTheNodeBox) {
  scene::CMeshSceneNode* a = node(track, {opaque}, 0);
  scene::CMeshSceneNode* b = node(track, {opaque}, 1);
  intrusive_ptr<scene::CMeshBuffer> source = b->getMesh()->getMeshBuffer(0);
  // Must be set before the compile, which fills in the segment's Source.
  source->setSegmentSource(1);
  CUserSegments user;
  scene::CBatchSceneNode* n = smgr->compile(track, nullptr, true, &user, nullptr, core::vector3d<float>(0, 0, 0));
  scene::CBatchMesh* mesh = n->getBatchMesh().get();
  // Fatal, because the code below indexes both records.
  ASSERT_EQ(2u, user.Seen.size());
  for (uint32_t i = 0; i < 2; ++i) {
    EXPECT_EQ(mesh, user.Seen[i].Mesh);
    EXPECT_EQ(smgr, user.Seen[i].Manager);
  }
  // The segment of the source buffer remembers it and borrows its node's box.
  const SUserSegment& dynamic = user.Seen[user.Seen[0].Source == source.get() ? 0 : 1];
  ASSERT_EQ(source.get(), dynamic.Source);
  const scene::CBatchMesh::SSegment* s = mesh->getSegment(dynamic.Id);
  EXPECT_EQ(source.get(), s->Source);
  // Compares addresses, so a copy of the box with equal values would fail. The segment relies on
  // the node outliving it, as b does here until TearDown.
  EXPECT_EQ(&b->getBoundingBox(), s->Box);
  EXPECT_FALSE(s->OwnsBox);
  const scene::CBatchMesh::SSegment* other = mesh->getSegment(user.Seen[user.Seen[0].Source == source.get() ? 1 : 0].Id);
  EXPECT_EQ(nullptr, other->Source);
  (void)a;
  n->drop();
}

}  // namespace
}  // namespace kestrtest
