// The recorded textured quads of one text field: the handler's draw_bitmap appends to it
// while it records, and the text field replays it in later frames while the player's glyph
// caches keep the generations seen at the last check.
#pragma once

#include <cstdint>

#include "base/array.h"
#include "core/vector2d.h"
#include "core/vector3d.h"
#include "swfcore/render/batch_vertex.h"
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

  // The recording as a replay submits it: every entry's vertices in the batch's format
  // (recorded position and texture coordinates, the entry's colour), entry after entry,
  // and its indices, entry after entry, each plus the place of its entry's first vertex
  // in m_kept_vertices (16-bit arithmetic). Made by the first replay that can use it
  // (m_kept then set); emptied with the recording, dropped by a recorded quad and by a
  // replay that changes the recorded depths. Whoever edits the recorded lists by hand
  // clears m_kept.
  // The entries in runs of one bitmap each, in order.
  struct kept_run {
    bitmap_info* m_bitmap = nullptr;
    int32_t m_first_entry = 0;
    int32_t m_entry_count = 0;
    int32_t m_first_vertex = 0;  // in m_kept_vertices
    int32_t m_first_index = 0;   // in m_kept_indices
    int32_t m_vertex_count = 0;  // of each entry when all of the run's have the same, else -1
    int32_t m_index_count = 0;   // the same for indices
  };
  array<batch_vertex> m_kept_vertices;
  array<uint16_t> m_kept_indices;
  array<kept_run> m_kept_runs;
  bool m_kept = false;
};

}  // namespace swfcore
