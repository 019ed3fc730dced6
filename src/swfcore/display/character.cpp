/*
 * Gives display instances their shared behaviour: placement, names, world transforms, bounds, the
 * display callback, and defaults for operations that only some kinds support. Matrix, colour
 * transform, effect and name are held as pointers, aimed at a shared constant, at data owned by
 * the caller or, except for the effect, at a copy in a side record made on first need. Changing
 * the matrix or colour transform sets a dirty flag, and the world value is rebuilt through the
 * parents when it is next read. Queries such as the root movie or the mouse state climb the parent
 * chain until a kind answers them.
 */
#include "swfcore/display/character.h"

#include "base/bx_assert.h"
#include "swfcore/movie/character_def.h"
#include "swfcore/rect.h"
#include "swfcore/render_handler.h"
#include "swfcore/display/scene_node.h"

namespace swfcore {

const bx_string& character::empty_name() {
  static const bx_string* s_empty = [] {
    bx_string* name = new bx_string();  // lives to process exit, like the other shared constants
    // The hash is computed before the string is shared. Being marked permanent, the string is then
    // kept by address in set_name instead of being copied.
    name->get_hashi();
    name->set_permanent(true);
    return name;
  }();
  return *s_empty;
}

// The placement pointers start at shared identities and the setters refuse null, so they can be
// followed without a check and a plain instance needs no side record. Both world values start
// dirty because nothing has been computed yet.
character::character(player* owner, character* parent, int id, int kind)
    : as_object(owner),
      m_id(id),
      m_parent(parent),
      m_name(&empty_name()),
      m_cxform(&cxform::identity),
      m_matrix(&matrix::identity),
      m_effect(&effect::identity),
      m_custom(nullptr),
      m_ratio(0),
      m_depth(0),
      m_clip_depth(0),
      m_kind(static_cast<uint8_t>(kind)),
      m_world_matrix_dirty(true),
      m_world_cxform_dirty(true),
      m_visible(true),
      m_has_mouse_handler(false),
      m_need_advance(true) {}

character::~character() {
  // The node that shows this instance forgets it.
  detach_scene_node();
  // The scene node is kept in this record, so it has to be detached first. The matrix, colour
  // transform and name pointers may also point into the record and must not be read after this.
  delete m_custom;
  m_custom = nullptr;
  m_parent = nullptr;
}

void character::enumerate(as_environment* env) { as_object::enumerate(env); }

void character::advance(float) { m_need_advance = false; }

// Recycling: a pooled instance starts a new life; the side record, with its display
// callback, user pointer and scene node, stays.
void character::recycle(character* parent, int id) {
  m_ratio = 0;
  m_id = id;
  m_depth = 0;
  m_clip_depth = 0;
  m_parent = parent;
  // The side record survives with the values of the former life, so the name, matrix and colour
  // transform pointers are moved off it rather than the record being cleared.
  m_name = &empty_name();
  if (m_matrix != &matrix::identity) {
    m_matrix = &matrix::identity;
    m_world_matrix_dirty = true;
  }
  if (m_cxform != &cxform::identity) {
    m_cxform = &cxform::identity;
    m_world_cxform_dirty = true;
  }
  m_effect = &effect::identity;
  m_has_mouse_handler = false;
  // Marked even if the matrix was already the identity: the parent may be a different one, which
  // changes the world value too. The same holds for the colour transform below.
  m_world_matrix_dirty = true;
  m_visible = true;
  m_need_advance = true;
  m_world_cxform_dirty = true;
}

// Defaults of the kinds that have none.

character* character::get_topmost_mouse_entity(float, float) { return nullptr; }
bool character::hit_test(float, float) { return false; }

void character::get_mouse_state(int* x, int* y, int* buttons) {
  character* parent = get_parent();
  BX_ASSERT(parent);
  if (parent) {
    // The parent link is weak, so a counted reference is needed to keep the parent alive during
    // the call.
    smart_ptr<character> hold(parent);
    parent->get_mouse_state(x, y, buttons);
    return;
  }
  // No stage to ask: the mouse reads as at the origin with no button down.
  if (x) *x = 0;
  if (y) *y = 0;
  if (buttons) *buttons = 0;
}

character_def* character::get_character(int) { return nullptr; }

// Null when the chain ends without a kind that knows its movie, so callers must test the result.
movie_definition* character::get_movie_definition() {
  character* parent = get_parent();
  return parent ? parent->get_movie_definition() : nullptr;
}

character_def* character::find_exported_resource(const bx_string& name) {
  character* parent = get_parent();
  return parent ? parent->find_exported_resource(name) : nullptr;
}

// Only packs the arguments; a kind that overrides call_method_args serves this form as well.
const char* character::call_method(const char* method_name, const char* format, ...) {
  va_list args;
  va_start(args, format);
  const char* result = call_method_args(method_name, format, args);
  va_end(args);
  return result;
}

// This default and those below that assert mark calls the kind was not expected to receive. They
// still return a neutral value for the case where the assertion does not stop the program.
const char* character::call_method_args(const char*, const char*, va_list) {
  BX_ASSERT(false);
  return nullptr;
}

bx_string character::call_method(const char*, as_value*, int) {
  BX_ASSERT(false);
  return bx_string();
}

character::play_state character::get_play_state() {
  BX_ASSERT(false);
  return STOP;
}

bool character::goto_labeled_frame(const bx_stringi&) {
  BX_ASSERT(false);
  return false;
}

execute_tag* character::find_previous_replace_or_add_tag(int, int, int) { return nullptr; }

void character::remove_display_object(character*) { BX_ASSERT(false); }

character* character::replace_me(character_def*) {
  BX_ASSERT(false);
  return nullptr;
}

character* character::replace_me(movie_definition*) {
  BX_ASSERT(false);
  return nullptr;
}

// The placement defaults do not assert: an instance without a display list ignores them, and this
// one reports that nothing was added.
character* character::add_display_object(uint16_t, const bx_string*, const array<swf_event*>*, int, bool,
                                         const cxform*, const matrix*, const effect*, float, uint16_t) {
  return nullptr;
}

void character::move_display_object(int, const cxform*, const matrix*, const effect*, float, uint16_t) {}

void character::replace_display_object(uint16_t, const bx_string*, int, const cxform*, const matrix*, const effect*,
                                       float, uint16_t) {}

void character::replace_display_object(character*, const bx_string*, int, const cxform*, const matrix*,
                                       const effect*, float, uint16_t) {}

void character::remove_display_object(int, int) {}

void character::execute_frame_tags(int, bool) {}

void character::add_action_buffer(action_buffer*) { BX_ASSERT(false); }

void character::do_actions(const array<action_buffer*>&) { BX_ASSERT(false); }

character* character::clone_display_object(const bx_string&, int) {
  BX_ASSERT(false);
  return nullptr;
}

void character::remove_display_object(const bx_string&) { BX_ASSERT(false); }

void character::get_drag_state(drag_state* state) {
  character* parent = get_parent();
  BX_ASSERT(parent);
  // Without a parent the caller's state is left untouched, so it should be initialised beforehand.
  if (!parent) return;
  smart_ptr<character> hold(parent);
  parent->get_drag_state(state);
}

void character::set_drag_state(const drag_state&) { BX_ASSERT(false); }

void character::stop_drag() { BX_ASSERT(false); }

void character::call_frame_actions(const as_value&) { BX_ASSERT(false); }

void* character::get_userdata() {
  BX_ASSERT(false);
  return nullptr;
}

void character::set_userdata(void*) { BX_ASSERT(false); }

void character::set_variable(const char*, const char*) { BX_ASSERT(false); }

void character::set_variable(const char*, const wchar_t*) { BX_ASSERT(false); }

// The fallback is an empty string rather than null, so the result can be read as text.
const char* character::get_variable(const char*) {
  BX_ASSERT(false);
  return "";
}

void character::attach_display_callback(const char*, void (*)(void*), void*) { BX_ASSERT(false); }

character_def* character::get_character_def() {
  BX_ASSERT(false);
  return nullptr;
}

// Climbs until a kind overrides this. The topmost instance therefore needs its own answer;
// otherwise the assertion fires and the result is null.
character* character::get_root_movie() {
  character* parent = get_parent();
  BX_ASSERT(parent);
  return parent ? parent->get_root_movie() : nullptr;
}

bool character::has_looped() const {
  BX_ASSERT(false);
  return false;
}

// A null callback switches the feature off, because do_display_callback tests for it, but the side
// record is made all the same.
void character::set_display_callback(display_callback callback, void* user) {
  custom* record = get_or_make_custom();
  record->m_display_callback = callback;
  record->m_display_callback_user = user;
}

// Placement

character::custom* character::get_or_make_custom() {
  // Once made, the record keeps its address until the destructor, which the pointers into it rely
  // on.
  if (!m_custom) m_custom = new (swf::MEMHINT_DEFAULT) custom;
  return m_custom;
}

// Keeps the address, not a copy, so the matrix must outlive its use here.
void character::set_const_matrix(const matrix* m) {
  BX_ASSERT(m);
  // The same address counts as no change. A matrix edited in place and passed again would not mark
  // the world value stale.
  if (!m || m == m_matrix) return;
  m_matrix = m;
  m_world_matrix_dirty = true;
}

void character::set_const_cxform(const cxform* cx) {
  BX_ASSERT(cx);
  if (!cx || cx == m_cxform) return;
  m_cxform = cx;
  m_world_cxform_dirty = true;
}

void character::set_const_effect(const effect* fx) {
  BX_ASSERT(fx);
  // No flag is set, since effects take no part in the world transforms.
  if (fx) m_effect = fx;
}

// Copies the value, so the argument may be a temporary. The flag is set without comparing, because
// the pointer may already aim at the record while its contents have just changed.
void character::set_matrix(const matrix& m) {
  custom* record = get_or_make_custom();
  record->m_matrix = m;
  m_matrix = &record->m_matrix;
  m_world_matrix_dirty = true;
}

void character::set_cxform(const cxform& cx) {
  custom* record = get_or_make_custom();
  record->m_cxform = cx;
  m_cxform = &record->m_cxform;
  m_world_cxform_dirty = true;
}

void character::set_name(const bx_string& name) {
  // Permanent strings are kept by address, which saves a copy and often the side record; any other
  // text is copied, as its owner may free it.
  if (name.is_permanent()) {
    m_name = &name;
    return;
  }
  custom* record = get_or_make_custom();
  if (&record->m_name != &name) record->m_name = name;  // the text and its hash, computed first
  m_name = &record->m_name;
}

// World transforms: recomputed only when read, from the topmost stale instance down.

character* character::get_world_matrix_root_change() {
  // The walk does not stop at the first stale instance, so the last one noted is the highest. With
  // A above B above C, and A and C stale, starting at C returns A.
  character* topmost = nullptr;
  for (character* ch = this; ch; ch = ch->get_parent())
    if (ch->m_world_matrix_dirty) topmost = ch;
  return topmost;
}

character* character::get_world_cxform_root_change() {
  character* topmost = nullptr;
  for (character* ch = this; ch; ch = ch->get_parent())
    if (ch->m_world_cxform_dirty) topmost = ch;
  return topmost;
}

const matrix& character::get_world_matrix() {
  character* stale = get_world_matrix_root_change();
  if (stale) stale->update_world_matrix();
  // An instance below the stale one is fresh only when its ancestor refreshes its
  // subtree (movie clips do); a plain stale path refreshes this one as well.
  if (m_world_matrix_dirty) update_world_matrix();
  // The reference points at the member, so a later refresh changes the value the caller sees; copy
  // it to keep it.
  return m_world_matrix;
}

const cxform& character::get_world_cxform() {
  character* stale = get_world_cxform_root_change();
  if (stale) stale->update_world_cxform();
  if (m_world_cxform_dirty) update_world_cxform();
  return m_world_cxform;
}

void character::update_world_matrix() {
  character* parent = get_parent();
  matrix world;
  // Asking the parent through its getter refreshes it first, so this value is never built on a
  // stale one. The recursion ends at the instance without a parent.
  if (parent) world = parent->get_world_matrix();
  world.concatenate(*m_matrix);  // guarded: non-finite results are 0
  m_world_matrix = world;
  m_world_matrix_dirty = false;
}

void character::update_world_cxform() {
  character* parent = get_parent();
  cxform world;
  if (parent) world = parent->get_world_cxform();
  // The instance's own transform applies first, then the parent's: with an own multiplier of 0.5
  // and a parent offset of 10, a value of 100 becomes 50 and then 60. An identity would change
  // nothing and is skipped.
  if (m_cxform != &cxform::identity) world.concatenate(*m_cxform);
  m_world_cxform = world;
  m_world_cxform_dirty = false;
}

// Bounds

void character::get_bound(rect* bound) {
  character_def* def = get_character_def();
  if (!def || !bound) return;
  // The definition's box is in its own space; the local matrix takes it to the parent's. If there
  // is no definition, the caller's box is not written.
  def->get_bound(bound);
  m_matrix->transform(bound);
}

namespace {

float extent(float low, float high) {
  const float d = high - low;
  // Differences below the threshold read as 0, negative ones included, so an inverted box from 5
  // to 3 has no size instead of -2.
  return d < 1.1754944e-38f ? 0.0f : d;
}

}  // namespace

// Measured on the box after the local matrix, so scaling or rotating the instance changes its
// width.
float character::get_width() {
  rect bound;
  get_bound(&bound);
  return extent(bound.m_x_min, bound.m_x_max);
}

float character::get_height() {
  rect bound;
  get_bound(&bound);
  return extent(bound.m_y_min, bound.m_y_max);
}

// Display callback

void character::do_display_callback() {
  if (!m_custom || !m_custom->m_display_callback) return;
  // The begin and end calls bracket the callback for the render handler. The callback itself also
  // runs without a handler.
  if (s_render_handler) s_render_handler->begin_display_callback();
  render_state state;
  state.m_character = this;
  // Reading through the getters refreshes stale world values, so the callback gets the current
  // placement.
  state.m_matrix = get_world_matrix();
  state.m_cxform = get_world_cxform();
  m_custom->m_display_callback(state, m_custom->m_display_callback_user);
  if (s_render_handler) s_render_handler->end_display_callback();
}

}  // namespace swfcore
