/*
 * Keeps mesh buffers, materials and attribute maps together as entries of one vector, where an
 * entry's position is its index. Adding entries or clearing them does not touch the bounding box,
 * which is set directly or recomputed on request.
 */
#include "scene/mesh/CMesh.h"

namespace strova {
namespace scene {

CMesh::CMesh()
    : IMesh(0), BoundingBox(core::vector3d<float>(-1, -1, -1), core::vector3d<float>(1, 1, 1)) {}

CMesh::~CMesh() {
  // Last entry first; within an entry the map, the material, then the buffer.
  while (!Buffers.empty()) {
    SBuffer& entry = Buffers.back();
    entry.Map = nullptr;
    entry.Material = nullptr;
    entry.Buffer = nullptr;
    Buffers.pop_back();
  }
}

// A shallow copy: the entries are separate, so setMaterial on one mesh does not show in the other,
// but the buffers, materials and maps themselves are shared.
boost::intrusive_ptr<IMesh> CMesh::clone() const {
  boost::intrusive_ptr<CMesh> copy = new CMesh();
  copy->Buffers = Buffers;
  copy->BoundingBox = BoundingBox;
  return copy;
}

boost::intrusive_ptr<CMeshBuffer> CMesh::getMeshBuffer(unsigned int index) const {
  return index < Buffers.size() ? Buffers[index].Buffer : nullptr;
}

boost::intrusive_ptr<video::CMaterial> CMesh::getMaterial(unsigned int index) const {
  return index < Buffers.size() ? Buffers[index].Material : nullptr;
}

boost::intrusive_ptr<video::CMaterialVertexAttributeMap> CMesh::getMaterialVertexAttributeMap(
    unsigned int index) const {
  return index < Buffers.size() ? Buffers[index].Map : nullptr;
}

void CMesh::setMaterial(unsigned int index, const boost::intrusive_ptr<video::CMaterial>& material,
                        const boost::intrusive_ptr<video::CMaterialVertexAttributeMap>& map) {
  if (index >= Buffers.size()) return;
  // Assignment takes the new references before releasing the old.
  Buffers[index].Material = material;
  Buffers[index].Map = map;
}

void CMesh::addMeshBuffer(const boost::intrusive_ptr<CMeshBuffer>& buffer,
                          const boost::intrusive_ptr<video::CMaterial>& material,
                          const boost::intrusive_ptr<video::CMaterialVertexAttributeMap>& map) {
  // Keeps the rule that each entry has a buffer, on which recalculateBoundingBox relies when it
  // dereferences without a test.
  if (!buffer) return;
  // Capacity grows 1, 2, 4, 8 and so on, which keeps repeated adding cheap.
  if (Buffers.size() == Buffers.capacity()) Buffers.reserve(Buffers.empty() ? 1 : Buffers.size() * 2);
  Buffers.push_back(SBuffer{buffer, material, map});
}

void CMesh::recalculateBoundingBox() {
  if (Buffers.empty()) {
    BoundingBox = core::aabbox3d<float>(core::vector3d<float>(0, 0, 0), core::vector3d<float>(0, 0, 0));
    return;
  }
  for (size_t i = 0; i < Buffers.size(); ++i) {
    const CMeshBuffer& buffer = *Buffers[i].Buffer;
    const video::CPrimitiveStream& primitives = buffer.getPrimitiveStream();
    core::aabbox3d<float> box;
    buffer.getVertexStreams()->computeBoundingBox(primitives.VertexStart, primitives.VertexEnd, box);
    // The first box replaces the old one, so earlier bounds cannot linger. For the others the two
    // extreme corners suffice: (0,0,0)-(1,1,1) joined with (2,-1,0)-(3,0,1) gives
    // (0,-1,0)-(3,1,1).
    if (i == 0) {
      BoundingBox = box;
    } else {
      BoundingBox.addInternalPoint(box.MaxEdge);
      BoundingBox.addInternalPoint(box.MinEdge);
    }
  }
}

// Goes from the first entry to the last, unlike the destructor.
void CMesh::clear() {
  for (SBuffer& entry : Buffers) {
    entry.Map = nullptr;
    entry.Material = nullptr;
    entry.Buffer = nullptr;
  }
  Buffers.clear();
}

}  // namespace scene
}  // namespace strova
