// A region allocator over one texture: the texture is a grid of 16 × 16 pixel cells and
// every image placed in it takes a rectangle of whole cells (a region), found again later
// by a 16-byte key. Both glyph caches build on it.
//
//   texture_cache cache(1024, 1024, 1, false);         // a reset cache: one free region
//   int w = 10 + 1, h = 12 + 1;
//   texture_cache::get_region_size_requirement(w, h);  // 16 × 16
//   cache.lock_for_writing();                          // clears the texture when empty
//   texture_cache::region* r = cache.find_available_region(w, h);   // or find_used_region
//   cache.take_region(r, key);                         // stamp it, enter it under the key
//   ... write pixels at cache.region_x(r), region_y(r) through m_locked_pixels ...
//   texture_cache::unlock_all(context);                // before the batch draws
//
// Regions are represented by the element of their top-left cell in m_regions (row-major).
// Free regions are never merged: reset is the only defragmentation. When nothing fits the
// caller evicts the oldest used region large enough (find_used_region) or resets; every
// reset and eviction sets m_eviction_stamp, which recorded draws compare to learn that
// regions may have been reused. Consistency checks only log. One thread at a time.
#pragma once

#include <cstdint>

#include "base/array.h"
#include "base/hash.h"
#include "base/ref_counted.h"
#include "swfcore/bitmap_info.h"

namespace swfcore {

class player_context;

class texture_cache {
 public:
  SWF_PLAYER_ALLOCATED

  static const int CELL = 16;

  struct region {
    uint64_t timestamp = 0;  // the cache's timestamp when last handed out; 0 once freed
    int32_t width = 0;       // cells
    int32_t height = 0;      // cells
  };

  // Glyph caches: id = source serial (bits 0-31) | code << 32 | (size & 0xFF) << 48;
  // params = filter bits (0-23) | full pixel size << 32.
  struct alignas(8) key {
    uint64_t id = 0;
    uint64_t params = 0;
    bool operator==(const key& other) const { return id == other.id && params == other.params; }
  };

  texture_cache(int width, int height, int bpp, bool render_target);
  virtual ~texture_cache();
  texture_cache(const texture_cache&) = delete;
  texture_cache& operator=(const texture_cache&) = delete;

  // Rounds each size up to whole cells, at least one.
  static void get_region_size_requirement(int& width, int& height);
  // A free region of at least width × height pixels (multiples of 16), cut to that size.
  region* find_available_region(int width, int height);
  // Evicts the oldest used region of at least that size, cut to it.
  region* find_used_region(int width, int height);
  void subdivide_region(region* r, int w, int h);
  void reset();
  // Unlocks the textures of the context's two glyph caches.
  static void unlock_all(player_context* context);
  void verify_integrity();
  void verify_integrity(region* r);

  // Protocol step 2: locks the texture for writing and clears it when no image is cached.
  void lock_for_writing();
  // Stamps the region and enters it under the key.
  void take_region(region* r, const key& k);
  // The region's cell index and pixel position.
  int region_index(const region* r) const { return static_cast<int>(r - m_regions.data()); }
  int columns() const;
  int rows() const;
  int region_x(const region* r) const { return CELL * (region_index(r) % columns()); }
  int region_y(const region* r) const { return CELL * (region_index(r) / columns()); }
  int texture_width() const;
  int texture_height() const;
  bitmap_info* get_bitmap() const { return m_bitmap.get_ptr(); }
  void unlock();

  uint64_t m_timestamp;
  uint64_t m_eviction_stamp;
  array<region> m_regions;
  array<region*> m_free_regions;
  hash<key, region*, fixed_size_hash<key> > m_used_regions;
  smart_ptr<bitmap_info> m_bitmap;
  int32_t m_bpp;
  unsigned char* m_locked_pixels;

 private:
  void clear_locked_texture();
};

// A glyph source's key identity: the low 32 bits of a serial number given to every font
// entity when it is made, never its address.
uint32_t next_glyph_source_serial();

}  // namespace swfcore
