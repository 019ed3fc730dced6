// The hash functions of the player's tables. Each maps a key to a 32-bit signed hash;
// the table replaces a result of -1 (its dead-head mark) by 0xFFFF7FFF.
#pragma once

#include <cstring>

#include "base/bx_string.h"

namespace swfcore {

// Any plain key (integers, pointers, small records): its object bytes from the last to
// the first, h = h × 65599 + byte from 5381.
template <class T>
struct fixed_size_hash {
  int operator()(const T& key) const {
    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(&key);
    unsigned h = 5381;
    for (size_t i = sizeof(T); i > 0; --i) h = h * 65599u + bytes[i - 1];
    return static_cast<int>(h);
  }
};

// The text's bytes from the last to the first, h = (h × 33) XOR byte from 5381; not cached.
struct string_hash_functor {
  int operator()(const bx_string& key) const {
    const unsigned char* text = reinterpret_cast<const unsigned char*>(key.c_str());
    unsigned h = 5381;
    for (int i = key.size() - 1; i >= 0; --i) h = (h * 33u) ^ text[i];
    return static_cast<int>(h);
  }
};

struct stringi_hash_functor {
  int operator()(const bx_string& key) const { return key.get_hashi(); }
};

struct string_pointer_hash_functor {
  int operator()(const string_pointer& key) const { return key.m_string ? key.m_string->get_hashi() : 5381; }
  int operator()(const stringi_pointer& key) const { return key.m_string ? key.m_string->get_hashi() : 5381; }
};

}  // namespace swfcore
