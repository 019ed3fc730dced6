/*
 * Runs a movie clip's timeline: it steps or jumps between frames, executes their tags and runs the
 * script blocks that those tags queue. Tags fill m_action_list; execute_frame_tags() moves init
 * blocks to a list of their own, and goto_frame() moves a jump's blocks to
 * m_goto_frame_action_list. advance() then empties these in a fixed order: blocks of earlier
 * jumps, the frame step, the enter-frame event, init blocks, frame blocks, and the children last.
 * Queues are moved to local arrays before they run, because a running block may queue more or
 * jump. Frame numbers are 0-based inside, while scripts count from 1.
 */
#include "swfcore/display/sprite_instance.h"

#include <climits>
#include <cmath>
#include <cstdio>

#include "base/bx_assert.h"
#include "base/bx_log.h"
#include "swfcore/as/action_buffer.h"
#include "swfcore/as/as_environment.h"
#include "swfcore/as/as_function.h"
#include "swfcore/as/call_method.h"
#include "swfcore/as/event_id.h"
#include "swfcore/execute_tag.h"
#include "swfcore/movie/movie_def_impl.h"
#include "swfcore/movie/movie_definition.h"
#include "swfcore/number_to_int.h"
#include "swfcore/as/player.h"
#include "swfcore/render_handler.h"
#include "swfcore/display/root.h"
#include "swfcore/sound_handler.h"
#include "swfcore/string_to_number.h"

namespace swfcore {

namespace {

// Moves every entry of from to the end of to and empties from.
void move_to(array<action_buffer*>* from, array<action_buffer*>* to) {
  // Order is kept. The two lists must be different ones: appending a list to itself would make it
  // grow as fast as the loop walks it.
  for (int i = 0; i < from->size(); ++i) to->push_back((*from)[i]);
  from->resize(0);
}


}  // namespace

// Runs the blocks in order and skips null entries. Callers pass a local array, since a block may
// add to the clip's own queues while this loop runs.
void execute_actions(as_environment* env, const array<action_buffer*>& blocks) {
  for (int i = 0; i < blocks.size(); ++i)
    if (blocks[i]) blocks[i]->execute(env);
}

sprite_instance::sprite_instance(player* owner, movie_definition_sub* def, root* r, character* parent, int id)
    : character(owner, parent, id, KIND_SPRITE),
      m_def(def),
      m_root(r),
      m_init_actions(nullptr),
      m_as_environment(nullptr),
      m_current_frame(0),
      m_play_state(PLAY),
      m_has_enter_frame(false),
      m_enabled(true),
      m_constructed(false),
      m_has_advanced(false),
      m_frame_scripts(nullptr) {
  BX_ASSERT(def);
  make_init_action_state();
  // A clip can be made without a player; it then has no stamp and no constructor, and is not
  // counted.
  if (owner) {
    set_alive_stamp(owner->get_current_stamp());
    set_ctor(owner->m_movieclip_ctor);
    owner->clip_made();
  }
}

sprite_instance::~sprite_instance() {
  // Balances clip_made() in the constructor.
  if (player* owner = get_player()) owner->clip_gone();
  delete m_frame_scripts;
  m_frame_scripts = nullptr;
  delete m_init_actions;
  m_init_actions = nullptr;
  delete m_as_environment;
  m_as_environment = nullptr;
  m_frame_script = nullptr;
  m_transform = nullptr;
  m_canvas = nullptr;
}

// Creates the record of init blocks only for a definition that has some, so a null m_init_actions
// elsewhere means there is nothing to do. It overwrites the pointer, so an earlier record must be
// deleted first, as recycle() does.
void sprite_instance::make_init_action_state() {
  if (!m_def || !m_def->has_init_actions()) return;
  m_init_actions = new (swf::MEMHINT_DEFAULT) init_action_state;
  const int frames = m_def->get_frame_count() > 0 ? m_def->get_frame_count() : 0;
  m_init_actions->m_frame_done.resize(frames);
  for (int i = 0; i < frames; ++i) m_init_actions->m_frame_done[i] = false;
}

character_def* sprite_instance::get_character_def() { return m_def.get_ptr(); }
movie_definition* sprite_instance::get_movie_definition() { return m_def.get_ptr(); }

void sprite_instance::set_definition(movie_definition_sub* def) {
  if (def != m_def.get_ptr()) m_def = def;
}

// Made on first use, so clips without scripts carry none. recycle() and the destructor delete it,
// so the pointer must not be kept beyond them.
as_environment* sprite_instance::get_environment() {
  if (!m_as_environment) {
    m_as_environment = new (swf::MEMHINT_DEFAULT) as_environment(get_player());
    m_as_environment->set_target(this);
  }
  return m_as_environment;
}

int sprite_instance::get_frame_count() const { return m_def ? m_def->get_frame_count() : 0; }

// The value has to lie between 0 and the frame count, both included. Without a definition both are
// 0, which passes.
int sprite_instance::get_loading_frame() const {
  const int loading = m_def ? m_def->m_loading_frame : 0;
  if (loading < 0 || loading > get_frame_count()) assert_failed(__FILE__, "get_loading_frame", __LINE__);
  return loading;
}

void sprite_instance::set_fps(float fps) {
  // The stage times every clip of the movie; it keeps the movie definition's rate too.
  BX_ASSERT(m_root);
  if (m_root) m_root->set_frame_rate(fps);
}

// Only a whole movie knows its bytes; a clip from a sprite definition gives 0.
int sprite_instance::get_loaded_bytes() const {
  const movie_def_impl* movie = cast_to<movie_def_impl>(static_cast<const as_object_interface*>(m_def.get_ptr()));
  return movie ? movie->get_loaded_bytes() : 0;
}

int sprite_instance::get_file_bytes() const {
  const movie_def_impl* movie = cast_to<movie_def_impl>(static_cast<const as_object_interface*>(m_def.get_ptr()));
  return movie ? movie->get_file_bytes() : 0;
}

void sprite_instance::need_advance_up() {
  for (character* ch = this; ch; ch = ch->get_parent()) ch->set_need_advance(true);
}

// One frame

void sprite_instance::advance(float delta_time) {
  // Handlers and blocks that run below may remove this clip from its parent, so it is held until
  // the end.
  smart_ptr<sprite_instance> hold(this);
  // The class is set up by construct() before LOAD is sent, so handlers that come with it are
  // there to be found.
  if (!m_has_advanced) {
    construct();
    on_event(event_id(event_id::LOAD));
  }
  // A hidden clip stands still, but not before its first step, so it is constructed even when it
  // starts out hidden.
  if (!get_visible() && m_has_advanced) return;
  // The flag is worked out afresh each time; every reason to go on further down sets it again.
  m_need_advance = m_goto_frame_action_list.size() > 0;
  do_mouse_drag();

  // Init blocks queued by a jump run before the jump's own blocks.
  if (m_goto_frame_action_list.size() > 0 && m_init_actions && m_init_actions->m_actions.size() > 0)
    do_init_actions();
  int passes = 0;
  // Each pass runs the blocks of one jump, and a block that jumps again refills the list for the
  // next pass. At kMaxGotoPasses the loop gives up, so two frames that jump to each other cannot
  // hang the player. What is still queued then waits for the next call.
  while (m_goto_frame_action_list.size() > 0) {
    array<action_buffer*> local;
    move_to(&m_goto_frame_action_list, &local);
    execute_actions(get_environment(), local);
    if (++passes >= kMaxGotoPasses) {
      log_msg("stop recursive loop gotoAndPlay/gotoAndStop (more than 10)");
      break;
    }
  }

  if (m_play_state == PLAY) {
    const int frame_count = get_frame_count();
    if (frame_count > 1) m_need_advance = true;
    int frame = m_current_frame;
    // The first call stays on the current frame. A clip of three frames then goes 0, 1, 2 and back
    // to 0. With a single frame the step also wraps to 0, which is the current frame, so its tags
    // are not run again.
    if (m_has_advanced) {
      frame = m_current_frame + 1;
      if (frame >= frame_count) frame = 0;
    }
    if (frame != m_current_frame) {
      // Must come before the tags of frame 0: it clears the depths they do not use, and the
      // characters left at the others can be moved instead of made anew.
      if (frame == 0 && frame_count > 1) loop_back_cleanup();
      m_current_frame = frame;
      execute_frame_tags(frame, false);
      m_need_advance = true;
    }
  }

  if (m_has_enter_frame) {
    // Not sent on the first call, which has sent LOAD instead.
    if (m_has_advanced) on_event(event_id(event_id::ENTER_FRAME));
    m_need_advance = true;
  }
  // Init blocks of the frame just entered run before its blocks.
  if (m_init_actions && m_init_actions->m_actions.size() > 0) do_init_actions();
  do_actions();
  // Children advance after the clip's own blocks, so they see what those changed in this step.
  if (m_display_list.advance(delta_time)) m_need_advance = true;
  m_has_advanced = true;
}

// Keeps the depths that frame 0 fills and clears the rest. The depth is in the upper 16 bits, so
// 0x00050003 means depth 5 with id 3. The unsigned cast keeps depths from 32768 up from turning
// negative in the shift. The clip must have a definition; the caller has checked for more than one
// frame.
void sprite_instance::loop_back_cleanup() {
  const movie_definition_sub::tag_list& tags = m_def->get_playlist(0);
  array<int> depths;
  depths.reserve(32);
  for (int i = 0; i < tags.size(); ++i)
    depths.push_back(static_cast<int>(static_cast<uint32_t>(tags[i]->get_depth_id_of_replace_or_add_tag()) >> 16));
  if (depths.size() == 0) {
    m_display_list.clear();
  } else {
    m_display_list.clear_unaffected(depths);
  }
}

// Executes one frame's tags. With state_only, used for frames that a jump passes over, only their
// effect on the display state is wanted. m_current_frame is not changed here; that is up to the
// caller.
void sprite_instance::execute_frame_tags(int frame, bool state_only) {
  if (frame < 0 || frame >= get_frame_count()) return;
  smart_ptr<sprite_instance> hold(this);
  // Init tags run once per frame for the life of the clip, however often the timeline passes.
  if (m_init_actions && frame < m_init_actions->m_frame_done.size() && !m_init_actions->m_frame_done[frame]) {
    const movie_definition_sub::tag_list& init = m_def->get_init_actions(frame);
    if (init.size() > 0) {
      for (int i = 0; i < init.size(); ++i) init[i]->execute(this);
      m_init_actions->m_frame_done[frame] = true;
    }
    // What the init tags have queued is taken out before the frame's own tags add theirs, so that
    // do_init_actions() can run it ahead of them.
    move_to(&m_action_list, &m_init_actions->m_actions);
  }
  const movie_definition_sub::tag_list& tags = m_def->get_playlist(frame);
  for (int i = 0; i < tags.size(); ++i) {
    if (state_only) {
      tags[i]->execute_state(this);
    } else {
      tags[i]->execute(this);
    }
  }
  // The stream sound starts again at its first frame.
  sound_handler* sounds = state_only ? nullptr : get_sound_handler();
  if (sounds && m_def && frame == m_def->m_ss_start && m_def->m_ss_id >= 0) {
    sounds->stop_sound(m_def->m_ss_id);
    sounds->play_sound(m_def->m_ss_id, 0);
  }
  set_frame_script(frame);
}

// Undoes a frame on the way back. The tags are taken from last to first, so each one finds the
// state that it had left behind.
void sprite_instance::execute_frame_tags_reverse(int frame) {
  if (frame < 0 || frame >= get_frame_count()) return;
  smart_ptr<sprite_instance> hold(this);
  const movie_definition_sub::tag_list& tags = m_def->get_playlist(frame);
  for (int i = tags.size() - 1; i >= 0; --i) tags[i]->execute_state_reverse(this, frame);
}

void sprite_instance::execute_remove_tags(int frame) {
  if (frame < 0 || frame >= get_frame_count()) return;
  const movie_definition_sub::tag_list& tags = m_def->get_playlist(frame);
  for (int i = 0; i < tags.size(); ++i)
    if (tags[i]->is_remove_tag()) tags[i]->execute_state(this);
}

// Finds the tag that last put this character at this depth before the given frame, going backwards
// through frames and tags. Depth 2 and id 5 are sought as (2 << 16) | 5 = 131077. A frame past the
// end is brought down to the frame count, and null means that no earlier frame placed it.
execute_tag* sprite_instance::find_previous_replace_or_add_tag(int frame, int depth, int id) {
  const int wanted = (depth << 16) | (id & 0xFFFF);
  if (frame > get_frame_count()) frame = get_frame_count();
  for (int f = frame - 1; f >= 0; --f) {
    const movie_definition_sub::tag_list& tags = m_def->get_playlist(f);
    for (int i = tags.size() - 1; i >= 0; --i)
      if (tags[i]->get_depth_id_of_replace_or_add_tag() == wanted) return tags[i];
  }
  return nullptr;
}

// Jumps

bool sprite_instance::goto_frame(int frame) {
  // A jump to the current frame, or to one that does not exist, only stops the clip.
  if (frame >= get_frame_count() || frame < 0 || frame == m_current_frame) {
    m_play_state = STOP;
    return false;
  }
  // Blocks of an earlier jump that have not run are dropped, but those waiting in m_action_list
  // are kept and run ahead of the new frame's.
  m_goto_frame_action_list.resize(0);
  move_to(&m_action_list, &m_goto_frame_action_list);
  // From 5 to 2, frames 5, 4 and 3 are undone; from 2 to 5, frames 3 and 4 are applied as state
  // only. In both cases the target is then executed in full.
  if (frame < m_current_frame) {
    for (int f = m_current_frame; f > frame; --f) execute_frame_tags_reverse(f);
  } else {
    for (int f = m_current_frame + 1; f < frame; ++f) execute_frame_tags(f, true);
  }
  // Drops blocks left by the frames passed over. Their init blocks are in the separate list by now
  // and still run.
  m_action_list.resize(0);
  execute_frame_tags(frame, false);
  m_current_frame = frame;
  // A jump always ends stopped, so a caller that wants the clip to play sets the play state
  // afterwards.
  m_play_state = STOP;
  // These blocks do not run here. A jump made from the loop in advance() gets them in the next
  // pass, any other in a later advance().
  move_to(&m_action_list, &m_goto_frame_action_list);
  need_advance_up();
  return true;
}

// Text that reads as a number is a frame number and never a label: "5" goes to index 4.
bool sprite_instance::goto_frame(const bx_string& target) {
  double number = 0;
  if (string_to_number(&number, target.c_str())) {
    // Frame texts are 1-based; the lowest integer has no frame before it to name.
    const int frame = to_int32(number);
    return goto_frame(frame > INT32_MIN ? frame - 1 : frame);
  }
  return goto_labeled_frame(bx_stringi(target));
}

// True means that the label exists, even if goto_frame() did not move because the clip is already
// on that frame.
bool sprite_instance::goto_labeled_frame(const bx_stringi& label) {
  int frame = -1;
  if (!m_def || !m_def->get_labeled_frame(label, &frame)) return false;
  goto_frame(frame);
  return true;
}

int sprite_instance::get_frameid_from_label(const bx_stringi& label) {
  int frame = -1;
  if (!m_def || !m_def->get_labeled_frame(label, &frame)) return -1;
  return frame;
}

void sprite_instance::call_frame_actions(const as_value& frame_spec) {
  int frame = -1;
  if (frame_spec.is_string()) {
    bx_string text;
    if (!m_def || !m_def->get_labeled_frame(bx_stringi(frame_spec.to_string(&text)), &frame))
      frame = to_int32(frame_spec.to_number());
  } else {
    const double number = frame_spec.to_number();
    const int whole = to_int32(number);
    // Frame numbers count from 1, so 3 means index 2. The lowest integer is left alone because
    // subtracting from it would overflow; the range check below rejects it.
    frame = whole == INT_MIN ? INT_MIN : whole - 1;
  }
  if (frame < 0 || frame >= get_frame_count()) {
    bx_string text;
    log_error("error: call_frame('%s') -- unknown frame\n", frame_spec.to_string(&text).c_str());
    return;
  }
  smart_ptr<sprite_instance> hold(this);
  const int n = m_action_list.size();
  const movie_definition_sub::tag_list& tags = m_def->get_playlist(frame);
  for (int i = 0; i < tags.size(); ++i)
    if (tags[i]->is_action_tag()) tags[i]->execute(this);
  // Runs only the blocks that the tags have just added and leaves the first n for their usual
  // turn. With n = 2, the block at index 2 is taken out and run until two are left. It is removed
  // before it runs, so blocks that it queues are run here too, and a jump that empties the list
  // ends the loop.
  while (m_action_list.size() > n) {
    action_buffer* block = m_action_list[n];
    m_action_list.remove(n);
    if (block) block->execute(get_environment());
  }
}

void sprite_instance::set_play_state(play_state state) {
  sound_handler* sounds = get_sound_handler();
  if (sounds && m_def && m_def->m_ss_id >= 0) sounds->pause(m_def->m_ss_id, m_play_state == PLAY);
  m_play_state = static_cast<int8_t>(state);
  need_advance_up();
}

// Actions

void sprite_instance::add_action_buffer(action_buffer* a) { m_action_list.push_back(a); }

void sprite_instance::do_actions() {
  smart_ptr<sprite_instance> hold(this);
  if (m_action_list.size() > 0) {
    m_need_advance = true;
    array<action_buffer*> local;
    local.reserve(32);
    // Blocks queued while these run go into the emptied member and wait for the next call.
    move_to(&m_action_list, &local);
    execute_actions(get_environment(), local);
  }
  if (m_frame_script) {
    // The call may change m_frame_script, for example by jumping, so a second pointer keeps the
    // function alive until it returns.
    smart_ptr<as_function> script = m_frame_script;
    as_value method;
    method.set_as_object(script.get_ptr());
    swfcore::call_method(method, get_environment(), as_value(this), 0, get_environment()->get_top_index(), "???");
    m_frame_script = nullptr;
  }
}

// Runs the given blocks at once, without touching the queues.
void sprite_instance::do_actions(const array<action_buffer*>& a) {
  for (int i = 0; i < a.size(); ++i)
    if (a[i]) a[i]->execute(get_environment());
}

void sprite_instance::do_init_actions() {
  if (!m_init_actions) return;
  smart_ptr<sprite_instance> hold(this);
  array<action_buffer*> local;
  move_to(&m_init_actions->m_actions, &local);
  execute_actions(get_environment(), local);
}

// Happens once, until recycle() clears the flag. The clip's own class comes before the children
// are constructed.
void sprite_instance::construct() {
  if (m_constructed) return;
  smart_ptr<sprite_instance> hold(this);
  if (m_def) m_def->instanciate_registered_class(this);
  m_display_list.construct();
  m_constructed = true;
}

void sprite_instance::set_frame_script(int frame) {
  // Cleared first, so a frame without a script does not run the one of the frame before.
  m_frame_script = nullptr;
  if (!m_frame_scripts) return;
  smart_ptr<as_function> script;
  if (m_frame_scripts->get(frame, &script)) m_frame_script = script;
}

// A script already set for the frame is replaced. Frames here are 0-based, and one out of range is
// ignored.
void sprite_instance::add_script(int frame, as_function* func) {
  if (frame < 0 || frame >= get_frame_count()) return;
  if (!m_frame_scripts) m_frame_scripts = new (swf::MEMHINT_DEFAULT) hash<int, smart_ptr<as_function> >();
  m_frame_scripts->set(frame, smart_ptr<as_function>(func));
  // The clip has already entered this frame, so the script is put in line now; otherwise it would
  // wait for the next visit.
  if (frame == m_current_frame) set_frame_script(frame);
}

// Brings a pooled clip back to the state that the constructor leaves, so nothing from its earlier
// use, such as variables, scripts, drawing or queued blocks, shows in the next. m_def is kept and
// the init record is sized from it, so a new definition has to be set before this call. A new
// member needs its reset here too.
void sprite_instance::recycle(character* parent, int id) {
  character::recycle(parent, id);
  m_play_state = PLAY;
  m_current_frame = 0;
  m_has_enter_frame = false;
  delete m_init_actions;
  m_init_actions = nullptr;
  delete m_as_environment;
  m_as_environment = nullptr;
  // A pooled clip given a whole movie with init actions needs the record as a new one does.
  make_init_action_state();
  m_enabled = true;
  m_constructed = false;
  m_has_advanced = false;
  m_action_list.resize(0);
  m_goto_frame_action_list.resize(0);
  m_canvas = nullptr;
  m_transform = nullptr;
  m_frame_script = nullptr;
  delete m_frame_scripts;
  m_frame_scripts = nullptr;
}

}  // namespace swfcore
