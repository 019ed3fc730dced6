// The particle-system float parameters: one float per key, written into the parameter's
// float. Relative values are differences to the base key; blending and adding are the
// weighted sum from 0.
#pragma once

#include "collada/animation/CColladaAnimationTrack.h"

namespace strova {
namespace collada {
namespace animation_track {

class CFloatEx : public CAnimationTrackEx {
 public:
  using CAnimationTrackEx::getAddedValue;
  using CAnimationTrackEx::getBlendedValue;
  using CAnimationTrackEx::getKeyBasedValue;

  static const CFloatEx s_Instance;
  static const CFloatEx* getInstance() { return &s_Instance; }

  int getValueSize() const override { return 4; }
  void getIdentityValue(void* out) const override;
  void getBlendedValue(void* values, float* weights, int count, void* out) const override;
  void getAddedValue(void* values, float* weights, int count, void* out) const override;
  void getKeyBasedValue(const SAnimationAccessor& acc, int key, int nextKey, float t, void* out) const override;
  void getKeyBasedValue(const SAnimationAccessor& acc, int referenceKey, int key, int nextKey, float t,
                        void* out) const override;
  void getKeyBasedValue(const SAnimationAccessor& acc, int key, void* out) const override;
  void getKeyBasedValue(const SAnimationAccessor& acc, int referenceKey, int key, void* out) const override;
  void applyValue(void* value, void* target, CApplicatorInfo* info) const override;
  using CAnimationTrackEx::applyValue;
  SAnimationKeyLayout getKeyLayout() const override;
};

}  // namespace animation_track
}  // namespace collada
}  // namespace strova
