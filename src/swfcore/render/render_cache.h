// The recorded textured quads of one text field: the handler's draw_bitmap appends to it
// while it records, and the text field replays it in later frames while the player's glyph
// caches keep the generations seen at the last check.
#pragma once

#include <cstdint>

#include "base/array.h"
#include "core/vector2d.h"
#include "core/vector3d.h"
#include "swfcore/rgba.h"

namespace swfcore {

class bitmap_info;
class character;

class render_cache {
 public:
  struct entry {
    bitmap_info* m_bitmap = nullptr;  // no reference held
    rgba m_color;
    int32_t m_first_vertex = 0;
    int32_t m_vertex_count = 0;
    int32_t m_first_index = 0;
    int32_t m_index_count = 0;
  };

  // Empties the recording (the handler's set_render_cache does so before recording).
  void clear();
  // Whether the recording may be replayed for its text field (alive, of a live player):
  // brings the field's world transforms up to date and answers false when the eviction
  // stamp of a glyph cache of the player's context changed since the last check (storing
  // the current stamps); an absent cache counts as unchanged.
  bool is_valid(character* ch);

  uint64_t m_glyph_cache_generation = 0;
  uint64_t m_bitmap_glyph_cache_generation = 0;
  array<entry> m_entries;
  array<strova::core::vector3df> m_coords;  // movie coordinates with the handler's depth
  array<strova::core::vector2df> m_uvs;
  array<uint16_t> m_indices;  // relative to their entry's first vertex
};

}  // namespace swfcore
