/*
 * Runs the 2D drawer against a recording driver and checks the rectangles, lines and materials
 * that arrive there. The fixture builds a pass-through driver, one shader with a single texture
 * parameter, and a test effects database that serves three renderers under the names of the
 * built-in 2D material types. The fixture tests then call the drawer and read back the driver's
 * recorded lists, the textures set on the materials, or the flags of a render pass. The last test
 * does without the fixture and asks a whole device for its drawer, with no effects file to load
 * materials from.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "engine/video/material/ColladaDatabaseDouble.h"
#include "EngineInit.h"
#include "IDevice.h"
#include "createDevice.h"
#include "support/video/CRecordingVideoDriver.h"
#include "support/video/CTestShaders.h"
#include "video/driver/C2DDriver.h"
#include "video/material/CMaterial.h"
#include "video/material/CMaterialRenderer.h"
#include "video/EShaderParameterTypes.h"

using namespace strova;
using namespace strova::video;

namespace {

// The null pointer carries no data; its type alone selects the name table of E_MATERIAL_TYPE. The
// result is indexed directly, so type must be a valid value of that enumeration.
const char* materialTypeName(unsigned int type) {
  return getStringsInternal(static_cast<E_MATERIAL_TYPE*>(nullptr))[type];
}

class C2DDriverTest : public ::testing::Test {
 protected:
  void SetUp() override {
    strova::init();
    driver = new kestrtest::CRecordingVideoDriver(kestrtest::CRecordingVideoDriver::ERF_PASS_THROUGH);
    // The built-in 2D renderers come from the effects file through the driver's own
    // manager; here they are small renderers with one texture parameter.
    const SShaderParameterDef map(core::SSharedString("Map", true), EPST_TEXTURE, ESPVT_SAMPLER2D, 255, 1, 0);
    shader = new kestrtest::CTableShader(0, "flat", driver, {}, {}, {map});
    effects.reset(new test::ColladaDatabaseDouble(*driver->getMaterialRendererManager(), shader));
    // Unary plus yields each constant as a plain promoted value, so the braced list has one
    // element type for the loop to deduce.
    for (unsigned int type : {+C2DDriver::UntexturedMaterialType, +C2DDriver::AlphaTexturedMaterialType,
                              +C2DDriver::TexturedMaterialType})
      effects->addEffect("./DefaultEffects.bdae", materialTypeName(type));
    texture = driver->createTexture("t", textureDesc(64, 64));
    ASSERT_TRUE(texture);
    drawer = new C2DDriver(driver);
  }
  // The order matters. The drawer, the database and the shader were all made with the driver or
  // its renderer manager, so they go before it, and the library is shut down last. drawer and
  // driver are raw pointers that own a reference, hence the explicit drop calls.
  void TearDown() override {
    drawer->drop();
    texture.reset();
    effects.reset();
    shader.reset();
    driver->drop();
    strova::exit();
  }

  static STextureDesc textureDesc(uint32_t w, uint32_t h) {
    STextureDesc d;
    d.PixelFormat = EPF_R8G8B8A8;
    d.Width = w;
    d.Height = h;
    return d;
  }

  // Finds the first texture parameter by its type rather than its name and reads the value back. t
  // starts out null, so a parameter without a texture gives a null result.
  boost::intrusive_ptr<ITexture> textureOf(const boost::intrusive_ptr<CMaterial>& m) {
    boost::intrusive_ptr<ITexture> t;
    m->getParameter(m->Renderer->getParameterID(EPST_TEXTURE, 0), 0u, t);
    return t;
  }

  kestrtest::CRecordingVideoDriver* driver = nullptr;
  boost::intrusive_ptr<IShader> shader;
  std::unique_ptr<test::ColladaDatabaseDouble> effects;
  boost::intrusive_ptr<ITexture> texture;
  C2DDriver* drawer = nullptr;
};

TEST_F(C2DDriverTest, MaterialsAreMadeOnceAndPickedByTexture) {
  boost::intrusive_ptr<CMaterial> untextured = drawer->get2DMaterial(nullptr, true);
  // The three built-ins come from one opening of the effects file.
  EXPECT_EQ(effects->Opened.size(), 1u);
  // Asking for one material constructs all three renderers, so the later requests in this test
  // find theirs ready.
  EXPECT_EQ(effects->Constructed.size(), 3u);
  EXPECT_STREQ(untextured->Renderer->Name, materialTypeName(4));
  // Without a texture the alpha flag makes no difference: true and false give the same object.
  EXPECT_EQ(drawer->get2DMaterial(nullptr, false), untextured);
  boost::intrusive_ptr<CMaterial> alpha = drawer->get2DMaterial(texture, true);
  boost::intrusive_ptr<CMaterial> plain = drawer->get2DMaterial(texture, false);
  EXPECT_STREQ(alpha->Renderer->Name, materialTypeName(10));
  EXPECT_STREQ(plain->Renderer->Name, materialTypeName(7));
  EXPECT_NE(alpha, plain);
  EXPECT_NE(alpha, untextured);
  EXPECT_EQ(textureOf(alpha), texture);
  EXPECT_EQ(textureOf(plain), texture);
  EXPECT_EQ(effects->Opened.size(), 1u);

  // Clears the texture parameter of both textured materials, while the materials themselves stay
  // usable through the pointers held here.
  drawer->freeTextures();
  EXPECT_FALSE(textureOf(alpha));
  EXPECT_FALSE(textureOf(plain));
}

TEST_F(C2DDriverTest, RectanglesCarryTheirCornerColoursInDriverOrder) {
  const SColor c1(1, 0, 0, 255), c2(2, 0, 0, 255), c3(3, 0, 0, 255), c4(4, 0, 0, 255);
  const core::rect<int> area(5, 6, 50, 60);
  // The red values 1 to 4 tell the corners apart in the record. The driver wants the last two the
  // other way round, so arguments 1, 2, 3, 4 are recorded as 1, 2, 4, 3.
  drawer->draw2DRectangle(area, c1, c2, c3, c4, nullptr);
  // The single-colour form must fill four corners with the same colour. It also passes a clip
  // rectangle, where the call above passes null, and that is what the clipped flag records.
  drawer->draw2DRectangle(SColor(9, 9, 9, 255), area, &area);
  ASSERT_EQ(driver->rectangles.size(), 2u);
  const kestrtest::CRecordingVideoDriver::SRectangle& r = driver->rectangles[0];
  EXPECT_EQ(r.destination, area);
  EXPECT_EQ(r.source, core::rect<int>(0, 0, 0, 0));
  EXPECT_EQ(r.colours[0], c1);
  EXPECT_EQ(r.colours[1], c2);
  EXPECT_EQ(r.colours[2], c4);
  EXPECT_EQ(r.colours[3], c3);
  EXPECT_EQ(r.material, drawer->get2DMaterial(nullptr, false).get());
  EXPECT_FALSE(r.clipped);
  for (const SColor& c : driver->rectangles[1].colours) EXPECT_EQ(c, SColor(9, 9, 9, 255));
  EXPECT_TRUE(driver->rectangles[1].clipped);
}

TEST_F(C2DDriverTest, ImagesTakeTheSourceSizeAtTheirPosition) {
  drawer->draw2DImage(texture, core::position2d<int>(10, 20), core::rect<int>(0, 0, 32, 16), nullptr,
                      SColor(7, 7, 7, 255), true);
  // The corners of this source are reversed. The destination must still come out 32 by 16, running
  // from (10, 20) to (42, 36), while the source reaches the driver with its corners still
  // reversed.
  drawer->draw2DImage(texture, core::position2d<int>(10, 20), core::rect<int>(32, 16, 0, 0), nullptr,
                      SColor(7, 7, 7, 255), false);
  // With only a position the size comes from the 64 by 64 texture: 3 + 64 = 67 and 4 + 64 = 68.
  drawer->draw2DImage(texture, core::position2d<int>(3, 4));
  // This form gets its destination as a rectangle, and the null colour array must turn into white
  // corners.
  drawer->draw2DImage(texture, core::rect<int>(0, 0, 8, 8), core::rect<int>(1, 2, 3, 4), nullptr, nullptr, false);
  ASSERT_EQ(driver->rectangles.size(), 4u);
  EXPECT_EQ(driver->rectangles[0].destination, core::rect<int>(10, 20, 42, 36));
  EXPECT_EQ(driver->rectangles[0].source, core::rect<int>(0, 0, 32, 16));
  EXPECT_EQ(driver->rectangles[0].material, drawer->get2DMaterial(texture, true).get());
  EXPECT_EQ(driver->rectangles[0].colours[2], SColor(7, 7, 7, 255));
  EXPECT_EQ(driver->rectangles[1].destination, core::rect<int>(10, 20, 42, 36));
  EXPECT_EQ(driver->rectangles[1].source, core::rect<int>(32, 16, 0, 0));
  EXPECT_EQ(driver->rectangles[1].material, drawer->get2DMaterial(texture, false).get());
  // The whole texture, white, unclipped.
  EXPECT_EQ(driver->rectangles[2].destination, core::rect<int>(3, 4, 67, 68));
  EXPECT_EQ(driver->rectangles[2].source, core::rect<int>(0, 0, 64, 64));
  EXPECT_EQ(driver->rectangles[2].colours[0], SColor(0xFFFFFFFFu));
  EXPECT_EQ(driver->rectangles[3].colours[3], SColor(0xFFFFFFFFu));
}

TEST_F(C2DDriverTest, IndexedImagesAdvanceBySourceWidthAndKerning) {
  const core::vector<core::rect<int>> sources = {core::rect<int>(0, 0, 8, 5), core::rect<int>(8, 0, 18, 5)};
  const core::vector<int> indices = {0, 1, 0, 7, -1};  // 7 and -1 are no sources
  // The x position grows by source width plus kerning: 100, then 100 + 8 + 2 = 110, then 110 + 10
  // + 2 = 122. The two indices outside the source list draw nothing, so five indices give three
  // rectangles.
  drawer->draw2DImage(texture, core::position2d<int>(100, 0), sources, indices, 2, nullptr, SColor(0xFFFFFFFFu),
                      false);
  ASSERT_EQ(driver->rectangles.size(), 3u);
  EXPECT_EQ(driver->rectangles[0].destination.UpperLeftCorner.X, 100);
  EXPECT_EQ(driver->rectangles[1].destination.UpperLeftCorner.X, 110);
  EXPECT_EQ(driver->rectangles[2].destination.UpperLeftCorner.X, 122);
  EXPECT_EQ(driver->rectangles[1].source, sources[1]);
}

TEST_F(C2DDriverTest, PolygonIsAClosedRingOfLines) {
  drawer->draw2DPolygon(core::position2d<int>(0, 0), 10.0f, SColor(0xFFFFFFFFu), 4);
  ASSERT_EQ(driver->lines.size(), 4u);
  const core::position2d<int> corners[4] = {{0, 10}, {10, 0}, {0, -10}, {-10, 0}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(driver->lines[i].from, corners[i]) << i;
    EXPECT_EQ(driver->lines[i].to, corners[(i + 1) % 4]) << i;
  }
  // Zero sides must add no line, so the count stays at the four from before.
  drawer->draw2DPolygon(core::position2d<int>(0, 0), 10.0f, SColor(0xFFFFFFFFu), 0);
  EXPECT_EQ(driver->lines.size(), 4u);
}

TEST_F(C2DDriverTest, RenderStateHelpersMarkTheSharedPassForStateAndHash) {
  boost::intrusive_ptr<CMaterial> m = drawer->get2DMaterial(nullptr, false);
  // A reference into the renderer, not a copy: what the helpers change here is seen by each
  // material that uses this renderer.
  SRenderPass& pass = m->Renderer->getTechnique(0).Passes[0];
  struct SCase {
    void (*set)(const boost::intrusive_ptr<CMaterial>&, bool);
    uint32_t bit;
  } cases[] = {{&setBlendEnable, 1u << 20}, {&setDepthTestEnable, 1u << 23}, {&setDepthMask, 1u << 24}};
  for (const SCase& c : cases) {
    uint32_t word = 0;
    // memcpy reads the packed state as one 32-bit word without breaking the aliasing rules, so
    // that single bits can be tested.
    std::memcpy(&word, &pass.RenderState, 4);
    // Asks for the opposite of the present state, so the first call is a real change whatever the
    // default of that bit is.
    const bool on = (word & c.bit) == 0;
    // Both marks are cleared first; a 1 found afterwards can then only come from the helper.
    pass.RenderStateDirty = 0;
    pass.HashCodeDirty = 0;
    c.set(m, on);
    std::memcpy(&word, &pass.RenderState, 4);
    EXPECT_EQ((word & c.bit) != 0, on);
    EXPECT_EQ(pass.RenderStateDirty, 1);
    EXPECT_EQ(pass.HashCodeDirty, 1);
    // The same value again changes nothing.
    pass.RenderStateDirty = 0;
    pass.HashCodeDirty = 0;
    c.set(m, on);
    EXPECT_EQ(pass.RenderStateDirty, 0);
    EXPECT_EQ(pass.HashCodeDirty, 0);
  }
  setColorMask(m, false, true, true, true);  // the device state: the null driver takes it
}

TEST(C2DDriverDevice, TheDeviceKeepsOneForItsDriverAndTheStaticFormsUseIt) {
  strova::SCreationParameters params;
  IDevice* device = strova::createDeviceEx(params);
  ASSERT_NE(device->get2DDriver(), nullptr);
  EXPECT_EQ(device->get2DDriver()->getVideoDriver(), device->getVideoDriver());
  // Without the effects file there are no 2D materials: nothing is current.
  EXPECT_FALSE(C2DDriver::set2DTexture(device->getVideoDriver(), nullptr, false));
  EXPECT_EQ(device->getVideoDriver()->getCurrentMaterial(), nullptr);
  // Has to cope with a driver for which no 2D material was ever made.
  device->getVideoDriver()->removeUnused();
  device->drop();
}

}  // namespace
