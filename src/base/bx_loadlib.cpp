/*
 * Every lookup returns the handle, which stays null after the constructor prints and flushes its
 * message.
 */
#include "base/bx_loadlib.h"

#include <cstdio>

namespace swfcore {

bx_loadlib::bx_loadlib(const char* name) : m_handle(nullptr) {
  std::printf("can't load shared library 'lib%s.so'\n", name ? name : "");
  std::fflush(stdout);
}

void* bx_loadlib::get_function(const char*) const { return m_handle; }

}  // namespace swfcore
