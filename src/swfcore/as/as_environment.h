// The state in which ActionScript 1 and 2 code runs: the value stack, four global registers,
// the register frames of running DefineFunction2 calls, the target that plain names address,
// the local variables of running calls (frames opened by an empty-named barrier) and a weak
// link to the player. Also fn_call, the record of one function call, whose arguments lie on
// the caller's stack: argument n at first_arg_index - n.
//
//   as_environment env(player);  env.set_target(movie);
//   env.push(b); env.push(a);    // arguments last to first: a is argument 0
//   call_method(f, &env, this_value, 2, env.get_top_index(), "name");
//
// Reads past the stack, the registers or the arguments log the assertion and give an
// undefined value; writes there go nowhere.
#pragma once

#include "base/array.h"
#include "base/bx_string.h"
#include "base/ref_counted.h"
#include "swfcore/as/as_value.h"
#include "swfcore/as/as_object.h"
#include "swfcore/as/gc_walk.h"

namespace swfcore {

class as_object;
class character;
class player;
class root;
class as_environment;

struct with_stack_entry {
  smart_ptr<as_object> m_object;
  int m_block_end;

  with_stack_entry() : m_block_end(0) {}
  with_stack_entry(as_object* object, int block_end) : m_object(object), m_block_end(block_end) {}
};

typedef array<with_stack_entry> with_stack;

struct fn_call {
  as_value* result;
  as_object* this_ptr;
  const as_value* this_value;
  as_environment* env;
  int nargs;
  int first_arg_bottom_index;
  const char* name;

  fn_call(as_value* res, as_object* this_object, const as_value* this_val, as_environment* environment, int arg_count,
          int first_arg_index, const char* method_name)
      : result(res),
        this_ptr(this_object),
        this_value(this_val),
        env(environment),
        nargs(arg_count),
        first_arg_bottom_index(first_arg_index),
        name(method_name) {}

  // Argument n; past the arguments or the stack, an undefined value.
  as_value& arg(int n) const;
  player* get_player() const;
  root* get_root() const;

 private:
  // The checked read for an argument outside the call or the stack.
  as_value& missing_arg(int n) const;
};

class as_environment {
 public:
  struct frame_slot {
    bx_string m_name;
    as_value m_value;

    frame_slot() {}
    frame_slot(const bx_string& name, const as_value& value) : m_name(name), m_value(value) {}
  };

  explicit as_environment(player* owner);
  ~as_environment();
  as_environment(const as_environment&) = delete;
  as_environment& operator=(const as_environment&) = delete;

  player* get_player() const { return m_player.get_ptr(); }

  void push(const as_value& value) { m_stack.push_back(value); }
  as_value pop();
  as_value& top(int n);
  int get_top_index() const { return m_stack.size() - 1; }
  int stack_size() const { return m_stack.size(); }

  character* get_target() const;
  void set_target(character* target);
  void set_target(const as_value& target, character* original_target);

  bool get_member(const bx_stringi& name, as_value* result) const;
  void set_member(const bx_stringi& name, const as_value& value);
  as_object* find_target(const char* path) const;
  as_object* find_target(const as_value& target) const;

  int find_local(const bx_string& name, bool ignore_barrier) const;
  void add_local(const bx_string& name, const as_value& value);
  void declare_local(const bx_string& name);
  void set_local(const bx_string& name, const as_value& value);
  void set_local_frame_top(int slot_count);
  int get_local_frame_top() const { return m_local_frames.size(); }
  // Register r of the innermost register frame (index size - r - 1).
  as_value* local_register_ptr(int r);
  void set_register(int r, const as_value& value);

  static bool parse_path(const bx_string& path, bx_string* target_path, bx_string* variable);
  as_value get_variable(const bx_string& name, const with_stack& with, int* with_index = nullptr) const;
  as_value get_variable_raw(const bx_string& name, const with_stack& with, int* with_index = nullptr) const;
  void set_variable(const bx_string& name, const as_value& value, const with_stack& with);
  void set_variable_raw(const bx_string& name, const as_value& value, const with_stack& with);

  // loadMovie and unloadMovie on the character the target value names: an empty URL takes
  // it off its parent's display list (or empties it), a ".swf" URL puts the movie in its
  // place, another name an image from the game's textures. Only names inside the data
  // folder load: an absolute path elsewhere or any ".." segment is refused with a log
  // line. Returns the character now standing in the target's place, or null.
  character* load_file(const char* url, const as_value& target_value);

  // Cuts the environment's references to x; the objects it holds continue the pass.
  void clear_refs(gc_visited_set* visited, as_object* x);
  // The same as one step of a running pass, and the marking counterpart.
  void clear_refs_step(gc_clear_list* list);
  void alive_refs(gc_mark_list* list) const;

  array<as_value> m_stack;
  as_value m_global_register[4];
  array<as_value> m_local_register;
  smart_ptr<character> m_target;
  array<frame_slot> m_local_frames;
  weak_ptr<player> m_player;
};

// Every native reads its arguments here: a read inside the call and the stack costs no call.
inline as_value& fn_call::arg(int n) const {
  if (env && n >= 0 && n < nargs) {
    const int index = first_arg_bottom_index - n;
    // One test for both ends: a negative index is a large unsigned one.
    if (static_cast<unsigned>(index) < static_cast<unsigned>(env->m_stack.size())) return env->m_stack.data()[index];
  }
  return missing_arg(n);
}

// The URL to load: an absolute one ("/..." or "x:...") as it is, else appended to workdir.
bx_string get_full_url(const bx_string& workdir, const char* url);
// Whether loadMovie may open the full URL: no ".." segment, and either relative (the file
// layer resolves it inside the data folder) or inside the data folder.
bool is_loadable_url(const char* full_url);
// 0 unknown (an image), 1 SWF movie, 2 JPEG image, 3 3DS model, by the last four characters.
int get_file_type(const char* url);
// The first "/" or "." outside a ".." pair, or null at the end of the text.
const char* next_slash_or_dot(const char* text);

}  // namespace swfcore
