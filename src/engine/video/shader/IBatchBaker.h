// The batch baker of a shader: it decides which materials can share a batch, provides the
// batch material, lays out the append buffer that receives merged geometry, and writes each
// batched draw into it with the draw's world transform applied. The driver's dynamic
// batcher and static batch compilation call it; shaders and shader managers create, keep
// and release bakers.
#pragma once

#include <boost/intrusive_ptr.hpp>
#include <cstdint>

#include "IReferenceCounted.h"

namespace strova {
namespace scene {
class CAppendMeshBuffer;
}  // namespace scene

namespace video {

class CMaterial;
class CPrimitiveStream;
class CVertexAttributeMap;
class CVertexStreams;
class IVideoDriver;

class IBatchBaker : public IReferenceCounted {
 public:
  // Created straight into an intrusive pointer, which takes the first reference.
  IBatchBaker() : IReferenceCounted(0) {}

  // Writes vertices firstVertex..endVertex of the source and primitiveCount primitives from
  // firstPrimitive, as triangles re-based onto targetVertexOffset, into the mapped target.
  // sourceMap has one stream index per vertex attribute (255: none).
  virtual void bake(const boost::intrusive_ptr<const CVertexStreams>& sourceStreams,
                    const CPrimitiveStream& sourcePrimitives, const CMaterial* sourceMaterial, uint8_t technique,
                    const unsigned char* sourceMap, const boost::intrusive_ptr<CVertexStreams>& targetStreams,
                    CPrimitiveStream& targetPrimitives, const boost::intrusive_ptr<CMaterial>& batchMaterial,
                    const boost::intrusive_ptr<CVertexAttributeMap>& targetMap, IVideoDriver* driver,
                    unsigned int firstVertex, unsigned int endVertex, unsigned int firstPrimitive,
                    unsigned int primitiveCount, unsigned int targetVertexOffset, unsigned int targetTriangleOffset,
                    unsigned int attributeMask) = 0;
  virtual boost::intrusive_ptr<CMaterial> getBatchMaterial(const boost::intrusive_ptr<CMaterial>& material,
                                                           uint8_t technique) const = 0;
  virtual const boost::intrusive_ptr<CVertexAttributeMap>& getVertexAttributeMap() const = 0;
  virtual void configureAppendBuffer(scene::CAppendMeshBuffer& buffer) const = 0;
  virtual bool isCompatible(const boost::intrusive_ptr<CMaterial>& material, uint8_t technique) const = 0;
};

}  // namespace video
}  // namespace strova
