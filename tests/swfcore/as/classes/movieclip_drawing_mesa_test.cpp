// Shapes drawn by scripts, rendered by the player's render handler through Mesa and read
// back: a filled square's pixels exactly, a curve against cairo filling the same quadratic
// path, and a line of thickness 300 drawn 255 pixels wide.
#include <cairo.h>

#include <cstdlib>
#include <memory>

#include "../../cairo_quadratic.h"
#include "../../handler_gl_fixture.h"
#include "base/bx_file.h"
#include "support/RecordingRenderHandler.h"
#include "support/ScriptCompiler.h"
#include "support/SwfWriter.h"
#include "swfcore/as/builtin_methods.h"
#include "swfcore/as/event_id.h"
#include "swfcore/as/player.h"
#include "swfcore/display/root.h"
#include "swfcore/movie/movie_def_impl.h"
#include "swfcore/movie/tag_table.h"
#include "swfcore/standard_member.h"
#include "swfcore/tag_loaders.h"

namespace swfcore {
namespace {

using strova::video::test::rgba;

// Each test calls draw once. The player, movie and stage it leaves in the members live until
// TearDown, inside the global method maps and tag loaders that SetUp fills.
class ScriptDrawingMesa : public test::HandlerGLFixture {
 protected:
  static constexpr int Side = 300;
  // The size is set in the constructor so that it is in place before SetUp hands over to the base
  // fixture.
  ScriptDrawingMesa() {
    m_screenWidth = Side;
    m_screenHeight = Side;
  }
  void SetUp() override {
    HandlerGLFixture::SetUp();
    // A skip or a fatal failure in the base SetUp returns only from that function, so it is
    // checked again here before the handler is used.
    if (IsSkipped() || HasFatalFailure()) return;
    m_installed.reset(new kestrtest::InstalledRenderHandler(m_handler.get()));
    standard_method_map_init();
    ensure_loaders_registered();
    m_player = new (swf::MEMHINT_DEFAULT) player(nullptr);
  }
  void TearDown() override {
    // The stage is null when SetUp was skipped or draw got no instance. Otherwise its display
    // objects go first, then stage, movie and player, and only then the global tables and the
    // render handler they ran with.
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

  // The script's drawing after one frame, the screen one pixel per 20 twips.
  std::vector<uint8_t> draw(const std::string& script) {
    kestrtest::ScriptCompiler compiler;
    std::vector<unsigned char> code = compiler.compile(script);
    EXPECT_FALSE(code.empty()) << compiler.error();
    kestrtest::SwfHeader header;
    header.frame = {0, Side * 20, 0, Side * 20};
    // The bytes sit in a member because bx_file is given their address, so the buffer stays alive
    // after draw returns.
    m_bytes = kestrtest::writeSwfFile(header, {{12, code}, {1, {}}, {0, {}}}, false);
    m_movie = new (swf::MEMHINT_DEFAULT) movie_def_impl(m_player.get_ptr(), 0, 1);
    m_movie->read(new (swf::MEMHINT_DEFAULT)
                      bx_file(bx_file::memory_buffer, static_cast<int>(m_bytes.size()), m_bytes.data()));
    m_stage = m_movie->create_instance();
    EXPECT_TRUE(m_stage);
    // A fatal gtest assertion cannot be used in a function that returns a value, so a missing
    // stage gives an empty screen, which the callers' ASSERT_FALSE stops on.
    if (!m_stage) return {};
    // The frame is 300 * 20 = 6000 twips wide and the viewport 300 pixels, so script coordinate 10
    // falls on screen pixel 10.
    m_stage->set_display_viewport(0, 0, Side, Side);
    m_stage->set_display_bounds(0, 0, Side, Side, root::SCALE_FIT);
    EXPECT_TRUE(m_device->run());
    driver()->beginScene();
    driver()->clearBuffers(3);
    // This single advance runs the script. The display call then draws what it left, and the
    // pixels are read only after the scene has ended.
    m_stage->advance(1.0f / 12, false);
    m_stage->display();
    driver()->endScene();
    return readScreen();
  }

  std::unique_ptr<kestrtest::InstalledRenderHandler> m_installed;
  smart_ptr<player> m_player;
  std::vector<unsigned char> m_bytes;
  smart_ptr<movie_def_impl> m_movie;
  smart_ptr<root> m_stage;
};

TEST_F(ScriptDrawingMesa, AFilledSquareCoversExactlyItsPixels) {
  const std::vector<uint8_t> screen = draw(
      "var c = _root.createEmptyMovieClip('c', 1); c.beginFill(0xFF0000, 100); c.moveTo(10, 10); c.lineTo(30, 10);"
      "c.lineTo(30, 30); c.lineTo(10, 30); c.endFill();");
  ASSERT_FALSE(screen.empty());
  int wrong = 0;
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 40; ++x) {
      // The upper edges are exclusive: columns and rows 10 to 29 are red, 20 * 20 = 400 pixels,
      // and pixel 30 is already background. Scanning to 40 also catches a fill that spills over.
      const bool inside = x >= 10 && x < 30 && y >= 10 && y < 30;
      const uint32_t want = inside ? rgba(255, 0, 0, 255) : rgba(0, 0, 0, 255);
      const uint32_t got = pixel(screen, Side, x, y);
      // The counter moves only on a mismatch, so the first ten are reported and the rest are just
      // counted.
      if (got != want && ++wrong <= 10) ADD_FAILURE() << x << "," << y << " " << std::hex << got;
    }
  EXPECT_EQ(wrong, 0);
}

// The player tessellates the curve; every pixel where it and cairo's true curve disagree
// lies within one pixel of a pixel where cairo's filling has the player's colour.
TEST_F(ScriptDrawingMesa, ACurveMatchesCairoWithinAPixel) {
  const std::vector<uint8_t> screen = draw(
      "var c = _root.createEmptyMovieClip('c', 1); c.beginFill(0x00FF00); c.moveTo(20, 200); c.curveTo(120, 0, 220, 200);"
      "c.lineTo(20, 200); c.endFill();");
  ASSERT_FALSE(screen.empty());
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, Side, Side);
  cairo_t* cr = cairo_create(surface);
  cairo_set_source_rgb(cr, 0, 0, 0);
  cairo_paint(cr);
  // Without antialiasing each pixel is wholly green or wholly black, so the two pictures can be
  // compared by colour alone.
  cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
  cairo_move_to(cr, 20, 200);
  // cairo's own curves are cubic, so the helper is also given the start point (20, 200), which the
  // conversion needs.
  test::cairo_quadratic_to(cr, 20, 200, 120, 0, 220, 200);
  cairo_close_path(cr);
  cairo_set_source_rgb(cr, 0, 1, 0);
  cairo_fill(cr);
  // cairo requires a flush before the pixels are read directly. The data belongs to the surface,
  // so the surface is destroyed only after the comparison.
  cairo_surface_flush(surface);
  const unsigned char* data = cairo_image_surface_get_data(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  auto green_in_cairo = [&](int x, int y) {
    // The neighbour search below asks for x = -1 or x = 300 at the borders; such points count as
    // not green.
    if (x < 0 || y < 0 || x >= Side || y >= Side) return false;
    // The stride is in bytes, so the row offset is added before the cast to 32-bit pixels. The top
    // byte of RGB24 is unused and is masked off.
    return (reinterpret_cast<const uint32_t*>(data + y * stride)[x] & 0xFFFFFF) == 0x00FF00;
  };
  int wrong = 0, green = 0;
  for (int y = 0; y < Side; ++y)
    for (int x = 0; x < Side; ++x) {
      const bool player_green = pixel(screen, Side, x, y) == rgba(0, 255, 0, 255);
      green += player_green;
      if (player_green == green_in_cairo(x, y)) continue;
      bool near = false;
      for (int dy = -1; dy <= 1 && !near; ++dy)
        for (int dx = -1; dx <= 1 && !near; ++dx) near = green_in_cairo(x + dx, y + dy) == player_green;
      if (!near && ++wrong <= 10) ADD_FAILURE() << x << "," << y;
    }
  cairo_destroy(cr);
  cairo_surface_destroy(surface);
  EXPECT_EQ(wrong, 0);
  // The curve peaks at y = 100, so the filled area is 2/3 * 200 * 100, about 13333 pixels. The
  // floor of 10000 keeps two blank pictures from agreeing.
  EXPECT_GT(green, 10000);
}

// Thickness 300 clamps to 255 pixels (5100 twips).
TEST_F(ScriptDrawingMesa, AThicknessOf300DrawsA255PixelLine) {
  const std::vector<uint8_t> screen = draw(
      "var c = _root.createEmptyMovieClip('c', 1); c.lineStyle(300, 0xFFFFFF, 100); c.moveTo(0, 150);"
      "c.lineTo(300, 150);");
  ASSERT_FALSE(screen.empty());
  int run = 0;
  // A line centred on y = 150 and 255 pixels thick spans 22.5 to 277.5, so it fits the 300 rows.
  // Column 150 is far from both ends of the line.
  for (int y = 0; y < Side; ++y) run += pixel(screen, Side, 150, y) == rgba(255, 255, 255, 255);
  EXPECT_EQ(run, 255);
}

}  // namespace
}  // namespace swfcore
