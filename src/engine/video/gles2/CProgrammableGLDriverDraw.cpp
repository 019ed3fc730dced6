// Drawing one vertex-stream set with the current material, pass by pass: the material,
// global and automatic uniforms, the attribute arrays and the OpenGL draw calls.
#include <cstring>

#include "core/ProcessBuffer.h"
#include "core/SScopedEnableProcessBufferHeapExcess.h"
#include "os/Timer.h"
#include "video/gles2/CGLSLShader.h"
#include "video/material/CGlobalMaterialParameterManager.h"
#include "video/material/CMaterial.h"
#include "video/gles2/COpenGLES2Driver.h"
#include "video/CPrimitiveStream.h"
#include "video/texture/CTextureManager.h"
#include "video/CVertexAttributeMap.h"
#include "video/CVertexStreams.h"
#include "video/gles2/GLMappingTables.h"
#include "video/gles2/GLUniformUpload.h"

namespace strova {
namespace video {

using namespace detail::glmap;

namespace {

typedef core::CMatrix4<float> Matrix;

// The texture drawn for one sampler element: the texture manager's placeholder of the
// sampler's type for a missing texture or one whose GPU object could not be made, and the
// texture a texture forwards to in its place.
ITexture* samplerTexture(IVideoDriver& driver, ITexture* texture, unsigned int samplerValueType) {
  // Without a texture manager there are no placeholders and a missing texture stays null. The
  // subtraction needs the sampler value types to follow ESPVT_SAMPLER2D in the order of
  // E_TEXTURE_TYPE: the first sampler type gives texture type 0.
  if (CTextureManager* textures = driver.getTextureManager()) {
    const E_TEXTURE_TYPE type = static_cast<E_TEXTURE_TYPE>(samplerValueType - ESPVT_SAMPLER2D);
    if (!texture)
      texture = textures->getPlaceHolder(CTextureManager::EPH_NOT_FOUND, type);
    else if (texture->hasBindFailed())
      texture = textures->getPlaceHolder(CTextureManager::EPH_BIND_FAILED, type);
  }
  // The parameters are copied on each use, so the proxy is sampled with the settings of the
  // texture the material names. The plain pointer returned holds no reference.
  if (texture && texture->getProxyTexture()) {
    ITexture* target = texture->getProxyTexture().get();
    target->copyParametersFrom(boost::intrusive_ptr<ITexture>(texture));
    return target;
  }
  return texture;
}

}  // namespace

template <class THandler>
void CProgrammableGLDriver<THandler>::uploadValue(IShader* shader, const SShaderParameterDef& uniform,
                                                  const SShaderParameterDef& source, const unsigned char* block,
                                                  uint16_t& unit) {
  detail::CUniformUploader uniforms(this->GL, shader ? &static_cast<CGLSLShader*>(shader)->getUniformCache() : nullptr);
  const GLint location = static_cast<GLint>(uniform.Index);
  // The shader's array size, never more elements than the value has.
  const uint32_t uniformSize = uniform.ArraySize == 0xffffffffu ? 1u : uniform.ArraySize;
  // The smaller size wins: a uniform array of 8 fed from a value of 3 elements writes elements 0
  // to 2 and leaves the rest, and one of 2 fed from 3 reads only the first two. A uniform size of
  // 0xffffffff counts as one element.
  const unsigned int count = uniformSize < source.ArraySize ? uniformSize : source.ArraySize;
  const unsigned char* value = block + source.Index;
  const unsigned int valueType = source.ValueType;
  if (isSamplerValueType(valueType)) {
    for (unsigned int i = 0; i < count; ++i) {
      ITexture* texture = samplerTexture(*this, detail::loadPointer<ITexture>(value + i * sizeof(void*)), valueType);
      if (uniform.Type == EPST_TEXTURE_BIAS) {
        uniforms.uniform1f(location + static_cast<GLint>(i), texture ? texture->getLODBias() : 0.0f);
        continue;
      }
      const E_TEXTURE_TYPE type =
          texture ? texture->getType() : static_cast<E_TEXTURE_TYPE>(valueType - ESPVT_SAMPLER2D);
      // The texture is bound and its unit number written to the sampler uniform together, then the
      // counter moves on. The counter belongs to the caller, so the next sampler of the range
      // continues from there: two elements starting at unit 3 take units 3 and 4 and leave 5.
      this->setTexture(unit, texture, type);
      uniforms.uniform1i(location + static_cast<GLint>(i), unit);
      ++unit;
    }
    return;
  }
  if (valueType == ESPVT_LIGHT) {
    for (unsigned int i = 0; i < count; ++i) {
      SShaderParameterDef element = uniform;
      element.Index = uniform.Index + i;
      commitLightParameter(shader, detail::loadPointer<CLight>(value + i * sizeof(void*)), element);
    }
    return;
  }
  detail::uploadUniformValues(uniforms, valueType, location, count, value);
}

template <class THandler>
void CProgrammableGLDriver<THandler>::commitCurrentMaterialParametersAux(IShader* shader, const CMaterial* material,
                                                                         const SShaderParameterBinding* first,
                                                                         const SShaderParameterBinding* last,
                                                                         uint16_t& unit) {
  if (!shader || !material) return;
  for (const SShaderParameterBinding* b = first; b != last; ++b) {
    // Bit 15 of Uniform picks the stage and the low 15 bits the index there: 0x8002 is fragment
    // parameter 2, 0x0002 vertex parameter 2. A binding whose index is out of range or whose
    // definition is missing or not valid is skipped without stopping the rest, and takes no
    // texture unit.
    const E_SHADER_STAGE stage = (b->Uniform & 0x8000) ? ESS_FRAGMENT : ESS_VERTEX;
    const unsigned int index = b->Uniform & 0x7fff;
    if (index >= shader->getParameterCount(stage)) continue;
    const SShaderParameterDef* def = material->getParameterDef(b->Parameter);
    if (!def) continue;
    if (!def->isValid()) continue;
    uploadValue(shader, shader->getParameters(stage)[index], *def, material->getParameterBlock(), unit);
  }
}

template <class THandler>
void CProgrammableGLDriver<THandler>::commitCurrentMaterialParametersAux(IShader* shader,
                                                                         const CGlobalMaterialParameterManager* globals,
                                                                         const SShaderParameterBinding* first,
                                                                         const SShaderParameterBinding* last,
                                                                         uint16_t& unit) {
  if (!shader || !globals) return;
  for (const SShaderParameterBinding* b = first; b != last; ++b) {
    const E_SHADER_STAGE stage = (b->Uniform & 0x8000) ? ESS_FRAGMENT : ESS_VERTEX;
    const unsigned int index = b->Uniform & 0x7fff;
    if (index >= shader->getParameterCount(stage)) continue;
    const uint16_t id = b->Parameter & 0x7fff;
    const SShaderParameterDef& def = globals->get(id);
    if (!def.isValid()) continue;
    uploadValue(shader, shader->getParameters(stage)[index], def, globals->getParameterBlock(), unit);
  }
}

template <class THandler>
void CProgrammableGLDriver<THandler>::commitCurrentMaterialDirectParameters(const SRenderPass& pass) {
  uint16_t unit = 0;
  commitCurrentMaterialParametersAux(pass.Shader.get(), this->CurrentMaterial, pass.Bindings,
                                     pass.Bindings + pass.DirectBindingCount, unit);
}

template <class THandler>
void CProgrammableGLDriver<THandler>::commitCurrentMaterialIndirectParameters(const SRenderPass& pass) {
  uint16_t unit = 0;
  // The bindings lie in three runs: direct, indirect, global. With 3 direct, 2 indirect and 7
  // uniforms in all, the indirect run is 3 to 4 and the global one 5 to 6. If the uniform count is
  // below the first two runs together, the end is held at 5 and the global run is empty; it must
  // not lie before its start, because the loops stop only where first meets last.
  const SShaderParameterBinding* indirect = pass.Bindings + pass.DirectBindingCount;
  const SShaderParameterBinding* global = indirect + pass.IndirectBindingCount;
  const uint16_t total = pass.getUniformCount();
  const SShaderParameterBinding* end = pass.Bindings + (total > pass.DirectBindingCount + pass.IndirectBindingCount
                                                            ? total
                                                            : pass.DirectBindingCount + pass.IndirectBindingCount);
  // A pass without indirect or global bindings (most draws) has nothing to commit here.
  if (end <= indirect) return;
  commitCurrentMaterialParametersAux(pass.Shader.get(), this->CurrentMaterial, indirect, global, unit);
  commitCurrentMaterialParametersAux(pass.Shader.get(), this->GlobalParameterManager, global, end, unit);
}

// A uniform is held back on two levels: by generation, when none of its source matrices changed
// since this program last took them, and by the uploader's value cache. Point size, viewport and
// time have no generation and go to the uploader on each call. Only vertex stage parameters are
// walked, and the automatic ones are the first entries there.
template <class THandler>
void CProgrammableGLDriver<THandler>::commitCurrentMaterialAutomaticParameters(IShader* shader,
                                                                               const CVertexStreams* streams,
                                                                               const unsigned char* map) {
  if (!shader) return;
  detail::CUniformUploader uniforms(this->GL, &static_cast<CGLSLShader*>(shader)->getUniformCache());
  // Quantized positions: q means q * scale + offset, so this draw's model scales and offsets first.
  const bool scaled = streams && map && (streams->getFlags() & CVertexStreams::ESF_QUANTIZED_POSITION) &&
                      map[EVA_POSITION] < streams->getStreamCount();
  if (scaled) {
    const core::vector3d<float>* pair = streams->getScaleOffsets();
    const float scale[3] = {pair[0].X, pair[0].Y, pair[0].Z};
    const float offset[3] = {pair[1].X, pair[1].Y, pair[1].Z};
    // This must come before the generations are compared, so that the model matrix compared and
    // uploaded is the one with the scale and offset in it. With scale 0.5 and offset 10, a stored
    // 4 stands for 12.
    ShaderMatrices.applyPositionScaleOffset(scale, offset);
  }
  const SShaderParameterDef* parameters = shader->getParameters(ESS_VERTEX);
  const unsigned int count = shader->getAutomaticParameterCount(ESS_VERTEX);
  // The sources whose generation differs from the one the program's uniforms hold: a
  // uniform computed from none of them is already in the program.
  uint64_t* held = static_cast<CGLSLShader*>(shader)->getUploadedGenerations();
  unsigned int changed = 0;
  for (unsigned int s = 0; s < ETS_COUNT; ++s)
    if (held[s] != ShaderMatrices.getGeneration(static_cast<E_TRANSFORMATION_STATE>(s))) changed |= 1u << s;
  const unsigned int W = 1u << ETS_WORLD, V = 1u << ETS_VIEW, P = 1u << ETS_PROJECTION;
  for (unsigned int i = 0; i < count; ++i) {
    const SShaderParameterDef& p = parameters[i];
    const GLint location = static_cast<GLint>(p.Index);
    Matrix* matrix = nullptr;
    switch (p.Type) {
      case EPST_POINT_SIZE: uniforms.uniform1f(location, this->PointSize); break;
      case EPST_MODEL_MATRIX:
        if (changed & W) matrix = &ShaderMatrices.get(ETS_WORLD);
        break;
      case EPST_VIEW_MATRIX:
        if (changed & V) matrix = &ShaderMatrices.get(ETS_VIEW);
        break;
      case EPST_PROJECTION_MATRIX:
        if (changed & P) matrix = &ShaderMatrices.get(ETS_PROJECTION);
        break;
      case EPST_CAMERA_NEAR_AND_FAR: {
        if (!(changed & P)) break;
        // This fits a projection with depth 0 to 1 looking along positive z: near 1 and far 3 give
        // m[10] = 1.5 and m[14] = -1.5, so the results are 1.5 / 1.5 = 1 and 1.5 / 0.5 = 3. The
        // matrix is the one given to setTransform, since the fix-up of the shader copy may change
        // these terms.
        const float* m = this->Matrices[ETS_PROJECTION].pointer();
        const float values[2] = {-m[14] / m[10], -m[14] / (m[10] - 1.0f)};
        if (p.ValueType == ESPVT_FLOAT2) uniforms.uniformfv(2, location, 1, values);
        if (p.ValueType == ESPVT_INT2) {
          const GLint ints[2] = {static_cast<GLint>(values[0]), static_cast<GLint>(values[1])};
          uniforms.uniformiv(2, location, 1, ints);
        }
        break;
      }
      case EPST_EYE_POSITION:
      case EPST_EYE_POSITION_OBJECT_SPACE: {
        if (!(changed & (p.Type == EPST_EYE_POSITION ? V : V | W))) break;
        // Elements 12 to 14 of the inverse are its translation, which is where the eye stands: in
        // world space for the inverse view, in the model's own space for the inverse model-view.
        // The second also depends on the model matrix, hence the W in the test above.
        const float* m = ShaderMatrices
                             .getDerived(p.Type == EPST_EYE_POSITION ? CShaderMatrices::EDM_VIEW_INVERSE
                                                                     : CShaderMatrices::EDM_MODEL_VIEW_INVERSE)
                             .pointer();
        uniforms.uniformfv(p.ValueType == ESPVT_FLOAT4 ? 4 : 3, location, 1, m + 12);
        break;
      }
      case EPST_VIEWPORT:
      case EPST_VIEWPORT_DIMENSIONS:
      case EPST_VIEWPORT_DIMENSIONS_INVERSE: {
        // Without a render target the uniform keeps its last value. A viewport of 800 by 400 gives
        // 0.00125 and 0.0025 as its inverse dimensions.
        const IRenderTarget* target = this->getCurrentRenderTarget();
        if (!target) break;
        const core::rect<int>& v = target->getViewport();
        const int w = v.getWidth(), h = v.getHeight();
        if (p.Type == EPST_VIEWPORT) {
          const GLint ints[4] = {v.UpperLeftCorner.X, v.UpperLeftCorner.Y, w, h};
          const GLfloat floats[4] = {float(ints[0]), float(ints[1]), float(w), float(h)};
          if (p.ValueType == ESPVT_FLOAT4) uniforms.uniformfv(4, location, 1, floats);
          if (p.ValueType == ESPVT_INT4) uniforms.uniformiv(4, location, 1, ints);
        } else if (p.Type == EPST_VIEWPORT_DIMENSIONS) {
          const GLint ints[2] = {w, h};
          const GLfloat floats[2] = {float(w), float(h)};
          if (p.ValueType == ESPVT_FLOAT2) uniforms.uniformfv(2, location, 1, floats);
          if (p.ValueType == ESPVT_INT2) uniforms.uniformiv(2, location, 1, ints);
        } else if (p.ValueType == ESPVT_FLOAT2) {
          const GLfloat floats[2] = {1.0f / float(w), 1.0f / float(h)};
          uniforms.uniformfv(2, location, 1, floats);
        }
        break;
      }
      case EPST_TIME:
        if (p.ValueType == ESPVT_FLOAT) uniforms.uniform1f(location, static_cast<float>(os::Timer::getTime()) / 1000.0f);
        if (p.ValueType == ESPVT_INT) uniforms.uniform1i(location, static_cast<GLint>(os::Timer::getTime()));
        break;
      default:
        if (p.Type >= EPST_MODEL_VIEW_MATRIX && p.Type <= EPST_PROJECTION_MATRIX_INVERSE_TRANSPOSE) {
          // The derived matrix types must be numbered in the order of E_DERIVED_MATRIX: the
          // difference is both the matrix to ask for and its bit in the three dependents masks. A
          // matrix made from model and view is fetched when either changed; when neither did,
          // getDerived is not called at all.
          const unsigned int which = p.Type - EPST_MODEL_VIEW_MATRIX;
          const unsigned int sources = ((CShaderMatrices::ModelDependents >> which) & 1u ? W : 0u) |
                                       ((CShaderMatrices::ViewDependents >> which) & 1u ? V : 0u) |
                                       ((CShaderMatrices::ProjectionDependents >> which) & 1u ? P : 0u);
          if (changed & sources)
            matrix = &ShaderMatrices.getDerived(static_cast<CShaderMatrices::E_DERIVED_MATRIX>(which));
        }
        break;
    }
    if (matrix && p.ValueType == ESPVT_FLOAT4X4) uploadMatrix(uniforms, location, *matrix);
  }
  // The generations are recorded while a scaled model matrix is still in place, and the plain one
  // is set back after that. The other way round, the program would be noted as holding the plain
  // matrix while its uniforms hold the scaled one, and the next draw with it could skip the
  // upload.
  for (unsigned int s = 0; s < ETS_COUNT; ++s)
    held[s] = ShaderMatrices.getGeneration(static_cast<E_TRANSFORMATION_STATE>(s));
  if (scaled) ShaderMatrices.set(ETS_WORLD, this->Matrices[ETS_WORLD]);
}

template <class THandler>
void CProgrammableGLDriver<THandler>::uploadMatrix(detail::CUniformUploader& uniforms, GLint location,
                                                   core::CMatrix4<float>& matrix) {
  matrix.setDefinitelyIdentityMatrix(false);
  if (uniforms.uniformMatrix4fv(location, 1, matrix.pointer())) this->countUniformUpload();
}

template <class THandler>
void CProgrammableGLDriver<THandler>::commitLightParameter(IShader* shader, const CLight* light,
                                                           const SShaderParameterDef& parameter) {
  if (!light) return;
  detail::CUniformUploader uniforms(this->GL, shader ? &static_cast<CGLSLShader*>(shader)->getUniformCache() : nullptr);
  detail::uploadLightUniform(uniforms, parameter.Type, parameter.ValueType, static_cast<int>(parameter.Index), *light,
                             ShaderMatrices);
}

// An attribute ends either as an array read from a stream or as a constant. The locations that got
// an array are collected in a mask, and the last loop brings OpenGL's enabled arrays into line
// with it, so an array left on by the draw before cannot feed an attribute that is now constant.
template <class THandler>
void CProgrammableGLDriver<THandler>::setupArrays(IShader* shader, const CVertexStreams& streams,
                                                  const unsigned char* map) {
  if (!shader) return;
  const TFunctionSet& gl = this->GL;
  uint32_t enabled = 0;
  const IBuffer* previous = nullptr;
  const unsigned char* base = nullptr;
  const SVertexAttributeDef* attributes = shader->getVertexAttributeDefs();
  for (unsigned int i = 0; i < shader->getVertexAttributeCount(); ++i) {
    const SVertexAttributeDef& a = attributes[i];
    if (a.Attribute >= EVA_COUNT || a.Name.isNull()) continue;
    // A map entry of 255 stands for no stream and fails the range test, which sends the attribute
    // to its default constant.
    const unsigned char index = map[a.Attribute];
    const SVertexStream* stream = index < streams.getStreamCount() ? &streams.getStreams()[index] : nullptr;
    IBuffer* buffer = stream ? stream->Buffer.get() : nullptr;
    const bool memory = buffer && buffer->getUsage() == EBU_PROCESS;
    if (!stream || !buffer || (memory && !buffer->getData()) || stream->ValueType >= EVAVT_COUNT) {
      const float* v = DefaultAttributeValue[a.Attribute];
      if (this->needAttributeConstant(a.Location, v)) gl.glVertexAttrib4f(a.Location, v[0], v[1], v[2], v[3]);
      continue;
    }
    // A draw with the array enabled leaves the attribute's constant value undefined in OpenGL ES
    // 2, so the cached one is dropped and will be issued again when next needed.
    this->forgetAttributeConstant(a.Location);
    // The buffer is prepared once for a run of attributes that share it. One without an OpenGL
    // name is bound first, and changed data is updated before the draw; if there is still no name,
    // its data is read from memory like a process buffer's. The binding has to precede
    // glVertexAttribPointer, which takes the buffer bound at the time of the call.
    if (buffer != previous) {
      typename Base::CBuffer* glBuffer = static_cast<typename Base::CBuffer*>(buffer);
      if (!memory && !glBuffer->getBufferName()) glBuffer->bind(false);
      if (!memory && buffer->isDirty()) glBuffer->update();
      const bool client = memory || !glBuffer->getBufferName();
      this->bindBuffer(EBT_VERTEX, client ? 0 : glBuffer->getBufferName());
      base = client ? static_cast<const unsigned char*>(buffer->getData()) : nullptr;
      previous = buffer;
    }
    // Integer data is scaled to the unit range, so an unsigned byte of 255 in a colour arrives as
    // 1.0. Positions keep their stored numbers for the scale and offset in the model matrix, and
    // skin indices must stay whole: 3 has to arrive as 3.0.
    const bool normalised = stream->ValueType != EVAVT_FLOAT && a.Attribute != EVA_POSITION &&
                            a.Attribute != EVA_SKIN_INDICES;
    const GLenum type = VertexValueTypeMap[stream->ValueType];
    // In memory the offset is a 32-bit two's-complement value: a process buffer holds
    // vertices [first, end) and its streams start first vertices before its data. Added as
    // an unsigned value it would point 4 GiB past the data on a 64-bit machine. In a
    // buffer object it is the byte offset itself.
    const unsigned char* pointer =
        base ? base + stream->byteOffset()
             : reinterpret_cast<const unsigned char*>(static_cast<uintptr_t>(stream->Offset));
    if (this->needAttributePointer(a.Location, stream->ComponentCount, type, normalised, stream->Stride, pointer))
      gl.glVertexAttribPointer(a.Location, stream->ComponentCount, type, normalised, stream->Stride, pointer);
    if (a.Location < 32) enabled |= 1u << a.Location;
  }
  // Only locations whose state differs are visited, lowest first. With binary 0111 enabled before
  // and 1011 wanted, the exclusive or is 1100: location 2 is disabled and 3 enabled, two calls
  // instead of four. The step changed & (changed - 1) drops the lowest set bit.
  for (uint32_t changed = enabled ^ this->ShadowState.EnabledAttributeMask; changed; changed &= changed - 1) {
    const unsigned int location = static_cast<unsigned int>(__builtin_ctz(changed));
    if (enabled & (1u << location))
      gl.glEnableVertexAttribArray(location);
    else
      gl.glDisableVertexAttribArray(location);
  }
  this->ShadowState.EnabledAttributeMask = enabled;
}

template <class THandler>
void CProgrammableGLDriver<THandler>::drawPrimitives(const CPrimitiveStream& primitives, E_POLYGON_MODE mode,
                                                     const unsigned char* indexBase) {
  if (!isSingleCallDraw(primitives, mode)) {
    drawPrimitivesInParts(primitives, mode, indexBase);
    return;
  }
  const unsigned int type = primitives.PrimitiveType;
  // Counted before the call, so that the call is the last thing done (made as a jump).
  const TFunctionSet& gl = this->GL;
  if (!primitives.IndexBuffer) {
    this->countDrawCall();
    gl.glDrawArrays(PrimitiveTypeMap[type], static_cast<GLint>(primitives.VertexStart),
                    static_cast<GLsizei>(primitives.IndexCount));
    return;
  }
  const GLenum indexType = primitives.IndexType < EIT_COUNT ? IndexTypeMap[primitives.IndexType] : 0;
  if (!indexType) return;
  this->countDrawCall();
  // indexBase is null when an index buffer is bound, so the sum is then a byte offset into it;
  // otherwise it is an address in the index data. Offset is in bytes either way.
  gl.glDrawElements(PrimitiveTypeMap[type], static_cast<GLsizei>(primitives.IndexCount), indexType,
                    indexBase + primitives.Offset);
}

// Filled primitives of a type OpenGL draws as given (all but quads), as nearly every draw
// is: one call, without the setup of the forms drawn in parts.
template <class THandler>
bool CProgrammableGLDriver<THandler>::isSingleCallDraw(const CPrimitiveStream& primitives, E_POLYGON_MODE mode) {
  const unsigned int type = primitives.PrimitiveType;
  return mode == EPM_FILL && type < EPT_COUNT && type != EPT_QUADS && type != EPT_QUAD_STRIP && PrimitiveTypeMap[type];
}

template <class THandler>
void CProgrammableGLDriver<THandler>::drawPrimitivesInParts(const CPrimitiveStream& primitives, E_POLYGON_MODE mode,
                                                            const unsigned char* indexBase) {
  const TFunctionSet& gl = this->GL;
  const unsigned int type = primitives.PrimitiveType;
  const bool indexed = primitives.IndexBuffer != nullptr;
  const GLenum indexType = primitives.IndexType < EIT_COUNT ? IndexTypeMap[primitives.IndexType] : 0;
  if (indexed && !indexType) return;
  const unsigned int indexSize = CPrimitiveStream::getIndexTypeSize(static_cast<E_INDEX_TYPE>(primitives.IndexType));
  const unsigned char* first = indexBase + primitives.Offset;
  const unsigned int count = primitives.IndexCount;
  // Here start counts indices for an indexed draw and vertices for any other: with 2-byte indices,
  // start 4 begins 8 bytes after first. Calls are counted one by one, so a draw made in parts
  // counts as several.
  const auto drawRange = [&](GLenum glMode, unsigned int start, unsigned int n) {
    if (indexed)
      gl.glDrawElements(glMode, static_cast<GLsizei>(n), indexType, first + start * indexSize);
    else
      gl.glDrawArrays(glMode, static_cast<GLint>(primitives.VertexStart + start), static_cast<GLsizei>(n));
    this->countDrawCall();
  };
  if (mode == EPM_POINT) {
    drawRange(GL_POINTS, 0, count);
    return;
  }
  if (mode == EPM_LINE && type >= EPT_TRIANGLE_STRIP) {
    const unsigned int corners = type >= EPT_QUAD_STRIP ? 4 : 3;
    const unsigned int step = type == EPT_TRIANGLES ? 3 : type == EPT_QUADS ? 4 : type == EPT_QUAD_STRIP ? 2 : 1;
    // A trailing group with too few corners is left out: 7 vertices of separate triangles give
    // outlines from 0 and 3, and the seventh is not drawn.
    for (unsigned int start = 0; start + corners <= count; start += step) drawRange(GL_LINE_LOOP, start, corners);
    return;
  }
  if (type == EPT_QUADS && indexed) {
    for (unsigned int start = 0; start + 4 <= count; start += 4) drawRange(GL_TRIANGLE_STRIP, start, 4);
    return;
  }
  if ((type == EPT_QUADS || type == EPT_QUAD_STRIP) && !indexed) {
    // Leftover vertices are cut off first: 10 quad vertices become 8 and make 2 quads, 7 strip
    // vertices become 6 and make (6 - 2) / 2 = 2. Below 4 there is no quad to draw.
    const unsigned int vertices = type == EPT_QUADS ? count & ~3u : count & ~1u;
    if (vertices < 4) return;
    const unsigned int quads = type == EPT_QUADS ? vertices / 4 : (vertices - 2) / 2;
    core::SScopedEnableProcessBufferHeapExcess excess;
    // Six 2-byte indices take 12 bytes a quad. That is 3 per vertex for quads and just under 6 for
    // a strip, whose neighbouring quads share two vertices, so 8 bytes per vertex cover both: a
    // strip of 6 gets 48 and uses 24.
    uint16_t* list = static_cast<uint16_t*>(core::allocProcessBuffer(static_cast<int>(vertices * 8)));
    if (!list) return;
    // The pattern takes a quad's corners in order round its edge. A quad's vertices come
    // in that order; a strip's come in pairs across it (0, 1 then 2, 3), so its third and
    // fourth corners are the strip's fourth and third vertices.
    static const uint16_t pattern[6] = {0, 1, 3, 3, 1, 2};
    static const uint16_t quadCorners[4] = {0, 1, 2, 3};
    static const uint16_t stripCorners[4] = {0, 1, 3, 2};
    const uint16_t* corners = type == EPT_QUADS ? quadCorners : stripCorners;
    for (unsigned int q = 0; q < quads; ++q) {
      const unsigned int offset = primitives.VertexStart + (type == EPT_QUADS ? 4 * q : 2 * q);
      // Traced for the second quad with VertexStart 0: for quads the offset is 4 and the indices
      // are 4, 5, 7 and 7, 5, 6; for a strip the offset is 2 and they are 2, 3, 4 and 4, 3, 5.
      // VertexStart goes into the indices because glDrawElements has no argument for a first
      // vertex.
      for (int k = 0; k < 6; ++k) list[6 * q + k] = static_cast<uint16_t>(offset + corners[pattern[k]]);
    }
    // The indices are in client memory: no element array buffer may be bound for them.
    this->bindBuffer(EBT_INDEX, 0);
    gl.glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(6 * quads), GL_UNSIGNED_SHORT, list);
    this->countDrawCall();
    core::releaseProcessBuffer(list);
    return;
  }
  if (type < EPT_COUNT && PrimitiveTypeMap[type]) drawRange(PrimitiveTypeMap[type], 0, count);
}

template <class THandler>
void CProgrammableGLDriver<THandler>::buildAttributeMap(const CVertexStreams& streams, uint8_t p,
                                                        unsigned char map[EVA_COUNT]) const {
  const boost::intrusive_ptr<CVertexAttributeMap>* given = this->CurrentVertexAttributeMap;
  if (given && given[p]) {
    std::memcpy(map, (*given[p].get()).getEntries(), EVA_COUNT);
    return;
  }
  // 255 marks an attribute without a stream. If two streams carry the same attribute, the later
  // one is kept, since it overwrites the entry.
  std::memset(map, 255, EVA_COUNT);
  for (unsigned char s = 0; s < streams.getStreamCount(); ++s) {
    const unsigned short attribute = streams.getStreams()[s].Attribute;
    if (attribute < EVA_COUNT) map[attribute] = s;
  }
}

template <class THandler>
bool CProgrammableGLDriver<THandler>::drawImpl(const boost::intrusive_ptr<const CVertexStreams>& streams,
                                               const CPrimitiveStream& primitives, CDriverBinding**) {
  // Missing streams leave the flag and the counters untouched. Past this point the draw is counted
  // even when drawTechnique finds no material to draw with.
  if (!streams) return false;
  if (this->Mode != 1) this->Mode = 2;
  // The flag is raised for the length of the draw. drawPasses, and drawTechnique when it gives up,
  // take it down again, so a new way out of the draw has to do the same.
  this->InternalFlags |= IVideoDriver::EVDIF_DRAWING;
  if (this->is2DMode())
    ++this->DrawCalls2D;
  else
    ++this->DrawCalls;
  this->PrimitivesDrawn += primitives.getPrimitiveCount();
  // Each path below ends in the call that finishes the draw, so that a draw keeps no
  // frame of its own on the way (the calls are made as jumps).
  if (primitives.IndexBuffer) return drawIndexed(*streams, primitives);
  return drawTechnique(*streams, primitives, nullptr);
}

template <class THandler>
bool CProgrammableGLDriver<THandler>::drawIndexed(const CVertexStreams& streams, const CPrimitiveStream& primitives) {
  IBuffer* indices = primitives.IndexBuffer.get();
  typename Base::CBuffer* glIndices = static_cast<typename Base::CBuffer*>(indices);
  const bool memory = indices->getUsage() == EBU_PROCESS;
  if (!memory && !glIndices->getBufferName()) glIndices->bind(false);
  if (!memory && indices->isDirty()) glIndices->update();
  if (memory || !glIndices->getBufferName()) {
    // With no index buffer bound, glDrawElements takes its pointer as a memory address, so a
    // binding left by an earlier draw has to be removed before indices in memory are used.
    this->bindBuffer(EBT_INDEX, 0);
    return drawTechnique(streams, primitives, static_cast<const unsigned char*>(indices->getData()));
  }
  this->bindBuffer(EBT_INDEX, glIndices->getBufferName());
  return drawTechnique(streams, primitives, nullptr);
}

template <class THandler>
bool CProgrammableGLDriver<THandler>::drawTechnique(const CVertexStreams& streams, const CPrimitiveStream& primitives,
                                                    const unsigned char* indexBase) {
  const CMaterial* material = this->CurrentMaterial;
  // Nothing to draw with is not a failure: the result is still true, and false is left for the
  // missing streams in drawImpl.
  if (!material || !material->Renderer || this->CurrentTechnique >= material->Renderer->TechniqueCount) {
    this->InternalFlags &= ~IVideoDriver::EVDIF_DRAWING;
    return true;
  }
  const STechnique& technique = material->Renderer->Techniques[this->CurrentTechnique];
  if (technique.PassCount == 1) return drawRepeat(technique.Passes[0], streams, primitives, indexBase);
  return drawPasses(*material, technique, streams, primitives, indexBase);
}

template <class THandler>
bool CProgrammableGLDriver<THandler>::drawPasses(const CMaterial& material, const STechnique& technique,
                                                 const CVertexStreams& streams, const CPrimitiveStream& primitives,
                                                 const unsigned char* indexBase) {
  const bool single = technique.PassCount == 1;
  for (uint8_t p = 0; p < technique.PassCount; ++p) {
    const SRenderPass& pass = technique.Passes[p];
    unsigned char map[EVA_COUNT];
    buildAttributeMap(streams, p, map);
    // Pass 0 is drawn with the states, program and direct uniforms that are current on entry;
    // later passes set their own here. The program comes before the uniforms because OpenGL writes
    // uniforms to the program in use.
    if (p > 0) {
      detail::applyRenderStates(&material, this->CurrentTechnique, p, this);
      commitShader(pass.Shader.get());
      commitCurrentMaterialDirectParameters(pass);
    }
    commitCurrentMaterialIndirectParameters(pass);
    // The map serves twice: here it tells whether the draw has a position stream whose scale and
    // offset belong in the model matrix, and in setupArrays it finds the stream of each attribute.
    commitCurrentMaterialAutomaticParameters(pass.Shader.get(), &streams, map);
    // The arrays are set for the driver's current shader, not for pass.Shader, so the pass's
    // program must be the current one by now.
    SDrawSetup setup(this, streams, map);
    drawPrimitives(primitives, this->PolygonModeFront, indexBase);
    if (single) keepRepeatLayout(streams, map);
  }
  this->InternalFlags &= ~IVideoDriver::EVDIF_DRAWING;
  return true;
}

template class CProgrammableGLDriver<CGLSLShaderHandler>;

}  // namespace video
}  // namespace strova
