// The vertex streams that morphing and CPU skinning read and write: a stream's byte range
// checked against its buffer, a mapped view of one stream, and a stream emptied back to
// "three floats, no data". A process buffer holds only vertices [first, end), so its
// streams count their start back (the offset wraps as the driver stores it).
#pragma once

#include <cstdint>

#include "video/CVertexStreams.h"
#include "video/SVertexStream.h"

namespace strova {
namespace collada {
namespace process {

const unsigned int kFloat3Size = 3 * sizeof(float);

bool isFloat3(const video::SVertexStream* stream, const video::SVertexStream* end);

// Where vertex `first` of the stream starts in its buffer, when the buffer holds `size`
// bytes for each of the vertices [first, first + count); false otherwise.
bool streamRange(const video::SVertexStream* stream, const video::SVertexStream* end, unsigned int first,
                 unsigned int count, unsigned int size, uint32_t* start);

// One mapped stream: the pointer to vertex `first` and the stride; unmapped on destruction.
struct SMappedStream {
  const video::IBuffer* Buffer = nullptr;
  unsigned char* Data = nullptr;
  unsigned int Stride = 0;

  SMappedStream() = default;
  SMappedStream(const SMappedStream&) = delete;
  SMappedStream& operator=(const SMappedStream&) = delete;
  ~SMappedStream();
  bool map(const video::SVertexStream* stream, const video::SVertexStream* end, unsigned int first, unsigned int count,
           unsigned int size, bool write);
  // The same for a stream of three floats only.
  bool mapFloat3(const video::SVertexStream* stream, const video::SVertexStream* end, unsigned int first,
                 unsigned int count, bool write) {
    return isFloat3(stream, end) && map(stream, end, first, count, kFloat3Size, write);
  }
};

// The attribute's stream, when the set has one, back to three floats without a buffer.
void clearFloat3Stream(video::CVertexStreams& streams, video::E_VERTEX_ATTRIBUTE attribute);

}  // namespace process
}  // namespace collada
}  // namespace strova
