// The floor octree over one mesh buffer from outside bytes: the position stream's value
// type, component count, stride and offset, a vertex count, an optional Color0 stream and
// an optional index list all come from the input, then a few segment and box queries run.
//
// Layout: type, components, stride, position offset, colour stride (0: none), flags (bit 0
// indexed, bit 1 32-bit indices), u16 vertex count, u16 index count, u16 vertex bytes,
// then vertex bytes, colour bytes (the same length) and index bytes (the rest).
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "core/SSharedString.h"
#include "game/collision/CustomOctTreeTriangleSelector.h"
#include "support/game/CollisionMeshes.h"
#include "support/video/CRecordingVideoDriver.h"
#include "video/CVertexStreams.h"
#include "video/EPrimitiveTypes.h"
#include "video/EVertexAttributes.h"

using namespace strova;

namespace {
uint16_t u16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 12) return 0;
  static kestrtest::CCollisionMaterials* materials = new kestrtest::CCollisionMaterials();
  const uint8_t* end = data + size;
  const unsigned type = data[0], components = data[1], stride = data[2], offset = data[3], colourStride = data[4];
  const bool indexed = data[5] & 1, wide = data[5] & 2;
  const unsigned vertexCount = u16(data + 6), indexCount = u16(data + 8), vertexBytes = u16(data + 10);
  const uint8_t* p = data + 12;
  const size_t vertexTake = std::min<size_t>(vertexBytes, static_cast<size_t>(end - p));
  std::vector<uint8_t> vertices(p, p + vertexTake);
  p += vertexTake;
  const size_t colourTake = colourStride ? std::min<size_t>(vertexTake, static_cast<size_t>(end - p)) : 0;
  std::vector<uint8_t> colours(p, p + colourTake);
  p += colourTake;
  std::vector<uint8_t> indices(p, end);

  unsigned mask = 1u << video::EVA_POSITION;
  if (colourStride) mask |= 1u << video::EVA_COLOR0;
  boost::intrusive_ptr<video::CVertexStreams> streams = video::CVertexStreams::allocate(mask);
  video::SVertexStream* position = streams->getStream(video::EVA_POSITION);
  position->Buffer = kestrtest::makeClientBuffer(static_cast<unsigned>(vertices.size()), vertices.data());
  position->Offset = offset;
  position->ValueType = static_cast<unsigned short>(type);
  position->ComponentCount = static_cast<unsigned short>(components);
  position->Stride = static_cast<unsigned short>(stride);
  if (colourStride) {
    video::SVertexStream* colour = streams->getStream(video::EVA_COLOR0);
    colour->Buffer = kestrtest::makeClientBuffer(static_cast<unsigned>(colours.size()), colours.data());
    colour->ValueType = video::EVAVT_UBYTE;
    colour->ComponentCount = 4;
    colour->Stride = static_cast<unsigned short>(colourStride);
  }
  streams->setVertexCount(vertexCount);
  video::CPrimitiveStream ps;
  ps.PrimitiveType = video::EPT_TRIANGLES;
  ps.IndexCount = indexCount;
  if (indexed) {
    ps.IndexBuffer =
        kestrtest::makeClientBuffer(static_cast<unsigned>(indices.size()), indices.data(), video::EBT_INDEX);
    ps.IndexType = wide ? video::EIT_32BIT : video::EIT_16BIT;
  } else {
    ps.IndexType = 0xff;
  }
  boost::intrusive_ptr<kestrtest::CTestMesh> mesh = new kestrtest::CTestMesh();
  mesh->addBuffer(new scene::CMeshBuffer(streams, ps, 0), materials->material("ice"));
  CustomOctTreeTriangleSelector* selector = new CustomOctTreeTriangleSelector(mesh.get(), nullptr, 2);
  TriangleSection out[16];
  int n = 0;
  const float spots[3] = {0, 1, 100};
  for (float s : spots) {
    selector->getTriangles(out, 16, n, core::line3df(s, 1000, s, s, -1000, s), nullptr);
    selector->getTriangles(out, 16, n, core::aabbox3df(-s, -s, -s, s, s, s), nullptr);
  }
  selector->drop();
  return 0;
}
