// Normal maps and colour keys rewritten in place in level 0 of a texture.
#include <gtest/gtest.h>

#include <cstring>

#include "engine/video/image/ImageTestHelpers.h"
#include "engine/video/RecordingLogger.h"
#include "video/ITexture.h"
#include "video/texture/TextureUtilities.h"

using namespace strova;
using namespace strova::video;
using namespace strova::video::test;

namespace {

class TextureUtilitiesTest : public ::testing::Test {
 protected:
  boost::intrusive_ptr<RecordingTexture> make(E_PIXEL_FORMAT format, uint32_t w, uint32_t h) {
    boost::intrusive_ptr<RecordingTexture> t(new RecordingTexture("t", &m_driver, textureDesc(ETT_2D, format, w, h, false)));
    t->setData(new unsigned char[t->getSizeInBytes()], true, false);
    t->clean();
    return t;
  }
  static unsigned char* texels(ITexture& t) { return static_cast<unsigned char*>(t.getClientData()); }
  static uint16_t texel16(ITexture& t, int i) { return uint16_t(texels(t)[i * 2] | (texels(t)[i * 2 + 1] << 8)); }
  static void setTexel16(ITexture& t, int i, uint16_t v) {
    texels(t)[i * 2] = static_cast<unsigned char>(v);
    texels(t)[i * 2 + 1] = static_cast<unsigned char>(v >> 8);
  }
  kestrtest::CRecordingVideoDriver m_driver;
};

}  // namespace

TEST_F(TextureUtilitiesTest, FlatHeightsPointStraightUp) {
  for (float amplitude : {1.0f, 0.0f}) {
    auto argb = make(EPF_A8R8G8B8, 4, 2);
    for (int i = 0; i < 8; ++i) std::memcpy(texels(*argb) + i * 4, "\x10\x20\x30\x40", 4);
    makeNormalMapTexture(argb, amplitude);
    for (int i = 0; i < 8; ++i)
      EXPECT_EQ(Bytes(texels(*argb) + i * 4, texels(*argb) + i * 4 + 4), (Bytes{0x30, 127, 127, 0}));
    EXPECT_TRUE(argb->isLevelDirty(0, 0));
    EXPECT_EQ(argb->getMapState(), 0);
    auto a1 = make(EPF_A1R5G5B5, 2, 2);
    for (int i = 0; i < 4; ++i) setTexel16(*a1, i, 0x1234);
    makeNormalMapTexture(a1, amplitude);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(texel16(*a1, i), 0x8000 | (15 << 10) | (15 << 5));
  }
}

TEST_F(TextureUtilitiesTest, NeighboursWrapAround) {
  // One raised texel at (0, 0) of a 4 x 4 map: its left neighbour is column 3, its upper
  // neighbour row 3, so the texels there tilt towards it as those at column 1 and row 1 do.
  auto t = make(EPF_A8R8G8B8, 4, 4);
  texels(*t)[2] = 255;  // green of texel (0, 0) is the height
  makeNormalMapTexture(t, 10.0f);
  auto normal = [&](int x, int y) { return Bytes(texels(*t) + (y * 4 + x) * 4, texels(*t) + (y * 4 + x) * 4 + 4); };
  // Column 3 (left of the peak, wrapped) and column 1 (right of it) tilt in opposite x
  // (byte 1); row 3 (above, wrapped) and row 1 (below) in opposite y (byte 2).
  EXPECT_GT(normal(3, 0)[1], 127);
  EXPECT_LT(normal(1, 0)[1], 127);
  EXPECT_NEAR(normal(3, 0)[1] + normal(1, 0)[1], 254, 1);
  EXPECT_LT(normal(0, 3)[2], 127);
  EXPECT_GT(normal(0, 1)[2], 127);
  EXPECT_NEAR(normal(0, 3)[2] + normal(0, 1)[2], 254, 1);
  EXPECT_LT(normal(0, 1)[3], 127);
  EXPECT_EQ(normal(2, 2), (Bytes{0, 127, 127, 0}));
  EXPECT_EQ(normal(0, 0)[0], 255);
}

TEST_F(TextureUtilitiesTest, ColourKeys) {
  auto a1 = make(EPF_A1R5G5B5, 2, 1);
  setTexel16(*a1, 0, 0x7C00);
  setTexel16(*a1, 1, 0x03E0);
  makeColorKeyTexture(a1, SColor(255, 0, 0, 0));
  EXPECT_EQ(texel16(*a1, 0), 0);
  EXPECT_EQ(texel16(*a1, 1), 0x83E0);

  auto argb = make(EPF_A8R8G8B8, 3, 1);
  std::memcpy(texels(*argb), "\x00\x01\x02\x03\x80\x01\x02\x03\x10\x09\x09\x09", 12);
  makeColorKeyTexture(argb, SColor(1, 2, 3, 7));
  EXPECT_EQ(Bytes(texels(*argb), texels(*argb) + 12), (Bytes{0, 0, 0, 0, 0, 0, 0, 0, 0xFF, 9, 9, 9}));
  // A colour no texel has makes everything opaque and changes no colour.
  makeColorKeyTexture(argb, SColor(200, 200, 200, 255));
  EXPECT_EQ(Bytes(texels(*argb) + 8, texels(*argb) + 12), (Bytes{0xFF, 9, 9, 9}));
  EXPECT_EQ(Bytes(texels(*argb), texels(*argb) + 4), (Bytes{0xFF, 0, 0, 0}));

  // By position: the texel's own colour, opaque.
  auto byPosition = make(EPF_A1R5G5B5, 2, 2);
  for (int i = 0; i < 4; ++i) setTexel16(*byPosition, i, i == 3 ? 0x1111 : 0x0421);
  makeColorKeyTexture(byPosition, core::position2d<int>(1, 0));
  EXPECT_EQ(texel16(*byPosition, 0), 0);
  EXPECT_EQ(texel16(*byPosition, 3), 0x9111);
  // A position outside the texture changes nothing.
  setTexel16(*byPosition, 0, 0x0042);
  makeColorKeyTexture(byPosition, core::position2d<int>(2, 0));
  makeColorKeyTexture(byPosition, core::position2d<int>(-1, 0));
  EXPECT_EQ(texel16(*byPosition, 0), 0x0042);
}

TEST_F(TextureUtilitiesTest, RefusalsAndMappingFailures) {
  ScopedRecordingLogger log;
  auto rgba = make(EPF_R8G8B8A8, 2, 2);
  makeNormalMapTexture(rgba, 1.0f);
  makeColorKeyTexture(rgba, SColor(0));
  EXPECT_EQ(log.lines().size(), 2u);
  EXPECT_EQ(log.lines()[0], std::make_pair(3, std::string("Error: Unsupported texture color format for making normal map.")));
  EXPECT_EQ(log.lines()[1],
            std::make_pair(3, std::string("Error: Unsupported texture color format for making color key channel.")));
  makeNormalMapTexture(nullptr, 1.0f);
  // A texture mapped elsewhere gives no address for level 0.
  log.clear();
  boost::intrusive_ptr<RecordingTexture> mipmapped(
      new RecordingTexture("m", &m_driver, textureDesc(ETT_2D, EPF_A8R8G8B8, 4, 4, true)));
  ASSERT_NE(mipmapped->map(EBMA_WRITE, ETCMF_POSITIVE_X, 1), nullptr);
  makeColorKeyTexture(mipmapped, SColor(0));
  makeNormalMapTexture(mipmapped, 1.0f);
  EXPECT_EQ(log.lines().size(), 2u);
  EXPECT_EQ(log.lines()[0].second, "Could not lock texture for making color key channel.");
  EXPECT_EQ(log.lines()[1].second, "Could not lock texture for making normal map.");
  mipmapped->unmap();
}
