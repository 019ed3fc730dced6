// Bounding box of typed vertex values, as vertex streams store them.
#pragma once

#include "core/aabbox3d.h"
#include "video/EVertexAttributeValueType.h"

namespace strova {
namespace core {

// Reads min(components, 3) values of the given type from each of count vertices,
// stride bytes apart, compares them in that type and stores the extremes as floats.
// The box starts at the first vertex; axes beyond the component count are 0; with no
// vertices the whole box is 0. Other value types leave the box untouched.
void computeBoundingBox(const void* data, video::E_VERTEX_ATTRIBUTE_VALUE_TYPE type, unsigned int components,
                        unsigned int stride, unsigned int count, aabbox3d<float>& box);

}  // namespace core
}  // namespace strova
