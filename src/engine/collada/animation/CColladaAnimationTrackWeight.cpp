/*
 * Evaluates a track of single float weights from channel 0 and writes them to a buffer or straight
 * into the target float. The apply methods reuse the get arithmetic by passing the target as the
 * output, so both give the same number. Unlike a track of differences, the relative forms return
 * absolute values.
 */
#include "collada/animation/CColladaAnimationTrackWeight.h"

#include "collada/animation/CColladaNamedTracks.h"

namespace strova {
namespace collada {
namespace animation_track {

const CWeightEx CWeightEx::s_Instance;

void CWeightEx::getIdentityValue(void* out) const { storeFloat(0.0f, out); }

void CWeightEx::getBlendedValue(void* values, float* weights, int count, void* out) const {
  storeFloat(weightedSum(values, weights, count), out);
}

void CWeightEx::getAddedValue(void* values, float* weights, int count, void* out) const {
  storeFloat(weightedSum(values, weights, count), out);
}

// Writes the sum without clamping or dividing by the total weight: values 0.5 and 1.0 with weights
// 1.0 and 0.5 give 1.0.
void CWeightEx::applyBlendedValue(void* values, float* weights, int count, void* target, CApplicatorInfo*) const {
  storeFloat(weightedSum(values, weights, count), target);
}

void CWeightEx::applyAddedValue(void* values, float* weights, int count, void* target, CApplicatorInfo*) const {
  storeFloat(weightedSum(values, weights, count), target);
}

void CWeightEx::getKeyBasedValue(const SAnimationAccessor& acc, int key, int nextKey, float t, void* out) const {
  const float a = floatKey(acc, 0, key), b = floatKey(acc, 0, nextKey);
  // At t 0 this is exactly key a. Keys 0.2 and 0.6 with t 0.5 give 0.4.
  storeFloat(a + t * (b - a), out);
}

// The unnamed reference key is dropped, so baseTime has no influence on the value.
void CWeightEx::getKeyBasedValue(const SAnimationAccessor& acc, int, int key, int nextKey, float t, void* out) const {
  getKeyBasedValue(acc, key, nextKey, t, out);
}

void CWeightEx::getKeyBasedValue(const SAnimationAccessor& acc, int key, void* out) const {
  storeFloat(floatKey(acc, 0, key), out);
}

void CWeightEx::getKeyBasedValue(const SAnimationAccessor& acc, int, int key, void* out) const {
  getKeyBasedValue(acc, key, out);
}

void CWeightEx::applyKeyBasedValue(const SAnimationAccessor& acc, int key, int nextKey, float t, void* target,
                                   CApplicatorInfo*) const {
  // The target doubles as the output buffer, which works because it is itself a float of four
  // bytes.
  getKeyBasedValue(acc, key, nextKey, t, target);
}

void CWeightEx::applyKeyBasedValue(const SAnimationAccessor& acc, int key, void* target, CApplicatorInfo*) const {
  getKeyBasedValue(acc, key, target);
}

// Expects value to point to one float, as produced by the get methods, and overwrites the target
// with it.
void CWeightEx::applyValue(void* value, void* target, CApplicatorInfo*) const { storeFloat(loadFloat(value), target); }

SAnimationKeyLayout CWeightEx::getKeyLayout() const { return oneFloatPerKey(); }

}  // namespace animation_track
}  // namespace collada
}  // namespace strova
