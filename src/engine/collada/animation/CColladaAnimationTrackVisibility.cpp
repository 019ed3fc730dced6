/*
 * Turns float keys into a 0 or 1 flag and either stores it as a 32-bit integer or sets it on a
 * scene node. The key-based methods go through visibleAt, so the threshold lives in one place.
 * Blending and adding work on flags already evaluated, and use the weights only to decide which
 * inputs count.
 */
#include "collada/animation/CColladaAnimationTrackVisibility.h"

#include "collada/animation/CColladaNamedTracks.h"
#include "scene/ISceneNode.h"

namespace strova {
namespace collada {
namespace animation_track {

namespace {

// There is no rounding: 0.99 gives 0 and 1.0 gives 1. A NaN fails the comparison and gives 0.
int32_t visibleAt(const SAnimationAccessor& acc, int k) { return floatKey(acc, 0, k) >= 1.0f ? 1 : 0; }

void storeInt(int32_t v, void* out) { std::memcpy(out, &v, 4); }

// Copying the bytes means the packed array needs no particular alignment.
int32_t valueAt(const void* values, int i) {
  int32_t v;
  std::memcpy(&v, static_cast<const uint8_t*>(values) + 4 * i, 4);
  return v;
}

// The cast from void* adjusts nothing, so callers must pass a non-null pointer that was an
// ISceneNode* when it became void*.
void setVisible(void* node, bool visible) { static_cast<scene::ISceneNode*>(node)->setVisible(visible); }

}  // namespace

const CVisibilityEx CVisibilityEx::s_Instance;

void CVisibilityEx::getIdentityValue(void* out) const { storeInt(1, out); }

void CVisibilityEx::getBlendedValue(void* values, float* weights, int count, void* out) const {
  // One hidden input with a non-zero weight is enough, however small the weight. With weights 0.9
  // and 0.1 and values 1 and 0 the result is 0; with no inputs it stays 1.
  int32_t r = 1;
  for (int i = 0; i < count; ++i)
    if (loadFloat(weights + i) != 0.0f && valueAt(values, i) == 0) r = 0;
  storeInt(r, out);
}

void CVisibilityEx::getAddedValue(void* values, float* weights, int count, void* out) const {
  // The reverse of blending: one input equal to 1 with a non-zero weight shows the node, and no
  // inputs give 0.
  int32_t r = 0;
  for (int i = 0; i < count; ++i)
    if (loadFloat(weights + i) != 0.0f && valueAt(values, i) == 1) r = 1;
  storeInt(r, out);
}

void CVisibilityEx::applyBlendedValue(void* values, float* weights, int count, void* target, CApplicatorInfo*) const {
  // Sets the default first so that an empty or zero-weighted list still leaves the node in a
  // defined state. A hidden input then causes a second setVisible call and ends the loop.
  setVisible(target, true);
  for (int i = 0; i < count; ++i) {
    if (loadFloat(weights + i) != 0.0f && valueAt(values, i) == 0) {
      setVisible(target, false);
      return;
    }
  }
}

void CVisibilityEx::applyAddedValue(void* values, float* weights, int count, void* target, CApplicatorInfo*) const {
  setVisible(target, false);
  for (int i = 0; i < count; ++i) {
    if (loadFloat(weights + i) != 0.0f && valueAt(values, i) == 1) {
      setVisible(target, true);
      return;
    }
  }
}

void CVisibilityEx::getKeyBasedValue(const SAnimationAccessor& acc, int key, int, float, void* out) const {
  storeInt(visibleAt(acc, key), out);
}

// The reference key is ignored, since a difference of two flags would not be a flag; relative
// evaluation returns the absolute state.
void CVisibilityEx::getKeyBasedValue(const SAnimationAccessor& acc, int, int key, int, float, void* out) const {
  storeInt(visibleAt(acc, key), out);
}

void CVisibilityEx::getKeyBasedValue(const SAnimationAccessor& acc, int key, void* out) const {
  storeInt(visibleAt(acc, key), out);
}

void CVisibilityEx::getKeyBasedValue(const SAnimationAccessor& acc, int, int key, void* out) const {
  storeInt(visibleAt(acc, key), out);
}

void CVisibilityEx::applyKeyBasedValue(const SAnimationAccessor& acc, int key, int, float, void* target,
                                       CApplicatorInfo*) const {
  // Sets the node directly, with no value buffer in between. The next key and fraction are unused:
  // going from 1.0 to 0.0, the node stays visible at fraction 0.9.
  setVisible(target, visibleAt(acc, key) != 0);
}

void CVisibilityEx::applyKeyBasedValue(const SAnimationAccessor& acc, int, int key, int, float, void* target) const {
  setVisible(target, visibleAt(acc, key) != 0);
}

void CVisibilityEx::applyKeyBasedValue(const SAnimationAccessor& acc, int key, void* target, CApplicatorInfo*) const {
  setVisible(target, visibleAt(acc, key) != 0);
}

void CVisibilityEx::applyKeyBasedValue(const SAnimationAccessor& acc, int, int key, void* target) const {
  setVisible(target, visibleAt(acc, key) != 0);
}

void CVisibilityEx::applyValue(void* value, void* target, CApplicatorInfo*) const {
  setVisible(target, *static_cast<const uint8_t*>(value) != 0);
}

void CVisibilityEx::retrieveValue(void* target, void* out) const {
  *static_cast<uint8_t*>(out) = static_cast<scene::ISceneNode*>(target)->isVisible() ? 1 : 0;
}

SAnimationKeyLayout CVisibilityEx::getKeyLayout() const { return oneFloatPerKey(); }

}  // namespace animation_track
}  // namespace collada
}  // namespace strova
