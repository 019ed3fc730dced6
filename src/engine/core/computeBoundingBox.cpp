/*
 * Finds the smallest box around up to three leading components of a strided vertex stream: the
 * switch picks the value type, and boxOf compares in that type, converting to float only at the
 * end.
 */
#include "core/computeBoundingBox.h"

#include <cstdint>
#include <cstring>

namespace strova {
namespace core {
namespace {

template <typename T>
void boxOf(const unsigned char* data, unsigned int components, unsigned int stride, unsigned int count,
           aabbox3d<float>& box) {
  const unsigned int axes = components < 3 ? components : 3;
  // These zeros remain for axes the stream lacks and for an empty stream: two components give z
  // from 0 to 0, and count = 0 gives a single point at the origin.
  T lo[3] = {0, 0, 0};
  T hi[3] = {0, 0, 0};
  for (unsigned int v = 0; v < count; ++v) {
    const unsigned char* vertex = data + static_cast<std::size_t>(v) * stride;
    for (unsigned int i = 0; i < axes; ++i) {
      T value;
      std::memcpy(&value, vertex + i * sizeof(T), sizeof(T));  // streams need not be aligned
      // The first vertex seeds both limits, so the initial 0 does not count: values 5 and 7 give 5
      // to 7, not 0 to 7.
      if (v == 0 || value < lo[i]) lo[i] = value;
      if (v == 0 || value > hi[i]) hi[i] = value;
    }
  }
  box.MinEdge.set(static_cast<float>(lo[0]), static_cast<float>(lo[1]), static_cast<float>(lo[2]));
  box.MaxEdge.set(static_cast<float>(hi[0]), static_cast<float>(hi[1]), static_cast<float>(hi[2]));
}

}  // namespace

void computeBoundingBox(const void* data, video::E_VERTEX_ATTRIBUTE_VALUE_TYPE type, unsigned int components,
                        unsigned int stride, unsigned int count, aabbox3d<float>& box) {
  const unsigned char* bytes = static_cast<const unsigned char*>(data);
  switch (type) {
    case video::EVAVT_BYTE: boxOf<int8_t>(bytes, components, stride, count, box); break;
    case video::EVAVT_UBYTE: boxOf<uint8_t>(bytes, components, stride, count, box); break;
    case video::EVAVT_SHORT: boxOf<int16_t>(bytes, components, stride, count, box); break;
    case video::EVAVT_USHORT: boxOf<uint16_t>(bytes, components, stride, count, box); break;
    case video::EVAVT_INT: boxOf<int32_t>(bytes, components, stride, count, box); break;
    case video::EVAVT_UINT: boxOf<uint32_t>(bytes, components, stride, count, box); break;
    case video::EVAVT_FLOAT: boxOf<float>(bytes, components, stride, count, box); break;
    // An unlisted type leaves the caller's box as it was.
    default: break;
  }
}

}  // namespace core
}  // namespace strova
