// A mesh: a list of mesh buffers, each drawn with a material and the map from that
// material's shader inputs onto the buffer's vertex attributes, and one bounding box in
// mesh space. Scene nodes, the mesh cache, triangle selectors and static batching reach
// geometry through it. Callers pass indices below getMeshBufferCount().
#pragma once

#include <boost/intrusive_ptr.hpp>

#include "IReferenceCounted.h"
#include "core/aabbox3d.h"

namespace strova {
namespace video {
class CMaterial;
class CMaterialVertexAttributeMap;
}  // namespace video

namespace scene {

class CMeshBuffer;

// A buffer with the material and the map it is drawn with, as a mesh that keeps them in a
// table holds them.
struct SMeshBufferEntry {
  boost::intrusive_ptr<CMeshBuffer> Buffer;
  boost::intrusive_ptr<video::CMaterial> Material;
  boost::intrusive_ptr<video::CMaterialVertexAttributeMap> Map;
};

class IMesh : public IReferenceCounted {
 public:
  explicit IMesh(int initialCount = 0) : IReferenceCounted(initialCount) {}

  // A new mesh of the same kind sharing buffers, materials and maps; null where the kind
  // cannot be cloned.
  virtual boost::intrusive_ptr<IMesh> clone() const = 0;
  virtual unsigned int getMeshBufferCount() const = 0;
  virtual boost::intrusive_ptr<CMeshBuffer> getMeshBuffer(unsigned int index) const = 0;
  virtual boost::intrusive_ptr<video::CMaterial> getMaterial(unsigned int index) const = 0;
  virtual boost::intrusive_ptr<video::CMaterialVertexAttributeMap> getMaterialVertexAttributeMap(
      unsigned int index) const = 0;
  // Replaces the pair at the index; the old ones lose a reference.
  virtual void setMaterial(unsigned int index, const boost::intrusive_ptr<video::CMaterial>& material,
                           const boost::intrusive_ptr<video::CMaterialVertexAttributeMap>& map) = 0;
  virtual const core::aabbox3d<float>& getBoundingBox() const = 0;
  virtual void setBoundingBox(const core::aabbox3d<float>& box) = 0;
  virtual void* getUserProperty() const { return nullptr; }
  // The table getMeshBuffer, getMaterial and getMaterialVertexAttributeMap read, one entry
  // a buffer: a node that draws every frame reads it without a call and a reference taken
  // for each, and prefetches it. Null for a kind that keeps no such table.
  virtual const SMeshBufferEntry* getBufferEntries() const { return nullptr; }
};

}  // namespace scene
}  // namespace strova
