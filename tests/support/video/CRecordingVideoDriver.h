// The one video driver double of the tests: a null driver that records the calls made into
// it. What it does beside recording is chosen by flags:
//
//   CRecordingVideoDriver driver;                                   // record only
//   CRecordingVideoDriver driver(CRecordingVideoDriver::ERF_DRAWING);  // draws reach it
//
// Record only (no flags): the shader manager, current render target and file system are the
// test's fields (null until set), and process-buffer releases, destroyed shaders and forced
// texture commits are only recorded. With ERF_PASS_THROUGH they are the null driver's own
// and the calls go on to it after they are recorded.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/rect.h"
#include "video/CPrimitiveStream.h"
#include "video/IBuffer.h"
#include "video/material/CGlobalMaterialParameterManager.h"
#include "video/material/CMaterial.h"
#include "video/null/CNullDriver.h"


namespace kestrtest {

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
  enum E_RECORDING_FLAGS : uint32_t {
    // The null driver's own shader manager, render target and file system, and the
    // recorded releases, shader destructions and forced commits go on to it.
    ERF_PASS_THROUGH = 1u << 0,
    // drawImpl and captureFramebufferImpl record and report success (the null driver
    // reports failure).
    ERF_DRAWS_SUCCEED = 1u << 1,
    // The shell's frame: reloadTexturesData answers from texturesLeft, removeUnused is
    // only recorded.
    ERF_SCRIPTED_RELOAD = 1u << 2,
    // The driver of the draw and 2D tests.
    ERF_DRAWING = ERF_PASS_THROUGH | ERF_DRAWS_SUCCEED,
    // The driver the shell's device makes in the platform tests.
    ERF_SHELL = ERF_PASS_THROUGH | ERF_SCRIPTED_RELOAD,
  };

  CRecordingVideoDriver() : CRecordingVideoDriver(0u) {}
  // dynamicLightSlots: how many dynamic lights a frame can hand to the driver.
  explicit CRecordingVideoDriver(uint32_t flags, strova::IDevice* device = nullptr, uint32_t extraCapabilities = 0,
                                 unsigned short dynamicLightSlots = 1);
  ~CRecordingVideoDriver() override;

  // What reaches the device in one draw: the stream set's vertex count, the primitive
  // stream, a copy of the bytes of the stream set's first buffer and of the indices.
  struct SDraw {
    unsigned int vertexCount;
    strova::video::CPrimitiveStream primitives;
    std::vector<unsigned char> vertexBytes;
    std::vector<unsigned short> indices;
    strova::core::CMatrix4<float> world;
    strova::video::CMaterial* material;
    // The name of the material's renderer (the material may be gone after the draw).
    std::string renderer;
    uint8_t technique;
  };
  struct SRelease {
    int type;
    bool emptyStreams;
    unsigned int first;
    unsigned int last;
    strova::video::CDriverBinding* binding;
  };
  struct SRectangle {
    strova::core::rect<int> destination, source;
    strova::video::SColor colours[4];
    bool clipped;
    strova::video::CMaterial* material;
  };
  struct SLine {
    strova::core::position2d<int> from, to;
  };

  // Data model.
  boost::intrusive_ptr<strova::video::IBuffer> createBuffer(strova::video::E_BUFFER_TYPE type,
                                                            strova::video::E_BUFFER_USAGE usage, unsigned int size,
                                                            void* data, bool ownData) override;
  void setViewportImpl(const strova::core::rect<int>& viewport) override { viewports.push_back(viewport); }
  void releaseProcessBuffer(strova::video::E_PROCESS_BUFFER_TYPE type,
                            const boost::intrusive_ptr<strova::video::CVertexStreams>& streams, unsigned int first,
                            unsigned int last, strova::video::CDriverBinding* binding) override;
  void onShaderDestroyed(strova::video::IShader* shader) override;
  strova::video::IShaderManager* getShaderManager() const override;
  strova::video::IRenderTarget* getCurrentRenderTarget() const override;
  strova::io::IFileSystem* getFileSystem() const override;
  void forceCommitTexture(const boost::intrusive_ptr<strova::video::ITexture>& texture) override;

  // Drawing.
  bool drawImpl(const boost::intrusive_ptr<const strova::video::CVertexStreams>& streams,
                const strova::video::CPrimitiveStream& primitives, strova::video::CDriverBinding** binding) override;
  bool captureFramebufferImpl(const boost::intrusive_ptr<strova::video::ITexture>& texture,
                              const strova::core::position2d<int>& position, const strova::core::rect<int>& source,
                              unsigned char level, strova::video::E_TEXTURE_CUBE_MAP_FACE face,
                              bool flip) override;
  void draw2DRectangle(const strova::core::rect<int>& destination, const strova::core::rect<int>& source,
                       const strova::video::SColor* colours, const strova::core::rect<int>* clip) override;
  void draw2DLine(const strova::core::position2d<int>& from, const strova::core::position2d<int>& to,
                  strova::video::SColor colour) override;

  // The frame, written as lines while a line sink is set.
  bool beginScene() override;
  bool endScene() override;
  bool beginScene2D() override;
  bool endScene2D() override;
  void setOption(unsigned int bits, bool on) override;
  void setClearColor(strova::video::SColor colour) override;
  void clearBuffers(int flags) override;
  void removeUnused() override;
  bool ReinitDriver() override;
  void resetTexturesLoader() override;
  bool reloadTexturesData() override;
  bool swapBuffers(int flags) override;

  // The recording flags changed after construction (a hub's driver that should record
  // its draws as well).
  void setRecordingFlags(uint32_t flags) { m_flags = flags; }
  // The state the code under test reads, set directly.
  void setCapabilities(uint32_t bits) { Capabilities = bits; }
  // The bits that say which managers the driver created stay as they are.
  void setInternalFlags(uint32_t bits);
  // The test's manager stands in for the driver's own while set (null puts the own one
  // back); the driver never deletes the test's.
  void setGlobalParameterManager(strova::video::CGlobalMaterialParameterManager* manager);
  void setCurrent(strova::video::CMaterial* material, uint8_t technique) {
    CurrentMaterial = material;
    CurrentTechnique = technique;
  }
  void setLastCommitted(strova::video::CMaterial* material, uint8_t technique) {
    LastCommittedMaterial = material;
    LastCommittedTechnique = technique;
  }

  // The recording driver made last (null once it is gone).
  static CRecordingVideoDriver* Last() { return s_last; }
  // Where every recording driver writes its frame calls as lines (null: nowhere).
  static void setLineSink(std::vector<std::string>* lines) { s_lines = lines; }
  static std::vector<std::string>* getLineSink() { return s_lines; }

  // The record.
  std::vector<strova::core::rect<int>> viewports;
  std::vector<SRelease> releases;
  std::vector<strova::video::IShader*> destroyedShaders;
  std::vector<unsigned int> createdBufferSizes;
  std::vector<strova::video::ITexture*> forceCommitted;
  std::vector<SDraw> draws;
  std::vector<SRectangle> rectangles;
  std::vector<SLine> lines;
  strova::core::position2d<int> capturedAt;
  strova::core::rect<int> capturedSource;
  int captures = 0;

  // The test's stand-ins when recording only.
  strova::video::IShaderManager* shaderManager = nullptr;
  strova::video::IRenderTarget* currentTarget = nullptr;
  strova::io::IFileSystem* fileSystem = nullptr;
  // With ERF_SCRIPTED_RELOAD: frames in which reloadTexturesData still reports textures.
  int texturesLeft = 0;

 private:
  bool has(uint32_t flag) const { return (m_flags & flag) != 0; }
  void add(const std::string& line) {
    if (s_lines) s_lines->push_back(line);
  }

  uint32_t m_flags;
  strova::video::CGlobalMaterialParameterManager* m_ownManager = nullptr;
  static inline std::vector<std::string>* s_lines = nullptr;
  static inline CRecordingVideoDriver* s_last = nullptr;
};

}  // namespace kestrtest
