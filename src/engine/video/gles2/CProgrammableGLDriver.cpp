// The GLSL layer: transformation matrices as the shaders see them, the current program,
// the shadow state issued again after a lost context.
#include "video/gles2/CProgrammableGLDriver.h"

#include "video/gles2/CGLSLShader.h"
#include "video/gles2/CGLSLShaderManager.h"
#include "video/material/CMaterial.h"
#include "video/gles2/COpenGLES2Driver.h"

namespace strova {
namespace video {

// The vertex attribute count stays 0 until driverInit has asked OpenGL, and with 0 the loops over
// attribute locations in this class touch nothing.
template <class THandler>
CProgrammableGLDriver<THandler>::CProgrammableGLDriver(IDevice* device)
    : Base(device, new CGLSLShaderManager()), VertexAttributeCount(0) {}

template <class THandler>
CProgrammableGLDriver<THandler>::~CProgrammableGLDriver() {}

template <class THandler>
void CProgrammableGLDriver<THandler>::setTransform(E_TRANSFORMATION_STATE state, const core::CMatrix4<float>& matrix) {
  // The cast turns a negative state into a huge number, so one test keeps both ends out of
  // Matrices.
  if (static_cast<unsigned>(state) >= ETS_COUNT) return;
  this->Matrices[state] = matrix;
  switch (state) {
    case ETS_VIEW:
      // Whatever is batched so far must be drawn with the old view, so the flush comes before the
      // shader copy changes.
      this->flush();
      ShaderMatrices.set(ETS_VIEW, matrix);
      break;
    case ETS_WORLD:
      // Model changes do not break a batch: batched vertices are already transformed.
      ShaderMatrices.set(ETS_WORLD, matrix);
      break;
    // The fix-up is made on a copy: Matrices keeps the projection as given, and the near and far
    // distances of the automatic uniforms are worked out from that one.
    default: {
      this->flush();
      core::CMatrix4<float> fixed(matrix);
      this->fixUpProjectionMatrix(fixed);
      ShaderMatrices.set(ETS_PROJECTION, fixed);
      break;
    }
  }
}

template <class THandler>
void CProgrammableGLDriver<THandler>::onShaderDestroyed(IShader* shader) {
  // A program made later at the same address is another program.
  if (shader == Repeat.Shader) Repeat.Shader = nullptr;
  if (shader == RepeatCandidate) RepeatCandidate = nullptr;
  if (shader == this->CurrentShader) IVideoDriver::onShaderDestroyed(shader);
}

template <class THandler>
void CProgrammableGLDriver<THandler>::commitShader(IShader* shader) {
  if (shader == this->CurrentShader) return;
  // A null shader selects program 0. The early return above compares shader objects, not program
  // names, so a shader whose program was made again needs its own glUseProgram, as in
  // restoreShadowState.
  const uint32_t program = shader ? static_cast<CGLSLShader*>(shader)->getProgram() : 0;
  this->GL.glUseProgram(program);
  this->countStateCall(Base::EIS_PROGRAM, 0, program);
  this->CurrentShader = shader;
}

template <class THandler>
bool CProgrammableGLDriver<THandler>::driverInit(const core::dimension2d<int>&) {
  ShaderHandler.initShaderHandler(this->ShaderManager);
  GLint attributes = 0;
  this->GL.glGetIntegerv(GL_MAX_VERTEX_ATTRIBS, &attributes);
  VertexAttributeCount = attributes > 0 ? static_cast<unsigned int>(attributes) : 0u;
  this->Mode = 2;
  return true;
}

template <class THandler>
void CProgrammableGLDriver<THandler>::restoreShadowState() {
  this->restoreRenderState();
  this->forgetAttributePointers();
  // Both caches have to go: an automatic matrix is skipped when its generation is the one the
  // program holds, before the value cache is asked, and the value cache would hold back the other
  // uniforms.
  ShaderMatrices.renewGenerations();
  detail::CUniformValueCache::forgetEverywhere();
  if (this->CurrentShader) {
    this->GL.glUseProgram(static_cast<CGLSLShader*>(this->CurrentShader)->getProgram());
    this->forgetIssuedState(Base::EIS_PROGRAM);
    // The mask is the record of enabled arrays, one bit per location: with mask 5, locations 0 and
    // 2 are enabled and the others up to the attribute count disabled.
    const uint32_t mask = this->ShadowState.EnabledAttributeMask;
    for (unsigned int location = 0; location < 32 && location < VertexAttributeCount; ++location) {
      if (mask & (1u << location))
        this->GL.glEnableVertexAttribArray(location);
      else
        this->GL.glDisableVertexAttribArray(location);
    }
  }
  for (unsigned int type = 0; type < ETT_COUNT; ++type)
    for (unsigned int unit = 0; unit < CCommonGLDriverBase::MaxTextureUnits; ++unit)
      if (this->BoundTextures[type][unit]) this->setTexture(unit, nullptr, static_cast<E_TEXTURE_TYPE>(type));
  // The first pass's direct uniforms go up once more, which also binds its textures again after
  // the loop above has emptied the units. Indirect and automatic uniforms are not needed here, as
  // drawPasses commits them for each draw.
  if (this->CurrentMaterial && this->CurrentMaterial->Renderer &&
      this->CurrentTechnique < this->CurrentMaterial->Renderer->TechniqueCount &&
      this->CurrentMaterial->Renderer->Techniques[this->CurrentTechnique].PassCount)
    commitCurrentMaterialDirectParameters(this->CurrentMaterial->Renderer->Techniques[this->CurrentTechnique].Passes[0]);
}

template <class THandler>
void CProgrammableGLDriver<THandler>::resetStateCache() {
  Base::resetStateCache();
  // Programs may hold uniforms written behind the driver's back.
  ShaderMatrices.renewGenerations();
  detail::CUniformValueCache::forgetEverywhere();
  this->GL.glUseProgram(0);
  this->countStateCall(Base::EIS_PROGRAM, 0, 0);
  for (unsigned int location = 0; location < 32 && location < VertexAttributeCount; ++location)
    this->GL.glDisableVertexAttribArray(location);
}

template <class THandler>
void CProgrammableGLDriver<THandler>::regenerateShader(IShader* shader) {
  static_cast<CGLSLShader*>(shader)->rmRegenerateShader(this);
}

template class CProgrammableGLDriver<CGLSLShaderHandler>;

}  // namespace video
}  // namespace strova
