// The texture factory's look-ups by device and setting, as one case table, and the
// game's sampling settings.
#include <gtest/gtest.h>

#include "game/render/CustomResFactory.h"
#include "platform/Application.h"
#include "platform/hub/DeviceConfig.h"
#include "support/video/CRecordingVideoDriver.h"
#include "video/ITexture.h"

namespace {

using Candidates = std::vector<CustomResFactory::SCandidate>;

class CustomResFactoryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    lowRes = DeviceConfig::s_isLowResPlatform;
    upper = Application::m_TextureHashnameUpper;
    mipmap = Application::m_CheckForMipmap;
  }
  void TearDown() override {
    DeviceConfig::s_isLowResPlatform = lowRes;
    Application::m_TextureHashnameUpper = upper;
    Application::m_CheckForMipmap = mipmap;
  }
  bool lowRes = false, upper = true, mipmap = false;
};

std::string text(const Candidates& candidates) {
  std::string out;
  for (const auto& c : candidates) out += (out.empty() ? "" : " | ") + c.file + " > " + c.name;
  return out;
}

TEST_F(CustomResFactoryTest, TheLookUpsOfAFileNameFollowTheDeviceAndTheSettings) {
  const struct {
    bool lowRes, upper, mipmap;
    const char* stored;
    const char* expected;
  } cases[] = {
      // Only the upper-casing of the texture name (a to z only).
      {false, true, false, "road_01.tga", "road_01.tga > ROAD_01.TGA"},
      {false, true, false, "caf\xc3\xa9.tga", "caf\xc3\xa9.tga > CAF\xc3\xa9.TGA"},
      // Low resolution: 2-bit PVRTC (the lower-case marker first) in the names looked for; the
      // final look-up keeps the stored file name.
      {true, true, false, "a.pvrtc4.PVRTC4.pvr", "a.pvrtc4.PVRTC4.pvr > A.PVRTC2.PVRTC4.PVR"},
      {true, true, true, "b.PVRTC4.pvr", "lowRes_b.PVRTC2.pvr > LOWRES_B.PVRTC2.PVR | b.PVRTC4.pvr > B.PVRTC2.PVR"},
      // NOMIPMAP variants: low-res, low-res stripped, stripped, then the name itself.
      {true, true, true, "tree_NOMIPMAP_x.tga",
       "lowRes_tree_NOMIPMAP_x.tga > LOWRES_TREE_NOMIPMAP_X.TGA | lowRes_tree_x.tga > LOWRES_TREE_X.TGA | "
       "tree_x.tga > TREE_X.TGA | tree_NOMIPMAP_x.tga > TREE_NOMIPMAP_X.TGA"},
      {false, true, true, "tree_NOMIPMAP_x.tga", "tree_x.tga > TREE_X.TGA | tree_NOMIPMAP_x.tga > TREE_NOMIPMAP_X.TGA"},
      // A marker at position 0 does not count: the lower-case one is looked for instead.
      {false, true, true, "NOMIPMAP_a_nomipmap_b.tga",
       "NOMIPMAP_a_b.tga > NOMIPMAP_A_B.TGA | NOMIPMAP_a_nomipmap_b.tga > NOMIPMAP_A_NOMIPMAP_B.TGA"},
      {false, true, true, "NOMIPMAP_only.tga", "NOMIPMAP_only.tga > NOMIPMAP_ONLY.TGA"},
      // A marker at the very end: only the characters that are there go.
      {false, true, true, "leafNOMIPMAP", "leaf > LEAF | leafNOMIPMAP > LEAFNOMIPMAP"},
      {false, true, true, "leafNOMIPMAP.", "leaf > LEAF | leafNOMIPMAP. > LEAFNOMIPMAP."},
      // Upper-casing off: no variants, the name keeps its case and the reflection rule runs.
      {false, false, true, "tree_NOMIPMAP_x.tga", "tree_NOMIPMAP_x.tga > tree_NOMIPMAP_x.tga"},
      {false, false, false, "Car_Body_Reflection.PVRTC4.tga",
       "Car_Body_Reflection._Fixed.PVRTC4.tga > Car_Body_Reflection._Fixed.PVRTC4.tga"},
      {false, false, false, "Car_Body_Reflection.png",
       "Car_Body_Reflection.png_Fixed.PVRTC4.tga > Car_Body_Reflection.png_Fixed.PVRTC4.tga"},
      // Upper-cased, the reflection rule cannot match.
      {false, true, false, "Car_Body_Reflection.png", "Car_Body_Reflection.png > CAR_BODY_REFLECTION.PNG"},
  };
  for (const auto& c : cases) {
    DeviceConfig::s_isLowResPlatform = c.lowRes;
    Application::m_TextureHashnameUpper = c.upper;
    Application::m_CheckForMipmap = c.mipmap;
    EXPECT_EQ(text(CustomResFactory::Candidates(c.stored)), c.expected) << c.stored;
  }
}

class SamplingTexture : public strova::video::ITexture {
 public:
  SamplingTexture(strova::video::IVideoDriver* driver, const strova::video::STextureDesc& desc)
      : ITexture("t", driver, desc) {}
  bool bindImpl(bool) override { return true; }
  void unbindImpl() override {}
  void* mapImpl(uint8_t, strova::video::E_TEXTURE_CUBE_MAP_FACE, uint8_t) override { return nullptr; }
  void unmapImpl() const override {}
  void* getMappedPtr() const override { return nullptr; }
  void generateMipmapsImpl() override {}
};

TEST_F(CustomResFactoryTest, SetupTexGivesTheGamesSamplingAndKeepsASingleLevelsMinification) {
  kestrtest::CRecordingVideoDriver driver;
  strova::video::STextureDesc desc;
  desc.Width = desc.Height = 16;
  boost::intrusive_ptr<strova::video::ITexture> single(new SamplingTexture(&driver, desc));
  desc.HasMipmaps = true;
  boost::intrusive_ptr<strova::video::ITexture> mipmapped(new SamplingTexture(&driver, desc));
  ASSERT_GT(mipmapped->getMipmapCount(), 1);
  const strova::video::E_TEXTURE_FILTER_TYPE min = single->getMinFilter();
  setup_tex(single);
  setup_tex(mipmapped);
  EXPECT_EQ(single->getMinFilter(), min);
  EXPECT_EQ(mipmapped->getMinFilter(), strova::video::ETFT_LINEAR_MIPMAP_LINEAR);
  for (const auto& t : {single, mipmapped}) {
    EXPECT_FLOAT_EQ(t->getLODBias(), -2.0f);
    EXPECT_EQ(t->getMagFilter(), strova::video::ETFT_LINEAR);
    EXPECT_FLOAT_EQ(t->getAnisotropy(), 4.0f);
  }
  // A second pass writes nothing: no parameter is marked again.
  const uint16_t dirty = mipmapped->getDirtyFlags();
  setup_tex(mipmapped);
  EXPECT_EQ(mipmapped->getDirtyFlags(), dirty);
}

}  // namespace
