// Recorded text draws stay valid while neither glyph cache of the player's context was
// reset or evicted from; a change makes the check answer false once and keep the new stamps.
#include <gtest/gtest.h>

#include "swfcore/display/character.h"
#include "swfcore/as/player.h"
#include "swfcore/player_context.h"
#include "swfcore/render/render_cache.h"
#include "swfcore/text/bitmap_glyph_provider.h"
#include "swfcore/text/glyph_provider.h"
#include "swfcore/text/glyph_texture_cache.h"
#include "swfcore/text/text_fixture.h"

namespace swfcore {
namespace {

class field : public character {
 public:
  explicit field(player* p) : character(p, nullptr, 3, KIND_EDIT_TEXT) {}
};

class RenderCacheStampsTest : public texttest::TextFixture {};

TEST_F(RenderCacheStampsTest, BothCachesEvictionStampsDecideAndAnAbsentCacheCountsAsUnchanged) {
  for (bool withBitmapCache : {true, false}) {
    smart_ptr<player_context> context(new (swf::MEMHINT_DEFAULT) player_context(
        new (swf::MEMHINT_DEFAULT) glyph_provider(64, 64, true, 1.0f),
        new (swf::MEMHINT_DEFAULT) default_bitmap_glyph_provider(withBitmapCache ? 64 : 0, 64, true)));
    smart_ptr<player> p(new (swf::MEMHINT_DEFAULT) player(context.get_ptr()));
    smart_ptr<field> text(new (swf::MEMHINT_DEFAULT) field(p.get_ptr()));
    render_cache cache;
    cache.m_glyph_cache_generation = ~uint64_t(0);  // as a text field starts
    cache.m_bitmap_glyph_cache_generation = ~uint64_t(0);
    EXPECT_FALSE(cache.is_valid(text.get_ptr()));  // first check: record
    EXPECT_TRUE(cache.is_valid(text.get_ptr()));
    EXPECT_EQ(context->m_glyph_provider->m_glyph_cache->m_eviction_stamp, cache.m_glyph_cache_generation);
    context->m_glyph_provider->m_glyph_cache->reset();
    EXPECT_FALSE(cache.is_valid(text.get_ptr()));
    EXPECT_TRUE(cache.is_valid(text.get_ptr()));
    if (withBitmapCache) {
      context->m_bitmap_glyph_provider->m_glyph_cache->reset();
      EXPECT_FALSE(cache.is_valid(text.get_ptr()));
      EXPECT_TRUE(cache.is_valid(text.get_ptr()));
    } else {
      EXPECT_EQ(~uint64_t(0), cache.m_bitmap_glyph_cache_generation);
    }
    // A plain allocation changes nothing; an eviction does.
    glyph_texture_cache* glyphs = context->m_glyph_provider->m_glyph_cache;
    texture_cache::key k;
    glyphs->take_region(glyphs->find_available_region(64, 64), k);
    EXPECT_TRUE(cache.is_valid(text.get_ptr()));
    glyphs->find_used_region(16, 16);
    EXPECT_FALSE(cache.is_valid(text.get_ptr()));
    text = nullptr;
    p = nullptr;
  }
  render_cache cache;
  EXPECT_FALSE(cache.is_valid(nullptr));
}

}  // namespace
}  // namespace swfcore
