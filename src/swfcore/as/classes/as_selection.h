// The script's Selection object: only "setFocus", which sends the set-focus event to the
// character a path or object names without moving the stage's keyboard focus.
//
//   Selection.setFocus("_root.field");   // true when it names a character
#pragma once

#include "swfcore/as/as_object.h"

namespace swfcore {

class as_selection : public as_object {
 public:
  static constexpr int class_id = AS_SELECTION;
  explicit as_selection(player* p) : as_object(p) {}
  ~as_selection() override {}
  bool is(int id) const override { return id == AS_SELECTION || id == AS_OBJECT; }
};

void as_selection_setfocus(const fn_call& fn);

}  // namespace swfcore
