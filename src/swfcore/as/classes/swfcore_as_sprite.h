// The movie-clip methods scripts call on every clip (built-in table 1): the timeline,
// depths and instances, loading, drawing, bounds, hit tests, coordinates and dragging.
// Each native acts on the clip sprite_getptr finds and reports misuse through log_error.
//
//   sprite_methods_init();   // fills table 1 in registration order (standard_method_map_init)
//   clip.gotoAndStop("2");   // a script; reaches sprite_goto_and_stop
#pragma once

#include "swfcore/as/as_environment.h"

namespace swfcore {

class sprite_instance;

// Script depths are display-list depths minus this.
constexpr int kScriptDepthOffset = 16384;
constexpr int kMinScriptDepth = -16384;
constexpr int kMaxScriptDepth = 49151;

// The call's this when it is a clip, else the environment's target when that is one; null
// (after the assertion) otherwise.
sprite_instance* sprite_getptr(const fn_call& fn);

// The display-list depth of a script depth argument, or -1 (after "<method>: depth %d out of
// range") for a depth the 16-bit display list cannot hold.
int display_depth_arg(const fn_call& fn, int i, const char* method);

void sprite_methods_init();

// Timeline
void sprite_play(const fn_call& fn);
void sprite_stop(const fn_call& fn);
void sprite_goto_and_play(const fn_call& fn);
void sprite_goto_and_stop(const fn_call& fn);
void sprite_next_frame(const fn_call& fn);
void sprite_prev_frame(const fn_call& fn);
void sprite_get_bytes_loaded(const fn_call& fn);
void sprite_get_bytes_total(const fn_call& fn);
void sprite_set_fps(const fn_call& fn);
void sprite_add_script(const fn_call& fn);

// Depths, instances and loading
void sprite_swap_depths(const fn_call& fn);
void sprite_duplicate_movieclip(const fn_call& fn);
void sprite_get_depth(const fn_call& fn);
void sprite_create_empty_movieclip(const fn_call& fn);
void sprite_create_text_field(const fn_call& fn);
void sprite_remove_movieclip(const fn_call& fn);
void sprite_loadmovie(const fn_call& fn);
void sprite_unloadmovie(const fn_call& fn);
void sprite_getnexthighestdepth(const fn_call& fn);
void sprite_instance_at_depth(const fn_call& fn);
void sprite_attach_movie(const fn_call& fn);

// Drawing
void sprite_begin_fill(const fn_call& fn);
void sprite_end_fill(const fn_call& fn);
void sprite_line_to(const fn_call& fn);
void sprite_move_to(const fn_call& fn);
void sprite_curve_to(const fn_call& fn);
void sprite_clear(const fn_call& fn);
void sprite_line_style(const fn_call& fn);

// Bounds, hit tests, coordinates and dragging
void sprite_hit_test(const fn_call& fn);
void sprite_get_bounds(const fn_call& fn);
void sprite_local_global(const fn_call& fn);
void sprite_global_local(const fn_call& fn);
void sprite_start_drag(const fn_call& fn);
void sprite_stop_drag(const fn_call& fn);

}  // namespace swfcore
