// The draw entry: every mesh, sprite, line and full-screen effect reaches drawImpl here.
#include "video/CPrimitiveStream.h"
#include "video/IVideoDriver.h"

namespace strova {
namespace video {

void IVideoDriver::draw(const boost::intrusive_ptr<const CVertexStreams>& streams, const CPrimitiveStream& primitives,
                        CDriverBinding** binding, const scene::CMeshBuffer*) {
  if (primitives.IndexCount == 0) return;
  drawImpl(streams, primitives, binding);
}

bool IVideoDriver::flush() { return true; }

void IVideoDriver::forceCommitTexture(const boost::intrusive_ptr<ITexture>&) {
  if (!(Options & EVDO_FORCE_COMMIT_TEXTURES)) return;
}

}  // namespace video
}  // namespace strova
