/*
 * Divides one texture into rectangles of cells, each known by a pointer into m_regions. A region
 * sits in the free list or in the keyed table; the two find methods take it out, and it is in
 * neither until take_region enters it. Cutting a region returns the leftovers to the free list.
 * Since both containers point into m_regions, that array is resized only after they are emptied.
 */
#include "swfcore/text/texture_cache.h"

#include <cstring>

#include "base/bx_assert.h"
#include "base/image.h"
#include "swfcore/render.h"
#include "swfcore/render_handler.h"

namespace swfcore {

namespace {

// The checks report under the cache's historical source name and lines.
const char kAssertFile[] = "src/swfcore/swfcore_texture_cache";

bitmap_info* make_texture(int width, int height, int bpp, bool render_target) {
  if (bpp == 1) return render::create_bitmap_info_alpha(width, height, nullptr);
  if (!render_target) {
    if (bpp != 4) assert_failed(kAssertFile, "texture_cache", 41);
    image_rgba* image = create_rgba(width, height);
    // The pitch, not the width, gives the bytes per row, so any row padding is cleared too.
    if (image && image->m_data) std::memset(image->m_data, 0, static_cast<size_t>(image->m_pitch) * height);
    bitmap_info* b = render::create_bitmap_info_rgba(image);
    delete image;
    return b;
  }
  if (bpp != 4) assert_failed(kAssertFile, "texture_cache", 35);
  if (s_render_handler) return s_render_handler->create_bitmap_info_target(width, height);
  return new (swf::MEMHINT_DEFAULT) render::bogus_bi();
}

}  // namespace

uint32_t next_glyph_source_serial() {
  // Serial 0 is never given out: it marks "no source".
  static uint32_t s_serial = 0;
  // After 0xFFFFFFFF the first increment wraps to 0 and the second gives 1.
  if (++s_serial == 0) ++s_serial;
  return s_serial;
}

texture_cache::texture_cache(int width, int height, int bpp, bool render_target)
    : m_timestamp(0), m_eviction_stamp(0), m_bpp(bpp), m_locked_pixels(nullptr) {
  // Rounds the sizes in place before the texture is made, so the cells cover it without a
  // remainder.
  get_region_size_requirement(width, height);
  m_bitmap = make_texture(width, height, bpp, render_target);
  // A wrong bpp made an RGBA texture: the pixel arithmetic follows the texture.
  if (bpp != 1 && bpp != 4) m_bpp = 4;
  if (m_bitmap) m_bitmap->set_writable();
  // Must follow the texture's creation, because the grid is computed from the texture's size;
  // without a texture there are no cells and nothing is free.
  reset();
}

texture_cache::~texture_cache() {
  // Comes first because unlocking needs the bitmap that the next line releases.
  unlock();
  m_bitmap = nullptr;
  m_used_regions.clear();
  m_free_regions.clear();
  m_free_regions.reserve(0);
  m_regions.clear();
  m_regions.reserve(0);
}

void texture_cache::get_region_size_requirement(int& width, int& height) {
  int* values[2] = {&width, &height};
  for (int* v : values) {
    // 17 becomes 32, 16 stays 16, and 0 or a negative size becomes 16 on the next line.
    if (*v % CELL != 0 && *v > 0) *v = (*v / CELL + 1) * CELL;
    if (*v < CELL) *v = CELL;
  }
}

int texture_cache::texture_width() const { return m_bitmap ? m_bitmap->get_width() : 0; }
int texture_cache::texture_height() const { return m_bitmap ? m_bitmap->get_height() : 0; }
int texture_cache::columns() const { return texture_width() / CELL; }
int texture_cache::rows() const { return texture_height() / CELL; }

texture_cache::region* texture_cache::find_available_region(int width, int height) {
  const int w = width / CELL, h = height / CELL;
  if (w <= 0 || h <= 0) assert_failed(kAssertFile, "find_available_region", 70);
  if (m_free_regions.size() == 0) return nullptr;
  int choice = -1;
  for (int i = 0; i < m_free_regions.size(); ++i) {
    const region* r = m_free_regions[i];
    if (r->width < w || r->height < h) continue;
    if (choice < 0) {
      choice = i;
      continue;
    }
    const region* best = m_free_regions[choice];
    // A later fit wins if it is narrower or shorter than the choice so far; areas are not
    // compared, so 3 × 20 cells replace 4 × 4.
    if (r->width < best->width || r->height < best->height) choice = i;
  }
  if (choice < 0) return nullptr;
  region* r = m_free_regions[choice];
  m_free_regions.remove(choice);
  if (w < r->width || h < r->height) subdivide_region(r, w, h);
  return r;
}

// Shrinks the region in place and frees up to two leftovers. Cutting 5 × 4 cells to 2 × 1 leaves 3
// × 1 on the right and 5 × 3 below at full width. The region itself must already be out of the
// free list.
void texture_cache::subdivide_region(region* r, int w, int h) {
  if (w < 1 || h < 1) assert_failed(kAssertFile, "subdivide_region", 155);
  const int W = r->width, H = r->height;
  const int n = region_index(r), c = columns();
  if (W - w > 0 && n + w < m_regions.size()) {
    region& right = m_regions[n + w];
    right.timestamp = 0;
    right.width = W - w;
    right.height = h;
    m_free_regions.push_back(&right);
  }
  if (H - h > 0 && n + h * c < m_regions.size()) {
    region& below = m_regions[n + h * c];
    below.timestamp = 0;
    below.width = W;
    below.height = H - h;
    m_free_regions.push_back(&below);
  }
  r->width = w;
  r->height = h;
}

texture_cache::region* texture_cache::find_used_region(int width, int height) {
  const int w = width / CELL, h = height / CELL;
  int oldest = -1;
  for (auto it = m_used_regions.begin(); !it.at_end(); ++it) {
    const region* r = it->second;
    if (!r || r->width < w || r->height < h) continue;
    if (oldest < 0 || r->timestamp < m_used_regions.E(oldest).second->timestamp) oldest = it.get_index();
  }
  if (oldest < 0) return nullptr;
  region* r = m_used_regions.E(oldest).second;
  // Erasing the entry drops only the key; the region is an element of m_regions and stays valid
  // for the caller.
  m_used_regions.erase(m_used_regions.find(m_used_regions.E(oldest).first));
  if (w < r->width || h < r->height) subdivide_region(r, w, h);
  // Regions handed out earlier carry lower stamps than this, while the next take_region stamps its
  // region with exactly this value or a later one.
  m_eviction_stamp = m_timestamp;
  return r;
}

void texture_cache::reset() {
  m_used_regions.clear();
  m_free_regions.clear();
  ++m_timestamp;
  m_eviction_stamp = m_timestamp;
  if (m_locked_pixels) clear_locked_texture();
  const int count = columns() * rows();
  const int old = m_regions.size();
  m_regions.resize(count);
  // If the array could not be resized, the cache is left with no free region.
  if (m_regions.size() != count) return;
  // Only added elements are initialised. Older ones may hold stale sizes, but subdivide_region
  // rewrites an element before it enters the free list.
  for (int i = old; i < count; ++i) m_regions[i] = region();
  if (count == 0) return;
  region& whole = m_regions[0];
  whole.timestamp = 0;
  whole.width = columns();
  whole.height = rows();
  m_free_regions.push_back(&whole);
}

void texture_cache::clear_locked_texture() {
  std::memset(m_locked_pixels, 0, static_cast<size_t>(m_bpp) * texture_width() * texture_height());
}

// A second call while locked returns at once, so pixels already written stay. With images cached
// the texture is not cleared, since that would wipe them.
void texture_cache::lock_for_writing() {
  if (m_locked_pixels) return;
  bitmap_info* texture = m_bitmap.operator->();  // a missing texture logs here
  if (!texture) return;
  m_locked_pixels = texture->lock();
  if (m_locked_pixels && m_used_regions.size() == 0) clear_locked_texture();
}

// The stamp grows with every region taken, which lets find_used_region pick the oldest by the
// lowest stamp.
void texture_cache::take_region(region* r, const key& k) {
  r->timestamp = m_timestamp;
  ++m_timestamp;
  m_used_regions.set(k, r);
}

void texture_cache::unlock() {
  if (!m_locked_pixels) return;
  bitmap_info* texture = m_bitmap.operator->();
  if (texture) texture->unlock();
  m_locked_pixels = nullptr;
}

void texture_cache::verify_integrity(region* r) {
  const int c = columns(), n = region_index(r);
  if (r->width < 1 || r->height < 1) assert_failed(kAssertFile, "verify_integrity", 221);
  // The region must not run past the right or bottom edge: with 64 columns, index 70 is column 6
  // of row 1, so its width may be at most 58.
  if (c <= 0 || n % c + r->width > c || n / c + r->height > rows())
    assert_failed(kAssertFile, "verify_integrity", 222);
}

void texture_cache::verify_integrity() {
  for (int i = 0; i < m_free_regions.size(); ++i) verify_integrity(m_free_regions[i]);
  // Keyed by the whole pointer: no two regions may share a table entry by their low bits.
  hash<region*, region*, fixed_size_hash<region*> > seen;
  for (auto it = m_used_regions.begin(); !it.at_end(); ++it) {
    region* r = it->second;
    verify_integrity(r);
    if (seen.find_index(r) >= 0) {
      assert_failed(kAssertFile, "verify_integrity", 208);
      continue;
    }
    seen.add(r, r);
  }
}

}  // namespace swfcore
