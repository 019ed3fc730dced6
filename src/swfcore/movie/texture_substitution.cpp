#include "swfcore/movie/texture_substitution.h"

#include <atomic>

#include "base/bx_log.h"
#include "swfcore/movie/bitmap_character.h"

namespace swfcore {

namespace {

// Set by the game on its own thread, read by loading threads.
std::atomic<texture_loader_callback> s_texture_loader{nullptr};

}  // namespace

void register_texture_loader_callback(texture_loader_callback callback) { s_texture_loader.store(callback); }
texture_loader_callback get_texture_loader_callback() { return s_texture_loader.load(); }

void substitute_bitmap_character(const char* name, bitmap_character_def* bitmap, movie_definition_sub*) {
  texture_loader_callback callback = s_texture_loader.load();
  if (!callback) {
    // Every bitmap of every movie comes here: said once per run.
    static std::atomic<bool> said{false};
    if (!said.exchange(true))
      log_msg("no texture loader registered: bitmaps keep their own pixels\n");
    return;
  }
  if (!bitmap || !name) return;
  bitmap_info* bi = bitmap->get_bitmap_info();
  if (!bi) return;
  strova::video::ITexture* texture = callback(name, bi->get_width(), bi->get_height());
  if (texture) bi->set_texture(texture);
}

}  // namespace swfcore
