// The glyph texture cache's region allocator: rounding, the choice among free regions,
// subdivision, eviction by age, resets and their stamps, lazy clearing of the texture,
// unlocking through the player context, the consistency checks, and 10,000 random steps
// in lockstep with a python3 model of the allocator.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "base/ref_counted.h"
#include "swfcore/player_context.h"
#include "swfcore/text/bitmap_glyph_provider.h"
#include "swfcore/text/glyph_provider.h"
#include "swfcore/text/glyph_texture_cache.h"
#include "swfcore/text/texture_cache.h"
#include "swfcore/text/text_fixture.h"

namespace swfcore {
namespace {

using texttest::TextFixture;
using region = texture_cache::region;
using kestrtest::RecordedBitmap;

class TextureCacheTest : public TextFixture {
 protected:
  std::unique_ptr<texture_cache> make(int width, int height, int bpp = 1) {
    return std::unique_ptr<texture_cache>(new (swf::MEMHINT_DEFAULT) texture_cache(width, height, bpp, false));
  }
  static texture_cache::key keyOf(uint64_t id) {
    texture_cache::key k;
    k.id = id;
    return k;
  }
  static std::string freeList(const texture_cache& c) {
    std::string out;
    for (int i = 0; i < c.m_free_regions.size(); ++i) {
      const region* r = c.m_free_regions[i];
      out += (i ? "," : "") + std::to_string(c.region_index(r)) + ":" + std::to_string(r->width) + ":" +
             std::to_string(r->height);
    }
    return out;
  }
};

TEST_F(TextureCacheTest, SizesRoundUpToWholeCellsOfAtLeastOne) {
  const int cases[][4] = {{0, 17, 16, 32}, {16, 16, 16, 16}, {1, 33, 16, 48}, {-5, 31, 16, 32}, {1024, 1025, 1024, 1040}};
  for (const auto& c : cases) {
    int w = c[0], h = c[1];
    texture_cache::get_region_size_requirement(w, h);
    EXPECT_EQ(c[2], w) << c[0];
    EXPECT_EQ(c[3], h) << c[1];
  }
}

TEST_F(TextureCacheTest, EdgeCasesOfAllocationEvictionAndReset) {
  // A new cache is reset: stamp 1, one free region; its first image takes stamp 1.
  auto big = make(1024, 1024);
  EXPECT_EQ(1u, big->m_timestamp);
  EXPECT_EQ(1u, big->m_eviction_stamp);
  EXPECT_EQ("0:64:64", freeList(*big));
  region* whole = big->find_available_region(1024, 1024);
  ASSERT_EQ(&big->m_regions[0], whole);
  EXPECT_EQ(64, whole->width);
  EXPECT_EQ(0, big->m_free_regions.size());
  EXPECT_EQ(nullptr, big->find_available_region(16, 16));
  big->take_region(whole, keyOf(7));
  EXPECT_EQ(1u, whole->timestamp);
  EXPECT_EQ(2u, big->m_timestamp);

  // 64 × 64: 16 × 32 takes element 0 cut to 1 × 2; element 1 (3 × 2) and 8 (4 × 2) free.
  auto small = make(64, 64);
  region* r = small->find_available_region(16, 32);
  ASSERT_EQ(&small->m_regions[0], r);
  EXPECT_EQ(1, r->width);
  EXPECT_EQ(2, r->height);
  EXPECT_EQ("1:3:2,8:4:2", freeList(*small));

  // Free 4 × 2, 2 × 5, 3 × 1 in that order: 1 × 1 takes the 3 × 1 (narrower, then lower).
  auto grid = make(256, 256);
  grid->m_free_regions.clear();
  const int at[3][3] = {{0, 4, 2}, {4, 2, 5}, {8, 3, 1}};
  for (const auto& a : at) {
    grid->m_regions[a[0]].width = a[1];
    grid->m_regions[a[0]].height = a[2];
    grid->m_free_regions.push_back(&grid->m_regions[a[0]]);
  }
  EXPECT_EQ(&grid->m_regions[8], grid->find_available_region(16, 16));
  EXPECT_EQ("0:4:2,4:2:5,9:2:1", freeList(*grid));
  // 2 × 1 cells: the 2 × 5 replaces the 4 × 2 (narrower), the new 2 × 1 the 2 × 5 (lower).
  EXPECT_EQ(&grid->m_regions[9], grid->find_available_region(32, 16));

  // Eviction takes the smallest stamp among the large enough ones and sets the stamp.
  auto cache = make(64, 64);
  region* a = cache->find_available_region(32, 32);
  cache->take_region(a, keyOf(1));
  region* b = cache->find_available_region(16, 16);
  cache->take_region(b, keyOf(2));
  region* c = cache->find_available_region(32, 32);
  cache->take_region(c, keyOf(3));
  const uint64_t before = cache->m_timestamp;
  EXPECT_EQ(nullptr, cache->find_used_region(48, 48));  // none large enough: nothing changes
  EXPECT_EQ(3, cache->m_used_regions.size());
  EXPECT_EQ(1u, cache->m_eviction_stamp);
  EXPECT_EQ(a, cache->find_used_region(32, 32));  // stamps 1, 2, 3: a is the oldest
  EXPECT_EQ(before, cache->m_eviction_stamp);
  EXPECT_EQ(2, cache->m_used_regions.size());
  EXPECT_EQ(-1, cache->m_used_regions.find_index(keyOf(1)));
  // Evicting 1 × 1 cells from b (stamp 2) or c (stamp 3): b, the older.
  EXPECT_EQ(b, cache->find_used_region(16, 16));
  cache->take_region(a, keyOf(4));
  // a (stamp 4 now) cut to 1 × 1 leaves its right and lower parts free.
  EXPECT_EQ(c, cache->find_used_region(16, 16));
  EXPECT_EQ(1, c->width);
  EXPECT_EQ(1, c->height);

  // Two resets raise the timestamp by two; the eviction stamp follows it.
  const uint64_t t = cache->m_timestamp;
  cache->reset();
  cache->reset();
  EXPECT_EQ(t + 2, cache->m_timestamp);
  EXPECT_EQ(cache->m_timestamp, cache->m_eviction_stamp);
  EXPECT_EQ("0:4:4", freeList(*cache));
  EXPECT_EQ(0, cache->m_used_regions.size());
}

TEST_F(TextureCacheTest, TheTextureComesFromTheRenderHandlerByKind) {
  struct Case {
    int bpp;
    bool target;
    const char* call;
    int assertLine;  // 0: none
  };
  const Case cases[] = {{1, false, "create_bitmap_info_alpha", 0},
                        {4, false, "create_bitmap_info_rgba", 0},
                        {4, true, "create_bitmap_info_target", 0},
                        {3, false, "create_bitmap_info_rgba", 41},
                        {2, true, "create_bitmap_info_target", 35}};
  for (const Case& c : cases) {
    m_handler.calls.clear();
    m_asserts.clear();
    texture_cache cache(100, 40, c.bpp, c.target);
    ASSERT_EQ(1u, m_handler.calls.size()) << c.call;
    EXPECT_EQ(c.call, m_handler.calls[0]);
    RecordedBitmap* bitmap = static_cast<RecordedBitmap*>(cache.get_bitmap());
    EXPECT_EQ(112, bitmap->width);  // rounded to cells
    EXPECT_EQ(48, bitmap->height);
    EXPECT_TRUE(bitmap->writable);
    EXPECT_EQ(7 * 3, cache.m_regions.size());
    EXPECT_EQ(c.bpp == 1 ? 1 : 4, cache.m_bpp);
    if (c.assertLine) {
      EXPECT_TRUE(asserted("texture_cache", c.assertLine)) << c.bpp;
    }
    if (c.bpp == 4 && !c.target) {
      EXPECT_EQ(std::vector<unsigned char>(112 * 48 * 4, 0), bitmap->texels);  // a cleared image
    }
  }
}

TEST_F(TextureCacheTest, ClearsLazilyAndUnlocksOnDestruction) {
  auto cache = make(32, 32);
  RecordedBitmap* bitmap = static_cast<RecordedBitmap*>(cache->get_bitmap());
  bitmap->texels.assign(32 * 32, 9);
  cache->reset();  // not locked: the pixels stay
  EXPECT_EQ(9, bitmap->texels[5]);
  cache->take_region(cache->find_available_region(16, 16), keyOf(1));
  cache->lock_for_writing();  // an image is cached: no clearing
  EXPECT_EQ(9, bitmap->texels[5]);
  cache->unlock();
  cache->reset();
  cache->lock_for_writing();  // empty while locked: cleared
  EXPECT_EQ(std::vector<unsigned char>(32 * 32, 0), bitmap->texels);
  bitmap->texels.assign(32 * 32, 4);
  cache->reset();  // locked: cleared now
  EXPECT_EQ(0, bitmap->texels[100]);
  EXPECT_EQ(2, bitmap->locks);
  bitmap->add_ref();
  cache.reset();
  EXPECT_EQ(2, bitmap->unlocks);
  bitmap->drop_ref();
}

TEST_F(TextureCacheTest, UnlockAllUnlocksBothGlyphCachesOfTheContextOnce) {
  smart_ptr<player_context> context(new (swf::MEMHINT_DEFAULT) player_context(
      new (swf::MEMHINT_DEFAULT) glyph_provider(64, 64, true, 1.0f),
      new (swf::MEMHINT_DEFAULT) default_bitmap_glyph_provider(64, 64, true)));
  texture_cache* device = context->m_glyph_provider->m_glyph_cache;
  texture_cache* bitmaps = context->m_bitmap_glyph_provider->m_glyph_cache;
  ASSERT_NE(nullptr, device);
  ASSERT_NE(nullptr, bitmaps);
  texture_cache::unlock_all(context.get_ptr());  // nothing locked: nothing happens
  EXPECT_EQ(0, static_cast<RecordedBitmap*>(device->get_bitmap())->unlocks);
  device->lock_for_writing();
  bitmaps->lock_for_writing();
  texture_cache::unlock_all(context.get_ptr());
  texture_cache::unlock_all(context.get_ptr());
  EXPECT_EQ(nullptr, device->m_locked_pixels);
  EXPECT_EQ(nullptr, bitmaps->m_locked_pixels);
  EXPECT_EQ(1, static_cast<RecordedBitmap*>(device->get_bitmap())->unlocks);
  EXPECT_EQ(1, static_cast<RecordedBitmap*>(bitmaps->get_bitmap())->unlocks);

  // As the menus make it: a 1024 × 1024 device cache and no bitmap cache.
  smart_ptr<player_context> menu(new (swf::MEMHINT_DEFAULT) player_context(
      new (swf::MEMHINT_DEFAULT) glyph_provider(1024, 1024, true, 1.0f),
      new (swf::MEMHINT_DEFAULT) default_bitmap_glyph_provider(0, 0, true)));
  EXPECT_EQ(1024, menu->m_glyph_provider->m_glyph_cache->texture_width());
  EXPECT_EQ(nullptr, menu->m_bitmap_glyph_provider->m_glyph_cache);
  texture_cache::unlock_all(menu.get_ptr());
}

TEST_F(TextureCacheTest, ConsistencyChecksLogBrokenRegionsOnly) {
  auto cache = make(64, 64);
  region* a = cache->find_available_region(16, 16);
  cache->take_region(a, keyOf(1));
  cache->verify_integrity();
  EXPECT_FALSE(m_asserts.contains("ASSERT", "verify_integrity"));
  cache->m_used_regions.set(keyOf(2), a);  // one region under two keys
  cache->verify_integrity();
  EXPECT_TRUE(asserted("verify_integrity", 208));
  region* b = &cache->m_regions[3];
  b->width = 2;  // column 3 + 2 passes the grid
  b->height = 1;
  cache->verify_integrity(b);
  EXPECT_TRUE(asserted("verify_integrity", 222));
  b->width = 0;
  cache->verify_integrity(b);
  EXPECT_TRUE(asserted("verify_integrity", 221));
  cache->find_available_region(0, 16);
  EXPECT_TRUE(asserted("find_available_region", 70));
}

// The python3 model and the cache run the same random steps; every step's result and the
// whole state (stamps, free list in order, used regions by key) must agree.
TEST_F(TextureCacheTest, AgreesWithAModelOfTheAllocatorOverTenThousandRandomSteps) {
  const std::string script = std::string(KESTR_SOURCE_DIR) + "/tests/swfcore/text/texture_cache_model.py";
  const std::string command = "/usr/bin/python3 " + script + " 7 10000 256 256";
  FILE* in = popen(command.c_str(), "r");
  ASSERT_NE(nullptr, in);
  std::string text;
  char buffer[65536];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof(buffer), in)) > 0) text.append(buffer, n);
  ASSERT_EQ(0, pclose(in));
  std::istringstream lines(text);
  auto cache = make(256, 256);
  std::string expected;
  int steps = 0, placed = 0, evicted = 0, resets = 0;
  while (std::getline(lines, expected)) {
    std::istringstream fields(expected);
    std::string op;
    int w = 0, h = 0;
    uint64_t key = 0;
    fields >> op >> w >> h >> key;
    int index = -1;
    if (op == "reset") {
      cache->reset();
      ++resets;
    } else {
      texture_cache::get_region_size_requirement(w, h);
      region* r = op == "place" ? cache->find_available_region(w, h) : cache->find_used_region(w, h);
      if (r) {
        cache->take_region(r, keyOf(key));
        index = cache->region_index(r);
        (op == "place" ? placed : evicted)++;
      }
    }
    cache->verify_integrity();
    std::vector<std::pair<uint64_t, const region*> > used;
    for (auto it = cache->m_used_regions.begin(); !it.at_end(); ++it) used.push_back({it->first.id, it->second});
    std::sort(used.begin(), used.end());
    std::string usedText;
    for (size_t i = 0; i < used.size(); ++i) {
      const region* r = used[i].second;
      usedText += (i ? "," : "") + std::to_string(used[i].first) + ":" + std::to_string(cache->region_index(r)) + ":" +
                  std::to_string(r->width) + ":" + std::to_string(r->height) + ":" + std::to_string(r->timestamp);
    }
    std::string head = expected.substr(0, expected.find(" -> "));
    const std::string actual = head + " -> " + std::to_string(index) + " ts=" + std::to_string(cache->m_timestamp) +
                               " es=" + std::to_string(cache->m_eviction_stamp) + " free=" + freeList(*cache) +
                               " used=" + usedText;
    ASSERT_EQ(expected, actual) << "step " << steps;
    ++steps;
  }
  EXPECT_EQ(10000, steps);
  EXPECT_GT(placed, 1000);
  EXPECT_GT(evicted, 500);
  EXPECT_GT(resets, 50);
  EXPECT_FALSE(m_asserts.contains("ASSERT", "verify_integrity"));
}

}  // namespace
}  // namespace swfcore
