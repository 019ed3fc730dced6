// Extension libraries: this system loads none. A loader prints that it cannot load the
// library and answers every symbol with null.
#pragma once

namespace swfcore {

class bx_loadlib {
 public:
  // Prints "can't load shared library 'lib<name>.so'" to the standard output.
  explicit bx_loadlib(const char* name);
  void* get_function(const char* symbol) const;

 private:
  void* m_handle;
};

}  // namespace swfcore
