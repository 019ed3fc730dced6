// A button on a clip's display list. It shows one of three states (up, over, down), each
// drawn from its definition's records, and keeps one state character per record in an array
// of its own; the hit area is tested on the records' definitions. Mouse events change the
// state, play the transition sound when a sound handler exists and run the condition
// actions whose bits match in the parent clip's environment; key presses run the actions
// whose key code matches.
//
//   character* b = def->create_character_instance(clip, id);   // state UP
//   b->on_event(event_id(event_id::PRESS));                     // DOWN, press actions run
//
// A button without a definition, or whose parent has no movie definition, shows nothing,
// hits nothing and answers no event.
#pragma once

#include "base/array.h"
#include "base/ref_counted.h"
#include "swfcore/movie/button_character_def.h"
#include "swfcore/display/character.h"

namespace swfcore {

struct event_id;

class button_character_instance : public character {
 public:
  enum button_state { UP = 0, DOWN = 1, OVER = 2 };

  button_character_instance(player* owner, button_character_definition* def, character* parent, int id);
  ~button_character_instance() override;

  // Answers true when condition actions ran.
  bool on_event(const event_id& id) override;
  // Drag, then the state characters: the shown ones advance, the hidden ones are kept alive.
  void advance(float delta_seconds) override;
  // x, y in the parent's coordinates, twips: the button when they lie in its hit area.
  character* get_topmost_mouse_entity(float x, float y) override;
  bool hit_test(float x, float y) override;
  void get_mouse_state(int* x, int* y, int* buttons) override;  // the parent's
  void execute_frame_tags(int frame, bool state_only) override;
  void display() override;
  // The box of the current state in the parent's coordinates.
  void get_bound(rect* bound) override;
  character_def* get_character_def() override;
  character* get_root_movie() override;  // the parent's
  bool has_keypress_event() override;
  bool can_handle_mouse_event() override { return true; }
  // The state characters are held here, not on a display list.
  void alive_refs(gc_mark_list* list) override;
  void clear_refs_step(gc_clear_list* list) override;

  button_state get_button_state() const { return m_button_state; }
  button_character_definition* get_definition() const { return m_definition.get_ptr(); }
  bool is_inert() const { return m_inert; }
  // The state character of record i, or null.
  character* get_state_character(int i) const;

  // The event a SWF key code of a condition word stands for: the special keys 1 to 18 by
  // table, 32 to 127 as themselves, anything else the invalid event.
  static const event_id& key_event(int swf_key_code);

 private:
  // Whether record i is shown in the current state.
  bool shown(const button_record& record) const;
  // Runs the actions whose condition word matches; true when one ran.
  bool run_actions(character* parent, const event_id& id);
  void play_sound(const event_id& id);
  // Whether the record's definition already makes one of this button's ancestors, so
  // that a state character of it would place itself without end.
  bool would_nest_forever(character_def* def, int character_id) const;

  smart_ptr<button_character_definition> m_definition;
  array<smart_ptr<character> > m_state_characters;
  button_state m_button_state;
  // No definition, no player or no movie to find the records' characters in: the button
  // shows nothing, hits nothing and answers no event.
  bool m_inert;
};

}  // namespace swfcore
