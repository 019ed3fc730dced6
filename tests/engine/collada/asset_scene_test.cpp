// Scene construction from a writer-made asset with the null driver: the node tree, the
// static mesh with its shared buffers and per-root materials, the root's registry and box,
// registration of the asset mesh node, and what happens when records or the factory give
// nothing.
#include <gtest/gtest.h>

#include "collada/animation/CAnimationLibrary.h"
#include "collada/nodes/CBillboardSceneNode.h"
#include "collada/database/CColladaDatabase.h"
#include "collada/nodes/CMesh.h"
#include "collada/nodes/CMeshSceneNode.h"
#include "collada/nodes/CRootSceneNode.h"
#include "collada/database/ColladaNodeTypes.h"
#include "collada/file/SceneRecords.h"
#include "engine/collada/MeshVertexCountCheck.h"
#include "engine/collada/SceneFileFixture.h"
#include "scene/mesh/CMeshBuffer.h"
#include "scene/mesh/IAnimatedMesh.h"
#include "scene/CSceneManager.h"
#include "support/AssetSceneWriter.h"
#include "video/material/CMaterial.h"

namespace strova {
namespace collada {
namespace test {
namespace {

using boost::intrusive_ptr;

// Helper lookups return null when something is absent, so a test can assert on the result before
// using it. The device, the data folder, the log capture and the file manager come from the base
// fixture.
class AssetSceneTest : public SceneFileTest {
 protected:
  // Puts the scene and its texture in the data folder. Tests call it before they open a database
  // by file name; a changed scene description can be passed to break or vary single records.
  void writeScene(const kestrtest::SAssetScene& scene = kestrtest::SAssetScene()) {
    data.write("scene.bdae", kestrtest::assetSceneBytes(scene));
    data.write("tex.tga", kestrtest::solidTga(scene.TextureColour));
  }
  video::IVideoDriver* driver() const { return device->getVideoDriver(); }
  // Looks at direct children only and returns the first match, so it also proves at which level a
  // node hangs. The name is wrapped in a std::string to compare text, not pointers.
  static scene::ISceneNode* child(scene::ISceneNode* node, const char* name) {
    for (scene::ISceneNode* c : node->getChildren())
      if (std::string(c->getName()) == name) return c;
    return nullptr;
  }
  // Searches the whole tree for "inner" and accepts it only with exactly one child, whose type is
  // checked before the static_cast. A null root gives null, so callers may pass an unchecked
  // result.
  static CMeshSceneNode* meshNode(scene::ISceneNode* root) {
    scene::ISceneNode* inner = root ? root->getSceneNodeFromName("inner") : nullptr;
    if (!inner || inner->getChildCount() != 1) return nullptr;
    scene::ISceneNode* node = inner->getChildren().front();
    return node->getType() == ESNT_COLLADA_MESH ? static_cast<CMeshSceneNode*>(node) : nullptr;
  }
};

TEST_F(AssetSceneTest, TheSceneBecomesTheTreeOfItsRecordsWithAMeshOfTwoMaterials) {
  writeScene();
  CColladaDatabase db("scene.bdae");
  ASSERT_TRUE(db.getResFile());
  // The caller owns a reference to the returned root and gives it back with drop() once the checks
  // are done.
  CRootSceneNode* root = db.constructScene(driver());
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->getType(), scene::makeSceneNodeType('d', 'a', 'e', 'r'));
  EXPECT_STREQ(root->getName(), "Scene");
  EXPECT_STREQ(root->getUID(), db.getResFile()->getName().c_str());
  EXPECT_TRUE(root->isPostLoaded());
  EXPECT_EQ(root->getAutomaticCulling(), scene::ECT_OFF);
  ASSERT_EQ(root->getChildCount(), 2u);
  scene::ISceneNode* top = child(root, "top");
  scene::ISceneNode* lonely = child(root, "lonely");
  ASSERT_TRUE(top && lonely);
  EXPECT_TRUE(top->isVisible());
  EXPECT_FALSE(lonely->isVisible());
  EXPECT_EQ(top->getType(), scene::makeSceneNodeType('d', 'a', 'e', 'n'));
  EXPECT_STREQ(top->getUID(), "top");
  EXPECT_EQ(top->getPosition(), core::vector3df(0.5f, 0, 0));
  scene::ISceneNode* middle = child(top, "middle");
  ASSERT_NE(middle, nullptr);
  // Positions are relative to the parent. Here top's x of 0.5 and middle's -0.5 cancel, and
  // inner's y of -0.25 undoes middle's 0.25, so the mesh ends up at the origin.
  EXPECT_EQ(middle->getPosition(), core::vector3df(-0.5f, 0.25f, 0));
  CMeshSceneNode* node = meshNode(root);
  ASSERT_NE(node, nullptr);
  EXPECT_EQ(node->getRenderingLayer(), 3);
  EXPECT_EQ(node->getAutomaticCulling(), scene::ECT_FRUSTUM_BOX);
  // No node record: the mesh's name.
  EXPECT_STREQ(node->getUID(), "quads");
  ASSERT_EQ(node->getMaterialCount(), 2u);
  ASSERT_TRUE(node->getMaterial(0) && node->getMaterial(1));
  EXPECT_STREQ(node->getMaterial(0)->Name.get(), "mat_tex");
  EXPECT_STREQ(node->getMaterial(1)->Name.get(), "mat_col");
  expectVertexCountsOfTheBuffers(*node->getColladaMesh());
  // Render data is the buffer index + 1; 0 names no buffer.
  EXPECT_EQ(node->getRenderVertexCount(nullptr), 0);
  // The third round asks for index 2, one past the two buffers: both ways of asking must give the
  // same answer there too.
  for (uintptr_t i = 0; i < 3; ++i)
    EXPECT_EQ(node->getRenderVertexCount(reinterpret_cast<void*>(i + 1)),
              static_cast<int>(node->getColladaMesh()->getMeshBufferVertexCount(static_cast<unsigned>(i))));
  // The comparisons above would also hold if both sides returned 0, so one real count is checked
  // as well.
  EXPECT_GT(node->getRenderVertexCount(reinterpret_cast<void*>(1)), 0);
  // The null driver has no vertex-input list.
  EXPECT_FALSE(node->getColladaMesh()->getMaterialVertexAttributeMap(0));
  // The root registers each material once, by record id.
  EXPECT_EQ(root->getMaterialCount(), 2u);
  // Pointer equality matters here: the lookup by name and the one by record both lead to the
  // object the mesh node uses, not to an equal copy.
  EXPECT_EQ(root->hasMaterial("mat_col"), node->getMaterial(1));
  EXPECT_EQ(root->getMaterial(db.getMaterial(1), nullptr), node->getMaterial(1));
  // Building goes through the factory, which answers with the root's material of that
  // name: a second entry for the same object.
  EXPECT_EQ(root->addMaterial("mat_col", driver()), node->getMaterial(1));
  EXPECT_EQ(root->getMaterialCount(), 3u);
  // "quads" names a geometry and not a material, so there is nothing to build and the result is
  // null.
  EXPECT_FALSE(root->addMaterial("quads", driver()));
  // The mesh's box moved through inner (0, -0.25), middle (-0.5, 0.25) and top (0.5, 0),
  // merged with the untouched box (-1 .. 1) of "lonely", an asset node without meshes.
  const core::aabbox3df& box = root->getBoundingBox();
  // The node offsets sum to zero, so x and y keep the mesh's own -2 and -1. The z of -1 comes from
  // the box of "lonely", as the mesh starts at z = 0.
  EXPECT_EQ(box.MinEdge, core::vector3df(-2, -1, -1));
  EXPECT_EQ(box.MaxEdge, core::vector3df(2, 1, 1));
  core::aabbox3df world;
  // Unlike the stored box above, this result starts at z = 0, so the untouched box of "lonely" has
  // no part in it.
  EXPECT_TRUE(root->computeBoundingBox(world));
  EXPECT_EQ(world.MinEdge, core::vector3df(-2, -1, 0));
  // The image registry: one object per id, none for an unknown id.
  CImage* image = root->getImage("img_tex");
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(root->getImage("img_tex"), image);
  EXPECT_EQ(root->getImage("nothing"), nullptr);
  root->drop();
}

// Runs the same checks twice: round 0 with a factory that refuses sharing, round 1 with a null
// factory, which leaves the default behaviour in force.
TEST_F(AssetSceneTest, MeshBuffersAreSharedThroughTheGroupSlotOnlyWhenTheFactorySaysSo) {
  writeScene();
  struct SNoSharing : CColladaFactory {
    bool isSharingMeshBuffers(const CColladaDatabase&, const res::Record&) override { return false; }
  } noSharing;
  for (int share = 0; share < 2; ++share) {
    SCOPED_TRACE(share);
    CColladaDatabase db("scene.bdae", share ? nullptr : &noSharing);
    // The first mesh is still held while the second is built from the same record, so a shared
    // buffer has to show up as the same pointer in both.
    intrusive_ptr<IMesh> a = db.constructGeometry(driver(), "quads");
    intrusive_ptr<IMesh> b = db.constructGeometry(driver(), "quads");
    ASSERT_TRUE(a && b);
    ASSERT_EQ(a->getMeshBufferCount(), 2u);
    // An index past the last buffer is answered with null.
    EXPECT_EQ(a->getMeshBuffer(2), nullptr);
    // Compares the identity test with the expected outcome, so round 0 fails if buffers are shared
    // and round 1 fails if they are not.
    for (unsigned i = 0; i < 2; ++i) EXPECT_EQ(a->getMeshBuffer(i) == b->getMeshBuffer(i), share == 1);
    // Either way one index buffer per group, kept by the group.
    EXPECT_EQ(a->getMeshBuffer(1)->PrimitiveStream.IndexBuffer, b->getMeshBuffer(1)->PrimitiveStream.IndexBuffer);
    const video::CPrimitiveStream& p = a->getMeshBuffer(1)->PrimitiveStream;
    // The second group is one quad: two triangles make 6 indices over vertices 4 to 7. VertexEnd
    // is one past the last vertex, hence 8.
    EXPECT_EQ(p.IndexCount, 6u);
    EXPECT_EQ(p.VertexStart, 4u);
    EXPECT_EQ(p.VertexEnd, 8u);
    EXPECT_EQ(p.IndexType, video::EIT_16BIT);
    // Compares the whole mask, so an extra attribute fails the test as surely as a missing one.
    EXPECT_EQ(a->getMeshBuffer(0)->VertexStreams->getAttributeMask(),
              (1u << video::EVA_POSITION) | (1u << video::EVA_TEXCOORD0) | (1u << video::EVA_COLOR0));
    intrusive_ptr<scene::IMesh> copy = a->clone();
    EXPECT_STREQ(static_cast<IMesh*>(copy.get())->getName(), "");
    EXPECT_STREQ(a->getName(), "quads");
    // Cloning makes a new mesh object but not new geometry: both meshes point to the same buffer.
    EXPECT_EQ(copy->getMeshBuffer(0), a->getMeshBuffer(0));
  }
}

TEST_F(AssetSceneTest, ABufferWhoseInstanceMaterialFindsNothingIsNotRegistered) {
  kestrtest::SAssetScene scene;
  // Only the second buffer's material index is changed; the first stays valid and shows that one
  // bad entry does not affect its neighbour.
  scene.Materials[1] = 7;  // past the material list
  writeScene(scene);
  CColladaDatabase db("scene.bdae");
  CRootSceneNode* root = db.constructScene(driver());
  ASSERT_NE(root, nullptr);
  CMeshSceneNode* node = meshNode(root);
  ASSERT_NE(node, nullptr);
  EXPECT_TRUE(node->getMaterial(0));
  EXPECT_FALSE(node->getMaterial(1));
  scene::CSceneManager* smgr = device->getSceneManager();
  // The scene manager's root takes its own reference when the child is added, so the test can drop
  // its own straight away and go on using the pointer until remove().
  smgr->getRootSceneNode()->addChild(root);
  root->drop();
  // Several frames are drawn to show that the warning is logged once and not once per frame. The
  // cast gives the null argument a definite type for choosing the drawAll overload.
  for (int frame = 0; frame < 3; ++frame) smgr->drawAll(static_cast<scene::ISceneNode*>(nullptr));
  EXPECT_EQ(logs.count("buffer 1 has no material"), 1);
  EXPECT_EQ(logs.count("buffer 0 has no material"), 0);
  root->remove();
}

// A mesh whose preparation answers are set per buffer.
class CAnsweringMesh : public CMesh {
 public:
  using CMesh::CMesh;
  // Counts the question and returns the preset answer without calling the base. The step is used
  // directly as the row of Asked, which has two rows, so its values must stay 0 and 1.
  uint32_t onPrepareBufferForRendering(E_PREPARE_BUFFER_STEP step, video::IVideoDriver*, uint32_t i) override {
    ++Asked[step][i];
    return Answers[i];
  }
  // Only counts: the base release is not called.
  void releaseProcessBuffer(video::IVideoDriver*, uint32_t i) override { ++Released[i]; }
  // Still returns the base's box, so counting does not change what the caller sees. The method is
  // const, which is why the counter is mutable.
  const core::aabbox3d<float>& getBoundingBox() const override {
    ++BoxAsked;
    return CMesh::getBoundingBox();
  }
  // Both buffers start as ready. The test changes only the second, so the first serves as a
  // control.
  uint32_t Answers[2] = {EPBR_READY, EPBR_READY};
  // Indexed by preparation step, then by buffer.
  int Asked[2][2] = {{0, 0}, {0, 0}};
  int Released[2] = {0, 0};
  mutable int BoxAsked = 0;
};

TEST_F(AssetSceneTest, RegistrationFollowsThePreparationAnswerAndDrawingReleasesProcessBuffers) {
  writeScene();
  CColladaDatabase db("scene.bdae");
  const res::Record geometry = db.getGeometry("quads");
  const SBufferConfig config = {4, false, 0};
  // Expected effect of each answer on buffer 1 in one frame. A ready buffer is drawn and not
  // released, a process buffer is drawn and then released, and the other two answers keep it from
  // being drawn.
  const struct {
    uint32_t Answer;
    int Draws;
    int Releases;
  } cases[] = {{EPBR_READY, 1, 0}, {EPBR_PROCESS_BUFFER, 1, 1}, {EPBR_SKIP, 0, 0}, {EPBR_COMPUTE_BOX, 0, 0}};
  scene::CSceneManager* smgr = device->getSceneManager();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Answer);
    intrusive_ptr<CAnsweringMesh> mesh(new CAnsweringMesh(db, driver(), geometry, config, config, true));
    intrusive_ptr<video::CMaterial> material = db.constructMaterial(driver(), "mat_col", nullptr);
    ASSERT_TRUE(material);
    mesh->setMaterial(0, material, nullptr);
    mesh->setMaterial(1, material, nullptr);
    mesh->Answers[1] = c.Answer;
    CMeshSceneNode* node = new CMeshSceneNode(mesh, res::Record(), -1, core::vector3df(0, 0, 0),
                                              core::quaternion(), core::vector3df(1, 1, 1));
    // With culling off, whether a buffer gets drawn depends on the preparation answer and not on
    // what happens to be in view.
    node->setAutomaticCulling(scene::ECT_OFF);
    smgr->getRootSceneNode()->addChild(node);
    node->drop();
    // Sampled after the node has been built and attached, so box queries from those steps are not
    // counted as the frame's.
    const int boxBefore = mesh->BoxAsked;
    smgr->drawAll(static_cast<scene::ISceneNode*>(nullptr));
    // Registration asks once whatever the answer is; only the later rendering question depends on
    // it.
    EXPECT_EQ(mesh->Asked[EPBS_REGISTRATION][1], 1);
    EXPECT_EQ(mesh->Asked[EPBS_RENDERING][1], c.Draws);
    EXPECT_EQ(mesh->Released[1], c.Releases);
    // Buffer 0 is ready in each case and must be drawn once, whatever buffer 1 answered.
    EXPECT_EQ(mesh->Asked[EPBS_RENDERING][0], 1);
    if (c.Answer == EPBR_COMPUTE_BOX) {
      // The buffer is not drawn, but the answer makes the frame read the mesh's box again, so the
      // count has to grow.
      EXPECT_GT(mesh->BoxAsked, boxBefore);
    }
    // Render data 0 names no buffer: none is prepared or drawn.
    node->render(nullptr);
    // The same totals as after the frame: the direct render call has added nothing.
    EXPECT_EQ(mesh->Asked[EPBS_RENDERING][0], 1);
    EXPECT_EQ(mesh->Asked[EPBS_RENDERING][1], c.Draws);
    // Takes the node out of the scene so that the next case's frame does not draw it too.
    node->remove();
  }
}

TEST_F(AssetSceneTest, AFactoryThatMakesNoNodeSkipsTheRecordAndNoRootGivesNoScene) {
  writeScene();
  struct SPicky : CColladaFactory {
    // Refuses a single record by its id and passes the others to the base, so the rest of the tree
    // is built normally.
    scene::ISceneNode* createNode(const CColladaDatabase& db, const res::Record& node) override {
      return std::string(node.string(rec::node::Id).text()) == "middle" ? nullptr : CColladaFactory::createNode(db, node);
    }
  } picky;
  {
    // The database is given the factory's address and uses it in later calls, so the factory is
    // declared first and outlives it.
    CColladaDatabase db("scene.bdae", &picky);
    CRootSceneNode* root = db.constructScene(driver());
    ASSERT_NE(root, nullptr);
    scene::ISceneNode* top = child(root, "top");
    ASSERT_NE(top, nullptr);
    // The skipped record takes its subtree with it: what lies below "middle" is not moved up to
    // "top".
    EXPECT_EQ(top->getChildCount(), 0u);
    EXPECT_EQ(logs.count("the factory made no node, record skipped: middle"), 1);
    root->drop();
  }
  struct SRootless : CColladaFactory {
    CRootSceneNode* createScene(const CColladaDatabase&) override { return nullptr; }
  } rootless;
  CColladaDatabase db("scene.bdae", &rootless);
  EXPECT_EQ(db.constructScene(driver()), nullptr);
  EXPECT_EQ(db.constructNode(driver(), "middle"), nullptr);
  // One line from constructScene and one from constructNode, since both need a root from the
  // factory before they can build anything.
  EXPECT_EQ(logs.count("the factory made no root node"), 2) << logs.all();
}

TEST_F(AssetSceneTest, ANodeBuiltAloneIsPostLoadedUnderItsOwnRootAndOneShotFormsRestoreAutoUnload) {
  writeScene();
  {
    CColladaDatabase db("scene.bdae");
    // "middle" lies below "top" in the file, yet here it hangs directly under the new root: its
    // ancestors are not built, while its own subtree, down to the mesh, is.
    CRootSceneNode* root = db.constructNode(driver(), "middle");
    ASSERT_NE(root, nullptr);
    EXPECT_TRUE(root->isPostLoaded());
    ASSERT_EQ(root->getChildCount(), 1u);
    EXPECT_STREQ(root->getChildren().front()->getName(), "middle");
    EXPECT_NE(meshNode(root), nullptr);
    root->drop();
    EXPECT_EQ(db.constructNode(driver(), "nothing"), nullptr);
  }
  // Set beforehand so that a one-shot call that left the flag off would be noticed, both after a
  // success and, further down, after a missing file.
  manager->setAutoUnload(true);
  // The static form takes a file name and no database of the caller's; the returned scene is still
  // complete after the call and is the caller's to drop.
  scene::ISceneNode* root = CColladaDatabase::constructScene(driver(), "scene.bdae", false, nullptr);
  ASSERT_NE(root, nullptr);
  EXPECT_TRUE(manager->getAutoUnload());
  EXPECT_NE(meshNode(root), nullptr);
  root->drop();
  EXPECT_EQ(CColladaDatabase::constructScene(driver(), "missing.bdae", false, nullptr), nullptr);
  EXPECT_TRUE(manager->getAutoUnload());
}

TEST_F(AssetSceneTest, NodeRecordsThatLeadBackAreBuiltOnce) {
  kestrtest::BdaeWriter w;
  w.setVersion("0,0,0,779");
  kestrtest::BdaeWriter::Ref instance = w.addList(w.root(), 0xb4, 1, 8);
  w.u32(instance, 0, 6);
  kestrtest::BdaeWriter::Ref url = w.addRecord(8);
  // The URL names the scene by its id: '#' followed by the "vs" written into the scene record
  // below.
  w.string(url, 4, "#vs");
  w.pointer(instance, 4, url);
  kestrtest::BdaeWriter::Ref scene = w.addList(w.root(), 0x94, 1, kestrtest::bdae::VisualSceneSize);
  w.string(scene, 0, "vs");
  kestrtest::BdaeWriter::Ref top = w.addList(scene, 0x08, 1, kestrtest::bdae::NodeSize);
  w.string(top, 0, "loop");
  // The node's children are the node itself.
  w.u32(top, 0x38, 1);
  w.pointer(top, 0x3c, top);
  data.write("loop.bdae", w.build());
  CColladaDatabase db("loop.bdae");
  CRootSceneNode* root = db.constructScene(driver());
  ASSERT_NE(root, nullptr);
  // The first visit builds the node and the second, reached through its own child pointer, is
  // refused. Without that stop, construction would descend without end.
  ASSERT_EQ(root->getChildCount(), 1u);
  EXPECT_EQ(root->getChildren().front()->getChildCount(), 0u);
  EXPECT_EQ(logs.count("node record reached twice, built once: loop"), 1);
  root->drop();
}

TEST_F(AssetSceneTest, LightURLsThatNameNoLightAreLoggedAndForgotten) {
  writeScene();
  CColladaDatabase db("scene.bdae");
  CRootSceneNode* root = db.constructScene(driver());
  ASSERT_NE(root, nullptr);
  intrusive_ptr<video::CMaterial> material = root->getMaterial(0u);
  ASSERT_TRUE(material);
  // The return value does not tell whether the URL was queued: this call returns false and the
  // next one true, yet both entries are counted.
  EXPECT_FALSE(root->addURLToResolve(material.get(), 0, 0, "#nowhere"));
  EXPECT_TRUE(root->addURLToResolve(material->Renderer.get(), 0, 0, "nowhere"));
  EXPECT_EQ(root->getURLToResolveCount(), 2u);
  // Resolving empties the list even when it finds no light, so a bad URL is logged once and not
  // tried again.
  root->resolveURLs();
  EXPECT_EQ(root->getURLToResolveCount(), 0u);
  EXPECT_EQ(logs.count("failed to resolve light parameter"), 2) << logs.all();
  root->drop();
}

// Records of a damaged file may overlap, so that a group's mesh-buffer slot is the slot
// of the file's animation library, or the other way round: neither takes the other's
// object for its own, nor replaces it.
TEST_F(AssetSceneTest, ASlotHoldingAnotherKindOfObjectIsNeitherUsedNorReplaced) {
  writeScene();
  CColladaDatabase db("scene.bdae");
  ASSERT_TRUE(db.getResFile());
  // Makes a real object of the wrong kind to plant in the group's slot.
  CAnimationLibrary* library = CAnimationLibrary::build(db.getResFile());
  ASSERT_NE(library, nullptr);
  const res::Record group =
      db.getGeometry(0).ref(rec::geometry::Mesh).list(rec::mesh::Groups, rec::MeshBufferSize)[0];
  res::SRuntimeField* slot = group.runtime(rec::mesh::GroupMeshBuffer, true);
  ASSERT_NE(slot, nullptr);
  // The planted library sits where the group would keep its shared mesh buffer, so building the
  // geometry has to tell the two kinds apart.
  slot->Object = library;
  const intrusive_ptr<IMesh> mesh = db.constructGeometry(driver(), 0);
  ASSERT_TRUE(mesh);
  // The mesh still gets a working buffer of its own, although the slot could not supply or keep
  // one.
  const intrusive_ptr<scene::CMeshBuffer> buffer = mesh->getMeshBuffer(0);
  ASSERT_TRUE(buffer);
  EXPECT_EQ(buffer->PrimitiveStream.IndexCount, 6u);
  EXPECT_EQ(slot->Object.get(), static_cast<IReferenceCounted*>(library));
  // The reverse case: a mesh buffer in the animation library's slot must be reported as no
  // library, not cast to one.
  db.getRoot().runtime(rec::root::Animations, true)->Object = mesh->getMeshBuffer(1);
  EXPECT_EQ(CAnimationLibrary::of(db.getResFile()), nullptr);
}

}  // namespace
}  // namespace test
}  // namespace collada
}  // namespace strova

namespace strova {
namespace collada {
namespace test {
namespace {

TEST_F(AssetSceneTest, TheMeshCachesBdaeRoadPutsTheConstructedSceneUnderTheSceneManager) {
  writeScene();
  scene::CSceneManager* smgr = device->getSceneManager();
  // The return value is ignored on purpose: the effect under test is the scene that the call
  // attaches to the scene manager's root.
  smgr->getMesh("scene.bdae");
  scene::ISceneNode* root = smgr->getRootSceneNode()->getSceneNodeFromType(ESNT_COLLADA_ROOT);
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->getParent(), smgr->getRootSceneNode());
  EXPECT_NE(meshNode(root), nullptr);
  EXPECT_EQ(logs.count("No scene file construction"), 0);
  // The pointer came from a lookup and carries no reference of the test's own, so there is no
  // drop() here, only removal from the tree.
  root->remove();
}

}  // namespace
}  // namespace test
}  // namespace collada
}  // namespace strova

namespace strova {
namespace collada {
namespace test {
namespace {

// One interleaved geometry "g" of 4 float3 vertices and one group of the given largest
// index and 32-bit or 16-bit index data.
std::vector<unsigned char> oneGroup(uint32_t maxIndex, const std::vector<uint32_t>& indices, bool wide) {
  kestrtest::BdaeWriter w;
  w.setVersion("0,0,0,779");
  kestrtest::BdaeWriter::Ref geometry = w.addList(w.root(), 0x64, 1, kestrtest::bdae::GeometrySize);
  w.string(geometry, 0, "g");
  kestrtest::BdaeWriter::Ref mesh = w.addRecord(0x2c);
  w.pointer(geometry, 0x0c, mesh);
  w.u32(mesh, 0x00, 1);
  w.u32(mesh, 0x04, 4);
  kestrtest::BdaeWriter::Ref shared = w.addRecord(0x2c);
  w.pointer(mesh, 0x08, shared);
  // Bytes per vertex: three floats of 4 bytes. Four such vertices fill the 48-byte data record
  // attached below.
  w.u32(shared, 0x00, 12);
  kestrtest::BdaeWriter::Ref zero = w.addRecord(4), floatType = w.addRecord(4), three = w.addRecord(4);
  w.u32(floatType, 0, 6);
  w.u32(three, 0, 3);
  w.pointer(shared, 0x08, zero);
  w.pointer(shared, 0x10, floatType);
  w.pointer(shared, 0x18, three);
  w.pointer(shared, 0x24, w.addRecord(48));
  kestrtest::BdaeWriter::Ref group = w.addList(mesh, 0x0c, 1, 56);
  for (uint32_t i = 0x0d; i < 0x1e; ++i) w.u8(group, i, 0xff);
  // Written as given and not computed from the indices, so a case can state a largest index that
  // its data does not match.
  w.u32(group, 0x24, maxIndex);
  w.u32(group, 0x28, static_cast<uint32_t>(indices.size()));
  // Sized at 4 bytes per index for both widths. Three 16-bit indices use only the first 6 of the
  // 12 bytes.
  kestrtest::BdaeWriter::Ref data = w.addRecord(static_cast<uint32_t>(indices.size() * 4));
  for (size_t i = 0; i < indices.size(); ++i) {
    if (wide)
      w.u32(data, static_cast<uint32_t>(4 * i), indices[i]);
    else
      w.u16(data, static_cast<uint32_t>(2 * i), static_cast<uint16_t>(indices[i]));
  }
  w.pointer(group, 0x2c, data);
  return w.build();
}

// 65535 is the last index that fits 16 bits and 65536 the first that needs 32. Three indices then
// take 3 * 2 = 6 or 3 * 4 = 12 bytes. The third case states 3 as the largest but holds a 4, past
// vertices 0 to 3: its index buffer is still made, with nothing to draw.
TEST_F(AssetSceneTest, IndexWidthFollowsTheLargestIndexAndIndicesPastTheVerticesDrawNothing) {
  const struct {
    uint32_t MaxIndex;
    std::vector<uint32_t> Indices;
    bool Wide;
    uint32_t IndexType, BufferSize, DrawnIndices;
  } cases[] = {{65535, {0, 1, 2}, false, video::EIT_16BIT, 6, 3},
               {65536, {0, 1, 2}, true, video::EIT_32BIT, 12, 3},
               {3, {0, 1, 4}, false, video::EIT_16BIT, 6, 0}};
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.MaxIndex);
    const std::string name = "g" + std::to_string(n++) + ".bdae";
    data.write(name, oneGroup(c.MaxIndex, c.Indices, c.Wide));
    CColladaDatabase db(name.c_str());
    intrusive_ptr<IMesh> mesh = db.constructGeometry(driver(), "g");
    ASSERT_TRUE(mesh && mesh->getMeshBuffer(0));
    const video::CPrimitiveStream& p = mesh->getMeshBuffer(0)->PrimitiveStream;
    EXPECT_EQ(p.IndexType, c.IndexType);
    ASSERT_TRUE(p.IndexBuffer);
    EXPECT_EQ(p.IndexBuffer->getSize(), c.BufferSize);
    EXPECT_EQ(p.IndexCount, c.DrawnIndices);
    // Follows the stated largest index and not the 4 vertices held, giving 65536, 65537 and 4.
    EXPECT_EQ(p.VertexEnd, c.MaxIndex + 1);
  }
  // Counted over all three cases: only the last has an index out of range, however large the
  // stated maximum of the others.
  EXPECT_EQ(logs.count("indices beyond the 4 vertices held"), 1);
}

}  // namespace
}  // namespace test
}  // namespace collada
}  // namespace strova

namespace strova {
namespace collada {
namespace test {
namespace {

TEST_F(AssetSceneTest, ANodeWithBillboardSettingsIsTheFactorysBillboardAndKindsFiveToEightBuildNothing) {
  kestrtest::SAssetScene scene;
  scene.LonelyBillboard = true;
  writeScene(scene);
  struct SBillboards : CColladaFactory {
    // Counts the calls and returns an ordinary node, which shows that the billboard settings alone
    // decide which factory method is asked.
    scene::ISceneNode* createBillboard(const CColladaDatabase& db, const res::Record& node) override {
      ++Made;
      return CColladaFactory::createNode(db, node);
    }
    int Made = 0;
  } billboards;
  {
    CColladaDatabase db("scene.bdae", &billboards);
    CRootSceneNode* root = db.constructScene(driver());
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(billboards.Made, 1);
    scene::ISceneNode* lonely = child(root, "lonely");
    ASSERT_NE(lonely, nullptr);
    EXPECT_EQ(lonely->getChildCount(), 0u);
    root->drop();
  }
  {
    // The default factory makes the billboard node.
    CColladaDatabase db("scene.bdae");
    CRootSceneNode* root = db.constructScene(driver());
    ASSERT_NE(root, nullptr);
    // A missing child gives null here as well, so the assertion below covers both an absent node
    // and one of another type.
    CBillboardSceneNode* lonely = dynamic_cast<CBillboardSceneNode*>(child(root, "lonely"));
    ASSERT_NE(lonely, nullptr);
    EXPECT_EQ(lonely->getChildCount(), 0u);
    root->drop();
  }
  // A factory that makes no billboard node: the record is skipped.
  struct SNoBillboards : CColladaFactory {
    scene::ISceneNode* createBillboard(const CColladaDatabase&, const res::Record&) override { return nullptr; }
  } none;
  CColladaDatabase db("scene.bdae", &none);
  CRootSceneNode* root = db.constructScene(driver());
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(child(root, "lonely"), nullptr);
  // Only the refused record is left out; its sibling is still built.
  EXPECT_NE(child(root, "top"), nullptr);
  EXPECT_EQ(logs.count("the factory made no node, record skipped: lonely"), 1);
  root->drop();
}

}  // namespace
}  // namespace test
}  // namespace collada
}  // namespace strova

namespace strova {
namespace collada {
namespace test {
namespace {

TEST_F(AssetSceneTest, AGeometryInstanceOfAnotherFileTakesMeshAndMaterialsFromThere) {
  kestrtest::SAssetScene main;
  // Makes the geometry instance point to the second file, while the node tree still comes from
  // main.bdae.
  main.OtherFile = "other.bdae";
  data.write("main.bdae", kestrtest::assetSceneBytes(main));
  data.write("tex.tga", kestrtest::solidTga(main.TextureColour));
  {
    data.write("other.bdae", kestrtest::assetSceneBytes());
    CColladaDatabase db("main.bdae");
    CRootSceneNode* root = db.constructScene(driver());
    ASSERT_NE(root, nullptr);
    CMeshSceneNode* node = meshNode(root);
    ASSERT_NE(node, nullptr);
    ASSERT_TRUE(node->getMaterial(0) && node->getMaterial(1));
    // In the single-file scene the first slot holds "mat_tex"; here both slots end up with the
    // other file's "mat_col".
    EXPECT_STREQ(node->getMaterial(0)->Name.get(), "mat_col");
    // Shared per root by record id.
    EXPECT_EQ(node->getMaterial(0), node->getMaterial(1));
    root->drop();
  }
  // Deleting the file is not enough while a loaded copy could still answer, so the manager is
  // emptied first. The root and database of the block above are already gone by then.
  manager->unloadAll();
  ASSERT_EQ(std::remove(path("other.bdae").c_str()), 0);
  CColladaDatabase db("main.bdae");
  CRootSceneNode* root = db.constructScene(driver());
  ASSERT_NE(root, nullptr);
  // The missing file costs only the mesh: the scene itself is still constructed.
  EXPECT_EQ(meshNode(root), nullptr);
  EXPECT_EQ(logs.count("File not found"), 1);
  EXPECT_EQ(logs.count("other.bdae"), 1);
  root->drop();
}

}  // namespace
}  // namespace test
}  // namespace collada
}  // namespace strova
