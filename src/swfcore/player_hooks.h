// The player's process-wide hooks and switches at the boundary to the game: the file
// opener, the fscommand handler, the version string and the switches for reusing movie
// definitions and for the ".gsc" side files. The last registration wins;
// reset_player_hooks puts everything back as at start (tests).
#pragma once

namespace swfcore {

class bx_file;
class character;

typedef bx_file* (*file_opener_callback)(const char* url);
typedef void (*fscommand_callback)(character* movie, const char* command, const char* arg);

void register_file_opener_callback(file_opener_callback opener);
file_opener_callback get_file_opener_callback();

// Whether create_movie also reads a ".gsc" side file; off unless turned on.
void set_use_cache_files(bool on);
bool get_use_cache_files();

// Whether create_movie reuses and records definitions in the player's library; on at start.
extern bool s_use_cached_movie_def;

void register_fscommand_callback(fscommand_callback handler);
fscommand_callback get_fscommand_callback();

// The player's platform version, "LINUX".
// The game's answer to whether a clip without button handlers takes mouse events.
typedef bool (*sprite_can_handle_mouse_event_callback)(character* clip);
void register_sprite_can_handle_mouse_event_callback(sprite_can_handle_mouse_event_callback callback);
sprite_can_handle_mouse_event_callback get_sprite_can_handle_mouse_event_callback();

const char* get_swfcore_version();

// Parse and action logging; both off at start.
void set_verbose_parse(bool on);
bool get_verbose_parse();
void set_verbose_action(bool on);
bool get_verbose_action();

void reset_player_hooks();

}  // namespace swfcore
