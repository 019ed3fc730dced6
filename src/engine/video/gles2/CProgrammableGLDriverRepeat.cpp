// The repeat-draw path: runs of single-pass draws that keep program, attribute map and
// vertex layout and change only the model transform and the buffer (a scene of many nodes
// of one material). The general path works out again, each draw, which stream feeds which
// attribute with which pointer arguments and which automatic uniforms can have changed;
// here those answers are kept from the draw before. What OpenGL holds is still asked of the
// driver's caches each draw, in the general path's order: indirect and global uniforms,
// the automatic uniforms through the program's generations and value cache, the vertex
// buffer binding, the attribute pointers, the enabled arrays, then the draw. The pointers
// alone are not asked again while the attribute cache has not changed since the last
// repeat set them over the same buffer: its answers could not have changed. When every
// cache already holds what the repeat needs (a run of draws of one buffer), the checks
// are all that runs before the draw call, the only call made.
#include <cstddef>
#include <cstring>

#include "video/gles2/CGLSLShader.h"
#include "video/gles2/COpenGLES2Driver.h"
#include "video/material/CMaterial.h"
#include "video/CPrimitiveStream.h"
#include "video/CVertexAttributeMap.h"
#include "video/CVertexStreams.h"
#include "video/gles2/GLHeldCalls.h"
#include "video/gles2/GLMappingTables.h"
#include "video/gles2/GLUniformUpload.h"

namespace strova {
namespace video {

namespace {

// Whether the automatic uniform of this type is uploaded by the general path only when one
// of its transform sources changed (what the repeat path can answer), and not at every draw
// or from the viewport, the time or an object-space eye.
bool followsTransformsOnly(unsigned int type) {
  switch (type) {
    case EPST_POINT_SIZE:
    case EPST_EYE_POSITION_OBJECT_SPACE:
    case EPST_VIEWPORT:
    case EPST_VIEWPORT_DIMENSIONS:
    case EPST_VIEWPORT_DIMENSIONS_INVERSE:
    case EPST_TIME:
      return false;
    default:
      return true;
  }
}

// A pass has indirect or global bindings to commit when its binding counts leave uniforms
// past the direct ones (materialUniforms: its program's non-automatic uniforms).
inline bool commitsIndirectBindings(const SRenderPass& pass, uint16_t materialUniforms) {
  return pass.IndirectBindingCount != 0 || materialUniforms > pass.DirectBindingCount;
}

// The bytes of a stream's Offset, Attribute, ValueType, ComponentCount and Stride.
const unsigned char* streamLayout(const SVertexStream& stream) {
  static_assert(offsetof(SVertexStream, Stride) + sizeof(SVertexStream::Stride) - offsetof(SVertexStream, Offset) ==
                    12,
                "the layout fields lie together");
  return reinterpret_cast<const unsigned char*>(&stream) + offsetof(SVertexStream, Offset);
}

}  // namespace

template <class THandler>
uint32_t CProgrammableGLDriver<THandler>::repeatBufferName(const SRenderPass& pass, const CVertexStreams& streams) const {
  IShader* shader = pass.Shader.get();
  const SRepeatDraw& r = Repeat;
  if (!shader || shader != r.Shader || shader != this->CurrentShader) return 0;
  if (static_cast<CGLSLShader*>(shader)->getLinkStamp() != r.LinkStamp || streams.getStreamCount() != r.StreamCount ||
      (streams.getFlags() & CVertexStreams::ESF_QUANTIZED_POSITION))
    return 0;
  const SVertexStream* s = streams.getStreams();
  const boost::intrusive_ptr<CVertexAttributeMap>* given = this->CurrentVertexAttributeMap;
  if (given && given[0]) {
    if (!r.Given || std::memcmp(given[0]->getEntries(), r.MapEntries, EVA_COUNT) != 0) return 0;
  } else {
    if (r.Given) return 0;
    for (unsigned int i = 0; i < r.StreamCount; ++i)
      if (s[i].Attribute != r.StreamAttributes[i]) return 0;
  }
  IBuffer* buffer = s[r.Attributes[0].Stream].Buffer.get();
  if (!buffer || buffer->getUsage() == EBU_PROCESS || buffer->isDirty()) return 0;
  for (unsigned int i = 0; i < r.AttributeCount; ++i) {
    const typename SRepeatDraw::SAttribute& a = r.Attributes[i];
    const SVertexStream& stream = s[a.Stream];
    if (stream.Buffer.get() != buffer || std::memcmp(streamLayout(stream), a.Layout, sizeof(a.Layout)) != 0) return 0;
  }
  return static_cast<typename Base::CBuffer*>(buffer)->getBufferName();
}

template <class THandler>
bool CProgrammableGLDriver<THandler>::drawRepeat(const SRenderPass& pass, const CVertexStreams& streams,
                                                 const CPrimitiveStream& primitives, const unsigned char* indexBase) {
  const uint32_t name = repeatBufferName(pass, streams);
  if (!name) {
    const CMaterial& material = *this->CurrentMaterial;
    return drawPasses(material, material.Renderer->Techniques[this->CurrentTechnique], streams, primitives, indexBase);
  }

  static_assert(offsetof(SRepeatDraw, WorldUniforms) + sizeof(SRepeatDraw::WorldUniforms) <= 64,
                "what every repeat reads first fits one cache line");
  ++Repeat.DrawCount;
  // Its calls wait for the next call of another kind, when they read nothing from client
  // memory: indices from a buffer object (or none) and a draw made in one call.
  const detail::CHeldGLCalls::CHoldScope hold(!indexBase && isSingleCallDraw(primitives, this->PolygonModeFront));
  // Most repeats find every cache holding what the draw needs: then the draw is the only call.
  const SRepeatDraw& r = Repeat;
  const uint64_t* held = static_cast<CGLSLShader*>(pass.Shader.get())->getUploadedGenerations();
  // The model, the one most often new (a node after another), is asked first.
  if (held[ETS_WORLD] != ShaderMatrices.getGeneration(ETS_WORLD) ||
      commitsIndirectBindings(pass, r.MaterialUniformCount) ||
      held[ETS_VIEW] != ShaderMatrices.getGeneration(ETS_VIEW) ||
      held[ETS_PROJECTION] != ShaderMatrices.getGeneration(ETS_PROJECTION) ||
      this->ShadowState.BufferBinding[EBT_VERTEX] != name ||
      r.PointerStamp != this->getAttributeCacheStamp() || r.PointerBuffer != name ||
      r.Enabled != this->ShadowState.EnabledAttributeMask)
    return drawRepeatChanged(pass, primitives, indexBase, name);
  this->InternalFlags &= ~IVideoDriver::EVDIF_DRAWING;
  drawPrimitives(primitives, this->PolygonModeFront, indexBase);
  return true;
}

template <class THandler>
bool CProgrammableGLDriver<THandler>::drawRepeatChanged(const SRenderPass& pass, const CPrimitiveStream& primitives,
                                                        const unsigned char* indexBase, uint32_t name) {
  const SRepeatDraw& r = Repeat;
  IShader* shader = pass.Shader.get();
  CGLSLShader* program = static_cast<CGLSLShader*>(shader);
  // The same calls as the general path from here on.
  if (commitsIndirectBindings(pass, r.MaterialUniformCount)) commitCurrentMaterialIndirectParameters(pass);
  uint64_t* held = program->getUploadedGenerations();
  if (held[ETS_VIEW] != ShaderMatrices.getGeneration(ETS_VIEW) ||
      held[ETS_PROJECTION] != ShaderMatrices.getGeneration(ETS_PROJECTION)) {
    // Without a map no position scale applies (a repeat has no quantized positions).
    commitCurrentMaterialAutomaticParameters(shader, nullptr, nullptr);
  } else if (held[ETS_WORLD] != ShaderMatrices.getGeneration(ETS_WORLD)) {
    detail::CUniformUploader uniforms(this->GL, &program->getUniformCache());
    for (unsigned int i = 0; i < r.WorldUniformCount; ++i) {
      const typename SRepeatDraw::SWorldUniform& u = r.WorldUniforms[i];
      const CShaderMatrices::E_DERIVED_MATRIX which = static_cast<CShaderMatrices::E_DERIVED_MATRIX>(u.Derived);
      core::CMatrix4<float>& matrix = u.Derived < 0 ? ShaderMatrices.get(ETS_WORLD) : ShaderMatrices.getDerived(which);
      uploadMatrix(uniforms, u.Location, matrix);
    }
    held[ETS_WORLD] = ShaderMatrices.getGeneration(ETS_WORLD);
  }

  const TFunctionSet& gl = this->GL;
  if (this->ShadowState.BufferBinding[EBT_VERTEX] != name) this->bindBuffer(EBT_VERTEX, name);
  // Asked again, a cache that took and forgot nothing since the last repeat over this
  // buffer would answer "held" for every pointer.
  if (r.PointerStamp != this->getAttributeCacheStamp() || r.PointerBuffer != name) {
    bool cached = true;
    for (unsigned int i = 0; i < r.AttributeCount; ++i) {
      const typename SRepeatDraw::SAttribute& a = r.Attributes[i];
      this->forgetAttributeConstant(a.Location);
      const GLenum type = detail::glmap::VertexValueTypeMap[a.ValueType];
      const void* pointer = reinterpret_cast<const void*>(static_cast<uintptr_t>(a.Offset));
      if (this->needAttributePointer(a.Location, a.ComponentCount, type, a.Normalised != 0, a.Stride, pointer))
        gl.glVertexAttribPointer(a.Location, a.ComponentCount, type, a.Normalised != 0, a.Stride, pointer);
      cached = cached && a.Location < Base::MaxCachedAttributes;
    }
    // An attribute past the cache is set every draw.
    Repeat.PointerStamp = cached ? this->getAttributeCacheStamp() : 0;
    Repeat.PointerBuffer = name;
  }
  for (uint32_t changed = r.Enabled ^ this->ShadowState.EnabledAttributeMask; changed; changed &= changed - 1) {
    const unsigned int location = static_cast<unsigned int>(__builtin_ctz(changed));
    if (r.Enabled & (1u << location))
      gl.glEnableVertexAttribArray(location);
    else
      gl.glDisableVertexAttribArray(location);
  }
  this->ShadowState.EnabledAttributeMask = r.Enabled;
  this->InternalFlags &= ~IVideoDriver::EVDIF_DRAWING;
  drawPrimitives(primitives, this->PolygonModeFront, indexBase);
  return true;
}

template <class THandler>
void CProgrammableGLDriver<THandler>::keepRepeatLayout(const CVertexStreams& streams, const unsigned char* map) {
  IShader* shader = this->CurrentShader;
  if (!RepeatDrawsEnabled || !shader) return;
  const uint32_t link = static_cast<CGLSLShader*>(shader)->getLinkStamp();
  if (shader != RepeatCandidate || link != RepeatCandidateLinkStamp) {
    RepeatCandidate = shader;
    RepeatCandidateLinkStamp = link;
    return;
  }
  if (!planRepeatLayout(shader, streams, map)) Repeat.Shader = nullptr;
}

template <class THandler>
bool CProgrammableGLDriver<THandler>::planRepeatLayout(IShader* shader, const CVertexStreams& streams,
                                                       const unsigned char* map) {
  SRepeatDraw& r = Repeat;
  r.PointerStamp = 0;
  const unsigned int streamCount = streams.getStreamCount();
  if (streamCount > SRepeatDraw::MaxStreams || (streams.getFlags() & CVertexStreams::ESF_QUANTIZED_POSITION))
    return false;
  const boost::intrusive_ptr<CVertexAttributeMap>* given = this->CurrentVertexAttributeMap;
  r.Given = given && given[0];
  std::memcpy(r.MapEntries, map, EVA_COUNT);
  const SVertexStream* s = streams.getStreams();
  for (unsigned int i = 0; i < streamCount; ++i) {
    if (s[i].Attribute > 255) return false;
    r.StreamAttributes[i] = static_cast<uint8_t>(s[i].Attribute);
  }
  r.StreamCount = static_cast<uint8_t>(streamCount);

  // Every attribute from an array of one buffer object, as the general path set them.
  const IBuffer* buffer = nullptr;
  unsigned int count = 0;
  uint32_t enabled = 0;
  const SVertexAttributeDef* attributes = shader->getVertexAttributeDefs();
  for (unsigned int i = 0; i < shader->getVertexAttributeCount(); ++i) {
    const SVertexAttributeDef& a = attributes[i];
    if (a.Attribute >= EVA_COUNT || a.Name.isNull()) continue;
    const unsigned char index = map[a.Attribute];
    if (index >= streamCount || count == SRepeatDraw::MaxAttributes) return false;
    const SVertexStream& stream = s[index];
    if (!stream.Buffer || stream.ValueType >= EVAVT_COUNT || stream.Buffer->getUsage() == EBU_PROCESS) return false;
    if (buffer && stream.Buffer.get() != buffer) return false;
    buffer = stream.Buffer.get();
    const bool normalised =
        stream.ValueType != EVAVT_FLOAT && a.Attribute != EVA_POSITION && a.Attribute != EVA_SKIN_INDICES;
    if (stream.ComponentCount > 255) return false;
    r.Attributes[count++] = typename SRepeatDraw::SAttribute{stream.Offset,
                                                             a.Location,
                                                             stream.Stride,
                                                             index,
                                                             static_cast<uint8_t>(stream.ValueType),
                                                             static_cast<uint8_t>(stream.ComponentCount),
                                                             normalised,
                                                             {}};
    std::memcpy(r.Attributes[count - 1].Layout, streamLayout(stream), sizeof(r.Attributes[count - 1].Layout));
    if (a.Location < 32) enabled |= 1u << a.Location;
  }
  if (count == 0) return false;
  r.AttributeCount = static_cast<uint8_t>(count);
  r.Enabled = enabled;

  // The automatic uniforms a changed model transform alone uploads, in the general order.
  const SShaderParameterDef* parameters = shader->getParameters(ESS_VERTEX);
  unsigned int uniforms = 0;
  for (unsigned int i = 0, n = shader->getAutomaticParameterCount(ESS_VERTEX); i < n; ++i) {
    const SShaderParameterDef& p = parameters[i];
    if (!followsTransformsOnly(p.Type)) return false;
    int derived = -2;
    if (p.Type == EPST_MODEL_MATRIX) {
      derived = -1;
    } else if (p.Type >= EPST_MODEL_VIEW_MATRIX && p.Type <= EPST_PROJECTION_MATRIX_INVERSE_TRANSPOSE) {
      const unsigned int which = p.Type - EPST_MODEL_VIEW_MATRIX;
      if ((CShaderMatrices::ModelDependents >> which) & 1u) derived = static_cast<int>(which);
    }
    if (derived == -2 || p.ValueType != ESPVT_FLOAT4X4) continue;
    if (uniforms == SRepeatDraw::MaxWorldUniforms) return false;
    r.WorldUniforms[uniforms++] = typename SRepeatDraw::SWorldUniform{static_cast<int32_t>(p.Index), derived};
  }
  r.WorldUniformCount = static_cast<uint8_t>(uniforms);
  r.MaterialUniformCount = SRenderPass::getMaterialUniformCount(shader);
  r.Shader = shader;
  r.LinkStamp = static_cast<CGLSLShader*>(shader)->getLinkStamp();
  return true;
}

template class CProgrammableGLDriver<CGLSLShaderHandler>;

}  // namespace video
}  // namespace strova
