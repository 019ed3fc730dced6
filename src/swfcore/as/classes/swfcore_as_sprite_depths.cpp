// Depths, instances made and removed by scripts, and loading into clips.
#include "base/bx_log.h"
#include "swfcore/as/classes/class_helpers.h"
#include "swfcore/as/classes/swfcore_as_sprite.h"
#include "swfcore/display/sprite_instance.h"

namespace swfcore {

void sprite_get_depth(const fn_call& fn) {
  if (sprite_instance* clip = sprite_getptr(fn)) fn.result->set_double(clip->get_depth() - kScriptDepthOffset);
}

void sprite_getnexthighestdepth(const fn_call& fn) {
  if (sprite_instance* clip = sprite_getptr(fn)) fn.result->set_double(clip->get_highest_depth() - kScriptDepthOffset);
}

void sprite_instance_at_depth(const fn_call& fn) {
  fn.result->set_as_object(nullptr);
  sprite_instance* clip = sprite_getptr(fn);
  if (!clip || fn.nargs < 1) return;
  const int depth = display_depth_arg(fn, 0, "getInstanceAtDepth");
  if (depth < 0) return;
  fn.result->set_as_object(clip->get_display_list().get_character_at_depth(depth));
}

namespace {

// The other clip of a swap: the occupant of a numeric depth (or null after moving the clip
// into an empty one), or an object argument; reports through *done that nothing is left.
character* swap_partner(const fn_call& fn, sprite_instance* clip, bool* done) {
  *done = true;
  const as_value& arg = fn.arg(0);
  if (arg.is_object()) {
    *done = false;
    return cast_to<character>(arg.to_object());
  }
  if (!arg.is_number() || arg.to_number() != arg.to_number()) {
    log_error("swapDepths has received invalid arg\n");
    return nullptr;
  }
  const int depth = display_depth_arg(fn, 0, "swapDepths");
  if (depth < 0 || clip->get_depth() == depth) return nullptr;
  sprite_instance* parent = cast_to<sprite_instance>(clip->get_parent());
  if (!parent) {
    log_error("can't do _root.swapDepths\n");
    return nullptr;
  }
  character* other = parent->get_display_list().get_character_at_depth(depth);
  if (!other) {
    parent->get_display_list().change_character_depth(clip, depth);
    return nullptr;
  }
  *done = false;
  return other;
}

// Copies the members of an init object onto a new clip.
void copy_init_object(const as_value& init, character* clip) {
  as_object* object = init.to_object();
  if (object && clip) object->copy_to(clip);
}

}  // namespace

void sprite_swap_depths(const fn_call& fn) {
  sprite_instance* clip = sprite_getptr(fn);
  if (!clip) return;
  if (fn.nargs != 1) {
    log_error("swapDepths needs one arg\n");
    return;
  }
  bool done = false;
  character* other = swap_partner(fn, clip, &done);
  if (done) return;
  sprite_instance* other_clip = cast_to<sprite_instance>(other);
  if (!other_clip) {
    log_error("It is impossible to swap NULL character\n");
    return;
  }
  sprite_instance* parent = cast_to<sprite_instance>(clip->get_parent());
  // A clip of MovieClip() names the root movie as parent yet lies in no display list:
  // exchanging depths with it would leave its partner out of depth order in the list.
  if (!parent || other_clip->get_parent() != parent || !parent->is_alive() ||
      parent->get_display_list().get_character_by_ptr(clip) < 0 ||
      parent->get_display_list().get_character_by_ptr(other_clip) < 0) {
    log_error("MovieClips should have the same parent\n");
    return;
  }
  const int depth = clip->get_depth();
  clip->set_depth(other_clip->get_depth());
  other_clip->set_depth(depth);
  parent->get_display_list().swap_characters(clip, other_clip);
}

void sprite_attach_movie(const fn_call& fn) {
  sprite_instance* clip = sprite_getptr(fn);
  if (!clip) return;
  if (fn.nargs < 3) {
    log_error("attachMovie needs 3 or 4 args\n");
    return;
  }
  bx_string id_buffer, name_buffer;
  const bx_string& id_name = fn.arg(0).to_string(&id_buffer);
  const bx_string& new_name = fn.arg(1).to_string(&name_buffer);
  const int depth = display_depth_arg(fn, 2, "attachMovie");
  if (depth < 0) return;
  character* attached = clip->attach_movie(id_name, new_name, depth);
  if (fn.nargs >= 4) copy_init_object(fn.arg(3), attached);
  fn.result->set_as_object(attached);
}

void sprite_duplicate_movieclip(const fn_call& fn) {
  sprite_instance* clip = sprite_getptr(fn);
  if (!clip) return;
  if (fn.nargs < 2) {
    log_error("duplicateMovieClip needs 2 or 3 args\n");
    return;
  }
  const bx_string new_name = fn.arg(0).is_string() ? fn.arg(0).to_bx_string() : bx_string();
  const int depth = display_depth_arg(fn, 1, "duplicateMovieClip");
  if (depth < 0) return;
  character* copy = clip->clone_display_object(new_name, depth);
  if (fn.nargs == 3) copy_init_object(fn.arg(2), copy);
  fn.result->set_as_object(copy);
}

void sprite_create_empty_movieclip(const fn_call& fn) {
  sprite_instance* clip = sprite_getptr(fn);
  if (!clip || fn.nargs != 2) return;
  bx_string buffer;
  const bx_string& name = fn.arg(0).to_string(&buffer);
  const int depth = display_depth_arg(fn, 1, "createEmptyMovieClip");
  if (depth < 0) return;
  fn.result->set_as_object(clip->add_empty_movieclip(name, depth));
}

// createTextField(name, depth, x, y, width, height), the numbers in pixels.
void sprite_create_text_field(const fn_call& fn) {
  sprite_instance* clip = sprite_getptr(fn);
  if (!clip || fn.nargs != 6) return;
  bx_string buffer;
  const bx_string& name = fn.arg(0).to_string(&buffer);
  const int depth = display_depth_arg(fn, 1, "createTextField");
  if (depth < 0) return;
  fn.result->set_as_object(
      clip->create_text_field(name, depth, int_arg(fn, 2), int_arg(fn, 3), int_arg(fn, 4), int_arg(fn, 5)));
}

void sprite_remove_movieclip(const fn_call& fn) {
  sprite_instance* clip = sprite_getptr(fn);
  if (!clip) return;
  sprite_instance* parent = cast_to<sprite_instance>(clip->get_parent());
  if (parent && parent->is_alive()) parent->remove_display_object(clip);
}

// Both hand the call's this itself to the loader, clip or not.
void sprite_loadmovie(const fn_call& fn) {
  if (fn.nargs < 1 || !fn.env) return;
  bx_string buffer;
  const bx_string& url = fn.arg(0).to_string(&buffer);
  fn.env->load_file(url.c_str(), as_value(fn.this_ptr));
}

void sprite_unloadmovie(const fn_call& fn) {
  if (!fn.env) return;
  fn.env->load_file("", as_value(fn.this_ptr));
}

}  // namespace swfcore
