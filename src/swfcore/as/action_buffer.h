// An ActionScript 1/2 action list: the bytes of a DoAction or DoInitAction tag, a clip event
// handler or a button action, kept verbatim in a counted buffer that every function defined
// in the block shares, with the decoded constant pool (interned strings).
//
//   action_buffer block;  block.read(&in);            // one list, up to its 0x00 code
//   block.execute(&env);                              // the whole block on an environment
//
// Reading stops at the end of the tag: a list whose 0x00 is missing, or whose last record
// overruns the tag, is cut before that record and ends with 0x00. Execution goes through
// the interpreter registered with set_action_interpreter; none is registered by default,
// and then executing runs nothing.
#pragma once

#include <cstdint>

#include "base/array.h"
#include "base/bx_alloc.h"
#include "base/bx_string.h"
#include "base/membuf.h"
#include "swfcore/as/as_environment.h"

namespace swfcore {

class player;
class stream;

class counted_buffer {
 public:
  SWF_PLAYER_ALLOCATED

  counted_buffer() : m_ref_count(1) {}
  void add_ref();
  // At zero: empties the dictionary, frees the bytes and itself.
  void drop_ref();
  int get_ref_count() const { return m_ref_count; }

  membuf m_buffer;
  int m_ref_count;
  array<const bx_string*> m_dictionary;  // strings owned by the player's table
};

class action_buffer {
 public:
  action_buffer();
  action_buffer(const action_buffer& other);
  ~action_buffer();
  action_buffer& operator=(const action_buffer& other);

  void read(stream* in);
  void process_decl_dict(int start_pc, int stop_pc, player* owner);

  // Runs nested (through calls, getters, CallFrame) deeper than this are not started.
  static constexpr int kMaxNestedRuns = 256;

  void execute(as_environment* env);
  void execute(as_environment* env, int start_pc, int exec_bytes, as_value* retval, const with_stack& initial_with_stack,
               bool is_function2);
  // For-in: pushes the end marker (a null object value), then the object's enumerable names.
  static void enumerate(as_environment* env, as_object* object);

  // An extension library's object for a class name no variable holds; libraries never
  // load here, so the answer is null after the table has an entry for the name.
  static as_object* load_as_plugin(player* owner, const bx_string& class_name, const array<as_value>& args);

  int get_length() const { return m_buffer->m_buffer.size(); }
  const unsigned char* get_bytes() const { return static_cast<const unsigned char*>(m_buffer->m_buffer.data()); }
  membuf& bytes() { return m_buffer->m_buffer; }
  array<const bx_string*>& dictionary() { return m_buffer->m_dictionary; }
  const array<const bx_string*>& dictionary() const { return m_buffer->m_dictionary; }
  bool shares_bytes_with(const action_buffer& other) const { return m_buffer == other.m_buffer; }
  int get_decl_dict_processed_at() const { return m_decl_dict_processed_at; }
  int get_action_offset() const { return m_action_offset; }

  counted_buffer* m_buffer;
  int m_decl_dict_processed_at;
  int m_action_offset;
};

// Hooks for tests and fuzzing; the library never sets them.
// Called at the start of every run, before the loop runs the bytes. Null removes it.
typedef void (*action_run_observer)(action_buffer* block, as_environment* env, int start_pc, int exec_bytes,
                                    as_value* retval, const with_stack& initial_with_stack, bool is_function2);
void set_action_run_observer(action_run_observer observer);
// The number of actions that all runs together may still perform; every run stops (with a
// log line) once it is spent. Negative: no limit, the default.
void set_action_budget(long actions);
long get_action_budget();

}  // namespace swfcore
