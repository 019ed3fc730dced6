/*
 * Holds the state that actions work on (value stack, local slots, registers and current target)
 * and resolves variable names against it. A name with a path goes to an object found from the
 * target; a plain name is searched through the with-stack, the locals and the target, and reads go
 * on to the special names and the global object. Bad indexes into the stack or registers trip an
 * assertion and then yield a throwaway value. The collector steps must cover whatever here can
 * hold an object. URL and path helpers close the code.
 */
#include "swfcore/as/as_environment.h"

#include <cstring>

#include "base/bx_assert.h"
#include "swfcore/as/as_object.h"
#include "swfcore/display/character.h"
#include "swfcore/as/player.h"
#include "swfcore/display/root.h"
#include "swfcore/standard_member.h"

namespace swfcore {

namespace {

// The place that out-of-range reads and writes get: reset before every use.
as_value& nowhere() {
  // One object serves all callers: a reference from an earlier call is reset by the next, and
  // anything written to it is lost.
  static as_value s_nowhere;
  s_nowhere.set_undefined();
  s_nowhere.set_flags(0);
  return s_nowhere;
}

}  // namespace

// fn_call

as_value& fn_call::missing_arg(int n) const {
  BX_ASSERT(n >= 0 && n < nargs);
  BX_ASSERT(env);
  if (!env || n < 0 || n >= nargs) return nowhere();
  // Arguments lie downwards from the first: with first_arg_bottom_index 7, argument 2 is stack
  // element 5.
  int index = first_arg_bottom_index - n;
  BX_ASSERT(index >= 0 && index < env->m_stack.size());
  if (index < 0 || index >= env->m_stack.size()) return nowhere();
  return env->m_stack[index];
}

player* fn_call::get_player() const {
  BX_ASSERT(env);
  return env ? env->get_player() : nullptr;
}

root* fn_call::get_root() const {
  player* owner = get_player();
  return owner ? owner->get_root() : nullptr;
}

// as_environment

as_environment::as_environment(player* owner) : m_player(owner) {}

as_environment::~as_environment() {
  m_player = nullptr;
  m_local_frames.resize(0);
  m_target = nullptr;
  m_local_register.resize(0);
  for (int i = 3; i >= 0; --i) m_global_register[i].set_undefined();
  m_stack.resize(0);
}

as_value as_environment::pop() {
  BX_ASSERT(m_stack.size() > 0);
  if (m_stack.size() == 0) return as_value();
  // Copied out first, because shrinking the stack destroys the slot.
  as_value top_value = m_stack[m_stack.size() - 1];
  m_stack.resize(m_stack.size() - 1);
  return top_value;
}

as_value& as_environment::top(int n) {
  // Depth 0 is the top: with 5 values, n = 1 reads index 3.
  int index = m_stack.size() - 1 - n;
  BX_ASSERT(n >= 0 && index >= 0);
  if (n < 0 || index < 0) return nowhere();
  return m_stack[index];
}

character* as_environment::get_target() const { return cast_to<character>(m_target.get_ptr()); }

void as_environment::set_target(character* target) { m_target = target; }

// An empty string goes back to original_target. A path or object that finds no character keeps the
// current target, and so do values of other types.
void as_environment::set_target(const as_value& target, character* original_target) {
  if (target.is_string()) {
    if (target.to_string()[0] == 0) {
      set_target(original_target);
      return;
    }
    character* found = cast_to<character>(find_target(target.to_string()));
    if (found) set_target(found);
    return;
  }
  if (target.is_object()) {
    character* found = cast_to<character>(find_target(target));
    if (found) set_target(found);
  }
}

bool as_environment::get_member(const bx_stringi& name, as_value* result) const {
  if (!m_target) return false;
  return m_target->get_member(name, result);
}

void as_environment::set_member(const bx_stringi& name, const as_value& value) {
  if (m_target) m_target->set_member(name, value);
}

as_object* as_environment::find_target(const char* path) const {
  if (!m_target) return nullptr;
  return m_target->find_target(path);
}

as_object* as_environment::find_target(const as_value& target) const {
  if (!m_target) return nullptr;
  return m_target->find_target(target);
}

int as_environment::find_local(const bx_string& name, bool ignore_barrier) const {
  // Searched from the newest slot, so an inner local hides an older one of the same name.
  for (int i = m_local_frames.size() - 1; i >= 0; --i) {
    const frame_slot& slot = m_local_frames[i];
    // A slot with an empty name is a barrier. With slots "x", "", "y", looking for "x" gives -1
    // when the barrier counts and 0 when it is ignored.
    if (!ignore_barrier && slot.m_name.size() == 0) return -1;
    if (&slot.m_name == &name || slot.m_name == name) return i;
  }
  return -1;
}

void as_environment::add_local(const bx_string& name, const as_value& value) {
  m_local_frames.push_back(frame_slot(name, value));
}

void as_environment::declare_local(const bx_string& name) {
  // Declaring a name that already exists this side of the barrier keeps its value.
  if (find_local(name, false) < 0) add_local(name, as_value());
}

void as_environment::set_local(const bx_string& name, const as_value& value) {
  // The barrier counts here, so a same-named local beyond it is left alone and a new slot is
  // added, unlike in set_variable_raw.
  int index = find_local(name, false);
  if (index >= 0)
    m_local_frames[index].m_value = value;
  else
    add_local(name, value);
}

void as_environment::set_local_frame_top(int slot_count) {
  BX_ASSERT(slot_count >= 0 && slot_count <= m_local_frames.size());
  if (slot_count < 0) return;
  // Cutting back to an earlier count discards the locals added since, barriers included.
  m_local_frames.resize(slot_count);
}

as_value* as_environment::local_register_ptr(int r) {
  // Registers count back from the end: with 4 of them, register 1 is index 2.
  int index = m_local_register.size() - r - 1;
  BX_ASSERT(r >= 0 && index >= 0);
  if (r < 0 || index < 0) return &nowhere();
  return &m_local_register[index];
}

void as_environment::set_register(int r, const as_value& value) { *local_register_ptr(r) = value; }

bool as_environment::parse_path(const bx_string& path, bx_string* target_path, bx_string* variable) {
  const char* text = path.c_str();
  const char* colon = std::strrchr(text, ':');
  // The last colon wins over any dot: "/a/b:x" splits into "/a/b" and "x", "a.b.c" into "a.b" and
  // "c". A name with neither is no path, and the outputs stay untouched.
  const char* split = colon ? colon : std::strrchr(text, '.');
  if (!split) return false;
  int target_length = static_cast<int>(split - text);
  // "a/:x" gives the path "a", but "/:x" keeps "/", which would otherwise become empty.
  if (colon && target_length >= 2 && text[target_length - 1] == '/') --target_length;
  bx_string head;
  head.resize(target_length);
  for (int i = 0; i < target_length; ++i) head[i] = text[i];
  // Both parts are copied before either output is written, so an output may be the same string as
  // path.
  bx_string tail(split + 1);
  *target_path = head;
  *variable = tail;
  return true;
}

as_value as_environment::get_variable(const bx_string& name, const with_stack& with, int* with_index) const {
  bx_string path, variable;
  // Only plain names use the with-stack; for a path, with_index is not written.
  if (!parse_path(name, &path, &variable)) return get_variable_raw(name, with, with_index);
  as_object* object = find_target(path.c_str());
  // Holds the object while its member is read, since that read may run script that drops other
  // references to it.
  smart_ptr<as_object> hold(object);
  if (!object) {
    player* owner = get_player();
    as_object* global = owner ? owner->get_global() : nullptr;
    // Reads get a second try from the global object; set_variable has no such step.
    if (global) object = global->find_target(path.c_str());
    hold = object;
  }
  as_value result;
  if (object) object->get_member(bx_stringi(variable), &result);
  return result;
}

as_value as_environment::get_variable_raw(const bx_string& name, const with_stack& with, int* with_index) const {
  as_value result;
  bx_stringi key(name);
  // The innermost with object is asked first. with_index is written only on a hit here, so the
  // caller must preset it to tell the cases apart.
  for (int i = with.size() - 1; i >= 0; --i) {
    as_object* object = with[i].m_object.get_ptr();
    if (object && object->get_member(key, &result)) {
      if (with_index) *with_index = i;
      return result;
    }
  }
  // Barriers are ignored, so locals of outer calls are visible as well.
  int local = find_local(name, true);
  if (local >= 0) return m_local_frames[local].m_value;
  if (m_target && m_target->get_member(key, &result)) return result;
  player* owner = get_player();
  // Reached only when no with object, local or target member has the name, so a member called the
  // same hides the special meaning. Without a player the objects given below are null.
  switch (get_standard_member(key)) {
    case M_THIS2:
      result.set_as_object(m_target.get_ptr());
      return result;
    case M_ROOT:
    case M_LEVEL0: {
      root* r = owner ? owner->get_root() : nullptr;
      result.set_as_object(r ? r->get_root_movie() : nullptr);
      return result;
    }
    case M_GLOBAL:
      result.set_as_object(owner ? owner->get_global() : nullptr);
      return result;
    case M_STAGE:
      result.set_as_object(owner ? owner->get_stage() : nullptr);
      return result;
    default:
      break;
  }
  as_object* global = owner ? owner->get_global() : nullptr;
  if (global && global->get_member(key, &result)) return result;
  return as_value();
}

void as_environment::set_variable(const bx_string& name, const as_value& value, const with_stack& with) {
  bx_string path, variable;
  if (!parse_path(name, &path, &variable)) {
    set_variable_raw(name, value, with);
    return;
  }
  character* target = cast_to<character>(find_target(path.c_str()));
  // A path that leads to no character drops the write silently.
  if (!target) return;
  smart_ptr<character> hold(target);
  target->set_member(bx_stringi(variable), value);
}

void as_environment::set_variable_raw(const bx_string& name, const as_value& value, const with_stack& with) {
  bx_stringi key(name);
  for (int i = with.size() - 1; i >= 0; --i) {
    as_object* object = with[i].m_object.get_ptr();
    // The null result makes this a pure existence test: a with object is written only if it
    // already has the member.
    if (object && object->get_member(key, nullptr)) {
      object->set_member(key, value);
      return;
    }
  }
  int local = find_local(name, true);
  if (local >= 0) {
    m_local_frames[local].m_value = value;
    return;
  }
  // The target accepts names it does not have yet, so a new local is made only when there is no
  // target.
  if (m_target) {
    m_target->set_member(key, value);
    return;
  }
  add_local(name, value);
}

void as_environment::clear_refs(gc_visited_set* visited, as_object* x) {
  if (!visited) return;
  // The step queues what it finds in the list, and run then works through it; without a visited
  // set nothing is cleared.
  gc_clear_list list(visited, x);
  clear_refs_step(&list);
  list.run();
}

void as_environment::clear_refs_step(gc_clear_list* list) {
  // This step and alive_refs must visit the same places: a new field that holds values has to be
  // added to both.
  if (list->cut(m_target.get_ptr())) m_target = nullptr;
  for (int i = 0; i < m_local_frames.size(); ++i) list->clear(&m_local_frames[i].m_value);
  for (int i = 0; i < m_stack.size(); ++i) list->clear(&m_stack[i]);
  for (int i = 0; i < 4; ++i) list->clear(&m_global_register[i]);
  for (int i = 0; i < m_local_register.size(); ++i) list->clear(&m_local_register[i]);
}

void as_environment::alive_refs(gc_mark_list* list) const {
  list->add(m_target.get_ptr());
  for (int i = 0; i < m_local_frames.size(); ++i) list->add(m_local_frames[i].m_value);
  for (int i = 0; i < m_stack.size(); ++i) list->add(m_stack[i]);
  for (int i = 0; i < 4; ++i) list->add(m_global_register[i]);
  for (int i = 0; i < m_local_register.size(); ++i) list->add(m_local_register[i]);
}

// URLs and file types

bx_string get_full_url(const bx_string& workdir, const char* url) {
  if (!url) url = "";
  // A leading slash or a colon in second place, as in "C:", marks a full path. Testing url[0]
  // first keeps the look at url[1] inside an empty string.
  if (url[0] == '/' || (url[0] != 0 && url[1] == ':')) return bx_string(url);
  bx_string full(workdir);
  // No separator is inserted, so workdir must end with its own: "movies/" and "a.swf" give
  // "movies/a.swf".
  full += url;
  return full;
}

int get_file_type(const char* url) {
  if (!url) return 0;
  size_t length = std::strlen(url);
  // The extension alone is not enough: ".swf" gives 0, while "a.SWF" gives 1 because case is
  // ignored.
  if (length <= 4) return 0;
  const char* tail = url + length - 4;
  if (bx_string::stricmp(tail, ".swf") == 0) return 1;
  if (bx_string::stricmp(tail, ".jpg") == 0) return 2;
  if (bx_string::stricmp(tail, ".3ds") == 0) return 3;
  return 0;
}

const char* next_slash_or_dot(const char* text) {
  for (const char* p = text; p && *p; ++p) {
    // In "../a.b" the leading pair is passed over and the slash at index 2 is returned.
    if (*p == '.' && p[1] == '.') {
      ++p;  // the pair is skipped whole
      continue;
    }
    if (*p == '/' || *p == '.') return p;
  }
  return nullptr;
}

}  // namespace swfcore
