// CImage: construction and levels, pixels, fill, lines, clipped copies, converting copies,
// box scaling (against ImageMagick's -scale) and the rectangle blits.
#include <gtest/gtest.h>

#include <boost/intrusive_ptr.hpp>
#include <cstring>
#include <vector>

#include "support/TempDataFolder.h"
#include "support/video/ImageTools.h"
#include "video/image/CImage.h"
#include "video/PixelFormat.h"

using namespace strova;
using namespace strova::video;
using core::dimension2d;
using core::position2d;
using core::rect;

namespace {

// boost::intrusive_ptr takes a reference when it wraps a raw pointer, so a new CImage has to start
// at a count of 0 for the 1 expected below. The last pointer to go out of scope releases the
// image.
typedef boost::intrusive_ptr<CImage> ImagePtr;

ImagePtr make(E_PIXEL_FORMAT format, int w, int h) { return ImagePtr(new CImage(format, dimension2d<int>(w, h))); }

// Reads the stored bytes directly, so a test can check memory without relying on getPixel. Joining
// the bytes low first gives the same value on any host. The format must have 2 bytes per pixel,
// and x and y must lie inside the image because nothing is checked here.
uint16_t read16(const CImage& image, int x, int y) {
  const unsigned char* p = static_cast<const unsigned char*>(image.getData()) + y * image.getPitch() + x * 2;
  return uint16_t(p[0] | (p[1] << 8));
}

void write16(CImage& image, int x, int y, uint16_t v) {
  unsigned char* p = static_cast<unsigned char*>(image.getData()) + y * image.getPitch() + x * 2;
  p[0] = static_cast<unsigned char>(v);
  p[1] = static_cast<unsigned char>(v >> 8);
}

// Returns one pixel in memory order, as many bytes as its format has, which lets tests tell
// channel orders apart. Works on level 0 and does no range check.
std::vector<unsigned char> bytesAt(const CImage& image, int x, int y) {
  const uint32_t size = pixel_format::getSize(image.getPixelFormat());
  const unsigned char* p = static_cast<const unsigned char*>(image.getData()) + y * image.getPitch() + x * size;
  return std::vector<unsigned char>(p, p + size);
}

}  // namespace

TEST(ImageTest, ConstructionAndLevels) {
  ImagePtr plain = make(EPF_R8G8B8, 5, 3);
  EXPECT_EQ(plain->getReferenceCount(), 1);
  EXPECT_EQ(plain->getPitch(), 15u);
  EXPECT_EQ(plain->getImageDataSizeInBytes(), 45u);
  EXPECT_EQ(plain->getLevels(), nullptr);
  // The last pixel starts at 2 * 15 + 4 * 3 = 42 and ends with byte 44 of 45, so this shows that a
  // new image is cleared to its end.
  EXPECT_EQ(bytesAt(*plain, 4, 2), (std::vector<unsigned char>{0, 0, 0}));

  ImagePtr mipmapped(new CImage(EPF_R8G8B8A8, dimension2d<int>(4, 2), true));
  // 4 x 2 shrinks to 2 x 1 and then 1 x 1. The count leaves out level 0, and entry i of the level
  // table is level i + 1.
  ASSERT_EQ(mipmapped->getLevelCount(), 2u);
  ASSERT_NE(mipmapped->getLevels(), nullptr);
  EXPECT_EQ(mipmapped->getDimension(1), dimension2d<int>(2, 1));
  EXPECT_EQ(mipmapped->getDimension(2), dimension2d<int>(1, 1));
  // Byte 7 ends the 2 x 1 level and byte 3 ends the 1 x 1 level. The second is not expected to be
  // 0, so lower levels must not be relied on to start cleared the way level 0 does.
  EXPECT_EQ(static_cast<unsigned char*>(mipmapped->getLevels()[0])[7], 0);
  EXPECT_EQ(static_cast<unsigned char*>(mipmapped->getLevels()[1])[3], 15);
  // The table ends with a null entry, so it can be walked without the count.
  EXPECT_EQ(mipmapped->getLevels()[2], nullptr);

  // A 1 x 1 image has nothing below it but still gets a table, holding just the null end. An image
  // built without levels has no table at all, so a count of 0 does not tell the two apart.
  ImagePtr single(new CImage(EPF_R8G8B8A8, dimension2d<int>(1, 1), true));
  EXPECT_EQ(single->getLevelCount(), 0u);
  ASSERT_NE(single->getLevels(), nullptr);
  EXPECT_EQ(single->getLevels()[0], nullptr);

  // Level sizes are computed even when the image has no levels. Here 10 >> 3 is 1 and 4 >> 3 is 0,
  // which is raised to 1.
  EXPECT_EQ(make(EPF_L8, 10, 4)->getDimension(3), dimension2d<int>(1, 1));

  // One block: levels point behind level 0, each at its natural size; levels the block
  // cannot hold are not kept.
  unsigned char* block = new unsigned char[64 + 16 + 4];
  // The 84 bytes are 64 for 4 x 4, 16 for 2 x 2 and 4 for 1 x 1 at 4 bytes per pixel, so level 1
  // starts at 64 and level 2 at 80.
  ImagePtr chain(new CImage(EPF_R8G8B8A8, dimension2d<int>(4, 4), block, 84, 2, true, true));
  ASSERT_EQ(chain->getLevelCount(), 2u);
  EXPECT_EQ(chain->getLevels()[0], block + 64);
  EXPECT_EQ(chain->getLevels()[1], block + 80);
  EXPECT_EQ(chain->getLevels()[2], nullptr);
  // Asks for 9 levels where the block holds 2. It shares the block with chain and therefore passes
  // false for both flags, since the memory must be released once. Being declared later, it is also
  // destroyed before chain.
  ImagePtr cut(new CImage(EPF_R8G8B8A8, dimension2d<int>(4, 4), block, 84, 9, false, false));
  EXPECT_EQ(cut->getLevelCount(), 2u);

  // A foreign level table is used as it is and counted to 1 x 1.
  unsigned char* level0 = new unsigned char[16];
  unsigned char* level1 = new unsigned char[4];
  unsigned char* level2 = new unsigned char[1];
  // The L8 levels take 16, 4 and 1 bytes. No count is passed with the table; 4 x 4 reaches 1 x 1
  // after two halvings, which gives the 2 expected.
  void** table = new void*[3]{level1, level2, nullptr};
  ImagePtr foreign(new CImage(EPF_L8, dimension2d<int>(4, 4), level0, table, true, true));
  EXPECT_EQ(foreign->getLevelCount(), 2u);
  EXPECT_EQ(foreign->getData(), level0);
  EXPECT_TRUE(foreign->hasSeparateLevels());
}

TEST(ImageTest, PixelsAndFill) {
  ImagePtr rgb = make(EPF_R5G6B5, 3, 3);
  write16(*rgb, 0, 0, 0xFFFF);
  write16(*rgb, 1, 0, 0x8410);
  EXPECT_EQ(rgb->getPixel(0, 0), SColor(255, 255, 255, 255));
  // Widening repeats the top bits in the low ones: red 16 becomes 128 | 4 = 132 and green 32
  // becomes 128 | 2 = 130. That is how a full channel reaches 255 and not 248.
  EXPECT_EQ(rgb->getPixel(1, 0), SColor(132, 130, 132, 255));
  EXPECT_EQ(rgb->getPixel(3, 0), SColor(0));
  // A coordinate at or past the width yields SColor(0). The largest unsigned value, which is what
  // -1 turns into, must be caught too, so the check cannot add to x before comparing.
  EXPECT_EQ(rgb->getPixel(0xFFFFFFFFu, 0), SColor(0));

  ImagePtr a1 = make(EPF_A1R5G5B5, 2, 1);
  write16(*a1, 0, 0, 0x7FFF);
  // A clear top bit reads as alpha 0, yet the colour channels are still returned in full.
  EXPECT_EQ(a1->getPixel(0, 0), SColor(255, 255, 255, 0));
  a1->setPixel(1, 0, SColor(255, 0, 8, 200));
  // Blue 8 loses its low three bits and becomes 1, red 255 becomes 31, and alpha 200 sets the
  // single alpha bit.
  EXPECT_EQ(read16(*a1, 1, 0), 0x8000 | (31 << 10) | 1);

  ImagePtr rgba = make(EPF_R8G8B8A8, 1, 1);
  rgba->setPixel(0, 0, SColor(1, 2, 3, 4));
  EXPECT_EQ(bytesAt(*rgba, 0, 0), (std::vector<unsigned char>{1, 2, 3, 4}));
  EXPECT_EQ(rgba->getPixel(0, 0), SColor(0));  // not read in this format

  ImagePtr argb = make(EPF_A8R8G8B8, 1, 1);
  argb->setPixel(0, 0, SColor(1, 2, 3, 4));
  // SColor takes red, green, blue, alpha, while this format stores alpha first in memory. The
  // order is one of bytes, not of a host-endian 32-bit word.
  EXPECT_EQ(bytesAt(*argb, 0, 0), (std::vector<unsigned char>{4, 1, 2, 3}));
  EXPECT_EQ(argb->getPixel(0, 0), SColor(1, 2, 3, 4));

  // Fill covers the last pixel past the whole 32-bit words.
  rgb->fill(SColor(255, 0, 0, 255));
  // 3 x 3 pixels of 2 bytes make 18 bytes: four 32-bit words and one pixel left over, at (2, 2). A
  // fill that wrote just whole words would miss it.
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 3; ++x) EXPECT_EQ(read16(*rgb, x, y), 0xF800);
  ImagePtr bgra = make(EPF_B8G8R8A8, 3, 1);
  bgra->fill(SColor(1, 2, 3, 4));
  EXPECT_EQ(bytesAt(*bgra, 2, 0), (std::vector<unsigned char>{3, 2, 1, 4}));
  ImagePtr l8 = make(EPF_L8, 3, 1);
  l8->fill(SColor(9, 9, 9, 9));
  EXPECT_EQ(bytesAt(*l8, 0, 0), (std::vector<unsigned char>{0}));
  // Each operation has formats of its own: setPixel leaves EPF_B8G8R8A8 alone, fill the
  // formats setPixel has beyond its list.
  bgra->setPixel(0, 0, SColor(9, 9, 9, 9));
  EXPECT_EQ(bytesAt(*bgra, 0, 0), (std::vector<unsigned char>{3, 2, 1, 4}));
  ImagePtr a8 = make(EPF_A8, 2, 1);
  a8->setPixel(1, 0, SColor(1, 2, 3, 77));
  EXPECT_EQ(bytesAt(*a8, 1, 0), (std::vector<unsigned char>{77}));
  a8->fill(SColor(9, 9, 9, 9));
  EXPECT_EQ(bytesAt(*a8, 0, 0), (std::vector<unsigned char>{0}));
  ImagePtr rgb8 = make(EPF_R8G8B8, 2, 1);
  rgb8->setPixel(1, 0, SColor(1, 2, 3, 4));
  EXPECT_EQ(bytesAt(*rgb8, 1, 0), (std::vector<unsigned char>{1, 2, 3}));
  rgb8->fill(SColor(9, 9, 9, 9));
  EXPECT_EQ(bytesAt(*rgb8, 0, 0), (std::vector<unsigned char>{0, 0, 0}));
}

TEST(ImageTest, Lines) {
  ImagePtr image = make(EPF_A8R8G8B8, 10, 10);
  // The end point is left out, so x 0 to 2 are painted. Lines joined end to start therefore do not
  // paint the shared pixel twice, which matters when blending.
  image->drawLine(position2d<int>(0, 0), position2d<int>(3, 0), SColor(255, 0, 0, 255));
  for (int x = 0; x < 10; ++x) EXPECT_EQ(image->getPixel(x, 0), x < 3 ? SColor(255, 0, 0, 255) : SColor(0)) << x;
  // With the end left out, a line that starts and ends on the same pixel draws nothing.
  image->drawLine(position2d<int>(2, 2), position2d<int>(2, 2), SColor(255, 0, 0, 255));
  EXPECT_EQ(image->getPixel(2, 2), SColor(0));
  // Clipped at the image edges: x 0 to 8 of row 5 (the far end, clipped to 9, is not drawn).
  image->drawLine(position2d<int>(-10, 5), position2d<int>(20, 5), SColor(0, 255, 0, 255));
  for (int x = 0; x < 10; ++x) EXPECT_EQ(image->getPixel(x, 5).getGreen(), x < 9 ? 255u : 0u) << x;
  // A diagonal steps the minor axis whenever the error passes the major length.
  image->drawLine(position2d<int>(0, 9), position2d<int>(4, 7), SColor(0, 0, 255, 255));
  // The line runs 4 across and 2 up, so y moves once every two pixels: 9, 9, 8, 8.
  EXPECT_EQ(image->getPixel(0, 9).getBlue(), 255u);
  EXPECT_EQ(image->getPixel(1, 9).getBlue(), 255u);
  EXPECT_EQ(image->getPixel(2, 8).getBlue(), 255u);
  EXPECT_EQ(image->getPixel(3, 8).getBlue(), 255u);
  // Half alpha blends halfway and leaves the pixel opaque.
  image->drawLine(position2d<int>(0, 0), position2d<int>(1, 0), SColor(0, 0, 255, 128));
  // The pixel was opaque red from the first line. The numbers fit a source weight of 129 / 256
  // rounded down: blue 255 * 129 / 256 gives 128, and red 255 - 128.5 gives 126. Rectangles blend
  // half alpha with other numbers, so expected values cannot be carried over between the two.
  EXPECT_EQ(image->getPixel(0, 0), SColor(126, 0, 128, 255));
  // Only two formats are drawn into.
  ImagePtr other = make(EPF_R8G8B8A8, 4, 4);
  other->drawLine(position2d<int>(0, 0), position2d<int>(3, 0), SColor(255, 255, 255, 255));
  EXPECT_EQ(bytesAt(*other, 0, 0), (std::vector<unsigned char>{0, 0, 0, 0}));
  ImagePtr a1 = make(EPF_A1R5G5B5, 4, 1);
  // The end at x 4 is first clipped to 3 and then left out like any end point, so a line running
  // off the image does not reach the last column.
  a1->drawLine(position2d<int>(0, 0), position2d<int>(4, 0), SColor(255, 255, 255, 255));
  EXPECT_EQ(read16(*a1, 2, 0), 0xFFFF);
  EXPECT_EQ(read16(*a1, 3, 0), 0);  // the clipped end
}

TEST(ImageTest, CopiesClipAndConvert) {
  ImagePtr source = make(EPF_R8G8B8A8, 4, 4);
  // Red and green hold the pixel's own x and y, so a copied pixel tells where it came from.
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) source->setPixel(x, y, SColor(x, y, 7, 255));
  ImagePtr target = make(EPF_A8R8G8B8, 3, 3);
  // With this offset target (0, 0) receives source (2, 3). Just source columns 2 and 3 of row 3
  // land inside, so target (2, 0) and (0, 1) must stay untouched.
  source->copyTo(target.get(), position2d<int>(-2, -3));
  EXPECT_EQ(target->getPixel(0, 0), SColor(2, 3, 7, 255));
  EXPECT_EQ(target->getPixel(1, 0), SColor(3, 3, 7, 255));
  EXPECT_EQ(target->getPixel(0, 1), SColor(0));
  EXPECT_EQ(target->getPixel(2, 0), SColor(0));

  // Into a level of the target, at the level's natural pitch.
  ImagePtr levels(new CImage(EPF_R8G8B8A8, dimension2d<int>(8, 8), true));
  // The last argument counts level 0, so 1 means the 4 x 4 level, which is entry 0 of the table.
  source->copyTo(levels.get(), position2d<int>(0, 0), rect<int>(0, 0, 4, 4), nullptr, 1);
  const unsigned char* level1 = static_cast<const unsigned char*>(levels->getLevels()[0]);
  // Row 3 at the level's own pitch of 16 bytes, pixel 3: byte 60. Using the 32-byte pitch of level
  // 0 would put the pixel elsewhere.
  EXPECT_EQ(level1[4 * 4 * 3 + 3 * 4], 3);
  EXPECT_EQ(level1[4 * 4 * 3 + 3 * 4 + 1], 3);
  source->copyTo(levels.get(), position2d<int>(0, 0), rect<int>(0, 0, 4, 4), nullptr, 4);  // past the chain

  // A source rectangle reaching past the image is cut to it.
  ImagePtr wide = make(EPF_R8G8B8A8, 8, 8);
  // Cutting the left edge from -1 to 0 moves the destination by the same amount, so source column
  // 0 lands on target column 1. Source column 4 does not exist, which leaves target column 5
  // cleared.
  source->copyTo(wide.get(), position2d<int>(0, 0), rect<int>(-1, 0, 6, 2), nullptr);
  EXPECT_EQ(bytesAt(*wide, 1, 0), (std::vector<unsigned char>{0, 0, 7, 255}));
  EXPECT_EQ(bytesAt(*wide, 5, 0), (std::vector<unsigned char>{0, 0, 0, 0}));

  // The rectangle constructor copies out of the source.
  ImagePtr part(new CImage(source.get(), position2d<int>(1, 2), dimension2d<int>(2, 2)));
  EXPECT_EQ(part->getPixelFormat(), EPF_R8G8B8A8);
  EXPECT_EQ(bytesAt(*part, 1, 1), (std::vector<unsigned char>{2, 3, 7, 255}));
  // A constructor cannot return a failure, so a null source leaves an image whose format is
  // EPF_UNKNOWN. Callers have to look at the format.
  ImagePtr none(new CImage(nullptr, position2d<int>(0, 0), dimension2d<int>(2, 2)));
  EXPECT_EQ(none->getPixelFormat(), EPF_UNKNOWN);

  // Converting copies, levels included.
  ImagePtr chain(new CImage(EPF_R8G8B8A8, dimension2d<int>(2, 2), true));
  // The single level below 2 x 2 is one pixel of 4 bytes. Setting it to white while level 0 stays
  // black shows that the level is converted from its own data and not rebuilt from level 0.
  std::memset(chain->getLevels()[0], 0xFF, 4);
  ImagePtr converted(new CImage(EPF_R5G6B5, chain.get()));
  EXPECT_EQ(converted->getPixelFormat(), EPF_R5G6B5);
  ASSERT_EQ(converted->getLevelCount(), 1u);
  const unsigned char* level = static_cast<const unsigned char*>(converted->getLevels()[0]);
  EXPECT_EQ(level[0] | (level[1] << 8), 0xFFFF);
  // A compressed target format is refused and leaves an empty image with no data, zero size and
  // unknown format, even though the source is valid.
  ImagePtr refused(new CImage(EPF_COMPRESSED_RGBA_S3TC_DXT1, source.get()));
  EXPECT_EQ(refused->getPixelFormat(), EPF_UNKNOWN);
  EXPECT_EQ(refused->getData(), nullptr);
  EXPECT_EQ(refused->getWidth(), 0);
  EXPECT_EQ(refused->getImageDataSizeInBytes(), 0u);
}

TEST(ImageTest, BoxScaling) {
  ImagePtr source = make(EPF_R8G8B8A8, 4, 4);
  const unsigned char block[4] = {1, 2, 2, 2};
  // Every 2 x 2 block holds 1, 2, 2, 2 with a sum of 7, so truncating and rounding up give
  // different results.
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) std::memset(static_cast<unsigned char*>(source->getData()) + y * 16 + x * 4, block[(y % 2) * 2 + x % 2], 4);
  ImagePtr half = make(EPF_R8G8B8A8, 2, 2);
  source->copyToScaling(half.get());
  EXPECT_EQ(bytesAt(*half, 1, 1), (std::vector<unsigned char>{1, 1, 1, 1}));  // 7 / 4 truncated
  // The second argument is a bias added to the sum before the division, which here lifts the
  // result from 1 to 2.
  source->copyToScaling(half.get(), 1);
  EXPECT_EQ(bytesAt(*half, 0, 0), (std::vector<unsigned char>{2, 2, 2, 2}));  // (1 + 7) / 4

  // 3 -> 2: the middle column weighs half into each target pixel.
  ImagePtr row = make(EPF_R8G8B8A8, 3, 1);
  std::memset(static_cast<unsigned char*>(row->getData()) + 4, 100, 4);
  ImagePtr two = make(EPF_R8G8B8A8, 2, 1);
  row->copyToScaling(two.get());
  // Each target pixel covers 1.5 source pixels: 100 * 0.5 / 1.5 = 33.3, truncated to 33.
  EXPECT_EQ(bytesAt(*two, 0, 0)[0], 33);
  EXPECT_EQ(bytesAt(*two, 1, 0)[0], 33);

  // Other layouts go through R8G8B8A8, both ways; equal sizes copy.
  ImagePtr rgb565 = make(EPF_R5G6B5, 4, 4);
  rgb565->fill(SColor(255, 0, 0, 255));
  ImagePtr small565 = make(EPF_R5G6B5, 2, 2);
  rgb565->copyToScaling(small565.get());
  // Red 31 widens to 255 for the scaling and narrows back to 31, so a flat colour survives the
  // round trip unchanged.
  EXPECT_EQ(read16(*small565, 1, 1), 0xF800);
  ImagePtr argb = make(EPF_A8R8G8B8, 2, 2);
  rgb565->copyToScalingBoxFilter(argb.get());
  EXPECT_EQ(argb->getPixel(0, 1), SColor(255, 0, 0, 255));
}

TEST(ImageTest, BoxScalingMatchesImageMagickScale) {
  const std::string& convert = kestrtest::imageMagickConvert();
  if (convert.empty()) GTEST_SKIP() << "ImageMagick convert not installed";
  kestrtest::TempDataFolder folder;
  const std::string in = folder.file("in.png");
  // The fixed seed makes the plasma picture repeatable, and with alpha off the pixels are opaque.
  ASSERT_EQ(kestrtest::runCommand(convert + " -size 48x32 -seed 4 plasma:fractal -alpha off " + kestrtest::shellQuote(in)), 0);
  int w = 0, h = 0;
  const std::vector<unsigned char> pixels = kestrtest::decodeRgbaWithImageMagick(in, &w, &h);
  ASSERT_EQ(pixels.size(), size_t(48 * 32 * 4));
  // The image works directly on the vector's memory, so the flags are false to leave the vector as
  // owner, and pixels is declared first so that it outlives source.
  ImagePtr source(new CImage(EPF_R8G8B8A8, dimension2d<int>(w, h), const_cast<unsigned char*>(pixels.data()), false,
                             false));
  // Covers halving, quartering, doubling, and a case that shrinks the width to a third while the
  // height stays at 32.
  for (const dimension2d<int> size : {dimension2d<int>(24, 16), dimension2d<int>(12, 8), dimension2d<int>(96, 64),
                                      dimension2d<int>(16, 32)}) {
    const std::string geometry = std::to_string(size.Width) + "x" + std::to_string(size.Height);
    // The exclamation mark makes ImageMagick take the size exactly; without it 16x32 would be
    // fitted to the 3:2 shape of the input and the byte count would differ.
    const std::vector<unsigned char> expected = kestrtest::captureCommand(
        convert + " " + kestrtest::shellQuote(in) + " -scale " + geometry + "! -depth 8 rgba:-");
    ASSERT_EQ(expected.size(), size_t(size.Width) * size.Height * 4);
    ImagePtr target = make(EPF_R8G8B8A8, size.Width, size.Height);
    source->copyToScaling(target.get());
    const unsigned char* actual = static_cast<const unsigned char*>(target->getData());
    int worst = 0;
    for (size_t i = 0; i < expected.size(); ++i) {
      const int d = int(actual[i]) - int(expected[i]);
      worst = std::max(worst, d < 0 ? -d : d);
    }
    // A difference of 1 is allowed because a truncated average can lie one below a rounded one.
    // Keeping the largest difference gives one failure per size instead of one per byte.
    EXPECT_LE(worst, 1) << geometry;
  }
}

TEST(ImageBlitTest, Rectangles) {
  ImagePtr image = make(EPF_A8R8G8B8, 4, 4);
  // The lower right corner is exclusive: clipped to the image, this covers x and y 0 to 1, so (1,
  // 1) is painted and (2, 1) is not.
  image->drawRectangle(rect<int>(-1, -1, 2, 2), SColor(10, 20, 30, 255));
  EXPECT_EQ(bytesAt(*image, 1, 1), (std::vector<unsigned char>{255, 10, 20, 30}));
  EXPECT_EQ(bytesAt(*image, 2, 1), (std::vector<unsigned char>{0, 0, 0, 0}));
  image->drawRectangle(rect<int>(0, 0, 4, 4), SColor(255, 255, 255, 128));
  // Here half alpha weighs 128 / 256, rounded down: 10 + 245 / 2 gives 132. Over a cleared pixel
  // 255 / 2 gives 127, and the result is opaque even where the target alpha was 0.
  EXPECT_EQ(bytesAt(*image, 0, 0), (std::vector<unsigned char>{255, 132, 137, 142}));
  EXPECT_EQ(bytesAt(*image, 3, 3), (std::vector<unsigned char>{255, 127, 127, 127}));
  image->drawRectangle(rect<int>(5, 5, 9, 9), SColor(1, 1, 1, 255));
  EXPECT_EQ(bytesAt(*image, 3, 3), (std::vector<unsigned char>{255, 127, 127, 127}));

  ImagePtr a1 = make(EPF_A1R5G5B5, 3, 1);
  a1->drawRectangle(rect<int>(0, 0, 3, 1), SColor(255, 0, 0, 255));
  EXPECT_EQ(read16(*a1, 2, 0), 0xFC00);
  // Halfway in the two-lane arithmetic (the lanes borrow from each other), alpha bit 0.
  a1->drawRectangle(rect<int>(0, 0, 1, 1), SColor(0, 0, 255, 128));
  // The opaque rectangle had set the alpha bit of this pixel; the blend clears it, unlike the
  // 32-bit formats, which come out opaque.
  EXPECT_EQ(read16(*a1, 0, 0), (15 << 10) | 15);

  ImagePtr rgba = make(EPF_R8G8B8A8, 2, 1);
  rgba->drawRectangle(rect<int>(0, 0, 2, 1), SColor(1, 2, 3, 255));
  EXPECT_EQ(bytesAt(*rgba, 1, 0), (std::vector<unsigned char>{1, 2, 3, 255}));
  // Opaque colours are not served on B8G8R8A8; blended ones are.
  ImagePtr bgra = make(EPF_B8G8R8A8, 1, 1);
  bgra->drawRectangle(rect<int>(0, 0, 1, 1), SColor(255, 0, 0, 255));
  EXPECT_EQ(bytesAt(*bgra, 0, 0), (std::vector<unsigned char>{0, 0, 0, 0}));
  // Alpha 254 is the highest value that still takes the blending path: 255 * 254 / 256 gives 253,
  // stored in the third byte because blue comes first.
  bgra->drawRectangle(rect<int>(0, 0, 1, 1), SColor(255, 0, 0, 254));
  EXPECT_EQ(bytesAt(*bgra, 0, 0), (std::vector<unsigned char>{0, 0, 253, 255}));
}

TEST(ImageBlitTest, TextureBlends) {
  ImagePtr source = make(EPF_A1R5G5B5, 2, 1);
  write16(*source, 0, 0, 0x801F);
  write16(*source, 1, 0, 0x0000);
  ImagePtr target = make(EPF_A1R5G5B5, 2, 1);
  write16(*target, 0, 0, 0xFC00);
  write16(*target, 1, 0, 0xFC00);
  source->copyToWithAlpha(target.get(), position2d<int>(0, 0), rect<int>(0, 0, 2, 1), SColor(255, 255, 255, 255));
  EXPECT_EQ(read16(*target, 0, 0), 0x801F);
  // The source alpha bit is clear, so the target keeps its red, but its own alpha bit is lost:
  // 0xFC00 becomes 0x7C00.
  EXPECT_EQ(read16(*target, 1, 0), 0x7C00);

  // 32-bit: alpha 0 keeps the target (made opaque), 255 copies, between blends.
  ImagePtr src32 = make(EPF_R8G8B8A8, 3, 1);
  const unsigned char pixels[12] = {200, 0, 0, 0, 200, 0, 0, 255, 200, 0, 0, 128};
  std::memcpy(src32->getData(), pixels, 12);
  ImagePtr dst32 = make(EPF_R8G8B8A8, 3, 1);
  dst32->fill(SColor(0, 100, 0, 10));
  src32->copyToWithAlpha(dst32.get(), position2d<int>(0, 0), rect<int>(0, 0, 3, 1), SColor(255, 255, 255, 255));
  EXPECT_EQ(bytesAt(*dst32, 0, 0), (std::vector<unsigned char>{0, 100, 0, 255}));
  EXPECT_EQ(bytesAt(*dst32, 1, 0), (std::vector<unsigned char>{200, 0, 0, 255}));
  // The values fit weights of 128 and 127 over 256, each product truncated: 200 * 128 / 256 = 100
  // and 100 * 127 / 256 = 49.
  EXPECT_EQ(bytesAt(*dst32, 2, 0), (std::vector<unsigned char>{100, 49, 0, 255}));
  // Any other colour modulates the source first: half red halves the red, alpha kept.
  dst32->fill(SColor(0, 0, 0, 0));
  // The rectangle starts at source x 1, so target pixel 0 receives the pixel with alpha 255.
  // Exactly half of 200 would be 100; truncation on the way makes it 99.
  src32->copyToWithAlpha(dst32.get(), position2d<int>(0, 0), rect<int>(1, 0, 2, 1), SColor(128, 255, 255, 255));
  EXPECT_EQ(bytesAt(*dst32, 0, 0), (std::vector<unsigned char>{99, 0, 0, 255}));

  // Mixed formats are refused.
  ImagePtr argb = make(EPF_A8R8G8B8, 3, 1);
  src32->copyToWithAlpha(argb.get(), position2d<int>(0, 0), rect<int>(0, 0, 3, 1), SColor(255, 255, 255, 255));
  // Pixel 1 is checked because its source is fully opaque and would show if anything had been
  // copied; pixel 0 has alpha 0 and would prove little.
  EXPECT_EQ(bytesAt(*argb, 1, 0), (std::vector<unsigned char>{0, 0, 0, 0}));
}
