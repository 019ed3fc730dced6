/*
 * Checks a vertex stream's byte range before mapping its buffer, then points at the first vertex
 * asked for. A stream equal to the set's end pointer is a missing attribute, tested for before any
 * field is read. The mapped view keeps a plain pointer, so the buffer must outlive it.
 */
#include "collada/skin/ProcessStreams.h"

#include "video/EVertexAttributeValueType.h"

namespace strova {
namespace collada {
namespace process {

bool isFloat3(const video::SVertexStream* stream, const video::SVertexStream* end) {
  return stream != end && stream->ValueType == video::EVAVT_FLOAT && stream->ComponentCount == 3;
}

bool streamRange(const video::SVertexStream* stream, const video::SVertexStream* end, unsigned int first,
                 unsigned int count, unsigned int size, uint32_t* start) {
  if (stream == end || !stream->Buffer || stream->Stride < size) return false;
  // The sum may wrap in 32 bits: with stride 12 and first 100, an offset of 2^32 - 1200 gives 0.
  const uint32_t at = stream->Offset + first * static_cast<uint32_t>(stream->Stride);
  // The last vertex needs only size bytes, not a whole stride: 3 vertices of 12 bytes at stride 32
  // end 76 bytes after the start. The sum is 64-bit so that a large count cannot wrap past the
  // check.
  const uint64_t last = count ? uint64_t(at) + uint64_t(count - 1) * stream->Stride + size : at;
  if (last > stream->Buffer->getSize()) return false;
  *start = at;
  return true;
}

SMappedStream::~SMappedStream() {
  if (Buffer) Buffer->unmap();
}

bool SMappedStream::map(const video::SVertexStream* stream, const video::SVertexStream* end, unsigned int first,
                        unsigned int count, unsigned int size, bool write) {
  uint32_t start = 0;
  if (!streamRange(stream, end, first, count, size, &start)) return false;
  void* base = write ? stream->Buffer->map(video::EBMA_READ_WRITE)
                     : const_cast<void*>(static_cast<const video::IBuffer*>(stream->Buffer.get())->map(video::EBRMA_READ));
  if (!base) return false;
  // Set only after the mapping succeeded, because the destructor unmaps whatever is set here.
  Buffer = stream->Buffer.get();
  Data = static_cast<unsigned char*>(base) + start;
  Stride = stream->Stride;
  return true;
}

void clearFloat3Stream(video::CVertexStreams& streams, video::E_VERTEX_ATTRIBUTE attribute) {
  video::SVertexStream* stream = streams.getStream(attribute);
  if (stream == streams.getStreamsEnd()) return;
  stream->Buffer.reset();
  stream->ValueType = video::EVAVT_FLOAT;
  stream->ComponentCount = 3;
  stream->Offset = 0;
  stream->Stride = 0;
}

}  // namespace process
}  // namespace collada
}  // namespace strova
