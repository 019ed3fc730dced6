// The GLSL layer of the OpenGL driver: the shader language handler, the shader manager of
// GLSL programs, the transformation matrices as the shaders see them, the current program
// and the vertex attribute arrays enabled in OpenGL.
//
//   driver->setTransform(ETS_PROJECTION, m);   // kept as given; the shader copy is fixed up
//   driver->commitShader(shader);              // glUseProgram when it changes
//
// Not here: the state cache and resources (CCommonGLDriver), the start-up
// (COpenGLES2Driver). Render thread only.
#pragma once

#include "video/gles2/CCommonGLDriver.h"
#include "video/gles2/CGLSLShaderHandler.h"
#include "video/EVertexAttributes.h"
#include "video/shader/CShaderMatrices.h"
#include "video/material/SRenderPass.h"

namespace strova {
namespace video {
namespace detail {
class CUniformUploader;
}

class CGlobalMaterialParameterManager;
class CLight;
struct STechnique;

template <class THandler>
class CProgrammableGLDriver
    : public CCommonGLDriver<CProgrammableGLDriver<THandler>, detail::CProgrammableGLFunctionPointerSet> {
 public:
  typedef CCommonGLDriver<CProgrammableGLDriver<THandler>, detail::CProgrammableGLFunctionPointerSet> Base;

  // The attribute arrays of one draw: its construction runs setupArrays with the driver's
  // current shader; nothing happens at its end.
  struct SDrawSetup {
    SDrawSetup(CProgrammableGLDriver* driver, const CVertexStreams& streams, const unsigned char* map) {
      driver->setupArrays(driver->CurrentShader, streams, map);
    }
  };

  explicit CProgrammableGLDriver(IDevice* device);
  ~CProgrammableGLDriver() override;

  uint32_t getDriverType() const override { return 120; }
  // The functions marked hot run for every drawn node (here and in the driver, mesh,
  // material and matrix code they call): the compiler puts them side by side, so a frame
  // of thousands of draws keeps its own path in a few kilobytes of code that the OpenGL
  // library's draw evicts line by line, rather than spread over the whole program.
  __attribute__((hot)) void setTransform(E_TRANSFORMATION_STATE state, const core::CMatrix4<float>& matrix) override;
  void restoreShadowState() override;
  // The common reset, then no program and no attribute array enabled.
  void resetStateCache() override;
  unsigned int getMaxUserClipPlanes() const override { return 6; }
  void onShaderDestroyed(IShader* shader) override;
  __attribute__((hot)) bool drawImpl(const boost::intrusive_ptr<const CVertexStreams>& streams,
                                     const CPrimitiveStream& primitives, CDriverBinding** binding) override;

  // Shader handler, vertex attribute count, 3D mode.
  bool driverInit(const core::dimension2d<int>& screenSize);
  bool doVersionCheck() { return ShaderHandler.doVersionCheck(this->Version); }
  unsigned short queryMaxLightCount() const { return 8; }
  int getShaderLanguageVersion() const { return ShaderHandler.getVersion(); }
  // The shader-side copy: the projection is the fixed-up one.
  const core::CMatrix4<float>& getTransformForShader(E_TRANSFORMATION_STATE state) const {
    return ShaderMatrices.get(static_cast<unsigned>(state) < ETS_COUNT ? state : ETS_WORLD);
  }
  void onSet3DMode() {}
  void setTextureLODBiasTexEnv() {}
  // glUseProgram when the shader is not the current one, and make it current.
  void commitShader(IShader* shader);
  unsigned int getVertexAttributeCount() const { return VertexAttributeCount; }
  // After a lost context: the program compiled and linked again from its kept texts.
  void regenerateShader(IShader* shader);

  // Uniform upload of a range of bindings from the material's or the global values; the
  // unit counter advances with every texture bound.
  void commitCurrentMaterialParametersAux(IShader* shader, const CMaterial* material,
                                          const SShaderParameterBinding* first, const SShaderParameterBinding* last,
                                          uint16_t& unit);
  void commitCurrentMaterialParametersAux(IShader* shader, const CGlobalMaterialParameterManager* globals,
                                          const SShaderParameterBinding* first, const SShaderParameterBinding* last,
                                          uint16_t& unit);
  void commitCurrentMaterialDirectParameters(const SRenderPass& pass);
  void commitCurrentMaterialIndirectParameters(const SRenderPass& pass);
  // Matrices, eye, viewport, time, point size: what the driver itself supplies. Positions
  // stored with a scale and an offset (map: stream index per engine attribute) get a model
  // matrix of their own for the draw.
  void commitCurrentMaterialAutomaticParameters(IShader* shader, const CVertexStreams* streams,
                                                const unsigned char* map);
  // One light quantity ("Light Position" to "Light Spot Cutoff") of a light; nothing for none.
  void commitLightParameter(IShader* shader, const CLight* light, const SShaderParameterDef& parameter);
  // Attribute pointers of the shader's attributes; map: stream index per engine attribute.
  void setupArrays(IShader* shader, const CVertexStreams& streams, const unsigned char* map);
  // The draw calls of the primitives in the polygon mode: filled ones of a type OpenGL
  // draws as given in one call here, every other mode and type (points and outlines of any
  // type, quads as triangles) in drawPrimitivesInParts.
  __attribute__((hot)) void drawPrimitives(const CPrimitiveStream& primitives, E_POLYGON_MODE mode,
                                           const unsigned char* indexBase);
  void drawPrimitivesInParts(const CPrimitiveStream& primitives, E_POLYGON_MODE mode, const unsigned char* indexBase);
  // Whether drawPrimitives makes one call for these primitives in this mode.
  static bool isSingleCallDraw(const CPrimitiveStream& primitives, E_POLYGON_MODE mode);
  // Derived matrix `bit` (model-view, inverses, transposes), computed when dirty.
  const core::CMatrix4<float>& getDerivedMatrix(unsigned int bit) {
    return ShaderMatrices.getDerived(static_cast<CShaderMatrices::E_DERIVED_MATRIX>(bit));
  }
  uint32_t getDerivedMatrixDirtyBits() const { return ShaderMatrices.getDirtyBits(); }
  const CShaderMatrices& getShaderMatrices() const { return ShaderMatrices; }
  // The repeat-draw path (on by default): a single-pass draw with the program, attribute
  // map and vertex layout of the draw before it goes straight to its world-dependent
  // uniforms, buffer, attribute pointers and draw. Off, every draw takes the general path;
  // both make the same OpenGL calls and count the same statistics.
  void setRepeatDrawsEnabled(bool on) {
    RepeatDrawsEnabled = on;
    Repeat.Shader = nullptr;
  }
  bool getRepeatDrawsEnabled() const { return RepeatDrawsEnabled; }
  // Draws that took the repeat path since the driver was made.
  unsigned int getRepeatDrawCount() const { return Repeat.DrawCount; }

 protected:
  typedef detail::CProgrammableGLFunctionPointerSet TFunctionSet;
  // The elements of a value (source: its definition in block) for a uniform of the shader.
  void uploadValue(IShader* shader, const SShaderParameterDef& uniform, const SShaderParameterDef& source,
                   const unsigned char* block, uint16_t& unit);
  // The matrix unless the program holds it already (counted as an upload when made).
  __attribute__((hot)) void uploadMatrix(detail::CUniformUploader& uniforms, GLint location,
                                         core::CMatrix4<float>& matrix);

  // What the repeat-draw path needs of the last program and vertex layout drawn twice in a
  // row: the attributes with their streams and pointer arguments, the streams' attributes
  // (or the given map's entries) and the program's world-dependent matrix uniforms. Every
  // cached OpenGL state (binding, pointers, enabled arrays, uniform values) is still asked
  // each draw, the pointers only when the attribute cache changed since they were set;
  // only what follows from the program and the layout is kept. Laid out for
  // the draw's reads: the header, the streams' attributes and the world uniforms on the
  // first cache line, the first attributes on the second.
  struct alignas(64) SRepeatDraw {
    static const unsigned int MaxAttributes = 8;
    static const unsigned int MaxStreams = 8;
    static const unsigned int MaxWorldUniforms = 3;
    struct SAttribute {
      uint32_t Offset;
      uint16_t Location;
      uint16_t Stride;
      uint8_t Stream;
      uint8_t ValueType;
      uint8_t ComponentCount;
      uint8_t Normalised;
      // The stream's Offset to Stride as they were (its attribute among them): compared at once.
      unsigned char Layout[12];
    };
    struct SWorldUniform {
      int32_t Location;
      int32_t Derived;  // a CShaderMatrices::E_DERIVED_MATRIX, or -1 for the model matrix itself
    };
    IShader* Shader = nullptr;  // null: nothing to repeat
    uint32_t LinkStamp = 0;
    uint32_t Enabled = 0;
    uint32_t DrawCount = 0;  // draws that took the path, whatever was kept
    uint16_t MaterialUniformCount = 0;  // the program's non-automatic uniforms
    bool Given = false;  // a vertex attribute map was given (MapEntries), or none (StreamAttributes)
    uint8_t StreamCount = 0;
    uint8_t AttributeCount = 0;
    uint8_t WorldUniformCount = 0;
    uint8_t StreamAttributes[MaxStreams];
    SWorldUniform WorldUniforms[MaxWorldUniforms];
    alignas(64) SAttribute Attributes[MaxAttributes];
    unsigned char MapEntries[EVA_COUNT];
    // The driver's attribute cache stamp after the last repeat set the attribute pointers
    // over PointerBuffer (0: none kept): while both stay, the cache holds those pointers
    // and no constant at their attributes.
    uint64_t PointerStamp = 0;
    uint32_t PointerBuffer = 0;
  };
  // The stream index per engine attribute of pass p: the given map's or the streams' own.
  void buildAttributeMap(const CVertexStreams& streams, uint8_t p, unsigned char map[EVA_COUNT]) const;
  // An indexed draw: the index buffer bound (or its data in memory as indexBase), then drawTechnique.
  __attribute__((noinline)) bool drawIndexed(const CVertexStreams& streams, const CPrimitiveStream& primitives);
  // The current material's technique: the repeat path for a single pass, else drawPasses.
  __attribute__((hot)) bool drawTechnique(const CVertexStreams& streams, const CPrimitiveStream& primitives,
                                          const unsigned char* indexBase);
  // The general path: each pass of the technique with its states, uniforms and arrays, out
  // of line so that a repeat draw goes through drawImpl's small frame. True.
  __attribute__((noinline)) bool drawPasses(const CMaterial& material, const STechnique& technique,
                                            const CVertexStreams& streams, const CPrimitiveStream& primitives,
                                            const unsigned char* indexBase);
  // The repeat-draw path for the pass of a single-pass technique; drawPasses when the draw
  // is not a repeat of the layout kept. True.
  __attribute__((hot)) bool drawRepeat(const SRenderPass& pass, const CVertexStreams& streams,
                                       const CPrimitiveStream& primitives, const unsigned char* indexBase);
  // The vertex buffer object of a draw that repeats the layout kept for the pass; 0 when
  // it is not a repeat.
  __attribute__((hot)) uint32_t repeatBufferName(const SRenderPass& pass, const CVertexStreams& streams) const;
  // A repeat whose uniforms, buffer binding, attribute pointers or enabled arrays the
  // caches do not all hold yet: those calls in the general path's order, then the draw. True.
  __attribute__((hot, noinline)) bool drawRepeatChanged(const SRenderPass& pass, const CPrimitiveStream& primitives,
                                                        const unsigned char* indexBase, uint32_t name);
  // After a general single-pass draw: keeps its layout when the program is the one of the
  // general draw before (a run of draws is likely), else notes the program.
  void keepRepeatLayout(const CVertexStreams& streams, const unsigned char* map);
  bool planRepeatLayout(IShader* shader, const CVertexStreams& streams, const unsigned char* map);

  SRepeatDraw Repeat;
  IShader* RepeatCandidate = nullptr;
  uint32_t RepeatCandidateLinkStamp = 0;
  bool RepeatDrawsEnabled = true;

  THandler ShaderHandler;
  unsigned int VertexAttributeCount;
  // The matrices as the shaders see them, with the derived ones behind dirty bits.
  CShaderMatrices ShaderMatrices;
};

}  // namespace video
}  // namespace strova
