#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../base/alloc_count.h"
#include "base/bx_file.h"
#include "base/bx_log.h"
#include "script_fixture.h"
#include "support/RecordingRenderHandler.h"
#include "support/SwfWriter.h"
#include "support/TempDataFolder.h"
#include "swfcore/movie/bitmap_character.h"
#include "swfcore/movie/bitmap_loaders.h"
#include "swfcore/movie/movie_def_impl.h"
#include "swfcore/movie/tag_table.h"
#include "swfcore/movie/texture_substitution.h"

using namespace swfcore;
using kestrtest::RecordedBitmap;
using kestrtest::SwfBitWriter;
using kestrtest::SwfHeader;
using kestrtest::SwfLosslessBitmap;
using kestrtest::SwfTag;
using kestrtest::writeLosslessBitmap;
using kestrtest::writeSwfFile;
using Bytes = std::vector<unsigned char>;

namespace {

std::vector<std::string>& lines() {
  static std::vector<std::string> s_lines;
  return s_lines;
}
void capture_all(bool, const char* text) { lines().push_back(text); }

int count_lines(const std::string& text) {
  int n = 0;
  for (const std::string& line : lines()) n += line == text;
  return n;
}

bool any_line_starting(const std::string& prefix) {
  for (const std::string& line : lines())
    if (line.compare(0, prefix.size(), prefix) == 0) return true;
  return false;
}

const char* const k_jpeg_line = "swfcore is not linked to jpeglib -- can't load jpeg image data!\n";
const char* const k_jpeg3_line = "swfcore is not linked to jpeglib/zlib -- can't load jpeg/zipped image data!\n";

class BitmapTags : public scripttest::ScriptFixture {
 protected:
  void SetUp() override {
    ScriptFixture::SetUp();
    lines().clear();
    register_log_callback(&capture_all);
    ensure_loaders_registered();
  }
  void TearDown() override {
    clears_tag_loaders();
    ScriptFixture::TearDown();
  }
  smart_ptr<movie_def_impl> load(const std::vector<SwfTag>& tags, int create_bitmaps = 0, bool compressed = false) {
    bytes = writeSwfFile(SwfHeader{}, tags, compressed);
    smart_ptr<movie_def_impl> m(new (swf::MEMHINT_DEFAULT) movie_def_impl(p.get_ptr(), create_bitmaps, 1));
    m->read(new (swf::MEMHINT_DEFAULT) bx_file(bx_file::memory_buffer, static_cast<int>(bytes.size()), bytes.data()));
    return m;
  }
  // The tag and the file's header claim far more than the file holds (the header 2 GB);
  // the largest block asked for is counted from here.
  smart_ptr<movie_def_impl> load_forged(SwfTag tag) {
    tag.forgedLength = true;
    tag.length = 0x10000000;
    bytes = writeSwfFile(SwfHeader{}, {tag}, false);
    bytes[4] = bytes[5] = bytes[6] = 0xFF;
    bytes[7] = 0x7F;
    swfResetLargestAlloc();
    smart_ptr<movie_def_impl> m(new (swf::MEMHINT_DEFAULT) movie_def_impl(p.get_ptr(), 0, 1));
    m->read(new (swf::MEMHINT_DEFAULT) bx_file(bx_file::memory_buffer, static_cast<int>(bytes.size()), bytes.data()));
    return m;
  }
  // The recorded texture of the bitmap with the id; null when there is none.
  static RecordedBitmap* texture(movie_def_impl* m, int id) {
    bitmap_character_def* def = m->get_bitmap_character(id);
    return def ? static_cast<RecordedBitmap*>(def->get_bitmap_info()) : nullptr;
  }
  kestrtest::RecordingRenderHandler handler;
  kestrtest::InstalledRenderHandler installed{&handler};
  Bytes bytes;
};

SwfTag lossless(int type, const SwfLosslessBitmap& bitmap) { return {type, writeLosslessBitmap(bitmap)}; }

}  // namespace

TEST_F(BitmapTags, JpegTagsMakeEmptyBitmapsWithTheirLines) {
  for (int create_bitmaps : {0, 1}) {
    lines().clear();
    handler.calls.clear();
    smart_ptr<movie_def_impl> m = load({{8, {1, 2, 3, 4}},
                                        {6, {1, 0, 0xFF, 0xD8}},
                                        {21, {2, 0, 0xFF, 0xD8, 0xFF, 0xD9}},
                                        {35, {3, 0, 2, 0, 0, 0, 0xFF, 0xD8}},
                                        {1, {}},
                                        {0, {}}},
                                       create_bitmaps);
    for (int id : {1, 2, 3}) {
      ASSERT_NE(texture(m.get_ptr(), id), nullptr) << id;
      EXPECT_EQ(texture(m.get_ptr(), id)->get_width(), 2);  // the 2 x 2 empty texture
    }
    EXPECT_EQ(handler.calls, std::vector<std::string>(3, "create_bitmap_info_alpha"));
    EXPECT_EQ(count_lines(k_jpeg_line), create_bitmaps == 0 ? 2 : 0);
    EXPECT_EQ(count_lines(k_jpeg3_line), create_bitmaps == 0 ? 1 : 0);
  }
}

TEST_F(BitmapTags, ColourMappedPixelsTakeTheTableAndOutsideIndicesAreTransparentBlack) {
  // Width 3: each index row is padded to 4 bytes; index 2 is past the 2-entry table.
  SwfLosslessBitmap rgb{7, 3, 3, 2, 2, {10, 20, 30, 200, 100, 50, 0, 1, 1, 9, 1, 2, 0, 9}};
  SwfLosslessBitmap rgba{8, 3, 3, 1, 2, {10, 20, 30, 40, 200, 100, 50, 255, 1, 0, 7, 9}};
  for (bool compressed : {false, true}) {
    smart_ptr<movie_def_impl> m = load({lossless(20, rgb), lossless(36, rgba), {1, {}}, {0, {}}}, 0, compressed);
    ASSERT_NE(texture(m.get_ptr(), 7), nullptr);
    EXPECT_EQ(texture(m.get_ptr(), 7)->texels,
              (Bytes{10, 20, 30, 200, 100, 50, 200, 100, 50, 200, 100, 50, 0, 0, 0, 10, 20, 30}));
    ASSERT_NE(texture(m.get_ptr(), 8), nullptr);
    EXPECT_EQ(texture(m.get_ptr(), 8)->texels, (Bytes{200, 100, 50, 255, 10, 20, 30, 40, 0, 0, 0, 0}));
  }
  EXPECT_TRUE(lines().empty());
}

TEST_F(BitmapTags, SixteenBitPixelsUseTheFiveSixFiveLayout) {
  // Width 1: rows of 2 bytes padded to 4.
  SwfLosslessBitmap bitmap{1, 4, 1, 3, 0, {0xFF, 0xFF, 0, 0, 0x00, 0xF8, 0, 0, 0x1F, 0x07, 0, 0}};
  smart_ptr<movie_def_impl> m = load({lossless(20, bitmap), {1, {}}});
  EXPECT_EQ(texture(m.get_ptr(), 1)->texels, (Bytes{248, 252, 248, 248, 0, 0, 0, 224, 248}));
  bitmap.id = 2;
  m = load({lossless(36, bitmap), {1, {}}});
  EXPECT_EQ(texture(m.get_ptr(), 2)->texels, (Bytes{248, 252, 248, 255, 248, 0, 0, 255, 0, 224, 248, 255}));
}

TEST_F(BitmapTags, ThirtyTwoBitPixels) {
  const Bytes argb = {128, 64, 32, 0, 0, 10, 20, 30, 255, 1, 2, 3};
  smart_ptr<movie_def_impl> m = load({lossless(36, {1, 5, 3, 1, 0, argb}), lossless(20, {2, 5, 1, 3, 0, argb}),
                                      {1, {}}});
  // Premultiplied (A, R, G, B) to straight (R, G, B, A), truncated.
  EXPECT_EQ(texture(m.get_ptr(), 1)->texels, (Bytes{127, 63, 0, 128, 0, 0, 0, 0, 1, 2, 3, 255}));
  // The first byte of each pixel is ignored.
  EXPECT_EQ(texture(m.get_ptr(), 2)->texels, (Bytes{64, 32, 0, 10, 20, 30, 1, 2, 3}));
}

TEST_F(BitmapTags, MissingDataAndBitmapsNotWantedGiveEmptyBitmaps) {
  SwfBitWriter head;
  head.u16(4);
  head.u8(5);
  head.u16(30);
  head.u16(20);
  smart_ptr<movie_def_impl> m = load({{36, head.data()}, {1, {}}});
  EXPECT_EQ(texture(m.get_ptr(), 4)->get_width(), 30);
  EXPECT_EQ(texture(m.get_ptr(), 4)->get_height(), 20);
  EXPECT_EQ(handler.calls, std::vector<std::string>{"create_bitmap_info_alpha"});

  handler.calls.clear();
  m = load({lossless(36, {5, 5, 1, 1, 0, {255, 1, 2, 3}}), {1, {}}}, 1);
  EXPECT_EQ(texture(m.get_ptr(), 5)->get_width(), 2);
  EXPECT_EQ(handler.calls, std::vector<std::string>{"create_bitmap_info_alpha"});
}

TEST_F(BitmapTags, SizesTheTagCannotHoldAreRefusedBeforeAllocating) {
  // 65535 x 65535 x 4 overflows an int; 2000 x 2000 x 4 cannot inflate from a few bytes.
  struct Case {
    int type, format, width, height;
  } cases[] = {{36, 5, 65535, 65535}, {20, 5, 2000, 2000}, {20, 4, 5000, 5000}, {36, 3, 9000, 9000}};
  for (const Case& c : cases) {
    lines().clear();
    handler.calls.clear();
    smart_ptr<movie_def_impl> m = load({lossless(c.type, {3, c.format, c.width, c.height, 2, {1, 2, 3, 4, 5, 6, 7, 8}}),
                                        lossless(20, {9, 5, 1, 1, 0, {0, 1, 2, 3}}),
                                        {1, {}}});
    ASSERT_NE(texture(m.get_ptr(), 3), nullptr) << c.width;
    EXPECT_EQ(texture(m.get_ptr(), 3)->get_width(), c.width);
    EXPECT_TRUE(any_line_starting("define_bits_lossless_2_loader: bitmap 3 ")) << c.width;
    // Only the later, sound bitmap made an image texture.
    EXPECT_EQ(handler.calls, (std::vector<std::string>{"create_bitmap_info_alpha", "create_bitmap_info_rgb"}));
    EXPECT_EQ(texture(m.get_ptr(), 9)->texels, (Bytes{1, 2, 3}));
  }
}

TEST_F(BitmapTags, BitmapsLargerThanAMovieBitmapCanBeAreRefusedWhateverTheTagDeclares) {
  // The tag declares far more bytes than the file holds, and the header agrees, so its length
  // alone would let it claim any size: only the bitmap limit (8191 a side, 16,777,215 pixels)
  // keeps these few bytes from allocating the image.
  struct Case {
    int width, height;
    bool refused;
  } cases[] = {{8192, 1, true}, {1, 8192, true}, {4096, 4096, true}, {8191, 1, false}, {1, 8191, false}};
  for (const Case& c : cases) {
    lines().clear();
    handler.calls.clear();
    smart_ptr<movie_def_impl> m = load_forged(lossless(36, {3, 5, c.width, c.height, 0, {1, 2, 3, 4}}));
    ASSERT_NE(texture(m.get_ptr(), 3), nullptr) << c.width << "x" << c.height;
    EXPECT_EQ(texture(m.get_ptr(), 3)->get_width(), c.width);
    EXPECT_EQ(any_line_starting("define_bits_lossless_2_loader: bitmap 3 (" + std::to_string(c.width) + "x" +
                                std::to_string(c.height) + ") is larger than a movie bitmap can be"),
              c.refused)
        << c.width << "x" << c.height;
    EXPECT_EQ(handler.calls, std::vector<std::string>{c.refused ? "create_bitmap_info_alpha" : "create_bitmap_info_rgba"})
        << c.width << "x" << c.height;
  }
}

namespace {

Bytes repeated(const Bytes& block, int times) {
  Bytes out;
  for (int i = 0; i < times; ++i) out.insert(out.end(), block.begin(), block.end());
  return out;
}

}  // namespace

TEST_F(BitmapTags, LargeImagesDecodeAsSmallOnesDo) {
  // Above 64 KiB the data is taken as it arrives before the image is allocated: the pixels
  // are those the same blocks give in a small image.
  const int rows = 8000;
  const Bytes argb = {128, 64, 32, 0, 0, 10, 20, 30, 255, 1, 2, 3};
  Bytes mapped = {10, 20, 30, 200, 100, 50};  // two entries, then rows of 15 indices padded to 16
  Bytes row = repeated(Bytes{0, 1, 1}, 5);
  row.push_back(9);
  row = repeated(row, rows);
  mapped.insert(mapped.end(), row.begin(), row.end());
  for (bool compressed : {false, true}) {
    smart_ptr<movie_def_impl> m = load({lossless(36, {1, 5, 3, rows, 0, repeated(argb, rows)}),
                                        lossless(20, {2, 5, 3, rows, 0, repeated(argb, rows)}),
                                        lossless(20, {3, 3, 15, rows, 2, mapped}),
                                        {1, {}}},
                                       0, compressed);
    EXPECT_EQ(texture(m.get_ptr(), 1)->texels, repeated(Bytes{127, 63, 0, 128, 0, 0, 0, 0, 1, 2, 3, 255}, rows));
    EXPECT_EQ(texture(m.get_ptr(), 2)->texels, repeated(Bytes{64, 32, 0, 10, 20, 30, 1, 2, 3}, rows));
    EXPECT_EQ(texture(m.get_ptr(), 3)->texels, repeated(Bytes{10, 20, 30, 200, 100, 50, 200, 100, 50}, 5 * rows));
  }
  EXPECT_TRUE(lines().empty()) << lines().front();
}

TEST_F(BitmapTags, PixelsThatCannotArriveAreNeverAllocated) {
  // Tags and a header that claim far more than the file holds: an unknown format reads no
  // pixels, and a large image whose data falls short is empty, of the declared size.
  struct Case {
    int type, format, width, height;
    std::string line;
  } cases[] = {
      {36, 7, 4000, 4000, "define_bits_lossless_2_loader: bitmap 3 (4000x4000) has format 7, which holds no pixels"},
      {20, 0, 300, 200, "define_bits_lossless_2_loader: bitmap 3 (300x200) has format 0, which holds no pixels"},
      {36, 5, 4000, 4000, "define_bits_lossless_2_loader: bitmap 3 holds 4 of its 64000000 bytes of pixel data"},
      {20, 4, 300, 300, "define_bits_lossless_2_loader: bitmap 3 holds 4 of its 180000 bytes of pixel data"},
  };
  for (const Case& c : cases) {
    lines().clear();
    handler.calls.clear();
    smart_ptr<movie_def_impl> m = load_forged(lossless(c.type, {3, c.format, c.width, c.height, 0, {1, 2, 3, 4}}));
    ASSERT_NE(texture(m.get_ptr(), 3), nullptr) << c.line;
    EXPECT_EQ(texture(m.get_ptr(), 3)->get_width(), c.width);
    EXPECT_EQ(texture(m.get_ptr(), 3)->get_height(), c.height);
    EXPECT_TRUE(any_line_starting(c.line)) << c.line;
    EXPECT_EQ(handler.calls, std::vector<std::string>{"create_bitmap_info_alpha"}) << c.line;
    EXPECT_LT(swfLargestAlloc(), 1u << 20) << c.line;
  }
}

TEST_F(BitmapTags, ADamagedStreamStopsInflatingAndTheNextTagStillLoads) {
  Bytes body = writeLosslessBitmap({1, 5, 2, 1, 0, {0, 1, 2, 3, 0, 4, 5, 6}});
  body[7 + 1] ^= 0x01;  // the zlib head's check fails
  Bytes junk(4000, 0xFF);
  body.insert(body.end(), junk.begin(), junk.end());
  smart_ptr<movie_def_impl> m = load({{20, body}, lossless(20, {2, 5, 1, 1, 0, {0, 7, 8, 9}}), {1, {}}});
  int errors = 0;
  for (const std::string& line : lines()) errors += line.compare(0, 35, "error: inflate_wrapper() inflate() ") == 0;
  EXPECT_EQ(errors, 1);  // one error, then no more of the tag is read
  EXPECT_EQ(texture(m.get_ptr(), 1)->texels, Bytes(6, 0));
  EXPECT_EQ(texture(m.get_ptr(), 2)->texels, (Bytes{7, 8, 9}));
}

TEST_F(BitmapTags, InflateWrapperReadsExactlyTheStream) {
  Bytes data = kestrtest::zlibCompress(Bytes{5, 6, 7, 8});
  const int stream_bytes = static_cast<int>(data.size());
  data.push_back(0xAB);
  bx_file file(bx_file::memory_buffer, static_cast<int>(data.size()), data.data());
  unsigned char out[4] = {};
  EXPECT_TRUE(inflate_wrapper(&file, out, 4));
  EXPECT_EQ(Bytes(out, out + 4), (Bytes{5, 6, 7, 8}));
  EXPECT_EQ(file.get_position(), stream_bytes);
  // A stream cut short ends with the input, unfinished.
  bx_file cut(bx_file::memory_buffer, stream_bytes - 3, data.data());
  EXPECT_FALSE(inflate_wrapper(&cut, out, 4));
}

namespace {

std::vector<std::string>& asked() {
  static std::vector<std::string> s_asked;
  return s_asked;
}
int s_texture_token;
strova::video::ITexture* game_textures(const char* name, int width, int height) {
  asked().push_back(std::string(name) + " " + std::to_string(width) + "x" + std::to_string(height));
  if (std::string(name) != "known") return nullptr;
  return reinterpret_cast<strova::video::ITexture*>(&s_texture_token);  // never dereferenced
}

}  // namespace

TEST_F(BitmapTags, ExportedBitmapsTakeTheGameTextureForTheirName) {
  register_texture_loader_callback(&game_textures);
  asked().clear();
  SwfBitWriter exports;
  exports.u16(2);
  exports.u16(1);
  exports.text("known");
  exports.u16(2);
  exports.text("other");
  smart_ptr<movie_def_impl> m = load({{21, {1, 0, 0xFF, 0xD8}}, lossless(20, {2, 5, 3, 2, 0, Bytes(24, 1)}),
                                      {56, exports.data()}, {1, {}}});
  register_texture_loader_callback(nullptr);
  EXPECT_EQ(asked(), (std::vector<std::string>{"known 2x2", "other 3x2"}));
  EXPECT_EQ(texture(m.get_ptr(), 1)->texture, reinterpret_cast<strova::video::ITexture*>(&s_texture_token));
  EXPECT_EQ(texture(m.get_ptr(), 2)->texture, nullptr);
}

TEST_F(BitmapTags, ABitmapInsideASpriteIsRefusedAndFreed) {
  Bytes bitmap = writeLosslessBitmap({3, 5, 1, 1, 0, {0, 1, 2, 3}});
  SwfBitWriter sprite;
  sprite.u16(2);
  sprite.u16(1);
  sprite.bytes(kestrtest::tagHeader(20, static_cast<int>(bitmap.size())));
  sprite.bytes(bitmap);
  sprite.bytes(kestrtest::tagHeader(1, 0));
  sprite.bytes(kestrtest::tagHeader(0, 0));
  smart_ptr<movie_def_impl> m = load({{39, sprite.data()}, {1, {}}});
  EXPECT_EQ(m->get_bitmap_character(3), nullptr);
  EXPECT_EQ(count_lines("add_bc appears in sprite tags!\n"), 1);  // LeakSanitizer checks the rest
}

TEST_F(BitmapTags, NativeImagesCarryTheirFileStoredOrDeflated) {
  // A real PNG from ImageMagick; the bitmap hands its exact bytes to the render front end.
  kestrtest::TempDataFolder folder;
  ASSERT_EQ(kestrtest::runCommand("convert -size 3x2 xc:'#336699' '" + folder.file("a.png") + "'"), 0);
  const Bytes png = folder.read("a.png");
  ASSERT_GT(png.size(), 8u);
  ASSERT_EQ(Bytes(png.begin(), png.begin() + 4), (Bytes{0x89, 'P', 'N', 'G'}));
  for (bool compressed : {false, true}) {
    for (int create_bitmaps : {0, 1}) {
      lines().clear();
      handler.calls.clear();
      Bytes stored = kestrtest::writeNativeImage(4, 30, 20, compressed, png);
      // Bytes after the file belong to no one: exactly size bytes are taken.
      stored.insert(stored.end(), {0xEE, 0xEE, 0xEE});
      smart_ptr<movie_def_impl> m =
          load({{200, stored}, lossless(20, {5, 5, 1, 1, 0, {0, 7, 8, 9}}), {1, {}}}, create_bitmaps);
      ASSERT_NE(texture(m.get_ptr(), 4), nullptr) << compressed;
      EXPECT_EQ(texture(m.get_ptr(), 4)->texels, png) << compressed;
      EXPECT_EQ(texture(m.get_ptr(), 4)->get_width(), 30);
      EXPECT_EQ(texture(m.get_ptr(), 4)->get_height(), 20);
      EXPECT_EQ(handler.calls.front(), "create_bitmap_info_native");
      ASSERT_NE(texture(m.get_ptr(), 5), nullptr);  // the next tag loads
      EXPECT_TRUE(lines().empty()) << lines().front();
    }
  }
}

TEST_F(BitmapTags, NativeImagesThatDoNotHoldTheirFileAreEmpty) {
  const Bytes file(5000, 0x42);
  Bytes deflated = kestrtest::writeNativeImage(1, 8, 8, true, file);
  Bytes damaged = deflated;
  damaged[11 + 1] ^= 0x01;  // the zlib head's check fails
  Bytes cut = deflated;
  cut.resize(cut.size() - 6);  // the stream ends before its last bytes
  Bytes oversized = kestrtest::writeNativeImage(1, 8, 8, false, Bytes(10, 1));
  oversized[7] = 11;  // stored: 11 bytes declared, 10 there
  struct Case {
    Bytes body;
    const char* line;
  } cases[] = {{damaged, "error: inflate_wrapper() inflate() returned"},
               {cut, "define_native_image_loader: image 1 holds "},
               {oversized, "define_native_image_loader: image 1 of 11 bytes does not fit its tag"}};
  for (const Case& c : cases) {
    lines().clear();
    handler.calls.clear();
    smart_ptr<movie_def_impl> m = load({{200, c.body}, lossless(20, {5, 5, 1, 1, 0, {0, 7, 8, 9}}), {1, {}}});
    ASSERT_NE(texture(m.get_ptr(), 1), nullptr) << c.line;
    EXPECT_EQ(texture(m.get_ptr(), 1)->get_width(), 8);
    EXPECT_EQ(handler.calls.front(), "create_bitmap_info_alpha") << c.line;  // the empty bitmap
    EXPECT_TRUE(any_line_starting(c.line)) << c.line;
    EXPECT_EQ(texture(m.get_ptr(), 5)->texels, (Bytes{7, 8, 9}));
  }
}

TEST_F(BitmapTags, ANativeImageDeclaringMoreThanTheFileHoldsNeverAllocatesIt) {
  // A 90 MB file announced by a tag and a header that both claim far more than is there: the
  // loader reads what arrives and gives up when the input is spent.
  SwfTag tag{200, kestrtest::writeNativeImage(2, 16, 16, false, Bytes(100, 3))};
  const uint32_t declared = 90u << 20;
  for (int i = 0; i < 4; ++i) tag.body[7 + i] = static_cast<unsigned char>(declared >> (8 * i));
  smart_ptr<movie_def_impl> m = load_forged(tag);
  ASSERT_NE(texture(m.get_ptr(), 2), nullptr);
  EXPECT_TRUE(any_line_starting("define_native_image_loader: image 2 holds 100 of its 94371840 bytes"));
  EXPECT_LT(swfLargestAlloc(), 1u << 20);
}

namespace {

// Pillow makes each image and says what its pixels are: a palette image with an RGB and
// with an RGBA table (5 wide, so index rows are padded), an RGB image and an RGBA image with
// alpha from 0 to 255, premultiplied by Pillow itself. For each it writes the data the tag
// inflates to (<name>.data) and the pixels Pillow reads back (<name>.pixels).
const char* const k_pillow_images = R"PY(
import sys
from PIL import Image
out = sys.argv[1]
w, h = 5, 3
def save(name, data, pixels):
    open(out + name + ".data", "wb").write(bytes(data))
    open(out + name + ".pixels", "wb").write(bytes(pixels))
indices = [(x * 7 + y * 3) % 6 for y in range(h) for x in range(w)]
def rows(values):
    pitch = (w + 3) & ~3
    data = []
    for y in range(h):
        row = values[y * w:(y + 1) * w]
        data += row + [0] * (pitch - w)
    return data
rgb_table = [10, 20, 30, 250, 0, 5, 0, 255, 0, 64, 64, 64, 1, 2, 3, 200, 150, 100]
p = Image.new("P", (w, h))
p.putpalette(rgb_table)
p.putdata(indices)
save("mapped_rgb", rgb_table + rows(indices), p.convert("RGB").tobytes())
rgba_table = [10, 20, 30, 255, 250, 0, 5, 128, 0, 255, 0, 0, 64, 64, 64, 64, 1, 2, 3, 4, 200, 150, 100, 255]
pa = Image.new("P", (w, h))
pa.putpalette(rgba_table, "RGBA")
pa.putdata(indices)
save("mapped_rgba", rgba_table + rows(indices), pa.convert("RGBA").tobytes())
rgb = Image.new("RGB", (w, h))
rgb.putdata([(x * 50, y * 90, 255 - x * 40) for y in range(h) for x in range(w)])
save("rgb", [v for px in rgb.getdata() for v in (0xFF,) + px], rgb.tobytes())
straight = Image.new("RGBA", (w, h))
alphas = [0, 1, 2, 17, 64, 127, 128, 129, 200, 254, 255, 255, 90, 3, 250]
straight.putdata([(255 - i * 13, i * 17, 99, a) for i, a in enumerate(alphas)])
pre = straight.convert("RGBa")
save("premultiplied", [v for (r, g, b, a) in pre.getdata() for v in (a, r, g, b)],
     pre.convert("RGBA").tobytes())
)PY";

bool pillow_available() { return std::system("/usr/bin/python3 -c 'import PIL' 2>/dev/null") == 0; }

}  // namespace

TEST_F(BitmapTags, PillowImagesDecodeToPillowsPixels) {
  if (!pillow_available()) GTEST_SKIP() << "python3-pil is not installed";
  kestrtest::TempDataFolder folder;
  folder.write("images.py", std::string(k_pillow_images));
  ASSERT_EQ(kestrtest::runCommand("/usr/bin/python3 '" + folder.file("images.py") + "' '" + folder.path() + "'"), 0);
  struct Case {
    const char* name;
    int type, format, entries;
  } cases[] = {{"mapped_rgb", 20, 3, 6}, {"mapped_rgba", 36, 3, 6}, {"rgb", 20, 5, 0}, {"premultiplied", 36, 5, 0}};
  for (const Case& c : cases) {
    const Bytes data = folder.read(std::string(c.name) + ".data");
    const Bytes pixels = folder.read(std::string(c.name) + ".pixels");
    ASSERT_FALSE(pixels.empty()) << c.name;
    smart_ptr<movie_def_impl> m = load({lossless(c.type, {1, c.format, 5, 3, c.entries, data}), {1, {}}});
    ASSERT_NE(texture(m.get_ptr(), 1), nullptr) << c.name;
    EXPECT_EQ(texture(m.get_ptr(), 1)->texels, pixels) << c.name;
  }
  EXPECT_TRUE(lines().empty());
}
