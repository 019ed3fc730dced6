// The track of an animation, chosen when its file is loaded: by the kind of its first
// channel and its key storage (for material parameters: the first sampler's value type
// and count, and the parameter's component count and mask).
#include "collada/animation/CAnimationTrackFamily.h"
#include "collada/animation/CColladaAnimationTrackFloat.h"
#include "collada/animation/CColladaAnimationTrackOffsetUV.h"
#include "collada/animation/CColladaAnimationTrackVisibility.h"
#include "collada/animation/CColladaAnimationTrackWeight.h"
#include "collada/database/CColladaDatabase.h"
#include "os/Printer.h"

namespace strova {
namespace collada {

namespace {

using namespace animation_track;
typedef core::vector3d<float> V3;

// Each combination of template arguments is a class of its own with its own shared instance, so
// choosing a track is only choosing a pointer and the caller frees nothing.
template <typename Mixin>
const IAnimationTrackEx* track() {
  return CVirtualEx<CApplyValueEx<V3, Mixin>>::getInstance();
}
// As track, for values that are quaternions instead of three floats.
template <typename Mixin>
const IAnimationTrackEx* rotationTrack() {
  return CVirtualEx<CApplyValueEx<core::quaternion, Mixin>>::getInstance();
}

// Scene-node transforms with key storage S.
template <typename S>
const IAnimationTrackEx* nodeTrack(int32_t type) {
  // The component cases pair a channel type with an index into the vector: 2, 3 and 4 drive x, y
  // and z of the position as 0, 1 and 2, and 11 to 13 do the same for the scale. Types 6 to 9
  // share one angle track.
  switch (type) {
    case 1: return track<CSceneNodePositionMixin<S>>();
    case 2: return track<CSceneNodePositionComponentMixin<CSceneNodePositionXEx<S>, 0, S>>();
    case 3: return track<CSceneNodePositionComponentMixin<CSceneNodePositionYEx<S>, 1, S>>();
    case 4: return track<CSceneNodePositionComponentMixin<CSceneNodePositionZEx<S>, 2, S>>();
    case 5: return rotationTrack<CSceneNodeQuaternionMixin<S>>();
    case 6:
    case 7:
    case 8:
    case 9: return rotationTrack<CSceneNodeQuaternionAngleMixin<S>>();
    case 10: return track<CSceneNodeScaleMixin<S>>();
    case 11: return track<CSceneNodeScaleComponentMixin<CSceneNodeScaleXEx<S>, 0, S>>();
    case 12: return track<CSceneNodeScaleComponentMixin<CSceneNodeScaleYEx<S>, 1, S>>();
    case 13: return track<CSceneNodeScaleComponentMixin<CSceneNodeScaleZEx<S>, 2, S>>();
    default: return nullptr;
  }
}

// N is the number of floats in the parameter and C the one component that is animated, or -1 for
// all of them.
template <int N, int C>
const IAnimationTrackEx* floatParameter() {
  typedef float Value[N];
  return CVirtualEx<CApplyValueEx<Value, CMixin<float, N, SMaterialSetParam<SAnimationTypes<Value, Value>>, C, float>>>::
      getInstance();
}
// The byte counterpart of floatParameter: keys are N unsigned chars and the parameter is set as a
// video::SColor.
template <int N, int C>
const IAnimationTrackEx* colorParameter() {
  typedef unsigned char Value[N];
  return CVirtualEx<CApplyValueEx<
      Value, CMixin<unsigned char, N, SMaterialSetParam<SAnimationTypes<Value, video::SColor>>, C, unsigned char>>>::
      getInstance();
}

// Turns a run-time component into a template argument. Both branches of each conditional are
// compiled for every N, so the index falls back to 0 where the component does not exist: with N =
// 2, case 3 compiles floatParameter<2, 0> but returns null.
template <int N>
const IAnimationTrackEx* floatParameterComponent(int c) {
  switch (c) {
    case -1: return floatParameter<N, -1>();
    case 0: return floatParameter<N, 0>();
    case 1: return N > 1 ? floatParameter<N, (N > 1 ? 1 : 0)>() : nullptr;
    case 2: return N > 2 ? floatParameter<N, (N > 2 ? 2 : 0)>() : nullptr;
    case 3: return N > 3 ? floatParameter<N, (N > 3 ? 3 : 0)>() : nullptr;
    default: return nullptr;
  }
}

// The component a mask of one bit names (-1 for any other mask).
int maskComponent(uint32_t mask) {
  // Mask 4 gives component 2; masks 0 and 3 give -1, which floatParameterComponent takes as the
  // whole value.
  switch (mask) {
    case 1: return 0;
    case 2: return 1;
    case 4: return 2;
    case 8: return 3;
    default: return -1;
  }
}

// A sampler with several components drives the whole parameter and decides alone. A sampler with
// one component needs the default value, whose mask tells which component of the parameter it
// drives. Returns null for combinations that have no track.
const IAnimationTrackEx* materialTrack(const SAnimation& a) {
  const SAnimationSampler& s = a.Samplers[0];
  const SAnimationDefaultValue* d = a.DefaultValue;
  if (s.ValueType == 1) {
    if (s.ComponentCount == 3) return colorParameter<3, -1>();
    if (s.ComponentCount == 4) return colorParameter<4, -1>();
    if (s.ComponentCount != 1 || !d || d->ComponentCount < 2) return nullptr;
    switch (d->Mask) {
      case 1: return colorParameter<4, 0>();
      case 2: return colorParameter<4, 1>();
      case 4: return colorParameter<4, 2>();
      case 8: return colorParameter<4, 3>();
      case 15: return colorParameter<4, -1>();
      default: return nullptr;
    }
  }
  if (s.ValueType == 6) {
    if (s.ComponentCount == 2) return floatParameter<2, -1>();
    if (s.ComponentCount == 3) return floatParameter<3, -1>();
    if (s.ComponentCount == 4) return floatParameter<4, -1>();
    if (s.ComponentCount != 1 || !d) return nullptr;
    const int c = maskComponent(d->Mask);
    // The component must exist in the parameter: mask 8 names component 3, which a parameter of
    // three values does not have, so the animation gets no track.
    if (c >= d->ComponentCount) return nullptr;
    switch (d->ComponentCount) {
      case 1: return floatParameter<1, -1>();  // component 0 of a one-value parameter too
      case 2: return floatParameterComponent<2>(c);
      case 3: return floatParameterComponent<3>(c);
      case 4: return floatParameterComponent<4>(c);
      default: return nullptr;
    }
  }
  return nullptr;
}

// The gaps between these ranges are the types handled by emitterTrack; together the two cover 28
// to 88 without overlap, so a type added to one must not be in the other.
bool isFloatParameter(int32_t t) {
  return (t >= 28 && t <= 32) || (t >= 34 && t <= 38) || (t >= 40 && t <= 50) || (t >= 63 && t <= 65) ||
         (t >= 74 && t <= 81) || (t >= 86 && t <= 88);
}

// Most types come in runs of four, the whole vector followed by x, y and z: 51 is the vector and
// 52, 53 and 54 are its components. Types 33 and 39 have the vector form only.
const IAnimationTrackEx* emitterTrack(int32_t t) {
  switch (t) {
    case 33: case 39: case 51: case 55: case 59: case 66: case 70: case 82:
      return track<CEmitter3dParamMixin<float>>();
    case 52: case 56: case 60: case 67: case 71: case 83:
      return track<CEmitter3dParamComponentMixin<CEmitter3dParamXEx<float>, 0, float>>();
    case 53: case 57: case 61: case 68: case 72: case 84:
      return track<CEmitter3dParamComponentMixin<CEmitter3dParamYEx<float>, 1, float>>();
    case 54: case 58: case 62: case 69: case 73: case 85:
      return track<CEmitter3dParamComponentMixin<CEmitter3dParamZEx<float>, 2, float>>();
    default:
      return nullptr;
  }
}

// Only the first channel is looked at. The tests run from single types and ranges to the emitter
// lookup, and a type that none of them accepts gets null.
const IAnimationTrackEx* chooseTrack(const SAnimation& a) {
  const int32_t type = a.Channels[0].Type;
  if (type >= 1 && type <= 13) {
    // An animation without quantisation data counts as type 2, plain float keys. Of the tracks
    // chosen here, only the node transforms depend on the quantisation type.
    switch (a.Quantisation ? a.Quantisation->Type : 2u) {
      case 0: return nodeTrack<char>(type);
      case 1: return nodeTrack<short>(type);
      case 2: return nodeTrack<float>(type);
      default: return nullptr;
    }
  }
  if (type == 14) return CWeightEx::getInstance();
  if (type == 16) return track<CLightColorMixin<unsigned char>>();
  if (type == 20) return CVisibilityEx::getInstance();
  if (isFloatParameter(type)) return CFloatEx::getInstance();
  if (const IAnimationTrackEx* t = emitterTrack(type)) return t;
  if (type == 104) return materialTrack(a);
  if (type >= 105 && type <= 109) return CTextureTransformEx::getInstance();
  return nullptr;
}

}  // namespace

// Returns a shared track that the caller must not delete, or null, in which case constructAnimator
// leaves the animation out. The first test is what allows the helpers to read Channels[0] and
// Samplers[0] without checks. The static_cast below requires every track that chooseTrack returns
// to derive from CAnimationTrackEx.
const IAnimationTrackEx* CColladaDatabase::getAnimationTrackEx(const SAnimation* animation) {
  if (!animation || animation->ChannelCount < 1 || !animation->Channels || !animation->Samplers) return nullptr;
  const IAnimationTrackEx* t = chooseTrack(*animation);
  if (!t) return nullptr;
  // Component, angle and texture-transform tracks start from the default value: without
  // one there is nothing to build the rest of the value from.
  const SAnimationKeyLayout layout = static_cast<const CAnimationTrackEx*>(t)->getKeyLayout();
  if (layout.DefaultBytes && (!animation->DefaultValue || !animation->DefaultValue->Value)) {
    os::Printer::logf(ELOG_WARNING, "Animation %s: channel type %d has no default value; it gets no track",
                      animation->Id ? animation->Id : "", animation->Channels[0].Type);
    return nullptr;
  }
  return t;
}

}  // namespace collada
}  // namespace strova
