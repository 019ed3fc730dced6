// Colour and placement that scripts give a clip through Color and flash.geom.Transform,
// rendered through Mesa and read back: the square's pixels are the white fill through the
// clip's colour transform (cxform::transform), at the position the assigned Matrix gives.
#include <cstdlib>
#include <memory>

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

// Draws a scripted clip and compares the screen with what the clip's own state predicts. draw()
// compiles the script, wraps it in a movie, plays one frame and returns the pixels. A test then
// fetches the clip with find_clip, passes its colour transform to through() and counts deviations
// with wrong_pixels. The render handler and the loader tables are global, so SetUp installs them
// before the player exists and TearDown removes them after it is gone.
class ColorMesa : public test::HandlerGLFixture {
 protected:
  // Used both as pixels for the screen and, times 20, as twips for the movie's frame. The stage
  // therefore maps 1:1, and 1000 twips are exactly 50 pixels.
  static constexpr int Side = 300;
  ColorMesa() {
    m_screenWidth = Side;
    m_screenHeight = Side;
  }
  void SetUp() override {
    HandlerGLFixture::SetUp();
    // A skip or fatal failure in the base's SetUp returns from that function alone, so this one
    // has to check before it uses m_handler. gtest still runs TearDown afterwards, which is why
    // that one tests m_stage for null.
    if (IsSkipped() || HasFatalFailure()) return;
    m_installed.reset(new kestrtest::InstalledRenderHandler(m_handler.get()));
    standard_method_map_init();
    ensure_loaders_registered();
    m_player = new (swf::MEMHINT_DEFAULT) player(nullptr);
  }
  void TearDown() override {
    if (m_stage && m_stage->get_root_movie()) m_stage->get_root_movie()->clear_display_objects();
    // The references go from user to used: the stage was created from the movie, and the movie was
    // built on the player's raw pointer. The global tables are cleared after all three.
    m_stage = nullptr;
    m_movie = nullptr;
    m_player = nullptr;
    clears_tag_loaders();
    clear_standard_method_map();
    clear_standard_fnames();
    clear_standard_property_map();
    // m_installed was given m_handler as a raw pointer, so it has to go before the base's
    // TearDown.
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
    m_bytes = kestrtest::writeSwfFile(header, {{12, code}, {1, {}}, {0, {}}}, false);
    m_movie = new (swf::MEMHINT_DEFAULT) movie_def_impl(m_player.get_ptr(), 0, 1);
    // The file gets a pointer into m_bytes, which is a member so that the buffer outlives this
    // function.
    m_movie->read(new (swf::MEMHINT_DEFAULT)
                      bx_file(bx_file::memory_buffer, static_cast<int>(m_bytes.size()), m_bytes.data()));
    m_stage = m_movie->create_instance();
    EXPECT_TRUE(m_stage);
    // ASSERT macros cannot be used in a function that returns a value, so a failure comes back as
    // an empty vector, which the callers assert against.
    if (!m_stage) return {};
    m_stage->set_display_viewport(0, 0, Side, Side);
    m_stage->set_display_bounds(0, 0, Side, Side, root::SCALE_FIT);
    EXPECT_TRUE(m_device->run());
    driver()->beginScene();
    driver()->clearBuffers(3);
    // The advance runs the script that creates and fills the clip, so it has to come before
    // display(). The pixels are read back once the scene has ended.
    m_stage->advance(1.0f / 12, false);
    m_stage->display();
    driver()->endScene();
    return readScreen();
  }

  // Pixels of the square (20 x 20 at dx, dy) equal to want, everything else black.
  int wrong_pixels(const std::vector<uint8_t>& screen, int dx, int dy, uint32_t want) {
    int wrong = 0;
    // This corner holds the square in both tests: it spans 10 to 29 on both axes unmoved, and 60
    // to 79 by 30 to 49 when moved by 50, 20. Pixels outside the corner are not checked.
    for (int y = 0; y < 80; ++y)
      for (int x = 0; x < 100; ++x) {
        const bool inside = x >= 10 + dx && x < 30 + dx && y >= 10 + dy && y < 30 + dy;
        const uint32_t got = pixel(screen, 300, x, y);
        // The increment sits behind &&, so it runs for mismatches alone. The first five are
        // printed and the rest still counted, which keeps a wholly wrong square from flooding the
        // log with 400 messages.
        if (got != (inside ? want : rgba(0, 0, 0, 255)) && ++wrong <= 5)
          ADD_FAILURE() << x << "," << y << " " << std::hex << got;
      }
    return wrong;
  }

  character* find_clip(const char* name) {
    as_value v;
    if (!m_stage || !m_stage->get_root_movie()->get_member(bx_stringi(name), &v)) return nullptr;
    return cast_to<character>(v.to_object());
  }

  std::unique_ptr<kestrtest::InstalledRenderHandler> m_installed;
  smart_ptr<player> m_player;
  std::vector<unsigned char> m_bytes;
  smart_ptr<movie_def_impl> m_movie;
  smart_ptr<root> m_stage;
};

// White goes in because kSquare is filled with opaque white. Two types named rgba meet here: the
// engine's colour with its four channels, and the test helper that packs them into the integer
// that pixel() is compared with.
uint32_t through(const cxform& cx) {
  const swfcore::rgba c = cx.transform(swfcore::rgba(255, 255, 255, 255));
  return strova::video::test::rgba(c.m_r, c.m_g, c.m_b, c.m_a);
}

// Both tests append to this script, so c must stay the clip's name and variable. Its coordinates
// are pixels, and wrong_pixels relies on the square starting at 10, 10 with sides of 20.
const char kSquare[] =
    "var c = _root.createEmptyMovieClip('c', 1); c.beginFill(0xFFFFFF, 100); c.moveTo(10, 10); c.lineTo(30, 10);"
    "c.lineTo(30, 30); c.lineTo(10, 30); c.endFill();";

TEST_F(ColorMesa, SetRgbTintsTheClip) {
  const std::vector<uint8_t> screen = draw(std::string(kSquare) + "new Color(c).setRGB(0x00FF00);");
  ASSERT_FALSE(screen.empty());
  character* clip = find_clip("c");
  ASSERT_NE(clip, nullptr);
  // The literal green checks the transform itself. The pixel check below takes its colour from
  // that same transform and could not notice a wrong tint on its own.
  EXPECT_EQ(through(clip->get_cxform()), rgba(0, 255, 0, 255));
  EXPECT_EQ(wrong_pixels(screen, 0, 0, through(clip->get_cxform())), 0);
}

TEST_F(ColorMesa, AssignedColorTransformAndMatrixMoveAndTintTheClip) {
  // The first four numbers multiply red, green, blue and alpha, the last four are added. White
  // thus becomes about half red, full green and 0 * 255 + 100 = 100 blue, still opaque. The matrix
  // is read, moved and assigned back, so the test covers the assignment to t.matrix.
  const std::vector<uint8_t> screen = draw(std::string(kSquare) +
                                           "var t = c.transform;"
                                           "t.colorTransform = new flash.geom.ColorTransform(0.5, 1, 0, 1, 0, 0, 100, 0);"
                                           "var m = t.matrix; m.translate(1000, 400); t.matrix = m;");
  ASSERT_FALSE(screen.empty());
  character* clip = find_clip("c");
  ASSERT_NE(clip, nullptr);
  // The matrix keeps its offsets in twips: 1000 / 20 = 50 and 400 / 20 = 20 are the pixel offsets
  // that wrong_pixels gets below.
  EXPECT_EQ(clip->get_matrix().m_[0][2], 1000.0f);
  EXPECT_EQ(clip->get_matrix().m_[1][2], 400.0f);
  EXPECT_EQ(wrong_pixels(screen, 50, 20, through(clip->get_cxform())), 0);
}

}  // namespace
}  // namespace swfcore
