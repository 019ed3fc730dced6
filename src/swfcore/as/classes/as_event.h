// Event and MouseEvent: constant holders in the style of the ActionScript 3 event classes.
// flash.Events.MouseEvent.CLICK is the player's permanent text "click"; nothing constructs
// or dispatches them.
#pragma once

#include "swfcore/as/as_object.h"

namespace swfcore {

class as_event : public as_object {
 public:
  static constexpr int class_id = AS_EVENT;
  explicit as_event(player* owner) : as_object(owner) {}
  bool is(int id) const override { return id == AS_EVENT || id == AS_OBJECT; }
};

class as_mouse_event : public as_event {
 public:
  static constexpr int class_id = AS_MOUSE_EVENT;
  explicit as_mouse_event(player* owner) : as_event(owner) {}
  // Not an Event (39) to instance tests: only 40 and 0.
  bool is(int id) const override { return id == AS_MOUSE_EVENT || id == AS_OBJECT; }
};

}  // namespace swfcore
