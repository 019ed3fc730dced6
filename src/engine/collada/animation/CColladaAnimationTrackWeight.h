// Morph target weights: one float per key, written into the target's weight float. The
// relative forms ignore the base key; the blended and added apply forms write the
// weighted sum from 0.
#pragma once

#include "collada/animation/CColladaAnimationTrack.h"

namespace strova {
namespace collada {
namespace animation_track {

// Stateless as declared here: each call gets its values and target as arguments, so one shared
// instance can serve any number of weight animations. Overriding one overload hides the base
// class's other overloads of that name, and the using declarations bring them back for callers
// that hold a CWeightEx.
class CWeightEx : public CAnimationTrackEx {
 public:
  using CAnimationTrackEx::applyAddedValue;
  using CAnimationTrackEx::applyBlendedValue;
  using CAnimationTrackEx::applyKeyBasedValue;
  using CAnimationTrackEx::applyValue;
  using CAnimationTrackEx::getAddedValue;
  using CAnimationTrackEx::getBlendedValue;
  using CAnimationTrackEx::getKeyBasedValue;

  static const CWeightEx s_Instance;
  static const CWeightEx* getInstance() { return &s_Instance; }

  // The size of one 32-bit float; CSceneNodeAnimator::getTargetsSize adds it once for each weight
  // track.
  int getValueSize() const override { return 4; }
  void getIdentityValue(void* out) const override;
  void getBlendedValue(void* values, float* weights, int count, void* out) const override;
  void getAddedValue(void* values, float* weights, int count, void* out) const override;
  // Weight i belongs to value i and the sum is not normalised: values 0.2 and 0.6 with weights
  // 0.25 and 0.75 write 0.05 + 0.45 = 0.5.
  void applyBlendedValue(void* values, float* weights, int count, void* target, CApplicatorInfo* info) const override;
  void applyAddedValue(void* values, float* weights, int count, void* target, CApplicatorInfo* info) const override;
  void getKeyBasedValue(const SAnimationAccessor& acc, int key, int nextKey, float t, void* out) const override;
  // Gives the same result as the form without referenceKey, because a weight is absolute and not
  // an offset from a base pose.
  void getKeyBasedValue(const SAnimationAccessor& acc, int referenceKey, int key, int nextKey, float t,
                        void* out) const override;
  void getKeyBasedValue(const SAnimationAccessor& acc, int key, void* out) const override;
  void getKeyBasedValue(const SAnimationAccessor& acc, int referenceKey, int key, void* out) const override;
  void applyKeyBasedValue(const SAnimationAccessor& acc, int key, int nextKey, float t, void* target,
                          CApplicatorInfo* info) const override;
  void applyKeyBasedValue(const SAnimationAccessor& acc, int key, void* target, CApplicatorInfo* info) const override;
  void applyValue(void* value, void* target, CApplicatorInfo* info) const override;
  SAnimationKeyLayout getKeyLayout() const override;
};

}  // namespace animation_track
}  // namespace collada
}  // namespace strova
