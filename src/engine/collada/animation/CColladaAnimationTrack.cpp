/*
 * Turns a time into a key of channel 0 and hands that key to the key-based operations of the
 * concrete track. Each time-based method takes the same path: return if the accessor cannot be
 * evaluated, search for the key, then call the two-key form with key, key + 1 and the fraction, or
 * else the one-key form. The get methods write to the caller's buffer, the apply methods to the
 * animated target. The track stores nothing between calls; the last key found lives in the
 * caller's keyHint.
 */
#include "collada/animation/CColladaAnimationTrack.h"

#include <cstring>

#include "collada/animation/SColladaAnimationAccessor.h"

namespace strova {
namespace collada {

void CAnimationTrackEx::getValue(const SAnimationAccessor& accessor, int time, void* out, bool interpolate) const {
  if (!accessor.isEvaluable()) return;
  int key = 0;
  float f = 0.0f;
  // The search has to stand left of the &&, because key is needed even when interpolate is false.
  // Only a true result allows key + 1 to be used: with key 3 and f 0.25 the track gets keys 3 and
  // 4 and 0.25, otherwise key 3 alone.
  if (accessor.findKeyFrameNo(0, time, key, f) && interpolate)
    getKeyBasedValue(accessor, key, key + 1, f, out);
  else
    getKeyBasedValue(accessor, key, out);
}

void CAnimationTrackEx::applyValue(const SAnimationAccessor& accessor, int time, void* target, CApplicatorInfo* info,
                                   bool interpolate) const {
  if (!accessor.isEvaluable()) return;
  int key = 0;
  float f = 0.0f;
  if (accessor.findKeyFrameNo(0, time, key, f) && interpolate)
    applyKeyBasedValue(accessor, key, key + 1, f, target, info);
  else
    applyKeyBasedValue(accessor, key, target, info);
}

void CAnimationTrackEx::getValue(const SAnimationAccessor& accessor, int time, void* out, int& keyHint,
                                 bool interpolate) const {
  if (!accessor.isEvaluable()) return;
  int key = 0;
  float f = 0.0f;
  if (accessor.findKeyFrameNo(0, time, key, f, keyHint) && interpolate)
    getKeyBasedValue(accessor, key, key + 1, f, out);
  else
    getKeyBasedValue(accessor, key, out);
  // Written back only after a search, so an accessor that cannot be evaluated leaves the caller's
  // hint as it was.
  keyHint = key;
}

void CAnimationTrackEx::applyValue(const SAnimationAccessor& accessor, int time, void* target, CApplicatorInfo* info,
                                   int& keyHint, bool interpolate) const {
  if (!accessor.isEvaluable()) return;
  int key = 0;
  float f = 0.0f;
  if (accessor.findKeyFrameNo(0, time, key, f, keyHint) && interpolate)
    applyKeyBasedValue(accessor, key, key + 1, f, target, info);
  else
    applyKeyBasedValue(accessor, key, target, info);
  keyHint = key;
}

void CAnimationTrackEx::getValue(const SAnimationAccessor& accessor, int baseTime, int time, void* out, int& keyHint,
                                 bool interpolate) const {
  if (!accessor.isEvaluable()) return;
  int key = 0, base = 0;
  float f = 0.0f;
  const bool between = accessor.findKeyFrameNo(0, time, key, f, keyHint);
  // The base search drops the fraction, so the reference is one whole key even when baseTime falls
  // between two. It also runs without keyHint, which keeps the hint tied to time and not to
  // baseTime.
  accessor.findKeyFrameNo(0, baseTime, base);
  if (between && interpolate)
    getKeyBasedValue(accessor, base, key, key + 1, f, out);
  else
    getKeyBasedValue(accessor, base, key, out);
  keyHint = key;
}

// baseTime comes before time and both are plain ints, so swapped arguments still compile. info
// goes unused because the relative key-based operations take no applicator info.
void CAnimationTrackEx::applyValue(const SAnimationAccessor& accessor, int baseTime, int time, void* target,
                                   CApplicatorInfo* info, int& keyHint, bool interpolate) const {
  (void)info;
  if (!accessor.isEvaluable()) return;
  int key = 0, base = 0;
  float f = 0.0f;
  const bool between = accessor.findKeyFrameNo(0, time, key, f, keyHint);
  accessor.findKeyFrameNo(0, baseTime, base);
  if (between && interpolate)
    applyKeyBasedValue(accessor, base, key, key + 1, f, target);
  else
    applyKeyBasedValue(accessor, base, key, target);
  keyHint = key;
}

void CAnimationTrackEx::getValue(const SAnimationAccessor& accessor, int time, void* out, float weight,
                                 bool interpolate) const {
  if (!accessor.isEvaluable()) return;
  int key = 0;
  float f = 0.0f;
  // The weight is passed on unchanged; any scaling is up to the track's weighted key-based form.
  if (accessor.findKeyFrameNo(0, time, key, f) && interpolate)
    getKeyBasedValue(accessor, key, key + 1, f, out, weight);
  else
    getKeyBasedValue(accessor, key, out, weight);
}

void CAnimationTrackEx::getValue(const SAnimationAccessor& accessor, int time, void* out, int& keyHint, float weight,
                                 bool interpolate) const {
  if (!accessor.isEvaluable()) return;
  int key = 0;
  float f = 0.0f;
  if (accessor.findKeyFrameNo(0, time, key, f, keyHint) && interpolate)
    getKeyBasedValue(accessor, key, key + 1, f, out, weight);
  else
    getKeyBasedValue(accessor, key, out, weight);
  keyHint = key;
}

void CAnimationTrackEx::applyValue(const SAnimationAccessor& accessor, int time, void* target, CApplicatorInfo* info,
                                   float weight, bool interpolate) const {
  if (!accessor.isEvaluable()) return;
  int key = 0;
  float f = 0.0f;
  if (accessor.findKeyFrameNo(0, time, key, f) && interpolate)
    applyKeyBasedValue(accessor, key, key + 1, f, target, info, weight);
  else
    applyKeyBasedValue(accessor, key, target, info, weight);
}

void CAnimationTrackEx::applyValue(const SAnimationAccessor& accessor, int time, void* target, CApplicatorInfo* info,
                                   int& keyHint, float weight, bool interpolate) const {
  if (!accessor.isEvaluable()) return;
  int key = 0;
  float f = 0.0f;
  if (accessor.findKeyFrameNo(0, time, key, f, keyHint) && interpolate)
    applyKeyBasedValue(accessor, key, key + 1, f, target, info, weight);
  else
    applyKeyBasedValue(accessor, key, target, info, weight);
  // The hint moves on whatever the weight is, so a call with weight 0 still records its key.
  keyHint = key;
}

void CAnimationTrackEx::retrieveValue(void* target, void* out) const {
  // Treats the target as a plain block of getValueSize() bytes, so both pointers need that much
  // room and must not overlap. A track whose target is an object, such as a scene node, has to
  // override this.
  std::memcpy(out, target, static_cast<size_t>(getValueSize()));
}

}  // namespace collada
}  // namespace strova
