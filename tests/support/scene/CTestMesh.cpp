/*
 * Builds meshes in memory out of finished buffers, geometry records or plain position lists.
 * addFromRecord and direct callers meet in addBuffer, which grows three parallel vectors together,
 * so one index names a buffer, its material and its map.
 */
#include "CTestMesh.h"

#include <cstring>

#include "io/CMemoryReadFile.h"
#include "scene/mesh/MeshBufferFile.h"
#include "../video/CRecordingVideoDriver.h"
#include "video/EVertexAttributeValueType.h"
#include "video/EVertexAttributes.h"

using boost::intrusive_ptr;
using namespace strova;

namespace kestrtest {

void CTestMesh::addBuffer(const intrusive_ptr<scene::CMeshBuffer>& buffer,
                          const intrusive_ptr<video::CMaterial>& material,
                          const intrusive_ptr<video::CMaterialVertexAttributeMap>& map) {
  // A null material or map still takes a slot: setMaterial checks its index against Buffers alone
  // before writing to the other two vectors.
  Buffers.push_back(buffer);
  Materials.push_back(material);
  Maps.push_back(map);
}

bool CTestMesh::addFromRecord(const std::vector<uint8_t>& record, video::IVideoDriver* driver) {
  io::IReadFile* file =
      io::createMemoryReadFile(record.data(), static_cast<long>(record.size()), "record", false);
  intrusive_ptr<scene::CMeshBuffer> buffer = io::loadMB(file, false, driver);
  // Dropped before the null check, so a failed load releases the file too.
  file->drop();
  if (!buffer) return false;
  addBuffer(buffer);
  return true;
}

// Copies the pointer vectors, so the clone shares buffers, materials and maps with this mesh;
// replacing an entry in one leaves the other unchanged.
intrusive_ptr<scene::IMesh> CTestMesh::clone() const {
  CTestMesh* copy = new CTestMesh();
  copy->Buffers = Buffers;
  copy->Materials = Materials;
  copy->Maps = Maps;
  copy->Box = Box;
  return copy;
}

intrusive_ptr<scene::CMeshBuffer> triangleBuffer(const std::vector<float>& positions,
                                                 const std::vector<uint16_t>& indices) {
  const unsigned vertexCount = static_cast<unsigned>(positions.size() / 3);
  intrusive_ptr<video::CVertexStreams> streams = video::CVertexStreams::allocate(1u << video::EVA_POSITION);
  intrusive_ptr<video::IBuffer> vertices =
      makeClientBuffer(static_cast<unsigned>(positions.size() * sizeof(float)), positions.data());
  video::SVertexStream& s = streams->getStreams()[0];
  s.Buffer = vertices;
  s.Offset = 0;
  s.ValueType = video::EVAVT_FLOAT;
  s.ComponentCount = 3;
  // Three 4-byte floats, tightly packed.
  s.Stride = 12;
  streams->setVertexCount(vertexCount);
  video::CPrimitiveStream ps;
  ps.PrimitiveType = video::EPT_TRIANGLES;
  ps.VertexStart = 0;
  ps.VertexEnd = vertexCount;
  if (indices.empty()) {
    ps.IndexType = 0xff;
    // Nine floats without indices make three vertices, hence a count of 3 and one triangle.
    ps.IndexCount = vertexCount;
  } else {
    ps.IndexBuffer = makeClientBuffer(static_cast<unsigned>(indices.size() * 2), indices.data(), video::EBT_INDEX);
    ps.IndexType = video::EIT_16BIT;
    ps.IndexCount = static_cast<unsigned>(indices.size());
  }
  return new scene::CMeshBuffer(streams, ps, 0);
}

}  // namespace kestrtest
