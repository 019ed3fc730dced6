/*
 * Implements the playback side of the movie clip methods, the depth conversion for script depths
 * and the MovieClip constructor, and registers the whole set of clip natives. The playback natives
 * get their clip from sprite_getptr and do nothing without one. The two goto natives turn their
 * argument into text with goto_target, let the clip find the frame, and then set the play state.
 * sprite_methods_init fills the sprite method table from one list of names and functions.
 */
#include "swfcore/as/classes/swfcore_as_sprite.h"

#include "base/bx_assert.h"
#include "base/bx_log.h"
#include "swfcore/as/as_function.h"
#include "swfcore/as/classes/class_helpers.h"
#include "swfcore/as/global_ctors.h"
#include "swfcore/as/player.h"
#include "swfcore/display/root.h"
#include "swfcore/display/sprite_instance.h"
#include "swfcore/movie/sprite_definition.h"

namespace swfcore {

// Prefers the this object; when that is no sprite, the environment's current target is used, so a
// call made without a clip can act on the timeline it runs in. If neither is a sprite, the failure
// is reported and null returned, which callers must check.
sprite_instance* sprite_getptr(const fn_call& fn) {
  sprite_instance* clip = cast_to<sprite_instance>(fn.this_ptr);
  if (!clip && fn.env) clip = cast_to<sprite_instance>(fn.env->get_target());
  if (!clip) assert_failed("swfcore_as_sprite", "sprite_getptr", __LINE__);
  return clip;
}

// Both bounds are valid depths, and the check is made on the script's number before
// kScriptDepthOffset is added. The caller must test for -1 before using the result; method serves
// the log message alone.
int display_depth_arg(const fn_call& fn, int i, const char* method) {
  const int depth = int_arg(fn, i);
  if (depth < kMinScriptDepth || depth > kMaxScriptDepth) {
    log_error("%s: depth %d out of range\n", method, depth);
    return -1;
  }
  return depth + kScriptDepthOffset;
}

void sprite_play(const fn_call& fn) {
  if (sprite_instance* clip = sprite_getptr(fn)) clip->set_play_state(character::PLAY);
}

void sprite_stop(const fn_call& fn) {
  if (sprite_instance* clip = sprite_getptr(fn)) clip->set_play_state(character::STOP);
}

namespace {

// The frame text of a goto: a string as it stands, a number other than NaN as its text;
// false for any other value.
bool goto_target(const as_value& frame, bx_string* text) {
  if (frame.is_string()) {
    *text = frame.to_bx_string();
    return true;
  }
  // Numbers are passed on as text, so 5 becomes "5" and the clip receives labels and frame numbers
  // through the same goto_frame call.
  const double n = frame.is_number() ? frame.to_number() : 0.0;
  // n != n holds for NaN alone.
  if (!frame.is_number() || n != n) return false;
  bx_string buffer;
  *text = frame.to_string(&buffer);
  return true;
}

}  // namespace

void sprite_goto_and_play(const fn_call& fn) {
  sprite_instance* clip = sprite_getptr(fn);
  if (!clip) return;
  if (fn.nargs < 1) {
    log_error("error: sprite_goto_and_play needs one arg\n");
    return;
  }
  bx_string target;
  if (!goto_target(fn.arg(0), &target)) return;
  // Playback starts only if the clip accepted the frame; otherwise its play state stays as it was.
  if (clip->goto_frame(target)) clip->set_play_state(character::PLAY);
}

void sprite_goto_and_stop(const fn_call& fn) {
  sprite_instance* clip = sprite_getptr(fn);
  if (!clip) return;
  if (fn.nargs < 1) {
    log_error("error: sprite_goto_and_stop needs one arg\n");
    return;
  }
  bx_string target;
  if (!goto_target(fn.arg(0), &target)) return;
  clip->goto_frame(target);
  // Unlike gotoAndPlay, this does not depend on the goto's outcome: the clip stops even if the
  // frame was not found. An argument that goto_target refuses has already returned above, leaving
  // the clip running.
  clip->set_play_state(character::STOP);
}

void sprite_next_frame(const fn_call& fn) {
  sprite_instance* clip = sprite_getptr(fn);
  if (!clip) return;
  const int frame = clip->get_current_frame();
  if (frame < clip->get_frame_count()) clip->goto_frame(frame + 1);
  clip->set_play_state(character::STOP);
}

void sprite_prev_frame(const fn_call& fn) {
  sprite_instance* clip = sprite_getptr(fn);
  if (!clip) return;
  const int frame = clip->get_current_frame();
  // Frame 0 has nothing before it, so the clip stays there but is still stopped below.
  if (frame > 0) clip->goto_frame(frame - 1);
  clip->set_play_state(character::STOP);
}

void sprite_get_bytes_loaded(const fn_call& fn) {
  if (sprite_instance* clip = sprite_getptr(fn)) fn.result->set_double(clip->get_loaded_bytes());
}

void sprite_get_bytes_total(const fn_call& fn) {
  if (sprite_instance* clip = sprite_getptr(fn)) fn.result->set_double(clip->get_file_bytes());
}

void sprite_set_fps(const fn_call& fn) {
  sprite_instance* clip = sprite_getptr(fn);
  // Any count other than one argument leaves the frame rate unchanged.
  if (clip && fn.nargs == 1) clip->set_fps(static_cast<float>(number_arg(fn, 0)));
}

void sprite_add_script(const fn_call& fn) {
  sprite_instance* clip = sprite_getptr(fn);
  // Takes exactly one pair, a frame number and a function; other argument counts are ignored. A
  // frame that is not a number reads as 0, as int_arg converts NaN.
  if (clip && fn.nargs == 2) clip->add_script(int_arg(fn, 0), fn.arg(1).to_function());
}

// An empty frameless clip of the root movie, in no display list.
void as_global_movieclip_ctor(const fn_call& fn) {
  player* owner = fn.get_player();
  root* r = owner ? owner->get_root() : nullptr;
  if (!r) return;
  // Parented to the root movie's definition, the definition has no frames of its own.
  movie_definition_sub* movie =
      cast_to<movie_definition_sub>(static_cast<as_object_interface*>(r->get_movie_definition()));
  // The definition is needed as a movie_definition_sub to parent the new one; without it, as
  // without a player or a root, the result is not written.
  if (!movie) return;
  // The two smart pointers hold the definition while the instance is built from it, and the
  // instance until it is in fn.result.
  smart_ptr<sprite_definition> def(new (swf::MEMHINT_DEFAULT) sprite_definition(owner, movie));
  smart_ptr<sprite_instance> clip(owner->create_sprite_instance(def.get_ptr(), r, r->get_root_movie(), 0));
  fn.result->set_as_object(clip.get_ptr());
}

// A native becomes reachable from scripts through its row here. Names must be unique, since a
// later row with the same name would replace the earlier one.
void sprite_methods_init() {
  const struct {
    const char* name;
    as_c_function_ptr native;
  } methods[] = {
      {"play", &sprite_play},
      {"stop", &sprite_stop},
      {"gotoAndStop", &sprite_goto_and_stop},
      {"gotoAndPlay", &sprite_goto_and_play},
      {"nextFrame", &sprite_next_frame},
      {"prevFrame", &sprite_prev_frame},
      {"getBytesLoaded", &sprite_get_bytes_loaded},
      {"getBytesTotal", &sprite_get_bytes_total},
      {"swapDepths", &sprite_swap_depths},
      {"duplicateMovieClip", &sprite_duplicate_movieclip},
      {"getDepth", &sprite_get_depth},
      {"createEmptyMovieClip", &sprite_create_empty_movieclip},
      {"removeMovieClip", &sprite_remove_movieclip},
      {"hitTest", &sprite_hit_test},
      {"getBounds", &sprite_get_bounds},
      {"localToGlobal", &sprite_local_global},
      {"globalToLocal", &sprite_global_local},
      {"startDrag", &sprite_start_drag},
      {"stopDrag", &sprite_stop_drag},
      {"loadMovie", &sprite_loadmovie},
      {"unloadMovie", &sprite_unloadmovie},
      {"getNextHighestDepth", &sprite_getnexthighestdepth},
      {"getInstanceAtDepth", &sprite_instance_at_depth},
      {"createTextField", &sprite_create_text_field},
      {"attachMovie", &sprite_attach_movie},
      {"beginFill", &sprite_begin_fill},
      {"endFill", &sprite_end_fill},
      {"lineTo", &sprite_line_to},
      {"moveTo", &sprite_move_to},
      {"curveTo", &sprite_curve_to},
      {"clear", &sprite_clear},
      {"lineStyle", &sprite_line_style},
      {"setFPS", &sprite_set_fps},
      {"addFrameScript", &sprite_add_script},
  };
  for (const auto& m : methods) set_table_method(BUILTIN_SPRITE_METHOD, m.name, m.native);
}

}  // namespace swfcore
