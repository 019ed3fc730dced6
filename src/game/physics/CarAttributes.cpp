/*
 * Converts raw pack values to floats, with the type table deciding the rule for each id.
 */
#include "game/physics/CarAttributes.h"

namespace CarAttributes {

// Integer ids: 8, 12, 15-18, 43, 66-68, 83-87, 89, 104, 109; id 20 is kept raw; id 134
// ends the table; every other id is fixed point.

const uint8_t ATTRIB_TYPES[ATTRIB_COUNT + 1] = {
    1, 1, 1, 1, 1, 1, 1, 1, 0, 1, 1, 1, 0, 1, 1, 0, 0, 0, 0, 1, 3, 1, 1, 1, 1, 1, 1,  // 0-26
    1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1,  // 27-53
    1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1,  // 54-80
    1, 1, 0, 0, 0, 0, 0, 1, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 1, 1, 1,  // 81-107
    1, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 255,  // 108-134
};

float Convert(int id, int32_t raw, float current) {
  // The end mark's id 134 is refused here as well, so it is never used as a type.
  if (id < 0 || id >= ATTRIB_COUNT) return current;
  switch (ATTRIB_TYPES[id]) {
    case TYPE_INTEGER: return static_cast<float>(raw);
    // Division truncates toward zero and the remainder keeps the sign, so both parts agree: 6144
    // gives 1 + 0.5, and -6144 gives -1 - 0.5.
    case TYPE_FIXED: return static_cast<float>(raw / 4096) + static_cast<float>(raw % 4096) * (1.0f / 4096.0f);
    default: return current;
  }
}

}  // namespace CarAttributes
