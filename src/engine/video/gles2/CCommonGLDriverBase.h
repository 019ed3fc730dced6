// The OpenGL driver's part that does not depend on the shader model.
//
// It holds what the driver knows about the context (extension flags, version, limits, the
// driver format table), the state cache's fields with their getters, the transformation
// matrices, and the conversions from engine conventions to OpenGL ones:
//
//   initExtensions(glGetString(GL_EXTENSIONS));      // one bit per known extension name
//   fixUpScreenArea(rect, x, y, w, h, scissor, false); // top-left rectangle -> glViewport
//   fixUpProjectionMatrix(m);                        // depth 0..1 -> -1..1, flip, orientation
//   set2DProjection();                               // pixels of the current target
//   drawQuads(destination, texCoords, colours);      // one coloured, textured quad
//
// The setters of the cache, the resources and the start-up are CCommonGLDriver's and
// COpenGLES2Driver's. Render thread only.
#pragma once

#include <cstdint>
#include <cstring>
#include <unordered_map>

#include "core/CMatrix4.h"
#include "core/rect.h"
#include "video/gles2/GLExtensions.h"
#include "video/IBuffer.h"
#include "video/IRenderBuffer.h"
#include "video/ITexture.h"
#include "video/driver/IVideoDriver.h"

namespace strova {
namespace video {

class CCommonGLDriverBase : public IVideoDriver {
 public:
  // Words of the extension flags: 448 bits, one per identifier.
  static const unsigned int ExtensionWordCount = 14;
  static const unsigned int MaxTextureUnits = 8;

  // How one pixel format reaches OpenGL.
  struct SDriverFormat {
    uint16_t UploadFormat;       // E_PIXEL_FORMAT; EPF_UNKNOWN: none
    uint16_t RenderFormat;       // E_PIXEL_FORMAT as a colour render target
    uint32_t InternalFormat;     // 0: no native upload
    uint32_t PixelFormat;
    uint32_t PixelType;
    uint32_t RenderBufferFormat;
  };

  // The part of the cache that mirrors OpenGL bindings.
  struct SCommonShadowState {
    uint32_t BufferBinding[EBT_COUNT];
    uint32_t ActiveTextureUnit;
    uint32_t UnpackAlignment;
    uint32_t EnabledAttributeMask;
    uint32_t Reserved[4];
  };

  class CTextureBase : public ITexture {
   public:
    CTextureBase(const char* name, CCommonGLDriverBase* driver, const STextureDesc& desc);
    uint32_t getTextureName() const { return m_textureName; }
    // Set while a context-loss reload wants the whole texture re-specified at the next bind.
    uint32_t getRespecifyWord() const { return m_respecify; }
    void setRespecifyWord(uint32_t word) { m_respecify = word; }

   protected:
    void* mapImpl(uint8_t access, E_TEXTURE_CUBE_MAP_FACE face, uint8_t level) override;
    void unmapImpl() const override {}
    void* getMappedPtr() const override { return nullptr; }

    uint32_t m_textureName;
    uint32_t m_respecify;
  };

  class CBufferBase : public IBuffer {
   public:
    CBufferBase(CCommonGLDriverBase* driver, E_BUFFER_TYPE type, E_BUFFER_USAGE usage, unsigned int size, void* data,
                bool ownData);
    uint32_t getBufferName() const { return m_bufferName; }

   protected:
    void* getMappedPtr() const override { return m_mappedPointer; }

    CCommonGLDriverBase* m_glDriver;
    uint32_t m_bufferName;
    mutable void* m_mappedPointer;
  };

  class CRenderBufferBase : public IRenderBuffer {
   public:
    CRenderBufferBase(CCommonGLDriverBase* driver, E_PIXEL_FORMAT format, const core::dimension2d<int>& size)
        : IRenderBuffer(format, size), m_glDriver(driver), m_renderBufferName(0) {}
    uint32_t getRenderBufferName() const { return m_renderBufferName; }

   protected:
    CCommonGLDriverBase* m_glDriver;
    uint32_t m_renderBufferName;
  };

  class CRenderTargetBase;

  // The screen: its OpenGL framebuffer name (0, or the binding read at start-up).
  class CFramebufferBase : public IFramebuffer {
   public:
    CFramebufferBase(IVideoDriver* driver, const core::dimension2d<int>& size)
        : IFramebuffer(driver, size), m_framebufferName(0) {}
    void unbind() override {}
    uint32_t getFramebufferName() const { return m_framebufferName; }
    void setFramebufferName(uint32_t name) { m_framebufferName = name; }

   protected:
    uint32_t m_framebufferName;
  };

  explicit CCommonGLDriverBase(IDevice* device, IShaderManager* shaderManager);
  ~CCommonGLDriverBase() override;

  E_PIXEL_FORMAT getColorFormat() const override { return ColorFormat; }
  const core::CMatrix4<float>& getTransform(E_TRANSFORMATION_STATE state) const override;

  bool getBlendEnable() const override { return BlendEnable; }
  SColor getBlendColor() const override { return BlendColor; }
  E_BLEND_EQUATION getBlendEquation() const override { return BlendEquation; }
  void getBlendFunc(E_BLEND_FACTOR& source, E_BLEND_FACTOR& destination) const override;
  void getColorMask(bool& red, bool& green, bool& blue, bool& alpha) const override;
  SColor getClearColor() const override { return ClearColor; }
  bool getCullFaceEnable() const override { return CullFaceEnable; }
  E_FACE_SIDE getCullFace() const override { return CullFace; }
  E_FACE_WINDING getFrontFace() const override { return FrontFace; }
  bool getDepthTestEnable() const override { return DepthTestEnable; }
  E_COMPARE_FUNC getDepthFunc() const override { return DepthFunc; }
  bool getDepthMask() const override { return DepthMask; }
  float getClearDepth() const override { return ClearDepth; }
  void getDepthRange(float& nearValue, float& farValue) const override;
  bool getDitherEnable() const override { return DitherEnable; }
  float getLineWidth() const override { return LineWidth; }
  float getPointSize() const override { return PointSize; }
  E_POLYGON_MODE getPolygonModeFront() const override { return PolygonModeFront; }
  E_POLYGON_MODE getPolygonModeBack() const override { return PolygonModeBack; }
  bool getPolygonOffsetFillEnable() const override { return PolygonOffsetFillEnable; }
  bool getPolygonOffsetLineEnable() const override { return PolygonOffsetLineEnable; }
  bool getPolygonOffsetPointEnable() const override { return PolygonOffsetPointEnable; }
  void getPolygonOffset(float& factor, float& units) const override;
  bool getSampleAlphaToCoverageEnable() const override { return SampleAlphaToCoverageEnable; }
  bool getSampleCoverageEnable() const override { return SampleCoverageEnable; }
  bool getSampleCoverageInvert() const override { return SampleCoverageInvert; }
  float getSampleCoverageValue() const override { return SampleCoverageValue; }
  bool getScissorEnable() const override { return ScissorEnable; }
  const core::rect<int>& getScissor() const override { return Scissor; }
  bool getStencilTestEnable() const override { return StencilTestEnable; }
  E_COMPARE_FUNC getStencilFunc() const override { return static_cast<E_COMPARE_FUNC>(StencilFuncWord & 0xff); }
  unsigned char getStencilFuncRef(bool*) const override { return (StencilFuncWord >> 8) & 0xff; }
  unsigned char getStencilFuncMask(bool*) const override { return (StencilFuncWord >> 16) & 0xff; }
  E_STENCIL_OP getStencilOpFail() const override { return static_cast<E_STENCIL_OP>(StencilOpWord & 0xff); }
  E_STENCIL_OP getStencilOpZFail() const override { return static_cast<E_STENCIL_OP>((StencilOpWord >> 8) & 0xff); }
  E_STENCIL_OP getStencilOpZPass() const override { return static_cast<E_STENCIL_OP>((StencilOpWord >> 16) & 0xff); }
  unsigned char getStencilMask(bool*) const override { return StencilMask; }
  unsigned char getClearStencil(bool*) const override { return ClearStencil; }
  void getRenderState(detail::driver::SRenderState& state) const override;

  // Sets the bit of every known name in the space-separated list and logs each name.
  void initExtensions(const char* extensions);
  bool queryExtension(E_GL_EXTENSION extension) const {
    return (ExtensionFlags[extension / 32] >> (extension % 32)) & 1u;
  }
  const uint32_t* getExtensionFlags() const { return ExtensionFlags; }

  // An engine rectangle (origin top left) as OpenGL's x, y, width, height. False for an
  // empty area in viewport form (scissor form never fails).
  bool fixUpScreenArea(const core::rect<int>& area, int& x, int& y, int& width, int& height, bool scissor,
                       bool forceScreen) const;
  // Depth 0..1 to -1..1, the render-to-texture flip and the device orientation.
  void fixUpProjectionMatrix(core::CMatrix4<float>& matrix) const;
  // Transformation state 2 for drawing in pixels of the current render target.
  void set2DProjection();
  // One textured, coloured quad; colours upper left, lower left, lower right, upper right.
  bool drawQuads(const core::rect<int>& destination, const core::rect<float>& texCoords, const SColor colours[4]);

  unsigned int getVersion() const { return Version; }
  float getMaxAnisotropy() const { return MaxAnisotropy; }
  unsigned int getTextureUnitCount() const { return TextureUnitCount; }
  unsigned char getMaxColorAttachments() const { return MaxColorAttachments; }
  const SDriverFormat& getDriverFormat(E_PIXEL_FORMAT format) const;
  bool getRenderToTextureFlip() const { return RenderToTextureFlip; }
  const SCommonShadowState& getShadowState() const { return ShadowState; }
  // The texture cached on a unit for a type; null when none.
  ITexture* getBoundTexture(E_TEXTURE_TYPE type, unsigned int unit) const;
  const core::stringc& getDriverName() const { return DriverName; }

  // The OpenGL state calls that go through the cache, each with what it sets.
  enum E_ISSUED_STATE : uint32_t {
    EIS_ENABLE = 1,  // target: the capability
    EIS_BLEND_COLOR,
    EIS_BLEND_EQUATION,
    EIS_BLEND_FUNC,
    EIS_CLEAR_COLOR,
    EIS_COLOR_MASK,
    EIS_CULL_FACE,
    EIS_FRONT_FACE,
    EIS_DEPTH_FUNC,
    EIS_DEPTH_MASK,
    EIS_CLEAR_DEPTH,
    EIS_DEPTH_RANGE,
    EIS_LINE_WIDTH,
    EIS_POLYGON_OFFSET,
    EIS_SAMPLE_COVERAGE,
    EIS_SCISSOR,
    EIS_VIEWPORT,
    EIS_STENCIL_FUNC,
    EIS_STENCIL_OP,
    EIS_STENCIL_MASK,
    EIS_CLEAR_STENCIL,
    EIS_BIND_BUFFER,     // target: the buffer target
    EIS_ACTIVE_TEXTURE,
    EIS_UNPACK_ALIGNMENT,
    EIS_BIND_TEXTURE,    // target: the unit in bits 16 and up, the texture target below
    EIS_PROGRAM,
  };
  // One state call issued to OpenGL: a state change, and a redundant one when OpenGL
  // already held the same values from this driver's last call of that state.
  void countStateCall(E_ISSUED_STATE state, uint32_t target, uint32_t a, uint32_t b = 0, uint32_t c = 0,
                      uint32_t d = 0) {
    ++Statistics.StateChanges;
    const unsigned int slot = issuedSlot(state, target);
    if (slot >= IssuedSlotCount) {
      countMappedStateCall(state, target, a, b, c, d);
      return;
    }
    SIssuedSlot& held = IssuedSlots[slot];
    const uint32_t* v = held.Values.Values;
    if (held.Known && v[0] == a && v[1] == b && v[2] == c && v[3] == d) ++Statistics.RedundantStateCalls;
    held.Values = SIssuedValues{{a, b, c, d}};
    held.Known = true;
  }
  // What OpenGL holds is no longer known: everything (a new or touched context), or one
  // state on every target (a call made outside the cache, an object deleted while bound).
  void forgetIssuedState() {
    IssuedState.clear();
    for (SIssuedSlot& slot : IssuedSlots) slot.Known = false;
    forgetAttributePointers();
  }
  void forgetIssuedState(E_ISSUED_STATE state);
  // The vertex attribute pointer cache: true when glVertexAttribPointer must be called for
  // these arguments (with the vertex buffer binding the cache holds), which are then kept
  // as what the attribute holds; false when the attribute already has them.
  bool needAttributePointer(unsigned int location, int size, uint32_t type, bool normalised, int stride,
                            const void* pointer) {
    if (location >= MaxCachedAttributes) return true;
    SAttributePointer& held = AttributePointers[location];
    const uint32_t buffer = ShadowState.BufferBinding[EBT_VERTEX];
    if (held.Known && held.Buffer == buffer && held.Size == size && held.Type == type && held.Normalised == normalised &&
        held.Stride == stride && held.Pointer == pointer)
      return false;
    held = SAttributePointer{pointer, buffer, type, size, stride, normalised, true};
    ++Statistics.StateChanges;
    ++AttributeCacheStamp;
    return true;
  }
  void forgetAttributePointers() {
    for (SAttributePointer& held : AttributePointers) held.Known = false;
    for (SAttributeConstant& held : AttributeConstants) held.Known = false;
    ++AttributeCacheStamp;
  }
  // The attribute constant cache: true when glVertexAttrib4f must be called for the value,
  // which is then kept as what the attribute holds; false when it holds it already. A draw
  // that reads the attribute from an array forgets its constant (OpenGL ES 2 leaves the
  // current value of such an attribute undefined).
  bool needAttributeConstant(unsigned int location, const float* value) {
    if (location >= MaxCachedAttributes) return true;
    SAttributeConstant& held = AttributeConstants[location];
    if (held.Known && std::memcmp(held.Value, value, sizeof(held.Value)) == 0) return false;
    std::memcpy(held.Value, value, sizeof(held.Value));
    held.Known = true;
    ++Statistics.StateChanges;
    ++AttributeCacheStamp;
    return true;
  }
  void forgetAttributeConstant(unsigned int location) {
    if (location < MaxCachedAttributes) AttributeConstants[location].Known = false;
  }
  // OpenGL resets the binding of every attribute that points into a deleted buffer.
  void forgetAttributePointersTo(uint32_t buffer) {
    for (SAttributePointer& held : AttributePointers)
      if (held.Buffer == buffer) held.Known = false;
    ++AttributeCacheStamp;
  }
  // A number that changes whenever the attribute pointer or constant cache takes a value
  // or forgets one (forgetting one attribute's constant aside): while it stays, the caches
  // answer as they did. Never 0.
  uint64_t getAttributeCacheStamp() const { return AttributeCacheStamp; }
  // An automatic uniform upload that the program did not hold yet.
  void countUniformUpload() { ++Statistics.StateChanges; }
  static uint32_t floatBits(float value);
  // For uploads and draws made by the driver's resources.
  void countBytesUploaded(unsigned int bytes) { Statistics.BytesUploaded += bytes; }
  void countDrawCall() { ++Statistics.DrawCalls; }

 protected:
  // Puts every cached state back to the values of a new context (no OpenGL call).
  void setCacheDefaults();
  bool is2DMode() const { return Mode == 1; }

  uint32_t ExtensionFlags[ExtensionWordCount];
  unsigned int Version;
  unsigned char MaxColorAttachments;
  float MaxAnisotropy;
  unsigned int TextureUnitCount;
  SDriverFormat FormatTable[EPF_COUNT];
  core::stringc DriverName;

  // The state cache.
  bool BlendEnable;
  bool CullFaceEnable;
  bool DepthTestEnable;
  bool DepthMask;
  bool DitherEnable;
  bool PolygonOffsetFillEnable;
  bool PolygonOffsetLineEnable;
  bool PolygonOffsetPointEnable;
  bool SampleAlphaToCoverageEnable;
  bool SampleCoverageEnable;
  bool SampleCoverageInvert;
  bool ScissorEnable;
  bool StencilTestEnable;
  E_FACE_SIDE CullFace;
  E_FACE_WINDING FrontFace;
  E_COMPARE_FUNC DepthFunc;
  E_POLYGON_MODE PolygonModeFront;
  E_POLYGON_MODE PolygonModeBack;
  bool ColorMask[4];
  uint32_t StencilFuncWord;  // function, reference, read mask: bytes 0, 1, 2
  uint32_t StencilOpWord;    // fail, depth fail, depth pass: bytes 0, 1, 2
  unsigned char StencilMask;
  unsigned char ClearStencil;
  E_BLEND_EQUATION BlendEquation;
  uint16_t BlendFunc;  // source in the low byte, destination in the high byte
  SColor BlendColor;
  SColor ClearColor;
  float ClearDepth;
  float DepthRange[2];
  float LineWidth;
  float PointSize;
  float PolygonOffset[2];
  float SampleCoverageValue;
  core::rect<int> Scissor;
  uint32_t ScissorKey;
  core::rect<int> Viewport;
  uint32_t ViewportKey;
  SCommonShadowState ShadowState;
  ITexture* BoundTextures[ETT_COUNT][MaxTextureUnits];
  E_PIXEL_FORMAT ColorFormat;
  core::CMatrix4<float> Matrices[ETS_COUNT];
  bool RenderToTextureFlip;
  // 1 2D, 2 3D.
  unsigned char Mode;

  // The values of the last state calls, by state and target, since they were forgotten.
  struct SIssuedValues {
    uint32_t Values[4];
  };
  static const unsigned int MaxCachedAttributes = 32;
  struct SAttributePointer {
    const void* Pointer;
    uint32_t Buffer;
    uint32_t Type;
    int Size;
    int Stride;
    bool Normalised;
    bool Known;
  };
  SAttributePointer AttributePointers[MaxCachedAttributes] = {};
  struct SAttributeConstant {
    float Value[4];
    bool Known;
  };
  SAttributeConstant AttributeConstants[MaxCachedAttributes] = {};
  uint64_t AttributeCacheStamp = 1;
  // The calls made every draw (the states without a target and the two buffer bindings)
  // are held in a flat table; the other targets (capabilities, texture units) in the map.
  struct SIssuedSlot {
    SIssuedValues Values;
    bool Known;
  };
  static const unsigned int IssuedArraySlot = EIS_PROGRAM + 1;
  static const unsigned int IssuedSlotCount = EIS_PROGRAM + 3;
  // The flat slot of a state call, or IssuedSlotCount when the map holds it. 0x8892 and
  // 0x8893 are GL_ARRAY_BUFFER and GL_ELEMENT_ARRAY_BUFFER.
  static unsigned int issuedSlot(E_ISSUED_STATE state, uint32_t target) {
    if (target == 0) return state < IssuedArraySlot ? state : IssuedSlotCount;
    if (state == EIS_BIND_BUFFER && (target == 0x8892 || target == 0x8893)) return IssuedArraySlot + (target - 0x8892);
    return IssuedSlotCount;
  }
  // countStateCall for the targets the map holds.
  void countMappedStateCall(E_ISSUED_STATE state, uint32_t target, uint32_t a, uint32_t b, uint32_t c, uint32_t d);
  SIssuedSlot IssuedSlots[IssuedSlotCount] = {};
  std::unordered_map<uint64_t, SIssuedValues> IssuedState;
  // The 2D quad that drawQuads uploads into the helper vertex buffer.
  S2DQuadVertex QuadVertices[4];
};

}  // namespace video
}  // namespace strova
