#include "swfcore/as/global_ctors.h"

#include "base/bx_log.h"
#include "swfcore/as/as_environment.h"
#include "swfcore/as/as_object.h"

namespace swfcore {

void as_global_object_ctor(const fn_call& fn) {
  fn.result->set_as_object(new (swf::MEMHINT_DEFAULT) as_object(fn.get_player()));
}

// Without an argument the missing argument asserts and traces as undefined.
void as_global_trace(const fn_call& fn) {
  bx_string buffer;
  log_msg("%s\n", fn.arg(0).to_string(&buffer).c_str());
}

}  // namespace swfcore
