// A mesh buffer over one primitive group of a scene file's mesh record. The hardware
// buffers are made over the file's own bytes (not copied) and kept in the side table of
// the record that holds the data, so every mesh buffer of the group shares them.
//
// The file's counts are checked against the bytes it holds: a count whose data runs past
// its region is cut to what is there, and a group whose indices name vertices that the
// sources do not hold draws nothing (one log line), so the driver never reads outside a
// buffer.
#include <algorithm>
#include <new>

#include "collada/database/CColladaFactory.h"
#include "collada/file/ResFile.h"
#include "collada/file/ResRecord.h"
#include "collada/file/SceneRecords.h"
#include "core/ProcessBuffer.h"
#include "os/Printer.h"
#include "scene/mesh/CMeshBuffer.h"
#include "video/EVertexAttributes.h"
#include "video/driver/IVideoDriver.h"

namespace strova {
namespace scene {

namespace {

namespace rm = collada::rec::mesh;

// Group fields.
const uint32_t kKind = 0x00, kSources = 0x0c, kTexCoords = 0x10, kBinormals = 0x14, kTangents = 0x18,
               kSkinWeights = 0x1c, kSkinIndices = 0x1d, kMinIndex = 0x20, kMaxIndex = 0x24, kIndexCount = 0x28;
// Shared vertex record fields.
const uint32_t kStride = 0x00, kOffsets = 0x08, kTypes = 0x10, kCounts = 0x18, kDequantisation = 0x20;
// Vertex source fields.
const uint32_t kSourceType = 0x00, kSourceComponents = 0x04, kSourceValues = 0x08;
const int kMaxStreams = 30;

video::E_PRIMITIVE_TYPE primitiveType(uint32_t kind) {
  static const video::E_PRIMITIVE_TYPE types[] = {video::EPT_TRIANGLES, video::EPT_TRIANGLE_STRIP, video::EPT_LINES,
                                                   video::EPT_LINE_STRIP, video::EPT_LINE_LOOP,      video::EPT_POINTS};
  return kind < 6 ? types[kind] : video::EPT_TRIANGLES;
}

// The bytes of a data slot, when size of them are readable (else null).
void* dataOf(const res::Record& holder, uint32_t slot, uint32_t size) {
  const res::Record data = holder.ref(slot);
  return data && size ? data.bytes(0, size) : nullptr;
}

// Bytes readable at a data slot.
uint32_t readableAt(const res::Record& holder, uint32_t slot) {
  const res::Record data = holder.ref(slot);
  return data ? data.remaining() : 0;
}

// The hardware buffer of a side-table slot: made over data when missing, else moved to
// the configured usage; then bound when the configuration says so.
boost::intrusive_ptr<video::IBuffer> sharedBuffer(video::IVideoDriver* driver, const res::Record& holder,
                                                  uint32_t slot, video::E_BUFFER_TYPE type,
                                                  const collada::SBufferConfig& config, uint32_t size, void* data) {
  res::SRuntimeField* field = holder.runtime(slot, true);
  if (!field) return nullptr;
  const video::E_BUFFER_USAGE usage = static_cast<video::E_BUFFER_USAGE>(config.Usage);
  if (!field->Buffer) {
    if (driver) field->Buffer = driver->createBuffer(type, usage, data ? size : 0, data, false);
  } else if (field->Buffer->getUsage() != usage) {
    field->Buffer->changeUsage(usage);
  }
  video::IBuffer* buffer = field->Buffer.get();
  if (buffer && config.BindNow && buffer->getUsage() != video::EBU_PROCESS &&
      (!(buffer->getFlags() & video::IBuffer::EF_HAS_DEVICE_COPY) || buffer->isDirty()))
    buffer->bindNow(config.BindArgument != 0);
  return field->Buffer;
}

struct SSourceSlot {
  int8_t Source;
  video::E_VERTEX_ATTRIBUTE Attribute;
};

// The present sources in ascending attribute order (runs of four stop at the first absent).
int presentSources(const res::Record& group, SSourceSlot* out) {
  int n = 0;
  auto add = [&](uint32_t offset, video::E_VERTEX_ATTRIBUTE attribute) {
    const int8_t s = static_cast<int8_t>(group.u8(offset));
    if (s < 0) return false;
    out[n++] = SSourceSlot{s, attribute};
    return true;
  };
  add(kSources, video::EVA_POSITION);
  for (int i = 0; i < 4 && add(kTexCoords + i, static_cast<video::E_VERTEX_ATTRIBUTE>(video::EVA_TEXCOORD0 + i)); ++i) {
  }
  add(kSources + 1, video::EVA_NORMAL);
  add(kSources + 2, video::EVA_COLOR0);
  add(kSources + 3, video::EVA_COLOR1);
  for (int i = 0; i < 4 && add(kTangents + i, static_cast<video::E_VERTEX_ATTRIBUTE>(video::EVA_TANGENT0 + i)); ++i) {
  }
  for (int i = 0; i < 4 && add(kBinormals + i, static_cast<video::E_VERTEX_ATTRIBUTE>(video::EVA_BINORMAL0 + i));
       ++i) {
  }
  add(kSkinWeights, video::EVA_SKIN_WEIGHTS);
  add(kSkinIndices, video::EVA_SKIN_INDICES);
  return n;
}

// Vertices a stream can feed: its value's last byte must lie inside the readable bytes.
uint64_t verticesHeld(uint64_t readable, uint64_t offset, uint64_t valueSize, uint64_t stride) {
  if (valueSize == 0 || offset + valueSize > readable) return 0;
  return stride ? (readable - offset - valueSize) / stride + 1 : ~0ull;
}

// Whether every index names a vertex below limit.
bool indicesWithin(const void* data, uint32_t count, bool wide, uint64_t limit) {
  const uint8_t* p = static_cast<const uint8_t*>(data);
  for (uint32_t i = 0; i < count; ++i) {
    const uint32_t v = wide ? res::readU32(p + 4u * i) : static_cast<uint32_t>(p[2 * i] | (p[2 * i + 1] << 8));
    if (v >= limit) return false;
  }
  return true;
}

}  // namespace

CMeshBuffer::CMeshBuffer(video::IVideoDriver* driver, const res::Record& mesh, unsigned int groupIndex,
                         const collada::SBufferConfig& vertexConfig, const collada::SBufferConfig& indexConfig)
    : IReferenceCounted(0), SegmentSource(0) {
  const res::Record group = mesh.list(rm::Groups, collada::rec::MeshBufferSize)[static_cast<int32_t>(groupIndex)];
  const bool shared = mesh.u32(rm::Interleaved) != 0;
  // 1. The primitive stream.
  const uint32_t maxIndex = group.u32(kMaxIndex);
  const bool wide = maxIndex >= 0x10000;
  const uint32_t indexSize = wide ? 4 : 2;
  uint32_t indexCount = group.u32(kIndexCount);
  const uint32_t indexBytesHeld = readableAt(group, rm::GroupIndexData);
  if (static_cast<uint64_t>(indexCount) * indexSize > indexBytesHeld) {
    os::Printer::logf(ELOG_WARNING, "mesh buffer: %u indices, data for %u", indexCount, indexBytesHeld / indexSize);
    indexCount = indexBytesHeld / indexSize;
  }
  PrimitiveStream.IndexCount = indexCount;
  PrimitiveStream.VertexStart = group.u32(kMinIndex);
  PrimitiveStream.VertexEnd = maxIndex + 1;
  // A first vertex past the last (or a last at the end of the range) would make the range
  // wrap: what is processed for the group would be sized by the wrapped count.
  if (PrimitiveStream.VertexStart > PrimitiveStream.VertexEnd || maxIndex == 0xffffffffu) {
    os::Printer::logf(ELOG_ERROR, "mesh buffer: vertex range %u to %u, group not drawn", group.u32(kMinIndex), maxIndex);
    PrimitiveStream.VertexStart = PrimitiveStream.VertexEnd = 0;
    PrimitiveStream.IndexCount = indexCount = 0;
  }
  PrimitiveStream.IndexType = wide ? video::EIT_32BIT : video::EIT_16BIT;
  PrimitiveStream.PrimitiveType = static_cast<unsigned short>(primitiveType(group.u32(kKind)));
  // 2. The group's index buffer.
  void* indexData = dataOf(group, rm::GroupIndexData, indexCount * indexSize);
  if (group)
    PrimitiveStream.IndexBuffer = sharedBuffer(driver, group, rm::GroupIndexBuffer, video::EBT_INDEX, indexConfig,
                                               indexCount * indexSize, indexData);
  // 3. The shared vertex buffer.
  const res::Record sharedVertices = shared ? mesh.ref(rm::SharedVertices) : res::Record();
  const uint32_t stride = sharedVertices.u32(kStride);
  uint64_t vertexLimit = ~0ull;
  boost::intrusive_ptr<video::IBuffer> sharedBuf;
  if (shared) {
    uint32_t vertexCount = mesh.u32(rm::VertexSources);
    const uint32_t held = readableAt(sharedVertices, rm::SharedData);
    if (stride && static_cast<uint64_t>(stride) * vertexCount > held) vertexCount = held / stride;
    const uint32_t size = stride * vertexCount;
    if (sharedVertices)
      sharedBuf = sharedBuffer(driver, sharedVertices, rm::SharedBuffer, video::EBT_VERTEX, vertexConfig, size,
                               dataOf(sharedVertices, rm::SharedData, size));
    vertexLimit = sharedBuf ? sharedBuf->getSize() / std::max<uint32_t>(stride, 1) : 0;
  }
  // 4, 5. Stream descriptions, in the thread's scratch heap.
  SSourceSlot slots[kMaxStreams];
  const int present = presentSources(group, slots);
  void* scratch = core::allocProcessBuffer(static_cast<int>(sizeof(video::SVertexStreamData) * kMaxStreams));
  video::SVertexStreamData local[kMaxStreams];
  video::SVertexStreamData* data = scratch ? static_cast<video::SVertexStreamData*>(scratch) : local;
  if (scratch)
    for (int i = 0; i < kMaxStreams; ++i) new (data + i) video::SVertexStreamData();
  unsigned int mask = 0;
  const res::vector sources = shared ? res::vector() : mesh.list(rm::VertexSources, collada::rec::VertexSourceSize);
  const uint32_t positionValues = shared || !present ? 0 : sources[slots[0].Source].u32(kSourceValues);
  const res::Record offsets = sharedVertices.ref(kOffsets), types = sharedVertices.ref(kTypes),
                    counts = sharedVertices.ref(kCounts);
  for (int n = 0; n < present; ++n) {
    const uint32_t s = static_cast<uint32_t>(slots[n].Source);
    video::SVertexStreamData& d = data[n];
    if (shared) {
      d.Buffer = sharedBuf;
      d.Offset = offsets.u32(4 * s);
      d.ValueType = static_cast<unsigned short>(types.u32(4 * s));
      d.ComponentCount = static_cast<unsigned short>(counts.u32(4 * s));
      d.Stride = static_cast<unsigned short>(stride);
    } else {
      const res::Record source = sources[static_cast<int32_t>(s)];
      d.ValueType = static_cast<unsigned short>(source.u32(kSourceType));
      d.ComponentCount = static_cast<unsigned short>(source.u32(kSourceComponents));
      const uint32_t valueSize = video::detail::SVertexAttributeTypeInspection::ValueTypeSize(d.ValueType);
      const uint64_t wanted = static_cast<uint64_t>(positionValues / 3) * d.ComponentCount * valueSize;
      const uint32_t held = readableAt(source, rm::SourceData);
      const uint32_t size = static_cast<uint32_t>(std::min<uint64_t>(wanted, held));
      if (source)
        d.Buffer = sharedBuffer(driver, source, rm::SourceBuffer, video::EBT_VERTEX, vertexConfig, size,
                                dataOf(source, rm::SourceData, size));
      d.Offset = 0;
      d.Stride = static_cast<unsigned short>(d.ComponentCount * valueSize);
    }
    const uint32_t valueSize = video::detail::SVertexAttributeTypeInspection::ValueTypeSize(d.ValueType) * d.ComponentCount;
    const uint64_t held = d.Buffer ? verticesHeld(d.Buffer->getSize(), d.Offset, valueSize, d.Stride) : 0;
    vertexLimit = std::min(vertexLimit, held);
    mask |= 1u << slots[n].Attribute;
  }
  // 6. The stream set.
  VertexStreams = video::CVertexStreams::allocate(mask);
  if (VertexStreams) {
    VertexStreams->setupStreams(data, 0xffffffffu, false);
    VertexStreams->setVertexCount(shared ? static_cast<unsigned int>(std::min<uint64_t>(vertexLimit, mesh.u32(rm::VertexSources))) : 0);
    // 7. Dequantisation records of positions and texture coordinates.
    if (shared) {
      const res::Record table = sharedVertices.ref(kDequantisation);
      for (int n = 0; n < present && n < 5; ++n) {
        const unsigned attribute = slots[n].Attribute;
        if (attribute > video::EVA_TEXCOORD3) break;
        const res::Record record = table.ref(4 * static_cast<uint32_t>(slots[n].Source));
        if (!record || !record.bytes(0, 24)) continue;
        core::vector3d<float>* pair = VertexStreams->getScaleOffsets() + 2 * attribute;
        pair[0].set(record.f32(0), record.f32(4), record.f32(8));
        pair[1].set(record.f32(12), record.f32(16), record.f32(20));
        VertexStreams->setFlag(static_cast<unsigned short>(video::CVertexStreams::ESF_QUANTIZED_POSITION << attribute),
                               true);
      }
    }
  }
  // Indices that name vertices the streams do not hold would be read outside the buffers.
  if (indexCount && (!indexData || !indicesWithin(indexData, indexCount, wide, vertexLimit))) {
    os::Printer::logf(ELOG_ERROR, "mesh buffer: indices beyond the %llu vertices held, group not drawn",
                      static_cast<unsigned long long>(vertexLimit == ~0ull ? 0 : vertexLimit));
    PrimitiveStream.IndexCount = 0;
  }
  // 8. Give the scratch block back.
  if (scratch) {
    for (int i = 0; i < kMaxStreams; ++i) data[i].~SVertexStreamData();
    core::releaseProcessBuffer(scratch);
  }
}

}  // namespace scene
}  // namespace strova
