// How native code calls script functions. The arguments lie on the environment's stack,
// pushed last to first: argument 0 at first_arg_index, argument i at first_arg_index - i.
//
//   env.push(b); env.push(a);
//   as_value r = call_method(f, &env, this_value, 2, env.get_top_index(), "name");
//   bx_string text = call_method(&env, this_object, "menu.show", args, 2);  // by name
//   const char* t = call_method_parsed(&env, this_object, "f", "%d,%s", 3, "x");
#pragma once

#include <cstdarg>

#include "base/bx_string.h"
#include "base/hash.h"
#include "swfcore/as/as_function.h"
#include "swfcore/as/as_value.h"

namespace swfcore {

class as_environment;
class as_object;
class bx_loadlib;

// Undefined when the value holds no function; the stack is left as it is. Inline: every
// call from native code or the interpreter goes through here, and the result is built
// in the caller's own place.
inline as_value call_method(const as_value& method, as_environment* env, const as_value& this_value, int nargs,
                            int first_arg_index, const char* method_name) {
  as_value result;
  as_object* object = method.to_object();
  if (!object) return result;
  // The record is filled before the kind is asked: across that call only the function
  // and the record's place stay live.
  fn_call call(&result, this_value.to_object(), &this_value, env, nargs, first_arg_index, method_name);
  as_function* f = cast_to<as_function>(object);
  if (!f) return result;
  // A native callback is a plain function of the program: once it is read, the function
  // object may go during the call. Script functions run on their object, which is held.
  if (as_c_function_ptr callback = f->m_callback) {
    callback(call);
    return result;
  }
  smart_ptr<as_function> hold(f);
  (*f)(call);
  return result;
}
// Resolves the name with get_variable; returns the result's text for a string result, else "".
bx_string call_method(as_environment* env, as_object* this_object, const char* method_name, const as_value* args,
                      int nargs);
// Arguments from a format of %d (int), %f (double), %s (UTF-8 text) and %ls (UCS-2 text);
// the returned text stays valid until the next call.
const char* call_method_parsed(as_environment* env, as_object* this_object, const char* method_name,
                               const char* format, va_list args);
const char* call_method_parsed(as_environment* env, as_object* this_object, const char* method_name,
                               const char* format, ...);

// Extension libraries by class name; entries are never removed.
hash<bx_string, bx_loadlib*, string_hash_functor>* get_shared_libs();
// Deletes every library and empties the table.
void clear_shared_libs();

}  // namespace swfcore
