// Small questions the wrapper asks of characters: is it a movie clip, is the clip's own
// enabled flag on, is it a text field.
#pragma once

#include "swfcore/display/sprite_instance.h"
#include "swfcore/standard_member.h"
#include "swfcore/text/edit_text_character.h"

namespace vivozu {

inline swfcore::sprite_instance* AsSprite(swfcore::character* ch) {
  return ch ? swfcore::cast_to<swfcore::sprite_instance>(ch) : nullptr;
}

inline swfcore::edit_text_character* AsTextField(swfcore::character* ch) {
  return ch ? swfcore::cast_to<swfcore::edit_text_character>(ch) : nullptr;
}

// The clip's own flag (its parents are not asked).
inline bool EnabledFlag(swfcore::sprite_instance* clip) {
  swfcore::as_value enabled;
  clip->get_member(swfcore::M_ENABLED, &enabled);
  return enabled.to_bool();
}

inline bool IsEnabledSprite(swfcore::character* ch) {
  swfcore::sprite_instance* clip = AsSprite(ch);
  return clip && EnabledFlag(clip);
}

}  // namespace vivozu
