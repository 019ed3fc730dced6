// The OpenGL driver's state cache, resources and frame operations.
//
// Every state change goes through the cache: compare with the cached value, flush the
// pending batch when different, call OpenGL, store. A setter called with the cached value
// costs no OpenGL call and no flush. Buffers and textures keep a client copy and make
// their OpenGL object at the first bind; data changed meanwhile is uploaded at the next
// bind or draw.
//
//   driver->setBlendFunc(EBF_SRC_ALPHA, EBF_ONE_MINUS_SRC_ALPHA);   // cached
//   buffer = driver->createBuffer(EBT_VERTEX, EBU_STATIC, size, data, true);
//   texture = driver->createTexture("name", desc);   // format checks, no OpenGL yet
//   driver->setTexture(0, texture, ETT_2D);          // creates and uploads on first use
//   driver->clearBuffers(1 | 2);
//   driver->resetStateCache();                       // OpenGL was touched behind our back
//
// TDerived is the shader layer on top (CProgrammableGLDriver); TFunctions the table of
// OpenGL entry points. Not here: shader programs and parameter upload (the shader layer),
// the start-up checks (COpenGLES2Driver). Render thread only.
#pragma once

#include <map>
#include <set>

#include "video/gles2/CCommonGLDriverBase.h"
#include "video/gles2/CRenderTargetBase.h"
#include "video/gles2/GLFunctionPointerSet.h"
#include "video/driver/SDriverRenderState.h"
#include "video/material/SRenderState.h"

namespace strova {
namespace video {

class CImage;
class CMaterial;
class CMaterialRenderer;

template <class TDerived, class TFunctions>
class CCommonGLDriver : public CCommonGLDriverBase {
 public:
  typedef TFunctions FunctionPointerSet;

  class CBuffer : public CBufferBase {
   public:
    CBuffer(CCommonGLDriver* driver, E_BUFFER_TYPE type, E_BUFFER_USAGE usage, unsigned int size, void* data,
            bool ownData);
    ~CBuffer() override;
    // Uploads pending data (the whole store) through the cache's binding.
    void update();
    // Creates the OpenGL object at the first bind (the draw path's entry).
    bool bind(bool discard) { return bindImpl(discard); }
    // The creation-failed flag.
    bool hasCreationFailed() const { return (getFlags() & EF_IMPLEMENTATION) != 0; }

   protected:
    bool bindImpl(bool discard) override;
    void unbindImpl() override;
    void* mapImpl(unsigned int access) const override;
    void unmapImpl() const override;
    boost::intrusive_ptr<IBuffer> cloneImpl() const override;

   private:
    CCommonGLDriver* driver() const { return static_cast<CCommonGLDriver*>(m_glDriver); }
    unsigned int target() const;
    // glBufferData of the whole store; on an OpenGL error the buffer becomes a memory buffer.
    bool specify();
    void becomeMemoryBuffer();
  };

  class CTexture : public CTextureBase {
   public:
    CTexture(const char* name, CCommonGLDriver* driver, const STextureDesc& desc);
    ~CTexture() override;
    void updateParameters();
    void updateData(bool full);
    // Deletes the OpenGL object; the next bind makes a new one and uploads everything from
    // the client copy (context loss).
    void dropObject() { unbindImpl(); }
    unsigned int getTarget() const;

   protected:
    bool bindImpl(bool discard) override;
    void unbindImpl() override;
    void generateMipmapsImpl() override;

   private:
    CCommonGLDriver* driver() const { return static_cast<CCommonGLDriver*>(getDriver()); }
    void bindOnLastUnit();
  };

  class CRenderBuffer : public CRenderBufferBase {
   public:
    CRenderBuffer(CCommonGLDriver* driver, E_PIXEL_FORMAT format, const core::dimension2d<int>& size);
    ~CRenderBuffer() override;
    void unbind() override;
    // The OpenGL render buffer of the description, made when missing.
    uint32_t ensureName();
  };

  // The screen: binds its framebuffer name and viewport; leaving a texture target undoes
  // the render-to-texture flip.
  class CFramebuffer : public CFramebufferBase {
   public:
    CFramebuffer(CCommonGLDriver* driver, const core::dimension2d<int>& size) : CFramebufferBase(driver, size) {}
    bool bind() override;
  };

  // An off-screen target: a framebuffer object built from the attachments at the first
  // bind after a change; without framebuffer objects the back buffer, copied into the
  // colour texture when the target is unbound.
  class CRenderTarget : public CRenderTargetBase {
   public:
    explicit CRenderTarget(CCommonGLDriver* driver);
    ~CRenderTarget() override;
    bool bind() override;
    void unbind() override;

   private:
    CCommonGLDriver* driver() const { return static_cast<CCommonGLDriver*>(m_driver); }
    void build();
    void compileAttachment(unsigned int point, const SAttachment& attachment);
  };

  CCommonGLDriver(IDevice* device, IShaderManager* shaderManager);
  ~CCommonGLDriver() override;

  const TFunctions& gl() const { return GL; }

  bool beginScene() override;
  bool endScene() override;
  bool beginScene2D() override;
  bool endScene2D() override;
  void draw2DRectangle(const core::rect<int>& destination, const core::rect<int>& source, const SColor* colours,
                       const core::rect<int>* clip) override;

  bool ReinitDriver() override;
  bool reloadTexturesData() override;
  void reloadShaders() override;
  void resetTexturesLoader() override;
  void registerBufferMap(unsigned int name, unsigned int target, unsigned int usage, unsigned int size,
                         const void* data) override;
  void ReloadbufferMap() override;
  void unregisterBufferMap(unsigned int name) override;
  void clearBufferMap() override;
  std::size_t getBufferMapSize() const { return BufferMap.size(); }

  unsigned int getMaximalPrimitiveCount() const override { return 65535; }
  boost::intrusive_ptr<IBuffer> createBuffer(E_BUFFER_TYPE type, E_BUFFER_USAGE usage, unsigned int size, void* data,
                                             bool ownData) override;
  boost::intrusive_ptr<IRenderBuffer> createRenderBuffer(const core::dimension2d<int>& size,
                                                         E_PIXEL_FORMAT format) override;
  boost::intrusive_ptr<IRenderTarget> createRenderTarget(const boost::intrusive_ptr<ITexture>& texture,
                                                         unsigned int mipLevel) override;
  // An empty off-screen target to build from attachments.
  boost::intrusive_ptr<IMultipleRenderTarget> createMultipleRenderTarget() override;
  // The current render target as an R8G8B8 image, top row first; the screen in the
  // device's own layout whatever the orientation. Null when no image can be had.
  boost::intrusive_ptr<CImage> createScreenShot() override;
  bool captureFramebufferImpl(const boost::intrusive_ptr<ITexture>&, const core::position2d<int>&,
                              const core::rect<int>&, unsigned char, E_TEXTURE_CUBE_MAP_FACE, bool) override {
    return false;
  }
  bool swapBuffers(int flags) override;
  void clearBuffers(int flags) override;

  void setBlendEnable(bool on) override;
  void setBlendColor(SColor colour) override;
  void setBlendEquation(E_BLEND_EQUATION equation) override;
  void setBlendFunc(E_BLEND_FACTOR source, E_BLEND_FACTOR destination) override;
  void setColorMask(bool red, bool green, bool blue, bool alpha) override;
  void setClearColor(SColor colour) override;
  void setCullFaceEnable(bool on) override;
  void setCullFace(E_FACE_SIDE side) override;
  void setFrontFace(E_FACE_WINDING winding) override;
  void setDepthTestEnable(bool on) override;
  void setDepthFunc(E_COMPARE_FUNC func) override;
  void setDepthMask(bool on) override;
  void setClearDepth(float depth) override;
  void setDepthRange(float nearValue, float farValue) override;
  void setDitherEnable(bool on) override;
  void setLineWidth(float width) override;
  void setPointSize(float size) override;
  void setPolygonModeFront(E_POLYGON_MODE mode) override;
  void setPolygonModeBack(E_POLYGON_MODE mode) override;
  void setPolygonOffsetFillEnable(bool on) override;
  void setPolygonOffsetLineEnable(bool) override {}
  void setPolygonOffsetPointEnable(bool) override {}
  void setPolygonOffset(float factor, float units) override;
  void setSampleAlphaToCoverageEnable(bool on) override;
  void setSampleCoverageEnable(bool on) override;
  void setSampleCoverageInvert(bool on) override;
  void setSampleCoverageValue(float value) override;
  void setScissorEnable(bool on) override;
  void setScissor(const core::rect<int>& area) override;
  void setStencilTestEnable(bool on) override;
  void setStencilFunc(E_COMPARE_FUNC func) override;
  void setStencilFuncRef(unsigned char ref) override;
  void setStencilFuncMask(unsigned char mask) override;
  void setStencilOpFail(E_STENCIL_OP op) override;
  void setStencilOpZFail(E_STENCIL_OP op) override;
  void setStencilOpZPass(E_STENCIL_OP op) override;
  void setStencilMask(unsigned char mask) override;
  void setClearStencil(unsigned char value) override;

  void setRenderState(const detail::driver::SRenderState& state) override;
  void setViewportImpl(const core::rect<int>& viewport) override;
  boost::intrusive_ptr<ITexture> createTextureImpl(const char* name, const STextureDesc& desc) override;
  void commitCurrentMaterial() override;
  void commitMaterialRenderer(CMaterialRenderer* renderer) override;

  // False when the unit is not below the texture unit count.
  bool setTexture(unsigned int unit, ITexture* texture, E_TEXTURE_TYPE type);
  // Brings OpenGL to a render pass's block, each item only when it differs; no flush.
  void applyRenderPassState(const detail::renderpass::SRenderState& state);
  // Issues every cached state to OpenGL without comparing.
  void restoreRenderState();
  // The cache back to a new context's values, issued to OpenGL, bindings emptied, the last
  // committed material forgotten.
  void resetStateCache() override;

  // Cache-checked bindings used by the resources.
  __attribute__((hot)) void bindBuffer(E_BUFFER_TYPE type, uint32_t name);
  void setActiveTexture(unsigned int unit);
  void setUnpackAlignment(unsigned int alignment);
  // Forgets a texture on every unit of every type (no OpenGL call).
  void forgetTexture(const ITexture* texture);
  void addRenderBuffer(IRenderBuffer* buffer) { RenderBuffers.push_back(buffer); }
  void removeRenderBuffer(IRenderBuffer* buffer);
  std::size_t getRenderBufferCount() const { return RenderBuffers.size(); }

  // The start-up sequence: versions, extensions, limits, capabilities, format table,
  // screen framebuffer, the cache issued to OpenGL. False when OpenGL is too old.
  bool genericDriverInit(const core::dimension2d<int>& screenSize, bool unused);

 protected:
  // First bind of a texture without its OpenGL object, leaving it bound on the unit asked for.
  void bindNewTexture(unsigned int unit, CTexture* texture, E_TEXTURE_TYPE type);
  // The setter's OpenGL calls, counted as state changes.
  void enableCap(unsigned int cap, bool on);
  void issueBlendColor(SColor colour);
  void issueClearColor(SColor colour);
  void issueStencilFunc();
  void issueStencilOp();
  void issueScissor(const core::rect<int>& area);
  uint32_t currentAreaKey() const;
  static const uint32_t OffscreenAreaKey = EOO_COUNT;
  void applyDriverRenderState(const detail::driver::SRenderState& state);
  void fillFormatTable();
  // The target's pixels from (0, 0) as an image.
  boost::intrusive_ptr<CImage> readPixels(const core::dimension2d<int>& size);

  TDerived* derived() { return static_cast<TDerived*>(this); }

  const TFunctions& GL;

  struct SBufferCopy {
    unsigned int Target;
    unsigned int Usage;
    unsigned int Size;
    unsigned char* Data;
  };
  std::map<unsigned int, SBufferCopy> BufferMap;
  // Where reloadTexturesData is in the texture manager's name index.
  struct STextureReloadCursor {
    uint32_t Count = 0;         // textures handled since resetTexturesLoader
    uint32_t TextureCount = 0;  // the manager's texture count at the reset
    uint32_t Position = 0;      // the entry handled next, in name order
  } TextureReload;
  // The OpenGL names that this driver's objects of one kind hold. After a lost context the
  // objects not re-created yet still hold their dead names, which the fresh context hands
  // out again: a new object taking one would lose it when the old holder deletes the name
  // (the texture reload, a render target or render buffer going away), or a buffer made
  // before ReinitDriver would share its name, and its record, with an old one.
  struct SHeldNames {
    std::multiset<uint32_t> Names;
    // A name from gen that no object holds. A held name gen gives stays generated, kept
    // for its holder (whose delete frees it), and another one is asked for.
    template <class TGenerate>
    uint32_t generate(TGenerate gen) {
      uint32_t name = 0;
      gen(&name);
      while (name && Names.count(name) != 0) gen(&name);
      if (name) Names.insert(name);
      return name;
    }
    void release(uint32_t name) {
      auto held = Names.find(name);
      if (held != Names.end()) Names.erase(held);
    }
  };
  SHeldNames HeldBufferNames;
  SHeldNames HeldTextureNames;
  SHeldNames HeldFramebufferNames;
  SHeldNames HeldRenderbufferNames;
  int StencilBits;

  // The option 0x100 as it was when beginScene2D set it.
  bool BatchingBefore2D;
  core::CMatrix4<float> Saved3DMatrices[ETS_COUNT];
};

namespace detail {

// Applies pass `pass` of technique `technique` of the material's renderer, unless it is
// the single-pass technique applied last for the same renderer and unchanged since.
template <class TDriver>
void applyRenderStates(const CMaterial* material, uint8_t technique, uint8_t pass, TDriver* driver);

template <class TDriver>
void apply(const renderpass::SRenderState& state, TDriver* driver) {
  driver->applyRenderPassState(state);
}

}  // namespace detail

}  // namespace video
}  // namespace strova
