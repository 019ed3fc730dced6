// The generated family of tracks: CVirtualEx<CApplyValueEx<Value, Mixin>> for scene-node
// positions, rotations and scales, light colours, emitter parameters and material
// parameters. The mixin fixes the target kind, the key storage (float, short or char;
// unsigned bytes for colours), the component (-1: the whole value) and with them how keys
// are read, combined and written; CVirtualEx puts that behind the track interface.
//
//   const IAnimationTrackEx* t =
//       CVirtualEx<CApplyValueEx<core::vector3df, CSceneNodePositionMixin<short>>>::getInstance();
//
// Quantised keys read offset[c] + q x scale[c] (component tracks use element 0 of both).
// Component and angle tracks take what they do not animate from the channel's default
// value. Rotations blend by successive slerps, add as layers (the later on the left) and
// are made relative with the conjugate.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>
#include <type_traits>

#include "collada/animation/CColladaAnimationTrack.h"
#include "collada/animation/SColladaAnimationAccessor.h"
#include "core/quaternion.h"
#include "core/vector2d.h"
#include "core/vector3d.h"
#include "core/vector4d.h"
#include "scene/ISceneNode.h"
#include "video/CLight.h"
#include "video/SColor.h"
#include "video/material/CMaterial.h"

namespace strova {
namespace collada {
namespace animation_track {

// ---- key reading ---------------------------------------------------------------------

template <typename S, typename F, int N>
class CInputReader;

// Element index of the value source, dequantised with component c's scale and offset.
template <typename S>
class CInputReader<S, float, 1> {
 public:
  explicit CInputReader(const SAnimationAccessor& accessor)
      : Keys(static_cast<const uint8_t*>(accessor.getKeyValues())),
        Scales(accessor.getScales()),
        Offsets(accessor.getOffsets()) {}
  float get(int index, int c) const {
    S q;
    std::memcpy(&q, Keys + static_cast<size_t>(index) * sizeof(S), sizeof(S));
    float scale, offset;
    std::memcpy(&scale, Scales + c, 4);
    std::memcpy(&offset, Offsets + c, 4);
    return offset + static_cast<float>(q) * scale;
  }

 private:
  const uint8_t* Keys;
  const float* Scales;
  const float* Offsets;
};

template <>
class CInputReader<float, float, 1> {
 public:
  explicit CInputReader(const SAnimationAccessor& accessor)
      : Keys(static_cast<const uint8_t*>(accessor.getKeyValues())) {}
  float get(int index, int) const {
    float v;
    std::memcpy(&v, Keys + static_cast<size_t>(index) * 4, 4);
    return v;
  }

 private:
  const uint8_t* Keys;
};

// ---- value helpers -------------------------------------------------------------------

template <int N>
inline void loadFloats(const void* from, float* to) {
  std::memcpy(to, from, 4 * N);
}
// Component by component: a value held partly in vector lanes goes straight to its place
// instead of through a copy on the stack.
template <int N>
inline void storeFloats(const float* from, void* to) {
  for (int c = 0; c < N; ++c) std::memcpy(static_cast<uint8_t*>(to) + 4 * c, from + c, 4);
}

// p (x) q, the Hamilton product.
inline core::quaternion hamilton(const core::quaternion& p, const core::quaternion& q) {
  return core::quaternion(p.W * q.X + p.X * q.W + p.Y * q.Z - p.Z * q.Y, p.W * q.Y - p.X * q.Z + p.Y * q.W + p.Z * q.X,
                          p.W * q.Z + p.X * q.Y - p.Y * q.X + p.Z * q.W, p.W * q.W - p.X * q.X - p.Y * q.Y - p.Z * q.Z);
}
inline core::quaternion conj(const core::quaternion& q) { return core::quaternion(-q.X, -q.Y, -q.Z, q.W); }
__attribute__((always_inline)) inline core::quaternion slerp(const core::quaternion& p, const core::quaternion& q, float t) {
  return core::quaternion::slerped(p, q, t);
}
inline core::quaternion loadQuaternion(const void* from) {
  float v[4];
  loadFloats<4>(from, v);
  return core::quaternion(v[0], v[1], v[2], v[3]);
}
inline void storeQuaternion(const core::quaternion& q, void* to) {
  const float v[4] = {q.X, q.Y, q.Z, q.W};
  storeFloats<4>(v, to);
}

// A float result as a byte: truncated toward zero, negatives 0, the integer's low 8 bits.
inline uint8_t toByte(float f) {
  const double d = std::trunc(static_cast<double>(f));
  if (!(d > 0.0)) return 0;
  if (d < 9.0e18) return static_cast<uint8_t>(static_cast<uint64_t>(d) & 0xffu);
  return static_cast<uint8_t>(std::fmod(d, 256.0));
}

struct SUseDefaultBlender {};

template <typename T, int N, typename How>
struct CBlender;

// Float components: one value is copied (its weight ignored); otherwise the weighted sum
// from zero, in order, without normalising the weights.
template <int N>
struct CBlender<float, N, SUseDefaultBlender> {
  static void getBlendedValueEx(void* values, float* weights, int count, void* out) {
    float r[N] = {};
    if (count == 1) {
      loadFloats<N>(values, r);
    } else {
      for (int i = 0; i < count; ++i) {
        float v[N];
        float w;
        loadFloats<N>(static_cast<const uint8_t*>(values) + 4 * N * i, v);
        std::memcpy(&w, weights + i, 4);
        for (int c = 0; c < N; ++c) r[c] += w * v[c];
      }
    }
    storeFloats<N>(r, out);
  }
};

template <>
struct CBlender<core::quaternion, 1, core::quaternion> {
  // Successive slerps towards each value weighted by its share of the weights so far; a
  // first non-zero weight of exactly 1 ends the blend.
  static void getBlendedValueEx(void* values, float* weights, int count, void* out) {
    core::quaternion r(0, 0, 0, 1);
    int i = 0;
    while (i < count && weight(weights, i) == 0.0f) ++i;
    if (i < count) {
      r = value(values, i);
      float total = weight(weights, i);
      if (total != 1.0f) {
        for (++i; i < count; ++i) {
          const float w = weight(weights, i);
          if (w == 0.0f) continue;
          total += w;
          r = slerp(r, value(values, i), w / total);
        }
      }
    }
    storeQuaternion(r, out);
  }
  // Each weighted rotation as a layer over the ones before it.
  static void getAddedValueEx(void* values, float* weights, int count, void* out) {
    const core::quaternion identity(0, 0, 0, 1);
    core::quaternion r = identity;
    for (int i = 0; i < count; ++i) {
      const float w = weight(weights, i);
      core::quaternion p;
      if (w > 0.0f)
        p = slerp(identity, value(values, i), w);
      else if (w < 0.0f)
        p = slerp(identity, conj(value(values, i)), -w);
      else
        continue;
      r = hamilton(p, r);
    }
    storeQuaternion(r, out);
  }

 private:
  static float weight(const float* weights, int i) {
    float w;
    std::memcpy(&w, weights + i, 4);
    return w;
  }
  static core::quaternion value(const void* values, int i) {
    return loadQuaternion(static_cast<const uint8_t*>(values) + 16 * i);
  }
};

// ---- keys of each value kind ---------------------------------------------------------

// N float components; C = -1 the whole value, else component C over the default value.
template <typename S, int N, int C>
struct SFloatKeys {
  static const int Size = 4 * N;
  static const bool Whole = C < 0;

  static void identity(void* out) { std::memset(out, 0, Size); }
  static void blend(void* values, float* weights, int count, void* out) {
    CBlender<float, N, SUseDefaultBlender>::getBlendedValueEx(values, weights, count, out);
  }
  static void add(void* values, float* weights, int count, void* out) { blend(values, weights, count, out); }

  static void key(const SAnimationAccessor& acc, int k, void* out) {
    const CInputReader<S, float, 1> in(acc);
    if (Whole) {
      float v[N];
      for (int c = 0; c < N; ++c) v[c] = in.get(k * N + c, c);
      storeFloats<N>(v, out);
    } else {
      float v[N];
      loadFloats<N>(acc.getDefaultValue(), v);
      v[component()] = in.get(k, 0);
      storeFloats<N>(v, out);
    }
  }
  __attribute__((always_inline)) static void interp(const SAnimationAccessor& acc, int k, int nk, float t,
                                                    void* out) {
    const CInputReader<S, float, 1> in(acc);
    float v[N];
    if (Whole) {
      // Unquantised whole values read the key after k; quantised ones read nk.
      // The blend of the two keys with weights 1 - t and t, summed from zero in order,
      // written out for the pair.
      const int b = std::is_same<S, float>::value ? k + 1 : nk;
      const float w0 = 1.0f - t;
      for (int c = 0; c < N; ++c) {
        float r = 0.0f;
        r += w0 * in.get(k * N + c, c);
        r += t * in.get(b * N + c, c);
        v[c] = r;
      }
    } else {
      loadFloats<N>(acc.getDefaultValue(), v);
      const float a = in.get(k, 0), b = in.get(nk, 0);
      v[component()] = a + t * (b - a);
    }
    storeFloats<N>(v, out);
  }
  static void rel(const SAnimationAccessor& acc, int r, int k, void* out) {
    const CInputReader<S, float, 1> in(acc);
    float v[N];
    if (Whole) {
      for (int c = 0; c < N; ++c) v[c] = in.get(k * N + c, c) - in.get(r * N + c, c);
    } else {
      loadFloats<N>(acc.getDefaultValue(), v);
      v[component()] = in.get(k, 0) - in.get(r, 0);
    }
    storeFloats<N>(v, out);
  }
  static void relInterp(const SAnimationAccessor& acc, int r, int k, int nk, float t, void* out) {
    const CInputReader<S, float, 1> in(acc);
    float v[N];
    if (Whole) {
      for (int c = 0; c < N; ++c) {
        const float a = in.get(k * N + c, c), b = in.get(nk * N + c, c), ref = in.get(r * N + c, c);
        v[c] = (a + t * (b - a)) - ref;
      }
    } else {
      loadFloats<N>(acc.getDefaultValue(), v);
      const float a = in.get(k, 0), b = in.get(nk, 0), ref = in.get(r, 0);
      v[component()] = (a - ref) + t * ((b - ref) - (a - ref));
    }
    storeFloats<N>(v, out);
  }
  static SAnimationKeyLayout layout() {
    SAnimationKeyLayout l;
    l.ElementSize = sizeof(S);
    l.ElementsPerKey = Whole ? N : 1;
    l.DefaultBytes = Whole ? 0 : 4 * N;
    l.Scales = std::is_same<S, float>::value ? 0 : (Whole ? N : 1);
    return l;
  }

 private:
  static int component() { return C < 0 ? 0 : C; }
};

// N unsigned bytes (colours); C = -1 the whole value, else byte C over the default value.
template <int N, int C>
struct SByteKeys {
  static const int Size = N;
  static const bool Whole = C < 0;

  static void identity(void* out) { std::memset(out, 0, Size); }
  static void blend(void* values, float* weights, int count, void* out) {
    uint8_t r[N] = {};
    const uint8_t* v = static_cast<const uint8_t*>(values);
    if (count == 1) {
      std::memcpy(r, v, N);
    } else {
      for (int c = 0; c < N; ++c) {
        float sum = 0.0f;
        for (int i = 0; i < count; ++i) {
          float w;
          std::memcpy(&w, weights + i, 4);
          sum += w * static_cast<float>(v[N * i + c]);
        }
        r[c] = toByte(sum);
      }
    }
    std::memcpy(out, r, N);
  }
  static void add(void* values, float* weights, int count, void* out) { blend(values, weights, count, out); }

  static void key(const SAnimationAccessor& acc, int k, void* out) {
    const uint8_t* keys = bytes(acc);
    uint8_t v[N];
    if (Whole) {
      std::memcpy(v, keys + N * k, N);
    } else {
      std::memcpy(v, acc.getDefaultValue(), N);
      v[C] = keys[k];
    }
    std::memcpy(out, v, N);
  }
  static void interp(const SAnimationAccessor& acc, int k, int nk, float t, void* out) {
    const uint8_t* keys = bytes(acc);
    uint8_t v[N];
    if (Whole) {
      uint8_t pair[2 * N];
      std::memcpy(pair, keys + N * k, N);
      std::memcpy(pair + N, keys + N * (k + 1), N);
      float weights[2] = {1.0f - t, t};
      blend(pair, weights, 2, v);
    } else {
      std::memcpy(v, acc.getDefaultValue(), N);
      const int a = keys[k], b = keys[nk];
      v[C] = toByte(static_cast<float>(a) + t * static_cast<float>(b - a));
    }
    std::memcpy(out, v, N);
  }
  static void rel(const SAnimationAccessor& acc, int r, int k, void* out) {
    const uint8_t* keys = bytes(acc);
    uint8_t v[N];
    if (Whole) {
      for (int c = 0; c < N; ++c) v[c] = static_cast<uint8_t>(keys[N * k + c] - keys[N * r + c]);
    } else {
      std::memcpy(v, acc.getDefaultValue(), N);
      v[C] = static_cast<uint8_t>(keys[k] - keys[r]);
    }
    std::memcpy(out, v, N);
  }
  static void relInterp(const SAnimationAccessor& acc, int r, int k, int nk, float t, void* out) {
    const uint8_t* keys = bytes(acc);
    uint8_t v[N];
    if (Whole) {
      for (int c = 0; c < N; ++c) {
        const int a = keys[N * k + c], b = keys[N * nk + c];
        v[c] = static_cast<uint8_t>(toByte(static_cast<float>(a) + t * static_cast<float>(b - a)) - keys[N * r + c]);
      }
    } else {
      std::memcpy(v, acc.getDefaultValue(), N);
      const int d1 = static_cast<uint8_t>(keys[k] - keys[r]), d2 = static_cast<uint8_t>(keys[nk] - keys[r]);
      v[C] = toByte(static_cast<float>(d1) + t * static_cast<float>(d2 - d1));
    }
    std::memcpy(out, v, N);
  }
  static SAnimationKeyLayout layout() {
    SAnimationKeyLayout l;
    l.ElementSize = 1;
    l.ElementsPerKey = Whole ? N : 1;
    l.DefaultBytes = Whole ? 0 : N;
    return l;
  }

 private:
  static const uint8_t* bytes(const SAnimationAccessor& acc) {
    return static_cast<const uint8_t*>(acc.getKeyValues());
  }
};

// Rotation values: identity (0, 0, 0, 1), the rotation blend and add.
struct SRotationValues {
  static const int Size = 16;
  static void identity(void* out) { storeQuaternion(core::quaternion(0, 0, 0, 1), out); }
  static void blend(void* values, float* weights, int count, void* out) {
    CBlender<core::quaternion, 1, core::quaternion>::getBlendedValueEx(values, weights, count, out);
  }
  static void add(void* values, float* weights, int count, void* out) {
    CBlender<core::quaternion, 1, core::quaternion>::getAddedValueEx(values, weights, count, out);
  }
  // The rotation blend of a and b with weights 1 - t and t, written out for the pair: a
  // zero first weight gives b, a first weight of exactly 1 or a zero second one gives a,
  // otherwise a slerp by t over the sum of the weights.
  __attribute__((always_inline)) static core::quaternion blendPair(const core::quaternion& a, const core::quaternion& b,
                                                                   float t) {
    const float w0 = 1.0f - t;
    if (w0 == 0.0f) return t == 0.0f ? core::quaternion(0, 0, 0, 1) : b;
    if (w0 == 1.0f || t == 0.0f) return a;
    // The sum of the weights is exactly 1 for every t from 0 to 1; dividing by it then
    // changes no bit, and the division would lengthen the evaluation's dependency chain.
    const float sum = w0 + t;
    return slerp(a, b, sum == 1.0f ? t : t / sum);
  }
};

// Four components (x, y, z, w) per key, as read.
template <typename S>
struct SQuaternionKeys : SRotationValues {
  __attribute__((always_inline)) static core::quaternion at(const CInputReader<S, float, 1>& in, int k) {
    return core::quaternion(in.get(4 * k, 0), in.get(4 * k + 1, 1), in.get(4 * k + 2, 2), in.get(4 * k + 3, 3));
  }
  static void key(const SAnimationAccessor& acc, int k, void* out) {
    storeQuaternion(at(CInputReader<S, float, 1>(acc), k), out);
  }
  __attribute__((always_inline)) static void interp(const SAnimationAccessor& acc, int k, int nk, float t,
                                                    void* out) {
    const CInputReader<S, float, 1> in(acc);
    const int b = std::is_same<S, float>::value ? k + 1 : nk;
    storeQuaternion(blendPair(at(in, k), at(in, b), t), out);
  }
  static void rel(const SAnimationAccessor& acc, int r, int k, void* out) {
    const CInputReader<S, float, 1> in(acc);
    storeQuaternion(hamilton(at(in, k), conj(at(in, r))), out);
  }
  static void relInterp(const SAnimationAccessor& acc, int r, int k, int nk, float t, void* out) {
    const CInputReader<S, float, 1> in(acc);
    storeQuaternion(hamilton(slerp(at(in, k), at(in, nk), t), conj(at(in, r))), out);
  }
  static SAnimationKeyLayout layout() {
    SAnimationKeyLayout l;
    l.ElementSize = sizeof(S);
    l.ElementsPerKey = 4;
    l.Scales = std::is_same<S, float>::value ? 0 : 4;
    return l;
  }
};

template <typename Mixin, typename S>
struct CInterpreterQuaternionAngle;

// One angle (radians) per key about the axis of the default value's first three floats.
template <typename S>
struct SAngleKeys : SRotationValues {
  static core::quaternion rotation(const SAnimationAccessor& acc, float angle) {
    float axis[3];
    loadFloats<3>(acc.getDefaultValue(), axis);
    const float s = std::sin(angle / 2), c = std::cos(angle / 2);
    return core::quaternion(axis[0] * s, axis[1] * s, axis[2] * s, c);
  }
  static void key(const SAnimationAccessor& acc, int k, void* out) {
    storeQuaternion(rotation(acc, CInputReader<S, float, 1>(acc).get(k, 0)), out);
  }
  static void interp(const SAnimationAccessor& acc, int k, int nk, float t, void* out) {
    const CInputReader<S, float, 1> in(acc);
    const float a = in.get(k, 0), b = in.get(nk, 0);
    storeQuaternion(rotation(acc, a + t * (b - a)), out);
  }
  static void rel(const SAnimationAccessor& acc, int r, int k, void* out) {
    const CInputReader<S, float, 1> in(acc);
    storeQuaternion(hamilton(rotation(acc, in.get(k, 0)), conj(rotation(acc, in.get(r, 0)))), out);
  }
  static void relInterp(const SAnimationAccessor& acc, int r, int k, int nk, float t, void* out);
  static SAnimationKeyLayout layout() {
    SAnimationKeyLayout l;
    l.ElementSize = sizeof(S);
    l.ElementsPerKey = 1;
    l.DefaultBytes = 12;
    l.Scales = std::is_same<S, float>::value ? 0 : 1;
    return l;
  }
};

// ---- targets --------------------------------------------------------------------------

// Writers and readers of scene-node transforms.
struct SNodePosition {
  static void write(const void* v, void* target) {
    float f[3];
    loadFloats<3>(v, f);
    static_cast<scene::ISceneNode*>(target)->setPosition(core::vector3df(f[0], f[1], f[2]));
  }
  static void read(void* target, void* out) {
    const core::vector3df& p = static_cast<scene::ISceneNode*>(target)->getPosition();
    const float f[3] = {p.X, p.Y, p.Z};
    storeFloats<3>(f, out);
  }
};
struct SNodeScale {
  static void write(const void* v, void* target) {
    float f[3];
    loadFloats<3>(v, f);
    static_cast<scene::ISceneNode*>(target)->setScale(core::vector3df(f[0], f[1], f[2]));
  }
  static void read(void* target, void* out) {
    const core::vector3df& p = static_cast<scene::ISceneNode*>(target)->getScale();
    const float f[3] = {p.X, p.Y, p.Z};
    storeFloats<3>(f, out);
  }
};
struct SNodeRotation {
  static void write(const void* v, void* target) {
    static_cast<scene::ISceneNode*>(target)->setRotation(loadQuaternion(v));
  }
  static void read(void* target, void* out) {
    storeQuaternion(static_cast<scene::ISceneNode*>(target)->getRotation(), out);
  }
};
// The three floats of an emitter parameter.
struct SEmitterParam {
  static void write(const void* v, void* target) { std::memcpy(target, v, 12); }
  static void read(void* target, void* out) { std::memcpy(out, target, 12); }
};

template <typename Keys, typename Target>
struct SMixinOf : Keys {
  static void write(const void* v, void* target, CApplicatorInfo*) { Target::write(v, target); }
  static void read(void* target, void* out) { Target::read(target, out); }
};

template <typename S>
struct CSceneNodePositionXEx {};
template <typename S>
struct CSceneNodePositionYEx {};
template <typename S>
struct CSceneNodePositionZEx {};
template <typename S>
struct CSceneNodeScaleXEx {};
template <typename S>
struct CSceneNodeScaleYEx {};
template <typename S>
struct CSceneNodeScaleZEx {};
template <typename S>
struct CEmitter3dParamXEx {};
template <typename S>
struct CEmitter3dParamYEx {};
template <typename S>
struct CEmitter3dParamZEx {};

template <typename S>
struct CSceneNodePositionMixin : SMixinOf<SFloatKeys<S, 3, -1>, SNodePosition> {};
template <typename Component, int C, typename S>
struct CSceneNodePositionComponentMixin : SMixinOf<SFloatKeys<S, 3, C>, SNodePosition> {};
template <typename S>
struct CSceneNodeScaleMixin : SMixinOf<SFloatKeys<S, 3, -1>, SNodeScale> {};
template <typename Component, int C, typename S>
struct CSceneNodeScaleComponentMixin : SMixinOf<SFloatKeys<S, 3, C>, SNodeScale> {};
template <typename S>
struct CSceneNodeQuaternionMixin : SMixinOf<SQuaternionKeys<S>, SNodeRotation> {};
template <typename S>
struct CSceneNodeQuaternionAngleMixin : SMixinOf<SAngleKeys<S>, SNodeRotation> {};
template <typename S>
struct CEmitter3dParamMixin : SMixinOf<SFloatKeys<S, 3, -1>, SEmitterParam> {};
template <typename Component, int C, typename S>
struct CEmitter3dParamComponentMixin : SMixinOf<SFloatKeys<S, 3, C>, SEmitterParam> {};

// Relative interpolated angle rotation: slerp(Q(a), Q(b), t) (x) conj(Q(r)).
template <typename S>
struct CInterpreterQuaternionAngle<CSceneNodeQuaternionAngleMixin<S>, S> {
  static void getKeyBasedValueEx(const SAnimationAccessor& acc, int r, int k, int nk, float t, void* out) {
    const CInputReader<S, float, 1> in(acc);
    const core::quaternion a = SAngleKeys<S>::rotation(acc, in.get(k, 0));
    const core::quaternion b = SAngleKeys<S>::rotation(acc, in.get(nk, 0));
    const core::quaternion ref = SAngleKeys<S>::rotation(acc, in.get(r, 0));
    storeQuaternion(hamilton(slerp(a, b, t), conj(ref)), out);
  }
};

template <typename S>
void SAngleKeys<S>::relInterp(const SAnimationAccessor& acc, int r, int k, int nk, float t, void* out) {
  CInterpreterQuaternionAngle<CSceneNodeQuaternionAngleMixin<S>, S>::getKeyBasedValueEx(acc, r, k, nk, t, out);
}

// The diffuse colour of a light, from three bytes.
template <typename T>
struct CLightColorMixin : SByteKeys<3, -1> {
  static void write(const void* v, void* target, CApplicatorInfo*) {
    const uint8_t* b = static_cast<const uint8_t*>(v);
    static_cast<video::CLight*>(target)->DiffuseColor =
        video::SColorf(static_cast<float>(b[0]) / 255, static_cast<float>(b[1]) / 255, static_cast<float>(b[2]) / 255,
                       1.0f);
  }
  static void read(void* target, void* out) {
    const video::SColorf& c = static_cast<video::CLight*>(target)->DiffuseColor;
    uint8_t* b = static_cast<uint8_t*>(out);
    b[0] = toByte(255 * c.r);
    b[1] = toByte(255 * c.g);
    b[2] = toByte(255 * c.b);
  }
};

// Material parameters.
template <typename V, typename A>
struct SAnimationTypes {
  typedef V Value;
  typedef A Applied;
};

template <typename Types>
struct SMaterialSetParam {
  template <int N>
  static void set(video::CMaterial* material, uint16_t id, const float* v) {
    if (N == 1) material->setParameterCvt(id, 0u, v[0]);
    if (N == 2) material->setParameterCvt(id, 0u, core::vector2d<float>(v[0], v[1]));
    if (N == 3) material->setParameterCvt(id, 0u, core::vector3d<float>(v[0], v[1], v[2]));
    if (N == 4) material->setParameterCvt(id, 0u, core::vector4d<float>(v[0], v[1], v[2], v[3]));
  }
  // A colour's bytes in memory order; three bytes get alpha 255.
  template <int N>
  static void set(video::CMaterial* material, uint16_t id, const uint8_t* v) {
    material->setParameterCvt(id, 0u, video::SColor(v[0], v[1], v[2], N == 4 ? v[3] : 255));
  }
};

template <typename T, int N, typename Setter, int C, typename S>
struct CMixin;

template <int N, typename Setter, int C>
struct CMixin<float, N, Setter, C, float> : SFloatKeys<float, N, C> {
  static void write(const void* v, void* target, CApplicatorInfo* info) {
    if (!target || !info) return;
    float f[N];
    loadFloats<N>(v, f);
    Setter::template set<N>(static_cast<video::CMaterial*>(target),
                            static_cast<CMaterialApplicatorInfo*>(info)->ParameterId, f);
  }
  static void read(void*, void*) {}
};

template <int N, typename Setter, int C>
struct CMixin<unsigned char, N, Setter, C, unsigned char> : SByteKeys<N, C> {
  static void write(const void* v, void* target, CApplicatorInfo* info) {
    if (!target || !info) return;
    uint8_t b[N];
    std::memcpy(b, v, N);
    Setter::template set<N>(static_cast<video::CMaterial*>(target),
                            static_cast<CMaterialApplicatorInfo*>(info)->ParameterId, b);
  }
  static void read(void*, void*) {}
};

template <typename Value, typename Mixin>
struct CApplyValueEx : Mixin {
  typedef Value ValueType;
};

// ---- the virtual face -----------------------------------------------------------------

template <typename Base>
class CVirtualEx : public CAnimationTrackEx {
 public:
  using CAnimationTrackEx::applyAddedValue;
  using CAnimationTrackEx::applyBlendedValue;
  using CAnimationTrackEx::applyKeyBasedValue;
  using CAnimationTrackEx::applyValue;
  using CAnimationTrackEx::getAddedValue;
  using CAnimationTrackEx::getBlendedValue;
  using CAnimationTrackEx::getKeyBasedValue;
  using CAnimationTrackEx::getValue;

  static const CVirtualEx* getInstance() {
    static const CVirtualEx s_Instance;
    return &s_Instance;
  }

  int getValueSize() const override { return Base::Size; }
  void getIdentityValue(void* out) const override { Base::identity(out); }
  void getBlendedValue(void* values, float* weights, int count, void* out) const override {
    Base::blend(values, weights, count, out);
  }
  void getAddedValue(void* values, float* weights, int count, void* out) const override {
    Base::add(values, weights, count, out);
  }
  void applyBlendedValue(void* values, float* weights, int count, void* target, CApplicatorInfo* info) const override {
    uint8_t v[Base::Size];
    Base::blend(values, weights, count, v);
    Base::write(v, target, info);
  }
  void applyAddedValue(void* values, float* weights, int count, void* target, CApplicatorInfo* info) const override {
    uint8_t v[Base::Size];
    Base::add(values, weights, count, v);
    Base::write(v, target, info);
  }
  // The time-based evaluations of every frame, as the common base gives them, with this
  // track's key reads called directly. The search and the interpolation go through an
  // accessor that carries the check's findings (the first sampler's keys are then read
  // without being looked up again); a single key is read through the caller's, so that
  // the copy stays in registers.
  void getValue(const SAnimationAccessor& acc, int time, void* out, bool interpolate) const override {
    const SAnimationCheckedKeys* keys = acc.getCheckedKeys();
    if (!keys) return;
    const SAnimationAccessor checked(acc, *keys);
    int key = 0;
    float f = 0.0f;
    if (checked.findKeyFrameNo(0, time, key, f) && interpolate)
      Base::interp(checked, key, key + 1, f, out);
    else
      Base::key(acc, key, out);
  }
  void getValue(const SAnimationAccessor& acc, int time, void* out, int& keyHint, bool interpolate) const override {
    const SAnimationCheckedKeys* keys = acc.getCheckedKeys();
    if (!keys) return;
    const SAnimationAccessor checked(acc, *keys);
    int key = 0;
    float f = 0.0f;
    if (checked.findKeyFrameNo(0, time, key, f, keyHint) && interpolate)
      Base::interp(checked, key, key + 1, f, out);
    else
      Base::key(acc, key, out);
    keyHint = key;
  }
  void applyValue(const SAnimationAccessor& acc, int time, void* target, CApplicatorInfo* info,
                  bool interpolate) const override {
    const SAnimationCheckedKeys* keys = acc.getCheckedKeys();
    if (!keys) return;
    const SAnimationAccessor checked(acc, *keys);
    int key = 0;
    float f = 0.0f;
    uint8_t v[Base::Size];
    if (checked.findKeyFrameNo(0, time, key, f) && interpolate)
      Base::interp(checked, key, key + 1, f, v);
    else
      Base::key(acc, key, v);
    Base::write(v, target, info);
  }
  void applyValue(const SAnimationAccessor& acc, int time, void* target, CApplicatorInfo* info, int& keyHint,
                  bool interpolate) const override {
    const SAnimationCheckedKeys* keys = acc.getCheckedKeys();
    if (!keys) return;
    const SAnimationAccessor checked(acc, *keys);
    int key = 0;
    float f = 0.0f;
    uint8_t v[Base::Size];
    if (checked.findKeyFrameNo(0, time, key, f, keyHint) && interpolate)
      Base::interp(checked, key, key + 1, f, v);
    else
      Base::key(acc, key, v);
    Base::write(v, target, info);
    keyHint = key;
  }
  void getKeyBasedValue(const SAnimationAccessor& acc, int key, int nextKey, float t, void* out) const override {
    Base::interp(acc, key, nextKey, t, out);
  }
  void getKeyBasedValue(const SAnimationAccessor& acc, int referenceKey, int key, int nextKey, float t,
                        void* out) const override {
    Base::relInterp(acc, referenceKey, key, nextKey, t, out);
  }
  void getKeyBasedValue(const SAnimationAccessor& acc, int key, void* out) const override { Base::key(acc, key, out); }
  void getKeyBasedValue(const SAnimationAccessor& acc, int referenceKey, int key, void* out) const override {
    Base::rel(acc, referenceKey, key, out);
  }
  void applyKeyBasedValue(const SAnimationAccessor& acc, int key, int nextKey, float t, void* target,
                          CApplicatorInfo* info) const override {
    uint8_t v[Base::Size];
    Base::interp(acc, key, nextKey, t, v);
    Base::write(v, target, info);
  }
  void applyKeyBasedValue(const SAnimationAccessor& acc, int key, void* target, CApplicatorInfo* info) const override {
    uint8_t v[Base::Size];
    Base::key(acc, key, v);
    Base::write(v, target, info);
  }
  // The relative forms go through the writer as well: the target is an object (a node, a
  // light, a material), never the value's own storage.
  void applyKeyBasedValue(const SAnimationAccessor& acc, int referenceKey, int key, int nextKey, float t,
                          void* target) const override {
    uint8_t v[Base::Size];
    Base::relInterp(acc, referenceKey, key, nextKey, t, v);
    Base::write(v, target, nullptr);
  }
  void applyKeyBasedValue(const SAnimationAccessor& acc, int referenceKey, int key, void* target) const override {
    uint8_t v[Base::Size];
    Base::rel(acc, referenceKey, key, v);
    Base::write(v, target, nullptr);
  }
  void applyValue(void* value, void* target, CApplicatorInfo* info) const override { Base::write(value, target, info); }
  void retrieveValue(void* target, void* out) const override { Base::read(target, out); }
  SAnimationKeyLayout getKeyLayout() const override { return Base::layout(); }
};

}  // namespace animation_track
}  // namespace collada
}  // namespace strova
