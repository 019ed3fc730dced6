// One clip-event handler of a placement: the event and the script function that handles it.
// Owned by its placement tag.
#pragma once

#include "base/bx_alloc.h"
#include "swfcore/as/as_value.h"
#include "swfcore/as/event_id.h"

namespace swfcore {

struct swf_event {
  SWF_PLAYER_ALLOCATED
  event_id m_event;
  as_value m_method;
};

// The event of each clip-event flag bit (0 to 18), built once for the process; bit 17
// (key press) carries a placeholder key code that each event replaces.
const event_id* get_clip_event_table();

}  // namespace swfcore
