// The common base of every concrete track: the time-based operations, written once over
// the key search of channel 0 and the key-based operations each track supplies.
//
//   int hint = 0;
//   track->getValue(accessor, 1500, value, hint, true);   // value at 1.5 s; hint = key found
//
// The search always runs, so a hint stays current when interpolate is false. An accessor
// whose data block did not pass its check is not evaluated (the output stays as it was).
#pragma once

#include "collada/animation/IColladaAnimationTrack.h"
#include "collada/database/SAnimation.h"

namespace strova {
namespace collada {

class CAnimationTrackEx : public IAnimationTrackEx {
 public:
  using IAnimationTrackEx::applyValue;
  using IAnimationTrackEx::getValue;

  void getValue(const SAnimationAccessor& accessor, int time, void* out, bool interpolate) const override;
  void applyValue(const SAnimationAccessor& accessor, int time, void* target, CApplicatorInfo* info,
                  bool interpolate) const override;
  void getValue(const SAnimationAccessor& accessor, int time, void* out, int& keyHint,
                bool interpolate) const override;
  void applyValue(const SAnimationAccessor& accessor, int time, void* target, CApplicatorInfo* info, int& keyHint,
                  bool interpolate) const override;

  // Relative to the key at baseTime.
  virtual void getValue(const SAnimationAccessor& accessor, int baseTime, int time, void* out, int& keyHint,
                        bool interpolate) const;
  // Weighted forms (no track of the engine fills the weighted key-based operations).
  virtual void getValue(const SAnimationAccessor& accessor, int time, void* out, float weight,
                        bool interpolate) const;
  virtual void getValue(const SAnimationAccessor& accessor, int time, void* out, int& keyHint, float weight,
                        bool interpolate) const;
  virtual void applyValue(const SAnimationAccessor& accessor, int baseTime, int time, void* target,
                          CApplicatorInfo* info, int& keyHint, bool interpolate) const;
  virtual void applyValue(const SAnimationAccessor& accessor, int time, void* target, CApplicatorInfo* info,
                          float weight, bool interpolate) const;
  virtual void applyValue(const SAnimationAccessor& accessor, int time, void* target, CApplicatorInfo* info,
                          int& keyHint, float weight, bool interpolate) const;
  // Reads the target's current value (getValueSize() bytes copied here).
  virtual void retrieveValue(void* target, void* out) const;

  // What the track reads of each key, checked once per loaded data block.
  virtual SAnimationKeyLayout getKeyLayout() const = 0;
};

}  // namespace collada
}  // namespace strova
