/*
 * Writes a draw's triangles and vertices into the mapped buffers of a batch.
 * overridePrimitiveStream takes triangles from an STriangleSource, which turns lists, fans and
 * strips into separate triangles, and stores them re-based as 16-bit indices.
 * overrideVertexStreams goes through the shader's attributes: it checks that the ranges lie in
 * their buffers, maps these through CMappings and hands the data to a writer for positions,
 * texture coordinates or directions. The writers check no bounds themselves, so the range checks
 * have to come first. Indices and vertices fit together only if the caller's vertexDelta matches
 * its vertex offsets.
 */
#include "core/batchStreams.h"

#include <cstring>

#include "os/Printer.h"
#include "video/CPrimitiveStream.h"
#include "video/CVertexStreams.h"
#include "video/EVertexAttributes.h"
#include "video/IBuffer.h"
#include "video/material/CMaterial.h"
#include "video/driver/IVideoDriver.h"

namespace strova {
namespace core {

namespace {

using video::IBuffer;
using video::SVertexStream;

unsigned int typeSize(unsigned int type) { return video::detail::SVertexAttributeTypeInspection::ValueTypeSize(type); }

// Any size other than 2 or 4 is read as one byte, so the caller has to turn away an unknown index
// type before it gets here. memcpy allows for indices that a stream offset leaves unaligned.
unsigned int readIndex(const unsigned char* base, unsigned int size, unsigned int i) {
  if (size == 2) {
    uint16_t v;
    std::memcpy(&v, base + 2 * i, 2);
    return v;
  }
  if (size == 4) {
    uint32_t v;
    std::memcpy(&v, base + 4 * i, 4);
    return v;
  }
  return base[i];
}

// Triangle k of the primitives as three source indices (or vertex numbers without an
// index buffer); false past the last.
struct STriangleSource {
  const unsigned char* Indices;  // null: not indexed
  unsigned int IndexSize;
  unsigned int Type;

  // Odd strip triangles swap two corners, because their winding would otherwise be opposite to
  // that of the even ones. The two branches spell this differently: for j = 1 the unindexed one
  // gives 1, 3, 2 and the indexed one reads positions 2, 1, 3, the same cycle started at another
  // corner. Fan triangle j joins corner 0 to j + 1 and j + 2. No bound is checked here; the caller
  // limits j.
  void get(unsigned int j, unsigned int out[3]) const {
    if (!Indices) {
      switch (Type) {
        case video::EPT_TRIANGLE_FAN: out[0] = 0, out[1] = j + 1, out[2] = j + 2; return;
        case video::EPT_TRIANGLE_STRIP:
          if (j & 1)
            out[0] = j, out[1] = j + 2, out[2] = j + 1;
          else
            out[0] = j, out[1] = j + 1, out[2] = j + 2;
          return;
        default: out[0] = 3 * j, out[1] = 3 * j + 1, out[2] = 3 * j + 2; return;
      }
    }
    const unsigned int s = IndexSize;
    switch (Type) {
      case video::EPT_TRIANGLE_FAN:
        out[0] = readIndex(Indices, s, 0), out[1] = readIndex(Indices, s, j + 1), out[2] = readIndex(Indices, s, j + 2);
        return;
      case video::EPT_TRIANGLE_STRIP:
        if (j & 1)
          out[0] = readIndex(Indices, s, j + 1), out[1] = readIndex(Indices, s, j), out[2] = readIndex(Indices, s, j + 2);
        else
          out[0] = readIndex(Indices, s, j), out[1] = readIndex(Indices, s, j + 1), out[2] = readIndex(Indices, s, j + 2);
        return;
      default:
        out[0] = readIndex(Indices, s, 3 * j), out[1] = readIndex(Indices, s, 3 * j + 1),
        out[2] = readIndex(Indices, s, 3 * j + 2);
        return;
    }
  }
};

bool isTriangleType(unsigned int type) {
  return type == video::EPT_TRIANGLES || type == video::EPT_TRIANGLE_FAN || type == video::EPT_TRIANGLE_STRIP;
}

// The buffers mapped during one transfer, each once, all unmapped at the end.
class CMappings {
 public:
  // Runs on whichever path the owning function leaves, so pointers handed out by find must not be
  // kept beyond this object.
  ~CMappings() {
    for (unsigned int i = 0; i < Count; ++i) Buffers[i]->unmap();
  }
  unsigned char* write(IBuffer* buffer) { return find(buffer, true); }
  const unsigned char* read(IBuffer* buffer) { return find(buffer, false); }

 private:
  // Looks the buffer up first, so attributes interleaved in one buffer share one mapping and one
  // unmap. A failed map is not recorded and gives null, as does a full table; the caller then
  // skips the attribute.
  unsigned char* find(IBuffer* buffer, bool write) {
    for (unsigned int i = 0; i < Count; ++i)
      if (Buffers[i] == buffer) return Pointers[i];
    if (Count == Capacity) return nullptr;
    unsigned char* p = write ? static_cast<unsigned char*>(buffer->map(video::EBMA_WRITE))
                             : const_cast<unsigned char*>(static_cast<const unsigned char*>(
                                   static_cast<const IBuffer*>(buffer)->map(video::EBRMA_READ)));
    if (!p) return nullptr;
    Buffers[Count] = buffer;
    Pointers[Count++] = p;
    return p;
  }

  // Room for one source and one target buffer per attribute.
  static const unsigned int Capacity = 2 * video::EVA_COUNT;
  IBuffer* Buffers[Capacity];
  unsigned char* Pointers[Capacity];
  unsigned int Count = 0;
};

// The stream's values of vertices [first, first + n) lie inside its buffer. The offset is
// signed: a process buffer holding vertices from `first` on starts its streams that many
// vertices before its data.
bool holds(const SVertexStream& s, unsigned int first, unsigned int n, unsigned int bytes) {
  // Leaves before n - 1 could wrap to a huge number.
  if (n == 0) return true;
  // The last vertex counts only its own bytes, not a whole stride. With a byte offset of -1200, a
  // stride of 12 and first = 100 the start is 0, and 3 vertices of 12 bytes need 0 + 24 + 12 = 36
  // bytes. A negative start is rejected before the cast to unsigned.
  const int64_t start = s.byteOffset() + int64_t(s.Stride) * first;
  return start >= 0 && uint64_t(start) + uint64_t(s.Stride) * (n - 1) + bytes <= s.Buffer->getSize();
}

// The address of vertex `first` of a stream whose buffer is mapped at `base`.
template <class T>
T* vertexAt(T* base, const SVertexStream& s, unsigned int first) {
  // Offset and vertex distance are summed before the pointer moves, so a negative byte offset
  // forms no address before the buffer once holds has accepted the range.
  return base + (s.byteOffset() + int64_t(s.Stride) * first);
}

void writeFloats(unsigned char* p, float a, float b, float c) {
  const float v[3] = {a, b, c};
  std::memcpy(p, v, sizeof(v));
}

// Writes n positions as three floats each, with matrix elements 12 to 14 as the translation. Any
// type but float is read as 16-bit integers, and components must be at most 3, the size of the
// local array. Components the source lacks count as 0, so a two-component position has z = 0
// before the transform.
void transformPoints(unsigned char* dst, unsigned int dstStride, const unsigned char* src, unsigned int srcStride,
                     unsigned int type, unsigned int components, unsigned int n, const CMatrix4<float>& m) {
  const unsigned int size = typeSize(type);
  // Only the flag is consulted, not the elements: a matrix changed without clearing it would be
  // ignored and the positions copied untransformed.
  const bool identity = m.getDefinitelyIdentityMatrix();
  if (type == video::EVAVT_FLOAT && components == 3) {
    // The common case, one multiplication per vertex.
    const float m0 = m[0], m1 = m[1], m2 = m[2], m4 = m[4], m5 = m[5], m6 = m[6], m8 = m[8], m9 = m[9],
                m10 = m[10], m12 = m[12], m13 = m[13], m14 = m[14];
    for (unsigned int v = 0; v < n; ++v, dst += dstStride, src += srcStride) {
      float in[3];
      std::memcpy(in, src, 12);
      if (!identity) {
        const float out[3] = {m0 * in[0] + m4 * in[1] + m8 * in[2] + m12, m1 * in[0] + m5 * in[1] + m9 * in[2] + m13,
                              m2 * in[0] + m6 * in[1] + m10 * in[2] + m14};
        std::memcpy(dst, out, 12);
      } else {
        std::memcpy(dst, in, 12);
      }
    }
    return;
  }
  for (unsigned int v = 0; v < n; ++v, dst += dstStride, src += srcStride) {
    float in[3] = {0, 0, 0};
    for (unsigned int c = 0; c < components; ++c) {
      if (type == video::EVAVT_FLOAT) {
        std::memcpy(&in[c], src + 4 * c, 4);
      } else {
        int16_t q;
        std::memcpy(&q, src + size * c, 2);
        in[c] = q;
      }
    }
    // Integers have already become floats at this point, so both source types can be copied as
    // twelve bytes.
    if (identity) {
      std::memcpy(dst, in, 12);
    } else {
      writeFloats(dst, m[0] * in[0] + m[4] * in[1] + m[8] * in[2] + m[12],
                  m[1] * in[0] + m[5] * in[1] + m[9] * in[2] + m[13], m[2] * in[0] + m[6] * in[1] + m[10] * in[2] + m[14]);
    }
  }
}

// The world transform with a quantised position's decoding (scale, then offset) folded in:
// world x (offset + q x scale) in one multiplication.
CMatrix4<float> foldDecoding(const CMatrix4<float>& world, const vector3d<float>& scale, const vector3d<float>& offset) {
  // Each column is scaled by its axis, and the offset goes through the world matrix into the
  // translation. With an identity world, scale 0.5 and offset 10 on x, m[0] is 0.5 and m[12] is
  // 10, so q = 4 gives 4 x 0.5 + 10 = 12.
  CMatrix4<float> m(world);
  const float s[3] = {scale.X, scale.Y, scale.Z};
  for (int r = 0; r < 3; ++r) {
    m[12 + r] = world[r] * offset.X + world[4 + r] * offset.Y + world[8 + r] * offset.Z + world[12 + r];
    for (int c = 0; c < 3; ++c) m[4 * c + r] = world[4 * c + r] * s[c];
  }
  // The copy may have taken over the world matrix's identity flag; left set, it would make
  // transformPoints write the raw quantised numbers.
  m.setDefinitelyIdentityMatrix(false);
  return m;
}

// Writes two floats per vertex whatever the source has: further components are dropped and a
// missing second one becomes 0. Values that are not floats are read as 16-bit integers, so the
// caller admits only float and short. record is null for plain values, or points at a scale
// followed by its offset.
void writeTexCoords(unsigned char* dst, unsigned int dstStride, const SVertexStream& s, const unsigned char* src,
                    unsigned int n, const vector3d<float>* record) {
  const unsigned int components = s.ComponentCount < 2 ? s.ComponentCount : 2;
  const unsigned int srcStride = s.Stride;
  if (s.ValueType == video::EVAVT_FLOAT && components == 2) {
    // The common case: each pair copied as it is, in one move.
    for (unsigned int v = 0; v < n; ++v, dst += dstStride, src += srcStride) std::memcpy(dst, src, 8);
    return;
  }
  for (unsigned int v = 0; v < n; ++v, dst += dstStride, src += srcStride) {
    float out[2] = {0, 0};
    for (unsigned int c = 0; c < components; ++c) {
      if (s.ValueType == video::EVAVT_FLOAT) {
        std::memcpy(&out[c], src + 4 * c, 4);
      } else {
        int16_t q;
        std::memcpy(&q, src + 2 * c, 2);
        // With scale 0.01 and offset 0.5, q = 100 decodes to 0.5 + 100 x 0.01 = 1.5; without a
        // record it stays 100.
        out[c] = record ? (&record[1].X)[c] + q * (&record[0].X)[c] : static_cast<float>(q);
      }
    }
    std::memcpy(dst, out, 8);
  }
}

}  // namespace

// The returns up to the mapping of the source leave the target as it was. After that mapping,
// failures go through ok instead, so that both buffers are unmapped on a single way out.
bool overridePrimitiveStream(const video::CPrimitiveStream& source, unsigned int firstPrimitive,
                             unsigned int endPrimitive, video::CPrimitiveStream& target,
                             unsigned int targetTriangleOffset, int64_t vertexDelta) {
  if (!target.IndexBuffer) return false;
  const unsigned int type = source.PrimitiveType;
  // Other primitive types count as success, although nothing is written for them.
  if (!isTriangleType(type)) return true;

  STriangleSource triangles = {nullptr, 0, type};
  unsigned int first = firstPrimitive, end = endPrimitive;
  const IBuffer* indexBuffer = source.IndexBuffer.get();
  const unsigned char* mappedSource = nullptr;
  if (indexBuffer) {
    triangles.IndexSize = video::CPrimitiveStream::getIndexTypeSize(static_cast<video::E_INDEX_TYPE>(source.IndexType));
    if (triangles.IndexSize == 0) {
      os::Printer::logf(ELOG_ERROR, "Cannot batch primitives of an unknown index type");
      return false;
    }
    // An empty range reads no index, so the source is neither checked nor mapped for it.
    if (end > first) {
      // The last index read: 3 end - 1 for lists, end + 1 for fans and strips.
      const uint64_t needed = type == video::EPT_TRIANGLES ? 3ull * end : uint64_t(end) + 2;
      // Comparing the offset first keeps the subtraction from wrapping. A strip with end = 4 reads
      // indices 0 to 5, so needed is 6, and with 2-byte indices at least 12 bytes must remain
      // after the offset.
      if (source.Offset > indexBuffer->getSize() ||
          needed > (indexBuffer->getSize() - source.Offset) / triangles.IndexSize) {
        os::Printer::logf(ELOG_ERROR, "Cannot batch primitives whose indices lie outside their buffer");
        return false;
      }
      mappedSource = static_cast<const unsigned char*>(indexBuffer->map(video::EBRMA_READ));
      if (!mappedSource) return false;
      triangles.Indices = mappedSource + source.Offset;
    }
  } else {
    const unsigned int n = source.VertexEnd > source.VertexStart ? source.VertexEnd - source.VertexStart : 0;
    // Without indices the requested primitive range gives way to the whole vertex range, and
    // numbering starts at 0 rather than at VertexStart, so vertexDelta alone places the triangles.
    // Seven vertices give 7 / 3 = 2 list triangles, or 7 - 2 = 5 in a strip; the test for n >= 2
    // keeps n - 2 from wrapping.
    first = 0;
    end = type == video::EPT_TRIANGLES ? n / 3 : (n >= 2 ? n - 2 : 0);
  }
  const unsigned int count = end > first ? end - first : 0;

  bool ok = true;
  // A triangle takes three 2-byte indices, 6 bytes: with a target offset of 12 and a triangle
  // offset of 10, writing starts at byte 72.
  const uint64_t from = uint64_t(target.Offset) + 6ull * targetTriangleOffset;
  if (count && from + 6ull * count > target.IndexBuffer->getSize()) {
    os::Printer::logf(ELOG_ERROR, "Cannot batch primitives: the batch has no room for their indices");
    ok = false;
  }
  unsigned char* out = nullptr;
  if (ok && count) {
    out = static_cast<unsigned char*>(target.IndexBuffer->map(video::EBMA_WRITE));
    if (!out) ok = false;
  }
  if (ok && count) {
    uint16_t* write = reinterpret_cast<uint16_t*>(out + from);
    for (unsigned int j = first; j < end && ok; ++j) {
      unsigned int tri[3];
      triangles.get(j, tri);
      for (int k = 0; k < 3; ++k) {
        // Signed 64-bit arithmetic lets a negative delta lower the index and exposes a bad result
        // before the narrowing cast can hide it: 65530 + 10 = 65540 would otherwise be stored as
        // 4.
        const int64_t rebased = int64_t(tri[k]) + vertexDelta;
        if (rebased < 0 || rebased > 65535) {
          ok = false;
          break;
        }
        const uint16_t index = static_cast<uint16_t>(rebased);
        std::memcpy(write++, &index, 2);
      }
    }
    if (!ok) {
      // Clears the whole range, including triangles already written, so no partly written draw
      // remains; a triangle with three equal indices covers no area.
      std::memset(out + from, 0, 6ull * count);
      os::Printer::logf(ELOG_ERROR, "Cannot batch primitives: a re-based index lies past 65535");
    }
    target.IndexBuffer->unmap();
  }
  // Reached on success and failure alike, so the source does not stay mapped.
  if (mappedSource) indexBuffer->unmap();
  return ok;
}

// transform comes by value because the component scale is multiplied into it below, which leaves
// one matrix product per vertex. Three components are read from each source vertex whatever the
// stream declares, so the caller has to make sure they exist.
unsigned char* copyComponentBSF(unsigned char* target, unsigned int targetStride, const unsigned char* source,
                                unsigned int sourceStride, unsigned int sourceType, unsigned int count,
                                CMatrix4<float> transform) {
  float unit;
  if (sourceType == video::EVAVT_SHORT)
    unit = 1.0f / 32767.0f;
  else if (sourceType == video::EVAVT_BYTE)
    unit = 1.0f / 127.0f;
  else if (sourceType == video::EVAVT_FLOAT)
    unit = 0.0f;
  else
    return target;

  // 0 marks a float source, which needs no scale.
  if (unit != 0.0f) {
    if (transform.getDefinitelyIdentityMatrix()) {
      // Setting the diagonal is enough, since an identity has 0 elsewhere; a short of 16384 then
      // comes out as 16384 / 32767, about 0.5. The flag is cleared to match the new contents.
      transform[0] = transform[5] = transform[10] = unit;
      transform.setDefinitelyIdentityMatrix(false);
    } else {
      for (int c = 0; c < 3; ++c)
        for (int r = 0; r < 3; ++r) transform[4 * c + r] *= unit;
    }
  }
  const CMatrix4<float>& m = transform;
  for (unsigned int v = 0; v < count; ++v, target += targetStride, source += sourceStride) {
    float in[3];
    if (sourceType == video::EVAVT_FLOAT) {
      std::memcpy(in, source, 12);
      if (m.getDefinitelyIdentityMatrix()) {
        std::memcpy(target, in, 12);
        continue;
      }
    } else if (sourceType == video::EVAVT_SHORT) {
      int16_t q[3];
      std::memcpy(q, source, 6);
      in[0] = q[0], in[1] = q[1], in[2] = q[2];
    } else {
      const int8_t* q = reinterpret_cast<const int8_t*>(source);
      in[0] = q[0], in[1] = q[1], in[2] = q[2];
    }
    writeFloats(target, m[0] * in[0] + m[4] * in[1] + m[8] * in[2], m[1] * in[0] + m[5] * in[1] + m[9] * in[2],
                m[2] * in[0] + m[6] * in[1] + m[10] * in[2]);
  }
  return target;
}

// Reports nothing to the caller: an attribute that fails a check is skipped and the loop goes on
// with the next. sourceMap and targetMap are indexed by attribute and give a stream number, with
// 0xff for none.
void overrideVertexStreams(const unsigned char* sourceMap, const video::CVertexStreams& source,
                           unsigned int firstVertex, unsigned int endVertex, const unsigned char* targetMap,
                           video::CVertexStreams& target, const video::CMaterial& material, uint8_t technique,
                           video::IVideoDriver& driver, unsigned int targetVertexOffset, unsigned int attributeMask) {
  const video::CMaterialRenderer* renderer = material.Renderer.get();
  if (!renderer || technique >= renderer->TechniqueCount || endVertex <= firstVertex) return;
  const video::STechnique& t = renderer->getTechnique(technique);
  // Only the first pass decides which attributes are needed; a technique without passes writes
  // nothing.
  const video::IShader* shader = t.PassCount ? t.Passes[0].Shader.get() : nullptr;
  if (!shader) return;
  const unsigned int mask = shader->getVertexAttributeMask() & target.getAttributeMask() & attributeMask;
  const unsigned int n = endVertex - firstVertex;

  const CMatrix4<float>& world = driver.getTransform(video::ETS_WORLD);
  CMatrix4<float> normalTransform(world);
  for (int i = 12; i < 15; ++i) normalTransform[i] = 0.0f;  // directions: the 3x3 part
  // Clearing the translation leaves an identity matrix an identity, so the world matrix's flag
  // holds for the copy too.
  normalTransform.setDefinitelyIdentityMatrix(world.getDefinitelyIdentityMatrix());

  CMappings mappings;
  // The material's colour is looked up at most once, and only when the source turns out to lack
  // the attribute.
  bool colourLooked = false;
  uint32_t colour = 0xffffffffu;
  const SVertexStream* sourceStreams = source.getStreams();
  SVertexStream* targetStreams = target.getStreams();
  const video::SVertexAttributeDef* defs = shader->getVertexAttributeDefs();
  for (unsigned int i = 0; i < shader->getVertexAttributeCount(); ++i) {
    const unsigned int a = defs[i].Attribute;
    if (a >= video::EVA_COUNT || !(mask & (1u << a))) continue;
    const unsigned int ti = targetMap[a];
    if (ti == 0xff || ti >= target.getStreamCount()) continue;
    SVertexStream& ts = targetStreams[ti];
    if (!ts.Buffer) continue;
    const unsigned int si = sourceMap[a];
    const SVertexStream* ss = si != 0xff && si < source.getStreamCount() ? &sourceStreams[si] : nullptr;
    // A stream without a buffer counts as missing, so the defaults further down are written for
    // it.
    if (ss && !ss->Buffer) ss = nullptr;

    const bool isTex = a >= video::EVA_TEXCOORD0 && a <= video::EVA_TEXCOORD7;
    // Bit a of the constant marks an attribute written as a direction. The set bits are 17 and 20
    // to 27, so the constant depends on the numbering of the attribute enum.
    const bool isDirection = (0x0ff20000u >> a) & 1u;
    // Bytes written per vertex: four raw colour bytes, two floats or three floats.
    const unsigned int written = a == video::EVA_COLOR0 ? 4u : isTex ? 8u : 12u;
    if (!(a == video::EVA_POSITION || isTex || isDirection || a == video::EVA_COLOR0)) continue;
    // The writers store floats, which would not fit a target of another type; colour is exempt
    // because its four bytes are written raw.
    if (a != video::EVA_COLOR0 && ts.ValueType != video::EVAVT_FLOAT) continue;
    if (!holds(ts, targetVertexOffset, n, written)) {
      os::Printer::logf(ELOG_ERROR, "Cannot batch vertices: the batch has no room for them");
      continue;
    }

    if (ss) {
      const unsigned int size = typeSize(ss->ValueType);
      const unsigned int read = size * ss->ComponentCount;
      // Covers all components the source declares, even those dropped later. A size of 0 means
      // there is nothing to read.
      if (read == 0 || !holds(*ss, firstVertex, n, read)) {
        os::Printer::logf(ELOG_ERROR, "Cannot batch vertices that lie outside their buffer");
        continue;
      }
      const unsigned char* src = mappings.read(ss->Buffer.get());
      unsigned char* dst = mappings.write(ts.Buffer.get());
      if (!src || !dst) continue;
      src = vertexAt(src, *ss, firstVertex);
      dst = vertexAt(dst, ts, targetVertexOffset);
      // transformPoints has room for three components, so a fourth is cut off here.
      const unsigned int components = ss->ComponentCount < 3 ? ss->ComponentCount : 3;
      if (a == video::EVA_POSITION) {
        if (ss->ValueType == video::EVAVT_FLOAT) {
          transformPoints(dst, ts.Stride, src, ss->Stride, ss->ValueType, components, n, world);
        } else if (ss->ValueType == video::EVAVT_SHORT) {
          // Without the flag, shorts are plain integer coordinates and go through the world matrix
          // alone.
          if (source.getFlags() & video::CVertexStreams::ESF_QUANTIZED_POSITION) {
            const vector3d<float>* record = source.getScaleOffsets();
            transformPoints(dst, ts.Stride, src, ss->Stride, ss->ValueType, components, n,
                            foldDecoding(world, record[0], record[1]));
          } else {
            transformPoints(dst, ts.Stride, src, ss->Stride, ss->ValueType, components, n, world);
          }
        }
      } else if (isTex) {
        if (ss->ValueType != video::EVAVT_FLOAT && ss->ValueType != video::EVAVT_SHORT) continue;
        const unsigned int set = a - video::EVA_TEXCOORD0;
        // Scales and offsets lie in pairs, the position's first: texture set 0 uses records 2 and
        // 3, set 1 records 4 and 5. A set past the count is converted without decoding.
        const bool quantised = ss->ValueType == video::EVAVT_SHORT &&
                               (source.getFlags() & (video::CVertexStreams::ESF_QUANTIZED_TEXCOORD0 << set)) &&
                               set < source.getTexCoordSetCount();
        writeTexCoords(dst, ts.Stride, *ss, src, n, quantised ? source.getScaleOffsets() + 2 * (1 + set) : nullptr);
      } else if (isDirection) {
        // copyComponentBSF would read a third component regardless, so shorter streams stop here.
        if (ss->ComponentCount < 3) continue;
        copyComponentBSF(dst, ts.Stride, src, ss->Stride, ss->ValueType, n, normalTransform);
      } else if (read >= 4) {
        // Widening v before the product keeps it from wrapping at 32 bits where size_t is larger.
        for (unsigned int v = 0; v < n; ++v) std::memcpy(dst + size_t(v) * ts.Stride, src + size_t(v) * ss->Stride, 4);
      }
      continue;
    }

    // Missing in the source: the defaults.
    unsigned char* dst = mappings.write(ts.Buffer.get());
    if (!dst) continue;
    dst = vertexAt(dst, ts, targetVertexOffset);
    if (isDirection) {
      for (unsigned int v = 0; v < n; ++v) writeFloats(dst + size_t(v) * ts.Stride, 0.0f, 1.0f, 0.0f);
    } else if (a == video::EVA_COLOR0) {
      if (!colourLooked) {
        colourLooked = true;
        const uint16_t id = renderer->getParameterID(video::EPST_DIFFUSE_COLOR);
        video::SColor c(0xffffffffu);
        // An id of 0xffff stands for no such parameter; in that case, or when the conversion
        // fails, the colour stays white.
        if (id != 0xffff && material.getParameterCvt(id, 0u, c)) colour = c.color;
      }
      for (unsigned int v = 0; v < n; ++v) std::memcpy(dst + size_t(v) * ts.Stride, &colour, 4);
    } else if (isTex) {
      const float zero[2] = {0, 0};
      for (unsigned int v = 0; v < n; ++v) std::memcpy(dst + size_t(v) * ts.Stride, zero, 8);
    }
  }
}

}  // namespace core
}  // namespace strova
