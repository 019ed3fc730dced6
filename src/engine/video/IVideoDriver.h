// The video driver as the engine core and the driver's data model reach it.
//
// Attribute sets and texture and light attributes keep one reference to the driver and
// pass it to the texture text conversions. Buffers, shaders, shader managers, render
// targets and driver bindings call back into their driver through the operations below:
// creating buffers for loaded geometry, being told that a shader is gone, passing a
// viewport on, releasing a binding's process buffer, and finding the shader manager, the
// current render target and the device's file system. Here they do nothing and find
// nothing (no buffer, no manager, no target, no file system); the drivers (members, scene
// and draw entry, batching, state cache, lights and the render-target stack) override them.
#pragma once

#include <boost/intrusive_ptr.hpp>

#include "IReferenceCounted.h"
#include "core/rect.h"
#include "video/EBufferTypes.h"

namespace strova {
namespace io {
class IFileSystem;
}  // namespace io

namespace video {

class IBuffer;
class CVertexStreams;
class CDriverBinding;
class IShader;
class IShaderManager;
class IRenderTarget;

// 0: a scratch buffer from the driver's pool; 1: a buffer kept by a CDriverBinding.
enum E_PROCESS_BUFFER_TYPE { EPBT_SCRATCH = 0, EPBT_BINDING = 1 };

class IVideoDriver : public IReferenceCounted {
 public:
  // A driver is returned by its creator with one reference for the caller.
  IVideoDriver() : IReferenceCounted(1) {}

  ~IVideoDriver() override {}

  virtual boost::intrusive_ptr<IBuffer> createBuffer(E_BUFFER_TYPE type, E_BUFFER_USAGE usage, unsigned int size,
                                                     void* data, bool ownData);
  virtual void setViewportImpl(const core::rect<int>& viewport);
  virtual void releaseProcessBuffer(E_PROCESS_BUFFER_TYPE type, const boost::intrusive_ptr<CVertexStreams>& streams,
                                    unsigned int first, unsigned int last, CDriverBinding* binding);
  // Forgets the shader when it is the current one.
  virtual void onShaderDestroyed(IShader* shader);

  virtual IShaderManager* getShaderManager() const;
  // The top of the render-target stack (the screen framebuffer when nothing is pushed).
  virtual IRenderTarget* getCurrentRenderTarget() const;
  // The file system of the device that owns the driver.
  virtual io::IFileSystem* getFileSystem() const;
};

}  // namespace video
}  // namespace strova
