#include "swfcore/as/as_stage.h"

namespace swfcore {

as_stage::as_stage(player* p) : as_object(p) {
  as_object::set_member(bx_stringi("width"), as_value(1));
  as_object::set_member(bx_stringi("height"), as_value(1));
}

// Neither the stored members (the "width" and "height" of construction included) nor the
// Object built-ins are answered through this lookup.
bool as_stage::get_member(const bx_stringi&, as_value*) { return false; }

}  // namespace swfcore
