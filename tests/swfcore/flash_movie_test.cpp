// Whole movies through the engine render handler on Mesa: movies written tag by tag (lossless
// and PNG bitmaps, shapes with solid, gradient and bitmap fills and lines, placed under
// matrices and colour transforms) are played by the stage and drawn in the device's frame
// loop, then read back and compared with cairo's rendering of the same scene. Clip-depth
// masks from the display list, a mask drawn into a target bitmap and the bitmaps after a
// context loss follow.
#include <gtest/gtest.h>

#include <GLES2/gl2.h>
#include <cairo.h>
#include <unistd.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "base/bx_file.h"
#include "handler_gl_fixture.h"
#include "video/texture/CTextureManager.h"
#include "support/RecordingRenderHandler.h"
#include "support/SwfShapeWriter.h"
#include "support/SwfWriter.h"
#include "swfcore/movie/bitmap_character.h"
#include "swfcore/as/builtin_methods.h"
#include "swfcore/as/event_id.h"
#include "swfcore/movie/character_def.h"
#include "swfcore/movie/movie_def_impl.h"
#include "swfcore/as/player.h"
#include "swfcore/render/render_handler_strova.h"
#include "swfcore/display/root.h"
#include "swfcore/standard_member.h"
#include "swfcore/tag_loaders.h"
#include "swfcore/movie/tag_table.h"

namespace swfcore {
namespace {

using namespace kestrtest;
using strova::video::test::rgba;

const int Twips = 20;

// A pixel rectangle of the scene: what covers it decides which pixels lie off the edges.
struct Area {
  int x0, y0, x1, y1;
};

SwfPlacement place(int depth, int id, float sx, float sy, int px, int py) {
  SwfPlacement p;
  p.depth = depth;
  p.characterId = id;
  p.hasMatrix = true;
  p.matrix.hasScale = sx != 1 || sy != 1;
  p.matrix.scaleX = static_cast<int32_t>(sx * 65536);
  p.matrix.scaleY = static_cast<int32_t>(sy * 65536);
  p.matrix.translateX = px * Twips;
  p.matrix.translateY = py * Twips;
  return p;
}

// A rectangle of w x h pixels at the origin, filled with fill style 1.
SwfShape rectangle(int w, int h, const SwfFillStyle& fill) {
  SwfShape s;
  s.tagType = 32;
  s.bounds = {0, w * Twips, 0, h * Twips};
  s.fills = {fill};
  s.moveTo(0, 0).fill0(1).lineTo(w * Twips, 0).lineTo(w * Twips, h * Twips).lineTo(0, h * Twips).lineTo(0, 0);
  return s;
}

cairo_status_t append_bytes(void* closure, const unsigned char* data, unsigned int length) {
  static_cast<std::vector<unsigned char>*>(closure)->insert(static_cast<std::vector<unsigned char>*>(closure)->end(),
                                                            data, data + length);
  return CAIRO_STATUS_SUCCESS;
}

// Pixels of the read-back screen and the colours they must have.
struct PixelRow {
  int x, y;
  uint32_t colour;
};

// An opaque cairo image of the colours (0xRRGGBB), row by row.
cairo_surface_t* image_of(int w, int h, const std::vector<uint32_t>& colours) {
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h);
  cairo_surface_flush(s);
  unsigned char* data = cairo_image_surface_get_data(s);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      reinterpret_cast<uint32_t*>(data + y * cairo_image_surface_get_stride(s))[x] = 0xff000000u | colours[y * w + x];
  cairo_surface_mark_dirty(s);
  return s;
}

class FlashMovieTest : public test::HandlerGLFixture {
 protected:
  static void expectPixels(const std::vector<uint8_t>& screen, const std::vector<PixelRow>& rows) {
    for (const PixelRow& r : rows) {
      const uint32_t got = pixel(screen, Width, r.x, r.y);
      EXPECT_EQ(r.colour, got) << r.x << "," << r.y << " " << std::hex << got;
    }
  }
  void SetUp() override {
    HandlerGLFixture::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    m_installed.reset(new InstalledRenderHandler(m_handler.get()));
    standard_method_map_init();
    ensure_loaders_registered();
    m_player = new (swf::MEMHINT_DEFAULT) player(nullptr);
  }
  void TearDown() override {
    if (m_stage && m_stage->get_root_movie()) m_stage->get_root_movie()->clear_display_objects();
    m_stage = nullptr;
    m_movie = nullptr;
    m_player = nullptr;
    clears_tag_loaders();
    clear_standard_method_map();
    clear_standard_fnames();
    clear_standard_property_map();
    m_installed.reset();
    HandlerGLFixture::TearDown();
  }

  // The movie of the tags over the whole screen (one pixel 20 twips), its stage framed on
  // the viewport; bitmaps are placeable characters of their own.
  void load(std::vector<SwfTag> tags) {
    tags.push_back({1, {}});
    tags.push_back({0, {}});
    SwfHeader header;
    header.frame = {0, Width * Twips, 0, Height * Twips};
    header.frameCount = 1;
    m_bytes = writeSwfFile(header, tags, false);
    m_movie = new (swf::MEMHINT_DEFAULT) movie_def_impl(m_player.get_ptr(), 0, 1);
    m_movie->read(new (swf::MEMHINT_DEFAULT) bx_file(bx_file::memory_buffer, static_cast<int>(m_bytes.size()),
                                                     m_bytes.data()));
    for (auto it = m_movie->m_bitmap_characters.begin(); !it.at_end(); ++it)
      m_movie->add_character(it->first, static_cast<character_def*>(it->second.get_ptr()));
    m_stage = m_movie->create_instance();
    ASSERT_TRUE(m_stage);
    m_stage->set_display_viewport(0, 0, Width, Height);
    m_stage->set_display_bounds(0, 0, Width, Height, root::SCALE_FIT);
  }
  // One pass of the device's frame loop: the stage advances and draws between the scene's
  // begin and end; no GL error stands after it.
  std::vector<uint8_t> frame() {
    EXPECT_TRUE(m_device->run());
    driver()->beginScene();
    driver()->clearBuffers(3);
    m_stage->advance(1.0f / 12, false);
    m_stage->display();
    driver()->endScene();
    EXPECT_EQ(static_cast<GLenum>(GL_NO_ERROR), glGetError());
    return readScreen();
  }

  std::unique_ptr<InstalledRenderHandler> m_installed;
  smart_ptr<player> m_player;
  std::vector<unsigned char> m_bytes;
  smart_ptr<movie_def_impl> m_movie;
  smart_ptr<root> m_stage;
};

// The scene's pieces: a 4 x 2 lossless bitmap (its green halved by the colour transform) and
// a 2 x 2 PNG, both four times enlarged; a solid square under a multiply-and-add colour
// transform; a linear gradient; the lossless bitmap as a clipped bitmap fill turned a quarter;
// a 3-pixel line.
const std::vector<uint32_t> LosslessColours = {0xff0000, 0x00ff00, 0x0000ff, 0xffffff,
                                               0x808000, 0x008080, 0x800080, 0x404040};
const std::vector<uint32_t> PngColours = {0xff8000, 0x0080ff, 0x80ff00, 0xff0080};

std::vector<SwfTag> scene_tags() {
  std::vector<SwfTag> tags;
  SwfLosslessBitmap lossless;
  lossless.id = 1;
  lossless.width = 4;
  lossless.height = 2;
  for (uint32_t c : LosslessColours) lossless.data.insert(lossless.data.end(), {255, uint8_t(c >> 16), uint8_t(c >> 8), uint8_t(c)});
  tags.push_back({36, writeLosslessBitmap(lossless)});

  cairo_surface_t* png = image_of(2, 2, PngColours);
  std::vector<unsigned char> file;
  cairo_surface_write_to_png_stream(png, &append_bytes, &file);
  cairo_surface_destroy(png);
  tags.push_back({200, writeNativeImage(2, 2, 2, false, file)});

  tags.push_back({32, rectangle(8, 8, solidFill(200, 40, 40)).tagBody(10)});
  SwfFillStyle gradient;
  gradient.type = 0x10;
  gradient.matrix.hasScale = true;
  gradient.matrix.scaleX = gradient.matrix.scaleY = 20 * Twips * 65536 / 32768;  // the 32768-twip square on 20 px
  gradient.matrix.translateX = 10 * Twips;
  gradient.matrix.translateY = 4 * Twips;
  gradient.records = {{0, {0, 0, 0, 255}}, {255, {255, 128, 0, 255}}};
  tags.push_back({32, rectangle(20, 8, gradient).tagBody(11)});
  SwfFillStyle bitmap;
  bitmap.type = 0x41;
  bitmap.bitmapId = 1;
  bitmap.matrix.hasScale = true;
  bitmap.matrix.scaleX = bitmap.matrix.scaleY = 4 * Twips * 65536;  // a texel on 4 x 4 pixels
  tags.push_back({32, rectangle(16, 8, bitmap).tagBody(12)});
  SwfShape line;
  line.tagType = 32;
  line.bounds = {0, 18 * Twips, -2 * Twips, 2 * Twips};
  line.lines = {solidLine(3 * Twips, 0, 255, 255)};
  line.moveTo(0, 0).line(1).lineTo(18 * Twips, 0);
  tags.push_back({32, line.tagBody(13)});

  SwfPlacement a = place(1, 1, 4, 4, 2, 2);
  a.hasCxform = true;
  a.cxform.hasMultiply = true;
  a.cxform.multiply[1] = 128;
  tags.push_back({26, writePlacement(a)});
  tags.push_back({26, writePlacement(place(2, 2, 4, 4, 22, 2))});
  SwfPlacement c = place(3, 10, 1, 1, 34, 2);
  c.hasCxform = true;
  c.cxform.hasMultiply = c.cxform.hasAdd = true;
  c.cxform.multiply[0] = 128;
  c.cxform.add[2] = 100;
  tags.push_back({26, writePlacement(c)});
  tags.push_back({26, writePlacement(place(4, 11, 1, 1, 2, 12))});
  SwfPlacement e = place(5, 12, 1, 1, 32, 12);  // a quarter turn: (x, y) to (32 px - y, 12 px + x)
  e.matrix.hasScale = e.matrix.hasRotate = true;
  e.matrix.scaleX = e.matrix.scaleY = 0;
  e.matrix.rotateSkew0 = 65536;
  e.matrix.rotateSkew1 = -65536;
  tags.push_back({26, writePlacement(e)});
  SwfPlacement l = place(6, 13, 1, 1, 44, 16);
  l.matrix.translateY = 33 * Twips / 2;  // the line's centre on the middle of row 16
  tags.push_back({26, writePlacement(l)});
  return tags;
}

// The same scene drawn by cairo, the colour transforms applied to the source colours.
std::vector<uint32_t> cairo_scene(std::vector<Area>* areas) {
  cairo_surface_t* screen = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 64, 32);
  cairo_t* cr = cairo_create(screen);
  cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
  cairo_set_source_rgb(cr, 0, 0, 0);
  cairo_paint(cr);
  const auto picture = [&](cairo_surface_t* image, int x, int y, int w, int h, bool turned) {
    cairo_save(cr);
    cairo_translate(cr, x, y);
    if (turned) cairo_rotate(cr, M_PI / 2);
    cairo_scale(cr, 4, 4);
    cairo_set_source_surface(cr, image, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_BILINEAR);
    cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
    cairo_rectangle(cr, 0, 0, w, h);
    cairo_fill(cr);
    cairo_restore(cr);
    areas->push_back(turned ? Area{x - h * 4, y, x, y + w * 4} : Area{x, y, x + w * 4, y + h * 4});
  };
  std::vector<uint32_t> halved = LosslessColours;
  for (uint32_t& c : halved) c = (c & 0xff00ff) | ((((c >> 8) & 255) * 128 / 255) << 8);
  cairo_surface_t* lossless = image_of(4, 2, halved);
  cairo_surface_t* lossless_plain = image_of(4, 2, LosslessColours);
  cairo_surface_t* png = image_of(2, 2, PngColours);
  picture(lossless, 2, 2, 4, 2, false);
  picture(png, 22, 2, 2, 2, false);
  cairo_set_source_rgb(cr, (200 * 128 / 256) / 255.0, 40 / 255.0, (40 + 100) / 255.0);
  cairo_rectangle(cr, 34, 2, 8, 8);
  cairo_fill(cr);
  areas->push_back({34, 2, 42, 10});
  cairo_pattern_t* gradient = cairo_pattern_create_linear(2, 0, 22, 0);
  cairo_pattern_add_color_stop_rgb(gradient, 0, 0, 0, 0);
  cairo_pattern_add_color_stop_rgb(gradient, 1, 1, 128 / 255.0, 0);
  cairo_set_source(cr, gradient);
  cairo_rectangle(cr, 2, 12, 20, 8);
  cairo_fill(cr);
  cairo_pattern_destroy(gradient);
  areas->push_back({2, 12, 22, 20});
  picture(lossless_plain, 32, 12, 4, 2, true);
  cairo_set_source_rgb(cr, 0, 1, 1);
  cairo_set_line_width(cr, 3);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
  cairo_move_to(cr, 44, 16.5);
  cairo_line_to(cr, 62, 16.5);
  cairo_stroke(cr);
  areas->push_back({44, 15, 62, 18});
  cairo_surface_flush(screen);
  std::vector<uint32_t> out(64 * 32);
  const unsigned char* data = cairo_image_surface_get_data(screen);
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 64; ++x) {
      const uint32_t c = reinterpret_cast<const uint32_t*>(data + y * cairo_image_surface_get_stride(screen))[x];
      out[y * 64 + x] = rgba((c >> 16) & 255, (c >> 8) & 255, c & 255, 255);
    }
  cairo_surface_destroy(lossless);
  cairo_surface_destroy(lossless_plain);
  cairo_surface_destroy(png);
  cairo_destroy(cr);
  cairo_surface_destroy(screen);
  return out;
}

// The area covering a pixel (0 none, else its index + 1).
int area_at(const std::vector<Area>& areas, int x, int y) {
  int found = 0;
  for (size_t i = 0; i < areas.size(); ++i)
    if (areas[i].x0 <= x && x < areas[i].x1 && areas[i].y0 <= y && y < areas[i].y1) found = static_cast<int>(i + 1);
  return found;
}

TEST_F(FlashMovieTest, APlayedMovieMatchesCairosRenderingOfTheSameScene) {
  load(scene_tags());
  ASSERT_TRUE(m_movie->get_bitmap_character(2));  // the PNG tag was read
  const std::vector<uint8_t> screen = frame();
  std::vector<Area> areas;
  const std::vector<uint32_t> want = cairo_scene(&areas);
  int compared = 0, wrong = 0;
  for (int y = 1; y < Height - 1; ++y)
    for (int x = 1; x < Width - 1; ++x) {
      const int a = area_at(areas, x, y);
      bool inside = true;
      for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) inside = inside && area_at(areas, x + dx, y + dy) == a;
      if (!inside) continue;
      ++compared;
      const uint32_t got = pixel(screen, Width, x, y);
      if (!near(got, want[y * Width + x], 2) && ++wrong <= 10)
        ADD_FAILURE() << "pixel " << x << "," << y << " area " << a << ": " << std::hex << got << " want "
                      << want[y * Width + x];
    }
  EXPECT_EQ(0, wrong) << "of " << compared;
  EXPECT_GT(compared, 900);
  EXPECT_TRUE(screen == frame());  // the next frame, its textures laid out already
}

// A mask placement's clip depth: the display list opens the mask before the mask shape and
// closes it after the last clipped depth; content above that depth is not clipped.
TEST_F(FlashMovieTest, AClipDepthPlacementClipsTheDepthsUnderIt) {
  SwfPlacement mask = place(1, 20, 1, 1, 8, 4);
  mask.clipDepth = 2;
  load({{32, rectangle(32, 24, solidFill(255, 255, 255)).tagBody(20)},
        {32, rectangle(64, 32, solidFill(255, 0, 0)).tagBody(21)},
        {32, rectangle(16, 32, solidFill(0, 0, 255)).tagBody(22)},
        {26, writePlacement(mask)},
        {26, writePlacement(place(2, 21, 1, 1, 0, 0))},
        {26, writePlacement(place(3, 22, 1, 1, 48, 0))}});
  const std::vector<uint8_t> screen = frame();
  expectPixels(screen, {{4, 2, rgba(0, 0, 0, 255)},    {9, 5, rgba(255, 0, 0, 255)},  {20, 16, rgba(255, 0, 0, 255)},
                          {39, 27, rgba(255, 0, 0, 255)}, {44, 16, rgba(0, 0, 0, 255)}, {20, 30, rgba(0, 0, 0, 255)},
                          {56, 16, rgba(0, 0, 255, 255)}, {50, 2, rgba(0, 0, 255, 255)}});
  EXPECT_TRUE(screen == frame());  // nothing of the mask's state carries into the next frame
}

// A mask placed inside another's clip range clips its depths to the overlap of the two, and
// the region then ends at the inner clip depth: the depth after it is not clipped.
TEST_F(FlashMovieTest, NestedClipDepthsClipToTheOverlap) {
  SwfPlacement outer = place(1, 20, 1, 1, 8, 4);
  outer.clipDepth = 4;
  SwfPlacement inner = place(2, 21, 1, 1, 24, 12);
  inner.clipDepth = 3;
  load({{32, rectangle(32, 24, solidFill(255, 255, 255)).tagBody(20)},
        {32, rectangle(32, 20, solidFill(255, 255, 255)).tagBody(21)},
        {32, rectangle(64, 32, solidFill(255, 0, 0)).tagBody(22)},
        {32, rectangle(16, 8, solidFill(0, 0, 255)).tagBody(23)},
        {26, writePlacement(outer)},
        {26, writePlacement(inner)},
        {26, writePlacement(place(3, 22, 1, 1, 0, 0))},
        {26, writePlacement(place(4, 23, 1, 1, 30, 0))}});
  const std::vector<uint8_t> screen = frame();
  expectPixels(screen, {{30, 20, rgba(255, 0, 0, 255)}, {38, 26, rgba(255, 0, 0, 255)}, {10, 6, rgba(0, 0, 0, 255)},
                          {30, 10, rgba(0, 0, 0, 255)},   {50, 20, rgba(0, 0, 0, 255)},   {4, 2, rgba(0, 0, 0, 255)},
                          {32, 2, rgba(0, 0, 255, 255)},  {44, 6, rgba(0, 0, 255, 255)}});
}

// A frame drawn into a target bitmap masks by the target's own depth buffer; the bitmap then
// draws on the screen with the target's top row on top.
TEST_F(FlashMovieTest, AMaskInsideATargetBitmapClipsTheTargetsContent) {
  smart_ptr<bitmap_info> target = m_handler->create_bitmap_info_target(32, 32);
  ASSERT_TRUE(target);
  ASSERT_TRUE(static_cast<bitmap_info_ogl*>(target.get_ptr())->m_render_target);
  const swfcore::rgba white(255, 255, 255, 255);
  const auto fill = [&](float x0, float y0, float x1, float y1, const swfcore::rgba& c) {
    m_handler->fill_style_color(0, c);
    const float coords[8] = {x0 * Twips, y0 * Twips, x0 * Twips, y1 * Twips,
                             x1 * Twips, y0 * Twips, x1 * Twips, y1 * Twips};
    m_handler->draw_mesh_strip(coords, 4);
  };
  driver()->beginScene();
  m_handler->set_target(target.get_ptr());
  driver()->clearBuffers(3);
  m_handler->begin_display(white, 0, 0, 32, 32, 0, 32 * Twips, 0, 32 * Twips);
  m_handler->begin_submit_mask();
  fill(4, 4, 12, 20, white);
  m_handler->end_submit_mask();
  fill(0, 0, 32, 32, swfcore::rgba(255, 0, 0, 255));
  m_handler->disable_mask();
  fill(24, 0, 32, 8, swfcore::rgba(0, 255, 0, 255));
  m_handler->end_display();
  m_handler->set_target(nullptr);
  driver()->clearBuffers(3);
  m_handler->begin_display(white, 0, 0, Width, Height, 0, Width * Twips, 0, Height * Twips);
  m_handler->draw_bitmap(matrix(), target.get_ptr(), rect(0, 32 * Twips, 0, 32 * Twips), rect(0, 1, 0, 1), white);
  m_handler->end_display();
  driver()->endScene();
  EXPECT_EQ(static_cast<GLenum>(GL_NO_ERROR), glGetError());
  const std::vector<uint8_t> screen = readScreen();
  expectPixels(screen, {{8, 12, rgba(255, 0, 0, 255)}, {5, 5, rgba(255, 0, 0, 255)}, {2, 2, rgba(0, 0, 0, 255)},
                          {20, 12, rgba(0, 0, 0, 255)},  {8, 24, rgba(0, 0, 0, 255)},  {28, 4, rgba(0, 255, 0, 255)},
                          {28, 28, rgba(0, 0, 0, 255)},  {40, 12, rgba(0, 0, 0, 255)}});
}

// The application's resume sequence after a real context loss: the movie's bitmaps (lossless,
// PNG, gradient, bitmap fill), the white texture and the effect's programs come back.
TEST_F(FlashMovieTest, AfterAContextLossAndTheReloadTheBitmapsDrawTheirPixelsAgain) {
  load(scene_tags());
  const std::vector<uint8_t> before = frame();
  ASSERT_TRUE(loseAndRestoreContext());
  driver()->resetTexturesLoader();
  ASSERT_TRUE(driver()->ReinitDriver());
  int reloads = 0;
  while (driver()->reloadTexturesData()) ++reloads;
  // One texture a call, the first with the re-initialisation: the two pictures, the gradient
  // and the white texture.
  EXPECT_EQ(4u, driver()->getTextureManager()->getTextureCount());
  EXPECT_EQ(static_cast<int>(driver()->getTextureManager()->getTextureCount()), reloads + 1);
  const std::vector<uint8_t> after = frame();
  EXPECT_EQ(rgba(255, 0, 0, 255), pixel(after, Width, 3, 3));
  EXPECT_EQ(rgba(255, 128, 0, 255), pixel(after, Width, 23, 3));
  EXPECT_TRUE(before == after);
}

}  // namespace
}  // namespace swfcore
