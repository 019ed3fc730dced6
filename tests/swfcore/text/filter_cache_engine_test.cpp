// The filter cache engine over a recording handler: which instances it collects and in
// what order, region sizes, one rendering per instance, the reset when the texture runs
// short, the read-back conversion against a python3 model, the cached draw, and entries
// that go with their instances.
#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cstdio>
#include <string>
#include <vector>

#include "support/RecordingRenderHandler.h"
#include "swfcore/display/root.h"
#include "swfcore/display/sprite_instance.h"
#include "swfcore/effect.h"
#include "swfcore/movie/sprite_definition.h"
#include "swfcore/script_fixture.h"
#include "swfcore/text/filter_engine.h"

namespace swfcore {
namespace {

// The handler's frame buffer is a chosen picture; begin_display and reads are recorded.
class FrameHandler : public kestrtest::RecordingRenderHandler {
 public:
  // The rectangle keeps the four values in the order given. A projection drawn upside down
  // therefore shows up as m_y_min being greater than m_y_max.
  void begin_display(rgba background, int x, int y, int w, int h, float x0, float x1, float y0, float y1) override {
    RecordingRenderHandler::begin_display(background, x, y, w, h, x0, x1, y0, y1);
    viewports.push_back({x, y, w, h});
    movie_rects.push_back(rect(x0, x1, y0, y1));
  }
  // Fills the w * h * 4 bytes that the caller asks for. Bytes beyond the chosen picture are zero,
  // so tests that set no frame read back a blank one.
  void read_frame_buffer(int x, int y, int w, int h, unsigned char* out) override {
    reads.push_back({x, y, w, h});
    for (int i = 0; i < w * h * 4; ++i) out[i] = i < static_cast<int>(frame.size()) ? frame[i] : 0;
  }
  std::vector<std::vector<int>> viewports, reads;
  std::vector<rect> movie_rects;
  std::vector<unsigned char> frame;
};

// A leaf with a bound of its own; counts its displays and asks the engine for its cached
// image while it is being rendered.
class box : public character {
 public:
  box(player* p, character* parent, rect bound) : character(p, parent, -1, KIND_GENERIC), m_box(bound) {}
  void get_bound(rect* b) override { *b = m_box; }
  void display() override {
    ++displays;
    // Must answer false at this moment: if the engine offered the cached image now, a character
    // would draw that image instead of the content it is to be made from.
    cached_while_rendering = filter_engine::s_instance->display_cached(this);
  }
  rect m_box;
  int displays = 0;
  // Starts as true, so a false seen by a test can only come from a display call.
  bool cached_while_rendering = true;
};

// Builds a stage whose root movie is empty and one engine per test. The tests hang clips and
// leaves under the movie, run the engine over the stage and look into its tables.
class FilterCacheEngine : public scripttest::ScriptFixture {
 protected:
  void SetUp() override {
    ScriptFixture::SetUp();
    s_render_handler = &handler;
    stage = new (swf::MEMHINT_DEFAULT) root(p.get_ptr());
    empty = new (swf::MEMHINT_DEFAULT) sprite_definition(p.get_ptr(), nullptr);
    movie = p->create_sprite_instance(empty.get_ptr(), stage.get_ptr(), nullptr, -1);
    stage->set_root_movie(movie.get_ptr());
    // One filter with default values makes the effect count as filtered; its kind does not matter
    // to these tests.
    filtered.m_filters.resize(1);
    create_filter_engine();
  }
  void TearDown() override {
    // The engine goes first, while the instances it has entries for still exist; the handler is
    // taken away only after the stage is released.
    close_filter_engine();
    movie->clear_display_objects();
    movie = nullptr;
    stage = nullptr;
    s_render_handler = nullptr;
    ScriptFixture::TearDown();
  }
  sprite_instance* clip(character* parent, int depth, bool with_filter) {
    smart_ptr<character> ch(p->create_sprite_instance(empty.get_ptr(), stage.get_ptr(), parent, depth));
    // The cast is unchecked, so the parent has to be a sprite instance; a box cannot be one. The
    // display list keeps the new character alive after the local pointer is gone, which makes the
    // returned raw pointer usable until the list is cleared.
    static_cast<sprite_instance*>(parent)->get_display_list().add_display_object(
        ch.get_ptr(), depth, false, nullptr, nullptr, with_filter ? &filtered : nullptr, 0.0f, 0);
    return static_cast<sprite_instance*>(ch.get_ptr());
  }
  box* leaf(character* parent, int depth, rect bound, bool with_filter = true) {
    smart_ptr<character> ch(new (swf::MEMHINT_DEFAULT) box(p.get_ptr(), parent, bound));
    static_cast<sprite_instance*>(parent)->get_display_list().add_display_object(
        ch.get_ptr(), depth, false, nullptr, nullptr, with_filter ? &filtered : nullptr, 0.0f, 0);
    return static_cast<box*>(ch.get_ptr());
  }
  filter_engine& engine() { return *filter_engine::s_instance; }
  // Null when the engine has no entry for the character. Otherwise the pointer leads into the
  // engine's own table and is not a copy.
  filter_cache_infos* entry(character* c) {
    auto it = engine().m_cache_infos.find(c);
    return it.at_end() ? nullptr : &it->second;
  }

  FrameHandler handler;
  effect filtered;
  smart_ptr<root> stage;
  smart_ptr<sprite_definition> empty;
  smart_ptr<character> movie;
};

// Five branches under the movie, of which three instances qualify. Parents come before their
// children, and siblings follow their depth.
TEST_F(FilterCacheEngine, CollectsVisibleFilteredInstancesInDisplayListOrder) {
  sprite_instance* a = clip(movie.get_ptr(), 1, true);
  box* a1 = leaf(a, 1, rect(0, 200, 0, 200));
  sprite_instance* hidden = clip(movie.get_ptr(), 2, true);
  cxform transparent;
  // A zero alpha multiplier makes the clip fully transparent, and its filtered leaf is left out
  // together with it.
  transparent.m_[3][0] = 0.0f;
  hidden->set_cxform(transparent);
  leaf(hidden, 1, rect(0, 200, 0, 200));
  // A clip without a filter is not collected itself but is still walked, which is how c1 is found.
  sprite_instance* c = clip(movie.get_ptr(), 3, false);
  box* c1 = leaf(c, 1, rect(0, 200, 0, 200));
  box* invisible = leaf(movie.get_ptr(), 4, rect(0, 200, 0, 200));
  invisible->set_visible(false);
  leaf(movie.get_ptr(), 5, rect(0, 200, 0, 200), false);
  engine().run(stage.get_ptr());
  ASSERT_EQ(3, engine().m_filtered.size());
  EXPECT_EQ(a, engine().m_filtered[0]);
  EXPECT_EQ(a1, engine().m_filtered[1]);
  EXPECT_EQ(c1, engine().m_filtered[2]);
  EXPECT_EQ(3, engine().m_cache_infos.size());
}

TEST_F(FilterCacheEngine, RegionsRenderingAndTheCachedDraw) {
  // Bounds are in twips, 20 to a pixel: (1100 - 100) / 20 = 50 and (440 - 40) / 20 = 20.
  box* b = leaf(movie.get_ptr(), 1, rect(100, 1100, 40, 440));  // 50 × 20 pixels
  stage->set_display_viewport(0, 0, 640, 480);
  const int viewport_height = stage->get_viewport_height();
  engine().run(stage.get_ptr());
  filter_cache_infos* e = entry(b);
  ASSERT_NE(nullptr, e);
  ASSERT_NE(nullptr, e->m_region);
  // Regions are counted in cells of 16 pixels and rounded up: 50 pixels need 4 cells and 20 pixels
  // need 2.
  EXPECT_EQ(4, e->m_region->width);   // 64 pixels
  EXPECT_EQ(2, e->m_region->height);  // 32 pixels
  EXPECT_FALSE(e->m_pending);
  EXPECT_EQ(1, b->displays);
  EXPECT_FALSE(b->cached_while_rendering);
  const int x = engine().region_x(e->m_region), y = engine().region_y(e->m_region);
  ASSERT_EQ(1u, handler.viewports.size());
  // The viewport has the exact pixel size of the bound, not the rounded size of its region.
  EXPECT_EQ((std::vector<int>{x, y, 50, 20}), handler.viewports[0]);
  EXPECT_EQ(440.0f, handler.movie_rects[0].m_y_min);  // drawn upside down
  EXPECT_EQ(40.0f, handler.movie_rects[0].m_y_max);
  // The read counts y from the opposite edge of the viewport, so the top of the region turns into
  // the viewport's height less the image's height and y.
  EXPECT_EQ((std::vector<int>{x, viewport_height - 20 - y, 50, 20}), handler.reads[0]);
  // Rendering an instance on its own must leave its place in the movie alone, both matrix and
  // parent.
  EXPECT_EQ(b->get_matrix().m_[0][2], 0.0f);
  EXPECT_EQ(movie.get_ptr(), b->get_parent());

  engine().run(stage.get_ptr());  // a second run renders nothing
  EXPECT_EQ(1, b->displays);
  EXPECT_EQ(1u, handler.viewports.size());

  // Drops what the runs drew, so the one bitmap counted below belongs to the cached draw.
  handler.drawn.clear();
  EXPECT_TRUE(engine().display_cached(b));
  ASSERT_EQ(1u, handler.drawn.size());
  const kestrtest::DrawnBitmap& d = handler.drawn[0];
  EXPECT_EQ(engine().get_bitmap(), d.bitmap);
  // The coordinates carry the size of the bound, 1100 - 100 = 1000, and not its right edge.
  EXPECT_EQ(1000.0f, d.coords.m_x_max);
  EXPECT_EQ(400.0f, d.coords.m_y_max);
  // Texture coordinates are pixels over the texture's 256. A region at x = 0 would span 0 to
  // 50/256, leaving out the padding up to 64.
  EXPECT_FLOAT_EQ(x / 256.0f, d.uv.m_x_min);
  EXPECT_FLOAT_EQ((50.0f + x) / 256.0f, d.uv.m_x_max);
  EXPECT_FLOAT_EQ((20.0f + y) / 256.0f, d.uv.m_y_max);
  EXPECT_EQ(255, d.color.m_a);
  // The movie has no filter and thus no entry, so the caller has to draw it the normal way.
  EXPECT_FALSE(engine().display_cached(movie.get_ptr()));
}

// Each box fills a quarter of the 256 by 256 texture. Three fit, while five cannot, even after a
// reset.
TEST_F(FilterCacheEngine, AShortageResetsAndReassignsEveryRegion) {
  std::vector<box*> boxes;
  for (int i = 0; i < 3; ++i) boxes.push_back(leaf(movie.get_ptr(), i + 1, rect(0, 2560, 0, 2560)));  // 128 × 128
  engine().run(stage.get_ptr());
  for (box* b : boxes) EXPECT_EQ(1, b->displays);
  // The stamp changes when the cache is reset, so comparing it later shows that a reset took
  // place.
  const uint64_t generation = engine().m_eviction_stamp;
  boxes.push_back(leaf(movie.get_ptr(), 4, rect(0, 2560, 0, 2560)));
  boxes.push_back(leaf(movie.get_ptr(), 5, rect(0, 2560, 0, 2560)));
  engine().run(stage.get_ptr());
  EXPECT_NE(generation, engine().m_eviction_stamp);
  int with_region = 0;
  for (box* b : boxes) with_region += entry(b)->m_region != nullptr;
  // Four quarters are taken after the reset, and one box is left without a region.
  EXPECT_EQ(4, with_region);
  // Only the box that still finds no room after the reset is reported; the shortage that led to
  // the reset is not.
  EXPECT_EQ(1, static_cast<int>(std::count(scripttest::errors().begin(), scripttest::errors().end(),
                                           std::string("filter texture cache allocation failed\n"))));
  for (int i = 0; i < 3; ++i) EXPECT_EQ(1, boxes[i]->displays) << i;  // rendered before: not again
  // The new ones render when they got a region in the reset; which one missed out follows
  // the table's order.
  for (int i = 3; i < 5; ++i) EXPECT_EQ(entry(boxes[i])->m_region ? 1 : 0, boxes[i]->displays) << i;
}

TEST_F(FilterCacheEngine, EmptyAndHugeBoundsTakeOneCell) {
  // The minimum lies above the maximum, the usual form of a bound that nothing was added to; its
  // width would come out negative.
  box* empty_bound = leaf(movie.get_ptr(), 1, rect(FLT_MAX, -FLT_MAX, FLT_MAX, -FLT_MAX));
  // 2e15 twips are 1e14 pixels, far more than an int can hold, so the size has to be limited
  // before it is converted.
  box* huge = leaf(movie.get_ptr(), 2, rect(-1e15f, 1e15f, 0, 1e12f));
  // No width but a height of 10 pixels: one empty side must not lead to a region of zero cells.
  box* flat = leaf(movie.get_ptr(), 3, rect(0, 0, 0, 200));
  engine().run(stage.get_ptr());
  for (box* b : {empty_bound, huge, flat}) {
    ASSERT_NE(nullptr, entry(b)->m_region);
    EXPECT_EQ(1, entry(b)->m_region->width);
    EXPECT_EQ(1, entry(b)->m_region->height);
  }
  // The read-back must stay within the single cell, or it would overwrite neighbouring regions.
  for (const auto& read : handler.reads) {
    EXPECT_LE(read[2], 16);
    EXPECT_LE(read[3], 16);
  }
}

TEST_F(FilterCacheEngine, EntriesGoWithTheirInstances) {
  box* b = leaf(movie.get_ptr(), 1, rect(0, 400, 0, 400));
  engine().run(stage.get_ptr());
  ASSERT_NE(nullptr, entry(b));
  // Kept only as a key for the lookup; the test does not dereference it after the instance has
  // died.
  character* gone = b;
  movie->clear_display_objects();  // the only reference: the instance dies
  // A new instance at the freed address would ask with this pointer: it finds nothing.
  EXPECT_FALSE(engine().display_cached(gone));
  // Checked before the next run, so the entry has to disappear without one.
  EXPECT_EQ(0, engine().m_cache_infos.size());
  box* next = leaf(movie.get_ptr(), 1, rect(0, 400, 0, 400));
  engine().run(stage.get_ptr());
  // The new leaf has the same bound and may even get the same address, yet it must be rendered and
  // not take over the old image.
  EXPECT_EQ(1, next->displays);
  EXPECT_EQ(1, engine().m_cache_infos.size());
}

TEST_F(FilterCacheEngine, ReadBackConversionMatchesThePythonModel) {
  std::vector<unsigned char> pixels;
  // Each of the 256 alpha values is combined with five colour values, which gives 1280 pixels.
  for (int a = 0; a < 256; ++a) {
    for (int v : {0, 7, 100, 200, 255}) {
      // The third channel depends on both values and wraps at 256: v = 200 and a = 100 give 700,
      // stored as 188. Channels that differ would reveal a swapped order.
      pixels.insert(pixels.end(), {static_cast<unsigned char>(v), static_cast<unsigned char>(255 - v),
                                   static_cast<unsigned char>((v * 3 + a) & 255), static_cast<unsigned char>(a)});
    }
  }
  handler.frame = pixels;
  // 1280 pixels in rows of 32 make exactly 40 rows, so no pixel is cut off.
  const int w = 32, h = static_cast<int>(pixels.size() / 4 / w);
  engine().read_frame_buffer(0, 0, w, h);
  static const char digits[] = "0123456789abcdef";
  std::string in;
  // Two lower-case hex digits per byte, high half first: 200 becomes c8. The model's output is
  // compared as text in the same form.
  for (unsigned char c : pixels) in += {digits[c >> 4], digits[c & 15]};
  const std::string script = std::string(KESTR_SOURCE_DIR) + "/tests/swfcore/text/filter_cache_model.py";
  const std::string input = ::testing::TempDir() + "filter_cache_pixels.hex";
  FILE* f = std::fopen(input.c_str(), "w");
  ASSERT_NE(nullptr, f);
  std::fputs(in.c_str(), f);
  // Closing writes out the buffered text, which has to happen before the script reads the file.
  std::fclose(f);
  FILE* out = popen(("/usr/bin/python3 " + script + " < " + input).c_str(), "r");
  ASSERT_NE(nullptr, out);
  std::string expected;
  char buffer[4096];
  while (std::fgets(buffer, sizeof buffer, out)) expected += buffer;
  // A nonzero status means that the script or the interpreter failed, which separates this from a
  // real difference in the pixels.
  EXPECT_EQ(0, pclose(out));
  while (!expected.empty() && expected.back() == '\n') expected.pop_back();
  std::string got;
  for (int i = 0; i < engine().m_readback.size(); ++i) {
    got += {digits[engine().m_readback[i] >> 4], digits[engine().m_readback[i] & 15]};
  }
  EXPECT_EQ(expected, got);
}

}  // namespace
}  // namespace swfcore
