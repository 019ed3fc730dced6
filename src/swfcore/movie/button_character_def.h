// A SWF button as a movie defines it: the records that place other characters in its up,
// over and down states and its hit area, the condition actions that run on mouse and key
// transitions, and the transition sounds. Read from DefineButton (7), DefineButton2 (34)
// and DefineButtonSound (17); instances are button_character_instance.
//
//   button_character_definition* def = new (swf::MEMHINT_DEFAULT) button_character_definition(player);
//   def->read(in, 34, movie);   // the body after the button id
//
// A record's character is looked up in the movie when the first instance is built and kept
// for every later one.
#pragma once

#include <cstdint>

#include "base/array.h"
#include "swfcore/movie/character_def.h"
#include "swfcore/cxform.h"
#include "swfcore/effect.h"
#include "swfcore/matrix.h"
#include "swfcore/movie/start_sound_tag.h"

namespace swfcore {

class action_buffer;
class movie_definition_sub;
class sound_sample;

// One placement inside a button.
struct button_record {
  bool m_has_blend_mode = false;  // flags bit 5
  bool m_has_filter_list = false;  // flags bit 4
  bool m_hit_test = false;         // flags bit 3
  bool m_down = false;             // flags bit 2
  bool m_over = false;             // flags bit 1
  bool m_up = false;               // flags bit 0
  int m_character_id = 0;
  character_def* m_character_def = nullptr;  // resolved by the first instance; the movie owns it
  int m_depth = 0;                           // stored only: records draw in their order
  matrix m_matrix;
  cxform m_cxform;
  effect m_effect;  // the filters of DefineButton2 records; read and kept
  int m_blend_mode = 0;

  // False at the 0 flags byte that ends the records, true after a record.
  bool read(stream* in, int tag_type, movie_definition_sub* m);
};

// One condition action: the 16-bit condition word and its one action list (owned).
struct button_action {
  // Condition bits, with the events that fire them.
  enum condition {
    IDLE_TO_OVER_UP = 0x001,        // roll over
    OVER_UP_TO_IDLE = 0x002,        // roll out
    OVER_UP_TO_OVER_DOWN = 0x004,   // press
    OVER_DOWN_TO_OVER_UP = 0x008,   // release
    OVER_DOWN_TO_OUT_DOWN = 0x010,  // drag out
    OUT_DOWN_TO_OVER_DOWN = 0x020,  // drag over
    OUT_DOWN_TO_IDLE = 0x040,       // release outside
    IDLE_TO_OVER_DOWN = 0x080,
    OVER_DOWN_TO_IDLE = 0x100,
    KEY_CODE_MASK = 0xFE00,
  };

  button_action() = default;
  button_action(const button_action&) = delete;
  button_action& operator=(const button_action&) = delete;
  ~button_action();

  // Tag 7: conditions 8 and the list; tag 34: the UI16 conditions, then the list.
  void read(stream* in, int tag_type);
  int key_code() const { return (m_conditions & KEY_CODE_MASK) >> 9; }

  int m_conditions = 0;
  array<action_buffer*> m_buffers;
};

class button_character_definition : public character_def {
 public:
  struct sound_info {
    bool m_no_multiple = false;
    bool m_stop_playback = false;
    bool m_has_envelope = false;
    bool m_has_loops = false;
    bool m_has_out_point = false;
    bool m_has_in_point = false;
    uint32_t m_in_point = 0;
    uint32_t m_out_point = 0;
    int m_loop_count = 0;
    array<sound_envelope> m_envelopes;

    // A SOUNDINFO record.
    void read(stream* in);
  };

  // Entries in order: roll out (0), roll over (1), press (2), release (3).
  struct button_sound_entry {
    uint16_t m_sound_id = 0;  // 0: no sound
    sound_sample* m_sample = nullptr;  // the movie's
    sound_info m_info;
  };
  static constexpr int kSoundEntries = 4;

  explicit button_character_definition(player* owner);
  ~button_character_definition() override;

  // Reads the tag body after the button id; types other than 7, 17 and 34 read nothing.
  void read(stream* in, int tag_type, movie_definition_sub* m);
  // A new instance with the definition's player; buttons are not pooled.
  character* create_character_instance(character* parent, int id) override;

  bool m_track_as_menu;
  array<button_record> m_records;
  array<button_action*> m_cond_actions;
  button_sound_entry* m_sounds;  // four entries or null; owned

 private:
  void read_records(stream* in, int tag_type, movie_definition_sub* m);
  void read_actions(stream* in, int first_action);
  void read_sounds(stream* in, movie_definition_sub* m);
};

// The loaders of the button tags: 7 and 34 add a definition under their id; 17 gives its
// sounds to the button its id names.
void define_button_loader(stream* in, int tag_type, movie_definition_sub* m);
void define_button_sound_loader(stream* in, int tag_type, movie_definition_sub* m);

}  // namespace swfcore
