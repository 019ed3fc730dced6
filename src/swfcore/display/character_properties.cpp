// The standard properties of a display instance, by member code: positions in movie pixels
// (twips / 20), scales and alpha in percent, rotation in degrees. An own member of the same
// name shadows the computed value on reading; codes answered only on reading store a plain
// member when written.
#include <cfloat>
#include <cmath>

#include "swfcore/display/character.h"
#include "swfcore/finite_guard.h"
#include "swfcore/as/player.h"
#include "swfcore/point.h"
#include "swfcore/rect.h"
#include "swfcore/display/scene_node.h"

namespace swfcore {

namespace {

float x_scale_of(const matrix& m) {
  const float s = std::sqrt(m.m_[0][0] * m.m_[0][0] + m.m_[0][1] * m.m_[0][1]);
  const float det = m.m_[0][0] * m.m_[1][1] - m.m_[1][0] * m.m_[0][1];
  return det < 0 ? -s : s;
}

float y_scale_of(const matrix& m) { return std::sqrt(m.m_[1][0] * m.m_[1][0] + m.m_[1][1] * m.m_[1][1]); }

// A script number as a float; outside the float range or not a number it is 0.
float to_finite_float(double d) { return std::fabs(d) <= FLT_MAX ? static_cast<float>(d) : 0.0f; }

// A fixed text the instances answer with: permanent, so values share it instead of each
// read allocating a copy. Its hash and member-code tag are set before first use, so
// readers on several threads only ever read it.
const bx_string* make_fixed_text(const char* text) {
  bx_stringi* fixed = new bx_stringi(text);  // lives to process exit, like the empty name
  fixed->get_hashi();
  get_standard_member(*fixed);
  fixed->set_permanent(true);
  return fixed;
}

const bx_string& root_path_text() {
  static const bx_string* s_text = make_fixed_text("/");
  return *s_text;
}
const bx_string& drop_target_text() {
  static const bx_string* s_text = make_fixed_text("/_root");
  return *s_text;
}
const bx_string& url_text() {
  static const bx_string* s_text = make_fixed_text("swfcore");
  return *s_text;
}

}  // namespace

bool character::get_member(const bx_stringi& name, as_value* result) {
  if (as_object::get_member(name, result)) return true;
  const as_standard_member code = get_standard_member(name);
  if (code == M_INVALID_MEMBER) return false;
  return get_member(code, result);
}

bool character::set_member(const bx_stringi& name, const as_value& value) {
  const as_standard_member code = get_standard_member(name);
  if (code != M_INVALID_MEMBER && set_member(code, value)) return true;
  return as_object::set_member(name, value);
}

bool character::get_member(as_standard_member code, as_value* result) {
  if (result) return get_standard_property(code, result);
  as_value scratch;
  return get_standard_property(code, &scratch);
}

bool character::set_member(as_standard_member code, const as_value& value) {
  return set_standard_property(code, value);
}

bool character::get_standard_property(as_standard_member code, as_value* result) {
  switch (code) {
    case M_X:
      result->set_double(m_matrix->m_[0][2] / 20.0f);
      return true;
    case M_Y:
      result->set_double(m_matrix->m_[1][2] / 20.0f);
      return true;
    case M_XSCALE:
      result->set_double(x_scale_of(*m_matrix) * 100.0f);
      return true;
    case M_YSCALE:
      result->set_double(y_scale_of(*m_matrix) * 100.0f);
      return true;
    case M_ALPHA:
      result->set_double(m_cxform->m_[3][0] * 100.0f);
      return true;
    case M_VISIBLE:
      result->set_bool(m_visible);
      return true;
    case M_WIDTH:
      result->set_double(static_cast<int>(get_width() / 20.0f));
      return true;
    case M_HEIGHT:
      result->set_double(static_cast<int>(get_height() / 20.0f));
      return true;
    case M_ROTATION:
      result->set_double(m_matrix->get_rotation() * 57.29578f);
      return true;
    case M_TARGET: {
      result->set_flags(0);  // as a copy's
      if (!get_parent()) {
        result->set_bx_string(root_path_text());
        return true;
      }
      // Built in the string the value then owns: no copy.
      bx_string* path = new (swf::MEMHINT_DEFAULT) bx_string;
      get_target_path(path);
      result->set_owned_string(path);
      return true;
    }
    case M_NAME:
      result->set_flags(0);
      result->set_bx_string(*m_name);  // shared when the name is permanent, else copied
      return true;
    case M_DROPTARGET:
      result->set_flags(0);
      result->set_bx_string(drop_target_text());
      return true;
    case M_URL:
      result->set_flags(0);
      result->set_bx_string(url_text());
      return true;
    case M_HIGHQUALITY:
      result->set_bool(true);
      return true;
    case M_FOCUSRECT:
      result->set_bool(false);
      return true;
    case M_SOUNDBUFTIME:
      result->set_double(0);
      return true;
    case M_XMOUSE:
    case M_YMOUSE: {
      float x = 0, y = 0;
      get_local_mouse(&x, &y);
      result->set_double(code == M_XMOUSE ? x : y);
      return true;
    }
    case M_PARENT:
    case M_DOTDOT:
      result->set_as_object(get_parent());
      return true;
    case M_THIS:
    case M_DOT:
      result->set_as_object(this);
      return true;
    case M_ROOT:
    case M_LEVEL0:
      result->set_as_object(get_root_movie());
      return true;
    case M_GLOBAL: {
      player* owner = get_player();
      result->set_as_object(owner ? owner->get_global() : nullptr);
      return true;
    }
    case M_STAGE: {
      player* owner = get_player();
      result->set_as_object(owner ? owner->get_stage() : nullptr);
      return true;
    }
    default:
      return false;
  }
}

bool character::set_standard_property(as_standard_member code, const as_value& value) {
  switch (code) {
    case M_X:
    case M_Y: {
      matrix m = *m_matrix;
      m.m_[code == M_X ? 0 : 1][2] = to_finite_float(value.to_number() * 20.0);
      set_matrix(m);
      return true;
    }
    case M_XSCALE:
    case M_YSCALE: {
      matrix m = *m_matrix;
      const float scale = static_cast<float>(value.to_number() / 100.0);
      const float x = code == M_XSCALE ? scale : x_scale_of(m);
      const float y = code == M_YSCALE ? scale : y_scale_of(m);
      m.set_scale_rotation(x, y, m.get_rotation());
      set_matrix(m);
      return true;
    }
    case M_ALPHA: {
      cxform cx = *m_cxform;
      cx.m_[3][0] = to_finite_float(value.to_number() / 100.0);
      set_cxform(cx);
      return true;
    }
    case M_VISIBLE:
      m_visible = value.to_bool();
      return true;
    case M_WIDTH:
    case M_HEIGHT: {
      const double size = value.to_number();
      if (!(size > 0)) return true;
      matrix m = *m_matrix;
      float x = x_scale_of(m), y = y_scale_of(m);
      if (code == M_WIDTH)
        x = static_cast<float>(x * size / (get_width() / 20.0f));
      else
        y = static_cast<float>(y * size / (get_height() / 20.0f));
      m.set_scale_rotation(x, y, m.get_rotation());  // guarded: a zero extent gives 0
      set_matrix(m);
      return true;
    }
    case M_ROTATION: {
      matrix m = *m_matrix;
      m.set_scale_rotation(x_scale_of(m), y_scale_of(m), static_cast<float>(value.to_number() * 3.1415927 / 180.0));
      set_matrix(m);
      return true;
    }
    case M_NAME:
      if (value.is_string())
        set_name(value.to_bx_string());
      else
        set_name(empty_name());
      return true;
    case M_HIGHQUALITY:
    case M_FOCUSRECT:
    case M_SOUNDBUFTIME:
      return true;
    default:
      return false;
  }
}

// "/" for the root movie; otherwise the parent's path, a slash unless that path is the
// lone "/", and the name ("noname" when empty).
void character::get_target_path(bx_string* path) {
  character* parent = get_parent();
  if (!parent) {
    *path = "/";
    return;
  }
  smart_ptr<character> hold(parent);
  as_value parent_target;
  bx_string buffer;
  // Hashed before first use, so readers on several threads only ever read it.
  static const bx_stringi s_target = [] {
    bx_stringi name("_target");
    name.get_hashi();
    return name;
  }();
  if (parent->get_member(s_target, &parent_target)) *path = parent_target.to_string(&buffer);
  if (!(path->size() == 1 && path->c_str()[0] == '/')) *path += "/";
  *path += m_name->size() > 0 ? m_name->c_str() : "noname";
}

// The stage's mouse, or the pick of the nearest scene node showing this instance or an
// ancestor, in this instance's coordinates.
void character::get_local_mouse(float* x, float* y) {
  int mouse_x = 0, mouse_y = 0, buttons = 0;
  get_mouse_state(&mouse_x, &mouse_y, &buttons);
  if (scene_node* node = find_scene_node()) node->get_world_mouse(mouse_x, mouse_y);
  point local;
  get_world_matrix().transform_by_inverse(&local, point(mouse_x * 20.0f, mouse_y * 20.0f));
  *x = local.m_x / 20.0f;
  *y = local.m_y / 20.0f;
}

}  // namespace swfcore
