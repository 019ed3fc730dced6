/*
 * Moves and compares material parameter values whose type is known only at run time. A switch on
 * the parameter definition's value type picks a typed loop, which reads and writes through the
 * materials' own accessors. The whole-material copy finds the first pass of each material's
 * current technique, walks both uniform tables by position and hands each usable pair of ids to
 * the single-parameter copy. Comparison uses the same dispatch, but handles matrices and float
 * colours in loops of their own. Nothing is kept between calls.
 */
#include "core/copyParameter.h"

#include <cmath>

#include "video/material/CMaterial.h"
#include "video/material/SRenderPass.h"

namespace strova {
namespace core {

namespace {

using video::CMaterial;

// An element is written only when its read from the source succeeds, so a failed read leaves that
// element of the target as it was. The caller must pick an n that fits both arrays.
template <typename T>
void copyElements(CMaterial& target, uint16_t targetId, const CMaterial& source, uint16_t sourceId, uint32_t n) {
  for (uint32_t k = 0; k < n; ++k) {
    T value = T();
    if (source.getParameter(sourceId, k, value)) target.setParameter(targetId, k, value);
  }
}

// Stops at the first differing element; with n of 0 the arrays count as equal. The test is T's own
// operator==, so a float NaN differs even from itself.
template <typename T>
bool equalElements(const CMaterial& a, uint16_t idA, const CMaterial& b, uint16_t idB, uint32_t n) {
  for (uint32_t k = 0; k < n; ++k) {
    T va = T(), vb = T();
    a.getParameter(idA, k, va);
    b.getParameter(idB, k, vb);
    if (!(va == vb)) return false;
  }
  return true;
}

// Null when the material has no renderer, its technique index is out of range or the technique has
// no passes. The pass is borrowed, so callers must not free it.
const video::SRenderPass* firstPass(const CMaterial& material) {
  const video::CMaterialRenderer* renderer = material.Renderer.get();
  if (!renderer) return nullptr;
  const uint8_t technique = material.getTechnique();
  // Has to come before getTechnique, which is then asked only for an index below the count.
  if (technique >= renderer->TechniqueCount) return nullptr;
  const video::STechnique& t = renderer->getTechnique(technique);
  return t.PassCount ? &t.Passes[0] : nullptr;
}

}  // namespace

bool copyParameter(CMaterial& target, uint16_t targetId, const CMaterial& source, uint16_t sourceId) {
  const video::SShaderParameterDef* to = target.getParameterDef(targetId);
  const video::SShaderParameterDef* from = source.getParameterDef(sourceId);
  // A missing definition on either side copies nothing and still returns true, so the result does
  // not tell whether values moved.
  if (!to || !from) return true;
  // With 8 source elements and 4 in the target, 4 are copied; with 4 in the source and 8 in the
  // target, the target's last 4 keep their values.
  const uint32_t n = to->ArraySize < from->ArraySize ? to->ArraySize : from->ArraySize;
  switch (from->ValueType) {
    case video::ESPVT_INT: copyElements<int>(target, targetId, source, sourceId, n); break;
    case video::ESPVT_INT2: copyElements<vector2d<int>>(target, targetId, source, sourceId, n); break;
    case video::ESPVT_INT3: copyElements<vector3d<int>>(target, targetId, source, sourceId, n); break;
    case video::ESPVT_INT4: copyElements<vector4d<int>>(target, targetId, source, sourceId, n); break;
    case video::ESPVT_FLOAT: copyElements<float>(target, targetId, source, sourceId, n); break;
    case video::ESPVT_FLOAT2: copyElements<vector2d<float>>(target, targetId, source, sourceId, n); break;
    case video::ESPVT_FLOAT3: copyElements<vector3d<float>>(target, targetId, source, sourceId, n); break;
    case video::ESPVT_FLOAT4: copyElements<vector4d<float>>(target, targetId, source, sourceId, n); break;
    case video::ESPVT_FLOAT4X4: copyElements<CMatrix4<float>>(target, targetId, source, sourceId, n); break;
    // The four sampler kinds share one texture pointer type, so one instantiation serves them.
    case video::ESPVT_SAMPLER2D:
    case video::ESPVT_SAMPLER3D:
    case video::ESPVT_SAMPLERCUBE:
    case video::ESPVT_SAMPLERRECT:
      copyElements<video::detail::TexturePtr>(target, targetId, source, sourceId, n);
      break;
    case video::ESPVT_COLOR: copyElements<video::SColor>(target, targetId, source, sourceId, n); break;
    case video::ESPVT_COLORF: copyElements<video::SColorf>(target, targetId, source, sourceId, n); break;
    case video::ESPVT_LIGHT: copyElements<video::detail::LightPtr>(target, targetId, source, sourceId, n); break;
    default: break;
  }
  return true;
}

void copyMaterialParameters(CMaterial& target, const CMaterial& source) {
  const video::SRenderPass* to = firstPass(target);
  const video::SRenderPass* from = firstPass(source);
  if (!to || !from || !to->UniformBindings || !from->UniformBindings) return;
  // Both tables follow the target shader's two groups; the source's table is as long only
  // when it binds the same shader, so the walk stops at the shorter one.
  const uint16_t n = to->getUniformCount() < from->getUniformCount() ? to->getUniformCount() : from->getUniformCount();
  for (uint16_t i = 0; i < n; ++i) {
    const uint16_t t = to->UniformBindings[i], s = from->UniformBindings[i];
    // An entry with bit 15 set is not used as a material parameter id: 0x8003 is skipped, 0x0003
    // is looked up as id 3. One such entry on either side drops the pair, and the walk goes on
    // with the next position.
    if ((t & 0x8000) || (s & 0x8000)) continue;
    if (target.getParameterDef(t) && source.getParameterDef(s)) copyParameter(target, t, source, s);
  }
}

bool compareParameter(const CMaterial& a, uint16_t idA, const CMaterial& b, uint16_t idB) {
  const video::SShaderParameterDef* da = a.getParameterDef(idA);
  const video::SShaderParameterDef* db = b.getParameterDef(idB);
  // At least one definition is null here, so the pointers match only when both are: two missing
  // parameters are equal, a missing and a present one are not.
  if (!da || !db) return da == db;
  // From here on one count and one type hold for both sides, which lets a single n and T drive the
  // loops below.
  if (da->ArraySize != db->ArraySize || da->ValueType != db->ValueType) return false;
  const uint32_t n = da->ArraySize;
  switch (da->ValueType) {
    case video::ESPVT_INT: return equalElements<int>(a, idA, b, idB, n);
    case video::ESPVT_INT2: return equalElements<vector2d<int>>(a, idA, b, idB, n);
    case video::ESPVT_INT3: return equalElements<vector3d<int>>(a, idA, b, idB, n);
    case video::ESPVT_INT4: return equalElements<vector4d<int>>(a, idA, b, idB, n);
    case video::ESPVT_FLOAT: return equalElements<float>(a, idA, b, idB, n);
    case video::ESPVT_FLOAT2: return equalElements<vector2d<float>>(a, idA, b, idB, n);
    case video::ESPVT_FLOAT3: return equalElements<vector3d<float>>(a, idA, b, idB, n);
    case video::ESPVT_FLOAT4: return equalElements<vector4d<float>>(a, idA, b, idB, n);
    case video::ESPVT_COLOR: return equalElements<video::SColor>(a, idA, b, idB, n);
    case video::ESPVT_SAMPLER2D:
    case video::ESPVT_SAMPLER3D:
    case video::ESPVT_SAMPLERCUBE:
    case video::ESPVT_SAMPLERRECT:
      return equalElements<video::detail::TexturePtr>(a, idA, b, idB, n);
    case video::ESPVT_LIGHT: return equalElements<video::detail::LightPtr>(a, idA, b, idB, n);
    case video::ESPVT_FLOAT4X4:
      for (uint32_t k = 0; k < n; ++k) {
        CMatrix4<float> ma, mb;
        a.getParameter(idA, k, ma);
        b.getParameter(idB, k, mb);
        // The flags are only a shortcut. If just one matrix is flagged, the sixteen elements
        // decide, so an unflagged matrix holding identity values still equals a flagged one.
        if (ma.getDefinitelyIdentityMatrix() && mb.getDefinitelyIdentityMatrix()) continue;
        for (int c = 0; c < 16; ++c)
          if (ma[c] != mb[c]) return false;
      }
      return true;
    case video::ESPVT_COLORF:
      for (uint32_t k = 0; k < n; ++k) {
        video::SColorf ca, cb;
        a.getParameter(idA, k, ca);
        b.getParameter(idB, k, cb);
        // Each channel is tested by itself: 0.5 and 0.5000005 count as equal, 0.5 and 0.50001 do
        // not.
        if (std::fabs(ca.r - cb.r) > 1e-6f || std::fabs(ca.g - cb.g) > 1e-6f || std::fabs(ca.b - cb.b) > 1e-6f ||
            std::fabs(ca.a - cb.a) > 1e-6f)
          return false;
      }
      return true;
    default: return true;
  }
}

}  // namespace core
}  // namespace strova
