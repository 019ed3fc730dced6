// A shared script string: one bx_string that string values hold by reference count
// instead of copying it.
#pragma once

#include "base/bx_string.h"
#include "base/ref_counted.h"

namespace swfcore {

class as_string : public ref_counted {
 public:
  as_string() {}
  explicit as_string(const char* text) : m_string(text) {}
  explicit as_string(const bx_string& text) : m_string(text) {}

  bx_string m_string;
};

}  // namespace swfcore
