// The sky box over the recording driver, its built-in renderer from the database double:
// the six materials and their textures, the face geometry, drawing centred on the camera,
// faces without texture left out, and clones sharing the materials.
#include <gtest/gtest.h>

#include <cstring>

#include "EngineInit.h"
#include "engine/video/material/BuilderFixture.h"
#include "engine/video/material/ColladaDatabaseDouble.h"
#include "engine/video/texture/RecordingTexture.h"
#include "scene/CCameraSceneNode.h"
#include "scene/CSceneManager.h"
#include "scene/nodes/CSkyBoxSceneNode.h"
#include "support/video/CRecordingVideoDriver.h"
#include "video/material/CMaterialRendererManager.h"

using boost::intrusive_ptr;
using strova::core::vector3df;
using strova::scene::CSkyBoxSceneNode;
using strova::video::ITexture;
using TexturePtr = intrusive_ptr<ITexture>;

namespace {

// SetUp registers the effects of the database double under this file name, one for each material
// type.
const char* const DefaultEffects = "./DefaultEffects.bdae";

// Everything the node needs is built by hand here, in dependency order: engine, driver, shader,
// effect database, scene manager, textures. TearDown releases it in nearly the reverse order, so
// nothing outlives the driver it was made with.
class SkyBoxTest : public ::testing::Test {
 protected:
  void SetUp() override {
    strova::detail::resetInitCount();
    strova::init();
    // The shared string heap is switched on before the driver and the nodes exist and switched off
    // as the last step of TearDown, once they have been dropped.
    strova::core::initSharedStringHeap(true);
    driver = new kestrtest::CRecordingVideoDriver(kestrtest::CRecordingVideoDriver::ERF_DRAWING);
    driver->onResize(strova::core::dimension2d<int>(320, 240));
    // Two parameters are enough for these tests: a sampler and a diffuse colour. The tests never
    // use their names but look the ids up by parameter type, so those types have to stay.
    shader = new strova::video::test::CUniformShader(
        7, "sky", driver, {},
        {{"texture", strova::video::EPST_TEXTURE, strova::video::ESPVT_SAMPLER2D, 255, 1},
         {"colour", strova::video::EPST_DIFFUSE_COLOR, strova::video::ESPVT_COLOR, 255, 1}});
    effects.reset(new strova::video::test::ColladaDatabaseDouble(*driver->getMaterialRendererManager(), shader));
    // The null pointer is never read. Its type picks the overload that returns the names of
    // E_MATERIAL_TYPE, an array indexed by the enum value.
    const char* const* names = getStringsInternal(static_cast<strova::video::E_MATERIAL_TYPE*>(nullptr));
    for (int i = 0; i < strova::video::EMT_COUNT; ++i) effects->addEffect(DefaultEffects, names[i]);
    smgr = new strova::scene::CSceneManager(driver, nullptr, nullptr, nullptr);
    for (int i = 0; i < 6; ++i)
      textures[i] = new strova::video::test::RecordingTexture(("t" + std::to_string(i)).c_str(), driver,
                                                              strova::video::STextureDesc());
  }
  void TearDown() override {
    // The textures were created with the driver, so these references go before driver->drop().
    for (TexturePtr& t : textures) t = nullptr;
    smgr->drop();
    effects.reset();
    shader = nullptr;
    driver->drop();
    strova::exit();
    strova::core::initSharedStringHeap(false);
  }

  // textures[0..5] as top, bottom, +x, -x, -z, +z; the ones not in use are null.
  CSkyBoxSceneNode* sky(unsigned use = 0x3f) {
    // Bit i of the mask keeps textures[i]. The default 0x3f keeps six, 0x01 only the top one, and
    // 0x3f & ~0x02 leaves out just the bottom.
    TexturePtr t[6];
    for (int i = 0; i < 6; ++i) t[i] = (use >> i) & 1 ? textures[i] : nullptr;
    // The last argument is the node's id, which the clone test expects to find again as 4.
    CSkyBoxSceneNode* node = new CSkyBoxSceneNode(driver, t[0], t[1], t[2], t[3], t[4], t[5], 4);
    smgr->getRootSceneNode()->addChild(node);
    // This gives up the reference from new. The root node's reference keeps the node alive, so
    // callers get a borrowed pointer and must not drop it.
    node->drop();
    return node;
  }
  // Reads the texture back through the material's own parameter interface. The result stays null
  // for a face that was given no texture, which the first test relies on.
  TexturePtr textureOf(const CSkyBoxSceneNode* node, unsigned face) {
    TexturePtr texture;
    const intrusive_ptr<strova::video::CMaterial> material = node->getMaterial(face);
    const uint16_t id = material->Renderer->getParameterID(strova::video::EPST_TEXTURE, 0);
    material->getParameter(id, 0u, texture);
    return texture;
  }

  kestrtest::CRecordingVideoDriver* driver = nullptr;
  intrusive_ptr<strova::video::IShader> shader;
  std::unique_ptr<strova::video::test::ColladaDatabaseDouble> effects;
  strova::scene::CSceneManager* smgr = nullptr;
  TexturePtr textures[6];
};

TEST_F(SkyBoxTest, SixMaterialsOfTheNoDepthRendererCarryTheFaceTexturesClamped) {
  // Repeat is set beforehand, so that finding clamp later proves that the node changed the wrap
  // mode itself.
  textures[0]->setWrapS(strova::video::ETC_REPEAT);
  CSkyBoxSceneNode* node = sky(0x3f & ~0x02);  // no bottom texture
  EXPECT_EQ(node->getType(), strova::scene::makeSceneNodeType('s', 'k', 'y', '_'));
  EXPECT_EQ(node->getAutomaticCulling(), strova::scene::ECT_OFF);
  EXPECT_EQ(node->getBoundingBox(), strova::core::aabbox3df(0, 0, 0, 0, 0, 0));
  ASSERT_EQ(node->getMaterialCount(), 6u);
  // An index past the last face gives null.
  EXPECT_EQ(node->getMaterial(6), nullptr);
  // Face order: -z, +x, +z, -x, top, bottom.
  const int expected[6] = {4, 2, 5, 3, 0, -1};
  // The expected table leads from a face to its index in textures: face 1 is +x and finds 2, the
  // +x entry of the fixture's order. The -1 marks the bottom face, which got no texture.
  for (unsigned face = 0; face < 6; ++face) {
    SCOPED_TRACE(face);
    const intrusive_ptr<strova::video::CMaterial> material = node->getMaterial(face);
    ASSERT_TRUE(material);
    EXPECT_STREQ(material->Renderer->Name, "Unlit Textured No Depth");
    EXPECT_EQ(textureOf(node, face), expected[face] < 0 ? nullptr : textures[expected[face]]);
    strova::video::SColor colour(0, 0, 0, 0);
    const uint16_t colourId = material->Renderer->getParameterID(strova::video::EPST_DIFFUSE_COLOR, 0);
    ASSERT_NE(colourId, 0xffff);
    material->getParameter(colourId, 0u, colour);
    // A textured face is drawn with opaque white, while the colour of a face without texture is
    // zero in all four channels.
    EXPECT_EQ(colour.color, expected[face] < 0 ? 0u : strova::video::SColor(255, 255, 255, 255).color);
  }
  // Index 1 is missing because that texture was not handed to the node. It must keep the wrap mode
  // it had, which is checked after the loop.
  for (int i : {0, 2, 3, 4, 5}) {
    EXPECT_EQ(textures[i]->getWrapS(), strova::video::ETC_CLAMP_TO_EDGE);
    EXPECT_EQ(textures[i]->getWrapT(), strova::video::ETC_CLAMP_TO_EDGE);
  }
  EXPECT_NE(textures[1]->getWrapS(), strova::video::ETC_CLAMP_TO_EDGE);

  // 24 vertices of u, v, x, y, z in one 480-byte block.
  const strova::video::CVertexStreams& streams = *node->getVertexStreams();
  // Six faces of four corners give 24 vertices. Each has five floats, 20 bytes, so the block is 24
  // * 20 = 480 bytes, and the position starts after the 8 bytes of u and v.
  EXPECT_EQ(streams.getVertexCount(), 24u);
  const strova::video::SVertexStream* position = streams.getStream(strova::video::EVA_POSITION);
  const strova::video::SVertexStream* uv = streams.getStream(strova::video::EVA_TEXCOORD0);
  ASSERT_TRUE(position && uv && position->Buffer);
  EXPECT_EQ(position->Buffer, uv->Buffer);
  EXPECT_EQ(position->Buffer->getSize(), 480u);
  EXPECT_EQ(position->Offset, 8u);
  EXPECT_EQ(position->Stride, 20u);
  EXPECT_EQ(position->ComponentCount, 3u);
  EXPECT_EQ(uv->Offset, 0u);
  EXPECT_EQ(uv->ComponentCount, 2u);
  float v[24][5];
  std::memcpy(v, position->Buffer->getData(), sizeof(v));
  // Each face lies in its plane at distance 10 with the corners of its quad.
  const int axis[6] = {2, 0, 2, 0, 1, 1};
  // axis picks x, y or z, and the 2 added to it skips u and v. For face 1 the axis is 0 and the
  // side 10, so v[4] to v[7] must each have x = 10.
  const float side[6] = {-10, 10, 10, -10, 10, -10};
  for (int face = 0; face < 6; ++face)
    for (int k = 0; k < 4; ++k) EXPECT_EQ(v[4 * face + k][2 + axis[face]], side[face]) << face << "," << k;
  // v[1] is the second corner of the -z face and v[20] the first corner of the bottom face. They
  // pin the order of the corners and their texture coordinates, which the plane check cannot see.
  EXPECT_EQ((std::vector<float>(v[1], v[1] + 5)), (std::vector<float>{0, 1, 10, -10, -10}));
  EXPECT_EQ((std::vector<float>(v[20], v[20] + 5)), (std::vector<float>{0, 0, 10, -10, 10}));
}

TEST_F(SkyBoxTest, DrawnCentredOnTheCameraFaceByFaceWithoutTheUntexturedOnes) {
  CSkyBoxSceneNode* node = sky(0x01);  // only the top
  // The position is far from the camera used below, so a world translation of (1, 2, 3) can only
  // have come from the camera.
  node->setPosition(vector3df(100, 200, 300));
  node->setScale(vector3df(2, 2, 2));
  node->updateAbsolutePosition(false);
  node->render(nullptr);
  EXPECT_TRUE(driver->draws.empty());  // no active camera

  strova::scene::CCameraSceneNode* camera =
      new strova::scene::CCameraSceneNode(-1, vector3df(1, 2, 3), vector3df(1, 2, 10), false);
  smgr->getRootSceneNode()->addChild(camera);
  camera->drop();
  // The camera's absolute position is brought up to date by hand, as no scene pass runs here
  // before the node is rendered.
  camera->updateAbsolutePosition(false);
  smgr->setActiveCamera(camera);
  node->render(nullptr);
  ASSERT_EQ(driver->draws.size(), 1u);
  const kestrtest::CRecordingVideoDriver::SDraw& draw = driver->draws[0];
  // The top is face 4, so its corners are vertices 4 * 4 = 16 up to, but not including, 20. They
  // are drawn as a fan straight from the vertex buffer, without an index buffer.
  EXPECT_EQ(draw.primitives.VertexStart, 16u);
  EXPECT_EQ(draw.primitives.VertexEnd, 20u);
  EXPECT_EQ(draw.primitives.IndexCount, 4u);
  EXPECT_EQ(draw.primitives.IndexType, 0xFF);
  EXPECT_EQ(draw.primitives.PrimitiveType, strova::video::EPT_TRIANGLE_FAN);
  EXPECT_EQ(draw.primitives.IndexBuffer, nullptr);
  EXPECT_EQ(draw.material, node->getMaterial(4).get());
  EXPECT_EQ(draw.world.getTranslation(), vector3df(1, 2, 3));
  EXPECT_EQ(draw.world[0], 2.0f);  // the node's scale stays
  EXPECT_FALSE(draw.world.isIdentity());

  // The earlier draw is removed so that the count below belongs to the second node alone.
  driver->draws.clear();
  CSkyBoxSceneNode* full = sky();
  full->updateAbsolutePosition(false);
  full->render(nullptr);
  ASSERT_EQ(driver->draws.size(), 6u);
  for (unsigned face = 0; face < 6; ++face) {
    EXPECT_EQ(driver->draws[face].primitives.VertexStart, 4 * face);
    EXPECT_EQ(driver->draws[face].material, full->getMaterial(face).get());
  }
}

TEST_F(SkyBoxTest, RegisteredInTheSkyBoxPass) {
  CSkyBoxSceneNode* node = sky();
  EXPECT_TRUE(node->onRegisterSceneNode());
  ASSERT_EQ(smgr->SkyBoxList.size(), 1u);
  EXPECT_EQ(smgr->SkyBoxList[0].Node, node);
  // No drawing pass follows that would use up the entry, so the test empties the list itself.
  smgr->SkyBoxList.clear();
}

TEST_F(SkyBoxTest, AClonesSharesTheSixMaterials) {
  // 0x10 keeps only textures[4], the -z one. Face 1 therefore starts without a texture, and the
  // one set on it below cannot be a leftover.
  CSkyBoxSceneNode* node = sky(0x10);
  node->setName("sky");
  strova::scene::ISceneNode* copy = node->clone();
  ASSERT_NE(copy, nullptr);
  CSkyBoxSceneNode* clone = static_cast<CSkyBoxSceneNode*>(copy);
  EXPECT_EQ(clone->getID(), 4);
  EXPECT_STREQ(clone->getName(), "sky");
  // These are pointer comparisons: the clone must hold the same material objects, not equal
  // copies.
  for (unsigned face = 0; face < 6; ++face) EXPECT_EQ(clone->getMaterial(face), node->getMaterial(face));
  // A texture changed on one is changed on both.
  const intrusive_ptr<strova::video::CMaterial> material = node->getMaterial(1);
  material->setParameter(material->Renderer->getParameterID(strova::video::EPST_TEXTURE, 0), 0u, textures[2]);
  EXPECT_EQ(textureOf(clone, 1), textures[2]);
  // The plain clone() hands its reference to the caller, who has to drop it.
  copy->drop();
}

}  // namespace
