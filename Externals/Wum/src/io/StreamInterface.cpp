/*
 * Deletes the cursor it is given; null does nothing.
 */
#include "io/StreamInterface.h"

namespace wum {

void StreamInterface::DestroyCursor(StreamCursorInterface* cursor) { delete cursor; }

}  // namespace wum
