#include "swfcore/render/render_cache.h"

#include "swfcore/display/character.h"
#include "swfcore/as/player.h"
#include "swfcore/player_context.h"
#include "swfcore/text/bitmap_glyph_provider.h"
#include "swfcore/text/glyph_provider.h"
#include "swfcore/text/glyph_texture_cache.h"

namespace swfcore {

void render_cache::clear() {
  m_entries.clear();
  m_coords.clear();
  m_uvs.clear();
  m_indices.clear();
  m_kept_vertices.clear();
  m_kept_indices.clear();
  m_kept_runs.clear();
  m_kept = false;
}

}  // namespace swfcore

namespace swfcore {

namespace {

// The eviction stamp of a glyph cache, or the recorded one when the cache is absent.
uint64_t current_stamp(const texture_cache* cache, uint64_t recorded) {
  return cache ? cache->m_eviction_stamp : recorded;
}

}  // namespace

// Recorded quads point at cache regions: once a cache was reset or evicted, they may show
// other glyphs, so the field records again.
bool render_cache::is_valid(character* ch) {
  if (!ch) return false;
  ch->get_world_cxform();
  ch->get_world_matrix();
  player* owner = ch->get_player();
  player_context* context = owner ? owner->get_context() : nullptr;
  if (!context) return true;
  const texture_cache* device = context->m_glyph_provider ? context->m_glyph_provider->m_glyph_cache : nullptr;
  const texture_cache* bitmap =
      context->m_bitmap_glyph_provider ? context->m_bitmap_glyph_provider->m_glyph_cache : nullptr;
  const uint64_t device_stamp = current_stamp(device, m_glyph_cache_generation);
  const uint64_t bitmap_stamp = current_stamp(bitmap, m_bitmap_glyph_cache_generation);
  if (device_stamp == m_glyph_cache_generation && bitmap_stamp == m_bitmap_glyph_cache_generation) return true;
  m_glyph_cache_generation = device_stamp;
  m_bitmap_glyph_cache_generation = bitmap_stamp;
  return false;
}

}  // namespace swfcore
