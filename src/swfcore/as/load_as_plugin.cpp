/*
 * Creates an object through a native library named after the class. The library wrapper is made
 * once per name and stays in the shared table, even when the entry point is not found, so later
 * calls with that name reuse it.
 */
#include "base/bx_assert.h"
#include "base/bx_loadlib.h"
#include "swfcore/as/action_buffer.h"
#include "swfcore/as/call_method.h"

namespace swfcore {

typedef as_object* (*module_init)(player* owner, const array<as_value>& args);

as_object* action_buffer::load_as_plugin(player* owner, const bx_string& class_name, const array<as_value>& args) {
  hash<bx_string, bx_loadlib*, string_hash_functor>* libs = get_shared_libs();
  bx_loadlib* lib = nullptr;
  if (!libs->get(class_name, &lib)) {
    lib = new bx_loadlib(class_name.c_str());
    libs->add(class_name, lib);
  }
  BX_ASSERT(lib);
  if (!lib) return nullptr;
  void* entry = lib->get_function("swfcore_module_init");
  if (!entry) return nullptr;
  return reinterpret_cast<module_init>(entry)(owner, args);
}

}  // namespace swfcore
