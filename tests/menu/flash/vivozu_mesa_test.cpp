// Menu movies drawn on Mesa through the wrapper: what the character operations change is
// read back from the screen where the shapes' new placements put them.
#include <unistd.h>

#include <boost/intrusive_ptr.hpp>

#include "../../swfcore/handler_gl_fixture.h"
#include "base/file_callbacks.h"
#include "menu/flash/FlashPlayerHooks.h"
#include "menu/flash/VivozuVE.h"
#include "support/AssetSceneWriter.h"
#include "support/MenuMovieWriter.h"
#include "swfcore/movie/movie_definition.h"
#include "swfcore/player_hooks.h"
#include "video/ITexture.h"
#include "video/texture/CTextureManager.h"

namespace vivozutest {
namespace {

using strova::video::test::rgba;

// Each test loads one small movie, changes a character or bitmap through VivozuVE and, in nearly
// every case, compares pixels of the drawn screen with colours worked out by hand. SetUp connects
// the player to the GL driver, load() writes and starts the movie, and draw() clears, renders and
// reads back. A test must call load() before it uses a character, and draw() again after a change,
// since a returned screen is a copy that later calls leave as it was.
class VivozuMesa : public swfcore::test::HandlerGLFixture {
 protected:
  // The size is set here so that it is in place before SetUp runs.
  VivozuMesa() {
    m_screenWidth = 128;
    m_screenHeight = 128;
  }
  void SetUp() override {
    HandlerGLFixture::SetUp();
    // A return inside the base SetUp ends only that call, so a skip or fatal failure has to be
    // checked here before the device and driver are used.
    if (IsSkipped() || HasFatalFailure()) return;
    SetFlashFileSystem(m_device->getFileSystem());
    RegisterFlashFileCallbacks();
    VivozuVE::InitializationParameters params;
    params.videoDriver = driver();
    VivozuVE::Initialize(params);
    ASSERT_NE(swfcore::s_render_handler, nullptr);
    m_movie.reset(new VivozuVE);
  }
  void TearDown() override {
    // The movie goes before the player library is finalised, and the file system pointer is
    // cleared before the base class tears down the device it came from. GoogleTest runs TearDown
    // after a skipped SetUp too; m_movie is then empty and its reset does nothing.
    m_movie.reset();
    VivozuVE::Finalize();
    swfcore::register_file_callbacks(nullptr);
    swfcore::reset_player_hooks();
    SetFlashFileSystem(nullptr);
    HandlerGLFixture::TearDown();
  }

  // Box covers 10..30 x 10..30 and holder 80..110 x 10..40, so samples of one never touch the
  // other. Hook gets no size or colour, which leaves its place black until a callback draws there.
  // The viewport has the movie's own size, so movie pixels and screen pixels coincide.
  void load() {
    kestrtest::MenuMovieWriter w(128, 128, 30);
    w.clip("box", 10, 10, 20, 20, 0xFF0000);
    w.clip("holder", 80, 10, 30, 30, 0x00FF00);
    w.clip("hook", 40, 90);
    w.exportBitmap("pic", 8, 8, 0x808080);
    m_data.write("mesa.swf", w.write(true));
    m_movie->Load(m_data.file("mesa.swf").c_str(), nullptr);
    ASSERT_NE(m_movie->GetRoot(), nullptr);
    m_movie->SetViewport(0, 0, 128, 128);
    m_movie->Update(34, false);
  }
  // The game clears the screen (to opaque black here) before the movies draw over it.
  std::vector<uint8_t> draw() {
    driver()->clearBuffers(3);
    m_movie->Render();
    return readScreen();
  }
  uint32_t at(const std::vector<uint8_t>& screen, int x, int y) { return pixel(screen, m_screenWidth, x, y); }

  std::unique_ptr<VivozuVE> m_movie;
};

const uint32_t kBackground = rgba(0, 0, 0, 255);
const uint32_t kRed = rgba(255, 0, 0, 255);

TEST_F(VivozuMesa, TheMovieDrawsIntoTheViewport) {
  load();
  const std::vector<uint8_t> screen = draw();
  EXPECT_TRUE(near(at(screen, 20, 20), kRed, 2)) << std::hex << at(screen, 20, 20);
  EXPECT_TRUE(near(at(screen, 95, 25), rgba(0, 255, 0, 255), 2)) << std::hex << at(screen, 95, 25);
  EXPECT_TRUE(near(at(screen, 60, 60), kBackground, 2)) << std::hex << at(screen, 60, 60);
  // A viewport of the left half squeezes the movie into it.
  m_movie->SetViewport(0, 0, 64, 128);
  const std::vector<uint8_t> half = draw();
  // Half the width halves x only: the box now covers 5..15 x 10..30, so x 10 is inside it and x
  // 20, red before, is outside.
  EXPECT_TRUE(near(at(half, 10, 20), kRed, 2)) << std::hex << at(half, 10, 20);
  EXPECT_FALSE(near(at(half, 20, 20), kRed, 2));
}

TEST_F(VivozuMesa, ColourAlphaVisibilityAndPositionShowWhereTheyShould) {
  load();
  m_movie->SetColorTransform("box", 0xFF000000u, 0x0000FF00u);  // colours off, green added
  std::vector<uint8_t> screen = draw();
  EXPECT_TRUE(near(at(screen, 20, 20), rgba(0, 255, 0, 255), 2)) << std::hex << at(screen, 20, 20);

  m_movie->SetAlpha("box", 0.5f);  // the tint goes with the whole transform
  screen = draw();
  // Half red over black; the blend leaves alpha 0.75 in the target.
  EXPECT_TRUE(near(at(screen, 20, 20), rgba(128, 0, 0, 191), 3)) << std::hex << at(screen, 20, 20);

  m_movie->SetVisible("box", false);
  screen = draw();
  EXPECT_TRUE(near(at(screen, 20, 20), kBackground, 2)) << std::hex << at(screen, 20, 20);

  m_movie->SetVisible("box", true);
  // Alpha goes back to 1 because the half transparent red set above would not match kRed.
  m_movie->SetAlpha("box", 1.0f);
  m_movie->SetPosition("box", 50, 60);  // the rectangle now covers 50..70 x 60..80
  screen = draw();
  EXPECT_TRUE(near(at(screen, 20, 20), kBackground, 2)) << std::hex << at(screen, 20, 20);
  // The samples lie two pixels inside opposite corners, then two pixels beyond the last one, so a
  // wrong size would show as well as a wrong place.
  EXPECT_TRUE(near(at(screen, 52, 62), kRed, 2)) << std::hex << at(screen, 52, 62);
  EXPECT_TRUE(near(at(screen, 68, 78), kRed, 2)) << std::hex << at(screen, 68, 78);
  EXPECT_TRUE(near(at(screen, 72, 82), kBackground, 2)) << std::hex << at(screen, 72, 82);
}

TEST_F(VivozuMesa, AnEngineTextureFillsTheCharactersBound) {
  load();
  const uint8_t blue[3] = {0, 0, 255};
  m_data.write("blue.tga", kestrtest::solidTga(blue));
  // The pointer holds a reference for the whole test, while the movie is handed the raw pointer.
  boost::intrusive_ptr<strova::video::ITexture> texture =
      driver()->getTextureManager()->getTexture(m_data.file("blue.tga").c_str(), "blue");
  ASSERT_TRUE(texture);
  swfcore::character* replaced = m_movie->SetTexture("holder", texture.get(), true);
  ASSERT_NE(replaced, nullptr);
  EXPECT_EQ(m_movie->SetTexture("nothing", texture.get(), true), nullptr);
  const std::vector<uint8_t> screen = draw();
  // Both samples are two pixels inside holder's corners at 80,10 and 110,40. Blue at both shows
  // the texture stretched over the whole bound in place of the green.
  EXPECT_TRUE(near(at(screen, 82, 12), rgba(0, 0, 255, 255), 3)) << std::hex << at(screen, 82, 12);
  EXPECT_TRUE(near(at(screen, 108, 38), rgba(0, 0, 255, 255), 3)) << std::hex << at(screen, 108, 38);
  EXPECT_TRUE(near(at(screen, 112, 42), kBackground, 2)) << std::hex << at(screen, 112, 42);
}

// An exported bitmap takes an engine texture; every bitmap of the context's movies is laid
// out on the GPU and given back.
TEST_F(VivozuMesa, ExportedBitmapsTakeTexturesAndGoToTheGpuAndBack) {
  load();
  const uint8_t blue[3] = {0, 0, 255};
  m_data.write("blue.tga", kestrtest::solidTga(blue));
  boost::intrusive_ptr<strova::video::ITexture> texture =
      driver()->getTextureManager()->getTexture(m_data.file("blue.tga").c_str(), "blue");
  ASSERT_TRUE(texture);
  EXPECT_FALSE(m_movie->ReplaceTexture("missing", texture.get()));
  swfcore::movie_definition* def = m_movie->GetRoot()->get_movie_definition();
  // The exported picture is the only bitmap in the movie, so index 0 below must be "pic".
  ASSERT_EQ(def->get_bitmap_info_count(), 1);
  swfcore::bitmap_info* bitmap = def->get_bitmap_info(0);
  VivozuVE::ForceTexturesToVRAM(true, nullptr);
  EXPECT_TRUE(bitmap->is_layout());
  // Unloading first makes the last check meaningful: is_layout is false before ReplaceTexture, so
  // the true after it comes from the replacement.
  VivozuVE::UnloadTextures(nullptr);
  EXPECT_FALSE(bitmap->is_layout());
  EXPECT_TRUE(m_movie->ReplaceTexture("pic", texture.get()));
  EXPECT_TRUE(bitmap->is_layout());  // the engine texture is the bitmap's now
}

// The callback draws a yellow 10 x 10 pixel square at its character's origin.
void DrawSquare(swfcore::render_state& state, void* user) {
  // The user pointer is the one given at registration, here the test's int counter.
  ++*static_cast<int*>(user);
  swfcore::render_handler* handler = swfcore::s_render_handler;
  // The character's matrix and colour transform go to the handler first; the matrix carries the
  // square from 0,0 to where the character sits.
  handler->set_matrix(state.m_matrix);
  handler->set_cxform(state.m_cxform);
  handler->fill_style_color(0, swfcore::rgba(255, 255, 0, 255));
  // Corners in twips, 20 to a pixel, so 200 is 10 pixels. The order is top left, top right, bottom
  // left, bottom right, which a strip turns into two triangles.
  const float square[8] = {0, 0, 200, 0, 0, 200, 200, 200};
  handler->draw_mesh_strip(square, 4);
  handler->fill_style_disable(0);
}

TEST_F(VivozuMesa, ADisplayCallbackDrawsInsideTheMovie) {
  load();
  int calls = 0;
  ASSERT_TRUE(m_movie->RegisterDisplayCallback("hook", DrawSquare, &calls));
  EXPECT_FALSE(m_movie->RegisterDisplayCallback("nothing", DrawSquare, &calls));
  const std::vector<uint8_t> screen = draw();
  // At least one call is required, not an exact count; the pixels below tell whether the drawing
  // landed.
  EXPECT_GE(calls, 1);
  // Hook sits at 40,90, so the square covers 40..50 x 90..100: 45,95 is its centre and 55,105 lies
  // past its far corner.
  EXPECT_TRUE(near(at(screen, 45, 95), rgba(255, 255, 0, 255), 2)) << std::hex << at(screen, 45, 95);
  EXPECT_TRUE(near(at(screen, 55, 105), kBackground, 2)) << std::hex << at(screen, 55, 105);
}

}  // namespace
}  // namespace vivozutest
