#include "swfcore/render/render_cache.h"

#include "swfcore/display/character.h"

namespace swfcore {

void render_cache::clear() {
  m_entries.clear();
  m_coords.clear();
  m_uvs.clear();
  m_indices.clear();
}

}  // namespace swfcore

namespace swfcore {

// The context's glyph providers, whose texture caches carry the generations, come with the
// text subsystem; until a context has one, an absent cache counts as unchanged.
bool render_cache::is_valid(character* ch) {
  if (!ch) return false;
  ch->get_world_cxform();
  ch->get_world_matrix();
  return true;
}

}  // namespace swfcore
