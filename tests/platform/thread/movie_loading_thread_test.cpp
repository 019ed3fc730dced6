// The menu front end may load a movie on its Flash loading thread while the render thread
// goes on drawing frames of a movie loaded before: every OpenGL call, counted by thread
// through the driver's function table, comes from the render thread, and the two threads
// share no unguarded state (the threading build checks that).
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

#include "base/bx_file.h"
#include "engine/video/gles2/GLDriverFixture.h"
#include "support/SwfWriter.h"
#include "support/video/CHeadlessGLContext.h"
#include "swfcore/movie/movie_def_impl.h"
#include "swfcore/as/player.h"
#include "swfcore/movie/tag_table.h"
#include "video/gles2/GLFunctionPointerSet.h"

using namespace strova;
using namespace strova::video;
using namespace kestrtest;

namespace {

// The driver's OpenGL calls, counted by the thread they come from.
detail::CProgrammableGLFunctionPointerSet g_real;
std::thread::id g_render_thread;
std::atomic<unsigned> g_render_calls{0};
std::atomic<unsigned> g_other_calls{0};

void count_call() {
  if (std::this_thread::get_id() == g_render_thread) {
    ++g_render_calls;
  } else {
    ++g_other_calls;
  }
}

// Mesa keeps blocks allocated inside its calls for the life of the process: the leak checker
// ignores what OpenGL allocates.
#if defined(__SANITIZE_ADDRESS__)
struct LeaksInsideOpenGL {
  LeaksInsideOpenGL() { __lsan_disable(); }
  ~LeaksInsideOpenGL() { __lsan_enable(); }
};
#else
struct LeaksInsideOpenGL {};
#endif

#define KESTR_COUNTING(ret, name, params, args) \
  ret GL_APIENTRY counting_##name params {       \
    count_call();                                \
    LeaksInsideOpenGL scope;                     \
    (void)scope;                                 \
    return g_real.name args;                     \
  }
STROVA_GL_FUNCTIONS(KESTR_COUNTING)
#undef KESTR_COUNTING

void install_counting_table() {
  detail::CProgrammableGLFunctionPointerSet& gl = detail::glFunctions();
  g_real = gl;
#define KESTR_INSTALL(ret, name, params, args) gl.name = &counting_##name;
  STROVA_GL_FUNCTIONS(KESTR_INSTALL)
#undef KESTR_INSTALL
}

// The movie the render thread shows: frames of placements and action blocks.
std::vector<unsigned char> shown_movie() {
  std::vector<SwfTag> tags;
  for (int frame = 0; frame < 4; ++frame) {
    SwfPlacement place;
    place.depth = frame + 1;
    place.characterId = 1;
    place.hasMatrix = true;
    place.matrix.translateX = frame * 20;
    tags.push_back({26, writePlacement(place)});
    tags.push_back({12, {0x06, 0}});
    tags.push_back({1, {}});
  }
  tags.push_back({0, {}});
  SwfHeader header;
  header.frameCount = 4;
  return writeSwfFile(header, tags, false);
}

// The movie the loading thread reads: bitmaps of each kind, a native image, a sprite,
// placements with clip actions, labels and exports, compressed.
std::vector<unsigned char> loaded_movie() {
  SwfPlacement press;
  press.characterId = 2;
  press.name = "button";
  press.hasActions = true;
  SwfClipAction action;
  action.flags = (1u << 10) | (1u << 17);
  action.keyCode = 13;
  action.actions = {0x07, 0};
  press.actions = {action};
  SwfBitWriter sprite;
  sprite.u16(5);
  sprite.u16(1);
  std::vector<unsigned char> inner = writePlacement(press);
  sprite.bytes(tagHeader(26, static_cast<int>(inner.size())));
  sprite.bytes(inner);
  sprite.bytes(tagHeader(1, 0));
  sprite.bytes(tagHeader(0, 0));
  SwfBitWriter exports;
  exports.u16(2);
  exports.u16(1);
  exports.text("Background");
  exports.u16(5);
  exports.text("Menu");
  std::vector<SwfTag> tags = {
      {20, writeLosslessBitmap({1, 5, 16, 16, 0, std::vector<unsigned char>(16 * 16 * 4, 9)})},
      {36, writeLosslessBitmap({2, 3, 4, 4, 2, {1, 2, 3, 255, 4, 5, 6, 128, 0, 1, 0, 1, 1, 0, 1, 0, 0, 0, 1, 1,
                                                1, 1, 0, 0}})},
      {200, writeNativeImage(3, 2, 2, true, std::vector<unsigned char>(300, 7))},
      {39, sprite.data(), true},
      {26, writePlacement(press)},
      {43, {'s', 't', 'a', 'r', 't', 0}},
      {56, exports.data()},
      {1, {}},
      {0, {}}};
  return writeSwfFile(SwfHeader{}, tags, true);
}

swfcore::smart_ptr<swfcore::movie_def_impl> load(swfcore::player* p, const std::vector<unsigned char>& bytes) {
  swfcore::smart_ptr<swfcore::movie_def_impl> m(new (swf::MEMHINT_DEFAULT) swfcore::movie_def_impl(p, 0, 1));
  m->read(new (swf::MEMHINT_DEFAULT)
              swfcore::bx_file(swfcore::bx_file::memory_buffer, static_cast<int>(bytes.size()), bytes.data()));
  return m;
}

}  // namespace

TEST(MovieLoadingThread, AMovieLoadsOnASecondThreadWhileTheRenderThreadDraws) {
  CHeadlessGLContext context(64, 64);
  if (!context.ok()) GTEST_SKIP() << context.error();
  g_render_thread = std::this_thread::get_id();
  install_counting_table();
  SCreationParameters params;
  params.driverType = EDT_OGLES2;
  params.windowSize = core::dimension2d<int>(64, 64);
  params.stencilBuffer = true;
  test::CTestDevice* device = new test::CTestDevice(params);
  COpenGLES2Driver* driver = static_cast<COpenGLES2Driver*>(createOpenGLES2Driver(device));
  ASSERT_NE(driver, nullptr);

  // What the front end does before its loading thread starts: the process-wide tables are
  // built, the movies' players made.
  swfcore::ensure_loaders_registered();
  swfcore::smart_ptr<swfcore::player> shown_player(new (swf::MEMHINT_DEFAULT) swfcore::player(nullptr));
  swfcore::smart_ptr<swfcore::player> loaded_player(new (swf::MEMHINT_DEFAULT) swfcore::player(nullptr));
  swfcore::smart_ptr<swfcore::movie_def_impl> shown = load(shown_player.get_ptr(), shown_movie());
  ASSERT_EQ(shown->get_frame_count(), 4);
  const std::vector<unsigned char> bytes = loaded_movie();
  const unsigned before = g_render_calls;

  std::atomic<bool> done{false};
  swfcore::smart_ptr<swfcore::movie_def_impl> loaded;
  std::thread loader([&] {
    loaded = load(loaded_player.get_ptr(), bytes);
    done = true;
  });
  int frames = 0;
  int placements = 0;
  while (!done || frames < 3) {
    const int frame = frames % shown->get_frame_count();
    placements += shown->get_playlist(frame).size();
    driver->setClearColor(SColor(255, static_cast<uint8_t>(frame * 60), 0, 255));
    driver->clearBuffers(1);
    EXPECT_TRUE(driver->swapBuffers(0));
    ++frames;
  }
  loader.join();

  EXPECT_GT(g_render_calls.load(), before);
  EXPECT_EQ(g_other_calls.load(), 0u);
  EXPECT_EQ(placements, 2 * frames);
  ASSERT_NE(loaded.get_ptr(), nullptr);
  EXPECT_NE(loaded->get_bitmap_character(1), nullptr);
  EXPECT_NE(loaded->get_bitmap_character(2), nullptr);
  EXPECT_NE(loaded->get_bitmap_character(3), nullptr);
  EXPECT_NE(loaded->get_character_def(5), nullptr);
  EXPECT_EQ(loaded->get_playlist(0).size(), 1);

  loaded = nullptr;
  shown = nullptr;
  driver->drop();
  device->drop();
  detail::resetGLFunctions();
  swfcore::clears_tag_loaders();
}
