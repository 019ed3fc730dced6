// Files made at test time by ImageMagick, PIL and cjpeg (and by the test-support writers
// for what they cannot make) decode pixel for pixel like the reference decoders.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "engine/video/image/ImageTestHelpers.h"
#include "support/TempDataFolder.h"
#include "support/video/ImageFileWriters.h"
#include "support/video/ImageTools.h"
#include "video/image/CImageLoaderBMP.h"
#include "video/image/CImageLoaderJPG.h"
#include "video/image/CImageLoaderPNG.h"
#include "video/image/CImageLoaderTGA.h"

using namespace strova;
using namespace strova::video;
using namespace strova::video::test;
using kestrtest::shellQuote;

namespace {

// Checks the engine's TGA, BMP, PNG and JPEG loaders against outside decoders on files built while
// the tests run. SetUp makes one small source picture in a temporary folder. The tests have
// ImageMagick, PIL or cjpeg turn it into a format variant, or pack its pixels by hand for the
// test-support writers. The TGA, BMP and PNG files mostly go through expectLike, which loads the
// file with the engine, decodes it again with ImageMagick and compares RGBA bytes; JPEG is held
// against djpeg instead. SetUp must succeed first, because the test bodies build on its convert
// command and source picture.
class ImageCorpusTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A skip in SetUp keeps the test body from running, so the bodies can use convert without
    // testing it for empty.
    if (kestrtest::imageMagickConvert().empty()) GTEST_SKIP() << "ImageMagick convert not installed";
    convert = kestrtest::imageMagickConvert();
    // The odd 23x13 size matters: a 24-bit BMP row takes 69 bytes and is padded to 72, so a loader
    // that forgets row padding shears the picture. The fixed seed repeats the same plasma, and
    // alpha climbs from 0 in the left column.
    source = folder.file("source.png");
    // A source with every kind of colour and a varying alpha.
    ASSERT_EQ(kestrtest::runCommand(convert + " -size 23x13 -seed 7 plasma:fractal -alpha set -channel A -fx 'i/w' "
                                              "+channel -depth 8 " +
                                    shellQuote(source)),
              0);
  }

  // The command has to name the output file itself; name only yields the path handed back, so both
  // must agree. A failing command is recorded without stopping, and the path is returned all the
  // same.
  std::string make(const std::string& name, const std::string& command) {
    const std::string path = folder.file(name);
    EXPECT_EQ(kestrtest::runCommand(command + " 2>/dev/null"), 0) << command;
    return path;
  }

  // The file through the loader, against ImageMagick's decoding, compared at the given bits
  // per channel (8: exactly). The file holds channels of that many bits (ImageMagick scales
  // them to 8 with rounding), or, narrowed, the loader cut 8-bit colours to their top bits.
  void expectLike(IImageLoader& loader, const std::string& path, int colourBits, int alphaBits, bool opaque = false,
                  bool narrowed = false) {
    // Read once into memory, so the loader parses these bytes while ImageMagick opens the path
    // itself.
    const Bytes bytes = kestrtest::readWholeFile(path);
    ASSERT_FALSE(bytes.empty()) << path;
    ImagePtr image = loadBytes(loader, bytes, path);
    ASSERT_TRUE(image) << path;
    int w = 0, h = 0;
    // The auto-orient option applies the orientation stored in the file, so bottom-up and top-down
    // files both have an upright reference.
    Bytes expected = kestrtest::decodeRgbaWithImageMagick(path, &w, &h, "-auto-orient");
    ASSERT_EQ(image->getWidth(), w) << path;
    ASSERT_EQ(image->getHeight(), h) << path;
    Bytes actual = rgbaOf(*image);
    ASSERT_EQ(actual.size(), expected.size()) << path;
    for (size_t i = 0; i < actual.size(); ++i) {
      const bool alpha = i % 4 == 3;
      // Bytes run R, G, B, A, so every fourth one is judged by alphaBits. That lets 5-bit colour
      // be checked beside 1-bit or 8-bit alpha.
      const int bits = alpha ? alphaBits : colourBits;
      // For files without usable alpha the reference's alpha is ignored and the loader must give
      // 255.
      const int want = alpha && opaque ? 255 : expected[i];
      // At n bits a channel keeps the reference's value rounded to n bits.
      const int reference = bits == 8 ? want
                            : narrowed ? want >> (8 - bits)
                                       : int(std::lround(want * ((1 << bits) - 1) / 255.0));
      // Only the top bits count, so the way the loader fills the low bits does not matter. A 5-bit
      // sample of 19 is 156 in the reference; 156 * 31 / 255 rounds back to 19, and 156 >> 3 is 19
      // too. Narrowed files need the plain shift: a palette value of 7 is cut to 0, where rounding
      // would expect 1.
      const int ours = bits == 8 ? actual[i] : actual[i] >> (8 - bits);
      // Stops at the first differing byte, but leaves only this helper: the calling test goes on
      // with its next file.
      ASSERT_EQ(ours, reference) << path << " byte " << i << " (pixel " << i / 4 << ")";
    }
  }

  kestrtest::TempDataFolder folder;
  std::string convert;
  std::string source;
};

// Guards the PIL parts with a plain if rather than a skip, so the remaining cases still run
// without PIL.
bool pythonPil() { return !kestrtest::pythonWithPil().empty(); }

}  // namespace

// One loader object reads all the files in turn, so state left over from one file would show up in
// the next.
TEST_F(ImageCorpusTest, TGA) {
  CImageLoaderTGA loader;
  std::string q = shellQuote(source);
  expectLike(loader, make("im.tga", convert + " " + q + " " + shellQuote(folder.file("im.tga"))), 8, 8);
  expectLike(loader, make("imrle.tga", convert + " " + q + " -compress RLE " + shellQuote(folder.file("imrle.tga"))), 8, 8);
  expectLike(loader, make("im24.tga", convert + " " + q + " -alpha off " + shellQuote(folder.file("im24.tga"))), 8, 8);
  if (pythonPil()) {
    // These strings are pasted into Python source: None stays bare, while the other carries its
    // own quotes. That is why testing the first letter for N below tells them apart.
    for (const char* mode : {"RGB", "RGBA"})
      for (const char* compression : {"None", "'tga_rle'"})
        for (int orientation : {1, -1}) {
          const std::string name = std::string("pil_") + mode + (compression[0] == 'N' ? "" : "_rle") +
                                   (orientation > 0 ? "_top" : "_bottom") + ".tga";
          const std::string path = folder.file(name);
          // The paths sit in Python string literals inside a double-quoted shell argument, where
          // shellQuote's quoting would not fit.
          make(name, kestrtest::pythonWithPil() + " -c \"from PIL import Image; Image.open('" + source + "').convert('" +
                         mode + "').save('" + path + "', compression=" + compression +
                         ", orientation=" + std::to_string(orientation) + ")\"");
          expectLike(loader, path, 8, 8);
        }
  }
  // 16 bits (which the tools do not write), both origins, plain and with row-crossing runs.
  const Bytes rgba = kestrtest::decodeRgbaWithImageMagick(source);
  Bytes pixels;
  for (size_t i = 0; i < rgba.size(); i += 4) {
    // Quantised in steps of 4 pixels so that runs occur.
    const size_t p = (i / 4) / 4 * 4 * 4;
    // One alpha bit on top, then five bits each of red, green and blue; alpha from 128 up sets the
    // bit.
    const uint32_t v = (rgba[p + 3] >= 128 ? 0x8000u : 0u) | ((rgba[p] >> 3) << 10) | ((rgba[p + 1] >> 3) << 5) |
                       (rgba[p + 2] >> 3);
    // Low byte first, as TGA stores its 16-bit pixels.
    pixels.push_back(static_cast<unsigned char>(v));
    pixels.push_back(static_cast<unsigned char>(v >> 8));
  }
  // Type 2 is plain true colour, type 10 the run-length form of it.
  for (uint8_t type : {uint8_t(2), uint8_t(10)})
    for (bool top : {true, false}) {
      kestrtest::STgaSpec spec;
      spec.Width = 23;
      spec.Height = 13;
      spec.Depth = 16;
      spec.ImageType = type;
      spec.TopFirst = top;
      spec.Pixels = pixels;
      // The two ID bytes push the pixels behind the 18-byte header, so a loader that does not step
      // over them reads everything shifted.
      spec.Id = {'i', 'd'};
      const std::string path = folder.file("w16_" + std::to_string(type) + (top ? "t" : "b") + ".tga");
      kestrtest::writeWholeFile(path, kestrtest::writeTga(spec));
      expectLike(loader, path, 5, 1);
    }
}

TEST_F(ImageCorpusTest, BMP) {
  CImageLoaderBMP loader;
  const std::string q = shellQuote(source);
  // Palette images become R5G5B5A1: 5 bits a channel, opaque.
  if (pythonPil()) {
    // PIL writes black as entry 0 and white as entry 1, the two colours 1-bit files load as.
    const std::string b1 = folder.file("b1.bmp");
    make("b1.bmp", kestrtest::pythonWithPil() + " -c \"from PIL import Image; Image.open('" + source +
                       "').convert('1').save('" + b1 + "')\"");
    // Compared at all 8 bits although the image holds 5: black and white survive the narrowing,
    // since 0 and 31 expand to 0 and 255.
    expectLike(loader, b1, 8, 8, true);
  }
  // ImageMagick lists white first, then black, in a 1-bit file of a white image: the file's
  // palette decides the colours, not a fixed black and white.
  expectLike(loader, make("b1im.bmp", convert + " -size 9x4 xc:white -monochrome -type bilevel BMP3:" + folder.file("b1im.bmp")), 8, 8, true);
  // The BMP3: prefix asks ImageMagick for the older 40-byte header; the calls without it let newer
  // headers be written.
  expectLike(loader, make("b4.bmp", convert + " " + q + " -alpha off -colors 16 -type palette BMP3:" + folder.file("b4.bmp")), 5, 8, true, true);
  expectLike(loader, make("b4v5.bmp", convert + " " + q + " -alpha off -colors 16 -type palette " + shellQuote(folder.file("b4v5.bmp"))), 5, 8, true, true);
  // 200 colours are too many for 4-bit indexes, which forces 8 bits a pixel.
  expectLike(loader, make("b8.bmp", convert + " " + q + " -alpha off -colors 200 -type palette -compress none BMP3:" + folder.file("b8.bmp")), 5, 8, true, true);
  expectLike(loader, make("b8rle.bmp", convert + " " + q + " -alpha off -colors 200 -type palette -compress RLE BMP3:" + folder.file("b8rle.bmp")), 5, 8, true, true);
  expectLike(loader, make("b8v5rle.bmp", convert + " " + q + " -alpha off -colors 200 -type palette " + shellQuote(folder.file("b8v5rle.bmp"))), 5, 8, true, true);
  expectLike(loader, make("b24.bmp", convert + " " + q + " -alpha off -type truecolor BMP3:" + folder.file("b24.bmp")), 8, 8, true);
  expectLike(loader, make("b24v5.bmp", convert + " " + q + " -alpha off -type truecolor " + shellQuote(folder.file("b24v5.bmp"))), 8, 8, true);
  // The one ImageMagick BMP here whose alpha is compared with the reference instead of being taken
  // as 255.
  expectLike(loader, make("b32v5.bmp", convert + " " + q + " -type truecoloralpha " + shellQuote(folder.file("b32v5.bmp"))), 8, 8);

  // Run-length data with delta packets (RLE8 and RLE4), made by the test writer.
  const Bytes rgba = kestrtest::decodeRgbaWithImageMagick(source);
  // Compression 1 is RLE8 and 2 is RLE4, so the depth and palette size follow from it.
  for (uint32_t compression : {1u, 2u}) {
    kestrtest::SBmpSpec spec;
    spec.Width = 23;
    spec.Height = 13;
    spec.Bits = compression == 1 ? 8 : 4;
    spec.Compression = compression;
    const uint32_t colours = compression == 1 ? 256 : 16;
    // Entry 0 is black and the low byte is blue. Neighbouring entries differ by 37 in blue, modulo
    // 256, so an index off by one still shows after the cut to 5 bits.
    for (uint32_t c = 0; c < colours; ++c) spec.Palette.push_back((c * 37 % 256) | ((c * 91 % 256) << 8) | ((c * 13 % 256) << 16));
    for (uint32_t y = 0; y < 13; ++y)
      for (uint32_t x = 0; x < 23; ++x) {
        // Runs, single pixels, runs of index 0 (deltas) and a row of index 0.
        const unsigned char v = rgba[(y * 23 + x) * 4] / (compression == 1 ? 32 : 64);
        spec.Pixels.push_back(y == 5 ? 0 : (x > 6 && x < 13) ? 0 : static_cast<unsigned char>(x % 3 == 0 ? v : v + (x & 1)));
      }
    const std::string path = folder.file("rle" + std::to_string(compression) + ".bmp");
    kestrtest::writeWholeFile(path, kestrtest::writeBmp(spec));
    expectLike(loader, path, 5, 8, true, true);
  }
  // Masked 16- and 32-bit pixels.
  struct SMasked {
    const char* name;
    uint16_t bits;
    std::vector<uint32_t> masks;
    // Size of the info header: 40 bytes, or 108 for the version 4 header that has room for an
    // alpha mask.
    uint32_t info;
    int colourBits;
  };
  const SMasked masked[] = {
      {"m565.bmp", 16, {0xF800, 0x7E0, 0x1F}, 40, 5},
      {"m555.bmp", 16, {0x7C00, 0x3E0, 0x1F}, 40, 5},
      {"m32.bmp", 32, {0xFF0000, 0xFF00, 0xFF}, 40, 8},
      {"m32v4.bmp", 32, {0xFF0000, 0xFF00, 0xFF, 0xFF000000}, 108, 8},
  };
  for (const SMasked& m : masked) {
    kestrtest::SBmpSpec spec;
    spec.Width = 23;
    spec.Height = 13;
    spec.Bits = m.bits;
    // Compression 3 means the channel layout is given by masks.
    spec.Compression = 3;
    spec.InfoSize = m.info;
    spec.Masks = m.masks;
    for (size_t i = 0; i < rgba.size(); i += 4) {
      uint32_t v;
      // Red mask 0xF800 marks the 5-6-5 layout, where green drops only 2 bits. Red 200, green 100,
      // blue 50 become 25, 25 and 6, packed as 0xCB26.
      if (m.bits == 16 && m.masks[0] == 0xF800)
        v = ((rgba[i] >> 3) << 11) | ((rgba[i + 1] >> 2) << 5) | (rgba[i + 2] >> 3);
      else if (m.bits == 16)
        v = ((rgba[i] >> 3) << 10) | ((rgba[i + 1] >> 3) << 5) | (rgba[i + 2] >> 3);
      else
        v = (uint32_t(m.masks.size() == 3 ? 255 : rgba[i + 3]) << 24) | (uint32_t(rgba[i]) << 16) | (uint32_t(rgba[i + 1]) << 8) | rgba[i + 2];
      // Little-endian: 0xCB26 is stored as 0x26, 0xCB.
      for (uint32_t b = 0; b < m.bits / 8u; ++b) spec.Pixels.push_back(static_cast<unsigned char>(v >> (8 * b)));
    }
    const std::string path = folder.file(m.name);
    kestrtest::writeWholeFile(path, kestrtest::writeBmp(spec));
    const bool sixBitGreen = m.masks[0] == 0xF800;
    if (sixBitGreen) {
      // Green keeps 6 bits: compare channels separately.
      ImagePtr image = loadBytes(loader, kestrtest::readWholeFile(path), path);
      ASSERT_TRUE(image);
      EXPECT_EQ(image->getPixelFormat(), EPF_R5G6B5);
      const Bytes expected = kestrtest::decodeRgbaWithImageMagick(path);
      const Bytes actual = rgbaOf(*image);
      ASSERT_EQ(actual.size(), expected.size());
      for (size_t i = 0; i < actual.size(); ++i) {
        // Green is byte 1 of each pixel and keeps 6 bits; a stored 25 is 101 in the reference, and
        // 101 * 63 / 255 rounds back to 25.
        const int bits = i % 4 == 1 ? 6 : i % 4 == 3 ? 8 : 5;
        const int reference = bits == 8 ? 255 : int(std::lround(expected[i] * ((1 << bits) - 1) / 255.0));
        ASSERT_EQ(bits == 8 ? actual[i] : actual[i] >> (8 - bits), reference) << m.name << " byte " << i;
      }
    } else {
      // Without an alpha mask the pixels must load opaque; only the version 4 file has its alpha
      // compared.
      expectLike(loader, path, m.colourBits, 8, m.bits == 16 || m.masks.size() == 3);
    }
  }
}

TEST_F(ImageCorpusTest, PNG) {
  CImageLoaderPng loader;
  if (pythonPil()) {
    // Adds file names straight onto its argument, so the folder path must end in a separator. The
    // 16-bit grey file multiplies by 257, making 200 into 0xC8C8: keeping the high byte or
    // rounding to 8 bits both give 200.
    const char* script =
        "from PIL import Image\n"
        "import sys\n"
        "d = sys.argv[1]\n"
        "im = Image.open(d + 'source.png').convert('RGBA')\n"
        "im.convert('1').save(d + 'p_1.png')\n"
        "for b in (1, 2, 4, 8): im.convert('RGB').quantize(2 ** b).save(d + 'p_pal%d.png' % b, bits=b)\n"
        "im.convert('RGB').quantize(16).save(d + 'p_paltrns.png', bits=4, transparency=bytes([0, 128, 255] + [255] * 13))\n"
        "im.convert('L').save(d + 'p_l.png')\n"
        "im.convert('L').save(d + 'p_ltrns.png', transparency=17)\n"
        "im.convert('LA').save(d + 'p_la.png')\n"
        "im.convert('RGB').save(d + 'p_rgb.png')\n"
        "im.convert('RGB').save(d + 'p_rgbtrns.png', transparency=(1, 2, 3))\n"
        "im.convert('L').convert('I').point(lambda v: v * 257).convert('I;16').save(d + 'p_l16.png')\n"
        "im.save(d + 'p_rgba.png')\n";
    kestrtest::writeWholeFile(folder.file("make.py"), Bytes(script, script + std::strlen(script)));
    // Fatal, because this single run makes all the files listed below; the names there must match
    // those in the script.
    ASSERT_EQ(kestrtest::runCommand(kestrtest::pythonWithPil() + " " + shellQuote(folder.file("make.py")) + " " +
                                    shellQuote(folder.path())),
              0);
    for (const char* name : {"p_1.png", "p_pal1.png", "p_pal2.png", "p_pal4.png", "p_pal8.png", "p_paltrns.png",
                             "p_l.png", "p_ltrns.png", "p_la.png", "p_rgb.png", "p_rgbtrns.png", "p_l16.png",
                             "p_rgba.png"})
      expectLike(loader, folder.file(name), 8, 8);
  }
  // ImageMagick for the 16-bit colour types, low-depth grey and interlacing; the header
  // says what was written.
  const std::string grey = folder.file("grey.png");
  make("grey.png", convert + " " + shellQuote(source) + " -colorspace gray " + shellQuote(grey));
  struct SCase {
    const char* name;
    // A reference is enough here: source belongs to the fixture and grey to this test, and both
    // outlive the table.
    const std::string& from;
    int colourType, depth;
    const char* extra;
  };
  const SCase cases[] = {
      {"im_rgb16.png", source, 2, 16, "-alpha off"}, {"im_rgba16.png", source, 6, 16, ""},
      {"im_la16.png", grey, 4, 16, ""},              {"im_l2.png", grey, 0, 2, "-alpha off"},
      {"im_l4.png", grey, 0, 4, "-alpha off"},       {"im_rgba8i.png", source, 6, 8, "-interlace PNG"},
  };
  for (const SCase& c : cases) {
    const std::string path = folder.file(c.name);
    make(c.name, convert + " " + shellQuote(c.from) + " " + c.extra + " -define png:color-type=" +
                     std::to_string(c.colourType) + " -define png:bit-depth=" + std::to_string(c.depth) + " -depth " +
                     std::to_string(c.depth) + " " + shellQuote(path));
    const Bytes file = kestrtest::readWholeFile(path);
    // Covers the two reads below. After the 8-byte signature, the chunk's length and type, and the
    // width and height, the depth is byte 24 and the colour type byte 25.
    ASSERT_GT(file.size(), 26u);
    // ImageMagick may pick a simpler layout that holds the same pixels; without this check the
    // case could pass while testing another colour type.
    EXPECT_EQ(file[25], c.colourType) << c.name;
    EXPECT_EQ(file[24], c.depth) << c.name;
    expectLike(loader, path, 8, 8);
  }
}

TEST_F(ImageCorpusTest, JPEG) {
  const std::string cjpeg = kestrtest::findProgram("cjpeg"), djpeg = kestrtest::findProgram("djpeg");
  if (cjpeg.empty() || djpeg.empty()) GTEST_SKIP() << "cjpeg and djpeg not installed";
  CImageLoaderJPG loader;
  const std::string ppm = folder.file("source.ppm");
  make("source.ppm", convert + " " + shellQuote(source) + " -alpha off " + shellQuote(ppm));
  // Between them these cover grey, progressive, restart markers, and full and halved chroma
  // resolution.
  for (const char* options : {"-quality 90", "-grayscale", "-progressive -quality 70", "-restart 1 -sample 1x1",
                              "-quality 50 -sample 2x2"}) {
    // Each round overwrites this file, so failures are told apart by the options printed with
    // them.
    const std::string path = folder.file("c.jpg");
    ASSERT_EQ(kestrtest::runCommand(cjpeg + " " + options + " " + shellQuote(ppm) + " > " + shellQuote(path)), 0);
    ImagePtr image = loadBytes(loader, kestrtest::readWholeFile(path), "c.jpg");
    ASSERT_TRUE(image) << options;
    EXPECT_EQ(image->getPixelFormat(), EPF_R8G8B8);
    // djpeg of the same libjpeg, without fancy upsampling, as RGB.
    const Bytes reference = kestrtest::captureCommand(djpeg + " -nosmooth -rgb -pnm " + shellQuote(path));
    // The rgb option makes djpeg write three channels for the grey file too, so one header fits
    // every round.
    const std::string header = "P6\n23 13\n255\n";
    ASSERT_GT(reference.size(), header.size());
    ASSERT_EQ(std::string(reference.begin(), reference.begin() + header.size()), header) << options;
    const Bytes pixels(reference.begin() + header.size(), reference.end());
    const unsigned char* data = static_cast<const unsigned char*>(image->getData());
    // Compares 23 * 13 * 3 = 897 bytes in one block, which relies on image rows of 69 bytes with
    // no padding between them.
    EXPECT_EQ(Bytes(data, data + pixels.size()), pixels) << options;
  }
}
