// The customisation pass of a race car on the null driver: TGA files written by the
// project's writer and read back as ImageMagick reads them, a decal frame composed on the
// painted body against numpy, and the guards of sources smaller than the textures and of
// decal records that point outside their tables.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "CarTestFixture.h"
#include "game/car/RaceCar.h"
#include "game/car/decals/RO_Texture.h"
#include "game/render/SceneHelper.h"
#include "platform/Application.h"
#include "support/CarSceneWriter.h"
#include "support/DecalFileWriter.h"
#include "support/PackFileWriter.h"
#include "support/TempDataFolder.h"
#include "support/game/CarPhysicsWriter.h"
#include "support/video/ImageTools.h"
#include "video/ITexture.h"
#include "video/driver/IVideoDriver.h"
#include "video/texture/CTextureManager.h"

namespace {

typedef boost::intrusive_ptr<strova::video::ITexture> TexturePtr;

// Words of B, G, R, A bytes (as a 32-bit TGA stores them).
void writeTga(const std::string& name, int w, int h, const std::vector<uint32_t>& pixels) {
  ASSERT_TRUE(SceneHelper::WriteTextureToFileTGA(name.c_str(), static_cast<int16_t>(w), static_cast<int16_t>(h), 32,
                                                 reinterpret_cast<const uint8_t*>(pixels.data())));
}

std::vector<uint32_t> loaded(const std::string& name) {
  RO_Texture texture;
  strova::video::CImageLoaderTGA loader;
  std::vector<uint32_t> out;
  if (!texture.Load(name, loader)) return out;
  out.resize(static_cast<size_t>(texture.GetWidth() * texture.GetHeight()));
  std::memcpy(out.data(), texture.GetData(), out.size() * 4);
  return out;
}

std::vector<unsigned char> bytesOf(const std::vector<uint32_t>& words) {
  std::vector<unsigned char> bytes(words.size() * 4);
  std::memcpy(bytes.data(), words.data(), bytes.size());
  return bytes;
}

std::vector<uint32_t> pattern(int w, int h, uint32_t seed) {
  std::vector<uint32_t> out(static_cast<size_t>(w * h));
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const uint32_t v = static_cast<uint32_t>(x * 7 + y * 13) * seed;
      out[static_cast<size_t>(y * w + x)] = 0xFF000000u | ((v & 0xFF) << 16) | (((v >> 3) & 0xFF) << 8) | (y & 0xFF);
    }
  return out;
}

// Regions of each kind: keep (0xFF000000), paint by byte 1, byte 2 at 255, half strength.
std::vector<uint32_t> maskPattern(int w, int h) {
  std::vector<uint32_t> out(static_cast<size_t>(w * h));
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const int band = (x / 16 + y / 16) % 4;
      const uint32_t words[4] = {0xFF000000u, 0xFF00FF00u, 0xFFFF0000u, 0xFF008040u};
      out[static_cast<size_t>(y * w + x)] = words[band];
    }
  return out;
}

class CarCustomizeTest : public cartest::CarTest {
 protected:
  void SetUp() override {
    CarTest::SetUp();
    writePack(kestrtest::decalFileBytes(kestrtest::sampleDecalFile()));
  }
  void writePack(const std::vector<uint8_t>& decals) {
    std::vector<int32_t> info = kestrtest::carInfo(1, 0, 1, 3, 0);
    kestrtest::PackFileWriter pack;
    pack.add(kestrtest::packInfo(info));
    pack.add(kestrtest::attributeBlockBytes(kestrtest::sampleRaceCar()));
    pack.add(kestrtest::torqueCurveBytes(kestrtest::sampleRaceCar()));
    pack.add(decals);
    pack.add(kestrtest::packTexts({}));
    folder.write(CarFileNames[0], pack.bytes());
    Game::GetCarMgr()->InitCarMng(nullptr, ".car");
  }
  TexturePtr texture(int w, int h, const char* name) {
    return GetGameDriver()->getTextureManager()->addTexture(strova::core::dimension2d<int>(w, h), name,
                                                            strova::video::EPF_B8G8R8A8, false);
  }
  // A garage car whose body and rim textures are given (the scene is not part of this).
  RaceCar* car(int bodySize, int maskSize) {
    writeTga("sample_Body.tga", bodySize, bodySize, pattern(bodySize, bodySize, 3));
    writeTga("sample_mask.tga", maskSize, maskSize, maskPattern(maskSize, maskSize));
    writeTga("sample_wheel.tga", 16, 16, pattern(16, 16, 5));
    writeTga("sample_wheelMask.tga", 16, 16, maskPattern(16, 16));
    writeTga("sample_decals_a.tga", 64, 64, sheet(1));
    writeTga("sample_decals_b.tga", 64, 64, sheet(2));
    made.reset(new RaceCar(0, nullptr, 0, true, CONTROL_DISPLAY, false, false, nullptr, -1, nullptr, nullptr));
    made->m_bodyTexture = texture(bodySize, bodySize, "sample_Body_paint");
    made->m_bodyTextureName = "sample_Body.tga";
    made->m_bodyMaskName = "sample_mask.tga";
    made->m_wheelTexture = texture(16, 16, "sample_wheel_paint");
    made->m_wheelTextureName = "sample_wheel.tga";
    made->m_wheelMaskName = "sample_wheelMask.tga";
    return made.get();
  }
  static std::vector<uint32_t> sheet(uint32_t id) {
    const std::vector<uint8_t> bytes = kestrtest::decalSheetPixels(id, 64, 64);
    std::vector<uint32_t> words(bytes.size() / 4);
    std::memcpy(words.data(), bytes.data(), bytes.size());
    return words;
  }
  static std::vector<uint32_t> contents(const TexturePtr& t) {
    const uint32_t* p = static_cast<const uint32_t*>(t->map(strova::video::EBMA_READ_WRITE,
                                                            strova::video::ETCMF_POSITIVE_X, 0));
    std::vector<uint32_t> out(p, p + t->getWidth() * t->getHeight());
    t->unmap();
    return out;
  }
  std::unique_ptr<RaceCar> made;
};

CarCustomizeColor paint() {
  CarCustomizeColor c{};
  const uint8_t colours[4][3] = {{200, 30, 30}, {20, 200, 60}, {90, 90, 250}, {0, 0, 0}};
  std::memcpy(c.rgb, colours, sizeof(colours));
  return c;
}

}  // namespace

TEST_F(CarCustomizeTest, TgaFilesReadBackAsImageMagickReadsThem) {
  if (kestrtest::imageMagickConvert().empty()) GTEST_SKIP() << "ImageMagick convert";
  const std::vector<uint32_t> pixels = sheet(1);
  writeTga("check.tga", 64, 64, pixels);
  ASSERT_EQ(0, kestrtest::runCommand(kestrtest::imageMagickConvert() + " " + kestrtest::shellQuote(folder.file("check.tga")) +
                                     " -depth 8 " + kestrtest::shellQuote("rgba:" + folder.file("check.rgba"))));
  // The sample data's writer lays the file out as the project's writer does.
  EXPECT_EQ(folder.read("check.tga"), kestrtest::tgaBytes(64, 64, pixels));
  const std::vector<unsigned char> rgba = folder.read("check.rgba");
  const std::vector<uint32_t> ours = loaded("check.tga");
  ASSERT_EQ(64u * 64u * 4u, rgba.size());
  ASSERT_EQ(64u * 64u, ours.size());
  // The loaded words hold the file's B, G, R, A bytes, turned top-down by the file's
  // bottom-left origin; ImageMagick gives R, G, B, A in the rows' stored order.
  for (size_t i = 0; i < ours.size(); ++i) {
    const size_t x = i % 64, y = i / 64, j = (63 - y) * 64 + x;
    const uint32_t im = rgba[4 * j + 2] | (rgba[4 * j + 1] << 8) | (rgba[4 * j] << 16) |
                        (static_cast<uint32_t>(rgba[4 * j + 3]) << 24);
    ASSERT_EQ(im, ours[i]) << "pixel " << i;
  }
}

TEST_F(CarCustomizeTest, DecalFrameComposesAsNumpy) {
  for (int size : {512, 256}) {
    SCOPED_TRACE(size);
    RaceCar* c = car(size, size);
    const CarCustomizeColor colour = paint();
    c->BeginCarCustomize();
    c->CarCustomizeBody(&colour);
    const std::vector<uint32_t> painted = c->m_bodyPixels;
    c->BeginCarDecalCustomize();
    ASSERT_EQ(2, c->GetNbDecals(0));
    c->SetCurrentDecalFrame(0);
    c->CarCustomizeDecalLayer(0, 0, 0, 128, 128, 128, 0, 0, -1);
    c->EndCarDecalCustomize();
    c->UpdateCarCustomize();
    folder.write("painted.bin", bytesOf(painted));
    folder.write("result.bin", bytesOf(contents(c->m_bodyTexture)));
    folder.write("body_file.bin", bytesOf(loaded("sample_Body.tga")));
    folder.write("mask.bin", bytesOf(loaded("sample_mask.tga")));
    folder.write("sheet_1.bin", bytesOf(loaded("sample_decals_a.tga")));
    folder.write("sheet_2.bin", bytesOf(loaded("sample_decals_b.tga")));
    const kestrtest::SDecalFile file = kestrtest::sampleDecalFile();
    std::string json = "{\"body\": [" + std::to_string(size) + ", " + std::to_string(size) + "], \"placements\": [";
    for (int p = 0; p < 4; ++p) {
      const auto& pl = file.Placements[static_cast<size_t>(p)];
      const auto& m = file.Modules[static_cast<size_t>(pl.Module)];
      json += std::string(p ? ", " : "") + "{\"rect\": [" + std::to_string(m.X) + ", " + std::to_string(m.Y) + ", " +
              std::to_string(m.Width) + ", " + std::to_string(m.Height) + "], \"sheet\": \"sheet_" +
              std::to_string(m.Image) + ".bin\", \"sheet_w\": 64, \"sheet_h\": 64, \"x\": " + std::to_string(pl.X) +
              ", \"y\": " + std::to_string(pl.Y) + ", \"flags\": " + std::to_string(pl.Flags) + "}";
    }
    folder.write("frame.json", json + "]}");
    EXPECT_EQ(0, kestrtest::runCommand("/usr/bin/python3 " KESTR_SOURCE_DIR "/tests/game/car/oracles/decals.py '" +
                                       folder.path() + "' frame"));
    EXPECT_NE(painted, contents(c->m_bodyTexture));
    c->EndCarCustomize();
    EXPECT_TRUE(c->m_bodyPixels.empty());
  }
}

// A mask file smaller than the body texture: only the pixels every buffer holds are
// painted, the rest keeps the body file (and nothing is read past the mask's end).
TEST_F(CarCustomizeTest, SmallMaskPaintsOnlyWhatItHolds) {
  RaceCar* c = car(64, 32);
  const CarCustomizeColor colour = paint();
  c->BeginCarCustomize();
  const std::vector<uint32_t> before = c->m_bodyPixels;
  c->CarCustomizeBody(&colour);
  ASSERT_EQ(64u * 64u, c->m_bodyPixels.size());
  const std::vector<uint32_t> mask = loaded("sample_mask.tga");
  for (size_t i = 0; i < c->m_bodyPixels.size(); ++i) {
    if (i >= mask.size()) {
      ASSERT_EQ(before[i], c->m_bodyPixels[i]) << i;
    } else {
      ASSERT_EQ(static_cast<uint32_t>(CalculateOverlayColor(static_cast<int>(before[i]), static_cast<int>(mask[i]),
                                                            &colour)),
                c->m_bodyPixels[i]);
    }
  }
  // A rim mask of 8 x 8 under a 16 x 16 rim texture.
  writeTga("sample_wheelMask.tga", 8, 8, maskPattern(8, 8));
  c->BeginCarRimsCustomize();
  c->CarCustomizeRims(10, 20, 30);
  EXPECT_EQ(c->m_wheelSourcePixels.back(), c->m_wheelPixels.back());
  c->EndCarRimsCustomize();
  c->EndCarCustomize();
}

// Placements past the table's end (a frame's first + count) and modules past the module
// table are no part of the frame; a module cut outside its sheet stops the frame there.
TEST_F(CarCustomizeTest, DecalRecordsOutsideTheirTablesAreSkipped) {
  kestrtest::SDecalFile file = kestrtest::sampleDecalFile();
  file.Placements.push_back({9, 0, 0, 0});                // module 9 of 5
  file.Modules.push_back({1, 40, 40, 40, 40});            // module 5: outside its 64 x 64 sheet
  file.Placements.push_back({5, 0, 0, 0});
  file.Frames = {{4, 0}, {200, 4}, {3, 5}, {5, 0}};
  file.Frames[3] = {5, 0};
  file.Placements[4] = {0, 0, 0, 0};
  writePack(kestrtest::decalFileBytes(file));
  RaceCar* c = car(512, 512);
  c->BeginCarCustomize();
  c->BeginCarDecalCustomize();
  ASSERT_EQ(4, c->GetNbDecals(0));
  EXPECT_EQ(4u, c->GetDecalFrame(0)->size());
  EXPECT_EQ(3u, c->GetDecalFrame(1)->size());  // placements 4, 5 and 7; 6 names module 9
  EXPECT_EQ(2u, c->GetDecalFrame(2)->size());  // placements 5 and 7 of 8; 6 skipped
  EXPECT_EQ(nullptr, c->GetDecalFrameModule(1, 3));
  // Frame 2: its module 1 (module 5) is cut outside its sheet and marked invalid.
  c->SetCurrentDecalFrame(2);
  c->CarCustomizeDecalLayer(0, 0, 0, 128, 128, 128, 0, 0, -1);
  EXPECT_EQ(1, c->GetDecalFrameModule(2, 1)->module->invalid);
  c->EndCarDecalCustomize();
  c->EndCarCustomize();
  c->SetCarDecal(0, 0, true);
  EXPECT_EQ(-1, c->GetCurrentDecalFrame());
  c->SetCarDecal(0, 3, true);
  EXPECT_EQ(2, c->GetCurrentDecalFrame());
  c->SetCarDecal(1, 2, true);  // frame 7 of 4: back to the first
  EXPECT_EQ(0, c->GetCurrentDecalFrame());
}
