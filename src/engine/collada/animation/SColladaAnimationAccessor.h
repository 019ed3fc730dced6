// The one way an animation's keys are read: an animation record, the data block holding
// its keys now (a segment of the file) and an optional key-search cache, joined for one
// evaluation. It costs a few pointers to build and allocates nothing.
//
//   SAnimationAccessor acc(animation, block->getData(), nullptr);
//   int key = 0; float f = 0;
//   if (acc.findKeyFrameNo(0, timeMs, key, f, hint)) ...   // between key and key + 1
//   acc.getValue(timeMs, value, hint, true);                 // through the animation's track
//
// Stored key times are 8- or 16-bit frames at 30 per second, or 32-bit milliseconds. The
// key searches compare in single precision with t / 33.33333206 for frame keys; getKeyTime
// converts with 33.333332 in double precision and truncates: the two can differ by 1 ms.
// An animation whose sources did not pass the data block's check is not evaluated: the
// value operations leave their output and target alone. The check's findings stay with
// the block: an evaluation asks for them once (getCheckedKeys) and, through an accessor
// that carries them, reads the first sampler's keys straight from where the check found
// them.
#pragma once

#include <cstdint>

#include "collada/animation/SColladaAnimationKeySearch.h"
#include "collada/database/SAnimation.h"

namespace strova {
namespace collada {

namespace animation_track {
class CApplicatorInfo;
}

// One source of a data block: its element count and elements.
struct SAnimationSource {
  int32_t Count = 0;
  const void* Elements = nullptr;
};

// The result of the last search, keyed by time alone (for animations sharing key times).
struct SAnimationKeySearchCache {
  float Fraction = 0.0f;
  int32_t Time = 0;
  int32_t Key = 0;
  bool Interpolate = false;
  bool Enabled = false;
  bool HasTime = false;  // no search stored yet
};

class SAnimationAccessor {
 public:
  SAnimationAccessor(const SAnimation* animation, const SAnimationDataBlock* data,
                     SAnimationKeySearchCache* cache = nullptr)
      : Animation(animation), Data(data), Cache(cache), Checked(nullptr) {}
  // The same accessor carrying its animation's checked keys (of getCheckedKeys).
  SAnimationAccessor(const SAnimationAccessor& accessor, const SAnimationCheckedKeys& checked)
      : Animation(accessor.Animation), Data(accessor.Data), Cache(accessor.Cache), Checked(&checked) {}

  const SAnimation* getAnimation() const { return Animation; }
  const SAnimationDataBlock* getData() const { return Data; }
  // What the data block's check found of the animation; null when it may not be evaluated.
  __attribute__((always_inline)) const SAnimationCheckedKeys* getCheckedKeys() const {
    return Data && Animation && Animation->Track ? Data->getCheckedKeys(Animation->Index) : nullptr;
  }
  // True when the data block holds everything the animation's track reads.
  __attribute__((always_inline)) bool isEvaluable() const { return getCheckedKeys() != nullptr; }

  const char* getTarget() const { return Animation->Channels[0].Target; }
  int32_t getType(int i) const { return Animation->Channels[i].Type; }
  const SChannel& getChannel(int i) const { return Animation->Channels[i]; }
  int32_t getChannelsCount() const { return Animation->ChannelCount; }
  uint32_t getTimeInternalType(int i) const { return Animation->Samplers[i].TimeType; }
  uint32_t getInterpolationType(int i) const { return Animation->Samplers[i].Interpolation; }
  SAnimationSource getKeyTime(int i) const { return source(Animation->Samplers[i].TimeSource); }
  // Time of key k of sampler i in ms (0 for an unknown storage kind).
  int32_t getKeyTime(int i, int k) const;
  int32_t getStart(int i) const { return getKeyTime(i, 0); }
  int32_t getEnd(int i) const { return getKeyTime(i, getKeyTime(i).Count - 1); }
  int32_t getLength(int i) const { return getEnd(i) - getStart(i); }
  SAnimationSource getOutput(int i) const { return source(Animation->Samplers[i].ValueSource); }
  // The elements of sampler 0's key values.
  __attribute__((always_inline)) const void* getKeyValues() const {
    return Checked ? Checked->Values : getOutput(0).Elements;
  }
  bool hasDefaultValue() const { return Animation->DefaultValue != nullptr; }
  const void* getDefaultValue() const { return Animation->DefaultValue ? Animation->DefaultValue->Value : nullptr; }
  const float* getOffsets() const { return Animation->Quantisation ? Animation->Quantisation->Offsets : nullptr; }
  const float* getScales() const { return Animation->Quantisation ? Animation->Quantisation->Scales : nullptr; }
  uint32_t getOffsetScaleType() const { return Animation->Quantisation ? Animation->Quantisation->Type : 2u; }
  const IAnimationTrackEx* getAnimator() const { return Animation->Track; }

  // Key searches: true when t lies strictly between key and key + 1 and the sampler
  // interpolates. Without a hint: binary search; with one: the windows after the hint.
  bool findKeyFrameNo(int i, int t, int& key) const { return searchSampler(i, t, key, nullptr, nullptr); }
  __attribute__((always_inline)) bool findKeyFrameNo(int i, int t, int& key, float& fraction) const {
    return searchSampler(i, t, key, &fraction, nullptr);
  }
  bool findKeyFrameNo(int i, int t, int& key, int hint) const { return searchSampler(i, t, key, nullptr, &hint); }
  __attribute__((always_inline)) bool findKeyFrameNo(int i, int t, int& key, float& fraction, int hint) const {
    return searchSampler(i, t, key, &fraction, &hint);
  }
  // The same over an explicit key-time source (sampler i's interpolation still applies).
  bool findKeyFrameNo(const SAnimationSource& times, int i, int t, int& key) const {
    return search(times, i, t, key, nullptr, nullptr);
  }
  bool findKeyFrameNo(const SAnimationSource& times, int i, int t, int& key, float& fraction) const {
    return search(times, i, t, key, &fraction, nullptr);
  }
  bool findKeyFrameNo(const SAnimationSource& times, int i, int t, int& key, int hint) const {
    return search(times, i, t, key, nullptr, &hint);
  }
  bool findKeyFrameNo(const SAnimationSource& times, int i, int t, int& key, float& fraction, int hint) const {
    return search(times, i, t, key, &fraction, &hint);
  }

  // The raw searches per storage kind (Element, ticks per second): the between-keys result
  // without the interpolation test.
  template <typename Element, int Ticks>
  static bool findKeyFrameNo(const Element* keys, int count, int t, int& key);
  template <typename Element, int Ticks>
  static bool findKeyFrameNo(const Element* keys, int count, int t, int& key, int hint);

  // Value operations, through the animation's track.
  void getValue(int t, void* out, int& hint, bool interpolate) const;
  void getValue(int baseTime, int t, void* out, int& hint, bool interpolate) const;
  void applyValue(int t, void* target, animation_track::CApplicatorInfo* info, int& hint, bool interpolate) const;
  void applyValue(int baseTime, int t, void* target, animation_track::CApplicatorInfo* info, int& hint,
                  bool interpolate) const;
  void applyValue(int t, void* target, int& hint, bool interpolate) const {
    applyValue(t, target, nullptr, hint, interpolate);
  }
  void applyValue(int baseTime, int t, void* target, int& hint, bool interpolate) const {
    applyValue(baseTime, t, target, nullptr, hint, interpolate);
  }

 private:
  SAnimationSource source(int32_t index) const {
    SAnimationSource s;
    s.Count = Data->getCount(index);
    s.Elements = Data->getElements(index);
    return s;
  }
  // The search over sampler i's key times: sampler 0's as the check found them when the
  // accessor carries them.
  __attribute__((always_inline)) bool searchSampler(int i, int t, int& key, float* fraction, const int* hint) const {
    if (!Checked || i != 0) return search(getKeyTime(i), i, t, key, fraction, hint);
    const SAnimationSource times = {Checked->Count, Checked->Times};
    if (!Cache || !Cache->Enabled)
      return searchUncached(times, Checked->TimeType, Checked->Interpolates, t, key, fraction, hint);
    return searchCachedCopies(times, 0, t, key, fraction, hint);
  }
  // The whole search: raw result, interpolation test, fraction; the cache in front when
  // there is one.
  __attribute__((always_inline)) bool search(const SAnimationSource& times, int i, int t, int& key, float* fraction, const int* hint) const {
    if (!Cache || !Cache->Enabled)
      return searchUncached(times, getTimeInternalType(i), getInterpolationType(i) != 0, t, key, fraction, hint);
    return searchCachedCopies(times, i, t, key, fraction, hint);
  }
  // The cached search over copies of the caller's key, fraction and hint: the call takes
  // their addresses, and the uncached path's values then stay in registers instead of
  // going through the stack (a store and reload on every evaluation's fraction).
  __attribute__((always_inline)) bool searchCachedCopies(const SAnimationSource& times, int i, int t, int& key,
                                                         float* fraction, const int* hint) const {
    const SAnimationSource timesCopy = times;
    int keyCopy = key;
    float fractionCopy = fraction ? *fraction : 0.0f;
    const int hintCopy = hint ? *hint : 0;
    const bool between =
        searchCached(Animation, Cache, timesCopy, i, t, keyCopy, fraction ? &fractionCopy : nullptr,
                     hint ? &hintCopy : nullptr);
    key = keyCopy;
    if (fraction) *fraction = fractionCopy;
    return between;
  }
  // The animation and the cache are passed, not the accessor, so that an accessor copied
  // for one evaluation is never taken to memory for this rarer path.
  static bool searchCached(const SAnimation* animation, SAnimationKeySearchCache* cache, const SAnimationSource& times,
                           int i, int t, int& key, float* fraction, const int* hint);
  static bool searchUncached(const SAnimationSource& times, uint32_t kind, bool interpolates, int t, int& key,
                             float* fraction, const int* hint);

  const SAnimation* Animation;
  const SAnimationDataBlock* Data;
  SAnimationKeySearchCache* Cache;
  const SAnimationCheckedKeys* Checked;
};

__attribute__((always_inline)) inline bool SAnimationAccessor::searchUncached(const SAnimationSource& times, uint32_t kind,
                                                                              bool interpolates, int t, int& key,
                                                                              float* fraction, const int* hint) {
  switch (kind) {
    case 1:
      return key_search::searchKind<unsigned char, 30>(times.Elements, times.Count, interpolates, t, key, fraction,
                                                       hint);
    case 3:
      return key_search::searchKind<unsigned short, 30>(times.Elements, times.Count, interpolates, t, key, fraction,
                                                        hint);
    case 4:
      return key_search::searchKind<int, 1000>(times.Elements, times.Count, interpolates, t, key, fraction, hint);
    default:
      return false;
  }
}

}  // namespace collada
}  // namespace strova
