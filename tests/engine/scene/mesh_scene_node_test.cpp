/*
 * Checks how a mesh node sorts itself into the scene manager's lists and draws in each pass, how
 * it gets materials and attributes from its mesh, and two matrix builders and the shared shadow
 * volume material beside it. The node tests run on a fixture that replaces the driver with one
 * that records draws, and they call registration and rendering directly instead of drawing a whole
 * scene. What a draw recorded depends on the render pass set on the scene manager just before it.
 * The matrix tests need no fixture and compare elements or projected points with values worked out
 * by hand. The shadow volume test works on static state, so its setup and unsetup calls have to
 * balance.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "SceneTestNodes.h"
#include "engine/video/material/RendererFixture.h"
#include "io/CAttributes.h"
#include "scene/mesh/CMeshCache.h"
#include "scene/nodes/CMeshSceneNode.h"
#include "scene/CSceneManager.h"
#include "scene/mesh/SAnimatedMesh.h"
#include "scene/nodes/buildShadowMatrix.h"
#include "support/scene/CTestMesh.h"
#include "support/video/CRecordingVideoDriver.h"
#include "video/material/CMaterial.h"

using boost::intrusive_ptr;
using strova::core::CMatrix4;
using strova::core::quaternion;
using strova::core::vector2d;
using strova::core::vector3df;
using strova::scene::CMeshBuffer;
using strova::scene::CMeshSceneNode;
using strova::scene::CSceneManager;
using strova::video::CMaterial;
using MaterialPtr = intrusive_ptr<CMaterial>;

namespace {

// Records each draw: the mesh buffer and the material current when it was drawn.
class DrawDriver : public kestrtest::CRecordingVideoDriver {
 public:
  // Keeps raw pointers, which are good for comparing only while the mesh and the materials live.
  // The material is taken from the driver, not from an argument, so a node that draws before
  // setting its material is caught.
  void draw(const intrusive_ptr<const strova::video::CVertexStreams>&, const strova::video::CPrimitiveStream&,
            strova::video::CDriverBinding** binding, const CMeshBuffer* buffer) override {
    Draws.push_back({buffer, getCurrentMaterial(), binding});
  }
  struct SDraw {
    const CMeshBuffer* Buffer;
    CMaterial* Material;
    // Address of the binding slot itself, so a test can tell that the node passed the buffer's own
    // slot.
    strova::video::CDriverBinding** Binding;
  };
  // In call order. It grows until a test clears it between passes.
  std::vector<SDraw> Draws;
};

class MeshSceneNodeTest : public strova::video::test::RendererFixture {
 protected:
  // The parameter manager is tied to the driver, so the old one is cleared and released before the
  // driver is replaced, and a new one is built on the recording driver and handed back to it. The
  // scene manager and the materials come last because they need that driver.
  void SetUp() override {
    RendererFixture::SetUp();
    m_globals->clearParameters();
    m_globals.reset();
    draws = new DrawDriver();
    m_driver.reset(draws);
    m_globals.reset(new strova::video::CGlobalMaterialParameterManager(m_driver.get()));
    m_driver->setGlobalParameterManager(m_globals.get());
    smgr = new CSceneManager(m_driver.get(), nullptr, nullptr, nullptr);
    // Blending in the render state is what makes a material transparent here; the opaque renderer
    // gets a default state.
    strova::video::detail::renderpass::SRenderState blendState;
    blendState.BlendEnable = 1;
    blended = CMaterial::allocate(renderer("blend", {{"t", {{shader(1, 0, 0), blendState}}}}, {}, {}, 1), "b", 0);
    opaque = CMaterial::allocate(
        renderer("opaque", {{"t", {{shader(2, 0, 0), strova::video::detail::renderpass::SRenderState()}}}}, {}, {}, 2),
        "o", 0);
  }
  // The materials and the scene manager are released first, while m_driver is still held.
  void TearDown() override {
    blended = opaque = nullptr;
    smgr->drop();
    RendererFixture::TearDown();
  }

  // A mesh of one triangle buffer per material.
  intrusive_ptr<kestrtest::CTestMesh> mesh(const std::vector<MaterialPtr>& materials) {
    intrusive_ptr<kestrtest::CTestMesh> m = new kestrtest::CTestMesh();
    for (const MaterialPtr& material : materials)
      m->addBuffer(kestrtest::triangleBuffer({0, 0, 0, 1, 0, 0, 0, 1, 0}, {0, 1, 2}), material);
    // The box is set by hand and does not match the triangle, so a node that reports it must have
    // asked the mesh.
    m->Box = strova::core::aabbox3df(vector3df(-1, -2, -3), vector3df(1, 2, 3));
    return m;
  }

  // Adds a node with ID 5 at (1, 2, 3), under the root unless a parent is given. The creating
  // reference is dropped once the parent holds the node, so the returned pointer is good only
  // while the node stays in the tree.
  CMeshSceneNode* node(const intrusive_ptr<strova::scene::IMesh>& m, strova::scene::ISceneNode* parent = nullptr) {
    CMeshSceneNode* n = new CMeshSceneNode(m, 5, vector3df(1, 2, 3), quaternion(), vector3df(1, 1, 1));
    (parent ? parent : smgr->getRootSceneNode())->addChild(n);
    n->drop();
    return n;
  }

  // The tests register nodes by hand, so entries from one case would otherwise be counted in the
  // next.
  void clearLists() {
    smgr->SolidList.clear();
    smgr->TransparentList.clear();
    smgr->ShadowCasterList.clear();
  }

  // Counted by reference; TearDown drops it.
  CSceneManager* smgr = nullptr;
  // The same object as m_driver, which owns it, kept under its own type to reach Draws.
  DrawDriver* draws = nullptr;
  MaterialPtr blended, opaque;
};

}  // namespace

// A node enters a list once however many of its buffers belong there: {opaque, blended, opaque}
// gives one solid and one transparent entry. During render the pass then picks the buffers to
// draw.
TEST_F(MeshSceneNodeTest, BuffersRegisterByTheirBlendBitAndEachPassDrawsItsHalf) {
  struct Case {
    std::vector<MaterialPtr> materials;
    bool shadowCaster;
    // Expected list sizes, in entries for the node, not in buffers.
    size_t solid, transparent, casters;
  } cases[] = {{{opaque, opaque}, false, 1, 0, 0},
               {{blended, blended}, false, 0, 1, 0},
               {{opaque, blended, opaque}, false, 1, 1, 0},
               {{blended, MaterialPtr()}, true, 1, 1, 1},  // no material counts as solid
               {{}, false, 0, 0, 0}};
  int i = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(i++);
    clearLists();
    CMeshSceneNode* n = node(mesh(c.materials));
    // The caster entry comes on top of the solid and transparent ones and replaces neither.
    if (c.shadowCaster) n->setNodeHierarchyAsShadowCaster(true);
    EXPECT_TRUE(n->onRegisterSceneNode());
    EXPECT_EQ(smgr->SolidList.size(), c.solid);
    EXPECT_EQ(smgr->TransparentList.size(), c.transparent);
    EXPECT_EQ(smgr->ShadowCasterList.size(), c.casters);
    // The tree held the last reference the test knows of, so n is not used after this.
    n->remove();
  }
  clearLists();
  // A node without a mesh still returns true from registration, but enters no list and its render
  // call is not counted.
  CMeshSceneNode* empty = node(nullptr);
  EXPECT_TRUE(empty->onRegisterSceneNode());
  EXPECT_TRUE(smgr->SolidList.empty());
  EXPECT_EQ(empty->getMaterialCount(), 0u);
  empty->render(nullptr);
  EXPECT_TRUE(draws->Draws.empty());
  EXPECT_EQ(empty->getRenderCount(), 0);

  intrusive_ptr<kestrtest::CTestMesh> mixed = mesh({opaque, blended, opaque});
  CMeshSceneNode* n = node(mixed);
  // Nothing walks the scene here, so the absolute position has to be brought up to date before
  // render sends it to the driver as the world matrix. Elements 12 and 14 are then the X and Z of
  // (1, 2, 3).
  n->updateAbsolutePosition(false);
  smgr->setSceneNodeRenderPass(strova::scene::ERP_SOLID);
  n->render(nullptr);
  ASSERT_EQ(draws->Draws.size(), 2u);
  EXPECT_EQ(draws->Draws[0].Buffer, mixed->Buffers[0].get());
  EXPECT_EQ(draws->Draws[0].Material, opaque.get());
  EXPECT_EQ(draws->Draws[0].Binding, mixed->Buffers[0]->getDriverBindingSlot());
  EXPECT_EQ(draws->Draws[1].Buffer, mixed->Buffers[2].get());
  EXPECT_EQ(m_driver->getTransform(strova::video::ETS_WORLD)[12], 1.0f);
  EXPECT_EQ(m_driver->getTransform(strova::video::ETS_WORLD)[14], 3.0f);
  draws->Draws.clear();
  smgr->setSceneNodeRenderPass(strova::scene::ERP_TRANSPARENT);
  n->render(nullptr);
  ASSERT_EQ(draws->Draws.size(), 1u);
  EXPECT_EQ(draws->Draws[0].Buffer, mixed->Buffers[1].get());
  EXPECT_EQ(draws->Draws[0].Material, blended.get());
  draws->Draws.clear();
  // While registration is being compiled the pass is ignored: it is still ERP_TRANSPARENT, yet all
  // three buffers are drawn.
  smgr->setCompileRegistration(true);
  n->render(nullptr);
  EXPECT_EQ(draws->Draws.size(), 3u);
  smgr->setCompileRegistration(false);
  // The count goes up per render call, not per buffer: three calls made 2 + 1 + 3 draws.
  // Registering the node sets it back to 0.
  EXPECT_EQ(n->getRenderCount(), 3);
  n->onRegisterSceneNode();
  EXPECT_EQ(n->getRenderCount(), 0);
}

TEST_F(MeshSceneNodeTest, MaterialsAreTheMeshsAndClonesOwnACopyOfIt) {
  intrusive_ptr<kestrtest::CTestMesh> m = mesh({opaque, blended});
  CMeshSceneNode* n = node(m);
  EXPECT_EQ(n->getType(), strova::scene::makeSceneNodeType('m', 'e', 's', 'h'));
  EXPECT_EQ(n->getAutomaticCulling(), strova::scene::ECT_FRUSTUM_BOX);
  EXPECT_EQ(n->getMaterialCount(), 2u);
  EXPECT_EQ(n->getMaterial(1).get(), blended.get());
  EXPECT_EQ(n->getMaterial(2), nullptr);
  EXPECT_EQ(n->getBoundingBox().MaxEdge, vector3df(1, 2, 3));
  // Set on the mesh and seen through the node, so the node keeps no material list of its own. An
  // index past the end gives null.
  m->setMaterial(1, opaque, nullptr);
  EXPECT_EQ(n->getMaterial(1).get(), opaque.get());

  // The clone gets a new mesh object whose buffers are the same ones, so vertex data is not
  // duplicated. The caller receives a reference and gives it back below.
  strova::scene::ISceneNode* copy = n->clone();
  ASSERT_TRUE(copy);
  CMeshSceneNode* c = static_cast<CMeshSceneNode*>(copy);
  EXPECT_NE(c->getMesh().get(), m.get());
  EXPECT_EQ(c->getMesh()->getMeshBuffer(0).get(), m->Buffers[0].get());
  EXPECT_EQ(c->getID(), 5);
  EXPECT_EQ(c->getPosition(), vector3df(1, 2, 3));
  copy->drop();

  // Clearing the flag on a parent clears it on every mesh node below.
  CMeshSceneNode* child = node(mesh({opaque}), n);
  // The flag goes down the tree when set as well: n is named, and its child gets it too. Clearing
  // from the root then has to pass through two levels.
  n->setNodeHierarchyAsShadowCaster(true);
  EXPECT_TRUE(child->getFlags() & strova::scene::ESNF_SHADOW_CASTER);
  smgr->getRootSceneNode()->setNodeHierarchyAsShadowCaster(false);
  EXPECT_FALSE(n->getFlags() & strova::scene::ESNF_SHADOW_CASTER);
  EXPECT_FALSE(child->getFlags() & strova::scene::ESNF_SHADOW_CASTER);
}

TEST_F(MeshSceneNodeTest, TheMeshAttributeIsTheCachedName) {
  intrusive_ptr<kestrtest::CTestMesh> known = mesh({opaque}), other = mesh({blended});
  // The cache gives names back in lower case, so a mesh added as "Known.mesh" is serialized as
  // "known.mesh".
  smgr->getMeshCache()->addMesh("Known.mesh", new strova::scene::SAnimatedMesh(known, 0));
  smgr->getMeshCache()->addMesh("other.mesh", new strova::scene::SAnimatedMesh(other, 0));
  CMeshSceneNode* n = node(known);
  strova::io::CAttributes out(nullptr);
  n->serializeAttributes(&out, nullptr);
  EXPECT_EQ(std::string(out.getString("Mesh").c_str()), "known.mesh");
  // This mesh was never added to the cache, so there is no name to find for it.
  CMeshSceneNode* unknown = node(mesh({opaque}));
  strova::io::CAttributes none(nullptr);
  unknown->serializeAttributes(&none, nullptr);
  EXPECT_EQ(std::string(none.getString("Mesh").c_str()), "");

  // Reading goes the other way: the name is looked up in the cache and the node takes the mesh
  // found there.
  out.setAttribute("Mesh", "other.mesh");
  n->deserializeAttributes(&out, nullptr);
  EXPECT_EQ(n->getMesh().get(), other.get());
  out.setAttribute("Mesh", "");
  n->deserializeAttributes(&out, nullptr);
  EXPECT_EQ(n->getMesh().get(), other.get());
}

TEST(SceneMatrices, ShadowMatrixProjectsOntoThePlaneAlongTheLight) {
  // With the light 10 above the plane y = 0, d = N.L = 10. A point is mapped to (10x, 0, 10z, 10 -
  // y), so (2, 5, 0) gives (20, 0, 0, 5), which is (4, 0, 0) after the division: where the ray
  // from the light meets the plane.
  const CMatrix4<float> m = strova::scene::buildShadowMatrix(vector3df(0, 10, 0), strova::core::plane3d<float>(), 1);
  EXPECT_FLOAT_EQ(m[0], 10);
  EXPECT_FLOAT_EQ(m[5], 0);
  EXPECT_FLOAT_EQ(m[7], -1);
  EXPECT_FLOAT_EQ(m[15], 10);

  // D enters only the last row and M15 (d is N.L alone).
  strova::core::plane3d<float> lifted;
  // The normal is brought to unit length inside the builder: element 6 is -1 x 2 = -2, where a
  // normal of length 3 would give -6.
  lifted.Normal = vector3df(0, 3, 0);
  lifted.D = -2;
  const CMatrix4<float> l = strova::scene::buildShadowMatrix(vector3df(1, 10, 2), lifted, 1);
  const float expected[16] = {10, 0, 0, 0, -1, 0, -2, -1, 0, 0, 10, 0, 2, 20, 4, 12};
  for (unsigned i = 0; i < 16; ++i) EXPECT_FLOAT_EQ(l[i], expected[i]) << i;

  // A tilted, unnormalised plane through the origin: every projected point lies on it, on
  // the line from the light through the point.
  strova::core::plane3d<float> plane;
  plane.Normal = vector3df(0, 2, 2);
  plane.D = 0;
  const vector3df light(1, 8, 3);
  const CMatrix4<float> s = strova::scene::buildShadowMatrix(light, plane, 1);
  // The length of (0, 2, 2) is the root of 8, so n is the unit normal.
  const float k = 1 / std::sqrt(8.0f);
  const vector3df n(0, 2 * k, 2 * k);
  for (const vector3df& p : {vector3df(0, 1, 0), vector3df(2, 3, -1), vector3df(-1, 0.5f, 0.25f)}) {
    float q[4];
    // Points are row vectors, with the translation in elements 12 to 14 and w in 3, 7, 11 and 15;
    // only after dividing by w is the result a position. For (0, 1, 0) the shadow is (-0.1, 0.3,
    // -0.3), which satisfies y + z = 0.
    for (int r = 0; r < 4; ++r) q[r] = s[r] * p.X + s[4 + r] * p.Y + s[8 + r] * p.Z + s[12 + r];
    const vector3df shadow(q[0] / q[3], q[1] / q[3], q[2] / q[3]);
    EXPECT_NEAR(n.X * shadow.X + n.Y * shadow.Y + n.Z * shadow.Z + plane.D, 0, 1e-4);
    // Both vectors start at the light, so their cross product is zero exactly when light, point
    // and shadow are in one line.
    const vector3df a = p - light, b = shadow - light;
    const vector3df cross(a.Y * b.Z - a.Z * b.Y, a.Z * b.X - a.X * b.Z, a.X * b.Y - a.Y * b.X);
    EXPECT_NEAR(cross.X * cross.X + cross.Y * cross.Y + cross.Z * cross.Z, 0, 1e-4);
  }
}

TEST(SceneMatrices, TextureTransformRotatesAboutItsCentre) {
  // Without rotation the centre must cancel out, so an arbitrary one still gives the identity.
  // Every fifth element is on the diagonal.
  const CMatrix4<float> id = strova::scene::buildTextureTransform(0, vector2d<float>(0.3f, 0.7f), vector2d<float>(0, 0),
                                                                  vector2d<float>(1, 1));
  for (unsigned i = 0; i < 16; ++i) EXPECT_FLOAT_EQ(id[i], (i % 5 == 0) ? 1.0f : 0.0f) << i;

  // A quarter turn about (0.5, 0.5), scale 2 and 1, shifted by (0.1, 0): the centre goes to
  // (0.5 x 2 + 0.1, 0.5) and (1, 0.5) to a quarter turn of it.
  const CMatrix4<float> t = strova::scene::buildTextureTransform(
      static_cast<float>(M_PI / 2), vector2d<float>(0.5f, 0.5f), vector2d<float>(0.1f, 0), vector2d<float>(2, 1));
  // In this 2D transform the shift is in elements 8 and 9, not in 12 and 13.
  auto apply = [&](float u, float v) { return vector2d<float>(t[0] * u + t[4] * v + t[8], t[1] * u + t[5] * v + t[9]); };
  EXPECT_NEAR(apply(0.5f, 0.5f).X, 1.1f, 1e-5);
  EXPECT_NEAR(apply(0.5f, 0.5f).Y, 0.5f, 1e-5);
  // (1, 0.5) is (0.5, 0) from the centre; the quarter turn makes that (0, 0.5), giving (0.5, 1).
  // Scale and shift come after the rotation: 0.5 x 2 + 0.1 = 1.1, and 1 stays 1.
  EXPECT_NEAR(apply(1, 0.5f).X, 1.1f, 1e-5);
  EXPECT_NEAR(apply(1, 0.5f).Y, 1.0f, 1e-5);
}

#include "engine/video/material/ColladaDatabaseDouble.h"
#include "scene/nodes/IShadowVolumeSceneNode.h"
#include "support/video/CTestShaders.h"

TEST_F(MeshSceneNodeTest, ShadowVolumesShareOneMaterialWhileAnySetupIsUnmatched) {
  using strova::scene::IShadowVolumeSceneNode;
  intrusive_ptr<strova::video::IShader> s(new kestrtest::CTableShader(9, "shadow", m_driver.get(), {}, {}, {}));
  strova::video::test::ColladaDatabaseDouble files(*m_driver->getMaterialRendererManager(), s);
  // The technique numbers checked below are positions in this list, so its order matters.
  files.addEffect("ShadowVolume.bdae", "ShadowVolume",
                  {"DrawShadowZone", "DepthPassFirstPass", "DepthPassSecondPass", "DepthFailFirstPass",
                   "DepthFailSecondPass"});
  IShadowVolumeSceneNode::setupMaterials(m_driver.get());
  ASSERT_TRUE(IShadowVolumeSceneNode::Material);
  CMaterial* shared = IShadowVolumeSceneNode::Material.get();
  // The second setup only raises the count: the material stays the same object and the file is not
  // opened again.
  IShadowVolumeSceneNode::setupMaterials(m_driver.get());
  EXPECT_EQ(IShadowVolumeSceneNode::Material.get(), shared);
  EXPECT_EQ(files.Opened, (std::vector<std::string>{"ShadowVolume.bdae"}));
  EXPECT_EQ(files.Closed, 1);
  EXPECT_EQ(IShadowVolumeSceneNode::MaterialCount, 2);
  EXPECT_EQ(IShadowVolumeSceneNode::TechniqueDraw, 0);
  EXPECT_EQ(IShadowVolumeSceneNode::TechniqueZPass[0], 1);
  EXPECT_EQ(IShadowVolumeSceneNode::TechniqueZPass[1], 2);
  EXPECT_EQ(IShadowVolumeSceneNode::TechniqueZFail[0], 3);
  EXPECT_EQ(IShadowVolumeSceneNode::TechniqueZFail[1], 4);
  // The first of two releases must leave the material, and the one that brings the count to 0
  // frees it.
  IShadowVolumeSceneNode::unSetupMaterials();
  EXPECT_EQ(IShadowVolumeSceneNode::Material.get(), shared);
  IShadowVolumeSceneNode::unSetupMaterials();
  EXPECT_FALSE(IShadowVolumeSceneNode::Material);
  EXPECT_EQ(IShadowVolumeSceneNode::MaterialCount, 0);

  // Without the file the count still rises.
  strova::video::detail::resetColladaDatabaseHooks();
  // A setup that found no file still has to be matched. The unsetup below brings the static count
  // back to 0 for whatever test runs next in the process.
  IShadowVolumeSceneNode::setupMaterials(m_driver.get());
  EXPECT_FALSE(IShadowVolumeSceneNode::Material);
  EXPECT_EQ(IShadowVolumeSceneNode::MaterialCount, 1);
  IShadowVolumeSceneNode::unSetupMaterials();
}
