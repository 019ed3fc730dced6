// The billboard text node over the recording driver, its built-in renderer from the
// database double: one material and one empty buffer per texture of a bitmap font's sprite
// bank, fonts of other types refused with one log line, its size, colours and box, and
// render data naming the buffer it draws.
#include <gtest/gtest.h>

#include "EngineInit.h"
#include "engine/video/material/BuilderFixture.h"
#include "engine/video/material/ColladaDatabaseDouble.h"
#include "engine/video/texture/RecordingTexture.h"
#include "gui/CGUISpriteBank.h"
#include "scene/nodes/CBillboardTextSceneNode.h"
#include "scene/CSceneManager.h"
#include "support/EngineLogCapture.h"
#include "support/video/CRecordingVideoDriver.h"
#include "video/material/CMaterialRendererManager.h"

using boost::intrusive_ptr;
using strova::core::dimension2d;
using strova::core::rect;
using strova::core::vector3df;
using strova::scene::CBillboardTextSceneNode;
using strova::video::ITexture;
using strova::video::SColor;

namespace {

const char* const DefaultEffects = "./DefaultEffects.bdae";
// One constant serves both sides of the check: the shader double declares these three attributes
// as its vertex input, and the first test expects the node's vertex streams to report exactly the
// same mask.
const unsigned int ShaderAttributes = (1u << strova::video::EVA_POSITION) | (1u << strova::video::EVA_TEXCOORD0) |
                                      (1u << strova::video::EVA_COLOR0);

// A shader whose vertex stage reads position, one texture coordinate and colour.
class CAttributeShader : public strova::video::test::CUniformShader {
 public:
  CAttributeShader(strova::video::IVideoDriver* driver, const std::vector<strova::video::test::SUniform>& fragment)
      : CUniformShader(9, "textAlpha", driver, {}, fragment) {
    // The mask is a member of a base class, so it cannot go in the initialiser list and is
    // assigned once the base constructor has run.
    m_vertexAttributeMask = ShaderAttributes;
  }
};

// A font that draws nothing; its type and sprite bank are what the node reads.
template <typename Base>
class CQuietFont : public Base {
 public:
  // None of these stubs overrides getType, so each instantiation keeps the type its Base reports.
  // That lets one template stand in for both an accepted and a refused font.
  void draw(const wchar_t*, const rect<int>&, SColor, bool, bool, const rect<int>*) override {}
  void draw(const char*, const rect<int>&, SColor, bool, bool, const rect<int>*) override {}
  void drawInTexture(const wchar_t*, intrusive_ptr<ITexture>&, rect<int>, SColor, bool, bool) override {}
  void drawInTexture(const char*, intrusive_ptr<ITexture>&, rect<int>, SColor, bool, bool) override {}
  dimension2d<int> getDimension(const wchar_t*) const override { return dimension2d<int>(); }
  dimension2d<int> getDimension(const char*) const override { return dimension2d<int>(); }
  int getCharacterFromPos(const wchar_t*, int) const override { return -1; }
  void setKerningWidth(int) override {}
  void setKerningHeight(int) override {}
  void setBorder(uint32_t, SColor) override {}
  int getKerningWidth(const wchar_t*, const wchar_t*) const override { return 0; }
  int getKerningHeight() const override { return 0; }
  void setTracking(int) override {}
  int getTracking() const override { return 0; }
};

class CBitmapFont : public CQuietFont<strova::gui::IGUIFontBitmap> {
 public:
  // The false tells the pointer to adopt the reference the new bank is born with rather than add
  // another, so the bank goes when its font does.
  CBitmapFont() : Bank(new strova::gui::CGUISpriteBank(nullptr), false) {}
  // The result is borrowed: no reference is added here, and the bank lives only as long as
  // something holds it, normally the font.
  strova::gui::IGUISpriteBank* getSpriteBank() const override { return Bank.get(); }
  uint32_t getSpriteNoFromChar(const wchar_t*) const override { return 0; }
  intrusive_ptr<strova::gui::CGUISpriteBank> Bank;
};

class BillboardTextNode : public ::testing::Test {
 protected:
  // Engine start-up comes first because everything below is built on it. The driver follows, then
  // the effects that the node's materials are made from, and last the font with its filled sprite
  // bank. Tests create their nodes only after all of this.
  void SetUp() override {
    strova::detail::resetInitCount();
    strova::init();
    strova::core::initSharedStringHeap(true);
    driver = new kestrtest::CRecordingVideoDriver(kestrtest::CRecordingVideoDriver::ERF_DRAWING);
    driver->onResize(dimension2d<int>(320, 240));
    // The shader declares a single sampler parameter, which is the one textureOf later looks up by
    // its type.
    shader = new CAttributeShader(driver, {{"texture", strova::video::EPST_TEXTURE, strova::video::ESPVT_SAMPLER2D,
                                            255, 1}});
    effects.reset(new strova::video::test::ColladaDatabaseDouble(*driver->getMaterialRendererManager(), shader));
    // The null pointer is never read as a value of interest; its type alone selects the name table
    // of the material types.
    const char* const* names = getStringsInternal(static_cast<strova::video::E_MATERIAL_TYPE*>(nullptr));
    // An effect is registered for every built-in material type, so the type the node asks for is
    // found without the fixture having to know which one it is.
    for (int i = 0; i < strova::video::EMT_COUNT; ++i) effects->addEffect(DefaultEffects, names[i]);
    smgr = new strova::scene::CSceneManager(driver, nullptr, nullptr, nullptr);
    font = intrusive_ptr<CBitmapFont>(new CBitmapFont(), false);
    // Three textures make the per-texture rule visible: the node must end up with three materials
    // and three buffers, in the order the textures are added here.
    for (int i = 0; i < 3; ++i) {
      textures[i] = new strova::video::test::RecordingTexture(("glyphs" + std::to_string(i)).c_str(), driver,
                                                              strova::video::STextureDesc());
      font->Bank->addTexture(textures[i]);
    }
  }
  // Release runs from the users down to what they use. The font, textures, scene manager, effects
  // and shader all go before the driver they were built with, and the engine is shut down after
  // that.
  void TearDown() override {
    font = nullptr;
    for (intrusive_ptr<ITexture>& t : textures) t = nullptr;
    smgr->drop();
    effects.reset();
    shader = nullptr;
    driver->drop();
    strova::exit();
    strova::core::initSharedStringHeap(false);
  }

  // Builds a node with width 0, height 2 and two different colours, values the first test relies
  // on when it checks the stored size and getColor.
  CBillboardTextSceneNode* node(strova::gui::IGUIFont* withFont) {
    CBillboardTextSceneNode* made =
        new CBillboardTextSceneNode(driver->getMaterialRendererManager(), 7, withFont, L"Lap 3", vector3df(1, 2, 3),
                                    dimension2d<float>(0, 2), SColor(0xFFFF0000), SColor(0xFF0000FF));
    smgr->getRootSceneNode()->addChild(made);
    // The root holds its own reference after addChild, so the creation reference is given up here.
    // The returned pointer is borrowed and stays valid while the node is in the scene.
    made->drop();
    return made;
  }
  // The parameter is found by its kind, not by its name: the first texture parameter, element 0.
  // The material must not be null, as it is dereferenced at once.
  intrusive_ptr<ITexture> textureOf(const intrusive_ptr<strova::video::CMaterial>& material) {
    intrusive_ptr<ITexture> texture;
    material->getParameter(material->Renderer->getParameterID(strova::video::EPST_TEXTURE, 0), 0u, texture);
    return texture;
  }

  // Held as a raw pointer with the creation reference, so TearDown has to drop it by hand, as it
  // does the scene manager.
  kestrtest::CRecordingVideoDriver* driver = nullptr;
  intrusive_ptr<strova::video::IShader> shader;
  std::unique_ptr<strova::video::test::ColladaDatabaseDouble> effects;
  strova::scene::CSceneManager* smgr = nullptr;
  intrusive_ptr<CBitmapFont> font;
  // Kept beside the bank so that a test can compare a material's texture with the very object that
  // was added.
  intrusive_ptr<ITexture> textures[3];
};

TEST_F(BillboardTextNode, ABitmapFontGivesOneBoundMaterialAndEmptyBufferPerTexture) {
  CBillboardTextSceneNode* text = node(font.get());
  EXPECT_EQ(text->getFont(), font.get());
  // One reference belongs to the fixture and one to the node, which therefore keeps the font alive
  // by itself.
  EXPECT_EQ(font->getReferenceCount(), 2);
  ASSERT_EQ(text->getMaterialCount(), 3u);
  for (unsigned i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    const intrusive_ptr<strova::video::CMaterial> material = text->getMaterial(i);
    // Fatal on purpose, since the following lines dereference the material.
    ASSERT_TRUE(material);
    EXPECT_STREQ(material->Renderer->Name, "Unlit Textured Blend Texture Alpha No Culling");
    EXPECT_EQ(textureOf(material), textures[i]);
    // Each material is its own instance.
    if (i > 0) {
      EXPECT_NE(material, text->getMaterial(i - 1));
    }
    const intrusive_ptr<strova::scene::CMeshBuffer> buffer = text->getMesh()->getMeshBuffer(i);
    ASSERT_TRUE(buffer && buffer->getVertexStreams());
    // The whole mask is compared, so an additional attribute would fail as surely as a missing
    // one.
    EXPECT_EQ(buffer->getVertexStreams()->getAttributeMask(), ShaderAttributes);
    EXPECT_EQ(buffer->getVertexStreams()->getVertexCount(), 0u);
    EXPECT_EQ(buffer->getPrimitiveStream().IndexBuffer, nullptr);
    EXPECT_EQ(buffer->getPrimitiveStream().IndexCount, 0u);
    EXPECT_EQ(buffer->getPrimitiveStream().PrimitiveType, strova::video::EPT_TRIANGLES);
    EXPECT_EQ(text->getMesh()->getMaterialVertexAttributeMap(i), nullptr);
  }
  // With three materials the valid indices are 0 to 2, and the first index past them gives null.
  EXPECT_EQ(text->getMaterial(3), nullptr);

  // Text and both colour setters keep nothing; the text colour and the size are kept.
  EXPECT_STREQ(text->getText(), L"");
  text->setText(L"Final lap");
  EXPECT_STREQ(text->getText(), L"");
  // The two colours given to the constructor do not reach the text colour, which starts at zero
  // until it is set.
  EXPECT_EQ(text->getTextColor(), SColor(0));
  text->setTextColor(SColor(0xFF00FF00));
  EXPECT_EQ(text->getTextColor(), SColor(0xFF00FF00));
  SColor top, bottom;
  // Both forms of the setter are called with colours unlike the constructor's, so the values read
  // back below can only be the original pair.
  text->setColor(SColor(0xFFFFFFFF));
  text->setColor(SColor(0xFF00FF00), SColor(0xFF00FF00));
  text->getColor(top, bottom);
  EXPECT_EQ(top, SColor(0xFFFF0000));
  EXPECT_EQ(bottom, SColor(0xFF0000FF));
  // The node was built 0 wide and 2 high. A zero side is stored as 1, which gives 1 by 2.
  EXPECT_EQ(text->getSize(), dimension2d<float>(1, 2));
  // The setter applies the same rule to the height: 4 by 0 becomes 4 by 1.
  text->setSize(dimension2d<float>(4, 0));
  EXPECT_EQ(text->getSize(), dimension2d<float>(4, 1));
  // The size is now 4 by 1, yet the box is still the cube from -1 to 1, so it does not follow the
  // size.
  EXPECT_EQ(text->getBoundingBox(), strova::core::aabbox3df(-1, -1, -1, 1, 1, 1));
  EXPECT_EQ(text->getAutomaticCulling(), strova::scene::ECT_BOX);
  EXPECT_EQ(text->getType(), strova::scene::makeSceneNodeType('t', 'e', 'x', 't'));
  EXPECT_EQ(text->getID(), 7);
  EXPECT_EQ(text->getPosition(), vector3df(1, 2, 3));
}

TEST_F(BillboardTextNode, AFontOfAnotherTypeIsRefusedWithOneLine) {
  kestrtest::EngineLogCapture log;
  intrusive_ptr<CQuietFont<strova::gui::IGUIFont>> trueType(new CQuietFont<strova::gui::IGUIFont>(), false);
  // Guards the premise of the test: were this stub to report the bitmap type, the refusal below
  // would not be exercised.
  ASSERT_NE(trueType->getType(), strova::gui::EGFT_BITMAP);
  CBillboardTextSceneNode* text = node(trueType.get());
  EXPECT_EQ(log.count("Sorry, CBillboardTextSceneNode does not support this font type"), 1);
  EXPECT_EQ(text->getFont(), nullptr);
  // Only the test's own reference is left, so the refused font was not retained.
  EXPECT_EQ(trueType->getReferenceCount(), 1);
  EXPECT_EQ(text->getMesh(), nullptr);
  EXPECT_EQ(text->getMaterialCount(), 0u);
  EXPECT_EQ(text->getMaterial(0), nullptr);
  // The argument is a number carried in a pointer, not an address. The value 1 stands for the
  // first buffer, and this node has none, so the call has to return without drawing.
  text->render(reinterpret_cast<void*>(1));
  EXPECT_TRUE(driver->draws.empty());

  // Without a font there is nothing either, and nothing to say.
  CBillboardTextSceneNode* bare = node(nullptr);
  EXPECT_EQ(bare->getMaterialCount(), 0u);
  // The shorter text also matches the refusal logged for the first node, so a count still at 1
  // means the node without a font logged nothing.
  EXPECT_EQ(log.count("CBillboardTextSceneNode"), 1);
}

TEST_F(BillboardTextNode, RegistersNothingAndRenderDataNamesTheBufferDrawn) {
  CBillboardTextSceneNode* text = node(font.get());
  // The node is moved off the origin so that the identity world transformation checked at the end
  // cannot be mistaken for the node's own.
  text->setPosition(vector3df(5, 6, 7));
  text->updateAbsolutePosition(false);
  // Registration reports success although the node enters none of the three render lists.
  EXPECT_TRUE(text->onRegisterSceneNode());
  EXPECT_TRUE(smgr->SolidList.empty() && smgr->TransparentList.empty() && smgr->RenderDataList.empty());

  // Null counts as 0, which names no buffer, because the numbering starts at 1.
  text->render(nullptr);
  text->render(reinterpret_cast<void*>(4));  // past the last buffer
  EXPECT_TRUE(driver->draws.empty());
  // The value is the buffer index plus one, so 2 selects buffer 1 and, with it, material 1.
  text->render(reinterpret_cast<void*>(2));
  // The buffers are empty, so the driver draws nothing; the material and the identity
  // world transformation are set all the same.
  EXPECT_EQ(driver->getCurrentMaterial(), text->getMaterial(1));
  EXPECT_TRUE(driver->getTransform(strova::video::ETS_WORLD).isIdentity());
}

}  // namespace
