/*
 * Turns mouse and key events into button states, sounds and condition actions, and passes
 * timeline, drawing and bounds calls on to child instances. The constructor fills the child array
 * in step with the definition's records and leaves null where a child could not be made, so a
 * record and its child share an index. A mouse event selects a row of the transition table, which
 * gives the new state, the sound and the condition bit; the state then decides which children
 * advance, draw and count for the bounds. Children count against a player-wide limit until the
 * destructor gives them back.
 */
#include "swfcore/display/button_character_instance.h"

#include <cfloat>

#include "base/bx_assert.h"
#include "base/bx_log.h"
#include "swfcore/as/event_id.h"
#include "swfcore/movie/movie_definition.h"
#include "swfcore/as/player.h"
#include "swfcore/point.h"
#include "swfcore/rect.h"
#include "swfcore/sound_handler.h"
#include "swfcore/movie/sound_sample.h"
#include "swfcore/display/sprite_instance.h"

namespace swfcore {

namespace {

// What each mouse event does to a button: the state it leaves, the sound entry it plays
// (-1: none) and the condition bit it fires. Indexed by event code 1 to 7.
struct mouse_transition {
  button_character_instance::button_state state;
  // Index into the definition's sound array, which is ordered roll out, roll over, press, release.
  int sound_entry;
  // A bit to test against each action's condition word; 0 matches no action.
  int condition;
};

// Row 0 only fills the gap below the first event code. Dragging off a pressed button shows OVER,
// not UP: press gives DOWN, drag out gives OVER, and release outside finally gives UP.
const mouse_transition s_mouse_transitions[8] = {
    {button_character_instance::UP, -1, 0},
    {button_character_instance::DOWN, 2, button_action::OVER_UP_TO_OVER_DOWN},    // press
    {button_character_instance::OVER, 3, button_action::OVER_DOWN_TO_OVER_UP},    // release
    {button_character_instance::UP, -1, button_action::OUT_DOWN_TO_IDLE},         // release outside
    {button_character_instance::OVER, 1, button_action::IDLE_TO_OVER_UP},         // roll over
    {button_character_instance::UP, 0, button_action::OVER_UP_TO_IDLE},           // roll out
    {button_character_instance::DOWN, -1, button_action::OUT_DOWN_TO_OVER_DOWN},  // drag over
    {button_character_instance::OVER, -1, button_action::OVER_DOWN_TO_OUT_DOWN},  // drag out
};

bool same_event(const event_id& a, const event_id& b) {
  return a.m_id == b.m_id && a.m_key_code == b.m_key_code && a.m_args == b.m_args;
}

}  // namespace

const event_id& button_character_instance::key_event(int swf_key_code) {
  // Built once, on the first call. Returned references stay valid because neither the table nor
  // the invalid event is ever freed or rebuilt.
  static const event_id* s_table = [] {
    // Kept to process exit, like the other shared constants.
    event_id* table = new event_id[128];
    static const int special[][2] = {{1, 37},  {2, 39},  {3, 36},  {4, 35},  {5, 45},  {6, 46},  {8, 8},
                                     {13, 13}, {14, 38}, {15, 40}, {16, 34}, {17, 33}, {18, 9}};
    // Each pair is the code in the condition word and the key code of the event, so 14 becomes a
    // KEY_PRESS with key code 38. Codes below 32 that are not listed, such as 7 or 19, keep a
    // default event, equal to the invalid one.
    for (const auto& key : special) table[key[0]] = event_id(event_id::KEY_PRESS, key[1]);
    for (int code = 32; code < 128; ++code) table[code] = event_id(event_id::KEY_PRESS, code);
    return table;
  }();
  static const event_id s_invalid;
  return swf_key_code >= 0 && swf_key_code < 128 ? s_table[swf_key_code] : s_invalid;
}

// The button starts inert and becomes active only once a definition, a parent movie and a player
// are all found. Every early return therefore leaves a button that the event and hit-test methods
// ignore.
button_character_instance::button_character_instance(player* owner, button_character_definition* def,
                                                     character* parent, int id)
    : character(owner, parent, id, KIND_BUTTON), m_definition(def), m_button_state(UP), m_inert(true) {
  BX_ASSERT(def);
  if (!def) return;
  // Sized before the next early return, so even an inert button has one null slot per record.
  m_state_characters.resize(def->m_records.size());
  movie_definition_sub* movie = parent ? cast_to<movie_definition_sub>(parent->get_movie_definition()) : nullptr;
  BX_ASSERT(movie);
  // Without a player nothing holds this button while its parts are made: none are made.
  if (!movie || !owner) return;
  m_inert = false;
  for (int i = 0; i < def->m_records.size(); ++i) {
    button_record& record = def->m_records[i];
    // The lookup result is stored in the definition's record, so other buttons made from the same
    // definition find it already resolved.
    if (!record.m_character_def) record.m_character_def = movie->get_character_def(record.m_character_id);
    BX_ASSERT(record.m_character_def);
    // A record that cannot be resolved or would recurse is skipped on its own; its slot stays null
    // and the remaining records are still tried.
    if (!record.m_character_def || would_nest_forever(record.m_character_def, record.m_character_id)) continue;
    // The nesting test bounds only the depth. Buttons that hold several buttons multiply at each
    // level, so the total is bounded here as well, across all buttons of the player.
    if (owner->m_button_parts >= player::kMaxButtonParts) {
      log_error("button: %d button parts are alive; character %d not made\n", owner->m_button_parts,
                record.m_character_id);
      continue;
    }
    // Counted before it is made: its own parts come after it.
    ++owner->m_button_parts;
    // The child has this button as its parent, which lets nested constructors see the whole chain
    // of ancestors. It also takes the button's own id rather than the record's character id.
    smart_ptr<character> ch(record.m_character_def->create_character_instance(this, id));
    if (!ch) {
      --owner->m_button_parts;
      continue;
    }
    ch->set_matrix(record.m_matrix);
    ch->set_cxform(record.m_cxform);
    m_state_characters[i] = ch;
  }
}

button_character_instance::~button_character_instance() {
  player* owner = get_player();
  for (int i = 0; i < m_state_characters.size(); ++i) {
    // Only filled slots were counted, so only they are given back. Without a player there is no
    // counter left to adjust.
    if (owner && m_state_characters[i]) --owner->m_button_parts;
    m_state_characters[i] = nullptr;
  }
  m_definition = nullptr;
}

// Walks from this button to the root and refuses a definition that is already in the chain. If
// button B holds clip C and C places another B, that inner B finds C above it and does not make it
// again. It can run during construction because the kind and m_definition are set in the
// initialiser list.
bool button_character_instance::would_nest_forever(character_def* def, int character_id) const {
  int levels = 0;
  for (const character* ch = this; ch; ch = ch->get_parent()) {
    const sprite_instance* clip = cast_to<sprite_instance>(ch);
    const button_character_instance* button =
        ch->get_kind() == KIND_BUTTON ? static_cast<const button_character_instance*>(ch) : nullptr;
    // Ancestors that are neither clips nor buttons give null here. The caller has ruled out a null
    // def, so they never match, but they still count as levels.
    const character_def* made_from = clip ? static_cast<const character_def*>(clip->get_definition())
                                          : button ? button->m_definition.get_ptr() : nullptr;
    if (made_from == def || ++levels >= sprite_instance::kMaxNesting) {
      log_error("button: character %d would nest its instances without end; not made\n", character_id);
      return true;
    }
  }
  return false;
}

character* button_character_instance::get_state_character(int i) const {
  return i >= 0 && i < m_state_characters.size() ? m_state_characters[i].get_ptr() : nullptr;
}

bool button_character_instance::shown(const button_record& record) const {
  switch (m_button_state) {
    case UP:
      return record.m_up;
    case DOWN:
      return record.m_down;
    case OVER:
      return record.m_over;
  }
  return false;
}

// Events

bool button_character_instance::on_event(const event_id& id) {
  // Condition actions run scripts, which may remove this button or its parent clip. These
  // references keep the button, its parent and the definition alive until the event is finished.
  smart_ptr<button_character_instance> hold(this);
  smart_ptr<character> parent(get_parent());
  if (!parent) return false;
  smart_ptr<button_character_definition> def(m_definition);
  if (!def || m_inert) return false;
  // Key presses change no state and play no sound, so they skip the transition table.
  if (id.m_id == event_id::KEY_PRESS) return run_actions(parent.get_ptr(), id);
  // This range check is what makes the table lookups here, in play_sound and in run_actions stay
  // within bounds.
  if (id.m_id < event_id::PRESS || id.m_id > event_id::DRAG_OUT) return false;
  // Set before the actions run, so a script they start already sees the new state.
  m_button_state = s_mouse_transitions[id.m_id].state;
  play_sound(id);
  return run_actions(parent.get_ptr(), id);
}

bool button_character_instance::run_actions(character* parent, const event_id& id) {
  const array<button_action*>& actions = m_definition->m_cond_actions;
  const bool key = id.m_id == event_id::KEY_PRESS;
  // A key press must not index the table, as its event code lies outside the mouse range.
  const int bit = key ? 0 : s_mouse_transitions[id.m_id].condition;
  bool ran = false;
  for (int i = 0; i < actions.size(); ++i) {
    const button_action* action = actions[i];
    if (!action) continue;
    // Key presses compare the whole event, while mouse events need one shared bit. An action whose
    // word carries several bits thus runs for each of those transitions.
    const bool match = key ? same_event(key_event(action->key_code()), id) : (action->m_conditions & bit) != 0;
    if (!match) continue;
    // The loop goes on after a match, so one event can run several actions, in definition order.
    parent->do_actions(action->m_buffers);
    ran = true;
  }
  return ran;
}

void button_character_instance::play_sound(const event_id& id) {
  const button_character_definition::button_sound_entry* sounds = m_definition->m_sounds;
  const int index = s_mouse_transitions[id.m_id].sound_entry;
  if (!sounds || index < 0) return;
  sound_handler* handler = get_sound_handler();
  if (!handler) return;
  const button_character_definition::button_sound_entry& entry = sounds[index];
  // A sound id of 0 marks a transition without sound, so it is passed over before the sample is
  // asserted.
  if (entry.m_sound_id == 0) return;
  BX_ASSERT(entry.m_sample);
  if (!entry.m_sample) return;
  // The entry can carry a stop flag, in which case the transition silences the sample instead of
  // starting it.
  if (entry.m_info.m_stop_playback) {
    handler->stop_sound(entry.m_sample->m_sound_handler_id);
  } else {
    handler->play_sound(entry.m_sample->m_sound_handler_id, entry.m_info.m_loop_count);
  }
}

// Looks only for key bits in the condition words; it does not tell which key is wanted.
bool button_character_instance::has_keypress_event() {
  if (!m_definition || m_inert) return false;
  const array<button_action*>& actions = m_definition->m_cond_actions;
  for (int i = 0; i < actions.size(); ++i)
    if (actions[i] && (actions[i]->m_conditions & button_action::KEY_CODE_MASK) != 0) return true;
  return false;
}

// Timeline

void button_character_instance::advance(float delta_seconds) {
  do_mouse_drag();
  if (!m_definition) return;
  const array<button_record>& records = m_definition->m_records;
  for (int i = 0; i < records.size() && i < m_state_characters.size(); ++i) {
    // The local reference keeps the child alive through its own advance, even if its slot is
    // cleared meanwhile.
    smart_ptr<character> ch = m_state_characters[i];
    if (!ch) continue;
    if (shown(records[i])) {
      ch->advance(delta_seconds);
    } else {
      ch->this_alive();
    }
  }
}

void button_character_instance::execute_frame_tags(int frame, bool state_only) {
  smart_ptr<button_character_instance> hold(this);
  BX_ASSERT(frame == 0);
  // All children get the call, whatever the state, so those of a hidden state are prepared before
  // they are first shown.
  for (int i = 0; i < m_state_characters.size(); ++i) {
    smart_ptr<character> ch = m_state_characters[i];
    if (ch) ch->execute_frame_tags(frame, state_only);
  }
}

void button_character_instance::display() {
  if (m_definition) {
    const array<button_record>& records = m_definition->m_records;
    for (int i = 0; i < records.size() && i < m_state_characters.size(); ++i) {
      character* ch = m_state_characters[i].get_ptr();
      if (ch && shown(records[i])) ch->display();
    }
  }
  // Runs after the children have drawn, and also for a button without a definition.
  if (m_custom && m_custom->m_display_callback) do_display_callback();
}

// Mouse and bounds

character* button_character_instance::get_topmost_mouse_entity(float x, float y) {
  if (!m_visible || !m_definition || m_inert) return nullptr;
  point local;
  // The point goes from the parent's space to the button's, then to the record's. With plain
  // offsets, a button at x 100 and a record at x 20 turn 130 into 30 and then 10.
  get_matrix().transform_by_inverse(&local, point(x, y));
  const array<button_record>& records = m_definition->m_records;
  for (int i = 0; i < records.size(); ++i) {
    const button_record& record = records[i];
    // Hit records count in every state, so an area that is never drawn can still react to the
    // mouse.
    if (!record.m_hit_test || !record.m_character_def) continue;
    matrix inverse;
    inverse.set_inverse(record.m_matrix);
    point p;
    inverse.transform(&p, local);
    // The shape tested belongs to the definition, so the hit area works even where the child could
    // not be made. The button itself is the answer, not the part under the mouse.
    if (record.m_character_def->point_test_local(p.m_x, p.m_y)) return this;
  }
  return nullptr;
}

bool button_character_instance::hit_test(float x, float y) { return get_topmost_mouse_entity(x, y) == this; }

void button_character_instance::get_bound(rect* bound) {
  if (!bound || !m_definition || m_inert) return;
  const array<button_record>& records = m_definition->m_records;
  // Without records the caller's box is left as it was. Otherwise it starts inverted, so the first
  // shown child sets all four edges; if no child is shown, it stays inverted.
  if (records.size() == 0) return;
  *bound = rect(FLT_MAX, -FLT_MAX, FLT_MAX, -FLT_MAX);
  for (int i = 0; i < records.size() && i < m_state_characters.size(); ++i) {
    character* ch = m_state_characters[i].get_ptr();
    if (!ch || !shown(records[i])) continue;
    rect r;
    ch->get_bound(&r);
    // The child reports its box in the button's space; the button's matrix takes it to the
    // parent's before the edges are merged.
    get_matrix().transform(&r);
    if (r.m_x_min < bound->m_x_min) bound->m_x_min = r.m_x_min;
    if (r.m_y_min < bound->m_y_min) bound->m_y_min = r.m_y_min;
    if (r.m_x_max > bound->m_x_max) bound->m_x_max = r.m_x_max;
    if (r.m_y_max > bound->m_y_max) bound->m_y_max = r.m_y_max;
  }
}

void button_character_instance::get_mouse_state(int* x, int* y, int* buttons) {
  character* parent = get_parent();
  if (parent) {
    smart_ptr<character> hold(parent);
    parent->get_mouse_state(x, y, buttons);
    return;
  }
  if (x) *x = 0;
  if (y) *y = 0;
  if (buttons) *buttons = 0;
}

character* button_character_instance::get_root_movie() {
  character* parent = get_parent();
  return parent ? parent->get_root_movie() : nullptr;
}

character_def* button_character_instance::get_character_def() { return m_definition.get_ptr(); }

// Collection

void button_character_instance::alive_refs(gc_mark_list* list) {
  // The base class adds its own references first; the loop then adds the children, which no
  // display list would report.
  character::alive_refs(list);
  for (int i = 0; i < m_state_characters.size(); ++i) list->add(m_state_characters[i].get_ptr());
}

// Visits the same children as alive_refs, so the two passes of the collection agree on what the
// button holds.
void button_character_instance::clear_refs_step(gc_clear_list* list) {
  character::clear_refs_step(list);
  for (int i = 0; i < m_state_characters.size(); ++i) list->add(m_state_characters[i].get_ptr());
}

}  // namespace swfcore
