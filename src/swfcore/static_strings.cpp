/*
 * Keeps one heap copy of each distinct text, found through a hash whose keys point at the copies
 * themselves.
 */
#include "swfcore/static_strings.h"

namespace swfcore {

const permanent_string* permanent_string_cache::get(const bx_string& s) {
  permanent_string* found = nullptr;
  if (m_strings.get(string_pointer(&s), &found)) return found;
  permanent_string* copy = new (swf::MEMHINT_DEFAULT) permanent_string(s);  // text and hash
  copy->set_permanent(true);
  // The key must point at the copy, since the caller's s may be gone before the next lookup.
  m_strings.add(string_pointer(copy), copy);
  return copy;
}

void permanent_string_cache::clear() {
  for (auto it = m_strings.begin(); !it.at_end(); ++it) delete it->second;
  m_strings.clear();
}

namespace {

permanent_string_cache& static_table() {
  static permanent_string_cache* s_table = new permanent_string_cache;  // kept to process exit
  return *s_table;
}

}  // namespace

const bx_string* get_static_string(const bx_string& s) { return static_table().get(s); }

void clear_static_strings() { static_table().clear(); }

}  // namespace swfcore
