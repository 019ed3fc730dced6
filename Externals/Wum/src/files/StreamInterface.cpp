/*
 * Deletes a cursor through its virtual destructor; null does nothing.
 */
#include "files/StreamInterface.h"

namespace wum {

void StreamInterface::DestroyCursor(StreamCursorInterface* cursor) { delete cursor; }

}  // namespace wum
