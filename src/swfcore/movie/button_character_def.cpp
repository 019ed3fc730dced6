/*
 * Decodes button tags into one definition object holding records, condition actions and sounds.
 * The button loader creates the definition, reads it and registers it under its id; a sound tag
 * looks that id up and adds to the same object, so the button tag has to come first. Both loaders
 * consume the id and leave the rest to the definition's read, which picks the layout by tag type.
 * The definition owns its actions and sound table, and each action owns its buffers.
 */
#include "swfcore/movie/button_character_def.h"

#include "base/bx_assert.h"
#include "base/bx_log.h"
#include "swfcore/as/action_buffer.h"
#include "swfcore/display/button_character_instance.h"
#include "swfcore/movie/movie_definition.h"
#include "swfcore/movie/sound_sample.h"
#include "swfcore/stream.h"

namespace swfcore {

// Records

bool button_record::read(stream* in, int tag_type, movie_definition_sub*) {
  const int flags = in->read_u8();
  // A zero flags byte is the end mark of the record list; nothing after it is consumed.
  if (flags == 0) return false;
  m_has_blend_mode = (flags & 0x20) != 0;
  m_has_filter_list = (flags & 0x10) != 0;
  m_hit_test = (flags & 0x08) != 0;
  m_down = (flags & 0x04) != 0;
  m_over = (flags & 0x02) != 0;
  m_up = (flags & 0x01) != 0;
  m_character_id = in->read_u16();
  m_character_def = nullptr;
  m_depth = in->read_u16();
  m_matrix.read(in);
  // Only tag 34 carries these fields. Filters come before the blend mode, although the blend mode
  // has the higher flag bit.
  if (tag_type == 34) {
    m_cxform.read_rgba(in);
    if (m_has_filter_list) read_filter_list(in, &m_effect);
    if (m_has_blend_mode) m_blend_mode = in->read_u8();
  }
  return true;
}

// Condition actions

button_action::~button_action() {
  for (int i = 0; i < m_buffers.size(); ++i) delete m_buffers[i];
  m_buffers.resize(0);
}

void button_action::read(stream* in, int tag_type) {
  if (tag_type == 7) {
    // Tag 7 stores no condition word, so its one list gets a fixed condition.
    m_conditions = OVER_DOWN_TO_OVER_UP;
  } else {
    BX_ASSERT(tag_type == 34);
    m_conditions = in->read_u16();
  }
  action_buffer* buffer = new (swf::MEMHINT_DEFAULT) action_buffer;
  buffer->read(in);
  // Reading makes room for the rest of the tag; a button keeps many short lists of one tag.
  buffer->bytes().shrink();
  m_buffers.push_back(buffer);
}

// Sounds

void button_character_definition::sound_info::read(stream* in) {
  // The flags fill one byte, high bit first. The out-point flag precedes the in-point flag, while
  // the values come the other way round. A byte of 0x05 means loops and an in point: four bytes of
  // in point follow, then two of loop count.
  in->read_uint(2);
  m_stop_playback = in->read_bool();
  m_no_multiple = in->read_bool();
  m_has_envelope = in->read_bool();
  m_has_loops = in->read_bool();
  m_has_out_point = in->read_bool();
  m_has_in_point = in->read_bool();
  m_in_point = m_has_in_point ? in->read_u32() : 0;
  m_out_point = m_has_out_point ? in->read_u32() : 0;
  m_loop_count = m_has_loops ? in->read_u16() : 0;
  m_envelopes.resize(0);
  if (m_has_envelope) {
    const int count = in->read_u8();
    m_envelopes.resize(count);
    for (int i = 0; i < m_envelopes.size(); ++i) {
      m_envelopes[i].m_mark44 = in->read_u32();
      m_envelopes[i].m_level0 = in->read_u16();
      m_envelopes[i].m_level1 = in->read_u16();
    }
  }
}

// Definition

button_character_definition::button_character_definition(player* owner)
    : character_def(owner), m_track_as_menu(false), m_sounds(nullptr) {}

button_character_definition::~button_character_definition() {
  for (int i = 0; i < m_cond_actions.size(); ++i) delete m_cond_actions[i];
  m_cond_actions.resize(0);
  delete[] m_sounds;
  m_sounds = nullptr;
}

character* button_character_definition::create_character_instance(character* parent, int id) {
  return new (swf::MEMHINT_DEFAULT) button_character_instance(get_player(), this, parent, id);
}

void button_character_definition::read(stream* in, int tag_type, movie_definition_sub* m) {
  if (!in) return;
  switch (tag_type) {
    case 7:
      read_records(in, tag_type, m);
      read_actions(in, -1);
      break;
    case 34: {
      m_track_as_menu = in->read_u8() != 0;
      // The offset counts from its own field, so the position is taken before the read: a field at
      // 100 holding 50 puts the actions at 150. Zero means there are none.
      const int offset_field = in->get_position();
      const int offset = in->read_u16();
      read_records(in, tag_type, m);
      if (offset != 0) read_actions(in, offset_field + offset);
      break;
    }
    case 17:
      read_sounds(in, m);
      break;
    default:
      BX_ASSERT(tag_type == 7 || tag_type == 17 || tag_type == 34);
      break;
  }
}

void button_character_definition::read_records(stream* in, int tag_type, movie_definition_sub* m) {
  // A damaged tag without its 0 flags byte ends with the tag, not in the tags after it.
  while (in->get_position() < in->get_tag_end_position()) {
    // The record is read in place at the array's end and removed again if it proves to be the end
    // mark.
    m_records.resize(m_records.size() + 1);
    if (!m_records.back().read(in, tag_type, m)) {
      m_records.pop_back();
      return;
    }
  }
}

// first_action: -1 for DefineButton's one list right after the records; else where
// DefineButton2's condition actions begin.
void button_character_definition::read_actions(stream* in, int first_action) {
  const int tag_end = in->get_tag_end_position();
  if (first_action < 0) {
    button_action* action = new (swf::MEMHINT_DEFAULT) button_action;
    m_cond_actions.push_back(action);
    action->read(in, 7);
    return;
  }
  // An offset or a size that leads outside the tag ends the list: nothing is read from
  // the tags that follow.
  int next = first_action;
  for (;;) {
    // The four bytes are the size and condition words: with the tag ending at 100, an entry at 97
    // is refused.
    if (next + 4 > tag_end) {
      log_error("error: button condition action at %d lies outside its tag (end %d)\n", next, tag_end);
      return;
    }
    in->set_position(next);
    const int size_field = in->get_position();
    const int size = in->read_u16();
    button_action* action = new (swf::MEMHINT_DEFAULT) button_action;
    m_cond_actions.push_back(action);
    action->read(in, 34);
    // The size counts from its own field, and zero marks the last entry. A nonzero size moves at
    // least one byte forward, so the loop ends.
    if (size == 0 || in->get_position() >= tag_end) return;
    next = size_field + size;
  }
}

void button_character_definition::read_sounds(stream* in, movie_definition_sub* m) {
  if (m_sounds) {
    BX_ASSERT(!"a second DefineButtonSound for one button");
    delete[] m_sounds;
    m_sounds = nullptr;
  }
  m_sounds = new (swf::MEMHINT_DEFAULT) button_sound_entry[kSoundEntries];
  for (int i = 0; i < kSoundEntries; ++i) {
    button_sound_entry& entry = m_sounds[i];
    entry.m_sound_id = in->read_u16();
    // An id of 0 is a slot without a sound, and no sound info follows it.
    if (entry.m_sound_id == 0) continue;
    entry.m_sample = m ? m->get_sound_sample(entry.m_sound_id) : nullptr;
    // Read whether or not a sample was found, since the next slot starts after it.
    entry.m_info.read(in);
  }
}

// Loaders

void define_button_loader(stream* in, int tag_type, movie_definition_sub* m) {
  BX_ASSERT(tag_type == 7 || tag_type == 34);
  if (!in || !m) return;
  const int id = in->read_u16();
  button_character_definition* def = new (swf::MEMHINT_DEFAULT) button_character_definition(m->get_player());
  // Keeps a reference while the definition is read and handed over; if the movie takes none, it is
  // freed on return.
  smart_ptr<button_character_definition> hold(def);
  def->read(in, tag_type, m);
  m->add_character(id, def);
}

void define_button_sound_loader(stream* in, int tag_type, movie_definition_sub* m) {
  BX_ASSERT(tag_type == 17);
  if (!in || !m) return;
  const int id = in->read_u16();
  button_character_definition* def = dynamic_cast<button_character_definition*>(m->get_character_def(id));
  if (!def) {
    log_error("error: button sound for character %d, which is no button\n", id);
    return;
  }
  def->read(in, tag_type, m);
}

}  // namespace swfcore
