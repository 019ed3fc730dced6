/*
 * Turns the raw bytes of parameter blocks and the properties of lights into uniform calls. Values
 * are first brought into aligned float or integer arrays, then pass through the uploader, which
 * asks the cache and reaches the function table only when something differs. That query also
 * records the new values, so each negative answer has to be followed by the matching call. Light
 * vectors are derived from the light's transformation, and for object space also from the inverse
 * model matrix, before they take the same path.
 */
#include "video/gles2/GLUniformUpload.h"

#include <cmath>
#include <cstring>

#include "core/SScopedProcessArray.h"
#include "video/EShaderParameterTypes.h"
#include "video/SColor.h"

namespace strova {
namespace video {
namespace detail {

namespace {

typedef core::CMatrix4<float> Matrix;

// Each element is a pointer inside an unaligned block, so it is copied out with memcpy rather than
// dereferenced in place. A single matrix is uploaded straight from its own storage. Several are
// first packed back to back, as one call needs them contiguous: with count 3 the scratch has 48
// floats and the last matrix starts at float 32.
void uploadMatrices(CUniformUploader& uniforms, int location, unsigned int count, const unsigned char* values) {
  if (count == 1) {
    const Matrix* m;
    std::memcpy(&m, values, sizeof(m));
    uniforms.uniformMatrix4fv(location, 1, m ? m->pointer() : core::IdentityMatrix.pointer());
    return;
  }
  core::SScopedProcessArray<float> scratch = core::SScopedProcessArray<float>::allocate(static_cast<int>(count * 16));
  if (!scratch.get()) return;
  for (unsigned int i = 0; i < count; ++i) {
    const Matrix* m;
    std::memcpy(&m, values + i * sizeof(m), sizeof(m));
    std::memcpy(scratch.get() + 16 * i, (m ? *m : core::IdentityMatrix).pointer(), 16 * sizeof(float));
  }
  uniforms.uniformMatrix4fv(location, static_cast<GLsizei>(count), scratch.get());
}

void uploadColors(CUniformUploader& uniforms, int location, unsigned int count, const unsigned char* values) {
  core::SScopedProcessArray<float> scratch = core::SScopedProcessArray<float>::allocate(static_cast<int>(count * 4));
  // Without scratch memory nothing is uploaded and the cache is not asked, so its records stay as
  // they were.
  if (!scratch.get()) return;
  for (unsigned int i = 0; i < count; ++i) {
    SColor c;
    // Four bytes per colour, copied because the block may be unaligned; a channel byte of 51
    // becomes 0.2 and 255 becomes 1.
    std::memcpy(&c.color, values + 4 * i, 4);
    float* out = scratch.get() + 4 * i;
    out[0] = c.getRed() / 255.0f;
    out[1] = c.getGreen() / 255.0f;
    out[2] = c.getBlue() / 255.0f;
    out[3] = c.getAlpha() / 255.0f;
  }
  uniforms.uniformfv(4, location, static_cast<GLsizei>(count), scratch.get());
}

// Values of a block are not aligned: the uniform calls read them through a copy.
template <typename T>
struct SAlignedCopy {
  // The element count is rounded up so that the bytes always fit: 12 bytes make 3 four-byte
  // elements, and 10 would also make 3. Data is null when the allocation fails, so callers test it
  // before use.
  SAlignedCopy(const unsigned char* values, unsigned int bytes)
      : Data(core::SScopedProcessArray<T>::allocate(static_cast<int>((bytes + sizeof(T) - 1) / sizeof(T)))) {
    if (Data.get()) std::memcpy(Data.get(), values, bytes);
  }
  core::SScopedProcessArray<T> Data;
};

// Column-major product: elements 12 to 14 hold the translation, which rotateOnly leaves out while
// forcing w to 0. The arrays in and out must not overlap, since out is written while in is still
// being read.
void multiply(const Matrix& m, const float in[4], float out[4], bool rotateOnly) {
  for (int row = 0; row < 4; ++row) {
    out[row] = m[row] * in[0] + m[4 + row] * in[1] + m[8 + row] * in[2];
    if (!rotateOnly) out[row] += m[12 + row] * in[3];
  }
  if (rotateOnly) out[3] = 0.0f;
}

// Divides all four components by their length; a zero vector stays.
void normalize(float v[4]) {
  const float length = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2] + v[3] * v[3]);
  // Dividing by a zero length would turn the components into NaN.
  if (length == 0.0f) return;
  for (int i = 0; i < 4; ++i) v[i] /= length;
}

}  // namespace

// The query uses the byte size of one element, so 3 components are compared as 12 bytes per
// location. A component count outside 1 to 3 ends in the four-component call.
bool CUniformUploader::uniformiv(unsigned int components, int location, GLsizei count, const GLint* values) {
  if (held(location, count, values, components * sizeof(GLint))) return false;
  switch (components) {
    case 1: GL.glUniform1iv(location, count, values); break;
    case 2: GL.glUniform2iv(location, count, values); break;
    case 3: GL.glUniform3iv(location, count, values); break;
    default: GL.glUniform4iv(location, count, values); break;
  }
  return true;
}

bool CUniformUploader::uniformfv(unsigned int components, int location, GLsizei count, const GLfloat* values) {
  if (held(location, count, values, components * sizeof(GLfloat))) return false;
  switch (components) {
    case 1: GL.glUniform1fv(location, count, values); break;
    case 2: GL.glUniform2fv(location, count, values); break;
    case 3: GL.glUniform3fv(location, count, values); break;
    default: GL.glUniform4fv(location, count, values); break;
  }
  return true;
}

bool CUniformUploader::uniformMatrix4fv(int location, GLsizei count, const GLfloat* values) {
  // A single matrix takes the cache's inline comparison, arrays the general one. With no cache
  // both branches give false and the call is made.
  if (count == 1 ? Cache && Cache->holdsMatrix(location, values) : held(location, count, values, 16 * sizeof(GLfloat)))
    return false;
  GL.glUniformMatrix4fv(location, count, GL_FALSE, values);
  return true;
}

bool uploadUniformValues(CUniformUploader& uniforms, unsigned int valueType, int location,
                         unsigned int count, const unsigned char* values) {
  // An empty value counts as handled whatever its type, so the type is not checked here.
  if (count == 0) return true;
  const GLsizei n = static_cast<GLsizei>(count);
  switch (valueType) {
    case ESPVT_INT:
    case ESPVT_INT2:
    case ESPVT_INT3:
    case ESPVT_INT4: {
      // Relies on the four integer types being consecutive in the enumeration: the third gives 2 +
      // 1 = 3 components.
      const unsigned int components = valueType - ESPVT_INT + 1;
      SAlignedCopy<GLint> copy(values, count * components * 4);
      // The result tells whether the type is handled, not whether a call was made, so a failed
      // allocation still returns true.
      if (!copy.Data.get()) return true;
      uniforms.uniformiv(components, location, n, copy.Data.get());
      return true;
    }
    case ESPVT_FLOAT:
    case ESPVT_FLOAT2:
    case ESPVT_FLOAT3:
    case ESPVT_FLOAT4:
    case ESPVT_COLORF: {
      const unsigned int components = valueType == ESPVT_COLORF ? 4 : valueType - ESPVT_FLOAT + 1;
      SAlignedCopy<GLfloat> copy(values, count * components * 4);
      if (!copy.Data.get()) return true;
      uniforms.uniformfv(components, location, n, copy.Data.get());
      return true;
    }
    case ESPVT_FLOAT4X4: uploadMatrices(uniforms, location, count, values); return true;
    case ESPVT_COLOR: uploadColors(uniforms, location, count, values); return true;
    default: return false;
  }
}

void computeLightVector(unsigned int parameterType, const CLight& light, CShaderMatrices& matrices, float out[4]) {
  const Matrix* placement = light.getTransformation();
  // A light without a transformation sits at the origin and points along +Z.
  const Matrix& m = placement ? *placement : core::IdentityMatrix;
  // The third column is the light's forward axis. A w of 0 marks a direction, which translation
  // must not move, and a w of 1 marks a point.
  const float direction[4] = {m[8], m[9], m[10], 0.0f};
  const float position[4] = {m[12], m[13], m[14], 1.0f};
  const bool directional = light.Type == ELT_DIRECTIONAL;
  switch (parameterType) {
    // A directional light reports its direction as its position, so a shader can tell the two
    // kinds apart by w.
    case EPST_LIGHT_POSITION: std::memcpy(out, directional ? direction : position, 4 * sizeof(float)); break;
    case EPST_LIGHT_DIRECTION: std::memcpy(out, direction, 4 * sizeof(float)); break;
    case EPST_LIGHT_POSITION_OBJECT_SPACE: {
      const Matrix& inverse = matrices.getDerived(CShaderMatrices::EDM_MODEL_INVERSE);
      if (directional) {
        multiply(inverse, direction, out, true);
        normalize(out);
      } else {
        multiply(inverse, position, out, false);
      }
      break;
    }
    case EPST_LIGHT_DIRECTION_OBJECT_SPACE: {
      const Matrix& inverse = matrices.getDerived(CShaderMatrices::EDM_MODEL_INVERSE);
      if (directional) {
        multiply(inverse, direction, out, true);
      } else {
        multiply(inverse, position, out, false);
        normalize(out);
      }
      break;
    }
    default: std::memset(out, 0, 4 * sizeof(float)); break;
  }
}

void uploadLightUniform(CUniformUploader& uniforms, unsigned int parameterType,
                        unsigned int valueType, int location, const CLight& light, CShaderMatrices& matrices) {
  const bool vec3 = valueType == ESPVT_FLOAT3;
  const bool vec4 = valueType == ESPVT_FLOAT4;
  switch (parameterType) {
    case EPST_LIGHT_POSITION:
    case EPST_LIGHT_POSITION_OBJECT_SPACE:
    case EPST_LIGHT_DIRECTION:
    case EPST_LIGHT_DIRECTION_OBJECT_SPACE: {
      // Leaves before the vector is computed, so an unsuitable value type never requests the
      // inverse model matrix.
      if (!vec3 && !vec4) return;
      float v[4];
      computeLightVector(parameterType, light, matrices, v);
      // The three-component form drops w, and with it the mark that separates a direction from a
      // point.
      uniforms.uniformfv(vec4 ? 4 : 3, location, 1, v);
      return;
    }
    case EPST_LIGHT_ATTENUATION: {
      const float v[3] = {light.Attenuation.X, light.Attenuation.Y, light.Attenuation.Z};
      uniforms.uniformfv(3, location, 1, v);
      return;
    }
    case EPST_LIGHT_AMBIENT_COLOR:
    case EPST_LIGHT_DIFFUSE_COLOR:
    case EPST_LIGHT_SPECULAR_COLOR: {
      // The final alternative can only mean specular, because the case labels admit just these
      // three colours.
      const SColorf& c = parameterType == EPST_LIGHT_AMBIENT_COLOR   ? light.AmbientColor
                         : parameterType == EPST_LIGHT_DIFFUSE_COLOR ? light.DiffuseColor
                                                                     : light.SpecularColor;
      const float v[4] = {c.r, c.g, c.b, c.a};
      if (vec4 || vec3) uniforms.uniformfv(vec4 ? 4 : 3, location, 1, v);
      return;
    }
    // Exponent and cutoff are passed on as the light stores them, with no conversion.
    case EPST_LIGHT_SPOT_EXPONENT: uniforms.uniform1f(location, light.Falloff); return;
    case EPST_LIGHT_SPOT_CUTOFF: uniforms.uniform1f(location, light.OuterConeAngle); return;
    default: return;
  }
}

}  // namespace detail
}  // namespace video
}  // namespace strova
