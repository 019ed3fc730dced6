// 2D drawing through C2DDriver on Mesa, read back with glReadPixels: textured images in 2D
// mode with batching on (as beginScene2D leaves it) and off, and the static forms that go
// through the device's 2D drawer.
#include <GLES2/gl2.h>

#include <cstring>
#include <vector>

#include "engine/video/gles2/GL2DFixture.h"
#include "video/EShaderParameterTypes.h"

namespace strova {
namespace video {
namespace test {
namespace {

const uint32_t Red = rgba(255, 0, 0, 255), Green = rgba(0, 255, 0, 255), Blue = rgba(0, 0, 255, 255),
               White = rgba(255, 255, 255, 255), Black = rgba(0, 0, 0, 255);

class Draw2DTest : public GL2DFixture {
 protected:
  void SetUp() override {
    GL2DFixture::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    m_checker = texture2x2(Red, Green, Blue, White);
    ASSERT_TRUE(m_checker);
  }
  void TearDown() override {
    m_checker.reset();
    GL2DFixture::TearDown();
  }

  // Texels in reading order: top left, top right, bottom left, bottom right.
  boost::intrusive_ptr<ITexture> texture2x2(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
    STextureDesc desc;
    desc.PixelFormat = EPF_R8G8B8A8;
    desc.Width = 2;
    desc.Height = 2;
    boost::intrusive_ptr<ITexture> t = driver()->createTexture("checker", desc);
    if (!t) return t;
    t->setMinFilter(ETFT_NEAREST);
    t->setMagFilter(ETFT_NEAREST);
    t->setWrap(ETC_CLAMP_TO_EDGE);
    const uint32_t texels[4] = {a, b, c, d};
    void* p = t->map(EBMA_WRITE, ETCMF_POSITIVE_X, 0);
    if (p) std::memcpy(p, texels, sizeof(texels));
    t->unmap();
    return t;
  }

  // Whether every pixel of the rectangle is the colour and every other one black.
  ::testing::AssertionResult onlyInside(const std::vector<uint8_t>& screen, const core::rect<int>& r,
                                        uint32_t colour) {
    for (int y = 0; y < Height; ++y)
      for (int x = 0; x < Width; ++x) {
        const bool inside = x >= r.UpperLeftCorner.X && x < r.LowerRightCorner.X && y >= r.UpperLeftCorner.Y &&
                            y < r.LowerRightCorner.Y;
        const uint32_t expected = inside ? colour : Black;
        if (pixel(screen, Width, x, y) != expected)
          return ::testing::AssertionFailure() << "pixel " << x << ", " << y << " is " << std::hex
                                               << pixel(screen, Width, x, y) << ", not " << expected;
      }
    return ::testing::AssertionSuccess();
  }

  boost::intrusive_ptr<ITexture> textureOf(const boost::intrusive_ptr<CMaterial>& m) {
    boost::intrusive_ptr<ITexture> t;
    if (m) m->getParameter(m->Renderer->getParameterID(EPST_TEXTURE, 0), 0u, t);
    return t;
  }

  boost::intrusive_ptr<ITexture> m_checker;
};

// A 2 x 2 texture over the whole screen shows each texel in its quarter, with batching on
// (a shader without a batch baker draws as without batching) and off.
TEST_F(Draw2DTest, ATexturedImageShowsEachTexelInItsQuarterWithBatchingOnAndOff) {
  for (bool batching : {true, false}) {
    SCOPED_TRACE(batching ? "batching on" : "batching off");
    const std::vector<uint8_t> screen = frame2D(batching, [&] {
      m_drawer->draw2DImage(m_checker, core::rect<int>(0, 0, Width, Height), core::rect<int>(0, 0, 2, 2), nullptr,
                            nullptr, false);
    });
    EXPECT_EQ(Red, pixel(screen, Width, Width / 4, Height / 4));
    EXPECT_EQ(Green, pixel(screen, Width, 3 * Width / 4, Height / 4));
    EXPECT_EQ(Blue, pixel(screen, Width, Width / 4, 3 * Height / 4));
    EXPECT_EQ(White, pixel(screen, Width, 3 * Width / 4, 3 * Height / 4));
  }
}

// The image at a position takes its source's size; a texture-alpha image is tinted by its
// colour.
TEST_F(Draw2DTest, AnImageAtAPositionCoversItsSourcesSizeWithBatchingOnAndOff) {
  for (bool batching : {true, false}) {
    SCOPED_TRACE(batching ? "batching on" : "batching off");
    // The top-right texel (green), at the source's size.
    const std::vector<uint8_t> screen = frame2D(batching, [&] {
      m_drawer->draw2DImage(m_checker, core::position2d<int>(10, 4), core::rect<int>(1, 0, 2, 1), nullptr,
                            SColor(0xffffffffu), true);
    });
    EXPECT_TRUE(onlyInside(screen, core::rect<int>(10, 4, 11, 5), Green));
  }
}

TEST_F(Draw2DTest, TheStaticFormsDrawThroughTheDevicesDrawer) {
  IVideoDriver* d = driver();
  struct SCase {
    const char* name;
    void (*draw)(IVideoDriver* d, const boost::intrusive_ptr<ITexture>& t);
    core::rect<int> covered;
    uint32_t colour;
  };
  const SCase cases[] = {
      {"destination rectangle with a clip",
       [](IVideoDriver* d, const boost::intrusive_ptr<ITexture>& t) {
         // The red texel alone: a 1 x 1 image of the top-left texel through a clip.
         const core::rect<int> clip(20, 10, 21, 11);
         C2DDriver::draw2DImage(d, t, core::rect<int>(20, 10, 22, 12), core::rect<int>(0, 0, 2, 2), &clip, nullptr,
                                false);
       },
       core::rect<int>(20, 10, 21, 11), Red},
      {"destination rectangle",
       [](IVideoDriver* d, const boost::intrusive_ptr<ITexture>& t) {
         C2DDriver::draw2DImage(d, t, core::rect<int>(8, 8, 24, 16), core::rect<int>(0, 1, 1, 2), nullptr, nullptr,
                                false);
       },
       core::rect<int>(8, 8, 24, 16), Blue},
      {"indexed sources",
       [](IVideoDriver* d, const boost::intrusive_ptr<ITexture>& t) {
         // The bottom-right texel three times, each 1 wide, one apart.
         const core::vector<core::rect<int>> sources = {core::rect<int>(0, 0, 1, 1), core::rect<int>(1, 1, 2, 2)};
         const core::vector<int> indices = {1, 1, 1};
         C2DDriver::draw2DImage(d, t, core::position2d<int>(30, 20), sources, indices, 1, nullptr,
                                SColor(0xffffffffu), false);
       },
       core::rect<int>(0, 0, 0, 0), White},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<uint8_t> screen = frame2D(true, [&] { c.draw(d, m_checker); });
    if (c.covered.getWidth() > 0) {
      EXPECT_TRUE(onlyInside(screen, c.covered, c.colour));
    } else {
      for (int x = 30; x < 36; ++x)
        EXPECT_EQ((x - 30) % 2 == 0 ? White : Black, pixel(screen, Width, x, 20)) << x;
    }
  }

  // The whole texture, at its own size.
  std::vector<uint8_t> screen =
      frame2D(true, [&] { C2DDriver::draw2DImage(d, m_checker, core::position2d<int>(40, 6)); });
  EXPECT_EQ(Red, pixel(screen, Width, 40, 6));
  EXPECT_EQ(Green, pixel(screen, Width, 41, 6));
  EXPECT_EQ(Blue, pixel(screen, Width, 40, 7));
  EXPECT_EQ(White, pixel(screen, Width, 41, 7));
  EXPECT_EQ(Black, pixel(screen, Width, 42, 6));

  // Four corner colours: c1 upper left, c2 lower left, c3 upper right, c4 lower right.
  screen = frame2D(true, [&] {
    C2DDriver::draw2DRectangle(d, core::rect<int>(0, 0, Width, Height), SColor(Red), SColor(Green), SColor(Blue),
                               SColor(White), nullptr);
  });
  EXPECT_TRUE(near(Red, pixel(screen, Width, 0, 0), 12));
  EXPECT_TRUE(near(Green, pixel(screen, Width, 0, Height - 1), 12));
  EXPECT_TRUE(near(Blue, pixel(screen, Width, Width - 1, 0), 12));
  EXPECT_TRUE(near(White, pixel(screen, Width, Width - 1, Height - 1), 12));

  // The material lookup and the release of the textures the materials hold.
  boost::intrusive_ptr<CMaterial> alpha = C2DDriver::get2DMaterial(d, m_checker, true);
  boost::intrusive_ptr<CMaterial> plain = C2DDriver::get2DMaterial(d, m_checker, false);
  ASSERT_TRUE(alpha && plain);
  EXPECT_NE(alpha, plain);
  EXPECT_EQ(m_checker, textureOf(alpha));
  EXPECT_EQ(m_checker, textureOf(plain));
  EXPECT_NE(nullptr, C2DDriver::get2DMaterial(d, nullptr, true));
  C2DDriver::freeTextures(d);
  EXPECT_EQ(nullptr, textureOf(alpha));
  EXPECT_EQ(nullptr, textureOf(plain));
}

}  // namespace
}  // namespace test
}  // namespace video
}  // namespace strova
