// Decal data: the sub-file reader and its guards, the pixel transforms against numpy, the
// image manager, and a whole decal frame composed on a painted body against numpy.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "CarTestFixture.h"
#include "game/car/RaceCar.h"
#include "game/car/decals/DecalFile.h"
#include "game/car/decals/DecalFrameModule.h"
#include "game/car/decals/DecalImageManager.h"
#include "game/car/decals/RawImageData.h"
#include "game/render/SceneHelper.h"
#include "support/DecalFileWriter.h"
#include "support/PackFileWriter.h"
#include "support/TempDataFolder.h"
#include "video/ITexture.h"
#include "video/driver/IVideoDriver.h"
#include "video/texture/CTextureManager.h"

namespace {

using kestrtest::SDecalFile;

// Appends the word lowest byte first, whatever the host's byte order: 9 becomes 09 00 00 00. The
// hand-built decal files and the transform dump both rely on this order.
void put(std::vector<unsigned char>& out, uint32_t v) {
  for (int k = 0; k < 4; ++k) out.push_back(static_cast<unsigned char>(v >> (8 * k)));
}

// Copies the pixels out as 32-bit words, so the image must hold 4 bytes per pixel; width * height
// then counts words, not bytes.
std::vector<uint32_t> words(const RawImageData& image) {
  const uint32_t* w = reinterpret_cast<const uint32_t*>(image.data);
  return std::vector<uint32_t>(w, w + image.width * image.height);
}

// The data comes back even when the reader reports failure, so a test can check which records
// survived a damaged file. The result flag is optional.
DecalFileData read(const std::vector<uint8_t>& bytes, bool* whole = nullptr) {
  DecalFileData data;
  const bool ok = ReadDecalFile(bytes.data(), bytes.size(), data);
  if (whole) *whole = ok;
  return data;
}

}  // namespace

TEST(DecalFile, ReadsTheSampleFile) {
  const SDecalFile sample = kestrtest::sampleDecalFile();
  bool whole = false;
  const DecalFileData data = read(kestrtest::decalFileBytes(sample), &whole);
  EXPECT_TRUE(whole);
  ASSERT_EQ(2u, data.images.size());
  EXPECT_EQ(2, data.images[1].first);
  EXPECT_EQ("sample_decals_b.tga", data.images[1].second);
  ASSERT_EQ(5u, data.modules.size());
  EXPECT_EQ(4, data.modules[4].index);
  EXPECT_EQ(2, data.modules[4].imageId);
  EXPECT_EQ(40, data.modules[4].rect.width);
  EXPECT_EQ(6, data.PlacementCount());
  EXPECT_EQ(2, data.FrameCount());
  // Frame 1 starts at placement 4 and holds 2, which ends exactly at the total of 6; index 6 is
  // therefore the first one GetPlacement must refuse.
  EXPECT_EQ(4, data.FrameFirstPlacement(1));
  EXPECT_EQ(2, data.FramePlacementCount(1));
  DecalPlacement p;
  ASSERT_TRUE(data.GetPlacement(1, p));
  EXPECT_EQ((std::vector<int>{1, -10, 20, 1}), (std::vector<int>{p.moduleIndex, p.x, p.y, p.flags}));
  EXPECT_FALSE(data.GetPlacement(6, p));
}

TEST(DecalFile, ModuleIndexBitsEightAndNineLiveInTheFlags) {
  SDecalFile file;
  file.Placements = {{300, 1, 2, 5}};
  const std::vector<uint8_t> bytes = kestrtest::decalFileBytes(file);
  const DecalFileData data = read(bytes);
  ASSERT_EQ(1, data.PlacementCount());
  // 300 is 256 + 44, so the low byte stores 44. The remaining high part, 1, goes into bits 6 and 7
  // of the flags byte: 0x40 | 5 gives 0x45, and reading joins both parts to 300 again.
  EXPECT_EQ(44, data.placements[0]);
  EXPECT_EQ(0x45, data.placements[5]);
  DecalPlacement p;
  ASSERT_TRUE(data.GetPlacement(0, p));
  EXPECT_EQ(300, p.moduleIndex);
}

// Names, lengths and counts come from the file: a name without its zero byte ends at its
// length, a length or a count past the end stops the reader at the end with the whole
// records kept, and a list that never ends stops there too.
TEST(DecalFile, UntrustedLengthsStopAtTheEnd) {
  std::vector<uint8_t> unterminated = {0, 0, 0, 0, 0, 0};
  put(unterminated, 3);
  unterminated.insert(unterminated.end(), {'a', 'b', 'c'});
  put(unterminated, 9);
  // A zero length where the next name would start ends the image list, which is why this file
  // still reads as whole.
  put(unterminated, 0);
  unterminated.insert(unterminated.end(), {0, 0, 0, 0, 0, 0});
  bool whole = false;
  DecalFileData data = read(unterminated, &whole);
  EXPECT_TRUE(whole);
  ASSERT_EQ(1u, data.images.size());
  EXPECT_EQ("abc", data.images[0].second);

  std::vector<uint8_t> pastEnd = {0, 0, 0, 0, 0, 0};
  put(pastEnd, 0x7FFFFFF0u);
  pastEnd.insert(pastEnd.end(), {'x', 0});
  data = read(pastEnd, &whole);
  EXPECT_FALSE(whole);
  EXPECT_TRUE(data.images.empty());

  // The bytes run out exactly after the third record, with no zero length behind it. All three
  // images are complete and kept, yet the file does not count as whole.
  std::vector<uint8_t> endless = {0, 0, 0, 0, 0, 0};
  for (int i = 0; i < 3; ++i) {
    put(endless, 2);
    endless.insert(endless.end(), {'n', 0});
    put(endless, static_cast<uint32_t>(i));
  }
  data = read(endless, &whole);
  EXPECT_FALSE(whole);
  EXPECT_EQ(3u, data.images.size());

  // 5 placements announced, 2 and a half there.
  SDecalFile sample = kestrtest::sampleDecalFile();
  std::vector<uint8_t> bytes = kestrtest::decalFileBytes(sample);
  // Counts back from the end of the sample: 2 frames of 4 bytes, their 2-byte count, 6 placements
  // of 6 bytes and their 2-byte count. The result is the offset of the placement count, so a
  // change to the sample's placements or frames must be carried over here.
  const size_t placementsAt = bytes.size() - 2 - 4 * 2 - 6 * 6 - 2;
  bytes.resize(placementsAt + 2 + 15);
  bytes[placementsAt] = 5;
  // The 15 bytes after the count hold two 6-byte placements and 3 bytes of a third, which is
  // dropped. The modules lie before the cut and stay at 5, while the frames are never reached.
  data = read(bytes, &whole);
  EXPECT_FALSE(whole);
  EXPECT_EQ(5u, data.modules.size());
  EXPECT_EQ(2, data.PlacementCount());
  EXPECT_EQ(0, data.FrameCount());
}

TEST(RawImage, TransformsEqualNumpy) {
  kestrtest::TempDataFolder folder;
  std::mt19937 rng(7);
  std::vector<unsigned char> out;
  // Each pair is height, then width. Single-pixel and odd sides are included because halving and
  // swapping sides have their edge cases there.
  const int sizes[][2] = {{1, 1}, {1, 5}, {4, 1}, {5, 5}, {4, 6}, {7, 3}, {16, 9}, {2, 1}};
  for (const auto& size : sizes) {
    for (uint32_t op = 0; op < 4; ++op) {
      const int h = size[0], w = size[1];
      RawImageData image(w, h, 4);
      uint32_t* pixels = reinterpret_cast<uint32_t*>(image.data);
      for (int i = 0; i < w * h; ++i) pixels[i] = static_cast<uint32_t>(rng());
      // One record is height, width, operation number and source pixels, followed by the resulting
      // height, width and pixels. The Python script reads this stream, so the order and the
      // operation numbers must change on both sides together.
      put(out, static_cast<uint32_t>(h));
      put(out, static_cast<uint32_t>(w));
      put(out, op);
      // The source pixels have to be written before the transform, which works on the image in
      // place.
      for (uint32_t v : words(image)) put(out, v);
      if (op == 0) image.FlipHorizontally();
      if (op == 1) image.FlipVertically();
      if (op == 2) image.Rotate90DegreesClockWise();
      if (op == 3) image.ResizeToHalf();
      put(out, static_cast<uint32_t>(image.height));
      put(out, static_cast<uint32_t>(image.width));
      for (uint32_t v : words(image)) put(out, v);
    }
  }
  folder.write("transforms.bin", out);
  EXPECT_EQ(0, kestrtest::runCommand("/usr/bin/python3 " KESTR_SOURCE_DIR "/tests/game/car/oracles/decals.py '" +
                                     folder.path() + "'"));
}

TEST(RawImage, EdgeCases) {
  // A row of A, B turned clockwise becomes a column with A on top; a counter-clockwise turn would
  // give B, A.
  RawImageData pair(2, 1, 4);
  reinterpret_cast<uint32_t*>(pair.data)[0] = 0xA;
  reinterpret_cast<uint32_t*>(pair.data)[1] = 0xB;
  pair.Rotate90DegreesClockWise();
  EXPECT_EQ(1, pair.width);
  EXPECT_EQ(2, pair.height);
  EXPECT_EQ((std::vector<uint32_t>{0xA, 0xB}), words(pair));
  RawImageData empty;
  empty.FlipHorizontally();
  empty.Rotate90DegreesClockWise();
  empty.ResizeToHalf();
  EXPECT_EQ(nullptr, empty.data);
  EXPECT_EQ(1, empty.bytesPerPixel);
}

TEST(DecalFrameModule, IntersectionWithTheBody) {
  DecalFrameModule m;
  m.image = new RawImageData(30, 20, 4);
  m.x = -10;
  m.y = 500;
  BasicRectangle<int> onBody, inImage;
  m.CalcIntersectionWithCarBody(512, 512, onBody, inImage);
  // Starting at x -10, the image loses its first 10 of 30 columns, leaving 20 from image column
  // 10. From y 500 there is room for 12 of its 20 rows before 512.
  EXPECT_EQ((std::vector<int>{0, 500, 20, 12}), (std::vector<int>{onBody.x, onBody.y, onBody.width, onBody.height}));
  EXPECT_EQ((std::vector<int>{10, 0, 20, 12}), (std::vector<int>{inImage.x, inImage.y, inImage.width, inImage.height}));
  // Positions are given for a 512-pixel body and scale with it: on 256, x -10 becomes -5 and y 500
  // becomes 250, leaving 6 rows.
  m.CalcIntersectionWithCarBody(256, 256, onBody, inImage);
  EXPECT_EQ(5, inImage.x);
  EXPECT_EQ(250, onBody.y);
  EXPECT_EQ(6, onBody.height);
  DecalFrameModule none;
  // Cleared first so that the width left by the previous call cannot decide the check on a module
  // without an image.
  onBody = BasicRectangle<int>();
  none.CalcIntersectionWithCarBody(512, 512, onBody, inImage);
  EXPECT_EQ(0, onBody.width);
}

TEST(DecalImageManager, FirstFileWinsAndTheLockHolds) {
  DecalImageManager images;
  strova::video::CImageLoaderTGA loader;
  images.AddEntry(1, "a.tga");
  images.AddEntry(1, "b.tga");
  EXPECT_EQ("a.tga", images.GetListOfImages().at(1));
  EXPECT_FALSE(images.ActivateDecalImage(5, loader));
  EXPECT_EQ(-1, images.GetActiveId());
  // A file that does not load still becomes active, with no data.
  EXPECT_TRUE(images.ActivateDecalImage(1, loader));
  EXPECT_EQ(nullptr, images.GetDecalImage().GetData());
  // Image 2 is registered before locking, so its refusal below comes from the lock and not from an
  // unknown id. The image already active may still be requested.
  images.AddEntry(2, "c.tga");
  images.LockActiveImage();
  EXPECT_TRUE(images.ActivateDecalImage(1, loader));
  EXPECT_FALSE(images.ActivateDecalImage(2, loader));
  images.Reset();
  EXPECT_FALSE(images.IsActiveImageLocked());
  EXPECT_TRUE(images.GetListOfImages().empty());
}

// The shipped sample data's Aston Martin pack carries the sample decals as sub-file 3.
TEST(DecalFile, SampleDataPackCarriesTheSampleDecals) {
  const std::vector<unsigned char> pack =
      kestrtest::readWholeFile(KESTR_BINARY_DIR "/data/AstonMartin_DBSVolante_2010.car");
  if (pack.empty()) GTEST_SKIP() << "no sample data built";
  // Needs the 2-byte count and five 6-byte table entries, since entries 3 and 4 are both read.
  ASSERT_GE(pack.size(), 2u + 6u * 5u);
  // Entry offsets count from the end of the table: with 5 entries the data starts at 2 + 30 = 32,
  // so a stored 100 means byte 132. The top byte is widened before its shift to keep it out of an
  // int's sign bit.
  auto offset = [&pack](int i) {
    const unsigned char* at = &pack[2 + 6 * static_cast<size_t>(i)];
    return 2 + 6 * static_cast<size_t>(pack[0] | (pack[1] << 8)) +
           (at[0] | (at[1] << 8) | (at[2] << 16) | (static_cast<size_t>(at[3]) << 24));
  };
  // The start of sub-file 4 serves as the end of sub-file 3, so it must lie within the pack before
  // the range is copied.
  ASSERT_LE(offset(4), pack.size());
  const std::vector<uint8_t> decals(pack.begin() + static_cast<long>(offset(3)), pack.begin() + static_cast<long>(offset(4)));
  EXPECT_EQ(kestrtest::decalFileBytes(kestrtest::sampleDecalFile()), decals);
}
