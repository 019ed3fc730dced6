/*
 * Finds the key at or before a given time in a sampler's key times, and passes value requests on
 * to the animation's track. The raw searches work on a plain key array, and the cached search puts
 * the last stored result in front of the same work. The value calls do nothing unless the data
 * block's check has accepted the animation. A cache shared by several animations is filled by
 * whichever is searched first at a new time, and the others then read that result.
 */
#include "collada/animation/SColladaAnimationAccessor.h"

#include <cstring>

#include "collada/animation/CColladaAnimationTrack.h"

namespace strova {
namespace collada {

namespace {

// The key-time conversion's frame length, in double precision.
const double FrameMsDouble = 33.333332;

}  // namespace

using namespace key_search;

template <typename Element, int Ticks>
bool SAnimationAccessor::findKeyFrameNo(const Element* keys, int count, int t, int& key) {
  // With no keys, binarySearch would return -1 and betweenKeys would read before the array. The
  // caller's key is left as it came in.
  if (count < 1) return false;
  key = binarySearch(keys, count, units<Ticks>(t));
  return betweenKeys<Element, Ticks>(keys, count, t, key);
}

template <typename Element, int Ticks>
bool SAnimationAccessor::findKeyFrameNo(const Element* keys, int count, int t, int& key, int hint) {
  return hintedSearch<Element, Ticks>(keys, count, t, key, hint);
}

// The template bodies are visible only in this file, so other files can link only against these
// pairs of element type and ticks. A new storage kind needs both forms added here.
template bool SAnimationAccessor::findKeyFrameNo<int, 1000>(const int*, int, int, int&);
template bool SAnimationAccessor::findKeyFrameNo<unsigned char, 30>(const unsigned char*, int, int, int&);
template bool SAnimationAccessor::findKeyFrameNo<unsigned short, 30>(const unsigned short*, int, int, int&);
template bool SAnimationAccessor::findKeyFrameNo<int, 1000>(const int*, int, int, int&, int);
template bool SAnimationAccessor::findKeyFrameNo<unsigned char, 30>(const unsigned char*, int, int, int&, int);
template bool SAnimationAccessor::findKeyFrameNo<unsigned short, 30>(const unsigned short*, int, int, int&, int);

int32_t SAnimationAccessor::getKeyTime(int i, int k) const {
  const SAnimationSource times = getKeyTime(i);
  switch (getTimeInternalType(i)) {
    case 1:
      // The cast truncates: frame 3 gives 99.999996 and so 99, while the searches'
      // single-precision product for it rounds to 100.
      return static_cast<int32_t>(load(static_cast<const uint8_t*>(times.Elements), k) * FrameMsDouble);
    case 3:
      return static_cast<int32_t>(load(static_cast<const uint16_t*>(times.Elements), k) * FrameMsDouble);
    case 4:
      return load(static_cast<const int32_t*>(times.Elements), k);
    default:
      return 0;
  }
}

bool SAnimationAccessor::searchCached(const SAnimation* animation, SAnimationKeySearchCache* cache,
                                      const SAnimationSource& times, int i, int t, int& key, float* fraction,
                                      const int* hint) {
  const uint32_t kind = animation->Samplers[i].TimeType;
  // The cache is keyed by time alone and searches with sampler 0's storage kind; keys of
  // another kind, or a cached key that these times do not hold (animations that do not
  // share their key times after all), are searched here instead.
  const bool interpolates = animation->Samplers[i].Interpolation != 0;
  if (kind != animation->Samplers[0].TimeType) return searchUncached(times, kind, interpolates, t, key, fraction, hint);
  if (!cache->HasTime || cache->Time != t) {
    cache->HasTime = true;
    cache->Time = t;
    // Both start from the stored values, because an empty source leaves k unwritten and a search
    // that does not interpolate leaves f unwritten.
    int k = cache->Key;
    float f = cache->Fraction;
    cache->Interpolate = searchUncached(times, kind, interpolates, t, k, fraction ? &f : nullptr, hint);
    cache->Key = k;
    if (fraction) cache->Fraction = f;
  }
  // An interpolating result needs key + 1 in range as well: with Count 5, a cached key 4 is
  // accepted when it stands alone but searched again when it interpolates.
  if (cache->Key < 0 || cache->Key + (cache->Interpolate ? 1 : 0) >= times.Count)
    return searchUncached(times, kind, interpolates, t, key, fraction, hint);
  key = cache->Key;
  if (fraction) *fraction = cache->Fraction;
  return cache->Interpolate;
}

void SAnimationAccessor::getValue(int t, void* out, int& hint, bool interpolate) const {
  if (isEvaluable()) getAnimator()->getValue(*this, t, out, hint, interpolate);
}

void SAnimationAccessor::getValue(int baseTime, int t, void* out, int& hint, bool interpolate) const {
  if (!isEvaluable()) return;
  // The downcast is unchecked: the overloads with a base time are called on CAnimationTrackEx, so
  // the track must be one.
  static_cast<const CAnimationTrackEx*>(getAnimator())->getValue(*this, baseTime, t, out, hint, interpolate);
}

void SAnimationAccessor::applyValue(int t, void* target, animation_track::CApplicatorInfo* info, int& hint,
                                    bool interpolate) const {
  if (isEvaluable()) getAnimator()->applyValue(*this, t, target, info, hint, interpolate);
}

void SAnimationAccessor::applyValue(int baseTime, int t, void* target, animation_track::CApplicatorInfo* info,
                                    int& hint, bool interpolate) const {
  if (!isEvaluable()) return;
  static_cast<const CAnimationTrackEx*>(getAnimator())
      ->applyValue(*this, baseTime, t, target, info, hint, interpolate);
}

}  // namespace collada
}  // namespace strova
