#include "collada/animation/SColladaAnimationAccessor.h"

#include <cstring>

#include "collada/animation/CColladaAnimationTrack.h"

namespace strova {
namespace collada {

namespace {

// 33.333332 rounded to single precision (bits 0x42055555): the searches' frame length.
const float FrameMs = 33.333332f;
// The key-time conversion's frame length, in double precision.
const double FrameMsDouble = 33.333332;

template <typename E>
inline E load(const E* keys, int i) {
  E v;
  std::memcpy(&v, reinterpret_cast<const uint8_t*>(keys) + static_cast<size_t>(i) * sizeof(E), sizeof(E));
  return v;
}

// A time in the keys' own unit, as the searches compare it.
template <int Ticks>
inline float units(int t) {
  return Ticks == 1000 ? static_cast<float>(t) : static_cast<float>(t) / FrameMs;
}

template <typename E>
inline float at(const E* keys, int i) {
  return static_cast<float>(load(keys, i));
}

// The last key at or before t, never comparing key 0 (a time before it gives key 0).
template <typename E>
int binarySearch(const E* keys, int count, float tu) {
  int lo = 1, hi = count - 1;
  while (lo <= hi) {
    const int mid = lo + (hi - lo) / 2;
    if (tu < at(keys, mid))
      hi = mid - 1;
    else
      lo = mid + 1;
  }
  return hi;
}

// Whether t differs from key r's time while r is not the last key.
template <typename E, int Ticks>
bool betweenKeys(const E* keys, int count, int t, int r) {
  const float keyTime = Ticks == 1000 ? at(keys, r) : at(keys, r) * FrameMs;
  return static_cast<float>(t) != keyTime && r != count - 1;
}

// Key k's time in whole milliseconds, as the fraction takes it.
template <typename E, int Ticks>
int64_t wholeMs(const E* keys, int k) {
  if (Ticks == 1000) return static_cast<int64_t>(load(keys, k));
  return static_cast<int64_t>(at(keys, k) * FrameMs);
}

template <typename E, int Ticks>
float fractionAt(const E* keys, int key, int t) {
  const int64_t t0 = wholeMs<E, Ticks>(keys, key);
  const int64_t t1 = wholeMs<E, Ticks>(keys, key + 1);
  float f = static_cast<float>(static_cast<int64_t>(t) - t0) / static_cast<float>(t1 - t0);
  if (!(f > 0.0f)) f = 0.0f;  // below 0 (and a division that gave no number)
  if (f >= 1.0f) f = 1.0f;
  return f;
}

// The search from a hint: the hinted key and the three after it are tried before the
// binary search.
template <typename Element, int Ticks>
inline bool hintedSearch(const Element* keys, int count, int t, int& key, int hint) {
  if (count < 1) return false;
  const float tu = units<Ticks>(t);
  const int last = count - 1;
  const int c = hint < 0 ? 0 : (hint > last ? last : hint);
  int r;
  if (tu < at(keys, c)) {
    r = c > 0 && at(keys, c - 1) <= tu ? c - 1 : binarySearch(keys, count, tu);
  } else if (c == last) {
    r = c;
  } else if (tu <= at(keys, c + 1)) {
    r = c;
  } else if (c + 1 == last) {
    r = last;
  } else if (tu <= at(keys, c + 2)) {
    r = c + 1;
  } else if (c + 2 == last) {
    r = last;
  } else if (tu <= at(keys, c + 3)) {
    r = c + 2;
  } else {
    r = binarySearch(keys, count, tu);
  }
  key = r;
  return betweenKeys<Element, Ticks>(keys, count, t, r);
}

// One storage kind: raw search, interpolation test and fraction.
template <typename E, int Ticks>
bool searchKind(const SAnimationSource& times, bool interpolates, int t, int& key, float* fraction, const int* hint) {
  const E* keys = static_cast<const E*>(times.Elements);
  const bool raw = hint ? hintedSearch<E, Ticks>(keys, times.Count, t, key, *hint)
                        : SAnimationAccessor::findKeyFrameNo<E, Ticks>(keys, times.Count, t, key);
  const bool interpolate = interpolates && raw;
  if (interpolate && fraction) *fraction = fractionAt<E, Ticks>(keys, key, t);
  return interpolate;
}

}  // namespace

template <typename Element, int Ticks>
bool SAnimationAccessor::findKeyFrameNo(const Element* keys, int count, int t, int& key) {
  if (count < 1) return false;
  key = binarySearch(keys, count, units<Ticks>(t));
  return betweenKeys<Element, Ticks>(keys, count, t, key);
}

template <typename Element, int Ticks>
bool SAnimationAccessor::findKeyFrameNo(const Element* keys, int count, int t, int& key, int hint) {
  return hintedSearch<Element, Ticks>(keys, count, t, key, hint);
}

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
      return static_cast<int32_t>(load(static_cast<const uint8_t*>(times.Elements), k) * FrameMsDouble);
    case 3:
      return static_cast<int32_t>(load(static_cast<const uint16_t*>(times.Elements), k) * FrameMsDouble);
    case 4:
      return load(static_cast<const int32_t*>(times.Elements), k);
    default:
      return 0;
  }
}

bool SAnimationAccessor::searchUncached(const SAnimationSource& times, uint32_t kind, int i, int t, int& key,
                                        float* fraction, const int* hint) const {
  const bool interpolates = getInterpolationType(i) != 0;
  switch (kind) {
    case 1: return searchKind<unsigned char, 30>(times, interpolates, t, key, fraction, hint);
    case 3: return searchKind<unsigned short, 30>(times, interpolates, t, key, fraction, hint);
    case 4: return searchKind<int, 1000>(times, interpolates, t, key, fraction, hint);
    default: return false;
  }
}

bool SAnimationAccessor::searchCached(const SAnimationSource& times, int i, int t, int& key, float* fraction,
                                      const int* hint) const {
  const uint32_t kind = getTimeInternalType(i);
  // The cache is keyed by time alone and searches with sampler 0's storage kind; keys of
  // another kind, or a cached key that these times do not hold (animations that do not
  // share their key times after all), are searched here instead.
  if (kind != getTimeInternalType(0)) return searchUncached(times, kind, i, t, key, fraction, hint);
  if (!Cache->HasTime || Cache->Time != t) {
    Cache->HasTime = true;
    Cache->Time = t;
    int k = Cache->Key;
    float f = Cache->Fraction;
    Cache->Interpolate = searchUncached(times, kind, i, t, k, fraction ? &f : nullptr, hint);
    Cache->Key = k;
    if (fraction) Cache->Fraction = f;
  }
  if (Cache->Key < 0 || Cache->Key + (Cache->Interpolate ? 1 : 0) >= times.Count)
    return searchUncached(times, kind, i, t, key, fraction, hint);
  key = Cache->Key;
  if (fraction) *fraction = Cache->Fraction;
  return Cache->Interpolate;
}

void SAnimationAccessor::getValue(int t, void* out, int& hint, bool interpolate) const {
  if (isEvaluable()) getAnimator()->getValue(*this, t, out, hint, interpolate);
}

void SAnimationAccessor::getValue(int baseTime, int t, void* out, int& hint, bool interpolate) const {
  if (!isEvaluable()) return;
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
