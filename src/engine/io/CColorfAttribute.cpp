/*
 * Truncates a float to an integer and unpacks that as the colour.
 */
#include "io/CColorfAttribute.h"

#include "core/fast_atof.h"

namespace strova {
namespace io {

void CColorfAttribute::setFloat(float value) { setColorFromInt(core::truncateToInt(value)); }

}  // namespace io
}  // namespace strova
