// The sprite bank drawn on Mesa and read back: which frame of an animated sprite shows at a
// chosen time (frame time, loop, the clamp to the last frame, a clock behind the start),
// the centred placement, and the sprites that draw nothing.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/video/gles2/GL2DFixture.h"
#include "gui/IGUIEnvironment.h"
#include "gui/IGUISpriteBank.h"
#include "io/IFileSystem.h"
#include "video/ITexture.h"

namespace strova {
namespace gui {
namespace test {
namespace {

using video::test::rgba;

const uint32_t Black = rgba(0, 0, 0, 255), Red = rgba(255, 0, 0, 255), Green = rgba(0, 255, 0, 255),
               Blue = rgba(0, 0, 255, 255), White = rgba(255, 255, 255, 255);

class SpriteBankGLTest : public video::test::GL2DFixture {
 protected:
  void SetUp() override {
    GL2DFixture::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    m_gui = createGUIEnvironment(boost::intrusive_ptr<io::IFileSystem>(m_device->getFileSystem()), driver(), nullptr);
    ASSERT_NE(nullptr, m_gui);
    m_bank = m_gui->addEmptySpriteBank("frames");
    ASSERT_NE(nullptr, m_bank);
    // A 16 x 16 texture: three 4 x 4 cells in red, green and blue along the top, and a
    // white 10 x 7 block below them.
    video::STextureDesc desc;
    desc.PixelFormat = video::EPF_R8G8B8A8;
    desc.Width = 16;
    desc.Height = 16;
    boost::intrusive_ptr<video::ITexture> t = driver()->createTexture("sprite frames", desc);
    ASSERT_TRUE(t);
    t->setMinFilter(video::ETFT_NEAREST);
    t->setMagFilter(video::ETFT_NEAREST);
    t->setWrap(video::ETC_CLAMP_TO_EDGE);
    std::vector<uint32_t> texels(16 * 16, Black);
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 12; ++x) texels[y * 16 + x] = x < 4 ? Red : x < 8 ? Green : Blue;
    for (int y = 4; y < 11; ++y)
      for (int x = 0; x < 10; ++x) texels[y * 16 + x] = White;
    void* p = t->map(video::EBMA_WRITE, video::ETCMF_POSITIVE_X, 0);
    ASSERT_NE(nullptr, p);
    std::memcpy(p, texels.data(), texels.size() * 4);
    t->unmap();
    m_bank->addTexture(t);
    m_bank->getPositions().push_back(core::rect<int>(0, 0, 4, 4));
    m_bank->getPositions().push_back(core::rect<int>(4, 0, 8, 4));
    m_bank->getPositions().push_back(core::rect<int>(8, 0, 12, 4));
    m_bank->getPositions().push_back(core::rect<int>(0, 4, 10, 11));
  }
  void TearDown() override {
    if (m_gui) m_gui->drop();
    m_gui = nullptr;
    GL2DFixture::TearDown();
  }
  // A sprite of frames (texture, rectangle) at the frame time; its index.
  uint32_t sprite(const std::vector<SGUISpriteFrame>& frames, uint32_t frameTime) {
    SGUISprite s;
    for (const SGUISpriteFrame& f : frames) s.Frames.push_back(f);
    s.frameTime = frameTime;
    m_bank->getSprites().push_back(s);
    return static_cast<uint32_t>(m_bank->getSprites().size() - 1);
  }
  std::vector<uint8_t> draw(uint32_t index, core::position2d<int> at, uint32_t start, uint32_t now, bool loop,
                            bool center) {
    return frame2D(true, [&] {
      m_bank->draw2DSprite(index, at, nullptr, video::SColor(255, 255, 255, 255), start, now, loop, center);
    });
  }
  uint32_t at(const std::vector<uint8_t>& screen, int x, int y) const { return pixel(screen, Width, x, y) | 0xff000000u; }

  IGUIEnvironment* m_gui = nullptr;
  IGUISpriteBank* m_bank = nullptr;
};

}  // namespace

TEST_F(SpriteBankGLTest, AnAnimatedSpriteShowsTheFrameOfItsTime) {
  const uint32_t rgb = sprite({{0, 0}, {0, 1}, {0, 2}}, 100);
  const uint32_t still = sprite({{0, 1}, {0, 0}}, 0);
  struct Case {
    uint32_t sprite, start, now;
    bool loop;
    uint32_t shown;
  } cases[] = {
      {rgb, 0, 0, true, Red},
      {rgb, 0, 99, true, Red},
      {rgb, 0, 100, true, Green},
      {rgb, 0, 250, true, Blue},
      {rgb, 0, 350, true, Red},     // looped round
      {rgb, 0, 350, false, Blue},   // held on the last frame
      {rgb, 5000, 5150, true, Green},
      // A clock behind the start wraps: (2^32 - 100) / 100 = 42949671 frames, a multiple of 3.
      {rgb, 1000, 900, true, Red},
      {rgb, 1000, 900, false, Blue},
      {still, 0, 12345, true, Green},  // frame time 0: the first frame
  };
  for (const Case& c : cases) {
    const std::vector<uint8_t> screen = draw(c.sprite, core::position2d<int>(20, 10), c.start, c.now, c.loop, false);
    EXPECT_EQ(at(screen, 21, 11), c.shown) << "start " << c.start << " now " << c.now << " loop " << c.loop;
    EXPECT_EQ(at(screen, 23, 13), c.shown);
    EXPECT_EQ(at(screen, 24, 11), Black);  // a frame is its rectangle's size
    EXPECT_EQ(at(screen, 19, 11), Black);
  }
}

TEST_F(SpriteBankGLTest, ACentredSpriteHasItsMiddleOnThePosition) {
  const uint32_t block = sprite({{0, 3}}, 0);
  const std::vector<uint8_t> screen = draw(block, core::position2d<int>(30, 16), 0, 0, false, true);
  // 10 x 7 centred on (30, 16): the corner moves by (5, 3).
  EXPECT_EQ(at(screen, 25, 13), White);
  EXPECT_EQ(at(screen, 34, 19), White);
  EXPECT_EQ(at(screen, 24, 13), Black);
  EXPECT_EQ(at(screen, 25, 12), Black);
  EXPECT_EQ(at(screen, 35, 19), Black);
  EXPECT_EQ(at(screen, 34, 20), Black);
  const std::vector<uint8_t> corner = draw(block, core::position2d<int>(30, 16), 0, 0, false, false);
  EXPECT_EQ(at(corner, 30, 16), White);
  EXPECT_EQ(at(corner, 29, 16), Black);
}

TEST_F(SpriteBankGLTest, SpritesWithNothingToShowDrawNothing) {
  const uint32_t missingTexture = sprite({{5, 0}}, 0);
  const uint32_t missingRect = sprite({{0, 9}}, 0);
  const uint32_t empty = sprite({}, 100);
  m_bank->setTexture(3, nullptr);
  EXPECT_EQ(m_bank->getTextureCount(), 4u);
  const uint32_t nullTexture = sprite({{2, 0}}, 0);
  for (uint32_t index : {missingTexture, missingRect, empty, nullTexture, 99u}) {
    const std::vector<uint8_t> screen = draw(index, core::position2d<int>(20, 10), 0, 0, true, false);
    bool lit = false;
    for (std::size_t i = 0; i < screen.size(); i += 4) lit = lit || screen[i] || screen[i + 1] || screen[i + 2];
    EXPECT_FALSE(lit) << "sprite " << index;
  }
}

}  // namespace test
}  // namespace gui
}  // namespace strova
