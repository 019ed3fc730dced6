/*
 * Copies vertex values from one stream to another through mapped buffers and resets a stream to
 * hold no data. Each side is walked with its own offset and stride, while the number of bytes per
 * value comes from the destination stream.
 */
#include "video/SVertexStream.h"

#include <cstring>

#include "video/EVertexAttributes.h"

namespace strova {
namespace video {

void SVertexStream::clear() {
  Buffer.reset();
  Offset = 0;
  ValueType = 255;
  ComponentCount = 0;
  Stride = 0;
}

void SVertexStream::copyStream(const SVertexStream& source, unsigned int first, unsigned int last,
                               int destinationFirst) {
  if (!source.Buffer || !Buffer) return;
  const unsigned char* from = static_cast<const unsigned char*>(source.Buffer->map(EBRMA_READ_CLIENT));
  unsigned char* to = static_cast<unsigned char*>(Buffer->map(EBMA_WRITE));
  if (from && to) {
    const unsigned int bytes = ComponentCount * detail::SVertexAttributeTypeInspection::ValueTypeSize(ValueType);
    for (unsigned int i = first; i < last; ++i) {
      // Added in 64 bits so that a negative destinationFirst keeps its sign: from first 4 to -2,
      // vertex 6 lands at 0.
      const long long target = static_cast<long long>(destinationFirst) + (i - first);
      std::memcpy(to + byteOffset() + target * Stride,
                  from + source.byteOffset() + static_cast<long long>(i) * source.Stride,
                  bytes);
    }
  }
  if (to) Buffer->unmap();
  if (from) source.Buffer->unmap();
}

}  // namespace video
}  // namespace strova
