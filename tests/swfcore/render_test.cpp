/*
 * Checks the static render entry points with and without an installed handler, then the handler's
 * default methods, the mask bound and the render cache. Creation calls go to the installed
 * handler, which records them by name; with none installed they return placeholder bitmaps. The
 * installed handler and the mask bound are shared static state, so each test installs its own
 * handler for its scope, and the mask test ends by resetting the bound.
 */
#include <gtest/gtest.h>

#include <vector>

#include "base/image.h"
#include "base/membuf.h"
#include "base/ref_counted.h"
#include "support/RecordingRenderHandler.h"
#include "swfcore/render.h"
#include "swfcore/render/render_cache.h"
#include "swfcore/render_handler.h"

using namespace swfcore;
using kestrtest::InstalledRenderHandler;
using kestrtest::RecordedBitmap;
using kestrtest::RecordingRenderHandler;

// A native bitmap takes its image file over, a placeholder too (LeakSanitizer watches).
TEST(Render, WithoutAHandlerEveryBitmapIsAPlaceholder) {
  InstalledRenderHandler none(nullptr);
  image_rgba rgba_image(8, 4);
  image_rgb rgb_image(3, 3);
  unsigned char alpha[4] = {1, 2, 3, 4};
  // All six bitmaps exist before the first pass of the loop, as raw pointers that nothing holds
  // yet.
  for (bitmap_info* made :
       {render::create_bitmap_info_empty(), render::create_bitmap_info_alpha(2, 2, alpha),
        render::create_bitmap_info_rgb(&rgb_image), render::create_bitmap_info_rgba(&rgba_image),
        render::create_bitmap_info_texture(nullptr), render::create_bitmap_info_native(5, 5, new (swf::MEMHINT_DEFAULT) membuf("png", 3))}) {
    // Read before the smart_ptr below takes its reference: a new bitmap starts at 0, so that
    // holder is the sole owner and frees it at the end of the pass.
    EXPECT_EQ(made->get_ref_count(), 0);
    smart_ptr<bitmap_info> held(made);
    EXPECT_NE(dynamic_cast<render::bogus_bi*>(made), nullptr);
    EXPECT_EQ(made->get_width(), 0);
    EXPECT_EQ(made->get_height(), 0);
    EXPECT_EQ(made->get_internal_width(), 0);
    EXPECT_EQ(made->get_internal_height(), 0);
    EXPECT_EQ(made->lock(), nullptr);
    EXPECT_FALSE(made->is_layout());
    made->set_dimension(10, 10);  // a placeholder keeps reporting 0
    EXPECT_EQ(made->get_width(), 0);
    made->layout();
    made->unlock();
  }
  EXPECT_EQ(render::create_video_handler(), nullptr);
}

TEST(Render, WithAHandlerCreationGoesToIt) {
  RecordingRenderHandler handler;
  // Declared after the handler, so it is destroyed first and the handler outlives its
  // installation.
  InstalledRenderHandler installed(&handler);
  smart_ptr<bitmap_info> empty(render::create_bitmap_info_empty());
  RecordedBitmap* e = dynamic_cast<RecordedBitmap*>(empty.get_ptr());
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->width, 2);
  EXPECT_EQ(e->height, 2);
  // The empty bitmap is a 2 × 2 alpha image, which is why the call list below opens with
  // create_bitmap_info_alpha.
  EXPECT_EQ(e->texels, (std::vector<unsigned char>{255, 0, 0, 0}));  // only the top-left texel opaque

  image_rgba rgba_image(8, 4);
  image_rgb rgb_image(3, 5);
  smart_ptr<bitmap_info> a(render::create_bitmap_info_rgba(&rgba_image));
  smart_ptr<bitmap_info> b(render::create_bitmap_info_rgb(&rgb_image));
  smart_ptr<bitmap_info> c(render::create_bitmap_info_native(7, 9, nullptr));
  EXPECT_EQ(a->get_width(), 8);
  EXPECT_EQ(b->get_internal_height(), 5);  // defaults to get_height
  EXPECT_EQ(c->get_width(), 7);
  // Null here too, but this time the handler was asked, as the last recorded call shows.
  EXPECT_EQ(render::create_video_handler(), nullptr);
  EXPECT_EQ(handler.calls, (std::vector<std::string>{"create_bitmap_info_alpha", "create_bitmap_info_rgba",
                                                     "create_bitmap_info_rgb", "create_bitmap_info_native",
                                                     "create_video_handler"}));
}

// The handler's own defaults: flush, cursor, reset, orientation and display callbacks.
TEST(Render, HandlerDefaultsAndMaskBound) {
  RecordingRenderHandler handler;
  render_handler& base = handler;
  base.flush();
  base.set_cursor(render_handler::ACTIVE_CURSOR);
  base.reset();
  base.set_orientation(3);
  // The 3 set above is not kept.
  EXPECT_EQ(base.get_orientation(), 0);
  base.begin_display_callback();
  base.end_display_callback();
  EXPECT_TRUE(handler.calls.empty());

  render::set_mask_bound(rect(1, 2, 3, 4));
  // The rect arguments run x_min, x_max, y_min, y_max, so (1, 2, 3, 4) has its x maximum at 2.
  EXPECT_EQ(render::get_mask_bound().m_x_max, 2);
  EXPECT_EQ(render::get_mask_bound().m_y_max, 4);
  render::reset_mask_bound();
  EXPECT_EQ(render::get_mask_bound().m_x_max, 0);

  render_cache cache;
  EXPECT_EQ(cache.m_glyph_cache_generation, 0u);
  EXPECT_EQ(cache.m_bitmap_glyph_cache_generation, 0u);
  cache.m_entries.push_back(render_cache::entry());
  cache.m_indices.push_back(3);
  cache.clear();
  EXPECT_EQ(cache.m_entries.size(), 0);
  EXPECT_EQ(cache.m_indices.size(), 0);
}
