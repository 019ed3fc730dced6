// The video driver: the one object through which the program reaches the GPU.
//
// The base class owns the texture, material renderer, global parameter and shader
// managers, and implements what every driver shares: the draw entry, the dynamic lights
// with the fog and ambient parameters, the screen orientation, the render-target stack,
// the per-frame counters, the texture-creation checks, the process buffers and the helper
// geometry it draws itself. The implementation (the null driver, the OpenGL ES 2 driver,
// the scene graph's recording batch driver) supplies what touches the device.
//
//   driver->beginScene();                          // counters cleared, frame number + 1
//   driver->setMaterial(material, technique, &map);
//   driver->draw(streams, primitives, &binding, meshBuffer);   // -> drawImpl
//   driver->pushRenderTarget(target); ... driver->popRenderTarget();
//   driver->endScene();                            // frame registered with the counter
//
// Screen rectangles are engine rectangles (origin top left) in the logical orientation;
// the implementation converts them with screen2Device and fixUpProjectionMatrixOrientation.
// Frame statistics: getDrawCallCount, getPrimitiveCountDrawn, getTextureBindingCount, and
// getFrameStatistics (draw calls, state changes, redundant state calls, bytes uploaded)
// counted since beginScene or resetFrameStatistics.
//
//   driver->resetStateCache();   // the device state was touched behind the driver's back
//
// Not done here: anything that talks to OpenGL, shader compilation, texture decoding.
// Everything runs on the render thread; nothing is locked.
#pragma once

#include <boost/intrusive_ptr.hpp>
#include <cstdint>

#include "IReferenceCounted.h"
#include "core/CMatrix4.h"
#include "core/SAllocator.h"
#include "core/aabbox3d.h"
#include "core/dimension2d.h"
#include "core/position2d.h"
#include "core/rect.h"
#include "core/triangle3d.h"
#include "core/vector3d.h"
#include "video/driver/CFPSCounter.h"
#include "video/driver/SFrameStatistics.h"
#include "video/material/MaterialSortKeyEpoch.h"
#include "video/EBufferTypes.h"
#include "video/EPixelFormat.h"
#include "video/ERenderStates.h"
#include "video/ETextureTypes.h"
#include "video/ETransformationStates.h"
#include "video/IRenderTarget.h"
#include "video/SColor.h"

namespace strova {

class IDevice;

namespace io {
class IFileSystem;
}  // namespace io
namespace scene {
class CMeshBuffer;
class CAppendMeshBuffer;
}  // namespace scene

namespace video {

class IBuffer;
class IRenderBuffer;
class IMultipleRenderTarget;
class CImage;
class CVertexStreams;
class CVertexAttributeMap;
class CPrimitiveStream;
class CDriverBinding;
class IShader;
class IShaderManager;
class ITexture;
class CLight;
class CMaterial;
class CMaterialRenderer;
class CMaterialRendererManager;
class CTextureManager;
class CGlobalMaterialParameterManager;
class IBatchBaker;

namespace detail {
namespace driver {
struct SRenderState;
}  // namespace driver
}  // namespace detail

// 0: a scratch buffer from the driver's pool; 1: a buffer kept by a CDriverBinding.
enum E_PROCESS_BUFFER_TYPE { EPBT_SCRATCH = 0, EPBT_BINDING = 1 };

// Results of getProcessBuffer.
enum E_DRIVER_ALLOCATION_RESULT {
  EDAR_SUCCESS = 4,          // the streams point at a ready buffer
  EDAR_BAKED = 5,            // the streams point at baked batch data
  EDAR_NOTHING = 8,          // empty range or empty mask
  EDAR_OTHER_PARAMETERS = 9, // the binding holds a buffer made for other parameters
  EDAR_UNAVAILABLE = 16      // no buffer available
};

// One vertex of the textured helper set (24 bytes): texture coordinate, colour, position.
// The position is three floats, as the set declares it ("Float" x3), so that the values
// reach a shader attribute unchanged on every device.
struct S2DQuadVertex {
  float u, v;
  SColor colour;
  float x, y, z;
};
static_assert(sizeof(S2DQuadVertex) == 24, "the textured helper set's stride");

// Logical orientations: 0, 90, 180 and 270 degrees.
enum E_ORIENTATION { EOO_0 = 0, EOO_90, EOO_180, EOO_270, EOO_COUNT };
const char* const* getStringsInternal(E_ORIENTATION*);

class IVideoDriver : public IReferenceCounted {
 public:
  // Option bits (setOption).
  enum E_OPTION : uint32_t {
    EVDO_MIPMAPS = 0x10,
    EVDO_BATCHING = 0x100,
    EVDO_BATCH_KEEP_PENDING = 0x200,
    EVDO_FORCE_COMMIT_TEXTURES = 0x2000,
    EVDO_IMPLEMENTATION_40000 = 0x40000
  };
  // Capability bits; bit 6 + texture type tells that type is supported.
  enum E_CAPABILITY : uint32_t {
    EVDC_AUTOMATIC_MIPMAPS = 0x4,
    EVDC_NON_SQUARE_TEXTURES = 0x10,
    EVDC_NON_POWER_OF_TWO_TEXTURES = 0x20,
    EVDC_TEXTURE_2D = 0x40,
    EVDC_FORCE_COMMIT = 0x1000000
  };
  // Internal state flags.
  enum E_INTERNAL_FLAG : uint32_t {
    EVDIF_FRAMEBUFFER_SCREEN_CHANGED = 0x01,
    EVDIF_DRAWING = 0x02,
    EVDIF_PUSHING_RENDER_TARGET = 0x04,
    EVDIF_APPEND_LAYOUT_CHANGED = 0x08,
    EVDIF_OWNS_RENDERER_MANAGER = 0x10,
    EVDIF_OWNS_TEXTURE_AND_PARAMETER_MANAGERS = 0x20
  };

  // The screen framebuffer: the bottom of the render-target stack. Its drawn area lies at
  // Origin on the device surface; Border is the rest of the surface. All in the logical
  // orientation's axes.
  class IFramebuffer : public IRenderTarget {
   public:
    IFramebuffer(IVideoDriver* driver, const core::dimension2d<int>& size) : IRenderTarget(driver, size) {}
    core::position2d<int> Origin = core::position2d<int>(0, 0);
    core::dimension2d<int> Border;

    void setSize(const core::dimension2d<int>& size) { m_size = size; }
    void setStoredViewport(const core::rect<int>& viewport) { m_viewport = viewport; }
  };

  // Called by setMaterial while batching, with the requested material and the batch
  // material slot, which it may replace.
  class IMaterialHook {
   public:
    virtual ~IMaterialHook() {}
    virtual void operator()(const boost::intrusive_ptr<CMaterial>& material,
                            boost::intrusive_ptr<CMaterial>& batchMaterial) = 0;
  };

  // Handed to beginCompile by drivers that record; nothing here implements it.
  class ICompileData {
   public:
    virtual ~ICompileData() {}
    virtual void compile() = 0;
  };

  // The globals "DynamicLight0" up to "DynamicLight" and the dynamic light slot count
  // minus one are registered under this prefix.
  static const char* const DynamicLightParameterNamePrefix;

  // For each of the 30 vertex attributes the index of the stream that feeds it (0xff:
  // none): the attribute map of a batched draw that comes without one, refilled for every
  // such draw.
  static unsigned char DefaultAttribMap[30];

  // The active technique map: the renderer manager that owns the map's tables and the row
  // of one map (its group tables, by group id); a null row means that materials draw with
  // their own techniques. The driver's own manager and no row at construction.
  struct SActiveTechniqueMap {
    CMaterialRendererManager* Manager;
    const unsigned char* const* Row;
  };

  // The built-in renderer of the force-commit draw (an E_MATERIAL_TYPE value).
  static const unsigned int ForceCommitMaterialType = 16;

  // Managers that are null are created (and later deleted) by the driver; a null light
  // makes the driver allocate its own default light.
  IVideoDriver(IDevice* device, IShaderManager* shaderManager, CMaterialRendererManager* rendererManager,
               CTextureManager* textureManager, CGlobalMaterialParameterManager* parameterManager,
               const boost::intrusive_ptr<CLight>& defaultLight);
  ~IVideoDriver() override;
  IVideoDriver(const IVideoDriver&) = delete;
  IVideoDriver& operator=(const IVideoDriver&) = delete;

  // The dynamic light, scene ambient and fog parameters, once the context exists.
  void init(unsigned short deviceLightCount, unsigned short dynamicLightSlots, unsigned char value);

  virtual bool beginScene();
  virtual bool endScene();
  virtual bool beginScene2D() = 0;
  virtual bool endScene2D() = 0;

  virtual void draw3DLine(const core::vector3d<float>& start, const core::vector3d<float>& end, SColor colour);
  virtual void draw3DLines(const core::vector3d<float>* positions, const unsigned short* indices,
                           const SColor* colours, unsigned int vertexCount, unsigned int lineCount);
  virtual void draw3DTriangle(const core::triangle3d<float>& triangle, SColor colour);
  virtual void draw3DBox(const core::aabbox3d<float>& box, SColor colour);
  virtual void draw2DLine(const core::position2d<int>& start, const core::position2d<int>& end, SColor colour);
  virtual void draw2DLines(const core::position2d<int>* positions, const unsigned short* indices,
                           const SColor* colours, unsigned int vertexCount, unsigned int lineCount);
  // Colours upper left, lower left, lower right, upper right; the source in texels.
  virtual void draw2DRectangle(const core::rect<int>& destination, const core::rect<int>& source,
                               const SColor* colours, const core::rect<int>* clip) = 0;

  // Context loss and recovery.
  virtual bool ReinitDriver() = 0;
  virtual bool reloadTexturesData() = 0;
  virtual void reloadShaders() = 0;
  virtual void resetTexturesLoader() = 0;
  virtual void registerBufferMap(unsigned int, unsigned int, unsigned int, unsigned int, const void*) = 0;
  virtual void ReloadbufferMap() = 0;
  virtual void unregisterBufferMap(unsigned int) = 0;
  virtual void clearBufferMap() = 0;

  // Makes the material current for the next draws (map: the draw's attribute map, or null).
  __attribute__((hot)) void setMaterial(const boost::intrusive_ptr<CMaterial>& material, unsigned char technique,
                                        const boost::intrusive_ptr<CVertexAttributeMap>* map);
  // Draws nothing for an empty primitive stream; batches with option 0x100.
  __attribute__((hot)) virtual void draw(const boost::intrusive_ptr<const CVertexStreams>& streams,
                                         const CPrimitiveStream& primitives, CDriverBinding** binding,
                                         const scene::CMeshBuffer* meshBuffer);

  // 0 the null driver, 8 the OpenGL ES 2 driver.
  virtual uint32_t getDriverType() const = 0;
  virtual unsigned int getMaximalPrimitiveCount() const { return 0xffffffffu; }
  virtual bool checkDriverReset() { return false; }
  virtual E_PIXEL_FORMAT getColorFormat() const = 0;
  virtual void setTransform(E_TRANSFORMATION_STATE state, const core::CMatrix4<float>& matrix) = 0;
  virtual const core::CMatrix4<float>& getTransform(E_TRANSFORMATION_STATE state) const = 0;
  virtual void restoreShadowState() = 0;
  // The device state was changed behind the driver's back: every cached value, the last
  // committed material and the current shader are forgotten, so the next draw sets what it
  // needs again. Implementations put the device back to their defaults and call this.
  virtual void resetStateCache();
  virtual boost::intrusive_ptr<IBuffer> createBuffer(E_BUFFER_TYPE type, E_BUFFER_USAGE usage, unsigned int size,
                                                     void* data, bool ownData) = 0;
  virtual void setMaxTextureSize(const core::dimension2d<int>& size) { MaxTextureSize = size; }
  virtual boost::intrusive_ptr<IRenderTarget> createRenderTarget(const boost::intrusive_ptr<ITexture>& texture,
                                                                 unsigned int flags) = 0;
  // Off-screen drawing and read-back; the null driver makes none of them.
  virtual boost::intrusive_ptr<IRenderBuffer> createRenderBuffer(const core::dimension2d<int>& size,
                                                                 E_PIXEL_FORMAT format);
  virtual boost::intrusive_ptr<IMultipleRenderTarget> createMultipleRenderTarget();
  // The current render target as an image, top row first.
  virtual boost::intrusive_ptr<CImage> createScreenShot();

  virtual void pushRenderTarget(const boost::intrusive_ptr<IRenderTarget>& target);
  virtual boost::intrusive_ptr<IRenderTarget> popRenderTarget();
  virtual void onResize(const core::dimension2d<int>& deviceSize);

  virtual bool captureFramebufferImpl(const boost::intrusive_ptr<ITexture>& texture,
                                      const core::position2d<int>& position, const core::rect<int>& source,
                                      unsigned char mipLevel, E_TEXTURE_CUBE_MAP_FACE face, bool flag) = 0;

  virtual void setOption(unsigned int bits, bool on);
  virtual bool swapBuffers(int flags) = 0;
  virtual void clearBuffers(int flags) = 0;
  virtual void removeUnused();

  // The device state cache: a getter and a setter per state.
  virtual bool getBlendEnable() const = 0;
  virtual void setBlendEnable(bool on) = 0;
  virtual SColor getBlendColor() const = 0;
  virtual void setBlendColor(SColor colour) = 0;
  virtual E_BLEND_EQUATION getBlendEquation() const = 0;
  virtual void setBlendEquation(E_BLEND_EQUATION equation) = 0;
  virtual void getBlendFunc(E_BLEND_FACTOR& source, E_BLEND_FACTOR& destination) const = 0;
  virtual void setBlendFunc(E_BLEND_FACTOR source, E_BLEND_FACTOR destination) = 0;
  virtual void getColorMask(bool& red, bool& green, bool& blue, bool& alpha) const = 0;
  virtual void setColorMask(bool red, bool green, bool blue, bool alpha) = 0;
  virtual SColor getClearColor() const = 0;
  virtual void setClearColor(SColor colour) = 0;
  virtual bool getCullFaceEnable() const = 0;
  virtual void setCullFaceEnable(bool on) = 0;
  virtual E_FACE_SIDE getCullFace() const = 0;
  virtual void setCullFace(E_FACE_SIDE side) = 0;
  virtual E_FACE_WINDING getFrontFace() const = 0;
  virtual void setFrontFace(E_FACE_WINDING winding) = 0;
  virtual bool getDepthTestEnable() const = 0;
  virtual void setDepthTestEnable(bool on) = 0;
  virtual E_COMPARE_FUNC getDepthFunc() const = 0;
  virtual void setDepthFunc(E_COMPARE_FUNC func) = 0;
  virtual bool getDepthMask() const = 0;
  virtual void setDepthMask(bool on) = 0;
  virtual float getClearDepth() const = 0;
  virtual void setClearDepth(float depth) = 0;
  virtual void getDepthRange(float& nearValue, float& farValue) const = 0;
  virtual void setDepthRange(float nearValue, float farValue) = 0;
  virtual bool getDitherEnable() const = 0;
  virtual void setDitherEnable(bool on) = 0;
  virtual float getLineWidth() const = 0;
  virtual void setLineWidth(float width) = 0;
  virtual float getPointSize() const = 0;
  virtual void setPointSize(float size) = 0;
  virtual E_POLYGON_MODE getPolygonModeFront() const = 0;
  virtual void setPolygonModeFront(E_POLYGON_MODE mode) = 0;
  virtual E_POLYGON_MODE getPolygonModeBack() const = 0;
  virtual void setPolygonModeBack(E_POLYGON_MODE mode) = 0;
  virtual bool getPolygonOffsetFillEnable() const = 0;
  virtual void setPolygonOffsetFillEnable(bool on) = 0;
  virtual bool getPolygonOffsetLineEnable() const = 0;
  virtual void setPolygonOffsetLineEnable(bool on) = 0;
  virtual bool getPolygonOffsetPointEnable() const = 0;
  virtual void setPolygonOffsetPointEnable(bool on) = 0;
  virtual void getPolygonOffset(float& factor, float& units) const = 0;
  virtual void setPolygonOffset(float factor, float units) = 0;
  virtual bool getSampleAlphaToCoverageEnable() const = 0;
  virtual void setSampleAlphaToCoverageEnable(bool on) = 0;
  virtual bool getSampleCoverageEnable() const = 0;
  virtual void setSampleCoverageEnable(bool on) = 0;
  virtual bool getSampleCoverageInvert() const = 0;
  virtual void setSampleCoverageInvert(bool on) = 0;
  virtual float getSampleCoverageValue() const = 0;
  virtual void setSampleCoverageValue(float value) = 0;
  virtual bool getScissorEnable() const = 0;
  virtual void setScissorEnable(bool on) = 0;
  virtual const core::rect<int>& getScissor() const = 0;
  virtual void setScissor(const core::rect<int>& area) = 0;
  virtual bool getStencilTestEnable() const = 0;
  virtual void setStencilTestEnable(bool on) = 0;
  virtual E_COMPARE_FUNC getStencilFunc() const = 0;
  virtual void setStencilFunc(E_COMPARE_FUNC func) = 0;
  virtual unsigned char getStencilFuncRef(bool* unused) const = 0;
  virtual void setStencilFuncRef(unsigned char ref) = 0;
  virtual unsigned char getStencilFuncMask(bool* unused) const = 0;
  virtual void setStencilFuncMask(unsigned char mask) = 0;
  virtual E_STENCIL_OP getStencilOpFail() const = 0;
  virtual void setStencilOpFail(E_STENCIL_OP op) = 0;
  virtual E_STENCIL_OP getStencilOpZFail() const = 0;
  virtual void setStencilOpZFail(E_STENCIL_OP op) = 0;
  virtual E_STENCIL_OP getStencilOpZPass() const = 0;
  virtual void setStencilOpZPass(E_STENCIL_OP op) = 0;
  virtual unsigned char getStencilMask(bool* unused) const = 0;
  virtual void setStencilMask(unsigned char mask) = 0;
  virtual unsigned char getClearStencil(bool* unused) const = 0;
  virtual void setClearStencil(unsigned char value) = 0;

  virtual void getRenderState(detail::driver::SRenderState& state) const = 0;
  virtual void setRenderState(const detail::driver::SRenderState& state) = 0;
  virtual void setViewportImpl(const core::rect<int>& viewport) = 0;
  virtual unsigned int getMaxUserClipPlanes() const = 0;

  // Process buffers (memory from the process-buffer heap for type 0).
  virtual E_DRIVER_ALLOCATION_RESULT getProcessBuffer(E_PROCESS_BUFFER_TYPE type, unsigned int first,
                                                      unsigned int last, unsigned int mask,
                                                      const boost::intrusive_ptr<CVertexStreams>& streams,
                                                      CDriverBinding** binding, bool keep);
  virtual void releaseProcessBuffer(E_PROCESS_BUFFER_TYPE type, const boost::intrusive_ptr<CVertexStreams>& streams,
                                    unsigned int first, unsigned int mask, CDriverBinding* binding);
  virtual CDriverBinding* createBinding();
  // Draws the pending batch.
  virtual bool flush();
  bool drawPendingBatch();
  bool appendBatch(const boost::intrusive_ptr<const CVertexStreams>& streams, const CPrimitiveStream& primitives,
                   CDriverBinding** binding);
  void resetBatchMaterial(const boost::intrusive_ptr<CMaterial>& material, unsigned char technique);
  void setMaterialHook(IMaterialHook* hook) { MaterialHook = hook; }
  const boost::intrusive_ptr<CMaterial>& getBatchMaterial() const { return BatchMaterial; }
  const boost::intrusive_ptr<IBatchBaker>& getBatchBaker() const { return BatchBaker; }
  scene::CAppendMeshBuffer* getCurrentAppendBuffer() const { return CurrentAppendBuffer; }
  std::size_t getAppendBufferCount() const { return AppendBuffers.size(); }
  const CMaterial* getKeptMaterialCopy() const { return KeptMaterialCopy; }
  // Drops the batching state kept between draws: the batch baker, the batch material and
  // the copy of the material batched last.
  virtual void releaseBatchCache();

  virtual bool drawImpl(const boost::intrusive_ptr<const CVertexStreams>& streams, const CPrimitiveStream& primitives,
                        CDriverBinding** binding) = 0;
  virtual boost::intrusive_ptr<ITexture> createTextureImpl(const char* name, const STextureDesc& desc) = 0;
  virtual void commitCurrentMaterial() = 0;
  virtual void commitMaterialRenderer(CMaterialRenderer* renderer) = 0;

  // Forget a material or shader that is being destroyed.
  virtual void onMaterialDestroyed(CMaterial* material);
  virtual void onShaderDestroyed(IShader* shader);

  // Uploads the texture at once through the force-commit draw; nothing unless option
  // 0x2000 is on.
  virtual void forceCommitTexture(const boost::intrusive_ptr<ITexture>& texture);

  // Frame statistics.
  int getFPS() const { return FPSCounter.getFPS(); }
  unsigned int getDrawCallCount() const { return FPSCounter.getDrawCalls(); }
  unsigned int getDrawCall2DCount() const { return FPSCounter.getDrawCalls2D(); }
  unsigned int getTextureBindingCount() const { return FPSCounter.getTextureBindings(); }
  // 0 the last period's frame, 1 the average, anything else the total.
  unsigned int getPrimitiveCountDrawn(unsigned int mode) const;
  bool checkPrimitiveCount(unsigned int count) const;
  const SFrameStatistics& getFrameStatistics() const { return Statistics; }
  void resetFrameStatistics() { Statistics = SFrameStatistics(); }

  // The checks of the texture type, size and block size, then createTextureImpl.
  boost::intrusive_ptr<ITexture> createTexture(const char* name, const STextureDesc& desc);
  bool captureFramebuffer(const boost::intrusive_ptr<ITexture>& texture, const core::position2d<int>& position,
                          const core::rect<int>& source, unsigned char mipLevel, E_TEXTURE_CUBE_MAP_FACE face,
                          bool flag);
  CDriverBinding* ensureBinding(CDriverBinding** slot);
  // Every render buffer the driver made lets go of its device object; their descriptions
  // stay, so the next bind of a target makes them again.
  void clearRenderBuffers();

  // Dynamic lights.
  // Null for a slot at or beyond the number in use.
  boost::intrusive_ptr<CLight> getDynamicLight(unsigned short index) const;
  void addDynamicLight(const boost::intrusive_ptr<CLight>& light);
  void deleteAllDynamicLights();
  void resetDefaultDynamicLight();
  unsigned short getDynamicLightCount() const { return DynamicLightsInUse; }
  unsigned short getDynamicLightSlotCount() const { return DynamicLightSlots; }
  unsigned short getDeviceLightCount() const { return DeviceLightCount; }
  const boost::intrusive_ptr<CLight>& getDefaultLight() const { return DefaultLight; }
  uint16_t getFogColorParameterId(unsigned int set) const { return set < 4 ? FogColorIds[set] : 0xffff; }
  uint16_t getSceneAmbientLightParameterId() const { return SceneAmbientLightId; }
  const SActiveTechniqueMap& getActiveTechniqueMap() const { return ActiveTechniqueMap; }
  void setActiveTechniqueMap(CMaterialRendererManager* manager, const unsigned char* const* row) {
    ActiveTechniqueMap.Manager = manager;
    ActiveTechniqueMap.Row = row;
    detail::invalidateMaterialSortKeys();
  }

  // Orientation.
  void setOrientation(E_ORIENTATION orientation);
  E_ORIENTATION getOrientation() const { return Orientation; }
  void screen2DevicePos(int& x, int& y) const;
  void screen2DevicePos(float& x, float& y) const;
  void device2ScreenPos(int& x, int& y) const;
  void device2ScreenPos(float& x, float& y) const;
  void screen2Device(core::rect<int>& r) const;
  void screen2Device(core::rect<float>& r) const;
  void device2Screen(core::rect<int>& r) const;
  void device2Screen(core::rect<float>& r) const;
  void fixUpProjectionMatrixOrientation(core::CMatrix4<float>& m) const;
  void setFramebufferScreen(const core::rect<int>& area);
  core::dimension2d<int> setFramebufferScreenInternal(const core::rect<int>& area);

  // Render targets: the screen framebuffer at the bottom, the current target on top.
  virtual IRenderTarget* getCurrentRenderTarget() const {
    return RenderTargets.empty() ? nullptr : RenderTargets.back().get();
  }
  IFramebuffer* getFramebufferScreen() const {
    return RenderTargets.empty() ? nullptr : static_cast<IFramebuffer*>(RenderTargets.front().get());
  }
  std::size_t getRenderTargetCount() const { return RenderTargets.size(); }

  // The helper geometry (after the context exists) and its release (context loss, teardown).
  void initImplementationDependentData();
  void clearImplementationDependentData();
  void drawFullScreenQuad(const SColor colours[4]);
  // The four vertices of a 2D quad as one triangle strip: right-bottom, right-top,
  // left-bottom, left-top, each destination corner with the same texture corner; colours
  // upper left, lower left, lower right, upper right.
  static void fill2DQuad(S2DQuadVertex vertices[4], const core::rect<int>& destination,
                         const core::rect<float>& texture, const SColor colours[4]);
  // The textured helper set (position, one texture coordinate set, colour) over the
  // helper vertex buffer; the 2D quads of the implementation draw through it.
  const boost::intrusive_ptr<CVertexStreams>& getTexturedStreams() const { return TexturedStreams; }
  const boost::intrusive_ptr<IBuffer>& getHelperVertexBuffer() const { return HelperVertexBuffer; }
  // Clips a screen rectangle with its texture rectangle and corner colours (upper left,
  // lower left, lower right, upper right); false when nothing is left.
  static bool clip(core::rect<int>& destination, core::rect<float>& source, const core::rect<int>& clipRect,
                   SColor* colours);

  IDevice* getDevice() const { return Device; }
  virtual io::IFileSystem* getFileSystem() const;
  virtual IShaderManager* getShaderManager() const { return ShaderManager; }
  CMaterialRendererManager* getMaterialRendererManager() const { return RendererManager; }
  CTextureManager* getTextureManager() const { return TextureManager; }
  CGlobalMaterialParameterManager* getGlobalMaterialParameterManager() const { return GlobalParameterManager; }

  uint32_t getOptions() const { return Options; }
  uint32_t getCapabilities() const { return Capabilities; }
  uint32_t getInternalFlags() const { return InternalFlags; }
  uint32_t getFrameNumber() const { return FrameNumber; }
  int getBatchVertexLimit() const { return BatchVertexLimit; }
  const core::dimension2d<int>& getMaxTextureSize() const { return MaxTextureSize; }
  const core::stringw& getRendererText() const { return RendererText; }
  const core::stringc& getVendorText() const { return VendorText; }
  unsigned char getInitValue() const { return InitValue; }

  CMaterial* getCurrentMaterial() const { return CurrentMaterial; }
  uint8_t getCurrentTechnique() const { return CurrentTechnique; }
  CMaterial* getLastCommittedMaterial() const { return LastCommittedMaterial; }
  uint8_t getLastCommittedTechnique() const { return LastCommittedTechnique; }
  const boost::intrusive_ptr<CVertexAttributeMap>* getCurrentVertexAttributeMap() const {
    return CurrentVertexAttributeMap;
  }
  IShader* getCurrentShader() const { return CurrentShader; }

  // Per-frame counters that the implementation raises while it draws.
  unsigned int PrimitivesDrawn;
  unsigned int DrawCalls;
  unsigned int DrawCalls2D;
  unsigned int TextureBindings;

 protected:
  core::stringw RendererText;
  core::stringc VendorText;
  uint16_t FirstDynamicLightId;
  uint16_t DynamicLightsInUse;
  uint16_t DynamicLightSlots;
  uint16_t DeviceLightCount;
  boost::intrusive_ptr<CLight> DefaultLight;
  core::dimension2d<int> MaxTextureSize;
  int BatchVertexLimit;  // signed: compared with vertex counts that may be computed negative
  uint32_t FrameNumber;
  CFPSCounter FPSCounter;
  uint32_t Options;
  uint32_t Capabilities;
  SFrameStatistics Statistics;

  // Helper geometry.
  boost::intrusive_ptr<CVertexStreams> QuadAndLineStreams;  // colour then position, 16 bytes
  boost::intrusive_ptr<CVertexStreams> LineListStreams;     // positions and colours apart
  boost::intrusive_ptr<CVertexStreams> TexturedStreams;     // u, v, colour, x, y, z: 24 bytes
  boost::intrusive_ptr<IBuffer> HelperVertexBuffer;
  boost::intrusive_ptr<IBuffer> HelperColorBuffer;
  boost::intrusive_ptr<IBuffer> HelperIndexBuffer;
  core::vector<boost::intrusive_ptr<IBuffer>> ProcessBuffers;

  core::vector<boost::intrusive_ptr<IRenderTarget>> RenderTargets;
  IDevice* Device;
  IShaderManager* ShaderManager;
  CMaterialRendererManager* RendererManager;
  CTextureManager* TextureManager;
  CGlobalMaterialParameterManager* GlobalParameterManager;

  const boost::intrusive_ptr<CVertexAttributeMap>* CurrentVertexAttributeMap;
  CMaterial* CurrentMaterial;
  uint8_t CurrentTechnique;
  CMaterial* LastCommittedMaterial;
  uint8_t LastCommittedTechnique;
  IShader* CurrentShader;

  uint16_t FogColorIds[4];
  unsigned char InitValue;
  uint16_t SceneAmbientLightId;
  SActiveTechniqueMap ActiveTechniqueMap;
  uint32_t InternalFlags;
  E_ORIENTATION Orientation;

  boost::intrusive_ptr<CVertexStreams> ForceCommitStreams;
  boost::intrusive_ptr<CVertexAttributeMap> ForceCommitMaps[4];
  // Not counted: a render buffer leaves the list in its destructor.
  core::vector<IRenderBuffer*> RenderBuffers;

  // Dynamic batching.
  IMaterialHook* MaterialHook;
  core::vector<boost::intrusive_ptr<scene::CAppendMeshBuffer>> AppendBuffers;
  uint32_t AppendRingIndex;
  scene::CAppendMeshBuffer* CurrentAppendBuffer;
  boost::intrusive_ptr<CMaterial> BatchMaterial;
  boost::intrusive_ptr<IBatchBaker> BatchBaker;
  CMaterial* KeptMaterialCopy;  // in the process-buffer heap
  const CMaterial* KeptMaterialOrigin;
  uint8_t KeptMaterialTechnique;

 private:
  bool OwnsRendererManager;
  bool OwnsTextureManager;
  bool OwnsParameterManager;

  void lookUpGlobalParameterIds();
  // The material commit shared by setMaterial, appendBatch and forceCommitTexture.
  __attribute__((hot)) void commitMaterial(CMaterial* material, unsigned char technique,
                                           const boost::intrusive_ptr<CVertexAttributeMap>* map);
  // setMaterial with option 0x100, or with a baker left from it: the batch baker and
  // material for the requested one, out of line so that a draw without batching keeps
  // setMaterial to two checks and a jump.
  __attribute__((noinline)) void setMaterialBatching(const boost::intrusive_ptr<CMaterial>& material,
                                                     unsigned char technique,
                                                     const boost::intrusive_ptr<CVertexAttributeMap>* map);
  void releaseKeptMaterialCopy();
  void reconfigureAppendBufferIfLayoutChanged();
  // Draws the pending batch unless option EVDO_BATCH_KEEP_PENDING keeps it, then gives the
  // baker a changed append layout.
  void drawPendingUnlessKept();
  // Gives back the driver's uses of its own light, ambient and fog parameters.
  void releaseOwnGlobalParameters();
  void drawLineList(unsigned int vertexCount, unsigned int indexCount);
};

}  // namespace video
}  // namespace strova
