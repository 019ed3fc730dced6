// The shipped "text_sample.swf", loaded from the data folder through the player and drawn
// on Mesa, gives the same pixels as the movie the writer builds in the test; its fields show
// their texts in their boxes (colours of the formats, the HTML runs and the inline picture,
// the glow and the drop shadow around their texts), and keys typed into the focused input
// field change its text, its bound variable on the next frame, and only its own box. The
// static text's font comes without outlines (the player reads none) and draws nothing.
#include <gtest/gtest.h>

#include <deque>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "base/bx_file.h"
#include "base/file_callbacks.h"
#include "support/RecordingRenderHandler.h"
#include "support/TextSample.h"
#include "swfcore/as/builtin_methods.h"
#include "swfcore/as/event_id.h"
#include "swfcore/as/player.h"
#include "swfcore/display/root.h"
#include "swfcore/handler_gl_fixture.h"
#include "swfcore/movie/movie_def_impl.h"
#include "swfcore/movie/tag_table.h"
#include "swfcore/player_context.h"
#include "swfcore/player_hooks.h"
#include "swfcore/standard_member.h"
#include "swfcore/tag_loaders.h"
#include "swfcore/text/edit_text_character.h"
#include "swfcore/text/glyph_provider.h"
#include "swfcore/text/text_fixture.h"

namespace swfcore {
namespace {

using kestrtest::kTextSampleBoxes;
constexpr int W = 320, H = 240;

std::deque<std::vector<unsigned char>>& file_bytes() {
  static std::deque<std::vector<unsigned char>> s_files;
  return s_files;
}
bx_file* open_path(const char* url) {
  std::ifstream in(url, std::ios::binary);
  if (!in) return nullptr;
  file_bytes().emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  std::vector<unsigned char>& bytes = file_bytes().back();
  return new (swf::MEMHINT_DEFAULT) bx_file(bx_file::memory_buffer, static_cast<int>(bytes.size()), bytes.data());
}

struct Rgb {
  int r, g, b;
};
Rgb rgb_of(uint32_t px) { return {int(px & 0xFF), int((px >> 8) & 0xFF), int((px >> 16) & 0xFF)}; }

class TextSampleMesa : public test::HandlerGLFixture {
 protected:
  TextSampleMesa() {
    m_screenWidth = W;
    m_screenHeight = H;
  }
  void SetUp() override {
    HandlerGLFixture::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    file_callbacks callbacks = {texttest::openFile, texttest::readFile, texttest::writeFile, texttest::seekFile,
                                texttest::seekFileToEnd, texttest::tellFile, texttest::fileAtEnd, texttest::closeFile};
    register_file_callbacks(&callbacks);
    texttest::fontTable()["Bitstream Vera Sans"] = texttest::kDejaVuSans;
    register_fontfile_callback(texttest::lookUpFont);
    register_file_opener_callback(&open_path);
    m_installed.reset(new kestrtest::InstalledRenderHandler(m_handler.get()));
    standard_method_map_init();
    ensure_loaders_registered();
    new_player();
  }
  void TearDown() override {
    drop_stage();
    p = nullptr;
    context = nullptr;
    clears_tag_loaders();
    clear_standard_method_map();
    clear_standard_fnames();
    clear_standard_property_map();
    m_installed.reset();
    reset_player_hooks();
    register_fontfile_callback(nullptr);
    register_file_callbacks(nullptr);
    HandlerGLFixture::TearDown();
  }
  void new_player() {
    drop_stage();
    p = nullptr;
    context = new (swf::MEMHINT_DEFAULT) player_context(
        new (swf::MEMHINT_DEFAULT) glyph_provider(1024, 1024, true, 1.0f), nullptr);
    p = new (swf::MEMHINT_DEFAULT) player(context.get_ptr());
  }
  void drop_stage() {
    if (stage && stage->get_root_movie()) stage->get_root_movie()->clear_display_objects();
    stage = nullptr;
    movie = nullptr;
  }
  void start(smart_ptr<root> r) {
    stage = r;
    ASSERT_TRUE(stage);
    stage->set_display_viewport(0, 0, W, H);
    stage->set_display_bounds(0, 0, W, H, root::SCALE_FIT);
    p->set_root(stage.get_ptr());
  }
  // Advances one frame and draws it.
  std::vector<uint8_t> frame() {
    EXPECT_TRUE(m_device->run());
    driver()->beginScene();
    driver()->clearBuffers(3);
    stage->advance(1.0f / 30, false);
    stage->display();
    driver()->endScene();
    return readScreen();
  }
  as_value member(const char* name) {
    as_value v;
    stage->get_root_movie()->get_member(bx_stringi(name), &v);
    return v;
  }
  edit_text_character* field(const char* name) { return cast_to<edit_text_character>(member(name).to_object()); }
  int count(const std::vector<uint8_t>& screen, const kestrtest::TextSampleBox& b,
            const std::function<bool(Rgb)>& test) {
    int n = 0;
    for (int y = b.y; y < b.y + b.h; ++y)
      for (int x = b.x; x < b.x + b.w; ++x) n += test(rgb_of(pixel(screen, W, x, y)));
    return n;
  }

  std::unique_ptr<kestrtest::InstalledRenderHandler> m_installed;
  smart_ptr<player_context> context;
  smart_ptr<player> p;
  std::vector<unsigned char> bytes;
  smart_ptr<movie_def_impl> movie;
  smart_ptr<root> stage;
};

const char kShipped[] = KESTR_BINARY_DIR "/data/text_sample.swf";

TEST_F(TextSampleMesa, TheShippedMovieDrawsTheWrittenMoviesPixels) {
  start(p->load_file(kShipped));
  if (HasFatalFailure()) return;
  frame();
  const std::vector<uint8_t> shipped = frame();

  new_player();
  bytes = kestrtest::writeTextSampleSwf(texttest::kDejaVuSans);
  ASSERT_FALSE(bytes.empty());
  movie = new (swf::MEMHINT_DEFAULT) movie_def_impl(p.get_ptr(), 0, 1);
  movie->read(new (swf::MEMHINT_DEFAULT) bx_file(bx_file::memory_buffer, static_cast<int>(bytes.size()), bytes.data()));
  start(movie->create_instance());
  if (HasFatalFailure()) return;
  frame();
  const std::vector<uint8_t> written = frame();
  ASSERT_EQ(shipped.size(), written.size());
  EXPECT_TRUE(shipped == written);
  ASSERT_FALSE(file_bytes().empty());
  EXPECT_TRUE(file_bytes().back() == bytes);  // mkdata ships the writer's movie unchanged

  // The script's texts and formats.
  EXPECT_STREQ("Hello", field("entryField")->get_text().c_str());
  EXPECT_STREQ("Glowing", field("glowText")->get_text().c_str());
  EXPECT_STREQ("Shadowed", field("shadowText")->get_text().c_str());
  EXPECT_TRUE(field("entryField")->m_has_focus);
  const auto& entry = kTextSampleBoxes[0];
  const auto& html = kTextSampleBoxes[1];
  const auto& glow = kTextSampleBoxes[2];
  const auto& shadow = kTextSampleBoxes[3];
  // Dark blue text on the bordered field's white background, the cursor's red column.
  EXPECT_GT(count(written, entry, [](Rgb c) { return c.r < 40 && c.g < 40 && c.b > 150; }), 40);
  EXPECT_GT(count(written, entry, [](Rgb c) { return c.r == 255 && c.g == 0 && c.b == 0; }), 10);
  EXPECT_GT(count(written, entry, [](Rgb c) { return c.r == 255 && c.g == 255 && c.b == 255; }), entry.w * entry.h / 2);
  // HTML runs: orange and light blue, and the picture's red and white.
  EXPECT_GT(count(written, html, [](Rgb c) { return c.r > 200 && c.g > 100 && c.g < 150 && c.b < 30; }), 20);
  EXPECT_GT(count(written, html, [](Rgb c) { return c.r < 30 && c.g > 150 && c.b > 200; }), 10);
  EXPECT_EQ(8 * 8, count(written, html, [](Rgb c) { return c.r == 255 && c.g == 255 && c.b == 255; }));
  EXPECT_EQ(16 * 16 - 8 * 8, count(written, html, [](Rgb c) { return c.r == 255 && c.g == 0 && c.b == 0; }));
  // Green text over a magenta glow.
  EXPECT_GT(count(written, glow, [](Rgb c) { return c.r < 100 && c.g > 200 && c.b < 100; }), 40);
  EXPECT_GT(count(written, glow, [](Rgb c) { return c.r > 100 && c.g < 30 && c.b > 100; }), 40);
  // White text over a blue shadow, set right: nothing lit in the box's left third.
  EXPECT_GT(count(written, shadow, [](Rgb c) { return c.r > 240 && c.g > 240 && c.b > 240; }), 40);
  EXPECT_GT(count(written, shadow, [](Rgb c) { return c.r == 0 && c.g > 40 && c.b > 100; }), 40);
  const kestrtest::TextSampleBox left_third = {"", shadow.x, shadow.y, shadow.w / 3, shadow.h};
  EXPECT_EQ(0, count(written, left_third, [](Rgb c) { return c.r + c.g + c.b > 0; }));
}

TEST_F(TextSampleMesa, KeysTypedIntoTheFocusedFieldReachItsVariableAndItsBoxOnly) {
  start(p->load_file(kShipped));
  if (HasFatalFailure()) return;
  frame();
  const std::vector<uint8_t> before = frame();
  edit_text_character* entry = field("entryField");
  ASSERT_NE(nullptr, entry);
  ASSERT_TRUE(entry->m_has_focus);
  p->notify_key_event(35, true);  // END
  p->notify_key_event(8, true);   // BACKSPACE
  for (int code : {'p', 'q'}) p->notify_key_event(code, true);
  EXPECT_STREQ("Hellpq", entry->get_text().c_str());
  const std::vector<uint8_t> after = frame();
  EXPECT_STREQ("Hellpq", member("entry").to_string());
  const kestrtest::TextSampleBox& box = kTextSampleBoxes[0];
  int changed_inside = 0, changed_outside = 0;
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) {
      const bool inside = x >= box.x && x <= box.x + box.w && y >= box.y && y <= box.y + box.h;
      const bool changed = pixel(before, W, x, y) != pixel(after, W, x, y);
      (inside ? changed_inside : changed_outside) += changed;
    }
  EXPECT_GT(changed_inside, 20);
  EXPECT_EQ(0, changed_outside);
  // The variable written by a script reaches the field on the next frame; max length 12
  // cuts the field's text, not the variable.
  stage->get_root_movie()->set_member(bx_stringi("entry"), as_value("abcdefghijklmnop"));
  frame();
  EXPECT_STREQ("abcdefghijkl", entry->get_text().c_str());
  EXPECT_STREQ("abcdefghijklmnop", member("entry").to_string());
}

}  // namespace
}  // namespace swfcore
