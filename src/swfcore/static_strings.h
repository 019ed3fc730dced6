// Interned strings: one permanent copy per distinct text (letter case counts), which values
// share by pointer and member tables use as keys. Each player keeps a cache; objects without
// a player use the process-wide one.
#pragma once

#include "base/bx_string.h"
#include "base/hash.h"

namespace swfcore {

typedef bx_string permanent_string;

class permanent_string_cache {
 public:
  permanent_string_cache() {}
  permanent_string_cache(const permanent_string_cache&) = delete;
  permanent_string_cache& operator=(const permanent_string_cache&) = delete;
  ~permanent_string_cache() { clear(); }

  // The interned copy of s, made on first use; it never moves until clear.
  const permanent_string* get(const bx_string& s);
  void clear();
  int size() const { return m_strings.size(); }

 private:
  hash<string_pointer, permanent_string*, string_pointer_hash_functor> m_strings;
};

const bx_string* get_static_string(const bx_string& s);
// Empties the process-wide table (also done by clear_standard_method_map).
void clear_static_strings();

}  // namespace swfcore
