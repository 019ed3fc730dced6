/*
 * Defines the global handler pointer, null until a back end is installed.
 */
#include "swfcore/render_handler.h"

namespace swfcore {

render_handler* s_render_handler = nullptr;

}  // namespace swfcore
