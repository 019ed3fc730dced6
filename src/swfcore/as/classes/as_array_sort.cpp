// Array.sort: a bottom-up merge sort of a copy of the elements. Every element is taken from
// the copy exactly once whatever a comparator answers, so an inconsistent comparator, or
// one that changes the array while it runs, still leaves a permutation of the elements;
// the sorted copy then replaces the array's elements.
#include <cstring>
#include <vector>

#include "base/bx_assert.h"
#include "swfcore/as/classes/as_array_methods.h"
#include "swfcore/as/classes/class_helpers.h"
#include "swfcore/as/as_array.h"
#include "swfcore/as/call_method.h"

namespace swfcore {

namespace {

enum sort_flags { CASEINSENSITIVE = 1, DESCENDING = 2, NUMERIC = 16 };

// The order of a sort: "a goes before b".
class sort_order {
 public:
  sort_order(const std::vector<as_value>& values, int flags, const as_value& compare, as_environment* env)
      : m_values(values), m_flags(flags), m_compare(compare), m_env(env) {
    if (m_compare.is_function()) return;
    if (m_flags & NUMERIC) {
      m_numbers.reserve(values.size());
      for (const as_value& v : values) m_numbers.push_back(v.to_number());
    } else {
      m_texts.reserve(values.size());
      for (const as_value& v : values) m_texts.push_back(v.to_string());
    }
  }

  bool before(int a, int b) const {
    if (m_compare.is_function()) return script_before(a, b);
    return (m_flags & DESCENDING) ? rule(b, a) : rule(a, b);
  }

 private:
  bool rule(int a, int b) const {
    if (m_flags & NUMERIC) return m_numbers[a] < m_numbers[b];
    if (m_flags & CASEINSENSITIVE) {
      const int folded = bx_string::stricmp(m_texts[a], m_texts[b]);
      if (folded != 0) return folded < 0;
    }
    return std::strcmp(m_texts[a], m_texts[b]) < 0;
  }

  // The comparator gets b as argument 0 and a as argument 1, itself as this; only an
  // answer whose integer is 1 puts a first.
  bool script_before(int a, int b) const {
    if (!m_env) return false;
    m_env->push(m_values[a]);
    m_env->push(m_values[b]);
    const int depth = m_env->stack_size();
    as_value answer = call_method(m_compare, m_env, m_compare, 2, m_env->get_top_index(), "sort");
    // What the comparator left on the stack goes too, down to below the two arguments.
    const int keep = depth - 2;
    if (m_env->stack_size() > keep) m_env->m_stack.resize(keep);
    return to_int32(answer.to_number()) == 1;
  }

  const std::vector<as_value>& m_values;
  const int m_flags;
  const as_value m_compare;
  as_environment* const m_env;
  std::vector<double> m_numbers;
  std::vector<const char*> m_texts;
};

// Merges runs of width w of from into to; a right element goes first only when it is
// before the left one, so each element moves exactly once.
void merge_pass(const sort_order& order, const std::vector<int>& from, std::vector<int>* to, size_t width) {
  const size_t n = from.size();
  for (size_t lo = 0; lo < n; lo += 2 * width) {
    const size_t mid = lo + width < n ? lo + width : n;
    const size_t hi = lo + 2 * width < n ? lo + 2 * width : n;
    size_t i = lo, j = mid, k = lo;
    while (i < mid && j < hi) (*to)[k++] = order.before(from[j], from[i]) ? from[j++] : from[i++];
    while (i < mid) (*to)[k++] = from[i++];
    while (j < hi) (*to)[k++] = from[j++];
  }
}

std::vector<int> merge_sort(const sort_order& order, size_t n) {
  std::vector<int> a(n), b(n);
  for (size_t i = 0; i < n; ++i) a[i] = static_cast<int>(i);
  for (size_t width = 1; width < n; width *= 2) {
    merge_pass(order, a, &b, width);
    a.swap(b);
  }
  return a;
}

}  // namespace

void as_array_sort(const fn_call& fn) {
  smart_ptr<as_array> a(cast_to<as_array>(fn.this_ptr));
  BX_ASSERT(a.get_ptr());
  if (!a) return;
  // The arguments are copied first: a comparator's calls grow the stack they live on.
  as_value compare;
  int flags = 0;
  if (fn.nargs > 0 && fn.arg(0).is_function()) {
    compare = fn.arg(0);
    if (fn.nargs > 1) flags = int_arg(fn, 1);
  } else if (fn.nargs > 0) {
    flags = int_arg(fn, 0);
  }
  std::vector<as_value> values;
  values.reserve(static_cast<size_t>(a->size()));
  for (int i = 0; i < a->size(); ++i) values.push_back(a->m_values[i]);
  const sort_order order(values, flags, compare, fn.env);
  const std::vector<int> sorted = merge_sort(order, values.size());
  a->m_values.resize(0);
  for (int index : sorted) a->push(values[static_cast<size_t>(index)]);
  fn.result->set_as_object(a.get_ptr());
}

}  // namespace swfcore
