/*
 * Evaluates a track of single floats from channel 0, either as absolute values or as differences
 * to a reference key. The time-based methods of the base class choose the keys and the fraction,
 * and the methods here only do the arithmetic and store four bytes.
 */
#include "collada/animation/CColladaAnimationTrackFloat.h"

#include "collada/animation/CColladaNamedTracks.h"

namespace strova {
namespace collada {
namespace animation_track {

const CFloatEx CFloatEx::s_Instance;

void CFloatEx::getIdentityValue(void* out) const { storeFloat(0.0f, out); }

void CFloatEx::getBlendedValue(void* values, float* weights, int count, void* out) const {
  storeFloat(weightedSum(values, weights, count), out);
}

// Same sum as blending: the identity is 0, so both start from the same value.
void CFloatEx::getAddedValue(void* values, float* weights, int count, void* out) const {
  storeFloat(weightedSum(values, weights, count), out);
}

void CFloatEx::getKeyBasedValue(const SAnimationAccessor& acc, int key, int nextKey, float t, void* out) const {
  const float a = floatKey(acc, 0, key), b = floatKey(acc, 0, nextKey);
  storeFloat(a + t * (b - a), out);
}

void CFloatEx::getKeyBasedValue(const SAnimationAccessor& acc, int referenceKey, int key, int nextKey, float t,
                                void* out) const {
  const float a = floatKey(acc, 0, key), b = floatKey(acc, 0, nextKey);
  // Interpolates first and subtracts the reference key afterwards. Keys 2 and 6 with t 0.25 give
  // 3, and a reference key of 1 leaves 2.
  storeFloat(a + t * (b - a) - floatKey(acc, 0, referenceKey), out);
}

void CFloatEx::getKeyBasedValue(const SAnimationAccessor& acc, int key, void* out) const {
  storeFloat(floatKey(acc, 0, key), out);
}

void CFloatEx::getKeyBasedValue(const SAnimationAccessor& acc, int referenceKey, int key, void* out) const {
  storeFloat(floatKey(acc, 0, key) - floatKey(acc, 0, referenceKey), out);
}

void CFloatEx::applyValue(void* value, void* target, CApplicatorInfo*) const { storeFloat(loadFloat(value), target); }

SAnimationKeyLayout CFloatEx::getKeyLayout() const { return oneFloatPerKey(); }

}  // namespace animation_track
}  // namespace collada
}  // namespace strova
