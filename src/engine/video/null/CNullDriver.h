// A complete video driver that draws nothing: device operations do nothing and report
// success, state getters answer the state cache's defaults, buffers and textures live in
// client memory only. It runs the engine without a GPU, and the scene graph's recording
// batch driver builds on it (the sharing constructor).
#pragma once

#include "core/CMatrix4.h"
#include "video/IBuffer.h"
#include "video/ITexture.h"
#include "video/driver/IVideoDriver.h"

namespace strova {
namespace video {

// Subclass of the full driver interface in which most operations are inline stubs. What it really
// keeps is small: the transform matrices here, and the render targets, managers and capabilities
// held by the base class. Setters drop their arguments, so code that needs to know which state it
// set must remember it itself.
class CNullDriver : public IVideoDriver {
 public:
  // Creates its own managers and default light; one device light and one dynamic slot.
  explicit CNullDriver(IDevice* device);
  // Shares the other driver's device, managers and default light (and owns none of them).
  explicit CNullDriver(IVideoDriver* other);
  ~CNullDriver() override;

  // A buffer with no device copy. The type, usage, size, data pointer and flags all go to IBuffer,
  // and the hooks below only satisfy its interface.
  class CBuffer : public IBuffer {
   public:
    CBuffer(E_BUFFER_TYPE type, E_BUFFER_USAGE usage, unsigned int size, void* data, unsigned char flags)
        : IBuffer(type, usage, size, data, flags) {}

   protected:
    // Binding reports success although nothing is bound, so callers that test the result carry on
    // as with a real device.
    bool bindImpl(bool) override { return true; }
    void unbindImpl() override {}
    // There is no device memory to map, so this hook and getMappedPtr both answer null.
    void* mapImpl(unsigned int) const override { return nullptr; }
    void unmapImpl() const override {}
    void* getMappedPtr() const override { return nullptr; }
    boost::intrusive_ptr<IBuffer> cloneImpl() const override {
      // Flags 0 leaves out EF_OWNS_DATA: the clone is handed the source's data pointer without a
      // claim to own it, so the two buffers do not both claim the same memory through this call.
      return new CBuffer(getType(), getUsage(), getSize(), getData(), 0);
    }
  };

  // A texture with no device object; name, description and driver are handed to ITexture.
  class CTexture : public ITexture {
   public:
    CTexture(const char* name, IVideoDriver* driver, const STextureDesc& desc) : ITexture(name, driver, desc) {}

   protected:
    // Unlike the buffer's hook this answers false. The dirty flags are still updated first, even
    // though nothing is uploaded.
    bool bindImpl(bool) override {
      setDirtyFlags(0, 0x3);
      return false;
    }
    void unbindImpl() override {}
    // Every level and cube face maps to null, so code that writes texels through a mapping must
    // test the pointer.
    void* mapImpl(uint8_t, E_TEXTURE_CUBE_MAP_FACE, uint8_t) override { return nullptr; }
    void unmapImpl() const override {}
    void* getMappedPtr() const override { return nullptr; }
    void generateMipmapsImpl() override {}
  };

  // Gives initDriver a target to push. Its viewport is what getScissor reports while it is the
  // current target, so the size passed here can be seen by callers.
  class CFramebuffer : public IFramebuffer {
   public:
    CFramebuffer(IVideoDriver* driver, const core::dimension2d<int>& size) : IFramebuffer(driver, size) {}
    bool bind() override { return true; }
    void unbind() override {}
  };

  // Logs "Using renderer: " and the renderer text.
  void printVersion();

  // Answers directly without calling the base class, whereas endScene forwards to IVideoDriver and
  // returns its result.
  bool beginScene() override { return true; }
  bool endScene() override;
  bool beginScene2D() override { return true; }
  bool endScene2D() override { return true; }
  void draw2DLine(const core::position2d<int>&, const core::position2d<int>&, SColor) override {}
  void draw2DRectangle(const core::rect<int>&, const core::rect<int>&, const SColor*, const core::rect<int>*) override {}
  bool ReinitDriver() override { return true; }
  bool reloadTexturesData() override { return true; }
  void reloadShaders() override {}
  void resetTexturesLoader() override {}
  void registerBufferMap(unsigned int, unsigned int, unsigned int, unsigned int, const void*) override {}
  void ReloadbufferMap() override {}
  void unregisterBufferMap(unsigned int) override {}
  void clearBufferMap() override {}
  uint32_t getDriverType() const override { return 0; }
  // No reset is ever reported, so a caller polling this never has a reason to rebuild its
  // resources.
  bool checkDriverReset() override { return false; }
  // A fixed answer that does not depend on the window or on the framebuffer pushed at start.
  E_PIXEL_FORMAT getColorFormat() const override { return EPF_R5G6B5; }
  // Transforms are an exception to the dropped setters: an in-range matrix is stored and
  // getTransform returns it.
  void setTransform(E_TRANSFORMATION_STATE state, const core::CMatrix4<float>& matrix) override;
  const core::CMatrix4<float>& getTransform(E_TRANSFORMATION_STATE state) const override;
  void restoreShadowState() override {}
  boost::intrusive_ptr<IBuffer> createBuffer(E_BUFFER_TYPE type, E_BUFFER_USAGE usage, unsigned int size, void* data,
                                             bool ownData) override;
  // Always null, so callers must check before using the result; the initial target is made
  // directly by initDriver and does not come through here.
  boost::intrusive_ptr<IRenderTarget> createRenderTarget(const boost::intrusive_ptr<ITexture>&, unsigned int) override {
    return nullptr;
  }
  // False tells the caller that no pixels were copied; the texture is left as it was.
  bool captureFramebufferImpl(const boost::intrusive_ptr<ITexture>&, const core::position2d<int>&,
                              const core::rect<int>&, unsigned char, E_TEXTURE_CUBE_MAP_FACE, bool) override {
    return false;
  }
  bool swapBuffers(int) override { return true; }
  void clearBuffers(int) override {}

  // From here on, setters discard and getters answer constants. After setLineWidth(3.0f), for
  // example, getLineWidth still gives 1.0f, so saving a value and restoring it works but reading
  // back a change does not.
  bool getBlendEnable() const override { return false; }
  void setBlendEnable(bool) override {}
  SColor getBlendColor() const override { return SColor(0); }
  void setBlendColor(SColor) override {}
  E_BLEND_EQUATION getBlendEquation() const override { return EBE_ADD; }
  void setBlendEquation(E_BLEND_EQUATION) override {}
  // One and Zero mean the source replaces the destination: 1 * source + 0 * destination. Both
  // outputs are always written.
  void getBlendFunc(E_BLEND_FACTOR& source, E_BLEND_FACTOR& destination) const override {
    source = EBF_ONE;
    destination = EBF_ZERO;
  }
  void setBlendFunc(E_BLEND_FACTOR, E_BLEND_FACTOR) override {}
  void getColorMask(bool& red, bool& green, bool& blue, bool& alpha) const override {
    red = green = blue = alpha = true;
  }
  void setColorMask(bool, bool, bool, bool) override {}
  SColor getClearColor() const override { return SColor(0); }
  void setClearColor(SColor) override {}
  bool getCullFaceEnable() const override { return false; }
  void setCullFaceEnable(bool) override {}
  E_FACE_SIDE getCullFace() const override { return EFS_BACK; }
  void setCullFace(E_FACE_SIDE) override {}
  E_FACE_WINDING getFrontFace() const override { return EFW_CCW; }
  void setFrontFace(E_FACE_WINDING) override {}
  // These depth answers are independent of SRenderState's constructor, which turns the test on
  // with less-or-equal; here the test is off and the function is less.
  bool getDepthTestEnable() const override { return false; }
  void setDepthTestEnable(bool) override {}
  E_COMPARE_FUNC getDepthFunc() const override { return ECF_LESS; }
  void setDepthFunc(E_COMPARE_FUNC) override {}
  bool getDepthMask() const override { return true; }
  void setDepthMask(bool) override {}
  float getClearDepth() const override { return 0.0f; }
  void setClearDepth(float) override {}
  void getDepthRange(float& nearValue, float& farValue) const override {
    nearValue = 0.0f;
    farValue = 1.0f;
  }
  void setDepthRange(float, float) override {}
  bool getDitherEnable() const override { return false; }
  void setDitherEnable(bool) override {}
  float getLineWidth() const override { return 1.0f; }
  void setLineWidth(float) override {}
  float getPointSize() const override { return 1.0f; }
  void setPointSize(float) override {}
  E_POLYGON_MODE getPolygonModeFront() const override { return EPM_FILL; }
  void setPolygonModeFront(E_POLYGON_MODE) override {}
  E_POLYGON_MODE getPolygonModeBack() const override { return EPM_FILL; }
  void setPolygonModeBack(E_POLYGON_MODE) override {}
  bool getPolygonOffsetFillEnable() const override { return false; }
  void setPolygonOffsetFillEnable(bool) override {}
  bool getPolygonOffsetLineEnable() const override { return false; }
  void setPolygonOffsetLineEnable(bool) override {}
  bool getPolygonOffsetPointEnable() const override { return false; }
  void setPolygonOffsetPointEnable(bool) override {}
  // Factor 0 and units 1 match the offset values SRenderState starts with.
  void getPolygonOffset(float& factor, float& units) const override {
    factor = 0.0f;
    units = 1.0f;
  }
  void setPolygonOffset(float, float) override {}
  bool getSampleAlphaToCoverageEnable() const override { return false; }
  void setSampleAlphaToCoverageEnable(bool) override {}
  bool getSampleCoverageEnable() const override { return false; }
  void setSampleCoverageEnable(bool) override {}
  bool getSampleCoverageInvert() const override { return false; }
  void setSampleCoverageInvert(bool) override {}
  float getSampleCoverageValue() const override { return 0.0f; }
  void setSampleCoverageValue(float) override {}
  bool getScissorEnable() const override { return false; }
  void setScissorEnable(bool) override {}
  // Not a constant like its neighbours: it follows the current render target's viewport, and
  // setScissor has no effect on it.
  const core::rect<int>& getScissor() const override;
  void setScissor(const core::rect<int>&) override {}
  bool getStencilTestEnable() const override { return false; }
  void setStencilTestEnable(bool) override {}
  E_COMPARE_FUNC getStencilFunc() const override { return ECF_ALWAYS; }
  void setStencilFunc(E_COMPARE_FUNC) override {}
  // The bool pointer is not written here or in the other stencil getters that take one, so a
  // caller passing one must initialise the variable first.
  unsigned char getStencilFuncRef(bool*) const override { return 0; }
  void setStencilFuncRef(unsigned char) override {}
  unsigned char getStencilFuncMask(bool*) const override { return 0xff; }
  void setStencilFuncMask(unsigned char) override {}
  E_STENCIL_OP getStencilOpFail() const override { return ESO_KEEP; }
  void setStencilOpFail(E_STENCIL_OP) override {}
  E_STENCIL_OP getStencilOpZFail() const override { return ESO_KEEP; }
  void setStencilOpZFail(E_STENCIL_OP) override {}
  E_STENCIL_OP getStencilOpZPass() const override { return ESO_KEEP; }
  void setStencilOpZPass(E_STENCIL_OP) override {}
  unsigned char getStencilMask(bool*) const override { return 0xff; }
  void setStencilMask(unsigned char) override {}
  unsigned char getClearStencil(bool*) const override { return 0; }
  void setClearStencil(unsigned char) override {}

  // Leaves the caller's block untouched, so it holds whatever it held before the call.
  void getRenderState(detail::driver::SRenderState&) const override {}
  void setRenderState(const detail::driver::SRenderState&) override {}
  void setViewportImpl(const core::rect<int>&) override {}
  // Zero planes, so a loop over the supported user clip planes does nothing.
  unsigned int getMaxUserClipPlanes() const override { return 0; }

  // Answers false because nothing was drawn, and leaves the driver binding pointer unwritten.
  bool drawImpl(const boost::intrusive_ptr<const CVertexStreams>&, const CPrimitiveStream&, CDriverBinding**) override {
    return false;
  }
  boost::intrusive_ptr<ITexture> createTextureImpl(const char* name, const STextureDesc& desc) override;
  // A second overload taking a bool follows below. A derived class that declares only one of them
  // hides the other for calls made through its own type.
  void commitCurrentMaterial() override {}
  void commitMaterialRenderer(CMaterialRenderer*) override {}

  // The null driver's own operations.
  virtual bool setRenderTarget(const boost::intrusive_ptr<ITexture>&, int) { return false; }
  // Empty hooks that a driver built on this one can override; the compile data is ignored here.
  virtual void beginCompile(ICompileData*) {}
  virtual void endCompile() {}
  virtual void commitCurrentMaterial(bool) {}

 protected:
  // For drivers built on this one that offer other light counts than one and one.
  // extraCapabilities are in place before the helper geometry is made.
  CNullDriver(IDevice* device, unsigned short deviceLightCount, unsigned short dynamicLightSlots,
              uint32_t extraCapabilities = 0);

  // The screen framebuffer of the device's screen size, pushed as the first target, and
  // the helper geometry.
  void initDriver();

  // Indexed by transformation state, below ETS_COUNT. Every constructor sets all entries to
  // identity, so a driver made from another one shares its managers but does not take over its
  // transforms.
  core::CMatrix4<float> Matrices[ETS_COUNT];
};

// A new null driver for the device, with one reference for the caller.
IVideoDriver* createNullDriver(IDevice* device);

}  // namespace video
}  // namespace strova
