// How one edge of an element follows its parent when the parent changes size.
#pragma once

namespace strova {
namespace gui {

enum EGUI_ALIGNMENT : int {
  EGUIA_UPPERLEFT = 0,   // keeps its distance from the parent's left or top edge
  EGUIA_LOWERRIGHT = 1,  // keeps its distance from the parent's right or bottom edge
  EGUIA_CENTER = 2,      // moves by half the parent's change
  EGUIA_SCALE = 3        // stays at a fraction of the parent's width or height
};

// "upperLeft", "lowerRight", "center", "scale", then null.
extern const char* const GUIAlignmentNames[5];

}  // namespace gui
}  // namespace strova
