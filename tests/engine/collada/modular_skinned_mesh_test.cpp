// The modular skinned mesh of a writer-made modular skin with the null driver (every
// module skinned on the CPU): categories and module names, the grouping of modules with
// equal materials into one merged buffer with rebased indices and its skin written
// straight into the merged process buffer, slot changes, the box, and the merged buffers'
// 16-bit reach.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "collada/database/CColladaDatabase.h"
#include "collada/skin/CModularSkinnedMesh.h"
#include "collada/skin/CModularSkinnedMeshSceneNode.h"
#include "collada/nodes/CRootSceneNode.h"
#include "collada/database/ColladaNodeTypes.h"
#include "engine/collada/MeshVertexCountCheck.h"
#include "engine/collada/SceneFileFixture.h"
#include "io/CAttributes.h"
#include "scene/mesh/CMeshBuffer.h"
#include "support/AssetSceneWriter.h"
#include "support/scene/BatchSamples.h"
#include "video/driver/IVideoDriver.h"
#include "video/material/CMaterial.h"

namespace strova {
namespace collada {
namespace test {
namespace {

using boost::intrusive_ptr;

std::vector<uint16_t> indices(const scene::CMeshBuffer& buffer) {
  std::vector<uint16_t> out(buffer.PrimitiveStream.IndexCount);
  const video::IBuffer* data = buffer.PrimitiveStream.IndexBuffer.get();
  if (!data || data->getSize() < 2 * out.size()) return {};
  const unsigned char* base = static_cast<const unsigned char*>(data->map(video::EBRMA_READ));
  std::memcpy(out.data(), base + buffer.PrimitiveStream.Offset, 2 * out.size());
  data->unmap();
  return out;
}

std::vector<core::vector3df> positions(const scene::CMeshBuffer& buffer, unsigned int first, unsigned int count) {
  std::vector<core::vector3df> out;
  for (const std::array<float, 3>& p : kestrtest::readPositions(buffer, first, count))
    out.push_back(core::vector3df(p[0], p[1], p[2]));
  return out;
}

// A module that answers as told: a buffer of Vertices vertices (no data) and a material.
class CFakeModule : public ISkinnedMesh {
 public:
  CFakeModule(const CColladaDatabase& database, uint32_t vertices, bool cpu,
              const intrusive_ptr<video::CMaterial>& material)
      : ISkinnedMesh(database), Cpu(cpu), Material(material) {
    video::CPrimitiveStream primitives;
    primitives.VertexEnd = vertices;
    Buffer = new scene::CMeshBuffer((1u << video::EVA_POSITION), primitives, 1);
    Buffer->VertexStreams->setVertexCount(vertices);
  }
  int getType() const override { return EMT_SKINNED; }
  intrusive_ptr<scene::IMesh> clone() const override { return nullptr; }
  unsigned int getMeshBufferCount() const override { return 1; }
  intrusive_ptr<scene::CMeshBuffer> getMeshBuffer(unsigned int) const override { return Buffer; }
  intrusive_ptr<video::CMaterial> getMaterial(unsigned int) const override { return Material; }
  intrusive_ptr<video::CMaterialVertexAttributeMap> getMaterialVertexAttributeMap(unsigned int) const override {
    return nullptr;
  }
  void setMaterial(unsigned int, const intrusive_ptr<video::CMaterial>&,
                   const intrusive_ptr<video::CMaterialVertexAttributeMap>&) override {}
  const core::aabbox3d<float>& getBoundingBox() const override { return Box; }
  void updateTechnique(uint32_t) override {}
  void skin(uint32_t) override { ++Skins; }
  bool needOutputBuffer() const override { return Cpu; }

  bool Cpu;
  intrusive_ptr<video::CMaterial> Material;
  intrusive_ptr<scene::CMeshBuffer> Buffer;
  core::aabbox3d<float> Box{0, 0, 0, 1, 1, 1};
  int Skins = 0;
};

class ModularSkinnedMeshTest : public SceneFileTest {
 protected:
  void TearDown() override {
    if (root) root->drop();
    db.reset();
    SceneFileTest::TearDown();
  }
  video::IVideoDriver* driver() const { return device->getVideoDriver(); }
  CModularSkinnedMesh* open() {
    kestrtest::SAssetScene scene;
    scene.Skin.Enabled = true;
    scene.Modular.Enabled = true;
    scene.Materials[0] = 1;
    data.write("modular.bdae", kestrtest::assetSceneBytes(scene));
    data.write("tex.tga", kestrtest::solidTga(scene.TextureColour));
    db.reset(new CColladaDatabase("modular.bdae"));
    root = db->constructScene(driver());
    if (!root) return nullptr;
    node = static_cast<CModularSkinnedMeshSceneNode*>(root->getSceneNodeFromType(ESNT_COLLADA_MODULAR_SKIN_MESH));
    return node ? static_cast<CModularSkinnedMesh*>(node->getColladaMesh().get()) : nullptr;
  }

  std::unique_ptr<CColladaDatabase> db;
  CRootSceneNode* root = nullptr;
  CModularSkinnedMeshSceneNode* node = nullptr;
};

TEST_F(ModularSkinnedMeshTest, CategoriesStartOnTheirDefaultModulesAndEqualMaterialsShareOneMergedBuffer) {
  CModularSkinnedMesh* mesh = open();
  ASSERT_NE(mesh, nullptr);
  EXPECT_EQ(node->getType(), scene::makeSceneNodeType('d', 'a', 'e', 'M'));
  EXPECT_EQ(node->getRenderingLayer(), 3);
  EXPECT_EQ(node->getAutomaticCulling(), scene::ECT_FRUSTUM_BOX);
  EXPECT_EQ(mesh->getType(), EMT_MODULAR_SKINNED);
  EXPECT_EQ(mesh->clone(), nullptr);
  EXPECT_EQ(mesh->reallocate(5), 0);
  EXPECT_EQ(node->getCategoryCount(), 2);
  EXPECT_STREQ(node->getCategoryName(1), "right");
  EXPECT_EQ(node->getCategoryName(2), nullptr);
  EXPECT_EQ(node->getCategoryModuleCount(0), 1);
  EXPECT_STREQ(node->getModuleName(1, 0), "#skin_r");
  EXPECT_EQ(node->getModuleName(1, 1), nullptr);
  EXPECT_EQ(node->getCategoryId("right"), 1);
  EXPECT_EQ(node->getCategoryId("feet"), -1);
  // The search runs over every category and answers the index within the first one.
  EXPECT_EQ(node->getModuleId("#skin_r"), 0);
  EXPECT_EQ(node->getModuleId("#skin_x"), -1);
  EXPECT_EQ(node->getCurrentModuleId(0), 0);
  EXPECT_STREQ(node->getCurrentModuleName(1), "#skin_r");

  ASSERT_EQ(mesh->getModuleCount(), 2u);
  ISkinnedMesh* left = mesh->getModule(0).Mesh.get();
  ISkinnedMesh* right = mesh->getModule(1).Mesh.get();
  ASSERT_TRUE(left && right);
  EXPECT_TRUE(*left->getMaterial(0) == *right->getMaterial(0));
  ASSERT_EQ(mesh->getMeshBufferCount(), 1u);
  EXPECT_TRUE(mesh->needOutputBuffer());
  const CModularSkinnedMesh::SModularBuffer& merged = mesh->getModularBuffer(0);
  EXPECT_TRUE(merged.Merged);
  EXPECT_EQ(merged.Slots, (core::vector<unsigned int>{0, 1}));
  const intrusive_ptr<scene::CMeshBuffer> buffer = mesh->getMeshBuffer(0);
  ASSERT_EQ(buffer, merged.MergedBuffer);
  test::expectVertexCountsOfTheBuffers(*mesh);
  const intrusive_ptr<scene::CMeshBuffer> a = left->getMeshBuffer(0), b = right->getMeshBuffer(0);
  const uint32_t base = a->VertexStreams->getVertexCount();
  EXPECT_EQ(buffer->PrimitiveStream.VertexEnd, base + b->VertexStreams->getVertexCount());
  EXPECT_EQ(buffer->getSegmentSource(), 1);
  // The second module's indices follow the first's, moved by its vertex count.
  std::vector<uint16_t> want = indices(*a);
  for (uint16_t index : indices(*b)) want.push_back(static_cast<uint16_t>(index + base));
  EXPECT_EQ(want.size(), 12u);
  EXPECT_EQ(indices(*buffer), want);

  // Skinned into the merged process buffer: the joints stand at the origin, so the left
  // module gives the quad and the right one the quad moved by its bind shape.
  mesh->onAnimate(0);
  ASSERT_EQ(mesh->onPrepareBufferForRendering(EPBS_RENDERING, driver(), 0) & EPBR_PROCESS_BUFFER,
            uint32_t(EPBR_PROCESS_BUFFER));
  const std::vector<core::vector3df> first = positions(*buffer, 0, 4), second = positions(*buffer, base, 4);
  ASSERT_EQ(first.size(), 4u);
  const float xs[2] = {-2, -0.25f};
  for (unsigned int v = 0; v < 4; ++v) {
    const core::vector3df quad(xs[v & 1], v < 2 ? -1.0f : 1.0f, 0);
    EXPECT_EQ(first[v], quad) << v;
    EXPECT_EQ(second[v], quad + core::vector3df(2.25f, 0, 0)) << v;
  }
  mesh->releaseProcessBuffer(driver(), 0);
  EXPECT_EQ(mesh->getProcessBufferMask(), 0u);
}

TEST_F(ModularSkinnedMeshTest, ChoosingTheSameModuleDoesNothingAndNoneEmptiesTheSlotAndRegroups) {
  CModularSkinnedMesh* mesh = open();
  ASSERT_NE(mesh, nullptr);
  const intrusive_ptr<scene::CMeshBuffer> before = mesh->getMeshBuffer(0);
  const ISkinnedMesh* left = mesh->getModule(0).Mesh.get();
  node->setCategoryModule(0, 0);
  EXPECT_EQ(mesh->getModule(0).Mesh.get(), left);
  EXPECT_EQ(mesh->getMeshBuffer(0), before);
  node->setCategoryModule("left", "not used (-1)");
  EXPECT_EQ(mesh->getCurrentModuleId(0), -1);
  EXPECT_EQ(mesh->getModule(0).Mesh, nullptr);
  ASSERT_EQ(mesh->getMeshBufferCount(), 1u);
  EXPECT_EQ(mesh->getModularBuffer(0).Slots, (core::vector<unsigned int>{1}));
  EXPECT_EQ(mesh->getMeshBuffer(0)->PrimitiveStream.IndexCount, 6u);
  // An unknown category changes nothing; the module comes back by name.
  node->setCategoryModule("feet", "#skin_q");
  EXPECT_EQ(mesh->getCurrentModuleId(0), -1);
  node->setCategoryModule("left", "#skin_q");
  EXPECT_EQ(mesh->getCurrentModuleId(0), 0);
  EXPECT_EQ(mesh->getMeshBuffer(0)->PrimitiveStream.IndexCount, 12u);
  // The box: the union of the modules' boxes after animation.
  mesh->onAnimate(0);
  core::aabbox3d<float> want = mesh->getModule(0).Mesh->getBoundingBox();
  want.addInternalBox(mesh->getModule(1).Mesh->getBoundingBox());
  EXPECT_EQ(mesh->getBoundingBox().MinEdge, want.MinEdge);
  EXPECT_EQ(mesh->getBoundingBox().MaxEdge, want.MaxEdge);
}

TEST_F(ModularSkinnedMeshTest, TheNodeWritesEachCategoryAsAnEnumerationAndReadsTheChoiceBack) {
  CModularSkinnedMesh* mesh = open();
  ASSERT_NE(mesh, nullptr);
  node->setCategoryModule(1, -1);
  io::CAttributes* out = new io::CAttributes(nullptr);
  node->serializeAttributes(out, nullptr);
  core::vector<core::stringc> literals;
  out->getAttributeEnumerationLiteralsOfEnumeration("left", literals);
  ASSERT_EQ(literals.size(), 2u);
  EXPECT_STREQ(literals[0].c_str(), "#skin_q");
  EXPECT_STREQ(literals[1].c_str(), "not used (-1)");
  EXPECT_STREQ(out->getEnum("left"), "#skin_q");
  // An empty category's value is id -1, which names no literal.
  EXPECT_EQ(out->getEnum("right", nullptr), -1);
  // Read back into a node whose choice differs: the left category empties, the right
  // one takes its module.
  node->setCategoryModule(1, 0);
  out->setAttribute("left", "not used (-1)", nullptr);
  out->setAttribute("right", "#skin_r", nullptr);
  node->deserializeAttributes(out, nullptr);
  EXPECT_EQ(mesh->getCurrentModuleId(0), -1);
  EXPECT_EQ(mesh->getCurrentModuleId(1), 0);
  ASSERT_EQ(mesh->getMeshBufferCount(), 1u);
  EXPECT_EQ(mesh->getModularBuffer(0).Slots, (core::vector<unsigned int>{1}));
  out->drop();
}

TEST_F(ModularSkinnedMeshTest, HardwareModulesKeepTheirProxiesAndMergedBuffersStayWithin16BitIndices) {
  CModularSkinnedMesh* scene = open();
  ASSERT_NE(scene, nullptr);
  const intrusive_ptr<video::CMaterial> material = scene->getMaterial(0);
  CModularSkinnedMesh mesh(*db, res::Record(), root, -1, true, nullptr);
  EXPECT_EQ(mesh.getModuleCount(), 0u);
  EXPECT_EQ(mesh.getMeshBufferCount(), 0u);
  const intrusive_ptr<CFakeModule> big1(new CFakeModule(*db, 40000, true, material));
  const intrusive_ptr<CFakeModule> hardware(new CFakeModule(*db, 10, false, material));
  const intrusive_ptr<CFakeModule> big2(new CFakeModule(*db, 40000, true, material));
  const intrusive_ptr<CFakeModule> small(new CFakeModule(*db, 100, true, material));
  const intrusive_ptr<ISkinnedMesh> modules[4] = {big1, hardware, big2, small};
  mesh.setModules(modules, 4);
  // 80,000 vertices would pass the 16-bit indices: the second large module starts another
  // merged buffer, and the small one still fits in the first.
  ASSERT_EQ(mesh.getMeshBufferCount(), 3u);
  EXPECT_TRUE(mesh.getModularBuffer(0).Merged);
  EXPECT_EQ(mesh.getModularBuffer(0).Slots, (core::vector<unsigned int>{0, 3}));
  EXPECT_EQ(mesh.getMeshBuffer(0)->PrimitiveStream.VertexEnd, 40100u);
  EXPECT_FALSE(mesh.getModularBuffer(1).Merged);
  EXPECT_EQ(mesh.getMeshBuffer(1), hardware->Buffer);
  EXPECT_EQ(mesh.getModularBuffer(2).Slots, (core::vector<unsigned int>{2}));
  EXPECT_EQ(mesh.getMeshBuffer(2)->PrimitiveStream.VertexEnd, 40000u);
  test::expectVertexCountsOfTheBuffers(mesh);
  // A module's own buffer is skinned when drawn.
  EXPECT_EQ(mesh.onPrepareBufferForRendering(EPBS_RENDERING, driver(), 1), uint32_t(EPBR_READY));
  EXPECT_EQ(hardware->Skins, 1);
  // Slots emptied without regrouping: the buffer of a module that is gone draws nothing.
  mesh.setModuleCount(0, false);
  EXPECT_EQ(mesh.getMeshBufferCount(), 3u);
  EXPECT_EQ(mesh.getMeshBuffer(1), nullptr);
  test::expectVertexCountsOfTheBuffers(mesh);
  EXPECT_EQ(mesh.onPrepareBufferForRendering(EPBS_RENDERING, driver(), 1), uint32_t(EPBR_READY));
  mesh.skin(0);
  mesh.updateTechnique(2);
}

}  // namespace
}  // namespace test
}  // namespace collada
}  // namespace strova
