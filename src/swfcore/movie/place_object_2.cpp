/*
 * Placement, removal and background tags become execute tags that the timeline can play forwards
 * and, for placements and removals, undo. While loading, `m_depth_states` tracks what each depth
 * shows, and a tag copies its depth's entry before changing it. That copy is what the reverse
 * methods put back, after running again the earlier tag that placed the object. Tags must
 * therefore be read in timeline order. The saved states point into the storage of earlier tags, so
 * those tags must outlive the table and the later tags that use them.
 */
#include "swfcore/movie/place_object_2.h"

#include <new>

#include "base/bx_assert.h"
#include "base/bx_log.h"
#include "swfcore/as/action_buffer.h"
#include "swfcore/as/as_environment.h"
#include "swfcore/as/as_s_function.h"
#include "swfcore/display/character.h"
#include "swfcore/cxform.h"
#include "swfcore/effect.h"
#include "swfcore/matrix.h"
#include "swfcore/movie/movie_definition.h"
#include "swfcore/as/player.h"
#include "swfcore/display/sprite_instance.h"
#include "swfcore/stream.h"
#include "swfcore/as/swf_event.h"

namespace swfcore {

namespace {

// The key-press entry of the event table holds this until each event takes the code it read.
const int k_placeholder_key = 1;

// The string is allocated once and not freed, so pointers to it stay valid through shutdown. It
// stands in wherever a string pointer is needed but the tag has no name.
const bx_string& empty_name() {
  static const bx_string* empty = new bx_string();
  return *empty;
}

// Rounds up to a multiple of 8: 13 becomes 20, and clearing the low three bits gives 16, while 16
// stays 16.
constexpr size_t align8(size_t n) { return (n + 7) & ~static_cast<size_t>(7); }

// Reads the clip-event records into the list; stops at the end code, at a record whose
// actions disagree with its length, or at the tag's end.
void read_clip_actions(player* owner, stream* in, int movie_version, array<swf_event*>* events) {
  const int tag_end = in->get_tag_end_position();
  in->read_u16();  // reserved
  // This summary of all event flags is read only to move past it, as each record has its own
  // flags. Its width depends on the version, like that of the record flags.
  if (movie_version > 5) {
    in->read_u32();
  } else {
    in->read_u16();
  }
  const event_id* table = get_clip_event_table();
  for (;;) {
    in->align();
    if (in->get_position() >= tag_end) break;
    const int record_start = in->get_position();
    // The 16-bit form cannot set bits 16 to 18, so movies up to version 5 get no key-press or
    // construct events.
    uint32_t flags = movie_version > 5 ? in->read_u32() : in->read_u16();
    if (flags == 0) break;
    uint32_t length = in->read_u32();
    int key_code = 0;
    if (flags & (1u << 17)) {
      key_code = in->read_u8();
      // The stored length counts the key byte, but the action block does not. A key-press record
      // of length 21 must therefore yield a block of 20.
      length -= 1;
    }
    action_buffer block;
    block.read(in);
    block.m_action_offset = record_start;
    // The block finds its own end, and the length only checks it. After a mismatch the start of
    // the next record is unknown, so reading stops; events already collected are kept.
    if (static_cast<uint32_t>(block.get_length()) != length) {
      log_error("swf_event::read(), event_length = %d, but read %d\n", static_cast<int>(length), block.get_length());
      break;
    }
    // Bits from 19 up have no table entry. They are reported, but the known bits of the same
    // record still create events.
    if (flags >> 19) log_error("swf_event::read() -- unknown event type received, flags = 0x%x\n", flags);
    // One record can serve several events: flags 0x3 create a LOAD and an ENTER_FRAME event, each
    // with its own function object for the same actions.
    for (int bit = 0; bit < 19; ++bit) {
      if (!(flags & (1u << bit))) continue;
      swf_event* ev = new (swf::MEMHINT_DEFAULT) swf_event;
      ev->m_event = table[bit];
      // The event holds a copy of the table entry, so setting its key leaves the shared table
      // unchanged.
      if (bit == 17) ev->m_event.m_key_code = key_code;
      as_s_function* fn = new (swf::MEMHINT_DEFAULT) as_s_function(owner, &block, 0, with_stack());
      fn->set_length(block.get_length());
      ev->m_method = as_value(static_cast<as_object*>(fn));
      events->push_back(ev);
    }
  }
}

}  // namespace

// The index is the bit number in a record's flags, so the order of entries is part of the file
// format: bit 0 is LOAD, bit 17 KEY_PRESS, bit 18 CONSTRUCT. The size must match the loop bound in
// `read_clip_actions`.
const event_id* get_clip_event_table() {
  // Built on first use (thread-safe static initialisation), then only read.
  static const event_id s_table[19] = {
      event_id(event_id::LOAD),        event_id(event_id::ENTER_FRAME), event_id(event_id::UNLOAD),
      event_id(event_id::MOUSE_MOVE),  event_id(event_id::MOUSE_DOWN),  event_id(event_id::MOUSE_UP),
      event_id(event_id::KEY_DOWN),    event_id(event_id::KEY_UP),      event_id(event_id::DATA),
      event_id(event_id::INITIALIZE),  event_id(event_id::PRESS),       event_id(event_id::RELEASE),
      event_id(event_id::RELEASE_OUTSIDE), event_id(event_id::ROLL_OVER), event_id(event_id::ROLL_OUT),
      event_id(event_id::DRAG_OVER),   event_id(event_id::DRAG_OUT),    event_id(event_id::KEY_PRESS, k_placeholder_key),
      event_id(event_id::CONSTRUCT),
  };
  return s_table;
}

// Parses the fields into locals first, because the size of the allocation depends on which parts
// are present. Returns null for a missing stream or definition or an unsupported tag type. The
// caller takes over the returned tag.
place_object_2* place_object_2::read(player* owner, stream* in, int tag_type, int movie_version,
                                     movie_definition_sub* m) {
  if (!in || !m || (tag_type != 4 && tag_type != 26 && tag_type != 70)) return nullptr;
  bool has_actions = false, has_clip_depth = false, has_name = false, has_ratio = false;
  bool has_cxform = false, has_matrix = false, has_char = false, move = false;
  bool has_blend = false, has_filters = false;
  uint16_t depth = 0, id = 0, ratio = 0, clip_depth = 0;
  matrix mat;
  cxform cx;
  bx_string name;
  effect fx;

  if (tag_type == 4) {
    id = in->read_u16();
    depth = in->read_u16();
    mat.read(in);
    // Type 4 has no flag bits. Its colour transform is optional in the data, yet a cxform part is
    // stored either way, holding the default-constructed value when the tag ends after the matrix.
    has_matrix = has_cxform = has_char = true;
    if (in->get_position() < in->get_tag_end_position()) cx.read_rgb(in);
  } else {
    in->align();
    has_actions = in->read_bool();
    has_clip_depth = in->read_bool();
    has_name = in->read_bool();
    has_ratio = in->read_bool();
    has_cxform = in->read_bool();
    has_matrix = in->read_bool();
    has_char = in->read_bool();
    move = in->read_bool();
    if (tag_type == 70) {
      in->read_uint(6);
      has_blend = in->read_bool();
      has_filters = in->read_bool();
    }
    depth = in->read_u16();
    if (has_char) id = in->read_u16();
    if (has_matrix) mat.read(in);
    if (has_cxform) cx.read_rgba(in);
    if (has_ratio) ratio = in->read_u16();
    if (has_name) in->read_string(&name);
    if (has_clip_depth) clip_depth = in->read_u16();
    // The filter list comes before the blend mode in the data, although the blend flag is read
    // first. Swapping these two reads would misread both.
    if (has_filters) read_filter_list(in, &fx);
    if (has_blend) fx.m_blend_mode = in->read_u8();
  }
  const bool has_effect = has_blend || has_filters;

  movie_definition_sub::depth_state before;
  // This must be fetched before `record_depth_state` overwrites the entry. For an empty depth,
  // `before` keeps its null pointers and zero ratio.
  const bool occupied = m->m_depth_states.get(depth, &before);

  // One block: the fixed fields, then the parts present.
  size_t size = align8(sizeof(place_object_2));
  // An offset of 0 means that a part is absent. It cannot be a real position, because the fixed
  // fields occupy the start of the block.
  size_t matrix_at = 0, cxform_at = 0, name_at = 0, effect_at = 0, events_at = 0;
  if (has_matrix) { matrix_at = size; size = align8(size + sizeof(matrix)); }
  if (has_cxform) { cxform_at = size; size = align8(size + sizeof(cxform)); }
  if (has_name) { name_at = size; size = align8(size + sizeof(const bx_string*)); }
  if (has_effect) { effect_at = size; size = align8(size + sizeof(effect)); }
  if (has_actions) { events_at = size; size = align8(size + sizeof(array<swf_event*>)); }
  // Offsets are stored in `uint8_t` fields. The 40 covers padding: five parts with at most 7 bytes
  // each need 35. A new part has to be added to this sum.
  static_assert(align8(sizeof(place_object_2)) + sizeof(matrix) + sizeof(cxform) + sizeof(void*) + sizeof(effect) +
                        sizeof(array<swf_event*>) + 40 <= 255,
                "every part offset fits one byte");

  // The tag and its parts share one allocation, so each part is built in place and does not get a
  // delete of its own.
  void* block = operator new(size, swf::MEMHINT_DEFAULT);
  place_object_2* tag = new (block) place_object_2();
  char* base = static_cast<char*>(block);
  tag->m_tag_type = static_cast<int16_t>(tag_type);
  tag->m_depth = depth;
  tag->m_character_id = has_char ? id : 0;
  tag->m_ratio = ratio;
  tag->m_clip_depth = clip_depth;
  // These are borrowed pointers into earlier tags, not copies.
  tag->m_prev_cxform = before.m_cxform;
  tag->m_prev_matrix = before.m_matrix;
  tag->m_prev_effect = before.m_effect;
  tag->m_prev_ratio = before.m_ratio;
  tag->m_prev_occupied = occupied;
  if (has_matrix) {
    tag->m_matrix_offset = static_cast<uint8_t>(matrix_at);
    new (base + matrix_at) matrix(mat);
  }
  if (has_cxform) {
    tag->m_cxform_offset = static_cast<uint8_t>(cxform_at);
    new (base + cxform_at) cxform(cx);
  }
  if (has_name) {
    tag->m_name_offset = static_cast<uint8_t>(name_at);
    // The slot holds a pointer to a string shared through the player. Without a player or a shared
    // string it points to the empty name, so a named tag does not yield null from `get_name`.
    const bx_string* shared = owner ? owner->get_const_string(name) : nullptr;
    new (base + name_at) const bx_string*(shared ? shared : &empty_name());
  }
  if (has_effect) {
    tag->m_effect_offset = static_cast<uint8_t>(effect_at);
    effect* part = new (base + effect_at) effect();
    part->m_blend_mode = fx.m_blend_mode;
    part->m_filters = fx.m_filters;
  }
  if (has_actions) {
    tag->m_event_offset = static_cast<uint8_t>(events_at);
    new (base + events_at) array<swf_event*>();
  }

  // Clip actions are the last field of the tag, and their list must already be constructed inside
  // the block before it can be filled.
  if (has_actions) {
    read_clip_actions(owner, in, movie_version, const_cast<array<swf_event*>*>(tag->get_event_list()));
  }

  // A character with the move flag replaces, a character alone places, and the move flag alone
  // moves. With neither, the tag counts as a place with character id 0. Type 4 has a character and
  // no move flag, so it places.
  if (has_char) {
    tag->m_place_type = move ? REPLACE : PLACE;
  } else {
    tag->m_place_type = move ? MOVE : PLACE;
  }
  // The place type, offsets and parts must be final by now: the recorded state depends on them and
  // points into this tag.
  tag->record_depth_state(m);
  return tag;
}

// As playing the tag does: a place starts the depth from the tag's own parts (the
// identities where it has none); a move, and a replace of an object that is there, change
// the parts the tag carries and keep the others (an effect, blend mode and filters, is one
// part); a move of an empty depth changes nothing.
// Every placement stores its ratio, 0 when it carries none.
void place_object_2::record_depth_state(movie_definition_sub* m) const {
  movie_definition_sub::depth_state state;
  const bool occupied = m_prev_occupied;
  if (m_place_type == MOVE && !occupied) return;
  // If a place gives matrix A and colour C, and a move then carries only matrix B, the depth's new
  // state is B with C and ratio 0. A second place carrying only B would drop C.
  if (occupied && m_place_type != PLACE) {
    state.m_cxform = m_prev_cxform;
    state.m_matrix = m_prev_matrix;
    state.m_effect = m_prev_effect;
  }
  if (get_cxform()) state.m_cxform = get_cxform();
  if (get_matrix()) state.m_matrix = get_matrix();
  if (get_effect()) state.m_effect = get_effect();
  state.m_ratio = m_ratio;
  m->m_depth_states.set(m_depth, state);
}

// Only the event list and the effect are destroyed by hand. The list owns its events, so they are
// deleted first; the name slot merely borrows a string and must not release it.
place_object_2::~place_object_2() {
  char* base = reinterpret_cast<char*>(this);
  if (m_event_offset) {
    array<swf_event*>* events = reinterpret_cast<array<swf_event*>*>(base + m_event_offset);
    for (int i = 0; i < events->size(); ++i) delete (*events)[i];
    events->~array<swf_event*>();
  }
  if (m_effect_offset) reinterpret_cast<effect*>(base + m_effect_offset)->~effect();
}

// Like the other part accessors, this adds the stored offset to the tag's own address and gives
// null for an absent part. A tag therefore cannot be copied or moved without its whole block.
const matrix* place_object_2::get_matrix() const {
  return m_matrix_offset ? reinterpret_cast<const matrix*>(reinterpret_cast<const char*>(this) + m_matrix_offset)
                         : nullptr;
}

const cxform* place_object_2::get_cxform() const {
  return m_cxform_offset ? reinterpret_cast<const cxform*>(reinterpret_cast<const char*>(this) + m_cxform_offset)
                         : nullptr;
}

const bx_string* place_object_2::get_name() const {
  // The part is itself a pointer, hence the extra dereference compared with the other accessors.
  return m_name_offset ? *reinterpret_cast<const bx_string* const*>(reinterpret_cast<const char*>(this) + m_name_offset)
                       : nullptr;
}

const effect* place_object_2::get_effect() const {
  return m_effect_offset ? reinterpret_cast<const effect*>(reinterpret_cast<const char*>(this) + m_effect_offset)
                         : nullptr;
}

const array<swf_event*>* place_object_2::get_event_list() const {
  return m_event_offset
             ? reinterpret_cast<const array<swf_event*>*>(reinterpret_cast<const char*>(this) + m_event_offset)
             : nullptr;
}

void place_object_2::execute(character* m) {
  if (!m) return;
  switch (m_place_type) {
    case PLACE: {
      const bx_string* name = get_name();
      array<swf_event*> events;
      const array<swf_event*>* own = get_event_list();
      // This copies the pointers, not the events, which still belong to the tag. Emptying the
      // local array afterwards deletes none of them.
      if (own) events = *own;
      m->add_display_object(m_character_id, name ? name : &empty_name(), &events, m_depth, m_tag_type != 4,
                            get_cxform(), get_matrix(), get_effect(), ratio_as_float(), m_clip_depth);
      events.resize(0);
      break;
    }
    case MOVE:
      m->move_display_object(m_depth, get_cxform(), get_matrix(), get_effect(), ratio_as_float(), m_clip_depth);
      break;
    case REPLACE: {
      const bx_string* name = get_name();
      m->replace_display_object(m_character_id, name ? name : &empty_name(), m_depth, get_cxform(), get_matrix(),
                                get_effect(), ratio_as_float(), m_clip_depth);
      break;
    }
    default:
      break;
  }
}

// The tag that placed a character may lie frames before moves that changed it: after it
// runs again, the placement its depth showed before the undone tag is put back (the
// identities where none was carried), so an object never takes the colour, matrix, effect
// or ratio of one that stood at the depth before it.
void place_object_2::restore_placement(character* m, execute_tag* previous, int depth, const cxform* cx,
                                       const matrix* mat, const effect* fx, uint16_t ratio) {
  // -1 marks a previous tag that is not a place tag. Such a tag has no clip depth to read, and the
  // cast below would be invalid for it.
  int clip_depth = -1;
  if (previous->is_place_tag()) clip_depth = static_cast<place_object_2*>(previous)->m_clip_depth;
  // Identities are passed instead of null because a move leaves parts it does not carry unchanged,
  // which would keep whatever the rerun tag has just set.
  m->move_display_object(depth, cx ? cx : &cxform::identity, mat ? mat : &matrix::identity,
                         fx ? fx : &effect::identity, ratio_as_float(ratio), 0);
  // A tag that found its character already there only moved it: the clip depth, which a
  // move keeps, is the placing tag's again.
  sprite_instance* clip = cast_to<sprite_instance>(m);
  character* child = clip ? clip->get_display_list().get_character_at_depth(depth) : nullptr;
  if (child && clip_depth >= 0) child->set_clip_depth(clip_depth);
}

// Undoes the tag at the given frame using the state saved at load time. Placing and replacing
// first need the earlier tag to run again, since the saved state has the look of the old object
// but not its character.
void place_object_2::execute_state_reverse(character* m, int frame) {
  if (!m) return;
  switch (m_place_type) {
    case PLACE:
      // Type 4 names the character to remove; the later types pass -1 and go by depth.
      m->remove_display_object(m_depth, m_tag_type == 4 ? m_character_id : -1);
      // A place that took the depth from an object gives it back.
      if (m_prev_occupied && m_tag_type != 4) {
        execute_tag* previous = m->find_previous_replace_or_add_tag(frame, m_depth, -1);
        if (previous) {
          previous->execute_state(m);
          restore_placement(m, previous, m_depth, m_prev_cxform, m_prev_matrix, m_prev_effect, m_prev_ratio);
        }
      }
      break;
    // No earlier tag has to run here, because a move leaves the same object at the depth.
    case MOVE:
      // The depth's placement from before the move: the ratio is the one played before it,
      // also when the move carries none, and the effect the depth showed, not the move's.
      m->move_display_object(m_depth, m_prev_cxform ? m_prev_cxform : &cxform::identity,
                             m_prev_matrix ? m_prev_matrix : &matrix::identity,
                             m_prev_effect ? m_prev_effect : &effect::identity, ratio_as_float(m_prev_ratio),
                             m_clip_depth);
      break;
    case REPLACE: {
      if (!m_prev_occupied) {
        // A replace of an empty depth placed the object.
        m->remove_display_object(m_depth, -1);
        break;
      }
      execute_tag* previous = m->find_previous_replace_or_add_tag(frame, m_depth, -1);
      if (previous) {
        previous->execute_state(m);
        restore_placement(m, previous, m_depth, m_prev_cxform, m_prev_matrix, m_prev_effect, m_prev_ratio);
      } else {
        // Without an earlier placing tag there is no character to bring back, so the display list
        // stays as it is.
        log_error("reverse REPLACE can't find previous replace or add tag(%d, %d)\n", frame, m_depth);
      }
      break;
    }
    default:
      break;
  }
}

// Packs the depth into the high 16 bits and the id into the low 16. Depth 3 gives 0x30007 for type
// 4 with character 7, and 0x3FFFF for the later types, whose key does not depend on the character.
// A move places nothing and returns -1.
int place_object_2::get_depth_id_of_replace_or_add_tag() const {
  if (m_place_type == MOVE) return -1;
  int id = m_tag_type == 4 ? m_character_id : 0xFFFF;
  return (static_cast<int>(m_depth) << 16) | id;
}

void remove_object_2::read(stream* in, int tag_type) {
  // Only type 5 stores a character id, and it comes before the depth; reading it for type 28 would
  // consume the depth instead.
  if (tag_type == 5) m_id = in->read_u16();
  m_depth = in->read_u16();
}

void remove_object_2::execute(character* m) {
  if (m) m->remove_display_object(m_depth, m_id);
}

// Runs the tag that last filled the depth, then applies the placement saved by the loader, which
// includes moves made between that tag and the removal.
void remove_object_2::execute_state_reverse(character* m, int frame) {
  if (!m) return;
  execute_tag* previous = m->find_previous_replace_or_add_tag(frame, m_depth, m_id);
  if (previous) {
    previous->execute_state(m);
    place_object_2::restore_placement(m, previous, m_depth, m_prev_cxform, m_prev_matrix, m_prev_effect,
                                      m_prev_ratio);
  } else {
    log_error("reverse REMOVE can't find previous replace or add tag(%d, %d)\n", frame, m_depth);
  }
}

void set_background_color::read(stream* in) { m_color.read_rgb(in); }

void set_background_color::execute(character* m) {
  if (!m) return;
  // The tag stores only RGB, so alpha is taken from the character at each run. Adding 0.5 rounds
  // to nearest: 0.5 gives 128.0 and so 128, and 1.0 gives 255.
  m_color.m_a = static_cast<uint8_t>(static_cast<int>(m->get_background_alpha() * 255.0f + 0.5f));
  m->set_background_color(m_color);
}

void place_object_2_loader(stream* in, int tag_type, movie_definition_sub* m) {
  BX_ASSERT(tag_type == 4 || tag_type == 26 || tag_type == 70);
  if (!in || !m) return;
  place_object_2* tag = place_object_2::read(m->get_player(), in, tag_type, m->get_version(), m);
  // `read` has already updated the depth table, so the tag must join the playlist in the same
  // order.
  if (tag) m->add_execute_tag(tag);
}

void remove_object_2_loader(stream* in, int tag_type, movie_definition_sub* m) {
  BX_ASSERT(tag_type == 5 || tag_type == 28);
  if (!in || !m) return;
  remove_object_2* tag = new (swf::MEMHINT_DEFAULT) remove_object_2;
  tag->read(in, tag_type);
  // The removal empties the depth; undoing it gives the object back what it showed.
  movie_definition_sub::depth_state before;
  // The state is saved before the entry is erased. Removing from an empty depth saves nothing and
  // leaves the table alone, but the tag is still added.
  if (m->m_depth_states.get(tag->m_depth, &before)) {
    tag->m_prev_cxform = before.m_cxform;
    tag->m_prev_matrix = before.m_matrix;
    tag->m_prev_effect = before.m_effect;
    tag->m_prev_ratio = before.m_ratio;
    m->m_depth_states.erase(m->m_depth_states.find(tag->m_depth));
  }
  m->add_execute_tag(tag);
}

void set_background_color_loader(stream* in, int tag_type, movie_definition_sub* m) {
  BX_ASSERT(tag_type == 9);
  if (!in || !m) return;
  set_background_color* tag = new (swf::MEMHINT_DEFAULT) set_background_color;
  tag->read(in);
  // The background belongs to no depth, so this loader leaves the depth table untouched.
  m->add_execute_tag(tag);
}

}  // namespace swfcore
