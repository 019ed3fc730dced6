// Texture transforms: offset U, offset V, rotation in degrees, repeat U, repeat V (five
// floats), each from its own channel of the animation (types 105 to 109), starting from
// the channel's default value. Applying builds the texture matrix, which rotates and
// scales about the texture centre and then offsets, and sets it on the material
// parameter named by the CMaterialApplicatorInfo.
#pragma once

#include "collada/animation/CColladaAnimationTrack.h"
#include "core/CMatrix4.h"

namespace strova {
namespace collada {
namespace animation_track {

class CTextureTransformEx : public CAnimationTrackEx {
 public:
  using CAnimationTrackEx::applyAddedValue;
  using CAnimationTrackEx::applyBlendedValue;
  using CAnimationTrackEx::applyValue;
  using CAnimationTrackEx::getAddedValue;
  using CAnimationTrackEx::getBlendedValue;
  using CAnimationTrackEx::getKeyBasedValue;
  using CAnimationTrackEx::getValue;

  static const CTextureTransformEx s_Instance;
  static const CTextureTransformEx* getInstance() { return &s_Instance; }

  // The matrix of a value: r = degrees / 180 x 3.141596 (not pi), in single precision.
  static core::CMatrix4<float> buildMatrix(const float value[5]);

  int getValueSize() const override { return 20; }
  void getIdentityValue(void* out) const override;
  // Each input is multiplied by its weight in place; the result starts from the identity.
  void getBlendedValue(void* values, float* weights, int count, void* out) const override;
  void getAddedValue(void* values, float* weights, int count, void* out) const override;
  void applyBlendedValue(void* values, float* weights, int count, void* target, CApplicatorInfo* info) const override;
  void applyAddedValue(void* values, float* weights, int count, void* target, CApplicatorInfo* info) const override;
  // The key-based forms do nothing: every component has its own channel.
  void getKeyBasedValue(const SAnimationAccessor&, int, int, float, void*) const override {}
  void getKeyBasedValue(const SAnimationAccessor&, int, int, int, float, void*) const override {}
  void getKeyBasedValue(const SAnimationAccessor&, int, void*) const override {}
  void getKeyBasedValue(const SAnimationAccessor&, int, int, void*) const override {}
  void getValue(const SAnimationAccessor& acc, int time, void* out, int& keyHint, bool interpolate) const override;
  void applyValue(const SAnimationAccessor& acc, int time, void* target, CApplicatorInfo* info, int& keyHint,
                  bool interpolate) const override;
  void getValue(const SAnimationAccessor& acc, int baseTime, int time, void* out, int& keyHint,
                bool interpolate) const override;
  void applyValue(void* value, void* target, CApplicatorInfo* info) const override;
  void retrieveValue(void*, void*) const override {}
  SAnimationKeyLayout getKeyLayout() const override;

 private:
  void evaluate(const SAnimationAccessor& acc, const int* baseTime, int time, float out[5], bool interpolate) const;
  static void setMatrix(const float value[5], void* material, CApplicatorInfo* info);
};

}  // namespace animation_track
}  // namespace collada
}  // namespace strova
