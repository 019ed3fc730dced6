// The scene helper's node, material and texture functions on nodes, materials and
// textures made here (no hub device needed for these).
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/scene/SceneTestNodes.h"
#include "game/render/SceneHelper.h"
#include "scene/ESceneNodeTypes.h"
#include "scene/nodes/CMeshSceneNode.h"
#include "support/scene/CTestMesh.h"
#include "support/video/MaterialSamples.h"
#include "core/SSharedString.h"
#include "video/ITexture.h"
#include "video/texture/CTextureManager.h"

using scenetest::TestNode;
using strova::core::vector3df;

namespace {

using MaterialPtr = boost::intrusive_ptr<strova::video::CMaterial>;
using TexturePtr = boost::intrusive_ptr<strova::video::ITexture>;

// A texture of a size and format with no device behind it.
class TestTexture : public strova::video::ITexture {
 public:
  TestTexture(const char* name, strova::video::IVideoDriver* driver, const strova::video::STextureDesc& desc)
      : ITexture(name, driver, desc) {}

 protected:
  // Reports success without touching a device, while mapping below yields null. Tests can
  // therefore use the description and the filters of such a texture, but not its pixels.
  bool bindImpl(bool) override { return true; }
  void unbindImpl() override {}
  void* mapImpl(uint8_t, strova::video::E_TEXTURE_CUBE_MAP_FACE, uint8_t) override { return nullptr; }
  void unmapImpl() const override {}
  void* getMappedPtr() const override { return nullptr; }
  void generateMipmapsImpl() override {}
};

// Material names are shared strings: the heap is up while a test runs, as under a device.
struct SharedStrings {
  // Ties the heap to the lifetime of an object, so it is shut down even when a test leaves early
  // through a failed assertion.
  SharedStrings() { strova::core::initSharedStringHeap(true); }
  ~SharedStrings() { strova::core::initSharedStringHeap(false); }
};

class SceneHelperTest : public ::testing::Test {
 protected:
  // Declared first on purpose: members are built in order and destroyed in reverse, so the heap
  // exists before samples and root and outlasts them.
  SharedStrings strings;
  // The new node starts with one reference and addChild takes another, so the drop leaves the
  // parent as owner. The returned pointer is borrowed and valid only while the parent keeps the
  // node.
  TestNode* child(strova::scene::ISceneNode* parent, uint32_t type) {
    TestNode* node = new TestNode();
    node->Type = type;
    parent->addChild(node);
    node->drop();
    return node;
  }
  // A plain mesh node of one buffer per material, under parent.
  strova::scene::ISceneNode* meshNode(strova::scene::ISceneNode* parent, const std::vector<MaterialPtr>& materials) {
    boost::intrusive_ptr<kestrtest::CTestMesh> mesh(new kestrtest::CTestMesh());
    // Buffers are added in the order of the list, so getMaterial(i) on the node gives
    // materials[i].
    for (const MaterialPtr& m : materials) mesh->addBuffer(nullptr, m);
    auto* node = new strova::scene::CMeshSceneNode(mesh, -1, vector3df(0, 0, 0), strova::core::quaternion(),
                                                   vector3df(1, 1, 1));
    parent->addChild(node);
    node->drop();
    return node;
  }
  MaterialPtr material(const char* name) { return strova::video::CMaterial::allocate(samples.Renderer, name, 0); }
  // The fixed 8 by 4 size is what the size and offset test calculates with. No reference is given
  // up here, unlike for nodes, since the smart pointer takes the first one.
  TexturePtr texture(const char* name, strova::video::E_PIXEL_FORMAT format = strova::video::EPF_R8G8B8A8) {
    strova::video::STextureDesc desc;
    desc.PixelFormat = format;
    desc.Width = 8;
    desc.Height = 4;
    return TexturePtr(new TestTexture(name, &samples.Driver, desc));  // counts start at 0
  }
  // Goes through the renderer's first texture parameter, the same slot setFirstTexture writes. A
  // null result means the slot is empty.
  static TexturePtr firstTexture(const MaterialPtr& m) {
    TexturePtr t;
    m->getParameter(m->Renderer->getParameterID(strova::video::EPST_TEXTURE, 0), 0u, t);
    return t;
  }
  static void setFirstTexture(const MaterialPtr& m, const TexturePtr& t) {
    m->setParameter(m->Renderer->getParameterID(strova::video::EPST_TEXTURE, 0), 0u, t);
  }

  kestrtest::SMaterialSamples samples;
  // The false makes the pointer adopt the reference that new already gave; adding another would
  // leak the node.
  boost::intrusive_ptr<TestNode> root{new TestNode(), false};
};

TEST_F(SceneHelperTest, RemoveChildNodeTypeTakesEveryLightAndKeepsTheRest) {
  TestNode* light1 = child(root.get(), strova::scene::ESNT_LIGHT);
  child(light1, strova::scene::ESNT_LIGHT);  // a light below a light
  child(root.get(), strova::scene::ESNT_LIGHT);
  TestNode* mesh = child(root.get(), strova::scene::ESNT_MESH);
  TestNode* deepLight = child(child(mesh, strova::scene::ESNT_EMPTY), strova::scene::ESNT_LIGHT);
  (void)deepLight;
  // Removal must reach every depth: the light under light1 goes with its parent, and the one below
  // the mesh is found through the empty node. The removed nodes' pointers are not used after this
  // call.
  SceneHelper::RemoveChildNodeType(root.get(), strova::scene::ESNT_LIGHT);
  ASSERT_EQ(root->getChildren().size(), 1u);
  EXPECT_EQ(root->getChildren().front(), mesh);
  EXPECT_EQ(mesh->getChildren().front()->getChildren().size(), 0u);
  // The ancestor comes first and the node second. A node does not count as its own child.
  EXPECT_TRUE(SceneHelper::IsNodeChildOf(root.get(), mesh));
  EXPECT_FALSE(SceneHelper::IsNodeChildOf(mesh, root.get()));
  EXPECT_FALSE(SceneHelper::IsNodeChildOf(root.get(), root.get()));
}

TEST_F(SceneHelperTest, GetTypeNamesTheThirtyCodes) {
  const char* codes[] = {"amsh", "any_", "bgsn", "basn", "bill", "cam_", "camF", "camM", "camT", "daec",
                         "daef", "daem", "daeM", "daen", "daep", "daer", "daes", "cube", "dmmy", "emty",
                         "lght", "mesh", "ptcl", "smgr", "shdw", "sky_", "sphr", "terr", "text", "unkn"};
  // A set, so that two codes sharing a name would make the count fall short of 30. Case matters in
  // the codes: "daem" and "daeM" are separate entries.
  std::set<std::string> names;
  for (const char* c : codes) {
    const char* name = SceneHelper::GetType(strova::scene::makeSceneNodeType(c[0], c[1], c[2], c[3]));
    // Fatal, because building a std::string from null is undefined.
    ASSERT_NE(name, nullptr) << c;
    names.insert(name);
  }
  EXPECT_EQ(names.size(), 30u);
  EXPECT_STREQ(SceneHelper::GetType(strova::scene::ESNT_ANY), "ANY");
  EXPECT_STREQ(SceneHelper::GetType(strova::scene::makeSceneNodeType('d', 'a', 'e', 'M')), "COLLADA_MODULAR_SKIN_MESH");
  // A code outside the table gives null, whereas "unkn" is a known code with a name of its own.
  EXPECT_EQ(SceneHelper::GetType(strova::scene::makeSceneNodeType('x', 'y', 'z', 'w')), nullptr);
}

TEST_F(SceneHelperTest, FogAndLightingChooseTheTechniqueExceptOnReflectionAndAlphaTestMaterials) {
  const MaterialPtr plain = material("road"), reflection = material("car_reflection"),
                    alpha = material("leaves_alphatest"), unnamed = material(nullptr);
  strova::scene::ISceneNode* node = meshNode(root.get(), {plain, reflection, alpha, unnamed});
  const MaterialPtr childMaterial = material("child");
  meshNode(node, {childMaterial});
  // The sample renderer has two techniques: 2 and 3 are not there, the material keeps
  // what it had rather than pointing past the renderer's techniques.
  ASSERT_EQ(samples.Renderer->TechniqueCount, 2);
  // The rows run in order on the same materials. Fog alone selects 1; lighting alone and both
  // together would need 2 and 3, so 1 stays. Neither selects 0, and lighting alone then leaves 0,
  // which shows that the earlier 1 was kept and not chosen.
  const struct {
    bool fog, lighting;
    uint8_t technique;
  } cases[] = {{true, false, 1}, {false, true, 1}, {true, true, 1}, {false, false, 0}, {false, true, 0}};
  for (const auto& c : cases) {
    SceneHelper::SetNodeFogLightingEnabled(node, c.fog, c.lighting);
    EXPECT_EQ(plain->Technique, c.technique);
    EXPECT_EQ(unnamed->Technique, c.technique);
    EXPECT_EQ(reflection->Technique, 0);
    EXPECT_EQ(alpha->Technique, 0);
    EXPECT_EQ(childMaterial->Technique, 0);  // children are not visited
  }
}

TEST_F(SceneHelperTest, SetNodeTextureWithAnOldTextureAlsoFillsEmptySlots) {
  const TexturePtr a = texture("a.tga"), b = texture("b.tga"), fresh = texture("new.tga");
  const MaterialPtr holdsA = material("1"), holdsB = material("2"), holdsNone = material("3"), deep = material("4");
  setFirstTexture(holdsA, a);
  setFirstTexture(holdsB, b);
  setFirstTexture(deep, a);
  strova::scene::ISceneNode* node = meshNode(root.get(), {holdsA, holdsB, holdsNone});
  meshNode(child(node, strova::scene::ESNT_EMPTY), {deep});
  // Given an old texture, the call changes the slots holding a and the empty one, and leaves b
  // alone. The material below the empty node shows that the whole subtree is walked.
  SceneHelper::SetNodeTexture(root.get(), a, fresh);
  EXPECT_EQ(firstTexture(holdsA), fresh);
  EXPECT_EQ(firstTexture(holdsB), b);
  EXPECT_EQ(firstTexture(holdsNone), fresh);
  EXPECT_EQ(firstTexture(deep), fresh);
  EXPECT_EQ(SceneHelper::GetNodeTexture(root.get()), fresh);
  // Without an old texture nothing is filtered, so even the slot holding b is overwritten.
  SceneHelper::SetNodeTexture(root.get(), a);
  EXPECT_EQ(firstTexture(holdsB), a);
}

TEST_F(SceneHelperTest, ReplaceMaterialReplacesOnlyTheIdenticalObjectAndSetMaterialEveryBuffer) {
  const MaterialPtr old = material("old");
  // Equal in content but a different object, so it would be replaced too if materials were
  // compared by value.
  const MaterialPtr copy = old->clone();
  const MaterialPtr replacement = material("new");
  strova::scene::ISceneNode* node = meshNode(root.get(), {old, copy});
  strova::scene::ISceneNode* below = meshNode(child(root.get(), strova::scene::ESNT_EMPTY), {old});
  SceneHelper::ReplaceMaterial(root.get(), replacement, old);
  EXPECT_EQ(node->getMaterial(0), replacement);
  EXPECT_EQ(node->getMaterial(1), copy);
  EXPECT_EQ(below->getMaterial(0), replacement);
  // No old material is named, so the copy that survived the replacement is overwritten as well.
  SceneHelper::SetMaterial(root.get(), old);
  EXPECT_EQ(node->getMaterial(1), old);
  EXPECT_EQ(below->getMaterial(0), old);
  // GetMeshFromNode prefers a plain mesh node anywhere below to a collada one.
  EXPECT_EQ(SceneHelper::GetMeshFromNode(root.get()), node);
  EXPECT_EQ(SceneHelper::GetMeshFromNode(nullptr), nullptr);
}

TEST_F(SceneHelperTest, BytesPerPixelSizesAndOffsetsFollowThePixelFormat) {
  // A format with 0 bytes has no supported layout here, and its size and offset come out as 0 too.
  const struct {
    strova::video::E_PIXEL_FORMAT format;
    int bytes;
  } cases[] = {{strova::video::EPF_R8G8B8, 3},
               {strova::video::EPF_B8G8R8, 0},
               {strova::video::EPF_A8R8G8B8, 4},
               {strova::video::EPF_B8G8R8A8, 4},
               {strova::video::EPF_R8G8B8A8, 4}};
  int i = 0;
  for (const auto& c : cases) {
    const TexturePtr t = texture(("t" + std::to_string(i++)).c_str(), c.format);
    ASSERT_TRUE(t);
    EXPECT_EQ(SceneHelper::GetTextureDataBytesPerPixel(t), c.bytes) << c.format;
    EXPECT_EQ(SceneHelper::GetTextureDataSize(t), 8 * 4 * c.bytes);
    // An offset counts whole rows of 8 pixels before the column: column 3 of row 2 is pixel 19, at
    // byte 57 with 3 bytes a pixel and 76 with 4. The full sizes are 96 and 128.
    EXPECT_EQ(SceneHelper::GetDataOffset(t, 3, 2), (3 + 2 * 8) * c.bytes);
  }
}

TEST_F(SceneHelperTest, AMipmappedMinifyingFilterNeedsMipLevelsWhileMagnificationAlwaysChanges) {
  const TexturePtr t = texture("filters.tga");
  // A single level means there is no chain for a mipmapped filter to read, which is the condition
  // the next call depends on.
  ASSERT_EQ(t->getMipmapCount(), 1);
  const strova::video::E_TEXTURE_FILTER_TYPE min = t->getMinFilter();
  // The two filters are decided separately: the minifying one is refused and keeps its earlier
  // value, while the magnifying one still changes.
  SceneHelper::SetMinMagFilters(t, strova::video::ETFT_LINEAR_MIPMAP_LINEAR, strova::video::ETFT_NEAREST);
  EXPECT_EQ(t->getMinFilter(), min);
  EXPECT_EQ(t->getMagFilter(), strova::video::ETFT_NEAREST);
  SceneHelper::SetMinMagFilters(t, strova::video::ETFT_NEAREST, strova::video::ETFT_LINEAR);
  EXPECT_EQ(t->getMinFilter(), strova::video::ETFT_NEAREST);
  EXPECT_EQ(t->getMagFilter(), strova::video::ETFT_LINEAR);
}

}  // namespace
