#include "swfcore/as/classes/as_array_methods.h"

#include "base/bx_assert.h"
#include "base/bx_log.h"
#include "swfcore/as/classes/class_helpers.h"
#include "swfcore/as/as_array.h"
#include "swfcore/as/as_c_function.h"
#include "swfcore/as/global_ctors.h"

namespace swfcore {

namespace {

as_array* this_array(const fn_call& fn) {
  as_array* a = cast_to<as_array>(fn.this_ptr);
  BX_ASSERT(a);
  return a;
}

as_array* new_array(const fn_call& fn) { return new (swf::MEMHINT_DEFAULT) as_array(fn.get_player()); }

// A negative position counts once from the end; then both ends are kept inside the array.
int64_t from_end(int64_t position, int length) { return position < 0 ? position + length : position; }
int clamp_to(int64_t position, int length) {
  return position < 0 ? 0 : position > length ? length : static_cast<int>(position);
}

// The elements' text views with the separator between neighbours.
void join_into(as_array* a, const char* separator, bx_string* out) {
  for (int i = 0; i < a->size(); ++i) {
    if (i > 0) *out += separator;
    *out += a->m_values[i].to_string();
  }
}

}  // namespace

bool array_length_allowed(int64_t n, const char* method) {
  if (n <= as_array::kMaxLength) return true;
  log_error("Array.%s: %lld elements refused: past %d elements\n", method, static_cast<long long>(n),
            as_array::kMaxLength);
  return false;
}

void as_array_tostring(const fn_call& fn) {
  as_array* a = this_array(fn);
  if (a) fn.result->set_string(a->to_string());
}

void as_array_length(const fn_call& fn) {
  as_array* a = this_array(fn);
  if (a) fn.result->set_double(a->size());
}

void as_array_push(const fn_call& fn) {
  as_array* a = this_array(fn);
  if (!a) return;
  if (array_length_allowed(static_cast<int64_t>(a->size()) + fn.nargs, "push"))
    for (int i = 0; i < fn.nargs; ++i) a->push(fn.arg(i));
  fn.result->set_double(a->size());
}

void as_array_pop(const fn_call& fn) {
  as_array* a = this_array(fn);
  if (a && a->size() > 0) a->pop(fn.result);
}

void as_array_shift(const fn_call& fn) {
  as_array* a = this_array(fn);
  if (!a || a->size() == 0) return;
  *fn.result = a->m_values[0];
  a->m_values.remove(0);
}

void as_array_unshift(const fn_call& fn) {
  as_array* a = this_array(fn);
  if (!a) return;
  const int count = fn.nargs > 0 ? fn.nargs : 0;
  if (array_length_allowed(static_cast<int64_t>(a->size()) + count, "unshift")) {
    array<as_value> values;
    values.reserve(a->size() + count);
    for (int i = 0; i < count; ++i) values.push_back(fn.arg(i));
    for (int i = 0; i < a->size(); ++i) values.push_back(a->m_values[i]);
    a->m_values.resize(0);
    for (int i = 0; i < values.size(); ++i) a->push(values[i]);
  }
  fn.result->set_double(a->size());
}

void as_array_reverse(const fn_call& fn) {
  as_array* a = this_array(fn);
  if (!a) return;
  const int n = a->size();
  for (int i = 0; i < n / 2; ++i) {
    as_value keep = a->m_values[i];
    a->m_values[i] = a->m_values[n - 1 - i];
    a->m_values[n - 1 - i] = keep;
  }
}

void as_array_join(const fn_call& fn) {
  as_array* a = this_array(fn);
  if (!a) return;
  bx_string text;
  join_into(a, fn.nargs > 0 ? fn.arg(0).to_string() : ",", &text);
  fn.result->set_bx_string(text);
}

void as_array_concat(const fn_call& fn) {
  as_array* a = this_array(fn);
  if (!a) return;
  int64_t total = a->size();
  for (int i = 0; i < fn.nargs; ++i) {
    as_array* more = cast_to<as_array>(fn.arg(i).to_object());
    if (more) total += more->size();
  }
  smart_ptr<as_array> result(new_array(fn));
  if (array_length_allowed(total, "concat")) {
    result->m_values.reserve(static_cast<int>(total));
    for (int i = 0; i < a->size(); ++i) result->push(a->m_values[i]);
    for (int i = 0; i < fn.nargs; ++i) {
      as_array* more = cast_to<as_array>(fn.arg(i).to_object());
      if (!more) continue;
      for (int k = 0; k < more->size(); ++k) result->push(more->m_values[k]);
    }
  }
  fn.result->set_as_object(result.get_ptr());
}

void as_array_slice(const fn_call& fn) {
  as_array* a = this_array(fn);
  if (!a) return;
  const int n = a->size();
  const int start = clamp_to(fn.nargs > 0 ? from_end(int_arg(fn, 0), n) : 0, n);
  const int end = clamp_to(fn.nargs > 1 ? from_end(int_arg(fn, 1), n) : n, n);
  smart_ptr<as_array> result(new_array(fn));
  for (int i = start; i < end; ++i) result->push(a->m_values[i]);
  fn.result->set_as_object(result.get_ptr());
}

// One pass over the old elements: the item goes in where the removed run began (an item
// at or past the last element is never reached), removed elements go to the result.
void as_array_splice(const fn_call& fn) {
  as_array* a = this_array(fn);
  if (!a) return;
  const int n = a->size();
  const int64_t first = fn.nargs > 0 ? from_end(int_arg(fn, 0), n) : 0;
  const int64_t last = fn.nargs > 1 ? first + int_arg(fn, 1) : n;
  as_value item;
  if (fn.nargs > 2) item = fn.arg(2);
  const int start = clamp_to(first, n);
  const int end = clamp_to(last, n);
  if (!item.is_undefined() && start < n && !array_length_allowed(static_cast<int64_t>(n) - (end - start) + 1, "splice"))
    item.set_undefined();
  smart_ptr<as_array> removed(new_array(fn));
  array<as_value> kept;
  kept.reserve(n + 1);
  for (int i = 0; i < n; ++i) {
    if (i == start && !item.is_undefined()) kept.push_back(item);
    if (i >= start && i < end) removed->push(a->m_values[i]);
    else kept.push_back(a->m_values[i]);
  }
  a->m_values.resize(0);
  for (int i = 0; i < kept.size(); ++i) a->push(kept[i]);
  fn.result->set_as_object(removed.get_ptr());
}

void array_methods_init() {
  set_table_method(BUILTIN_ARRAY_METHOD, "toString", &as_array_tostring);
  set_table_method(BUILTIN_ARRAY_METHOD, "push", &as_array_push);
  set_table_method(BUILTIN_ARRAY_METHOD, "pop", &as_array_pop);
  set_table_method(BUILTIN_ARRAY_METHOD, "concat", &as_array_concat);
  set_table_method(BUILTIN_ARRAY_METHOD, "join", &as_array_join);
  set_table_method(BUILTIN_ARRAY_METHOD, "reverse", &as_array_reverse);
  set_table_method(BUILTIN_ARRAY_METHOD, "sort", &as_array_sort);
  set_table_method(BUILTIN_ARRAY_METHOD, "shift", &as_array_shift);
  set_table_method(BUILTIN_ARRAY_METHOD, "unshift", &as_array_unshift);
  set_table_method(BUILTIN_ARRAY_METHOD, "slice", &as_array_slice);
  set_table_method(BUILTIN_ARRAY_METHOD, "splice", &as_array_splice);
  set_table_property(BUILTIN_ARRAY_METHOD, "length", &as_array_length);
}

as_object* array_init(player* p) {
  as_c_function* ctor = new (swf::MEMHINT_DEFAULT) as_c_function(p, &as_global_array_ctor);
  builtin_number(ctor, "CASEINSENSITIVE", 1);
  builtin_number(ctor, "DESCENDING", 2);
  builtin_number(ctor, "UNIQUESORT", 4);
  builtin_number(ctor, "RETURNINDEXEDARRAY", 8);
  builtin_number(ctor, "NUMERIC", 16);
  return ctor;
}

}  // namespace swfcore
