#include "swfcore/as/classes/as_netconnection.h"

#include "base/bx_assert.h"
#include "base/bx_log.h"
#include "swfcore/as/as_environment.h"
#include "swfcore/as/global_ctors.h"

namespace swfcore {

as_netconnection::as_netconnection(player* owner) : as_object(owner) {
  as_value connect;
  connect.set_as_c_function(&as_netconnection_connect);
  set_member(bx_stringi("connect"), connect);
}

void as_global_netconnection_ctor(const fn_call& fn) {
  fn.result->set_as_object(new (swf::MEMHINT_DEFAULT) as_netconnection(fn.get_player()));
}

// True for exactly one argument that is null (an object value without an object).
void as_netconnection_connect(const fn_call& fn) {
  BX_ASSERT(cast_to<as_netconnection>(fn.this_ptr));
  fn.result->set_bool(fn.nargs == 1 && fn.arg(0).is_object() && fn.arg(0).to_object() == nullptr);
}

void as_global_netstream_ctor(const fn_call&) { log_error("video requires FFMPEG library\n"); }

}  // namespace swfcore
