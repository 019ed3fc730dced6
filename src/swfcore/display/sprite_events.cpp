// The clip's events, handler tracking, member lookup through its children, drawing and
// its part in garbage collection.
#include <cstdio>
#include <cstring>

#include "base/bx_assert.h"
#include "swfcore/rgba.h"
#include "swfcore/as/as_environment.h"
#include "swfcore/as/as_function.h"
#include "swfcore/as/builtin_methods.h"
#include "swfcore/as/call_method.h"
#include "swfcore/as/event_id.h"
#include "swfcore/as/player.h"
#include "swfcore/render_handler.h"
#include "swfcore/display/root.h"
#include "swfcore/display/sprite_instance.h"

namespace swfcore {

namespace {

// Handler names that make a clip a mouse target like a button.
const char* const kButtonHandlers[] = {"onKeyPress", "onRelease", "onDragOver", "onDragOut",
                                       "onPress",    "onReleaseOutside", "onRollout", "onRollover"};

}  // namespace

// Calls the handler that the event names, if the clip has one, and tells whether it did. The
// lookup uses as_object::get_member() and not the clip's own get_member(), so a child or a
// built-in method with the handler's name is not called by mistake. The clip is held because a
// handler may remove it.
bool sprite_instance::on_event(const event_id& id) {
  smart_ptr<sprite_instance> hold(this);
  const bx_stringi& name = id.get_function_name();
  if (name.size() == 0) return false;
  as_value method;
  if (!as_object::get_member(name, &method)) return false;
  as_environment* env = get_environment();
  int nargs = 0;
  if (id.m_args) {
    nargs = id.m_args->size();
    // Arguments go on the stack from last to first, so the first one ends on top, at the index
    // given to the call. For (a, b), b is pushed and then a. The loop after the call takes the
    // same number off again.
    for (int i = nargs - 1; i >= 0; --i) env->push((*id.m_args)[i]);
  }
  swfcore::call_method(method, env, as_value(this), nargs, env->get_top_index(), name.c_str());
  for (int i = 0; i < nargs; ++i) env->pop();
  return true;
}

// Records which handlers a clip has, so that advance() need not look up onEnterFrame on clips that
// never had one. The value is not examined: assigning the name is enough to set the flag.
void sprite_instance::notify_set_member(const bx_stringi& name, const as_value&) {
  if (std::strcmp(name.c_str(), "onEnterFrame") == 0) {
    m_has_enter_frame = true;
    // The ancestors are marked too, since a clip is advanced through its parent's display list.
    need_advance_up();
    return;
  }
  if (std::strncmp(name.c_str(), "on", 2) != 0) return;
  for (const char* handler : kButtonHandlers) {
    if (name == bx_stringi(handler)) {
      m_has_mouse_handler = true;
      return;
    }
  }
}

// Children come first, then the clip's own members, then the built-in methods. A child therefore
// hides a variable of the same name. The result may be null when only the presence of a child is
// asked for.
bool sprite_instance::get_member(const bx_stringi& name, as_value* result) {
  character* child = m_display_list.get_character_by_name_i(name);
  if (child) {
    if (result) result->set_as_object(child);
    return true;
  }
  if (character::get_member(name, result)) return true;
  return get_builtin(BUILTIN_SPRITE_METHOD, name, result);
}

bool sprite_instance::has_keypress_event() {
  as_value unused;
  return get_member(bx_stringi("onKeyPress"), &unused);
}

character* sprite_instance::get_root_movie() {
  if (m_root && m_root->get_root_movie()) return m_root->get_root_movie();
  return character::get_root_movie();
}

// Without a root the three outputs are left as they were, so callers should set them beforehand.
void sprite_instance::get_mouse_state(int* x, int* y, int* buttons) {
  BX_ASSERT(m_root);
  if (m_root) m_root->get_mouse_state(x, y, buttons);
}

// A shape divides its curve tolerance by its parent's value. At matrix scale 1 and a pixel error
// of 1, a pixel scale of 2 gives 20 / 1 / 2 = 10 units where a scale of 1 gives 20, so curves get
// finer as the stage is enlarged.
float sprite_instance::get_pixel_scale() {
  BX_ASSERT(m_root);
  return m_root ? m_root->get_pixel_scale() : 1.0f;
}

void sprite_instance::set_background_color(const rgba& color) {
  BX_ASSERT(m_root);
  if (m_root) m_root->set_background_color(color);
}

float sprite_instance::get_background_alpha() {
  BX_ASSERT(m_root);
  return m_root ? m_root->get_background_alpha() : 1.0f;
}

void sprite_instance::get_drag_state(drag_state* state) {
  BX_ASSERT(m_root);
  if (m_root) m_root->get_drag_state(state);
}

void sprite_instance::set_drag_state(const drag_state& state) {
  BX_ASSERT(m_root);
  if (!m_root) return;
  m_root->set_drag_state(state);
  // The drag is carried out from advance(), so the dragged character and its ancestors are marked.
  // A null character marks nothing.
  for (character* ch = state.m_character; ch; ch = ch->get_parent()) ch->set_need_advance(true);
}

void sprite_instance::stop_drag() {
  BX_ASSERT(m_root);
  if (m_root) m_root->stop_drag();
}

void sprite_instance::display() {
  if (!get_visible()) return;
  if (get_custom() && get_custom()->m_scene_node) return;  // its scene node draws it
  // A clip can be drawn before its first frame step. Advancing it here constructs it and sends
  // LOAD before it is seen.
  if (!m_has_advanced) advance(1.0f);
  if (m_display_list.size() > 0) {
    player* owner = get_player();
    const blend_mode::id mode = get_effect().m_blend_mode;
    // Only the outermost clip with a blend mode sets it. While the stack holds an entry, clips
    // further in draw their children under that mode and leave their own unused, so the reset to 0
    // happens once, after the whole subtree.
    if (mode != 0 && owner && owner->m_blend_stack.size() == 0) {
      owner->m_blend_stack.push_back(mode);
      if (s_render_handler) s_render_handler->set_blend_mode(mode);
      m_display_list.display();
      owner->m_blend_stack.pop_back();
      if (s_render_handler) s_render_handler->set_blend_mode(0);
    } else {
      m_display_list.display();
    }
  }
  if (get_custom() && get_custom()->m_display_callback) do_display_callback();
}

// The clip's own matrix is renewed before those of its children, so a child that reads its
// parent's gets the new one.
void sprite_instance::update_world_matrix() {
  character::update_world_matrix();
  for (int i = 0; i < m_display_list.size(); ++i) {
    character* child = m_display_list.get_character(i);
    if (child) child->update_world_matrix();
  }
}

void sprite_instance::update_world_cxform() {
  character::update_world_cxform();
  for (int i = 0; i < m_display_list.size(); ++i) {
    character* child = m_display_list.get_character(i);
    if (child) child->update_world_cxform();
  }
}

void sprite_instance::clear_refs(gc_visited_set* visited, as_object* x) {
  if (!visited) return;
  // Display lists and script members can lead back to this clip; stopping at one already visited
  // ends such cycles.
  if (visited->find_index(this) >= 0) return;
  as_object::clear_refs(visited, x);
  m_display_list.clear_refs(visited, x);
  if (m_as_environment) m_as_environment->clear_refs(visited, x);
}

// Reports what this clip refers to, so that the collector can mark it as reachable. A new member
// that holds a script object has to be added here, or the object could be taken for garbage while
// still in use.
void sprite_instance::alive_refs(gc_mark_list* list) {
  character::alive_refs(list);
  for (int i = 0; i < m_display_list.size(); ++i) list->add(m_display_list.get_character(i));
  if (m_as_environment) m_as_environment->alive_refs(list);
  list->add(m_canvas.get_ptr());
  list->add(m_transform.get_ptr());
  list->add(m_frame_script.get_ptr());
  if (m_frame_scripts) {
    for (hash<int, smart_ptr<as_function> >::iterator it = m_frame_scripts->begin(); !it.at_end(); ++it)
      list->add(it->second.get_ptr());
  }
}

// For each reference held here, cut() decides whether it is dropped; one that stays is added so
// that the walk goes on through it.
void sprite_instance::clear_refs_step(gc_clear_list* list) {
  character::clear_refs_step(list);
  for (int i = 0; i < m_display_list.size(); ++i) list->add(m_display_list.get_character(i));
  if (m_as_environment) m_as_environment->clear_refs_step(list);
  if (list->cut(m_transform.get_ptr())) m_transform = nullptr;
  else list->add(m_transform.get_ptr());
  if (list->cut(m_frame_script.get_ptr())) m_frame_script = nullptr;
  else list->add(m_frame_script.get_ptr());
  if (m_frame_scripts) {
    for (hash<int, smart_ptr<as_function> >::iterator it = m_frame_scripts->begin(); !it.at_end(); ++it) {
      // The key stays in the table with a null script, so the table is not changed while it is
      // being walked. do_actions() skips a null script.
      if (list->cut(it->second.get_ptr())) it->second = nullptr;
      else list->add(it->second.get_ptr());
    }
  }
}

// The caller's indent is changed in place for the nested output and put back at the end.
void sprite_instance::dump(bx_string& indent) {
  bx_string saved(indent);
  indent += "  ";
  std::printf("%s*** movieclip 0x%p ***\n", indent.c_str(), static_cast<void*>(this));
  as_object::dump(indent);
  m_display_list.dump(indent);
  indent = saved;
}

}  // namespace swfcore
