/*
 * Serves the display names of primitive and index types as two null-ended tables in enumerator
 * order; the pointer argument only selects the overload and is never read.
 */
#include "video/EPrimitiveTypes.h"

namespace strova {
namespace video {

namespace {
const char* const kPrimitiveTypeNames[] = {"Points",         "Line Strip",   "Line Loop",  "Lines", "Triangle Strip",
                                           "Triangle Fan",   "Triangles",    "Quad Strip", "Quads", nullptr};
// EIT_NONE is 255, far past these entries, so it must be ruled out before indexing.
const char* const kIndexTypeNames[] = {"u8", "u16", "u32", nullptr};
}  // namespace

const char* const* getStringsInternal(E_PRIMITIVE_TYPE*) { return kPrimitiveTypeNames; }
const char* const* getStringsInternal(E_INDEX_TYPE*) { return kIndexTypeNames; }

}  // namespace video
}  // namespace strova
