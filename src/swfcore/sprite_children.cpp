// The clip's children from timeline tags and the lookups the tags and scripts use.
#include "base/bx_log.h"
#include "swfcore/movie_def_impl.h"
#include "swfcore/movie_definition.h"
#include "swfcore/event_id.h"
#include "swfcore/sprite_instance.h"
#include "swfcore/swf_event.h"

namespace swfcore {

// Places a new instance of definition id at depth, or only moves the one already there when id and
// name both match. Null therefore means an unknown id, a failed creation or a plain move, so
// callers can't take it as an error. The returned pointer carries no reference of its own.
character* sprite_instance::add_display_object(uint16_t id, const bx_string* name, const array<swf_event*>* events,
                                               int depth, bool replace_if_depth_is_occupied, const cxform* cx,
                                               const matrix* m, const effect* fx, float ratio, uint16_t clip_depth) {
  character_def* def = m_def ? m_def->get_character_def(id) : nullptr;
  if (!def) {
    log_error("sprite::add_display_object(): unknown cid = %d\n", id);
    return nullptr;
  }
  const bx_string& wanted = name ? *name : empty_name();
  character* existing = m_display_list.get_character_at_depth(depth);
  // Comparing addresses first spares the text comparison when both names are the same string
  // object.
  if (existing && existing->get_id() == id &&
      (&existing->get_name() == &wanted || existing->get_name() == wanted)) {
    move_display_object(depth, cx, m, fx, ratio, clip_depth);
    return nullptr;
  }
  smart_ptr<character> ch(def->create_character_instance(this, id));
  if (!ch) return nullptr;
  ch->set_name(wanted);
  // Handlers become members under their event's function name before CONSTRUCT is sent below, so a
  // construct handler is already in place when that event arrives.
  if (events) {
    for (int i = 0; i < events->size(); ++i) {
      const swf_event* event = (*events)[i];
      if (event) ch->set_member(event->m_event.get_function_name(), event->m_method);
    }
  }
  m_display_list.add_display_object(ch.get_ptr(), depth, replace_if_depth_is_occupied, cx, m, fx, ratio, clip_depth);
  ch->on_event(event_id(event_id::CONSTRUCT));
  return ch.get_ptr();
}

void sprite_instance::move_display_object(int depth, const cxform* cx, const matrix* m, const effect* fx, float ratio,
                                          uint16_t clip_depth) {
  m_display_list.move_display_object(depth, cx, m, fx, ratio, clip_depth);
}

// Unlike add_display_object, this takes no event handlers and sends no CONSTRUCT; an unknown id
// leaves the display list as it was.
void sprite_instance::replace_display_object(uint16_t id, const bx_string* name, int depth, const cxform* cx,
                                             const matrix* m, const effect* fx, float ratio, uint16_t clip_depth) {
  character_def* def = m_def ? m_def->get_character_def(id) : nullptr;
  if (!def) {
    log_error("sprite::replace_display_object(): unknown cid = %d\n", id);
    return;
  }
  smart_ptr<character> ch(def->create_character_instance(this, id));
  if (!ch) return;
  replace_display_object(ch.get_ptr(), name, depth, cx, m, fx, ratio, clip_depth);
}

void sprite_instance::replace_display_object(character* ch, const bx_string* name, int depth, const cxform* cx,
                                             const matrix* m, const effect* fx, float ratio, uint16_t clip_depth) {
  if (!ch) return;
  // The extra reference keeps ch alive through the call, even if the list held the only other one
  // and drops it.
  smart_ptr<character> hold(ch);
  // A null or empty name leaves the character with the name it already has.
  if (name && name->size() > 0) ch->set_name(*name);
  m_display_list.replace_display_object(ch, depth, cx, m, fx, ratio, clip_depth);
}

void sprite_instance::remove_display_object(int depth, int id) { m_display_list.remove_display_object(depth, id); }

void sprite_instance::remove_display_object(character* ch) { m_display_list.remove_display_object(ch); }

// The name is resolved to one character, which is then removed by its depth and id; an unknown
// name does nothing.
void sprite_instance::remove_display_object(const bx_string& name) {
  character* ch = m_display_list.get_character_by_name(name);
  if (ch) remove_display_object(ch->get_depth(), ch->get_id());
}

void sprite_instance::clear_display_objects() { m_display_list.clear(); }

// Gives -1 when the list has no entry at that depth.
int sprite_instance::get_id_at_depth(int depth) const {
  const int index = m_display_list.get_display_index(depth);
  return index < 0 ? -1 : m_display_list.get_character(index)->get_id();
}

// The clip's own definition is asked first, if it is a movie with exports; otherwise, or when the
// name is not among them, the request passes to the parent. The nearest export thus wins, and null
// comes back once there is no parent left.
character_def* sprite_instance::find_exported_resource(const bx_string& name) {
  movie_def_impl* movie = cast_to<movie_def_impl>(m_def.get_ptr());
  if (movie) {
    character_def* def = movie->get_exported_resource(name);
    if (def) return def;
  }
  character* parent = get_parent();
  return parent ? parent->find_exported_resource(name) : nullptr;
}

}  // namespace swfcore
