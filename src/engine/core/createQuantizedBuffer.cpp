/*
 * Rebuilds a mesh buffer's vertex data in smaller value types. It first plans every stream's type
 * and offset, then fixes strides and allocates memory, then converts or copies the values, and
 * last wraps the new streams with the source's primitives. Planning has to finish first, because a
 * stride is known only once all streams sharing a buffer are placed. Two planning records carry
 * the layout from stage to stage.
 */
#include "core/createQuantizedBuffer.h"

#include <cstdint>
#include <cstring>
#include <vector>

#include "os/Printer.h"
#include "scene/mesh/CMeshBuffer.h"
#include "video/CVertexStreams.h"
#include "video/EVertexAttributes.h"
#include "video/IBuffer.h"
#include "video/driver/IVideoDriver.h"

namespace strova {
namespace core {

namespace {

using video::SVertexStream;

unsigned int typeSize(unsigned int type) { return video::detail::SVertexAttributeTypeInspection::ValueTypeSize(type); }

// Rounds up to the next multiple: 15 to a multiple of 2 gives (15 + 1) / 2 * 2 = 16. A multiple of
// 0 returns the value unchanged instead of dividing by zero.
unsigned int roundUp(unsigned int value, unsigned int multiple) {
  return multiple ? (value + multiple - 1) / multiple * multiple : value;
}

// One component as a number; normalised integers (normals) divide by their largest value.
double readValue(const unsigned char* p, unsigned int type, bool normalised) {
  switch (type) {
    case video::EVAVT_BYTE: {
      int8_t v;
      // Values are read through memcpy throughout, since a stream's offset and stride need not
      // align them for their type.
      std::memcpy(&v, p, 1);
      return normalised ? v / 127.0 : v;
    }
    case video::EVAVT_UBYTE: return *p;
    case video::EVAVT_SHORT: {
      int16_t v;
      std::memcpy(&v, p, 2);
      return normalised ? v / 32767.0 : v;
    }
    case video::EVAVT_USHORT: {
      uint16_t v;
      std::memcpy(&v, p, 2);
      return v;
    }
    case video::EVAVT_INT: {
      int32_t v;
      std::memcpy(&v, p, 4);
      return v;
    }
    case video::EVAVT_UINT: {
      uint32_t v;
      std::memcpy(&v, p, 4);
      return v;
    }
    case video::EVAVT_FLOAT: {
      float v;
      std::memcpy(&v, p, 4);
      return v;
    }
    default: return 0.0;
  }
}

// Clamps, then casts, which drops the fraction toward zero: 2.9 stores 2 and -2.9 stores -2. The
// clamp must come first, as converting an out-of-range float to an integer is undefined.
template <typename T>
void writeTruncated(unsigned char* p, float value, float low, float high) {
  // Written as a negated comparison so that NaN, which fails every ordering test, enters this
  // branch too.
  if (!(value >= low)) value = value != value ? 0.0f : low;  // NaN stores 0
  if (value > high) value = high;
  const T v = static_cast<T>(value);
  std::memcpy(p, &v, sizeof(T));
}

// One new vertex buffer, found again by its source buffer. Size is the bytes per vertex placed so
// far and grows during planning; Stride and Data are filled in only afterwards.
struct SPlannedBuffer {
  const video::IBuffer* Source;
  boost::intrusive_ptr<video::IBuffer> Target;
  unsigned int Size;
  unsigned int Alignment;
  unsigned int Stride;
  unsigned char* Data;
};

// Where one source stream goes. Buffer is an index into the planned buffers, not a pointer,
// because that vector may move its elements while it grows. Source is borrowed from the source's
// stream set.
struct SPlannedStream {
  const SVertexStream* Source;
  unsigned int Buffer;
  unsigned int Offset;
  unsigned int Type;
};

bool isTexCoord(unsigned int attribute) { return attribute >= video::EVA_TEXCOORD0 && attribute <= video::EVA_TEXCOORD15; }

// The source stream's values lie inside its buffer for every vertex.
bool fits(const SVertexStream& s, unsigned int vertexCount) {
  const unsigned int bytes = typeSize(s.ValueType) * s.ComponentCount;
  // Rejects value types without a size, streams without components and more than four components.
  if (bytes == 0 || s.ComponentCount > 4) return false;
  if (vertexCount == 0) return true;
  // The last vertex needs only its own values, not a full stride: offset 12, stride 32, 3 vertices
  // of 12 bytes end at 12 + 64 + 12 = 88. The sum is 64-bit so that it cannot wrap past the size
  // check.
  const uint64_t end = uint64_t(s.Offset) + uint64_t(s.Stride) * (vertexCount - 1) + bytes;
  return s.Buffer->getData() && end <= s.Buffer->getSize();
}

// Quantises components [0, n) of every vertex into signed 16-bit values over their box;
// the record gets scale (extent over 65535, computed as the caller says) and offset (the
// box's centre). An axis without extent stores 0 with scale 0.
void quantize(const unsigned char* src, const SVertexStream& s, unsigned int n, unsigned char* dst,
              unsigned int dstStride, unsigned int vertexCount, bool reciprocalScale, vector3d<float>* record) {
  // n may be at most 3, the length of these arrays; the planning step ensures it. Axes from n on
  // keep scale and offset 0.
  float lo[3] = {0, 0, 0}, hi[3] = {0, 0, 0};
  const unsigned int size = typeSize(s.ValueType);
  for (unsigned int v = 0; v < vertexCount; ++v) {
    for (unsigned int c = 0; c < n; ++c) {
      const float x = static_cast<float>(readValue(src + v * s.Stride + c * size, s.ValueType, false));
      if (v == 0 || x < lo[c]) lo[c] = x;
      if (v == 0 || x > hi[c]) hi[c] = x;
    }
  }
  float scale[3] = {0, 0, 0}, offset[3] = {0, 0, 0};
  for (unsigned int c = 0; c < n; ++c) {
    // Both forms mean the same scale but can round differently in the last bit, so the caller's
    // choice affects the stored bits.
    scale[c] = reciprocalScale ? (hi[c] - lo[c]) * (1.0f / 65535.0f) : (hi[c] - lo[c]) / 65535.0f;
    offset[c] = (hi[c] + lo[c]) * 0.5f;
  }
  for (unsigned int v = 0; v < vertexCount; ++v) {
    for (unsigned int c = 0; c < n; ++c) {
      const float x = static_cast<float>(readValue(src + v * s.Stride + c * size, s.ValueType, false));
      // For a box from 0 to 1 the scale is 1/65535 and the offset 0.5, so 0 and 1 land near
      // -32767.5 and 32767.5 and are stored as -32767 and 32767. The test avoids dividing by a
      // zero extent.
      const float q = scale[c] != 0.0f ? (x - offset[c]) / scale[c] : 0.0f;
      writeTruncated<int16_t>(dst + v * dstStride + c * 2, q, -32768.0f, 32767.0f);
    }
  }
  record[0] = vector3d<float>(scale[0], scale[1], scale[2]);
  record[1] = vector3d<float>(offset[0], offset[1], offset[2]);
}

}  // namespace

boost::intrusive_ptr<scene::CMeshBuffer> createQuantizedBuffer(const scene::CMeshBuffer& buffer, bool shortNormals,
                                                               bool quantizePositions, video::IVideoDriver* driver) {
  const video::CVertexStreams* source = buffer.getVertexStreams().get();
  // These two cases return null without a log entry.
  if (!source || !driver) return nullptr;
  const unsigned int vertexCount = source->getVertexCount();

  // 1. Plan the new buffers and the place of every stream in them.
  std::vector<SPlannedBuffer> buffers;
  std::vector<SPlannedStream> streams;
  // Raised below to cover the highest set in use: a stream for set 2 needs a count of 3, otherwise
  // its scale and offset record would have no place.
  unsigned int texCoordSets = source->getTexCoordSetCount();
  for (const SVertexStream* s = source->getStreams(); s != source->getStreamsEnd(); ++s) {
    // A stream without a buffer is left out of the plan and so out of the new set.
    if (!s->Buffer) continue;
    if (s->Attribute >= video::EVA_COUNT || !fits(*s, vertexCount)) {
      os::Printer::logf(ELOG_ERROR, "Cannot quantize a mesh buffer whose stream lies outside its buffer");
      return nullptr;
    }
    unsigned int type = s->ValueType;
    // Four-component coordinates keep their type, since a record holds only three axes.
    if (isTexCoord(s->Attribute) && s->ComponentCount <= 3) {
      type = video::EVAVT_SHORT;
      const unsigned int set = s->Attribute - video::EVA_TEXCOORD0 + 1;
      if (set > texCoordSets) texCoordSets = set;
    } else if (s->Attribute == video::EVA_NORMAL) {
      type = shortNormals ? video::EVAVT_SHORT : video::EVAVT_BYTE;
    } else if (s->Attribute == video::EVA_POSITION && quantizePositions && s->ComponentCount <= 3) {
      type = video::EVAVT_SHORT;
    }
    // Streams interleaved in one source buffer stay together in one new buffer.
    unsigned int b = 0;
    while (b < buffers.size() && buffers[b].Source != s->Buffer.get()) ++b;
    if (b == buffers.size()) {
      // Created empty; its memory is attached once the stride is known.
      SPlannedBuffer planned = {s->Buffer.get(), driver->createBuffer(video::EBT_VERTEX, s->Buffer->getUsage(), 0, nullptr, false),
                                0, 1, 0, nullptr};
      if (!planned.Target) {
        os::Printer::logf(ELOG_ERROR, "Cannot quantize a mesh buffer: no vertex buffer could be created");
        return nullptr;
      }
      buffers.push_back(planned);
    }
    SPlannedBuffer& target = buffers[b];
    const unsigned int size = typeSize(type);
    // Float3 position, byte3 normal and short2 coordinates get offsets 0, 12 and 16, as 15 is
    // rounded up to 16. The size is then 20 and the alignment 4.
    const unsigned int offset = roundUp(target.Size, size);
    target.Size = offset + size * s->ComponentCount;
    if (size > target.Alignment) target.Alignment = size;
    SPlannedStream planned = {s, b, offset, type};
    streams.push_back(planned);
  }

  // 2. Strides and fresh owned arrays.
  for (SPlannedBuffer& b : buffers) {
    // Padding the end keeps later vertices aligned as well: 15 bytes with alignment 4 give a
    // stride of 16.
    b.Stride = roundUp(b.Size, b.Alignment);
    const size_t bytes = size_t(b.Stride) * vertexCount;
    // No vertices: an empty buffer without memory (nothing is written into it).
    b.Data = bytes ? new unsigned char[bytes]() : nullptr;
    b.Target->reset(static_cast<unsigned int>(bytes), b.Data, bytes != 0);
  }

  // 3. The new set and the converted values.
  unsigned int mask = 1u;
  // Bit k stands for attribute k. Bit 0 is set from the start, whether or not a planned stream
  // uses it.
  for (const SPlannedStream& p : streams) mask |= 1u << p.Source->Attribute;
  unsigned int streamCount = 0;
  // Each round clears the lowest set bit, so 1011 in binary takes three rounds and counts 3.
  for (unsigned int m = mask; m; m &= m - 1) ++streamCount;
  boost::intrusive_ptr<video::CVertexStreams> result = video::CVertexStreams::allocate(
      vertexCount, mask, static_cast<unsigned char>(texCoordSets), static_cast<unsigned char>(streamCount), nullptr,
      nullptr);
  if (!result) return nullptr;
  const unsigned int sourceRecords = source->getTexCoordSetCount() + 1u;
  for (const SPlannedStream& p : streams) {
    const SVertexStream& s = *p.Source;
    const SPlannedBuffer& b = buffers[p.Buffer];
    const unsigned char* base = static_cast<const unsigned char*>(s.Buffer->map(video::EBRMA_READ));
    if (!base) continue;
    const unsigned char* src = base + s.Offset;
    unsigned char* dst = b.Data ? b.Data + p.Offset : nullptr;  // null: no vertices to write
    const unsigned int attribute = s.Attribute;
    const unsigned int texSet = isTexCoord(attribute) ? attribute - video::EVA_TEXCOORD0 : 0;
    // Position has record 0 and texture set k record 1 + k. A record is two vectors, so set 2 uses
    // entries 6 (scale) and 7 (offset).
    const unsigned int record = attribute == video::EVA_POSITION ? 0 : 1 + texSet;
    // For a normal, the record and flag computed here would name texture set 0, so they may be
    // used only where the attribute is a position or a texture coordinate.
    const bool quantised = attribute == video::EVA_POSITION || isTexCoord(attribute);
    const unsigned short flag = static_cast<unsigned short>(
        attribute == video::EVA_POSITION ? video::CVertexStreams::ESF_QUANTIZED_POSITION
                                         : video::CVertexStreams::ESF_QUANTIZED_TEXCOORD0 << texSet);
    if (p.Type == s.ValueType) {
      // Already of its type: copied, and a quantised attribute keeps its record and flag.
      const unsigned int bytes = typeSize(s.ValueType) * s.ComponentCount;
      for (unsigned int v = 0; v < vertexCount; ++v) std::memcpy(dst + v * b.Stride, src + v * s.Stride, bytes);
      // Without its record, a copied quantised value could not be turned back into a coordinate.
      if (quantised && (source->getFlags() & flag) && record < sourceRecords) {
        result->setFlag(flag, true);
        result->getScaleOffsets()[2 * record] = source->getScaleOffsets()[2 * record];
        result->getScaleOffsets()[2 * record + 1] = source->getScaleOffsets()[2 * record + 1];
      }
    } else if (attribute == video::EVA_NORMAL) {
      const bool toShort = p.Type == video::EVAVT_SHORT;
      // Normals need no record because their range is fixed: 0.5 becomes 16383 as a short and 63
      // as a byte.
      const unsigned int size = typeSize(s.ValueType), out = toShort ? 2 : 1;
      for (unsigned int v = 0; v < vertexCount; ++v) {
        for (unsigned int c = 0; c < s.ComponentCount; ++c) {
          const float x = static_cast<float>(readValue(src + v * s.Stride + c * size, s.ValueType, true));
          unsigned char* to = dst + v * b.Stride + c * out;
          if (toShort)
            writeTruncated<int16_t>(to, x * 32767.0f, -32768.0f, 32767.0f);
          else
            writeTruncated<int8_t>(to, x * 127.0f, -128.0f, 127.0f);
        }
      }
    } else {
      quantize(src, s, s.ComponentCount, dst, b.Stride, vertexCount, attribute == video::EVA_POSITION,
               result->getScaleOffsets() + 2 * record);
      result->setFlag(flag, true);
    }
    s.Buffer->unmap();
    SVertexStream* t = result->getStream(static_cast<video::E_VERTEX_ATTRIBUTE>(attribute));
    if (t == result->getStreamsEnd()) continue;
    t->Buffer = b.Target;
    t->Offset = p.Offset;
    t->ValueType = static_cast<unsigned short>(p.Type);
    t->ComponentCount = s.ComponentCount;
    t->Stride = static_cast<unsigned short>(b.Stride);
  }
  result->updateHomogeneityInternal(false);

  // 4. The new buffer over the new streams and the source's primitives.
  return new scene::CMeshBuffer(result, buffer.getPrimitiveStream(), buffer.getSegmentSource());
}

}  // namespace core
}  // namespace strova
