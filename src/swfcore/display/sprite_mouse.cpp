// The clip under the mouse, hit tests, bounds, the clip's own standard members and the
// game's access to variables by path.
#include <cfloat>
#include <cwchar>

#include "base/bx_log.h"
#include "swfcore/as/as_environment.h"
#include "swfcore/as/builtin_methods.h"
#include "swfcore/as/call_method.h"
#include "swfcore/as/clip_transform.h"
#include "swfcore/as/player.h"
#include "swfcore/player_hooks.h"
#include "swfcore/point.h"
#include "swfcore/rect.h"
#include "swfcore/display/scene_node.h"
#include "swfcore/display/sprite_instance.h"

namespace swfcore {

character* sprite_instance::get_topmost_mouse_entity(float x, float y) {
  if (!get_visible()) return nullptr;
  // A clip shown on a 3D node takes the point picked on the node's quad.
  if (get_custom() && get_custom()->m_scene_node) get_custom()->m_scene_node->get_local_mouse(this, x, y);
  matrix inverse;
  inverse.set_inverse(get_matrix());
  point local;
  inverse.transform(&local, point(x, y));
  character* last = nullptr;
  bool hit = false;
  for (int i = m_display_list.size() - 1; i >= 0; --i) {
    character* child = m_display_list.get_character(i);
    if (!child || !child->get_visible()) continue;
    last = child->get_topmost_mouse_entity(local.m_x, local.m_y);
    if (last) {
      if (last->can_handle_mouse_event()) return can_handle_mouse_event() ? this : last;
      hit = true;
    }
    if (child->get_name() == bx_string("hitzone")) break;
  }
  if (!hit) return last;
  return can_handle_mouse_event() ? this : last;
}

bool sprite_instance::can_handle_mouse_event() {
  if (!is_enabled()) return false;
  if (m_has_mouse_handler) return true;
  sprite_can_handle_mouse_event_callback callback = get_sprite_can_handle_mouse_event_callback();
  return callback ? callback(this) : false;
}

bool sprite_instance::is_enabled() const {
  if (!m_enabled) return false;
  const character* parent = get_parent();
  return parent ? parent->is_enabled() : true;
}

bool sprite_instance::hit_test(float x, float y, bool shape_flag) {
  if (!shape_flag) {
    rect bound;
    get_bound(&bound);
    character* parent = get_parent();
    if (parent) parent->get_world_matrix().transform(&bound);
    return bound.m_x_min <= x && x <= bound.m_x_max && bound.m_y_min <= y && y <= bound.m_y_max;
  }
  if (!get_visible()) return false;
  matrix inverse;
  inverse.set_inverse(get_matrix());
  point local;
  inverse.transform(&local, point(x, y));
  for (int i = 0; i < m_display_list.size(); ++i) {
    character* child = m_display_list.get_character(i);
    if (child && child->get_visible() && child->hit_test(local.m_x, local.m_y)) return true;
  }
  return false;
}

bool sprite_instance::hit_test(character* other) {
  if (!other) return false;
  rect mine, theirs;
  get_bound(&mine);
  other->get_bound(&theirs);
  if (get_parent()) get_parent()->get_world_matrix().transform(&mine);
  if (other->get_parent()) other->get_parent()->get_world_matrix().transform(&theirs);
  return mine.m_y_max >= theirs.m_y_min && theirs.m_y_max >= mine.m_y_min && mine.m_x_max >= theirs.m_x_min &&
         mine.m_x_min <= theirs.m_x_max;
}

void sprite_instance::get_bound(rect* bound) {
  if (!bound) return;
  *bound = rect(FLT_MAX, -FLT_MAX, FLT_MAX, -FLT_MAX);
  for (int i = 0; i < m_display_list.size(); ++i) {
    character* child = m_display_list.get_character(i);
    if (!child) continue;
    rect r;
    child->get_bound(&r);
    if (r.m_x_max - r.m_x_min > 0 && r.m_y_max - r.m_y_min > 0) bound->enclose_transformed_rect(get_matrix(), r);
  }
}

bool sprite_instance::get_member(as_standard_member code, as_value* result) {
  as_value scratch;
  if (!result) result = &scratch;
  int number = 0;
  switch (code) {
    case M_CURRENTFRAME:
      number = get_current_frame() + 1;
      break;
    case M_TOTALFRAMES:
      number = get_frame_count();
      break;
    case M_FRAMESLOADED:
      number = get_loading_frame();
      break;
    case M_ENABLED:
      *result = as_value(m_enabled);
      return true;
    case M_TRANSFORM: {
      // The clip's one Transform, refreshed so that a script reading the property sees
      // copies of the current values.
      as_object* transform = get_transform();
      refresh_clip_transform(transform);
      *result = as_value(transform);
      return true;
    }
    default:
      if (character::get_member(code, result)) return true;
      return false;
  }
  if (number < 0) {
    *result = as_value();
  } else {
    *result = as_value(static_cast<double>(number));
  }
  return true;
}

bool sprite_instance::set_member(as_standard_member code, const as_value& value) {
  if (code == M_ENABLED) {
    m_enabled = value.to_bool();
    return true;
  }
  if (code == M_TRANSFORM) {
    // Only a Transform object is taken (its members, matrix and colour transform copied to the
    // clip); any other value changes nothing and still succeeds.
    as_object* object = value.to_object();
    if (object && object->is(AS_TRANSFORM)) assign_clip_transform(this, get_transform(), object);
    return true;
  }
  return character::set_member(code, value);
}

as_object* sprite_instance::get_transform() {
  if (!m_transform) m_transform = create_clip_transform(get_player(), this);
  return m_transform.get_ptr();
}

void sprite_instance::enumerate(as_environment* env) {
  character::enumerate(env);
  if (!env) return;
  for (int i = 0; i < m_display_list.size(); ++i) {
    character* child = m_display_list.get_character(i);
    if (child && child->get_name().size() > 0) env->push(as_value(child->get_name().c_str()));
  }
}

void sprite_instance::this_alive() {
  player* owner = get_player();
  const int stamp = owner ? owner->get_current_stamp() : get_alive_stamp();
  if (get_alive_stamp() == stamp) return;
  as_object::this_alive();
  for (int i = 0; i < m_display_list.size(); ++i) {
    character* child = m_display_list.get_character(i);
    if (child && child->get_alive_stamp() != stamp) child->this_alive();
  }
}

const char* sprite_instance::call_method_args(const char* method_name, const char* format, va_list args) {
  smart_ptr<sprite_instance> hold(this);
  return call_method_parsed(get_environment(), this, method_name, format, args);
}

bx_string sprite_instance::call_method(const char* method_name, as_value* args, int count) {
  smart_ptr<sprite_instance> hold(this);
  return swfcore::call_method(get_environment(), this, method_name, args, count);
}

void sprite_instance::set_variable(const char* path, const char* value) {
  if (!path) {
    log_error("error: NULL path_to_var passed to set_variable()\n");
    return;
  }
  if (!value) {
    log_error("error: NULL passed to set_variable('%s', NULL)\n", path);
    return;
  }
  with_stack empty;
  get_environment()->set_variable(bx_string(path), as_value(value), empty);
}

void sprite_instance::set_variable(const char* path, const wchar_t* value) {
  if (!path) {
    log_error("error: NULL path_to_var passed to set_variable()\n");
    return;
  }
  if (!value) {
    log_error("error: NULL passed to set_variable('%s', NULL)\n", path);
    return;
  }
  // The wide text as UTF-8.
  bx_string text;
  for (const wchar_t* c = value; *c; ++c) {
    const uint32_t u = static_cast<uint32_t>(*c);
    if (u < 0x80) {
      text += static_cast<char>(u);
    } else if (u < 0x800) {
      text += static_cast<char>(0xC0 | (u >> 6));
      text += static_cast<char>(0x80 | (u & 0x3F));
    } else if (u < 0x10000) {
      text += static_cast<char>(0xE0 | (u >> 12));
      text += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
      text += static_cast<char>(0x80 | (u & 0x3F));
    } else {
      text += static_cast<char>(0xF0 | ((u >> 18) & 0x07));
      text += static_cast<char>(0x80 | ((u >> 12) & 0x3F));
      text += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
      text += static_cast<char>(0x80 | (u & 0x3F));
    }
  }
  with_stack empty;
  get_environment()->set_variable(bx_string(path), as_value(text.c_str()), empty);
}

const char* sprite_instance::get_variable(const char* path) {
  // One value for every clip and call: the text lives until the next call.
  static as_value* s_value = new as_value();
  with_stack empty;
  *s_value = get_environment()->get_variable(bx_string(path ? path : ""), empty);
  return s_value->to_string();
}

void sprite_instance::attach_display_callback(const char* path, display_callback callback, void* user) {
  with_stack empty;
  as_value target = get_environment()->get_variable(bx_string(path ? path : ""), empty);
  character* ch = cast_to<character>(target.to_object());
  if (ch) ch->set_display_callback(callback, user);
}

}  // namespace swfcore
