/*
 * Empties the entries and their coordinate, uv and index arrays together.
 */
#include "render_cache.h"

namespace swfcore {

void render_cache::clear() {
  m_entries.clear();
  m_coords.clear();
  m_uvs.clear();
  m_indices.clear();
}

}  // namespace swfcore
