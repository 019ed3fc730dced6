#include "gui/EGUIAlignment.h"

namespace strova {
namespace gui {

const char* const GUIAlignmentNames[5] = {"upperLeft", "lowerRight", "center", "scale", nullptr};

}  // namespace gui
}  // namespace strova
