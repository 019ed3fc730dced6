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

#include "video/CCommonGLDriver.h"
#include "video/CGLSLShaderHandler.h"
#include "video/SRenderPass.h"

namespace strova {
namespace video {

class CGlobalMaterialParameterManager;

template <class THandler>
class CProgrammableGLDriver
    : public CCommonGLDriver<CProgrammableGLDriver<THandler>, detail::CProgrammableGLFunctionPointerSet> {
 public:
  typedef CCommonGLDriver<CProgrammableGLDriver<THandler>, detail::CProgrammableGLFunctionPointerSet> Base;

  explicit CProgrammableGLDriver(IDevice* device);
  ~CProgrammableGLDriver() override;

  uint32_t getDriverType() const override { return 120; }
  void setTransform(E_TRANSFORMATION_STATE state, const core::CMatrix4<float>& matrix) override;
  void restoreShadowState() override;
  unsigned int getMaxUserClipPlanes() const override { return 6; }
  void onMaterialDestroyed(CMaterial*) override {}
  void onShaderDestroyed(IShader* shader) override;
  bool drawImpl(const boost::intrusive_ptr<const CVertexStreams>& streams, const CPrimitiveStream& primitives,
                CDriverBinding** binding) override;

  // Shader handler, vertex attribute count, 3D mode.
  bool driverInit(const core::dimension2d<int>& screenSize);
  bool doVersionCheck() { return ShaderHandler.doVersionCheck(this->Version); }
  unsigned short queryMaxLightCount() const { return 8; }
  int getShaderLanguageVersion() const { return ShaderHandler.getVersion(); }
  // The shader-side copy: the projection is the fixed-up one.
  const core::CMatrix4<float>& getTransformForShader(E_TRANSFORMATION_STATE state) const {
    return ShaderMatrices[static_cast<unsigned>(state) < ETS_COUNT ? state : ETS_WORLD];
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
  // Matrices, viewport, time, point size: what the driver itself supplies.
  void commitCurrentMaterialAutomaticParameters(IShader* shader);
  // Attribute pointers of the shader's attributes; map: stream index per engine attribute.
  void setupArrays(IShader* shader, const CVertexStreams& streams, const unsigned char* map);
  void drawPrimitives(const CPrimitiveStream& primitives, E_POLYGON_MODE mode, const unsigned char* indexBase);
  // Derived matrix `bit` (model-view, inverses, transposes), computed when dirty.
  const core::CMatrix4<float>& getDerivedMatrix(unsigned int bit);
  uint32_t getDerivedMatrixDirtyBits() const { return DerivedMatrixDirty; }

 protected:
  typedef detail::CProgrammableGLFunctionPointerSet TFunctionSet;
  void uploadValue(const SShaderParameterDef& uniform, const unsigned char* value, uint16_t& unit);

  THandler ShaderHandler;
  unsigned int VertexAttributeCount;
  core::CMatrix4<float> ShaderMatrices[ETS_COUNT];
  // One bit per derived matrix that must be computed again.
  uint32_t DerivedMatrixDirty;
  core::CMatrix4<float> DerivedMatrices[19];
};

}  // namespace video
}  // namespace strova
