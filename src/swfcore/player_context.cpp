/*
 * Tears down the shared context: the list holds uncounted pointers and is merely emptied, while
 * the two owned glyph providers are deleted.
 */
#include "swfcore/player_context.h"

#include "base/bx_assert.h"
#include "swfcore/text/bitmap_glyph_provider.h"
#include "swfcore/text/glyph_provider.h"

namespace swfcore {

player_context::~player_context() {
  BX_ASSERT(m_players.size() == 0);
  m_players.clear();
  m_players.reserve(0);
  delete m_glyph_provider;
  m_glyph_provider = nullptr;
  delete m_bitmap_glyph_provider;
  m_bitmap_glyph_provider = nullptr;
}

}  // namespace swfcore
