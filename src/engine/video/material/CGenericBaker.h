// The batch baker every shader gets: a batch material of one pass over the shader, an
// append buffer layout of floats and byte colours in the shader's attribute order, and
// the generic vertex and index transfer. A material joins the current batch only when it
// would draw exactly like the batch material.
#pragma once

#include <boost/intrusive_ptr.hpp>
#include <cstdint>

#include "video/CVertexAttributeMap.h"
#include "video/material/CMaterial.h"
#include "video/shader/IBatchBaker.h"
#include "video/shader/IShader.h"

namespace strova {
namespace video {

class CGenericBaker : public IBatchBaker {
 public:
  explicit CGenericBaker(const IShader* shader);
  ~CGenericBaker() override;

  // Indices first (re-based by targetVertexOffset - firstVertex), then the vertices; the
  // batch material is not consulted.
  void bake(const boost::intrusive_ptr<const CVertexStreams>& sourceStreams, const CPrimitiveStream& sourcePrimitives,
            const CMaterial* sourceMaterial, uint8_t technique, const unsigned char* sourceMap,
            const boost::intrusive_ptr<CVertexStreams>& targetStreams, CPrimitiveStream& targetPrimitives,
            const boost::intrusive_ptr<CMaterial>& batchMaterial,
            const boost::intrusive_ptr<CVertexAttributeMap>& targetMap, IVideoDriver* driver,
            unsigned int firstVertex, unsigned int endVertex, unsigned int firstPrimitive, unsigned int primitiveCount,
            unsigned int targetVertexOffset, unsigned int targetTriangleOffset, unsigned int attributeMask) override;
  // The first call builds the batch renderer ("ZeTechnique", one pass over this shader
  // with the material's first pass state); later calls follow that state. The values of
  // the material are copied in each time.
  boost::intrusive_ptr<CMaterial> getBatchMaterial(const boost::intrusive_ptr<CMaterial>& material,
                                                   uint8_t technique) const override;
  const boost::intrusive_ptr<CVertexAttributeMap>& getVertexAttributeMap() const override { return m_map; }
  // Texture coordinates as two floats, colours as four bytes, positions, normals, tangents
  // and binormals as three floats, skin data not at all; packed in the shader's order.
  void configureAppendBuffer(scene::CAppendMeshBuffer& buffer) const override;
  bool isCompatible(const boost::intrusive_ptr<CMaterial>& material, uint8_t technique) const override;

  // Copies the values of the material's first pass at technique into the batch material
  // where both first passes bind material parameters to the same uniform.
  void initParameters(const CMaterial& material, uint8_t technique) const;

  const IShader* getShader() const { return m_shader; }
  uint16_t getBatchRendererID() const { return m_batchRendererId; }

 private:
  const IShader* m_shader;
  boost::intrusive_ptr<CVertexAttributeMap> m_map;
  mutable uint16_t m_batchRendererId;
  mutable boost::intrusive_ptr<CMaterial> m_batchMaterial;
};

}  // namespace video
}  // namespace strova
