// Test doubles of the video driver: a buffer with only a client copy, and a null driver
// that creates such buffers and records every call the data model makes into it.
#pragma once

#include <string>
#include <vector>

#include "core/rect.h"
#include "video/IBuffer.h"
#include "video/null/CNullDriver.h"

namespace kestr {
namespace test {

class CClientBuffer : public strova::video::IBuffer {
 public:
  CClientBuffer(strova::video::E_BUFFER_TYPE type, strova::video::E_BUFFER_USAGE usage, unsigned int size, void* data,
                bool own)
      : IBuffer(type, usage, size, data, own ? EF_OWNS_DATA : 0) {}

 protected:
  bool bindImpl(bool) override { return true; }
  void unbindImpl() override {}
  void* mapImpl(unsigned int) const override { return nullptr; }
  void unmapImpl() const override {}
  void* getMappedPtr() const override { return nullptr; }
  boost::intrusive_ptr<IBuffer> cloneImpl() const override {
    return new CClientBuffer(getType(), getUsage(), getSize(), getData(), false);
  }
};

// A buffer of size bytes owned by the buffer, filled from bytes when given.
boost::intrusive_ptr<strova::video::IBuffer> makeClientBuffer(unsigned int size, const void* bytes = nullptr,
                                                              strova::video::E_BUFFER_TYPE type =
                                                                  strova::video::EBT_VERTEX);

class CRecordingVideoDriver : public strova::video::CNullDriver {
 public:
  CRecordingVideoDriver() : CNullDriver(static_cast<strova::IDevice*>(nullptr)) {}

  boost::intrusive_ptr<strova::video::IBuffer> createBuffer(strova::video::E_BUFFER_TYPE type,
                                                            strova::video::E_BUFFER_USAGE usage, unsigned int size,
                                                            void* data, bool ownData) override;
  void setViewportImpl(const strova::core::rect<int>& viewport) override { viewports.push_back(viewport); }
  void releaseProcessBuffer(strova::video::E_PROCESS_BUFFER_TYPE type,
                            const boost::intrusive_ptr<strova::video::CVertexStreams>& streams, unsigned int first,
                            unsigned int last, strova::video::CDriverBinding* binding) override;
  void onShaderDestroyed(strova::video::IShader* shader) override { destroyedShaders.push_back(shader); }
  strova::video::IShaderManager* getShaderManager() const override { return shaderManager; }
  strova::video::IRenderTarget* getCurrentRenderTarget() const override { return currentTarget; }
  strova::io::IFileSystem* getFileSystem() const override { return fileSystem; }
  uint32_t getDriverType() const override { return 0; }
  void forceCommitTexture(const boost::intrusive_ptr<strova::video::ITexture>& texture) override {
    forceCommitted.push_back(texture.get());
  }

  struct SRelease {
    int type;
    bool emptyStreams;
    unsigned int first;
    unsigned int last;
    strova::video::CDriverBinding* binding;
  };

  std::vector<strova::core::rect<int>> viewports;
  std::vector<SRelease> releases;
  std::vector<strova::video::IShader*> destroyedShaders;
  std::vector<unsigned int> createdBufferSizes;
  std::vector<strova::video::ITexture*> forceCommitted;
  strova::video::IShaderManager* shaderManager = nullptr;
  strova::video::IRenderTarget* currentTarget = nullptr;
  strova::io::IFileSystem* fileSystem = nullptr;
};

}  // namespace test
}  // namespace kestr
