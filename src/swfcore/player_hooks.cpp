/*
 * Keeps the game's callbacks and the player's switches in process-wide variables, each reached
 * through a plain setter and getter. Nothing is called from here: other code fetches a hook and
 * must allow for null, the value at start and after a reset.
 */
#include "swfcore/player_hooks.h"

namespace swfcore {

namespace {
file_opener_callback s_file_opener = nullptr;
fscommand_callback s_fscommand = nullptr;
sprite_can_handle_mouse_event_callback s_can_handle_mouse = nullptr;
bool s_use_cache_files = false;
bool s_verbose_parse = false;
bool s_verbose_action = false;
}  // namespace

// Outside the unnamed namespace because the header declares it extern and other code reads and
// writes it directly.
bool s_use_cached_movie_def = true;

void register_file_opener_callback(file_opener_callback opener) { s_file_opener = opener; }
file_opener_callback get_file_opener_callback() { return s_file_opener; }

void set_use_cache_files(bool on) { s_use_cache_files = on; }
bool get_use_cache_files() { return s_use_cache_files; }

void register_fscommand_callback(fscommand_callback handler) { s_fscommand = handler; }
fscommand_callback get_fscommand_callback() { return s_fscommand; }

void register_sprite_can_handle_mouse_event_callback(sprite_can_handle_mouse_event_callback callback) {
  s_can_handle_mouse = callback;
}
sprite_can_handle_mouse_event_callback get_sprite_can_handle_mouse_event_callback() { return s_can_handle_mouse; }

const char* get_swfcore_version() { return "LINUX"; }

void set_verbose_parse(bool on) { s_verbose_parse = on; }
bool get_verbose_parse() { return s_verbose_parse; }
void set_verbose_action(bool on) { s_verbose_action = on; }
bool get_verbose_action() { return s_verbose_action; }

// Repeats the initial values above by hand, so a new hook or a changed default needs its line here
// too. The definition reuse switch is the one that returns to true.
void reset_player_hooks() {
  s_verbose_parse = false;
  s_verbose_action = false;
  s_file_opener = nullptr;
  s_fscommand = nullptr;
  s_can_handle_mouse = nullptr;
  s_use_cache_files = false;
  s_use_cached_movie_def = true;
}

}  // namespace swfcore
