#include "video/EPrimitiveTypes.h"

namespace strova {
namespace video {

namespace {
const char* const kPrimitiveTypeNames[] = {"Points",         "Line Strip",   "Line Loop",  "Lines", "Triangle Strip",
                                           "Triangle Fan",   "Triangles",    "Quad Strip", "Quads", nullptr};
const char* const kIndexTypeNames[] = {"u8", "u16", "u32", nullptr};

unsigned int atLeastZero(long long count) { return count < 0 ? 0u : static_cast<unsigned int>(count); }
}  // namespace

const char* const* getStringsInternal(E_PRIMITIVE_TYPE*) { return kPrimitiveTypeNames; }
const char* const* getStringsInternal(E_INDEX_TYPE*) { return kIndexTypeNames; }

unsigned int getPrimitiveCount(E_PRIMITIVE_TYPE type, unsigned int count) {
  const long long n = count;
  switch (type) {
    case EPT_POINTS:
    case EPT_LINE_LOOP:
      return count;
    case EPT_LINE_STRIP:
      return atLeastZero(n - 1);
    case EPT_LINES:
      return count / 2;
    case EPT_TRIANGLE_STRIP:
    case EPT_TRIANGLE_FAN:
      return atLeastZero(n - 2);
    case EPT_TRIANGLES:
      return count / 3;
    case EPT_QUAD_STRIP:
      return atLeastZero((n - 2) / 2);
    case EPT_QUADS:
      return count / 4;
    default:
      return 0;
  }
}

}  // namespace video
}  // namespace strova
