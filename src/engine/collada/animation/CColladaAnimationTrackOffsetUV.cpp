/*
 * Evaluates a five-float texture transform whose components are animated by separate channels, and
 * turns the result into a matrix on a material. Since one key index cannot serve several channels,
 * the overridden time-based methods bypass the key-based operations and call evaluate, which
 * searches every channel itself. The get methods copy the five floats out, while the apply methods
 * pass them to setMatrix, which builds and sets the matrix. Blending works on a packed array of
 * such values and changes that array.
 */
#include "collada/animation/CColladaAnimationTrackOffsetUV.h"

#include <cmath>

#include "collada/animation/CColladaNamedTracks.h"
#include "video/material/CMaterial.h"

namespace strova {
namespace collada {
namespace animation_track {

namespace {

// Component order used throughout: offset U, offset V, degrees, repeat U, repeat V. The repeats
// are factors, so their neutral value is 1.
const float Identity[5] = {0, 0, 0, 1, 1};

// The values are packed 20 bytes apart. The weighted inputs are written back, so a second call on
// the same buffer weights them again: 4 with weight 0.5 becomes 2, then 1. The weights are used as
// given and not normalised.
void blendInPlace(void* values, const float* weights, int count, float out[5]) {
  std::memcpy(out, Identity, sizeof(Identity));
  for (int i = 0; i < count; ++i) {
    float v[5];
    uint8_t* at = static_cast<uint8_t*>(values) + 20 * i;
    std::memcpy(v, at, 20);
    const float w = loadFloat(weights + i);
    for (int c = 0; c < 5; ++c) {
      v[c] *= w;
      out[c] += v[c];
    }
    std::memcpy(at, v, 20);
  }
}

}  // namespace

const CTextureTransformEx CTextureTransformEx::s_Instance;

// Rotation turns about (0.5, 0.5), then each axis is multiplied by its repeat, then the offset is
// added. The multiplication itself is centred on the origin: with repeat 2, no rotation and no
// offset, elements 8 and 9 are 0 and the point (0.5, 0.5) goes to (1, 1). The translation sits in
// elements 8 and 9, the third group of four, so it acts on two-dimensional coordinates extended by
// a 1.
core::CMatrix4<float> CTextureTransformEx::buildMatrix(const float value[5]) {
  const float offsetU = value[0], offsetV = value[1], degrees = value[2], repeatU = value[3], repeatV = value[4];
  const float r = degrees / 180.0f * 3.141596f;
  const float c = std::cos(r), s = std::sin(r);
  core::CMatrix4<float> m;
  const float elements[16] = {repeatU * c,
                              repeatV * s,
                              0,
                              0,
                              -(repeatU * s),
                              repeatV * c,
                              0,
                              0,
                              offsetU + repeatU * (0.5f - 0.5f * c + 0.5f * s),
                              offsetV + repeatV * (0.5f - 0.5f * s - 0.5f * c),
                              1,
                              0,
                              0,
                              0,
                              0,
                              1};
  for (unsigned i = 0; i < 16; ++i) m[i] = elements[i];
  return m;
}

void CTextureTransformEx::setMatrix(const float value[5], void* material, CApplicatorInfo* info) {
  // A missing material or info skips the update. Neither cast is checked at run time, so info must
  // really be a CMaterialApplicatorInfo and material a CMaterial.
  if (!material || !info) return;
  static_cast<video::CMaterial*>(material)->setParameter(static_cast<CMaterialApplicatorInfo*>(info)->ParameterId, 0u,
                                                         buildMatrix(value));
}

void CTextureTransformEx::getIdentityValue(void* out) const { std::memcpy(out, Identity, sizeof(Identity)); }

void CTextureTransformEx::getBlendedValue(void* values, float* weights, int count, void* out) const {
  float r[5];
  blendInPlace(values, weights, count, r);
  // The sum is built in a local array and copied last, so out may lie inside the values buffer.
  std::memcpy(out, r, 20);
}

void CTextureTransformEx::getAddedValue(void* values, float* weights, int count, void* out) const {
  getBlendedValue(values, weights, count, out);
}

void CTextureTransformEx::applyBlendedValue(void* values, float* weights, int count, void* target,
                                            CApplicatorInfo* info) const {
  float r[5];
  blendInPlace(values, weights, count, r);
  setMatrix(r, target, info);
}

void CTextureTransformEx::applyAddedValue(void* values, float* weights, int count, void* target,
                                          CApplicatorInfo* info) const {
  applyBlendedValue(values, weights, count, target, info);
}

void CTextureTransformEx::evaluate(const SAnimationAccessor& acc, const int* baseTime, int time, float out[5],
                                   bool interpolate) const {
  // Components without a channel keep these defaults, also in a relative evaluation, where only
  // animated components become differences.
  std::memcpy(out, acc.getDefaultValue(), 20);
  for (int i = 0; i < acc.getChannelsCount(); ++i) {
    int key = 0;
    float f = 0.0f;
    const bool between = acc.findKeyFrameNo(i, time, key, f);
    float v = floatKey(acc, i, key);
    // Degrees are interpolated as plain numbers, without taking the shorter way round: from 350 to
    // 10 the midpoint is 180.
    if (interpolate && between) v = v + f * (floatKey(acc, i, key + 1) - v);
    if (baseTime) {
      int base = 0;
      acc.findKeyFrameNo(i, *baseTime, base);
      // The base is a whole key of the same channel. Keys 10 and 20 with f 0.3 give 13, and a base
      // key of 10 leaves 3.
      v -= floatKey(acc, i, base);
    }
    const int type = acc.getType(i);
    // The type selects the slot, so the order of channels does not matter: 108 writes out[3],
    // repeat U. Other types are ignored, and if two channels share a type the later one wins.
    if (type >= 105 && type <= 109) out[type - 105] = v;
  }
}

// The hint parameter is neither read nor updated, as one hint cannot describe several channels.
void CTextureTransformEx::getValue(const SAnimationAccessor& acc, int time, void* out, int&, bool interpolate) const {
  if (!acc.isEvaluable()) return;
  float v[5];
  evaluate(acc, nullptr, time, v, interpolate);
  std::memcpy(out, v, 20);
}

void CTextureTransformEx::applyValue(const SAnimationAccessor& acc, int time, void* target, CApplicatorInfo* info,
                                     int&, bool interpolate) const {
  if (!acc.isEvaluable()) return;
  float v[5];
  evaluate(acc, nullptr, time, v, interpolate);
  setMatrix(v, target, info);
}

void CTextureTransformEx::getValue(const SAnimationAccessor& acc, int baseTime, int time, void* out, int&,
                                   bool interpolate) const {
  if (!acc.isEvaluable()) return;
  float v[5];
  evaluate(acc, &baseTime, time, v, interpolate);
  std::memcpy(out, v, 20);
}

void CTextureTransformEx::applyValue(void* value, void* target, CApplicatorInfo* info) const {
  float v[5];
  std::memcpy(v, value, 20);
  setMatrix(v, target, info);
}

SAnimationKeyLayout CTextureTransformEx::getKeyLayout() const {
  SAnimationKeyLayout l = oneFloatPerKey();
  // Matches the 20 bytes that evaluate copies from the default value; AllChannels is set because
  // evaluate reads keys from every channel. Change these together with evaluate.
  l.DefaultBytes = 20;
  l.AllChannels = true;
  return l;
}

}  // namespace animation_track
}  // namespace collada
}  // namespace strova
