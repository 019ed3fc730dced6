#include "ps/PRenderData.h"

#include "ps/PRenderDataBillboardModel.h"
#include "scene/mesh/CMeshBuffer.h"

namespace strova {
namespace ps {

void PRenderData::setRenderDataInfo(scene::CMeshBuffer* mesh, video::IVideoDriver*) {
  const boost::intrusive_ptr<video::CVertexStreams>& source = mesh->getVertexStreams();
  if (!source) return;
  boost::intrusive_ptr<video::IBuffer> buffer;
  if (RenderStreams) buffer = RenderStreams->getStreams()[0].Buffer;
  const unsigned int mask = source->getActiveAttributeMask();
  if (!RenderStreams || (RenderStreams->getAttributeMask() & mask) != mask)
    RenderStreams = video::CVertexStreams::allocate(mask);
  const unsigned int stride = RenderStreams->setupStreams(buffer, mask);
  BytesPerParticle = stride * source->getVertexCount();
}

// A view matrix maps the viewer to the origin: the viewer sits at the inverse's translation.
// A singular matrix falls back to its own translation.
core::vector3df viewerPosition(const core::CMatrix4<float>& view) {
  core::CMatrix4<float> inverse(core::CMatrix4<float>::EM4CONST_NOTHING);
  if (!view.getInverse(inverse)) return view.getTranslation();
  return inverse.getTranslation();
}

}  // namespace ps
}  // namespace strova
