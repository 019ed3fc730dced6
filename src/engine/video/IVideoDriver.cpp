#include "video/IVideoDriver.h"

#include "video/CVertexStreams.h"
#include "video/IBuffer.h"

namespace strova {
namespace video {

boost::intrusive_ptr<IBuffer> IVideoDriver::createBuffer(E_BUFFER_TYPE, E_BUFFER_USAGE, unsigned int, void* data,
                                                         bool ownData) {
  // Nothing takes the block, so an owned one goes now.
  if (ownData) delete[] static_cast<unsigned char*>(data);
  return nullptr;
}

void IVideoDriver::setViewportImpl(const core::rect<int>&) {}

void IVideoDriver::releaseProcessBuffer(E_PROCESS_BUFFER_TYPE, const boost::intrusive_ptr<CVertexStreams>&,
                                        unsigned int, unsigned int, CDriverBinding*) {}

void IVideoDriver::onShaderDestroyed(IShader*) {}

IShaderManager* IVideoDriver::getShaderManager() const { return nullptr; }

IRenderTarget* IVideoDriver::getCurrentRenderTarget() const { return nullptr; }

io::IFileSystem* IVideoDriver::getFileSystem() const { return nullptr; }

}  // namespace video
}  // namespace strova
