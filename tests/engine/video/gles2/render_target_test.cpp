// Off-screen render targets of the OpenGL ES 2 driver on Mesa: what a target accepts as
// attachments, drawing into a texture and showing it on the screen, and screenshots.
#include <GLES2/gl2.h>

#include "engine/video/RecordingLogger.h"
#include "engine/video/gles2/GLDriverFixture.h"
#include "video/image/CImage.h"
#include "video/gles2/CRenderTargetBase.h"
#include "video/IMultipleRenderTarget.h"

namespace strova {
namespace video {
namespace test {
namespace {

// Reads no vertex colour and passes the texture coordinate on as it is, so what reaches the screen
// is the texel itself and a test can compare it with the drawn colour exactly.
const char* const UntintedTexturedVertex =
    "attribute vec3 position;\n"
    "attribute vec2 texcoord;\n"
    "uniform mat4 modelviewprojection;\n"
    "varying vec2 vUV;\n"
    "void main() { vUV = texcoord; gl_Position = modelviewprojection * vec4(position, 1.0); }\n";
const char* const UntintedTexturedFragment =
    "precision mediump float;\n"
    "uniform sampler2D texture;\n"
    "varying vec2 vUV;\n"
    "void main() { gl_FragColor = texture2D(texture, vUV); }\n";

const uint32_t Red = rgba(255, 0, 0, 255), Green = rgba(0, 255, 0, 255), Blue = rgba(0, 0, 255, 255);

// Keeps at most one target of its own, in m_target, for the tests that attach buffers by hand.
// Tests that call createRenderTarget hold their targets themselves.
class RenderTargetTest : public GLDriverFixture {
 protected:
  // Returns null when the driver creates no texture, so callers assert the result before use.
  // Nearest filtering keeps texels unmixed, and a minifying filter without mipmaps lets OpenGL ES
  // 2 sample a texture that has only its base level. Clamping does the same for sizes that are not
  // powers of two, which are incomplete with a repeating wrap.
  boost::intrusive_ptr<ITexture> texture(const char* name, E_PIXEL_FORMAT format, uint32_t width, uint32_t height,
                                         bool renderTarget) {
    STextureDesc desc;
    desc.PixelFormat = format;
    desc.Width = width;
    desc.Height = height;
    desc.IsRenderTarget = renderTarget;
    boost::intrusive_ptr<ITexture> t = driver()->createTexture(name, desc);
    if (t) {
      t->setMinFilter(ETFT_NEAREST);
      t->setMagFilter(ETFT_NEAREST);
      t->setWrap(ETC_CLAMP_TO_EDGE);
    }
    return t;
  }
  // The pointer returned is borrowed: m_target owns the object, and a second call replaces it, so
  // a pointer from an earlier call must not be used after that. The cast relies on the driver's
  // targets deriving from CRenderTargetBase.
  CCommonGLDriverBase::CRenderTargetBase* emptyTarget() {
    m_target = driver()->createMultipleRenderTarget();
    return static_cast<CCommonGLDriverBase::CRenderTargetBase*>(m_target.get());
  }
  // Red in the upper half, green in the lower half of the current target.
  void drawHalves(const boost::intrusive_ptr<CMaterial>& m) {
    // The quads meet at y = 0: the first spans y from 1 down to 0, the second from 0 down to -1.
    // Two colours split this way show a vertical flip, which one full-size quad of a single colour
    // would hide.
    const uint32_t top[4] = {Red, Red, Red, Red};
    const uint32_t bottom[4] = {Green, Green, Green, Green};
    driver()->setMaterial(m, 0, nullptr);
    driver()->draw(streams(quad(-1, 1, 1, 0, top)), strip(4), nullptr, nullptr);
    driver()->draw(streams(quad(-1, 0, 1, -1, bottom)), strip(4), nullptr, nullptr);
  }

  // Members outlive TearDown, so the target is let go here by hand, before the base fixture tears
  // down what it set up.
  void TearDown() override {
    m_target.reset();
    GLDriverFixture::TearDown();
  }

  boost::intrusive_ptr<IMultipleRenderTarget> m_target;
};

TEST_F(RenderTargetTest, ATextureDrawnIntoAndThenShownIsUprightWithCounterclockwiseWinding) {
  // Back faces are culled while drawing into the texture: a winding that the flip turned
  // round would leave the texture empty.
  detail::renderpass::SRenderState culling;
  culling.CullFaceEnable = 1;
  boost::intrusive_ptr<CMaterial> colour = material(program("colour", ColourVertex, ColourFragment), culling);
  boost::intrusive_ptr<CMaterial> textured = material(program("textured", UntintedTexturedVertex, UntintedTexturedFragment));
  ASSERT_TRUE(colour && textured);
  boost::intrusive_ptr<ITexture> canvas = texture("canvas", EPF_R8G8B8A8, Width, Height, true);
  ASSERT_TRUE(canvas);
  boost::intrusive_ptr<IRenderTarget> target = driver()->createRenderTarget(canvas, 0);
  ASSERT_TRUE(target);

  driver()->beginScene();
  // While the texture is the target, the picture is drawn upside down so that it samples upright
  // later. Mirroring y turns the winding round: (0,0), (1,0), (0,1) runs counterclockwise, but
  // (0,0), (1,0), (0,-1) runs clockwise. OpenGL must therefore be told GL_CW, while getFrontFace
  // still answers with the winding the caller works in.
  driver()->pushRenderTarget(target);
  GLint winding = 0;
  glGetIntegerv(GL_FRONT_FACE, &winding);
  EXPECT_EQ(GL_CW, winding);
  EXPECT_EQ(EFW_CCW, driver()->getFrontFace());
  driver()->clearBuffers(3);
  drawHalves(colour);
  driver()->popRenderTarget();

  // Leaving the target must undo both halves of the flip, winding and projection. If only one went
  // back, culled geometry drawn to the screen afterwards would vanish.
  glGetIntegerv(GL_FRONT_FACE, &winding);
  EXPECT_EQ(GL_CCW, winding);
  // The projection the shaders get is no longer flipped.
  EXPECT_GT(driver()->getTransformForShader(ETS_PROJECTION)[5], 0.0f);

  // 0xffff is the answer for a name the renderer does not have. The canvas is sampled only after
  // the target was popped, because OpenGL leaves reading a texture undefined while it is being
  // drawn into.
  const uint16_t sampler = textured->Renderer->getParameterID("texture");
  ASSERT_NE(0xffff, sampler);
  ASSERT_TRUE(textured->setParameter(sampler, 0, canvas));
  driver()->clearBuffers(3);
  const uint32_t white[4] = {~0u, ~0u, ~0u, ~0u};
  driver()->setMaterial(textured, 0, nullptr);
  driver()->draw(streams(quad(-1, 1, 1, -1, white)), strip(4), nullptr, nullptr);
  driver()->endScene();

  const std::vector<uint8_t> screen = readScreen();
  // The canvas has the size of the screen, so each pixel shows one texel and exact equality can be
  // asked for. Row 0 is the top and must be red; an upside-down texture would already fail at the
  // first pixel. ASSERT ends the test there instead of reporting every wrong pixel.
  for (int y = 0; y < Height; ++y)
    for (int x = 0; x < Width; ++x)
      ASSERT_EQ(y < Height / 2 ? Red : Green, pixel(screen, Width, x, y)) << "pixel " << x << ", " << y;
}

TEST_F(RenderTargetTest, AttachmentsAreCheckedBeforeTheyAreKept) {
  ScopedRecordingLogger log;
  CCommonGLDriverBase::CRenderTargetBase* target = emptyTarget();
  boost::intrusive_ptr<ITexture> colour = texture("colour", EPF_R8G8B8A8, 512, 512, true);
  // The first attachment gives the empty target its size, viewport and colour format; later
  // attachments are measured against that size.
  EXPECT_TRUE(target->addTarget(IRenderTarget::EAT_COLOR, colour, ETCMF_POSITIVE_X, 0));
  EXPECT_EQ(512, target->getSize().Width);
  EXPECT_EQ(core::rect<int>(0, 0, 512, 512), target->getViewport());
  EXPECT_EQ(EPF_R8G8B8A8, target->getColorFormat());

  // One colour attachment per target.
  EXPECT_FALSE(target->addTarget(IRenderTarget::EAT_COLOR, colour, ETCMF_POSITIVE_X, 0));
  ASSERT_EQ(1u, log.lines().size());
  EXPECT_EQ(ELOG_WARNING, log.lines()[0].first);
  EXPECT_EQ("Color attachment overflow!", log.lines()[0].second);
  log.clear();

  // Another size is refused without a word.
  boost::intrusive_ptr<IRenderBuffer> small = driver()->createRenderBuffer(core::dimension2d<int>(256, 256), EPF_DEPTH16);
  ASSERT_TRUE(small);
  EXPECT_FALSE(target->addTarget(IRenderTarget::EAT_DEPTH, small));
  EXPECT_TRUE(log.lines().empty());

  // A packed depth-stencil buffer fills both slots with one object.
  boost::intrusive_ptr<IRenderBuffer> packed =
      driver()->createRenderBuffer(core::dimension2d<int>(512, 512), EPF_DEPTH24_STENCIL8);
  ASSERT_TRUE(packed);
  EXPECT_TRUE(target->addTarget(IRenderTarget::EAT_DEPTH_STENCIL, packed));
  EXPECT_EQ(1u, target->getTargetCount(IRenderTarget::EAT_DEPTH_STENCIL));
  EXPECT_EQ(1u, target->getTargetCount(IRenderTarget::EAT_DEPTH));
  EXPECT_EQ(1u, target->getTargetCount(IRenderTarget::EAT_STENCIL));
  EXPECT_EQ(packed.get(), target->getAttachment(CCommonGLDriverBase::CRenderTargetBase::ES_STENCIL).RenderBuffer.get());
  // Both refusals leave the target as it was. The packed buffer finds its slots taken, and
  // setTarget may only replace an existing colour attachment: with one attached, index 0 is valid
  // and index 1 is out of bounds.
  EXPECT_FALSE(target->addTarget(IRenderTarget::EAT_DEPTH_STENCIL, packed));
  EXPECT_FALSE(target->setTarget(IRenderTarget::EAT_COLOR, colour, ETCMF_POSITIVE_X, 0, 1));

  struct Line {
    int Level;
    const char* Text;
  } expected[] = {{ELOG_ERROR, "depth or stencil attachment already added"},
                  {ELOG_INFORMATION, "color attachment index out of bounds"}};
  // The log was cleared after the overflow warning and the size mismatch added nothing, so exactly
  // the last two refusals are left, in call order and with different levels.
  ASSERT_EQ(2u, log.lines().size());
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(expected[i].Level, log.lines()[i].first);
    EXPECT_EQ(expected[i].Text, log.lines()[i].second);
  }

  target->removeTarget(IRenderTarget::EAT_COLOR, 0);
  EXPECT_EQ(0u, target->getTargetCount(IRenderTarget::EAT_COLOR));
  EXPECT_EQ(EPF_UNKNOWN, target->getColorFormat());
}

// Goes through the ways a packed buffer and separate ones can meet in the two slots. Each refused
// call logs one error, so the order of the calls below fixes the order of the expected messages.
TEST_F(RenderTargetTest, PackedDepthAndStencilAloneMustMatchTheOtherSlot) {
  ScopedRecordingLogger log;
  CCommonGLDriverBase::CRenderTargetBase* target = emptyTarget();
  const core::dimension2d<int> size(64, 64);
  boost::intrusive_ptr<IRenderBuffer> packed = driver()->createRenderBuffer(size, EPF_DEPTH24_STENCIL8);
  boost::intrusive_ptr<IRenderBuffer> depth = driver()->createRenderBuffer(size, EPF_DEPTH16);
  boost::intrusive_ptr<IRenderBuffer> stencil = driver()->createRenderBuffer(size, EPF_STENCIL8);
  boost::intrusive_ptr<ITexture> colour = texture("rgb", EPF_R5G6B5, 64, 64, true);
  ASSERT_TRUE(packed && depth && stencil && colour);
  // A packed buffer offered for depth alone is refused because the stencil slot does not hold the
  // same buffer. The next call fails for another reason: a 16-bit depth format has no stencil
  // part.
  EXPECT_FALSE(target->addTarget(IRenderTarget::EAT_DEPTH, packed));
  EXPECT_FALSE(target->addTarget(IRenderTarget::EAT_DEPTH_STENCIL, depth));
  EXPECT_TRUE(target->addTarget(IRenderTarget::EAT_STENCIL, stencil));
  EXPECT_FALSE(target->addTarget(IRenderTarget::EAT_STENCIL, stencil));
  // setTarget replaces the separate stencil buffer where addTarget would find the slot taken. From
  // here both slots share one buffer, and exchanging only one of them is refused, since that would
  // split the pair.
  EXPECT_TRUE(target->setTarget(IRenderTarget::EAT_DEPTH_STENCIL, packed, 0));
  EXPECT_FALSE(target->setTarget(IRenderTarget::EAT_STENCIL, stencil, 0));
  EXPECT_FALSE(target->setTarget(IRenderTarget::EAT_DEPTH, depth, 0));
  const char* expected[] = {"invalid packed depth stencil attachment (does not match added stencil attachment)",
                            "invalid depth stencil pixel format", "depth attachement already added",
                            "invalid stencil attachment (does not match added packed depth stencil attachment)",
                            "invalid depth attachment (does not match added packed depth stencil attachment)"};
  ASSERT_EQ(5u, log.lines().size());
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(ELOG_ERROR, log.lines()[i].first);
    EXPECT_EQ(expected[i], log.lines()[i].second);
  }

  // Colour, depth and stencil draw together: the depth test keeps the nearer quad.
  log.clear();
  EXPECT_TRUE(target->addTarget(IRenderTarget::EAT_COLOR, colour, ETCMF_POSITIVE_X, 0));
  boost::intrusive_ptr<CMaterial> m = material(program("depth", ColourVertex, ColourFragment));
  driver()->beginScene();
  driver()->pushRenderTarget(m_target);
  driver()->clearBuffers(7);
  driver()->setMaterial(m, 0, nullptr);
  const uint32_t red[4] = {Red, Red, Red, Red}, blue[4] = {Blue, Blue, Blue, Blue};
  std::vector<STestVertex> nearQuad = quad(-1, 1, 1, -1, red), farQuad = quad(-1, 1, 1, -1, blue);
  // The far quad covers the same area and is drawn second, so without a working depth test blue
  // would overwrite red.
  for (STestVertex& v : farQuad) v.Z = 0.5f;
  driver()->draw(streams(nearQuad), strip(4), nullptr, nullptr);
  driver()->draw(streams(farQuad), strip(4), nullptr, nullptr);
  // Taken while the target is still pushed, so the picture is the 64 by 64 target and not the
  // screen.
  boost::intrusive_ptr<CImage> shot = driver()->createScreenShot();
  driver()->popRenderTarget();
  driver()->endScene();
  // The streamed message is evaluated only when the check fails, that is when a line exists, so
  // indexing the first line is valid there.
  EXPECT_TRUE(log.lines().empty()) << log.lines()[0].second;
  ASSERT_TRUE(shot);
  EXPECT_EQ(64, shot->getWidth());
  // Exact equality holds although the texture is R5G6B5: full red is 31 of 31 in five bits and
  // widens to 255 again, and the zero channels stay zero.
  EXPECT_EQ(SColor(255, 0, 0, 255), shot->getPixel(10, 10));

  // Only the packed buffer was attached when the target was bound, so only it has an
  // OpenGL object to let go of; the others never had one.
  calls().clear();
  driver()->clearRenderBuffers();
  EXPECT_EQ(1u, calls().count("glDeleteRenderbuffers"));
  EXPECT_EQ(GL_NO_ERROR, glGetError());
  // The buffers are still referenced here, but their OpenGL objects are gone after the first call,
  // so a second one must find nothing to delete.
  calls().clear();
  driver()->clearRenderBuffers();
  EXPECT_EQ(0u, calls().count("glDeleteRenderbuffers"));
}

TEST_F(RenderTargetTest, ATextureFormatThatCannotBeRenderedToGivesNoTarget) {
  ScopedRecordingLogger log;
  // The texture itself is valid, so the refusal comes from createRenderTarget, which returns null
  // and names the format in its error.
  boost::intrusive_ptr<ITexture> luminance = texture("grey", EPF_L8, 16, 16, false);
  ASSERT_TRUE(luminance);
  EXPECT_FALSE(driver()->createRenderTarget(luminance, 0));
  ASSERT_EQ(1u, log.lines().size());
  EXPECT_EQ(ELOG_ERROR, log.lines()[0].first);
  EXPECT_EQ("Texture has an unsupported render target pixel format: L8 (R8G8B8A8 is suggested instead)",
            log.lines()[0].second);
}

TEST_F(RenderTargetTest, TheScreenshotIsTheScreenInTheDevicesLayoutTopRowFirst) {
  boost::intrusive_ptr<CMaterial> m = material(program("shot", ColourVertex, ColourFragment));
  // Four different corner colours make a mirrored, flipped or turned picture differ from the right
  // one.
  const uint32_t colours[4] = {Red, Green, Blue, rgba(255, 255, 255, 255)};
  // The turned orientation must not be taken back out of the screenshot: in both cases it has to
  // equal the pixels read from the screen, with width and height unchanged. Taking it must also
  // leave the driver's orientation alone.
  for (E_ORIENTATION orientation : {EOO_0, EOO_90}) {
    driver()->setOrientation(orientation);
    driver()->beginScene();
    driver()->clearBuffers(3);
    driver()->setMaterial(m, 0, nullptr);
    driver()->draw(streams(quad(-1, 1, 1, -1, colours)), strip(4), nullptr, nullptr);
    boost::intrusive_ptr<CImage> shot = driver()->createScreenShot();
    driver()->endScene();
    ASSERT_TRUE(shot);
    EXPECT_EQ(orientation, driver()->getOrientation());
    ASSERT_EQ(EPF_R8G8B8, shot->getPixelFormat());
    ASSERT_EQ(Width, shot->getWidth());
    ASSERT_EQ(Height, shot->getHeight());
    const std::vector<uint8_t> screen = readScreen();
    for (int y = 0; y < Height; ++y) {
      // Rows are stepped by the pitch, since an image row may be longer than its pixels. The
      // screen data has four bytes a pixel without gaps and the screenshot three: for x = 2, bytes
      // 6 to 8 of the row are compared with bytes 8 to 10 of the screen row. Alpha is left out.
      const uint8_t* row = static_cast<const uint8_t*>(shot->getData()) + y * shot->getPitch();
      for (int x = 0; x < Width; ++x) {
        const uint8_t* expected = &screen[(y * Width + x) * 4];
        ASSERT_TRUE(row[3 * x] == expected[0] && row[3 * x + 1] == expected[1] && row[3 * x + 2] == expected[2])
            << "orientation " << orientation << " pixel " << x << ", " << y;
      }
    }
  }
}

// The driver of a device without framebuffer objects: off-screen targets draw into the
// back buffer.
class CNoFramebufferObjectsDriver : public COpenGLES2Driver {
 public:
  explicit CNoFramebufferObjectsDriver(IDevice* device) : COpenGLES2Driver(device) {}
  // Clears a single capability bit and keeps the others. The test calls it after genericDriverInit
  // and before it creates any resource, so everything made later sees the reduced driver.
  void dropFramebufferObjects() { Capabilities &= ~(1u << 11); }
};

TEST_F(RenderTargetTest, WithoutFramebufferObjectsUnbindingCopiesTheBackBufferIntoTheTexture) {
  CNoFramebufferObjectsDriver* plain = new CNoFramebufferObjectsDriver(m_device);
  ASSERT_TRUE(plain->genericDriverInit(core::dimension2d<int>(Width, Height), false));
  plain->dropFramebufferObjects();
  // The fixture's driver is exchanged before any program, texture or target exists, because
  // driver() must hand out the new one for all of them. Anything created earlier would belong to
  // the driver released here.
  m_driver->drop();
  m_driver = plain;

  boost::intrusive_ptr<CMaterial> colour = material(program("colour", ColourVertex, ColourFragment));
  boost::intrusive_ptr<CMaterial> textured = material(program("textured", UntintedTexturedVertex, UntintedTexturedFragment));
  boost::intrusive_ptr<ITexture> canvas = texture("copy", EPF_R8G8B8A8, Width, Height, true);
  ASSERT_TRUE(colour && textured && canvas);
  boost::intrusive_ptr<IRenderTarget> target = driver()->createRenderTarget(canvas, 0);
  ASSERT_TRUE(target);
  // Depth and stencil need framebuffer objects.
  EXPECT_FALSE(static_cast<IMultipleRenderTarget*>(target.get())
                   ->addTarget(IRenderTarget::EAT_DEPTH, driver()->createRenderBuffer(core::dimension2d<int>(Width, Height), EPF_DEPTH16)));

  driver()->beginScene();
  driver()->pushRenderTarget(target);
  driver()->clearBuffers(3);
  drawHalves(colour);
  // Cleared just before the pop, so the one copy counted below is made by unbinding the target and
  // not by the draws.
  calls().clear();
  driver()->popRenderTarget();
  EXPECT_EQ(1u, calls().count("glCopyTexSubImage2D"));

  textured->setParameter(textured->Renderer->getParameterID("texture"), 0, canvas);
  const uint32_t white[4] = {~0u, ~0u, ~0u, ~0u};
  driver()->setMaterial(textured, 0, nullptr);
  driver()->draw(streams(quad(-1, 1, 1, -1, white)), strip(4), nullptr, nullptr);
  driver()->endScene();
  const std::vector<uint8_t> screen = readScreen();
  // Rows 2 and Height - 3 are the third from the top and from the bottom, well inside their
  // halves. A copy that came back upside down would swap the two colours.
  EXPECT_EQ(Red, pixel(screen, Width, Width / 2, 2));
  EXPECT_EQ(Green, pixel(screen, Width, Width / 2, Height - 3));
}

}  // namespace
}  // namespace test
}  // namespace video
}  // namespace strova
