#include "swfcore/global_ctors.h"

#include "swfcore/as_environment.h"
#include "swfcore/as_object.h"

namespace swfcore {

void as_global_object_ctor(const fn_call& fn) {
  fn.result->set_as_object(new (swf::MEMHINT_DEFAULT) as_object(fn.get_player()));
}

}  // namespace swfcore
