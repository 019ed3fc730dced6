// The glyph record: its defaults, copies sharing the image, arrays releasing the images of
// the glyphs they drop; and the packed copy of 4-byte pixel rectangles.
#include <gtest/gtest.h>

#include <vector>

#include "base/array.h"
#include "swfcore/text/bitmap_font_entity.h"
#include "swfcore/text/glyph.h"
#include "swfcore/text/text_fixture.h"

namespace swfcore {
namespace {

class GlyphTest : public texttest::TextFixture {};

TEST_F(GlyphTest, DefaultsCopiesAndArraysThatShrink) {
  glyph g;
  EXPECT_EQ(512.0f, g.m_advance);
  EXPECT_EQ(-1, g.m_index);
  EXPECT_EQ(nullptr, g.m_bitmap.get_ptr());
  EXPECT_EQ(0, g.m_kind);
  EXPECT_EQ(0, g.m_size);
  EXPECT_EQ(0, g.m_code);
  EXPECT_EQ(nullptr, g.m_entity);

  smart_ptr<bitmap_info> image(new (swf::MEMHINT_DEFAULT) kestrtest::RecordedBitmap(4, 4));
  g.m_bitmap = image;
  glyph copy = g;
  EXPECT_EQ(image.get_ptr(), copy.m_bitmap.get_ptr());
  EXPECT_EQ(3, image->get_ref_count());

  array<glyph> glyphs;
  glyphs.resize(3);
  EXPECT_EQ(512.0f, glyphs[2].m_advance);
  EXPECT_EQ(-1, glyphs[1].m_index);
  glyphs[1] = g;
  glyphs[2] = g;
  EXPECT_EQ(5, image->get_ref_count());
  glyphs.resize(1);
  EXPECT_EQ(3, image->get_ref_count());
}

TEST_F(GlyphTest, CopyArgbCopiesARectangleIntoPackedRows) {
  std::vector<unsigned char> source(5 * 4 * 3);  // 5 pixels wide, 3 rows
  for (size_t i = 0; i < source.size(); ++i) source[i] = static_cast<unsigned char>(i);
  std::vector<unsigned char> out(2 * 4 * 2, 0xEE);
  bitmap_font_entity::copy_argb(source.data(), 1, 1, 20, out.data(), 8, 2);
  const std::vector<unsigned char> want = {24, 25, 26, 27, 28, 29, 30, 31, 44, 45, 46, 47, 48, 49, 50, 51};
  EXPECT_EQ(want, out);
}

}  // namespace
}  // namespace swfcore
