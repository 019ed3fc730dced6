// The render-data model of the asset particle systems: the last model of a composition.
// Every update it recomputes the particles' box and sort keys and sorts them back to
// front; on getRenderData it bakes the live particles by replicating the template mesh
// (the shared billboard quad or the particle mesh) once per particle.
//
// The node fills "RenderMesh", "RenderMaterial" and "OutIndexBuffer" (registered here with
// "AllocateBuffer", "RenderBuffer", "RBufferSizeNeeded", "ViewMatrix" and "BBox") and then
// inits the system. The drawn count never exceeds what the index buffer holds, nor 65536
// vertices with 16-bit indices, nor what the render buffer holds.
#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>

#include <boost/intrusive_ptr.hpp>

#include "core/aabbox3d.h"
#include "ps/AlphaSort.h"
#include "ps/CParticleSystemBaker.h"
#include "ps/IParticleContext.h"
#include "ps/PRenderData.h"
#include "ps/PSAlloc.h"
#include "ps/PSBakers.h"
#include "scene/mesh/CMeshBuffer.h"
#include "video/IBuffer.h"
#include "video/material/CMaterial.h"

namespace strova {
namespace ps {

// Grows box by particle p: the classic record as a cube of its size around its position.
inline void growParticleBox(const SParticle& p, core::aabbox3df& box) {
  const float h = p.Size * 0.5f;
  box.addInternalPoint(p.Position + core::vector3df(h, h, h));
  box.addInternalPoint(p.Position - core::vector3df(h, h, h));
}
inline void growParticleBox(const SNPSParticle& p, core::aabbox3df& box) { p.updateBBox(box); }

// The viewer's position for the sort keys: the inverse view matrix's translation.
core::vector3df viewerPosition(const core::CMatrix4<float>& view);

template <typename P, typename ShaderBaker, typename ColorBaker, typename NormalBaker, typename PositionBaker,
          typename TexCoordsBaker>
class PRenderDataBillboardModel : public virtual IParticleContext<P> {
 public:
  PRenderDataBillboardModel()
      : RenderMesh(nullptr), DiffuseColorParameterId(0), AllocateBuffer(true), RenderBuffer(nullptr),
        RenderBufferSize(0), RBufferSizeNeeded(0), Baker(new video::CParticleSystemBaker<P>()) {
    this->registerPParameter(AllocateBuffer, "AllocateBuffer");
    this->registerPParameter(RenderMesh, "RenderMesh");
    this->registerPParameter(OutIndexBuffer, "OutIndexBuffer");
    this->registerPParameter(RenderMaterial, "RenderMaterial");
    this->registerPParameter(RenderBuffer, "RenderBuffer");
    this->registerPParameter(RBufferSizeNeeded, "RBufferSizeNeeded");
    this->registerPParameter(Data.ViewMatrix, "ViewMatrix");
    this->registerPParameter(BBox, "BBox");
    this->LockAxisFlags[0] = this->LockAxisFlags[1] = false;
    this->LockAxes[0] = core::vector3df(0.5f, 0, 0);
    this->LockAxes[1] = core::vector3df(0, 0.5f, 0);
    this->AlignToVelocity = false;
  }

  ~PRenderDataBillboardModel() override {
    delete Baker;
    releaseOwnedBuffer();
  }

  PRenderData* getRenderData(int) override {
    if (!RenderMesh || !Data.RenderStreams) return &Data;
    video::CVertexStreams* templ = RenderMesh->getVertexStreams().get();
    const unsigned int templateVertices = templ ? templ->getVertexCount() : 0;
    const unsigned int templateIndices = RenderMesh->getPrimitiveStream().IndexCount;
    const unsigned int count = drawableCount(templateVertices, templateIndices);
    if (templ && count > 0)
      Baker->template bake<ColorBaker, NormalBaker, PositionBaker, TexCoordsBaker, ShaderBaker>(
          *this, *templ, *Data.RenderStreams, count, Data.ViewMatrix, RenderMaterial.get());
    Data.RenderStreams->setVertexCount(templateVertices * count);
    Data.PrimitiveStream.VertexStart = 0;
    Data.PrimitiveStream.VertexEnd = templateVertices * count;
    Data.PrimitiveStream.IndexCount = templateIndices * count;
    return &Data;
  }

  boost::intrusive_ptr<video::CVertexStreams> getRenderVertexStreams() override { return Data.RenderStreams; }
  uint32_t getRenderBufferSizeNeeded() const override { return RBufferSizeNeeded; }

  // Hands client memory to the render streams; null changes nothing.
  void setRenderBuffer(void* data, uint32_t size) override {
    if (!data || !Data.RenderStreams) return;
    releaseOwnedBuffer();
    RenderBuffer = data;
    RenderBufferSize = size;
    AllocateBuffer = false;
    video::IBuffer* buffer = Data.RenderStreams->getStreams()[0].Buffer.get();
    if (buffer) buffer->reset(size, data, false);
  }

  void initPRenderDataModel() override {
    const int32_t* max = static_cast<const int32_t*>(this->getParameter("MaxParticles"));
    const int32_t maxParticles = max ? *max : 0;
    if (!RenderMesh || !RenderMaterial) return;
    video::CMaterialRenderer* renderer = RenderMaterial->Renderer.get();
    Data.setRenderDataInfo(RenderMesh, renderer ? renderer->Driver : nullptr);
    Data.PrimitiveStream.IndexType = video::EIT_16BIT;
    Data.PrimitiveStream.VertexStart = 0;
    Data.PrimitiveStream.VertexEnd = 0;
    Data.PrimitiveStream.IndexCount = 0;
    Data.PrimitiveStream.IndexBuffer = OutIndexBuffer;
    RBufferSizeNeeded = Data.BytesPerParticle * static_cast<uint32_t>(maxParticles > 0 ? maxParticles : 0);
    DiffuseColorParameterId = renderer ? renderer->getParameterID(video::EPST_DIFFUSE_COLOR, 0) : 0;
  }

  void initPRenderData(P*, P*) override {}

  void applyPRenderData(P* first, P* last) override {
    const float big = std::numeric_limits<float>::max();
    BBox.MinEdge = core::vector3df(big, big, big);
    BBox.MaxEdge = core::vector3df(-big, -big, -big);
    const core::CMatrix4<float>* world = this->getWorldMatrixPtr();
    const core::vector3df shift = (this->LocalSpace && world) ? world->getTranslation() : core::vector3df();
    const core::vector3df viewer = viewerPosition(Data.ViewMatrix);
    for (P* p = first; p != last; ++p) {
      p->CameraDistance = (p->Position + shift).getDistanceFromSQ(viewer);
      growParticleBox(*p, BBox);
    }
    if (this->LocalSpace && world) {
      BBox.MinEdge += shift;
      BBox.MaxEdge += shift;
    }
    std::sort(first, last, AlphaSort());
  }

  scene::CMeshBuffer* RenderMesh;
  boost::intrusive_ptr<video::CMaterial> RenderMaterial;
  uint16_t DiffuseColorParameterId;
  PRenderData Data;
  core::aabbox3df BBox;
  bool AllocateBuffer;
  void* RenderBuffer;
  uint32_t RenderBufferSize;
  uint32_t RBufferSizeNeeded;
  video::CParticleSystemBaker<P>* Baker;
  boost::intrusive_ptr<video::IBuffer> OutIndexBuffer;

 private:
  // Live particles that fit the render buffer, the index buffer and 16-bit indices.
  unsigned int drawableCount(unsigned int templateVertices, unsigned int templateIndices) const {
    if (templateVertices == 0 || templateIndices == 0 || Data.BytesPerParticle == 0) return 0;
    size_t count = this->Particles.size();
    const video::IBuffer* vertices = Data.RenderStreams->getStreams()[0].Buffer.get();
    count = std::min<size_t>(count, vertices ? vertices->getSize() / Data.BytesPerParticle : 0);
    const video::IBuffer* indices = Data.PrimitiveStream.IndexBuffer.get();
    count = std::min<size_t>(count, indices ? indices->getSize() / (2u * templateIndices) : 0);
    count = std::min<size_t>(count, 65536u / templateVertices);
    return static_cast<unsigned int>(count);
  }

  void releaseOwnedBuffer() {
    if (!AllocateBuffer || !RenderBuffer) return;
    PS_FREE(RenderBuffer);
    RenderBuffer = nullptr;
    RenderBufferSize = 0;
    if (Data.RenderStreams) {
      video::IBuffer* buffer = Data.RenderStreams->getStreams()[0].Buffer.get();
      if (buffer) buffer->reset(0, nullptr, false);
    }
  }
};

// The two shapes the asset nodes use: billboard quads and mesh particles.
template <typename P>
using PBillboardRenderDataModel =
    PRenderDataBillboardModel<P, PSNullShaderParametersBaker, PSBillboardColorBaker<P>, PSBillboardNormalBaker<P>,
                              PSBillboardPositionBaker<P>, PSBillboardTexCoordsBaker<P>>;
template <typename P>
using PGenericRenderDataModel =
    PRenderDataBillboardModel<P, PSNullShaderParametersBaker, PSNullColorBaker<P>, PSGenericNormalBaker<P>,
                              PSGenericPositionBaker<P>, PSGenericTexCoordsBaker<P>>;

}  // namespace ps
}  // namespace strova
