// The engine render handler on Mesa: the materials of the blend modes from the effects file,
// the frame mapping of begin_display and what end_display gives back, solid and bitmap
// fills under colour transforms, line widths, pixel snapping, batching (counted GL calls, the
// append mode), the render cache, masks in the depth buffer (single, nested, a large region,
// unpaired closes) and the multiply and screen formulas, each read back with glReadPixels.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <string>
#include <vector>

#include "base/image.h"
#include "handler_gl_fixture.h"
#include "swfcore/render/render_cache.h"
#include "swfcore/render/render_handler_strova.h"
#include "video/ETransformationStates.h"
#include "video/driver/IVideoDriver.h"

namespace swfcore {
namespace {

using boost::intrusive_ptr;
using namespace strova::video;
using strova::core::CMatrix4;
using strova::video::test::rgba;

// The frame: one pixel is 20 twips.
const float FrameWidth = 64 * 20, FrameHeight = 32 * 20;

swfcore::rgba colour(uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
  swfcore::rgba c;
  c.m_r = r;
  c.m_g = g;
  c.m_b = b;
  c.m_a = a;
  return c;
}

matrix scale(float s) {
  matrix m;
  m.m_[0][0] = s;
  m.m_[1][1] = s;
  return m;
}

class RenderHandlerStrovaTest : public test::HandlerGLFixture {
 protected:
  void begin() {
    driver()->beginScene();
    driver()->clearBuffers(3);
    m_handler->begin_display(colour(0, 0, 0, 255), 0, 0, Width, Height, 0, FrameWidth, 0, FrameHeight);
  }
  std::vector<uint8_t> end() {
    m_handler->end_display();
    driver()->endScene();
    return readScreen();
  }
  // A pixel rectangle as a strip, in twips.
  void fillRect(float x0, float y0, float x1, float y1, const swfcore::rgba& c) {
    m_handler->fill_style_color(0, c);
    const float coords[8] = {x0 * 20, y0 * 20, x0 * 20, y1 * 20, x1 * 20, y0 * 20, x1 * 20, y1 * 20};
    m_handler->draw_mesh_strip(coords, 4);
  }
  // Two 4 x 4 bitmaps of their own colours and half-transparent texels.
  void makeTwoBitmaps() {
    for (int b = 0; b < 2; ++b) {
      image_rgba* image = create_rgba(4, 4);
      for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
          image->set_pixel(x, y, 60 * x + 20 * b, 60 * y, 200 - 90 * b, 255 - 40 * ((x + y) % 2));
      m_bitmaps[b] = m_handler->create_bitmap_info_rgba(image);
      delete image;
    }
  }
  // 450 overlapping quads of the two bitmaps in long runs with single changes among them.
  void drawManyQuads() {
    for (int i = 0; i < 450; ++i) {
      matrix at;
      at.m_[0][2] = static_cast<float>((i * 7) % 60) * 20;
      at.m_[1][2] = static_cast<float>((i * 5) % 28) * 20;
      rect coords, uv;
      coords.m_x_min = coords.m_y_min = 0;
      coords.m_x_max = coords.m_y_max = 80;
      uv.m_x_min = uv.m_y_min = 0.125f;
      uv.m_x_max = uv.m_y_max = 0.875f;
      const int b = (i / 150 + (i % 37 == 0)) % 2;
      const swfcore::rgba c = colour(static_cast<uint8_t>(i * 53), static_cast<uint8_t>(i * 29),
                                     static_cast<uint8_t>(255 - i % 200), static_cast<uint8_t>(128 + i % 128));
      m_handler->draw_bitmap(at, m_bitmaps[b].get_ptr(), coords, uv, c);
    }
  }
  // The two bitmaps, and a frame of the many quads recorded into cache.
  void recordManyQuads(render_cache* cache) {
    makeTwoBitmaps();
    begin();
    m_handler->set_render_cache(cache);
    drawManyQuads();
    m_handler->set_render_cache(nullptr);
    end();
  }
  void TearDown() override {
    for (smart_ptr<bitmap_info>& bitmap : m_bitmaps) bitmap = nullptr;  // before the driver goes
    HandlerGLFixture::TearDown();
  }
  smart_ptr<bitmap_info> m_bitmaps[2];
  const detail::renderpass::SRenderState& passOf(int blendMode) {
    const BufferedRenderer::BlendMaterial& r = m_handler->m_batch.m_blend_materials[blendMode];
    return r.m_renderer->getTechnique(r.m_material->getTechnique()).Passes[0].RenderState;
  }

};

TEST_F(RenderHandlerStrovaTest, EachBlendModeGetsItsTechniqueFromTheEffectsFile) {
  struct Row {
    int mode;
    const char* technique;  // null: no material of its own
  };
  const Row rows[] = {{0, "default"},  {1, "default"},  {2, nullptr},      {3, "multiply"}, {4, "screen"},
                      {5, nullptr},    {13, "overlay"}, {15, "default"},   {16, "default"}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.mode);
    const BufferedRenderer::BlendMaterial& record = m_handler->m_batch.m_blend_materials[r.mode];
    if (!r.technique) {
      EXPECT_FALSE(record.m_material);
      continue;
    }
    ASSERT_TRUE(record.m_material);
    EXPECT_EQ(record.m_renderer->getTechniqueID(r.technique), record.m_material->getTechnique());
    EXPECT_NE(0xffff, record.m_texture_param);
    EXPECT_NE(0xffff, record.m_color_param);
  }
}

TEST_F(RenderHandlerStrovaTest, TheFrameFillsTheViewportAndEndDisplayGivesTheDriverBack) {
  CMatrix4<float> projection, view, world;
  projection.pointer()[0] = 3;
  view.pointer()[5] = 7;
  world.pointer()[12] = 11;
  driver()->setTransform(ETS_PROJECTION, projection);
  driver()->setTransform(ETS_VIEW, view);
  driver()->setTransform(ETS_WORLD, world);
  driver()->setOption(IVideoDriver::EVDO_BATCHING, true);
  detail::driver::SRenderState state;
  driver()->getRenderState(state);
  const strova::core::rect<int> viewport = driver()->getCurrentRenderTarget()->getViewport();

  begin();
  EXPECT_EQ(0u, driver()->getOptions() & IVideoDriver::EVDO_BATCHING);
  fillRect(0, 0, 2, 2, colour(255, 0, 0, 255));
  fillRect(62, 30, 64, 32, colour(0, 255, 0, 255));
  const std::vector<uint8_t> screen = end();
  EXPECT_EQ(rgba(255, 0, 0, 255), pixel(screen, Width, 0, 0));
  EXPECT_EQ(rgba(0, 255, 0, 255), pixel(screen, Width, Width - 1, Height - 1));
  EXPECT_EQ(rgba(0, 0, 0, 255), pixel(screen, Width, 2, 2));

  EXPECT_TRUE(driver()->getTransform(ETS_PROJECTION) == projection);
  EXPECT_TRUE(driver()->getTransform(ETS_VIEW) == view);
  EXPECT_TRUE(driver()->getTransform(ETS_WORLD) == world);
  EXPECT_NE(0u, driver()->getOptions() & IVideoDriver::EVDO_BATCHING);
  detail::driver::SRenderState after;
  driver()->getRenderState(after);
  EXPECT_EQ(0, std::memcmp(&state, &after, sizeof(state)));
  EXPECT_TRUE(driver()->getCurrentRenderTarget()->getViewport() == viewport);
  driver()->setOption(IVideoDriver::EVDO_BATCHING, false);
}

TEST_F(RenderHandlerStrovaTest, ColourTransformsAndBitmapMatricesShapeTheVertices) {
  cxform half;
  half.m_[3][0] = 0.5f;
  m_handler->set_cxform(half);
  m_handler->fill_style_color(0, colour(255, 255, 255, 200));
  EXPECT_EQ(render_handler_strova::fill_style::SOLID, m_handler->m_fill_styles[0].m_mode);
  EXPECT_EQ(100, m_handler->m_fill_styles[0].m_color.m_a);
  EXPECT_FALSE(m_handler->m_fill_styles[0].m_has_additive);
  m_handler->set_cxform(cxform());

  // Half-transparent white over black, blended by source alpha.
  begin();
  m_handler->set_cxform(half);
  fillRect(0, 0, 64, 32, colour(255, 255, 255, 255));
  m_handler->set_cxform(cxform());
  const uint32_t blended = pixel(end(), Width, 32, 16);
  EXPECT_TRUE(near(rgba(128, 128, 128, 255), blended | 0xff000000u, 2)) << std::hex << blended;

  image_rgba* image = create_rgba(256, 128);
  smart_ptr<bitmap_info> bitmap = m_handler->create_bitmap_info_rgba(image);
  delete image;
  begin();
  m_handler->fill_style_bitmap(0, bitmap.get_ptr(), matrix(), render_handler::WRAP_REPEAT);
  const float coords[6] = {128, 64, 0, 0, 256, 0};
  m_handler->draw_mesh_strip(coords, 3);
  EXPECT_EQ(0.5f, m_handler->m_scratch_vertices[0].m_u);
  EXPECT_EQ(0.5f, m_handler->m_scratch_vertices[0].m_v);
  EXPECT_EQ(ETC_REPEAT, static_cast<bitmap_info_ogl*>(bitmap.get_ptr())->m_texture->getWrapS());
  end();
}

TEST_F(RenderHandlerStrovaTest, LineWidthsInPixelsAndPixelSnapping) {
  struct Width {
    float scale, twips, pixels;
  };
  const Width widths[] = {{1, 20, 1}, {2, 100, 10}, {0.1f, 20, 1}};
  const float line[4] = {0, 0, 100, 100};
  for (const Width& w : widths) {
    begin();
    m_handler->set_matrix(scale(w.scale));
    m_handler->line_style_color(colour(255, 255, 255, 255));
    m_handler->line_style_width(w.twips);
    m_handler->draw_line_strip(line, 2);
    EXPECT_EQ(w.pixels, passOf(0).LineWidth) << w.scale << " " << w.twips;
    end();
  }
  m_handler->set_matrix(matrix());

  struct Snap {
    float in, out;
  };
  const Snap snaps[] = {{31, 40}, {29, 20}, {-15.7f, 0}, {-31, -20}};
  image_rgba* image = create_rgba(2, 2);
  smart_ptr<bitmap_info> bitmap = m_handler->create_bitmap_info_rgba(image);
  delete image;
  for (const Snap& s : snaps) {
    begin();
    rect coords, uv;
    coords.m_x_min = coords.m_y_min = s.in;
    coords.m_x_max = coords.m_y_max = 400;
    uv.m_x_min = uv.m_y_min = 0;
    uv.m_x_max = uv.m_y_max = 1;
    m_handler->draw_bitmap(matrix(), bitmap.get_ptr(), coords, uv, colour(255, 255, 255, 255));
    EXPECT_EQ(s.out, m_handler->m_scratch_vertices[0].m_x) << s.in;
    EXPECT_EQ(s.out, m_handler->m_scratch_vertices[0].m_y) << s.in;
    end();
  }
}

TEST_F(RenderHandlerStrovaTest, BatchesShareDrawsUntilTheTextureChangesAndLinesDrawAtOnce) {
  image_rgba* image = create_rgba(2, 2);
  smart_ptr<bitmap_info> bitmap = m_handler->create_bitmap_info_rgba(image);
  delete image;
  rect coords, uv;
  coords.m_x_min = 1100;
  coords.m_x_max = 1240;
  coords.m_y_min = 0;
  coords.m_y_max = 200;
  uv.m_x_min = uv.m_y_min = 0;
  uv.m_x_max = uv.m_y_max = 1;

  begin();
  calls().clear();
  fillRect(0, 0, 10, 10, colour(255, 0, 0, 255));
  fillRect(20, 0, 30, 10, colour(0, 0, 255, 255));
  EXPECT_EQ(0u, calls().count("glDrawElements"));
  m_handler->draw_bitmap(matrix(), bitmap.get_ptr(), coords, uv, colour(255, 255, 255, 255));
  EXPECT_EQ(1u, calls().count("glDrawElements"));  // the two meshes, one draw
  fillRect(40, 0, 50, 10, colour(0, 255, 0, 255));
  EXPECT_EQ(2u, calls().count("glDrawElements"));  // the bitmap's batch
  m_handler->line_style_color(colour(255, 255, 255, 255));
  m_handler->line_style_width(20);
  const float line[4] = {0, 400, 1000, 400};
  m_handler->draw_line_strip(line, 2);
  EXPECT_EQ(3u, calls().count("glDrawElements"));
  EXPECT_EQ(1u, calls().count("glDrawArrays"));
  // A transparent bitmap neither draws nor records.
  render_cache cache;
  m_handler->set_render_cache(&cache);
  m_handler->draw_bitmap(matrix(), bitmap.get_ptr(), coords, uv, colour(255, 255, 255, 0));
  EXPECT_EQ(0, cache.m_entries.size());
  m_handler->set_render_cache(nullptr);
  const std::vector<uint8_t> screen = end();
  EXPECT_EQ(rgba(255, 0, 0, 255), pixel(screen, Width, 5, 5));
  EXPECT_EQ(rgba(0, 0, 255, 255), pixel(screen, Width, 25, 5));
  EXPECT_EQ(rgba(0, 255, 0, 255), pixel(screen, Width, 45, 5));
  EXPECT_EQ(rgba(255, 255, 255, 255), pixel(screen, Width, 30, 20));
}

// A frame like the one before it sets no state OpenGL already holds: the program keeps its
// sampler unit and the frame's matrix although end_display gave the driver its own
// transforms back in between, and the batches of two textures switch only the texture.
TEST_F(RenderHandlerStrovaTest, ARepeatedFrameSetsNoStateOpenGLAlreadyHolds) {
  image_rgba* image = create_rgba(2, 2);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 2; ++x) image->set_pixel(x, y, 200, 100, 0, 255);
  smart_ptr<bitmap_info> bitmap = m_handler->create_bitmap_info_rgba(image);
  delete image;
  rect coords, uv;
  coords.m_x_min = 600;
  coords.m_x_max = 800;
  coords.m_y_min = 0;
  coords.m_y_max = 200;
  uv.m_x_min = uv.m_y_min = 0;
  uv.m_x_max = uv.m_y_max = 1;
  const auto frame = [&] {
    begin();
    fillRect(0, 0, 10, 10, colour(255, 0, 0, 255));
    m_handler->draw_bitmap(matrix(), bitmap.get_ptr(), coords, uv, colour(255, 255, 255, 255));
    fillRect(50, 0, 60, 10, colour(0, 255, 0, 255));
    return end();
  };
  const std::vector<uint8_t> first = frame();
  calls().clear();
  const std::vector<uint8_t> second = frame();
  EXPECT_EQ(3u, calls().count("glDrawElements"));
  EXPECT_EQ(0u, calls().repeats());
  for (const std::string& name : calls().repeatedFunctions()) ADD_FAILURE() << name << " set what OpenGL held";
  EXPECT_EQ(first, second);
  EXPECT_EQ(rgba(255, 0, 0, 255), pixel(second, Width, 5, 5));
  EXPECT_EQ(rgba(200, 100, 0, 255), pixel(second, Width, 35, 5));
  EXPECT_EQ(rgba(0, 255, 0, 255), pixel(second, Width, 55, 5));
}

// Append mode through the handler: each flush draws only its own batch and the earlier ones
// stay in the buffer until the next frame rewinds it.
TEST_F(RenderHandlerStrovaTest, InAppendModeFlushedBatchesStayInTheBuffer) {
  image_rgba* image = create_rgba(1, 1);
  image->set_pixel(0, 0, 0, 200, 100, 255);
  smart_ptr<bitmap_info> bitmap = m_handler->create_bitmap_info_rgba(image);
  delete image;
  rect coords, uv;
  coords.m_x_min = 200;
  coords.m_x_max = 400;
  coords.m_y_min = 0;
  coords.m_y_max = 200;
  uv.m_x_min = uv.m_y_min = 0;
  uv.m_x_max = uv.m_y_max = 1;
  m_handler->set_buffer_capacity(render_handler::BUFFER_APPEND, 0);
  begin();
  calls().clear();
  fillRect(0, 0, 8, 10, colour(255, 0, 0, 255));
  m_handler->draw_bitmap(matrix(), bitmap.get_ptr(), coords, uv, colour(255, 255, 255, 255));
  EXPECT_EQ(1u, calls().count("glDrawElements"));
  EXPECT_EQ(5, m_handler->m_batch.m_batch_start);  // the strip and its repeated last vertex
  fillRect(40, 0, 50, 10, colour(0, 0, 255, 255));
  EXPECT_EQ(2u, calls().count("glDrawElements"));
  EXPECT_EQ(9, m_handler->m_batch.m_batch_start);
  EXPECT_EQ(0.0f, m_handler->m_batch.m_vertex_store[0].m_x);  // the first batch, kept
  EXPECT_EQ(200.0f, m_handler->m_batch.m_vertex_store[5].m_x);
  const std::vector<uint8_t> screen = end();
  EXPECT_EQ(3u, calls().count("glDrawElements"));
  EXPECT_EQ(rgba(255, 0, 0, 255), pixel(screen, Width, 4, 5));
  EXPECT_EQ(rgba(0, 200, 100, 255), pixel(screen, Width, 15, 5));
  EXPECT_EQ(rgba(0, 0, 255, 255), pixel(screen, Width, 45, 5));
  EXPECT_EQ(rgba(0, 0, 0, 255), pixel(screen, Width, 30, 5));
  begin();
  EXPECT_EQ(0, m_handler->m_batch.m_batch_start);
  end();
  m_handler->set_buffer_capacity(render_handler::BUFFER_RESTART, 0);
}

TEST_F(RenderHandlerStrovaTest, ARecordedBitmapReplaysTheSamePixels) {
  image_rgba* image = create_rgba(1, 1);
  image->set_pixel(0, 0, 0, 200, 100, 255);
  smart_ptr<bitmap_info> bitmap = m_handler->create_bitmap_info_rgba(image);
  delete image;
  rect coords, uv;
  coords.m_x_min = 100;
  coords.m_x_max = 400;
  coords.m_y_min = 100;
  coords.m_y_max = 300;
  uv.m_x_min = uv.m_y_min = 0;
  uv.m_x_max = uv.m_y_max = 1;
  render_cache cache;
  begin();
  m_handler->set_render_cache(&cache);
  m_handler->draw_bitmap(matrix(), bitmap.get_ptr(), coords, uv, colour(255, 255, 255, 255));
  m_handler->set_render_cache(nullptr);
  const std::vector<uint8_t> drawn = end();
  ASSERT_EQ(1, cache.m_entries.size());
  EXPECT_EQ(4, cache.m_coords.size());
  EXPECT_EQ(6, cache.m_indices.size());
  begin();
  m_handler->draw(&cache);
  const std::vector<uint8_t> replayed = end();
  EXPECT_EQ(drawn, replayed);
  EXPECT_EQ(rgba(0, 200, 100, 255), pixel(replayed, Width, 10, 10));
}

// Hundreds of overlapping, half-transparent quads of two textures: the replay fills and
// flushes its batches where the recorded frame did, so it makes as many draws, the same
// OpenGL calls and the same pixels, also after a frame that drew the quads without
// recording them.
TEST_F(RenderHandlerStrovaTest, AReplayOverManyBatchesAndTwoTexturesDrawsWhatWasRecorded) {
  makeTwoBitmaps();
  begin();
  drawManyQuads();
  const std::vector<uint8_t> fresh = end();
  render_cache cache;
  begin();
  calls().clear();
  m_handler->set_render_cache(&cache);
  drawManyQuads();
  m_handler->set_render_cache(nullptr);
  const std::vector<uint8_t> drawn = end();
  const unsigned int drawnDraws = calls().count("glDrawElements");
  const unsigned int drawnCalls = calls().total();
  ASSERT_EQ(450, cache.m_entries.size());
  EXPECT_EQ(fresh, drawn);
  for (int pass = 0; pass < 2; ++pass) {  // the second replays what the first kept
    begin();
    calls().clear();
    m_handler->draw(&cache);
    const std::vector<uint8_t> replayed = end();
    EXPECT_LT(4u, drawnDraws);  // 170 quads fill a batch, and every change of texture flushes
    EXPECT_EQ(drawnDraws, calls().count("glDrawElements"));
    EXPECT_EQ(drawnCalls, calls().total());
    EXPECT_EQ(drawn, replayed);
  }
}

// Entries of other sizes among the quads (triangles of three vertices, quads with three
// indices, long runs of such quads), in both buffer modes: the replay in runs makes the draws and pixels of a replay
// entry by entry (a recording with an empty entry at its end, which is skipped, replays
// so), each through a new handler, as the batch keeps the room it grew to.
TEST_F(RenderHandlerStrovaTest, AReplayOfUnlikeEntriesDrawsAsOneEntryByEntry) {
  render_cache cache;
  recordManyQuads(&cache);
  ASSERT_EQ(450, cache.m_entries.size());
  // From entry 150 on, one run of quads with three indices, so that vertices fill a batch
  // first; before it, runs of unlike entries.
  for (int n = 0; n < cache.m_entries.size(); ++n) {
    render_cache::entry& e = cache.m_entries[n];
    if (n >= 150) {
      e.m_bitmap = m_bitmaps[1].get_ptr();
      e.m_index_count = 3;
    } else if (n % 11 == 5) {
      e.m_vertex_count = e.m_index_count = 3;
    } else if (n % 7 == 3) {
      e.m_index_count = 3;
    }
  }
  render_cache entryByEntry = cache;
  render_cache::entry empty = entryByEntry.m_entries.back();
  empty.m_vertex_count = 0;
  entryByEntry.m_entries.push_back(empty);
  // What a replay drew, and the batch it left to end_display (vertices, indices).
  struct drawn {
    std::vector<uint8_t> screen;
    unsigned int draws, calls;
    std::vector<float> left;
  };
  const auto replay = [&](render_handler::buffer_mode mode, render_cache& recording) {
    render_handler_strova handler(driver());
    handler.set_buffer_capacity(mode, 0);
    driver()->beginScene();
    driver()->clearBuffers(3);
    handler.begin_display(colour(0, 0, 0, 255), 0, 0, Width, Height, 0, FrameWidth, 0, FrameHeight);
    calls().clear();
    handler.draw(&recording);
    const BufferedRenderer& batch = handler.m_batch;
    std::vector<float> left;
    for (unsigned int i = batch.m_batch_start; i < batch.m_streams->getVertexCount(); ++i) {
      const BufferedRenderer::Vertex& v = batch.m_vertex_store[i];
      left.insert(left.end(), {v.m_x, v.m_y, v.m_z, v.m_u, v.m_v, static_cast<float>(v.m_a)});
    }
    for (unsigned int i = 0; i < batch.m_primitives.IndexCount; ++i) left.push_back(batch.m_index_store[i]);
    handler.end_display();
    driver()->endScene();
    const unsigned int draws = calls().count("glDrawElements"), total = calls().total();
    return drawn{readScreen(), draws, total, left};
  };
  const render_handler::buffer_mode modes[2] = {render_handler::BUFFER_RESTART, render_handler::BUFFER_APPEND};
  for (render_handler::buffer_mode mode : modes) {
    SCOPED_TRACE(mode);
    replay(mode, entryByEntry);  // both then start from the OpenGL state it leaves
    const drawn expected = replay(mode, entryByEntry);
    const drawn replayed = replay(mode, cache);
    EXPECT_LT(4u, expected.draws);
    EXPECT_EQ(expected.draws, replayed.draws);
    EXPECT_EQ(expected.calls, replayed.calls);
    EXPECT_EQ(expected.screen, replayed.screen);
    EXPECT_LT(0u, expected.left.size());
    EXPECT_EQ(expected.left, replayed.left);
  }
}

// A replay under a mask moves the recorded depths to the mask's; a later replay without a
// mask queues those depths, as an entry-by-entry replay of the recording would.
TEST_F(RenderHandlerStrovaTest, AReplayAfterAMaskedOneQueuesTheMaskDepths) {
  render_cache cache;
  recordManyQuads(&cache);
  begin();
  m_handler->draw(&cache);  // kept with the recorded depths
  end();
  begin();
  m_handler->begin_submit_mask();
  fillRect(0, 0, 64, 32, colour(255, 255, 255, 255));
  m_handler->end_submit_mask();
  const float depth = m_handler->m_mask_depth;
  ASSERT_LT(0.0f, depth);
  m_handler->draw(&cache);
  m_handler->disable_mask();
  end();
  begin();
  m_handler->draw(&cache);
  const BufferedRenderer& batch = m_handler->m_batch;
  ASSERT_LT(0u, batch.m_streams->getVertexCount());
  for (unsigned int i = 0; i < batch.m_streams->getVertexCount(); ++i) EXPECT_EQ(depth, batch.m_vertex_store[i].m_z);
  end();
}

TEST_F(RenderHandlerStrovaTest, MasksClipContentToTheirRegionAndNestedMasksToTheOverlap) {
  const swfcore::rgba red = colour(255, 0, 0, 255), white = colour(255, 255, 255, 255);
  // Closing or ending a mask that was never opened changes nothing.
  begin();
  m_handler->end_submit_mask();
  m_handler->disable_mask();
  fillRect(0, 0, 64, 32, red);
  EXPECT_EQ(rgba(255, 0, 0, 255), pixel(end(), Width, 32, 16));
  EXPECT_EQ(0, m_handler->m_mask_level);

  begin();
  m_handler->begin_submit_mask();
  m_handler->set_blend_mode(3);  // ignored while the mask is submitted
  fillRect(8, 4, 40, 28, white);
  m_handler->end_submit_mask();
  EXPECT_EQ(0, m_handler->m_batch.m_blend_mode);
  EXPECT_FLOAT_EQ(0.001f, m_handler->m_mask_depth);
  fillRect(0, 0, 64, 32, red);
  m_handler->flush();
  m_handler->begin_submit_mask();
  fillRect(24, 12, 56, 32, white);
  m_handler->end_submit_mask();
  fillRect(0, 0, 64, 32, colour(0, 0, 255, 255));
  m_handler->disable_mask();
  fillRect(0, 0, 64, 32, colour(0, 255, 0, 255));
  m_handler->disable_mask();
  const std::vector<uint8_t> screen = end();
  EXPECT_EQ(rgba(0, 0, 0, 255), pixel(screen, Width, 4, 2));       // outside both
  EXPECT_EQ(rgba(0, 255, 0, 255), pixel(screen, Width, 10, 6));    // first square only
  EXPECT_EQ(rgba(0, 255, 0, 255), pixel(screen, Width, 30, 20));   // the overlap, redrawn
  EXPECT_EQ(rgba(0, 0, 0, 255), pixel(screen, Width, 50, 20));     // second square only
}

TEST_F(RenderHandlerStrovaTest, TheOverlapOfNestedMasksHoldsTheNestedContent) {
  begin();
  m_handler->begin_submit_mask();
  fillRect(8, 4, 40, 28, colour(255, 255, 255, 255));
  m_handler->end_submit_mask();
  m_handler->begin_submit_mask();
  fillRect(24, 12, 56, 32, colour(255, 255, 255, 255));
  m_handler->end_submit_mask();
  fillRect(0, 0, 64, 32, colour(0, 0, 255, 255));
  const std::vector<uint8_t> screen = end();
  EXPECT_EQ(rgba(0, 0, 255, 255), pixel(screen, Width, 30, 20));
  EXPECT_EQ(rgba(0, 0, 0, 255), pixel(screen, Width, 10, 6));
  EXPECT_EQ(rgba(0, 0, 0, 255), pixel(screen, Width, 50, 20));
}

TEST_F(RenderHandlerStrovaTest, AMaskStripAndALargeRegionAreCollectedWhole) {
  begin();
  m_handler->begin_submit_mask();
  m_handler->fill_style_color(0, colour(255, 255, 255, 255));
  const float strip[10] = {0, 0, 0, 100, 100, 0, 100, 100, 200, 0};
  m_handler->draw_mesh_strip(strip, 5);
  ASSERT_EQ(1, m_handler->m_mask_triangles.size());
  EXPECT_EQ(9, m_handler->m_mask_triangles[0].size());
  EXPECT_EQ(200, m_handler->m_mask_triangles[0][8].m_x);
  m_handler->end_submit_mask();
  m_handler->disable_mask();

  // 600 triangles of a nested mask's region: 20 x 15 two-triangle cells over the screen.
  m_handler->begin_submit_mask();
  fillRect(0, 0, 64, 32, colour(255, 255, 255, 255));
  m_handler->end_submit_mask();
  m_handler->begin_submit_mask();
  for (int row = 0; row < 15; ++row)
    for (int col = 0; col < 20; ++col) {
      const float x = col * 3.2f * 20, y = row * 2.0f * 20, w = 3.2f * 20, h = 2.0f * 20;
      const float cell[8] = {x, y, x, y + h, x + w, y, x + w, y + h};
      m_handler->draw_mesh_strip(cell, 4);
    }
  EXPECT_GE(m_handler->m_mask_triangles[1].size(), 1800);
  m_handler->end_submit_mask();
  fillRect(0, 0, 64, 32, colour(0, 0, 255, 255));
  const std::vector<uint8_t> screen = end();
  int blue = 0;
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 64; ++x) blue += pixel(screen, Width, x, y) == rgba(0, 0, 255, 255);
  EXPECT_EQ(64 * 30, blue);
}

TEST_F(RenderHandlerStrovaTest, MultiplyAndScreenFollowTheirFormulas) {
  const int dst[3] = {200, 100, 50}, src[3] = {128, 255, 64};
  struct Row {
    int mode;
    int (*formula)(int s, int d);
  };
  const Row rows[] = {{3, [](int s, int d) { return s * d / 255; }},
                      {4, [](int s, int d) { return s + d - s * d / 255; }}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.mode);
    begin();
    fillRect(0, 0, 64, 32, colour(dst[0], dst[1], dst[2], 255));
    m_handler->set_blend_mode(r.mode);
    fillRect(0, 0, 64, 32, colour(src[0], src[1], src[2], 255));
    m_handler->set_blend_mode(0);
    const uint32_t got = pixel(end(), Width, 32, 16);
    EXPECT_TRUE(near(rgba(r.formula(src[0], dst[0]), r.formula(src[1], dst[1]), r.formula(src[2], dst[2]), 255),
                     got | 0xff000000u, 2))
        << std::hex << got;
  }
  // Overlay draws with its own technique.
  begin();
  m_handler->set_blend_mode(13);
  fillRect(0, 0, 64, 32, colour(10, 20, 30, 255));
  EXPECT_EQ(13, m_handler->m_batch.m_blend_mode);
  EXPECT_EQ(m_handler->m_batch.m_blend_materials[13].m_material, m_handler->m_batch.current_material().m_material);
  m_handler->set_blend_mode(0);
  end();
}

TEST_F(RenderHandlerStrovaTest, IsVisibleAgainstTheFrame) {
  begin();
  struct Row {
    float x0, x1, y0, y1;
    bool visible;
  };
  const Row rows[] = {{0, 10, 0, 10, true},          {-50, -1, 0, 10, false}, {FrameWidth + 1, 2000, 0, 10, false},
                      {0, 10, FrameHeight + 1, 900, false}, {-10, 0, -10, 0, true}};
  for (const Row& r : rows) {
    rect b;
    b.m_x_min = r.x0;
    b.m_x_max = r.x1;
    b.m_y_min = r.y0;
    b.m_y_max = r.y1;
    EXPECT_EQ(r.visible, m_handler->is_visible(b)) << r.x0 << " " << r.y0;
  }
  end();
}

}  // namespace
}  // namespace swfcore
