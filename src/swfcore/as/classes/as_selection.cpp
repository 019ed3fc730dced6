#include "swfcore/as/classes/as_selection.h"

#include "swfcore/as/classes/class_helpers.h"
#include "swfcore/as/event_id.h"
#include "swfcore/as/global_ctors.h"
#include "swfcore/display/character.h"

namespace swfcore {

// The target is a path text or an object, resolved from the calling script's target.
void as_selection_setfocus(const fn_call& fn) {
  fn.result->set_bool(false);
  if (!cast_to<as_selection>(fn.this_ptr) || fn.nargs < 1 || !fn.env) return;
  const as_value& target = fn.arg(0);
  character* ch = cast_to<character>(fn.env->find_target(target));
  if (!ch) return;
  ch->on_event(event_id(event_id::SETFOCUS));
  fn.result->set_bool(true);
}

as_object* selection_init(player* p) {
  as_selection* selection = new (swf::MEMHINT_DEFAULT) as_selection(p);
  builtin_native(selection, "setFocus", &as_selection_setfocus);
  return selection;
}

}  // namespace swfcore
