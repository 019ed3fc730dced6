// Sampling an asset's animation track over a particle's life, as the particle models do:
// the track's length in its own time units, a key hint from the normalised time, and the
// value written into a caller's variable that starts at a neutral value.
//
//   float scale = 0;
//   if (trackFits(track, sizeof(scale))) sampleOverLife(track, context.AnimationDatabase, age / life, scale);
#pragma once

#include <cstddef>

#include "collada/animation/IColladaAnimationTrack.h"
#include "collada/animation/SColladaAnimationAccessor.h"

namespace strova {
namespace ps {

// True when the track exists and its values fit in bytes: a track of another kind bound
// by name would otherwise write past the value it is sampled into.
inline bool trackFits(const void* track, size_t bytes) {
  const collada::SAnimation* animation = static_cast<const collada::SAnimation*>(track);
  return animation && animation->Track && static_cast<size_t>(animation->Track->getValueSize()) <= bytes;
}

// The key index where the search starts for a normalised time u: one key per 1/30 s of
// u read as seconds, truncated.
inline int trackKeyHint(float u) { return static_cast<int>((u * 1000.0f) / 33.333332f); }

// The track at normalised time u (0 at birth, 1 at the end of life), interpolated; out
// keeps its value when the data block cannot evaluate the track.
template <typename T>
void sampleOverLife(const void* track, const void* animationDatabase, float u, T& out) {
  const collada::SAnimationAccessor accessor(static_cast<const collada::SAnimation*>(track),
                                             static_cast<const collada::SAnimationDataBlock*>(animationDatabase));
  if (!accessor.isEvaluable()) return;
  const int length = accessor.getLength(0);
  int hint = trackKeyHint(u);
  accessor.getValue(static_cast<int>(u * static_cast<float>(length)), &out, hint, true);
}

}  // namespace ps
}  // namespace strova
