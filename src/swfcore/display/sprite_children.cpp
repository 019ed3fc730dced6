// The clip's children from timeline tags and the lookups the tags and scripts use.
#include "base/bx_log.h"
#include "swfcore/text/edit_text_character_def.h"
#include "swfcore/shape/canvas.h"
#include "swfcore/movie/movie_def_impl.h"
#include "swfcore/movie/movie_definition.h"
#include "swfcore/as/player.h"
#include "swfcore/display/root.h"
#include "swfcore/movie/sprite_definition.h"
#include "swfcore/as/event_id.h"
#include "swfcore/display/sprite_instance.h"
#include "swfcore/as/swf_event.h"

namespace swfcore {

// Walks from this clip up to the topmost parent and refuses a placement that could recurse. A
// definition found among the clips on that path would create itself again inside itself. The count
// starts with this clip as 1, and reaching kMaxNesting refuses as well, which stops a long chain
// of different definitions that never repeats one.
bool sprite_instance::would_nest_forever(character_def* def, int id) const {
  int levels = 0;
  for (const character* ch = this; ch; ch = ch->get_parent()) {
    const sprite_instance* clip = cast_to<sprite_instance>(ch);
    if ((clip && clip->m_def.get_ptr() == def) || ++levels >= kMaxNesting) {
      log_error("sprite: character %d would nest its clips without end; not placed\n", id);
      return true;
    }
  }
  return false;
}

// Places the character that a timeline tag or a script names. A null result does not always mean
// failure: it is also returned when the character was already there and was only moved. The order
// is create, name, attach handlers, put in the display list, then send CONSTRUCT, so that a
// construct handler finds the clip named and in its place.
character* sprite_instance::add_display_object(uint16_t id, const bx_string* name, const array<swf_event*>* events,
                                               int depth, bool replace_if_depth_is_occupied, const cxform* cx,
                                               const matrix* m, const effect* fx, float ratio, uint16_t clip_depth) {
  character_def* def = m_def ? m_def->get_character_def(id) : nullptr;
  if (!def) {
    log_error("sprite::add_display_object(): unknown cid = %d\n", id);
    return nullptr;
  }
  // A null name counts as the empty name, so an unnamed tag matches only an unnamed character in
  // the test below.
  const bx_string& wanted = name ? *name : empty_name();
  character* existing = m_display_list.get_character_at_depth(depth);
  // The same id and name at this depth means that the timeline is repeating a placement, as when
  // it loops back to frame 0. Moving the existing character keeps its state and its script
  // variables; creating a new one would lose them. Comparing addresses first saves a string
  // comparison when both share one name object.
  if (existing && existing->get_id() == id &&
      (&existing->get_name() == &wanted || existing->get_name() == wanted)) {
    move_display_object(depth, cx, m, fx, ratio, clip_depth);
    return nullptr;
  }
  if (would_nest_forever(def, id)) return nullptr;
  smart_ptr<character> ch(def->create_character_instance(this, id));
  if (!ch) return nullptr;
  ch->set_name(wanted);
  // Handlers become ordinary members under the event's function name, which is where on_event()
  // looks them up. They must be set before CONSTRUCT is sent below.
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

// Creates the new character from its id and passes it to the overload below. An unknown id, or one
// that would nest without end, leaves the character at the depth as it is.
void sprite_instance::replace_display_object(uint16_t id, const bx_string* name, int depth, const cxform* cx,
                                             const matrix* m, const effect* fx, float ratio, uint16_t clip_depth) {
  character_def* def = m_def ? m_def->get_character_def(id) : nullptr;
  if (!def) {
    log_error("sprite::replace_display_object(): unknown cid = %d\n", id);
    return;
  }
  if (would_nest_forever(def, id)) return;
  smart_ptr<character> ch(def->create_character_instance(this, id));
  if (!ch) return;
  replace_display_object(ch.get_ptr(), name, depth, cx, m, fx, ratio, clip_depth);
}

void sprite_instance::replace_display_object(character* ch, const bx_string* name, int depth, const cxform* cx,
                                             const matrix* m, const effect* fx, float ratio, uint16_t clip_depth) {
  if (!ch) return;
  // Keeps the character alive for the length of the call, even if the caller handed over a bare
  // pointer with no other owner.
  smart_ptr<character> hold(ch);
  // A null or empty name leaves the name that the character already has.
  if (name && name->size() > 0) ch->set_name(*name);
  m_display_list.replace_display_object(ch, depth, cx, m, fx, ratio, clip_depth);
}

void sprite_instance::remove_display_object(int depth, int id) { m_display_list.remove_display_object(depth, id); }

void sprite_instance::remove_display_object(character* ch) { m_display_list.remove_display_object(ch); }

// The name is turned into depth and id, and the removal goes through the same path that the tags
// use. An unknown name removes nothing.
void sprite_instance::remove_display_object(const bx_string& name) {
  character* ch = m_display_list.get_character_by_name(name);
  if (ch) remove_display_object(ch->get_depth(), ch->get_id());
}

void sprite_instance::clear_display_objects() { m_display_list.clear(); }

// Gives -1 when nothing is at the depth.
int sprite_instance::get_id_at_depth(int depth) const {
  const int index = m_display_list.get_display_index(depth);
  return index < 0 ? -1 : m_display_list.get_character(index)->get_id();
}

// Searches this clip's own definition when it is a whole movie, then goes up parent by parent. The
// nearest movie that exports the name wins, so a loaded movie can hide an export of the one around
// it. Null comes back when the topmost clip has no match either.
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

namespace swfcore {

namespace {

// The source's colour transform, matrix and effect as the target's own copies.
void copy_placement(const character& from, character* to) {
  to->set_cxform(from.get_cxform());
  to->set_matrix(from.get_matrix());
  // m_effect is a pointer, so it has to lead into the target's own record. Pointing it at the
  // source's effect would leave it dangling once the source is destroyed.
  character::custom* record = to->get_or_make_custom();
  record->m_effect = from.get_effect();
  to->m_effect = &record->m_effect;
}

}  // namespace

// Creates a clip from an exported sprite and puts it at the depth, replacing what is there. An
// export that is not a sprite gives null, just as an unknown name does.
character* sprite_instance::attach_movie(const bx_string& export_name, const bx_string& new_name, int depth) {
  character_def* def = find_exported_resource(export_name);
  sprite_definition* sprite = cast_to<sprite_definition>(def);
  if (!sprite) return nullptr;
  player* owner = get_player();
  if (!owner) return nullptr;
  smart_ptr<sprite_instance> clip(owner->create_sprite_instance(sprite, m_root, this, -1));
  clip->set_name(new_name);
  m_display_list.add_display_object(clip.get_ptr(), depth, true, nullptr, nullptr, nullptr, 0.0f, 0);
  // The attaching clip's placement may be its own copies, which die with it: the new clip
  // starts from copies of its own.
  copy_placement(*this, clip.get_ptr());
  // The first advance() constructs the clip and sends LOAD, so the caller receives a clip that has
  // already been set up.
  clip->advance(1.0f);
  return clip.get_ptr();
}

character* sprite_instance::clone_display_object(const bx_string& new_name, int depth) {
  sprite_instance* parent = cast_to<sprite_instance>(get_parent());
  player* owner = get_player();
  if (!parent || !owner) {
    log_error("can't clone _root\n");
    return nullptr;
  }
  // The clone may be placed at this clip's own depth, where it replaces this clip in the parent's
  // list. The copying after that still reads this clip, so it has to stay alive.
  smart_ptr<sprite_instance> hold(this);
  // An id of -1 is kept and any other becomes 0: a clip with id 7 gives a clone with id 0. That
  // clone still counts as not -1, so cloning it again copies its drawing too.
  smart_ptr<sprite_instance> clip(owner->create_sprite_instance(m_def.get_ptr(), m_root, parent, m_id == -1 ? -1 : 0));
  clip->set_parent(parent);
  clip->set_root(m_root);
  clip->set_name(new_name);
  // A clip placed by the timeline takes its drawing along.
  if (m_id != -1 && m_canvas) {
    const canvas* drawing = cast_to<canvas>(m_canvas->get_character_def());
    canvas* copy = drawing ? clip->get_canvas() : nullptr;
    if (copy) copy->copy_drawing(*drawing);
  }
  parent->get_display_list().add_display_object(clip.get_ptr(), depth, true, nullptr, nullptr, nullptr, get_ratio(),
                                                static_cast<uint16_t>(get_clip_depth()));
  copy_placement(*this, clip.get_ptr());
  copy_to(clip.get_ptr());
  return clip.get_ptr();
}

// Each call makes a definition of its own, so empty clips share no timeline. The id is 0 and not
// -1, which lets clone_display_object() take along what is drawn in the clip.
character* sprite_instance::add_empty_movieclip(const bx_string& name, int depth) {
  player* owner = get_player();
  if (!owner) return nullptr;
  smart_ptr<sprite_definition> def(new (swf::MEMHINT_DEFAULT) sprite_definition(owner, nullptr));
  smart_ptr<sprite_instance> clip(owner->create_sprite_instance(def.get_ptr(), m_root, this, 0));
  clip->set_name(name);
  m_display_list.add_display_object(clip.get_ptr(), depth, true, nullptr, nullptr, nullptr, 0.0f, 0);
  return clip.get_ptr();
}

character* sprite_instance::create_text_field(const bx_string& name, int depth, int x, int y, int width, int height) {
  player* owner = get_player();
  if (!owner) return nullptr;
  smart_ptr<edit_text_character_def> def(new (swf::MEMHINT_DEFAULT) edit_text_character_def(owner, width, height));
  smart_ptr<character> field(def->create_character_instance(this, 0));
  if (!field) return nullptr;
  field->set_name(name);
  m_display_list.add_display_object(field.get_ptr(), depth, true, nullptr, nullptr, nullptr, 0.0f, 0);
  matrix m;
  // The position arrives in pixels and the matrix holds twips, 20 to a pixel: x = 10 and y = 5
  // give a translation of 200 and 100.
  m.m_[0][2] = static_cast<float>(x) * 20.0f;
  m.m_[1][2] = static_cast<float>(y) * 20.0f;
  field->set_matrix(m);
  return field.get_ptr();
}

// Makes the drawing surface on first use and returns its definition, which holds the shapes, while
// m_canvas keeps the placed character. The depth is chosen once, at creation, and later calls do
// not raise it. Null means that there is no player or that the character could not be made.
canvas* sprite_instance::get_canvas() {
  if (!m_canvas) {
    player* owner = get_player();
    if (!owner) return nullptr;
    smart_ptr<canvas> def(new (swf::MEMHINT_DEFAULT) canvas(owner));
    m_canvas = def->create_character_instance(this, -1);
    if (!m_canvas) return nullptr;
    m_display_list.add_display_object(m_canvas.get_ptr(), get_highest_depth(), true, nullptr, nullptr, nullptr, 0.0f,
                                      0);
  }
  return cast_to<canvas>(m_canvas->get_character_def());
}

void sprite_instance::clear_canvas() {
  if (!m_canvas) return;
  // The local pointer keeps the character alive until it is out of the display list. m_canvas is
  // already null by then, so the next get_canvas() makes a new, empty one.
  smart_ptr<character> drawing(m_canvas);
  m_canvas = nullptr;
  remove_display_object(drawing.get_ptr());
}

character* sprite_instance::replace_me(character_def* def) {
  character* parent = get_parent();
  if (!parent) {
    log_error("character can't replace _root\n");
    return nullptr;
  }
  if (!def) return nullptr;
  // The parent drops this clip during the replacement, yet the name is passed as a pointer into
  // this clip. Holding it keeps that pointer valid.
  smart_ptr<sprite_instance> hold(this);
  smart_ptr<character> ch(def->create_character_instance(parent, 0));
  if (!ch) return nullptr;
  ch->set_parent(parent);
  parent->replace_display_object(ch.get_ptr(), &get_name(), get_depth(), nullptr, nullptr, nullptr, get_ratio(),
                                 static_cast<uint16_t>(get_clip_depth()));
  return ch.get_ptr();
}

// Puts a loaded movie in this clip's place. A clip with a parent is exchanged in the parent's list
// and passes on its name, depth, ratio and clip depth. The root clip has no such list, so the
// whole stage is replaced instead.
character* sprite_instance::replace_me(movie_definition* def) {
  character* parent = get_parent();
  movie_def_impl* movie = cast_to<movie_def_impl>(def);
  player* owner = get_player();
  if (!parent && movie && m_root) {
    // Over the root movie clip: the movie gets a stage of its own, which becomes the
    // player's current one. The stage the owner holds keeps it (the player's link is weak).
    smart_ptr<root> stage(movie->create_instance());
    if (!stage) return nullptr;
    m_root->set_replacement(stage.get_ptr());
    return stage->get_root_movie();
  }
  if (!parent || !movie || !owner) {
    log_error("character can't replace _root\n");
    return nullptr;
  }
  smart_ptr<sprite_instance> hold(this);
  smart_ptr<sprite_instance> clip(owner->create_sprite_instance(movie, m_root, parent, -1));
  clip->set_parent(parent);
  clip->set_root(m_root);
  parent->replace_display_object(clip.get_ptr(), &get_name(), get_depth(), nullptr, nullptr, nullptr, get_ratio(),
                                 static_cast<uint16_t>(get_clip_depth()));
  return clip.get_ptr();
}

}  // namespace swfcore
