/*
 * Copies an action list from a stream into a byte buffer that copied handles share by reference
 * count, and decodes the constant pool found in those bytes. Reading appends to the buffer and
 * leaves it ending with a zero code, even when the tag is cut short. The decoded dictionary lives
 * in the shared buffer, but the note of where it was decoded belongs to the handle, so a copy made
 * before decoding still carries -1. Running a whole block passes its full byte range to the longer
 * execute.
 */
#include "swfcore/as/action_buffer.h"

#include <algorithm>

#include "base/bx_assert.h"
#include "base/bx_log.h"
#include "swfcore/as/player.h"
#include "swfcore/static_strings.h"
#include "swfcore/stream.h"

namespace swfcore {

namespace {

// The dictionary keeps bare pointers, so its strings must live in a table that outlasts the
// decoding: the player's, or the static one when there is no player.
const bx_string* intern(player* owner, const bx_string& text) {
  return owner ? owner->get_const_string(text) : get_static_string(text);
}

}  // namespace

// counted_buffer

void counted_buffer::add_ref() {
  BX_ASSERT(m_ref_count >= 0);
  ++m_ref_count;
}

// A new buffer starts with a count of one held by its creator, so that first handle calls no
// add_ref. The last drop deletes the object; the caller must not use the pointer afterwards.
void counted_buffer::drop_ref() {
  BX_ASSERT(m_ref_count > 0);
  if (--m_ref_count > 0) return;
  m_dictionary.resize(0);
  delete this;
}

// action_buffer

action_buffer::action_buffer()
    : m_buffer(new (swf::MEMHINT_DEFAULT) counted_buffer), m_decl_dict_processed_at(-1), m_action_offset(0) {}

action_buffer::action_buffer(const action_buffer& other)
    : m_buffer(other.m_buffer), m_decl_dict_processed_at(other.m_decl_dict_processed_at),
      m_action_offset(other.m_action_offset) {
  m_buffer->add_ref();
}

action_buffer::~action_buffer() { m_buffer->drop_ref(); }

action_buffer& action_buffer::operator=(const action_buffer& other) {
  // Handles that already share a buffer leave its count alone, self-assignment included; only the
  // two positions are copied.
  if (m_buffer != other.m_buffer) {
    other.m_buffer->add_ref();
    m_buffer->drop_ref();
    m_buffer = other.m_buffer;
  }
  m_decl_dict_processed_at = other.m_decl_dict_processed_at;
  m_action_offset = other.m_action_offset;
  return *this;
}

void action_buffer::read(stream* in) {
  if (!in) return;
  membuf& bytes = m_buffer->m_buffer;
  const int tag_end = in->get_tag_end_position();
  int position = in->get_position();
  // The tag's length is only a claim (a few bytes can claim gigabytes): room is made for
  // at most a typical block at once, and the list grows as its bytes are read.
  const int kReserveAtOnce = 64 * 1024;
  if (tag_end > position) bytes.reserve(bytes.size() + std::min(tag_end - position, kReserveAtOnce));
  // In a compressed stream, a list starting at position 100 is recorded as 108.
  m_action_offset = position + (in->is_compressed() ? 8 : 0);
  for (;;) {
    position = in->get_position();
    if (position >= tag_end) {
      log_error("action_buffer::read: action list has no end code within its tag\n");
      bytes.append(static_cast<unsigned char>(0));
      return;
    }
    uint8_t code = in->read_u8();
    if (code == 0) {
      bytes.append(code);
      return;
    }
    // Codes below 0x80 have no length field or data, so the record is complete with this byte.
    if (code < 0x80) {
      bytes.append(code);
      continue;
    }
    if (position + 3 > tag_end) {
      log_error("action_buffer::read: action record runs past its tag\n");
      in->set_position(tag_end);
      bytes.append(static_cast<unsigned char>(0));
      return;
    }
    uint16_t length = in->read_u16();
    // The header takes 3 bytes. At position 10 with the tag ending at 20, a length of 7 just fits
    // and 8 is cut. Nothing of the record has been appended yet, so the list ends cleanly after
    // the previous one.
    if (position + 3 + length > tag_end) {
      log_error("action_buffer::read: action record runs past its tag\n");
      in->set_position(tag_end);
      bytes.append(static_cast<unsigned char>(0));
      return;
    }
    bytes.append(code);
    // The length is stored low byte first, as process_decl_dict reads it back.
    bytes.append(static_cast<unsigned char>(length & 0xFF));
    bytes.append(static_cast<unsigned char>(length >> 8));
    for (int i = 0; i < length; ++i) bytes.append(in->read_u8());
  }
}

void action_buffer::process_decl_dict(int start_pc, int stop_pc, player* owner) {
  const membuf& bytes = m_buffer->m_buffer;
  array<const bx_string*>& dict = m_buffer->m_dictionary;
  BX_ASSERT(stop_pc <= bytes.size());
  // The record is read only inside both its own extent and the block's bytes.
  const int end = stop_pc < bytes.size() ? stop_pc : bytes.size();
  // Code, 2-byte length and 2-byte count make five bytes; the strings follow them.
  const bool header_inside = start_pc >= 0 && start_pc + 5 <= end;
  const int count = header_inside ? (bytes[start_pc + 3] | (bytes[start_pc + 4] << 8)) : 0;
  // Meeting the same record again, as in a loop, keeps the dictionary. A record at another
  // position is logged and ignored below.
  if (m_decl_dict_processed_at == start_pc) {
    BX_ASSERT(count == dict.size());
    return;
  }
  if (m_decl_dict_processed_at != -1) {
    log_error("error: process_decl_dict(%d, %d): decl_dict was already processed at %d\n", start_pc, stop_pc,
              m_decl_dict_processed_at);
    return;
  }
  // Noted before the checks, so a malformed record is not decoded again by this handle.
  m_decl_dict_processed_at = start_pc;
  BX_ASSERT(header_inside);
  if (!header_inside) {
    dict.resize(0);
    return;
  }
  const int length = bytes[start_pc + 1] | (bytes[start_pc + 2] << 8);
  BX_ASSERT(start_pc + 3 + length == stop_pc);
  dict.resize(count);
  bx_string invalid("<invalid>");
  int i = start_pc + 5;
  for (int ct = 0; ct < count; ++ct) {
    int terminator = i;
    while (terminator < end && bytes[terminator] != 0) ++terminator;
    if (terminator >= end) {
      log_error("error: action buffer dict length exceeded\n");
      const bx_string* bad = intern(owner, invalid);
      // The remaining entries are filled too, so none stays unset: with 3 declared and only one
      // terminated string, entries 1 and 2 become "<invalid>".
      for (; ct < count; ++ct) dict[ct] = bad;
      return;
    }
    bx_string text;
    text.resize(terminator - i);
    for (int k = 0; k < text.size(); ++k) text[k] = static_cast<char>(bytes[i + k]);
    dict[ct] = intern(owner, text);
    i = terminator + 1;
  }
}

void action_buffer::execute(as_environment* env) {
  BX_ASSERT(!env || env->get_local_frame_top() < 1000);
  with_stack empty;
  execute(env, 0, get_length(), nullptr, empty, false);
}

}  // namespace swfcore
