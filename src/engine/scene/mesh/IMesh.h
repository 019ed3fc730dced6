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
  // Where the mesh keeps what getMeshBuffer and getMaterial read, for a node to prefetch;
  // null for a kind that keeps it in the mesh object itself.
  virtual const void* getBufferTableAddress() const { return nullptr; }
};

}  // namespace scene
}  // namespace strova
