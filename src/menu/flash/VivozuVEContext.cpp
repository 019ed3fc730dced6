// Maintenance of everything the players of one context share (glyph caches, fonts, the
// movies' textures), glyph preloading, and the traces of a movie's display tree.
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <vector>

#include "base/bx_log.h"
#include "base/utf8.h"
#include "menu/flash/CharacterKinds.h"
#include "menu/flash/VivozuVE.h"
#include "swfcore/as/player.h"
#include "swfcore/movie/font.h"
#include "swfcore/movie/movie_definition.h"
#include "swfcore/player_context.h"
#include "swfcore/rect.h"
#include "swfcore/rgba.h"
#include "swfcore/text/bitmap_glyph_provider.h"
#include "swfcore/text/display_glyph_records.h"
#include "swfcore/text/glyph_provider.h"
#include "swfcore/text/glyph_texture_cache.h"

using swfcore::character;

namespace {

// The maintenance calls take a null context to mean VivozuVE::s_default_context and do nothing if
// that is null too. They then work on the context's two glyph providers and on its players,
// reaching a movie through its player's root and definition, or through the wrapper kept in the
// player's user data. ClearFonts also changes what the movies hold, because it blanks their text
// fields. Preloading by character and tracing belong to one wrapper instead and descend its
// display tree, parent before children.
swfcore::player_context* ContextOr(swfcore::player_context* context) {
  return context ? context : VivozuVE::s_default_context;
}

// A null result means a player without a wrapper; ClearFonts passes over it.
VivozuVE* WrapperOf(swfcore::player* p) { return p ? static_cast<VivozuVE*>(p->m_userdata) : nullptr; }

// Null if the player, its root or its definition is absent, so a caller needs just one test.
swfcore::movie_definition* DefinitionOf(swfcore::player* p) {
  swfcore::root* stage = p ? p->get_root() : nullptr;
  return stage ? stage->get_movie_definition() : nullptr;
}

// The players are copied first: a wrapper's work may make or drop players.
void PlayersOf(swfcore::player_context* context, swfcore::array<swfcore::smart_ptr<swfcore::player> >* out) {
  out->resize(0);
  for (int i = 0; i < context->m_players.size(); ++i) out->push_back(context->m_players[i]);
}

// Depth first: a text field preloads its own glyphs, a sprite hands the call to its children, and
// other characters end the branch. Null children are accepted here, so the loop does not test
// them.
void PreloadSubtree(character* ch) {
  if (!ch) return;
  if (swfcore::edit_text_character* field = vivozu::AsTextField(ch)) field->preload_glyphs();
  swfcore::sprite_instance* clip = vivozu::AsSprite(ch);
  if (!clip) return;
  swfcore::display_list& children = clip->get_display_list();
  for (int i = 0; i < children.size(); ++i) PreloadSubtree(children.get_character(i));
}

}  // namespace

void VivozuVE::ClearGlyphTextureCaches(swfcore::player_context* context) {
  context = ContextOr(context);
  if (!context) return;
  // Either provider may be absent, and a provider may have no cache, so both links are tested
  // before the reset.
  if (context->m_glyph_provider && context->m_glyph_provider->m_glyph_cache)
    context->m_glyph_provider->m_glyph_cache->reset();
  if (context->m_bitmap_glyph_provider && context->m_bitmap_glyph_provider->m_glyph_cache)
    context->m_bitmap_glyph_provider->m_glyph_cache->reset();
}

// Text is emptied first, in the movies of all wrapped players, and the providers' fonts are
// cleared last. The old strings are not kept, so a caller that wants the text back must set it
// again.
void VivozuVE::ClearFonts(swfcore::player_context* context) {
  context = ContextOr(context);
  if (!context) return;
  swfcore::array<swfcore::smart_ptr<swfcore::player> > players;
  // These strong references also keep each player alive until the loop ends, even if the context
  // drops it meanwhile.
  PlayersOf(context, &players);
  for (int i = 0; i < players.size(); ++i) {
    VivozuVE* wrapper = WrapperOf(players[i].get_ptr());
    if (!wrapper) continue;
    swfcore::array<swfcore::smart_ptr<character> > all;
    // With no pattern and no flags, hidden, disabled and nameless characters are collected too.
    // The result is a separate array, so a later search that refills the wrapper's m_found does
    // not disturb it.
    wrapper->FindCharactersHeld(wrapper->GetFlashRoot(), nullptr, 0, &all);
    for (int c = 0; c < all.size(); ++c) {
      if (swfcore::edit_text_character* field = vivozu::AsTextField(all[c].get_ptr())) field->set_text_value("", false);
    }
  }
  if (context->m_glyph_provider) context->m_glyph_provider->clear_fonts();
  if (context->m_bitmap_glyph_provider) context->m_bitmap_glyph_provider->clear_fonts();
}

void VivozuVE::UnloadTextures(swfcore::player_context* context) {
  context = ContextOr(context);
  if (!context) return;
  for (int i = 0; i < context->m_players.size(); ++i) {
    swfcore::movie_definition* def = DefinitionOf(context->m_players[i]);
    if (!def) continue;
    // The bitmaps stay listed in the definition, so ForceTexturesToVRAM can lay the same ones out
    // again.
    for (int b = 0; b < def->get_bitmap_info_count(); ++b) {
      if (swfcore::bitmap_info* bitmap = def->get_bitmap_info(b)) bitmap->unlayout();
    }
  }
}

void VivozuVE::ForceTexturesToVRAM(bool draw, swfcore::player_context* context) {
  context = ContextOr(context);
  if (!context) return;
  swfcore::glyph_provider* deviceFonts = context->m_glyph_provider;
  if (deviceFonts && deviceFonts->m_glyph_cache && deviceFonts->m_glyph_cache->get_bitmap())
    deviceFonts->m_glyph_cache->get_bitmap()->layout();
  swfcore::bitmap_glyph_provider* bitmapFonts = context->m_bitmap_glyph_provider;
  if (bitmapFonts && bitmapFonts->m_glyph_cache && bitmapFonts->m_glyph_cache->get_bitmap())
    bitmapFonts->m_glyph_cache->get_bitmap()->layout();
  for (int i = 0; i < context->m_players.size(); ++i) {
    // Held for the whole pass, since the same root is needed from begin_display to end_display.
    swfcore::smart_ptr<swfcore::root> stage(context->m_players[i]->get_root());
    swfcore::movie_definition* def = stage ? stage->get_movie_definition() : nullptr;
    if (!def) continue;
    // Opened only after the definition test, so that each begin_display meets its end_display
    // below.
    if (draw) stage->begin_display();
    for (int b = 0; b < def->get_bitmap_info_count(); ++b) {
      swfcore::bitmap_info* bitmap = def->get_bitmap_info(b);
      if (!bitmap) continue;
      bitmap->layout();
      if (draw && swfcore::s_render_handler) {
        swfcore::rect target;
        // All four edges are 0, so the bitmap covers no area on the stage, while the uv rectangle
        // still spans the whole texture.
        target.m_x_min = target.m_x_max = target.m_y_min = target.m_y_max = 0;
        swfcore::rect uv;
        uv.m_x_min = 0;
        uv.m_x_max = 1;
        uv.m_y_min = 0;
        uv.m_y_max = 1;
        swfcore::s_render_handler->draw_bitmap(swfcore::matrix::identity, bitmap, target, uv,
                                               swfcore::rgba(255, 255, 255, 255));
      }
    }
    if (draw) stage->end_display();
  }
}

// Null means the whole movie from its root. The result is true even where no text field was found.
bool VivozuVE::PreloadGlyphs(character* ch) {
  PreloadSubtree(ch ? ch : GetFlashRoot());
  return true;
}

int VivozuVE::PreloadGlyphs(const char* utf8, const char* fontName, int size, bool bold, bool italic,
                            const swfcore::filter* flt) {
  std::vector<uint16_t> codes;
  const char* cursor = utf8 ? utf8 : "";
  // A code above U+FFFF has no glyph: cut to 16 bits it would preload another character
  // (U+10041 would be "A").
  while (uint32_t code = swfcore::decode_next_unicode_character(&cursor)) {
    if (code <= 0xFFFF) codes.push_back(static_cast<uint16_t>(code));
  }
  // Null text, empty text and text made up only of codes above U+FFFF all end here, before a font
  // is made.
  if (codes.empty()) return 0;
  return PreloadGlyphs(codes.data(), static_cast<int>(codes.size()), fontName, size, bold, italic, flt);
}

int VivozuVE::PreloadGlyphs(const uint16_t* codes, int count, const char* fontName, int size, bool bold, bool italic,
                            const swfcore::filter* flt) {
  if (!m_player) return 0;
  // This font just carries the name, bold and italic to the preloader; the smart pointer gives up
  // its reference on return.
  swfcore::smart_ptr<swfcore::font> f(new (swf::MEMHINT_DEFAULT) swfcore::font(m_player.get_ptr()));
  f->m_bold = bold;
  f->m_italic = italic;
  f->m_name = fontName ? fontName : "";
  return swfcore::preload_glyph_codes(m_player->get_context(), codes, count, f.get_ptr(), size, flt);
}

// The indent grows by three spaces a level up to what its 256-byte buffer holds (85 levels),
// then stays at that width.
void VivozuVE::TraceHierarchy(character* ch, int flags, int depth) {
  if (!ch) ch = GetFlashRoot();
  // Printed before the null test, so a movie without a root still leaves a heading in the log.
  if (depth == 0) swfcore::log_msg("Hierarchy:\n");
  if (!ch) return;
  TraceOne(ch, flags, depth);
}

void VivozuVE::TraceOne(character* ch, int flags, int depth) {
  // A character that fails a filter hides its whole subtree, since the return comes before the
  // children are walked.
  if ((flags & TRACE_VISIBLE_ONLY) && (!ch->get_visible() || ch->get_world_cxform().m_[3][0] == 0.0f)) return;
  if ((flags & TRACE_ACTIVE_ONLY) && !ch->get_need_advance()) return;
  char indent[256];
  // (256 - 1) / 3 = 85 levels make 255 spaces and leave the last byte for the terminating zero.
  // Depth 2 gives 6 spaces, depth 200 stays at 255, and a negative depth counts as 0.
  const int maxLevels = (static_cast<int>(sizeof(indent)) - 1) / 3;
  const int width = 3 * (depth < maxLevels ? (depth < 0 ? 0 : depth) : maxLevels);
  std::memset(indent, ' ', static_cast<size_t>(width));
  indent[width] = 0;
  const char* name = ch->get_name().c_str();
  // The whole address: a 64-bit pointer cut to 32 bits would name another character.
  const uintptr_t address = reinterpret_cast<uintptr_t>(ch);
  // Text fields and plain characters are leaves that write one line and return; a sprite goes on
  // to its children one level deeper.
  if (swfcore::edit_text_character* field = vivozu::AsTextField(ch)) {
    swfcore::log_msg("%s edit: '%s' text='%s' @ 0x%" PRIxPTR "\n", indent, name, field->get_text().c_str(), address);
    return;
  }
  swfcore::sprite_instance* clip = vivozu::AsSprite(ch);
  if (!clip) {
    swfcore::log_msg("%s ch: '%s' @ 0x%" PRIxPTR "\n", indent, name, address);
    return;
  }
  swfcore::log_msg("%s sprite: '%s' f=%d %s @ 0x%" PRIxPTR "\n", indent, name, clip->get_current_frame(),
                   clip->get_play_state() == character::STOP ? "STOP" : "PLAY", address);
  swfcore::display_list& children = clip->get_display_list();
  for (int i = 0; i < children.size(); ++i) {
    if (character* child = children.get_character(i)) TraceOne(child, flags, depth + 1);
  }
}

// Prints to standard output, not to the log, and applies no filters. It names the descendants, but
// not ch itself.
void VivozuVE::DBG_TraceContextInformation(character* ch) {
  swfcore::sprite_instance* clip = vivozu::AsSprite(ch);
  if (!clip) return;
  swfcore::display_list& children = clip->get_display_list();
  for (int i = 0; i < children.size(); ++i) {
    character* child = children.get_character(i);
    if (!child) continue;
    std::printf("Found child named %s\n", child->get_name().c_str());
    if (vivozu::AsSprite(child)) {
      std::printf("child is a sprite ...\n");
      DBG_TraceContextInformation(child);
    }
  }
}
