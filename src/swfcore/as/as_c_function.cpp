/*
 * Binds a native callback to a function object with its own prototype; without a callback, calls
 * do nothing.
 */
#include "swfcore/as/as_c_function.h"

namespace swfcore {

as_c_function::as_c_function(player* owner, as_c_function_ptr callback) : as_function(owner) {
  m_callback = callback;
  m_prototype = new (swf::MEMHINT_DEFAULT) as_object(owner);
}

void as_c_function::operator()(const fn_call& fn) {
  if (m_callback) m_callback(fn);
}

}  // namespace swfcore
