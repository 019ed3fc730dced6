/*
 * Goes from the context through each provider to its cache and unlocks it, stepping over a null
 * pointer on the way, so a context that has only one of the caches is accepted.
 */
#include "swfcore/player_context.h"
#include "swfcore/text/bitmap_glyph_provider.h"
#include "swfcore/text/glyph_provider.h"
#include "swfcore/text/glyph_texture_cache.h"
#include "swfcore/text/texture_cache.h"

namespace swfcore {

void texture_cache::unlock_all(player_context* context) {
  if (!context) return;
  if (context->m_glyph_provider && context->m_glyph_provider->m_glyph_cache)
    context->m_glyph_provider->m_glyph_cache->unlock();
  if (context->m_bitmap_glyph_provider && context->m_bitmap_glyph_provider->m_glyph_cache)
    context->m_bitmap_glyph_provider->m_glyph_cache->unlock();
}

}  // namespace swfcore
