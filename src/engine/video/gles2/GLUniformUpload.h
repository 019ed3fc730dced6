// Shader uniforms from engine values: the plain parameter value types of a parameter block
// and the single quantities of a light, through an uploader that leaves out every call
// setting what the current program already holds.
//
//   detail::CUniformUploader uniforms(gl, &shader->getUniformCache());
//   detail::uploadUniformValues(uniforms, def.ValueType, location, count, block + def.Index);
//   detail::uploadLightUniform(uniforms, EPST_LIGHT_POSITION, ESPVT_FLOAT4, location, *light, matrices);
//
// Elements of a block lie back to back without alignment; "float4x4" elements are
// pointers to pooled matrices (null meaning the identity) and "color" elements are 8-bit
// colours that reach the shader as four floats, each byte divided by 255. Matrices are
// uploaded untransposed. Scratch memory comes from the calling thread's process-buffer
// heap and is released at once.
//
// Not done here: samplers and whole lights (the driver binds textures and walks lights),
// choosing the location.
#pragma once

#include "video/CLight.h"
#include "video/shader/CShaderMatrices.h"
#include "video/gles2/GLFunctionPointerSet.h"
#include "video/gles2/GLUniformCache.h"

namespace strova {
namespace video {
namespace detail {

// The uniform calls of the current program; a call is made only when the cache (the
// program's) does not hold its values; with no cache every call is made.
class CUniformUploader {
 public:
  CUniformUploader(const CProgrammableGLFunctionPointerSet& gl, CUniformValueCache* cache) : GL(gl), Cache(cache) {}

  // Each true when the call was made.
  bool uniform1i(int location, GLint value) { return uniformiv(1, location, 1, &value); }
  bool uniform1f(int location, GLfloat value) { return uniformfv(1, location, 1, &value); }
  bool uniformiv(unsigned int components, int location, GLsizei count, const GLint* values);
  bool uniformfv(unsigned int components, int location, GLsizei count, const GLfloat* values);
  __attribute__((hot)) bool uniformMatrix4fv(int location, GLsizei count, const GLfloat* values);

 private:
  bool held(int location, GLsizei count, const void* values, unsigned int elementBytes) {
    return Cache && Cache->holds(location, count, values, elementBytes);
  }

  const CProgrammableGLFunctionPointerSet& GL;
  CUniformValueCache* Cache;
};

// count elements of an "int" to "int4", "float" to "float4", "colorf", "color" or
// "float4x4" value; false, uploading nothing, for every other value type.
bool uploadUniformValues(CUniformUploader& uniforms, unsigned int valueType, int location,
                         unsigned int count, const unsigned char* values);

// The value of a light quantity (parameter types "Light Position" to "Light Direction in
// Object Space") as four floats; the object-space ones use the model inverse of matrices.
void computeLightVector(unsigned int parameterType, const CLight& light, CShaderMatrices& matrices, float out[4]);

// One light quantity: positions, directions and colours as "float3" or "float4" (other
// value types upload nothing), the attenuation always as three floats, spot exponent and
// cutoff as one float. Other parameter types upload nothing.
void uploadLightUniform(CUniformUploader& uniforms, unsigned int parameterType,
                        unsigned int valueType, int location, const CLight& light, CShaderMatrices& matrices);

}  // namespace detail
}  // namespace video
}  // namespace strova
