/*
 * Builds a mesh from a geometry record, with one entry per primitive group, and serves the entries
 * by index. Buffers may be shared between meshes through the record's runtime slots, while the
 * entry that pairs a buffer with its material and map belongs to one mesh. An index past the end
 * reads as null and is ignored on writing.
 */
#include "collada/nodes/CMesh.h"

#include "collada/file/SceneRecords.h"

namespace strova {
namespace collada {

CMesh::CMesh(const CColladaDatabase& database, video::IVideoDriver* driver, const res::Record& geometry,
             const SBufferConfig& vertexConfig, const SBufferConfig& indexConfig, bool shareBuffers)
    : IMesh(database) {
  Id = geometry.string(rec::geometry::Id).text();
  const res::Record mesh = geometry.ref(rec::geometry::Mesh);
  const res::vector groups = mesh.list(rec::mesh::Groups, rec::MeshBufferSize);
  Buffers.reserve(groups.empty() ? 0 : static_cast<size_t>(groups.size()));
  for (int32_t i = 0; i < groups.size(); ++i) {
    // A null slot means no sharing: the buffer made below then belongs to this mesh and its
    // copies.
    res::SRuntimeField* slot = shareBuffers ? groups[i].runtime(rec::mesh::GroupMeshBuffer, true) : nullptr;
    boost::intrusive_ptr<scene::CMeshBuffer> buffer;
    // Records of a damaged file may overlap, and the slot then holds another kind of
    // object: that one is neither used nor replaced.
    if (slot && slot->Object) buffer = dynamic_cast<scene::CMeshBuffer*>(slot->Object.get());
    // The first mesh of a geometry makes the buffer and leaves it in the slot. A later one takes
    // it as it is, so its own driver and buffer configurations have no effect on that group.
    if (!buffer) {
      buffer = new scene::CMeshBuffer(driver, mesh, static_cast<unsigned int>(i), vertexConfig, indexConfig);
      if (slot && !slot->Object) slot->Object = buffer;
    }
    Buffers.push_back(SBuffer{buffer, nullptr, nullptr});
  }
  if (mesh) {
    // The six floats of the box follow each other, from 0x14 up to 0x28.
    const uint32_t box = 0x14;
    Box = core::aabbox3d<float>(mesh.f32(box), mesh.f32(box + 4), mesh.f32(box + 8), mesh.f32(box + 12),
                                mesh.f32(box + 16), mesh.f32(box + 20));
  }
}

// The entries are copied but the objects behind them are shared: setMaterial on a clone leaves the
// source's entries alone, while a change inside a material shows in both.
CMesh::CMesh(const CMesh& other) : IMesh(other.Database), Buffers(other.Buffers), Box(other.Box) {}

boost::intrusive_ptr<scene::IMesh> CMesh::clone() const { return new CMesh(*this); }

boost::intrusive_ptr<scene::CMeshBuffer> CMesh::getMeshBuffer(unsigned int i) const {
  return i < Buffers.size() ? Buffers[i].Buffer : nullptr;
}

boost::intrusive_ptr<video::CMaterial> CMesh::getMaterial(unsigned int i) const {
  return i < Buffers.size() ? Buffers[i].Material : nullptr;
}

boost::intrusive_ptr<video::CMaterialVertexAttributeMap> CMesh::getMaterialVertexAttributeMap(unsigned int i) const {
  return i < Buffers.size() ? Buffers[i].Map : nullptr;
}

void CMesh::setMaterial(unsigned int i, const boost::intrusive_ptr<video::CMaterial>& material,
                        const boost::intrusive_ptr<video::CMaterialVertexAttributeMap>& map) {
  if (i >= Buffers.size()) return;
  Buffers[i].Material = material;
  Buffers[i].Map = map;
}

}  // namespace collada
}  // namespace strova
