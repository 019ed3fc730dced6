// Scene-node visibility: a stored key is visible when its float is 1.0 or more; values
// are signed 32-bit 0 or 1 and never interpolate (the earlier key of a pair holds).
// Blending gives 1 unless a weighted input is 0; adding gives 0 unless one is 1.
#pragma once

#include "collada/animation/CColladaAnimationTrack.h"

namespace strova {
namespace collada {
namespace animation_track {

// Stateless track whose target is a scene node, not a block of value bytes. It therefore overrides
// the apply methods that would otherwise need a plain float or memory target. The using
// declarations keep the inherited overloads visible, because an override of one overload hides the
// others of that name.
class CVisibilityEx : public CAnimationTrackEx {
 public:
  using CAnimationTrackEx::applyAddedValue;
  using CAnimationTrackEx::applyBlendedValue;
  using CAnimationTrackEx::applyKeyBasedValue;
  using CAnimationTrackEx::applyValue;
  using CAnimationTrackEx::getAddedValue;
  using CAnimationTrackEx::getBlendedValue;
  using CAnimationTrackEx::getKeyBasedValue;

  static const CVisibilityEx s_Instance;
  // Hands out the one shared instance; callers do not own it and must not delete it.
  static const CVisibilityEx* getInstance() { return &s_Instance; }

  int getValueSize() const override { return 4; }
  // Writes 1, the value that leaves a blend unchanged. Adding starts from 0 instead.
  void getIdentityValue(void* out) const override;
  // values holds count packed 32-bit flags and weights holds count floats. Only whether a weight
  // is zero matters, not its size.
  void getBlendedValue(void* values, float* weights, int count, void* out) const override;
  void getAddedValue(void* values, float* weights, int count, void* out) const override;
  // Gives the node the same state as getBlendedValue would return, but stops at the first deciding
  // input.
  void applyBlendedValue(void* values, float* weights, int count, void* target, CApplicatorInfo* info) const override;
  void applyAddedValue(void* values, float* weights, int count, void* target, CApplicatorInfo* info) const override;
  void getKeyBasedValue(const SAnimationAccessor& acc, int key, int nextKey, float t, void* out) const override;
  // referenceKey, nextKey and t exist to fit the interface and do not affect the result.
  void getKeyBasedValue(const SAnimationAccessor& acc, int referenceKey, int key, int nextKey, float t,
                        void* out) const override;
  void getKeyBasedValue(const SAnimationAccessor& acc, int key, void* out) const override;
  void getKeyBasedValue(const SAnimationAccessor& acc, int referenceKey, int key, void* out) const override;
  void applyKeyBasedValue(const SAnimationAccessor& acc, int key, int nextKey, float t, void* target,
                          CApplicatorInfo* info) const override;
  void applyKeyBasedValue(const SAnimationAccessor& acc, int referenceKey, int key, int nextKey, float t,
                          void* target) const override;
  void applyKeyBasedValue(const SAnimationAccessor& acc, int key, void* target, CApplicatorInfo* info) const override;
  void applyKeyBasedValue(const SAnimationAccessor& acc, int referenceKey, int key, void* target) const override;
  void applyValue(void* value, void* target, CApplicatorInfo* info) const override;
  // Asks the node through isVisible, since the base class's raw copy would read the bytes of the
  // node object itself.
  void retrieveValue(void* target, void* out) const override;
  SAnimationKeyLayout getKeyLayout() const override;
};

}  // namespace animation_track
}  // namespace collada
}  // namespace strova
