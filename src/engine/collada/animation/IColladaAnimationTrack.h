// An animation track: turns the stored keys of one channel kind into values and writes
// values to the channel's target. Tracks are stateless singletons shared by every
// animation of every asset; keys, time, target, applicator info and buffers come in as
// arguments, and value buffers are the caller's (getValueSize() bytes each; the blending
// forms take count values one after another).
//
//   const IAnimationTrackEx* track = accessor.getAnimator();
//   track->getKeyBasedValue(accessor, key, key + 1, 0.5f, value);   // halfway to the next key
//   track->applyValue(value, node, nullptr);                         // onto the target
//
// Key-based operations check nothing: key indexes must lie in the channel's keys (the
// time-based operations of CAnimationTrackEx only reach keys of a checked data block).
#pragma once

#include <cstdint>

#include "core/SAllocator.h"

namespace strova {
namespace collada {

class SAnimationAccessor;

namespace animation_track {

// What the animator binds beside a target; only material tracks read it. An animator
// keeps its own copy per bound track (clone).
class CApplicatorInfo {
 public:
  virtual ~CApplicatorInfo() {}
  // A new copy, owned by the caller.
  virtual CApplicatorInfo* clone() const = 0;
};

// A material parameter: its name (the channel's text, not owned) and the id the
// material's renderer gives that name (0xffff when the renderer has no such parameter).
class CMaterialApplicatorInfo : public CApplicatorInfo {
 public:
  CMaterialApplicatorInfo(const char* name, uint16_t id) : Name(name), ParameterId(id) {}
  CApplicatorInfo* clone() const override { return new CMaterialApplicatorInfo(Name, ParameterId); }
  const char* Name;
  uint16_t ParameterId;
};

}  // namespace animation_track

class IAnimationTrackEx {
 public:
  typedef animation_track::CApplicatorInfo CApplicatorInfo;

  virtual ~IAnimationTrackEx() {}

  virtual int getValueSize() const = 0;
  virtual void getIdentityValue(void* out) const = 0;
  virtual void getBlendedValue(void* values, float* weights, int count, void* out) const = 0;
  virtual void getAddedValue(void* values, float* weights, int count, void* out) const = 0;
  virtual void applyBlendedValue(void* values, float* weights, int count, void* target, CApplicatorInfo* info) const {
    (void)values, (void)weights, (void)count, (void)target, (void)info;
  }
  virtual void applyAddedValue(void* values, float* weights, int count, void* target, CApplicatorInfo* info) const {
    (void)values, (void)weights, (void)count, (void)target, (void)info;
  }
  virtual void getKeyBasedValue(const SAnimationAccessor& accessor, int key, int nextKey, float t,
                                void* out) const = 0;
  virtual void getKeyBasedValue(const SAnimationAccessor& accessor, int referenceKey, int key, int nextKey, float t,
                                void* out) const = 0;
  virtual void getKeyBasedValue(const SAnimationAccessor& accessor, int key, void* out) const = 0;
  virtual void getKeyBasedValue(const SAnimationAccessor& accessor, int referenceKey, int key, void* out) const = 0;

  // Weighted forms: nothing here, and no track fills them.
  virtual void getBlendedValue(void* values, float* weights, int count, void* out, float weight) const {
    (void)values, (void)weights, (void)count, (void)out, (void)weight;
  }
  virtual void getAddedValue(void* values, float* weights, int count, void* out, float weight) const {
    (void)values, (void)weights, (void)count, (void)out, (void)weight;
  }
  virtual void getKeyBasedValue(const SAnimationAccessor& accessor, int key, int nextKey, float t, void* out,
                                float weight) const {
    (void)accessor, (void)key, (void)nextKey, (void)t, (void)out, (void)weight;
  }
  virtual void getKeyBasedValue(const SAnimationAccessor& accessor, int key, void* out, float weight) const {
    (void)accessor, (void)key, (void)out, (void)weight;
  }

  // Key-based apply forms: here the value is computed straight into the target's memory.
  virtual void applyKeyBasedValue(const SAnimationAccessor& accessor, int key, int nextKey, float t, void* target,
                                  CApplicatorInfo* info) const {
    (void)info;
    getKeyBasedValue(accessor, key, nextKey, t, target);
  }
  virtual void applyKeyBasedValue(const SAnimationAccessor& accessor, int referenceKey, int key, int nextKey, float t,
                                  void* target) const {
    getKeyBasedValue(accessor, referenceKey, key, nextKey, t, target);
  }
  virtual void applyKeyBasedValue(const SAnimationAccessor& accessor, int key, void* target,
                                  CApplicatorInfo* info) const {
    (void)info;
    getKeyBasedValue(accessor, key, target);
  }
  virtual void applyKeyBasedValue(const SAnimationAccessor& accessor, int referenceKey, int key, void* target) const {
    getKeyBasedValue(accessor, referenceKey, key, target);
  }

  // Weighted apply forms: nothing here, and no track fills them.
  virtual void applyBlendedValue(void* values, float* weights, int count, void* target, CApplicatorInfo* info,
                                 float weight) const {
    (void)values, (void)weights, (void)count, (void)target, (void)info, (void)weight;
  }
  virtual void applyAddedValue(void* values, float* weights, int count, void* target, CApplicatorInfo* info,
                               float weight) const {
    (void)values, (void)weights, (void)count, (void)target, (void)info, (void)weight;
  }
  virtual void applyKeyBasedValue(const SAnimationAccessor& accessor, int key, int nextKey, float t, void* target,
                                  CApplicatorInfo* info, float weight) const {
    (void)accessor, (void)key, (void)nextKey, (void)t, (void)target, (void)info, (void)weight;
  }
  virtual void applyKeyBasedValue(const SAnimationAccessor& accessor, int key, void* target, CApplicatorInfo* info,
                                  float weight) const {
    (void)accessor, (void)key, (void)target, (void)info, (void)weight;
  }

  // Time-based forms (CAnimationTrackEx).
  virtual void getValue(const SAnimationAccessor& accessor, int time, void* out, bool interpolate) const = 0;
  virtual void applyValue(const SAnimationAccessor& accessor, int time, void* target, CApplicatorInfo* info,
                          bool interpolate) const {
    (void)accessor, (void)time, (void)target, (void)info, (void)interpolate;
  }
  virtual void getValue(const SAnimationAccessor& accessor, int time, void* out, int& keyHint,
                        bool interpolate) const = 0;
  virtual void applyValue(const SAnimationAccessor& accessor, int time, void* target, CApplicatorInfo* info,
                          int& keyHint, bool interpolate) const {
    (void)accessor, (void)time, (void)target, (void)info, (void)keyHint, (void)interpolate;
  }
  virtual void applyValue(void* value, void* target, CApplicatorInfo* info) const = 0;
};

}  // namespace collada
}  // namespace strova
