// The animation side of a loaded scene file, decoded once by post-load: every animation
// with its samplers, channels, default value and quantisation (and the track chosen for
// it), the clip library and default clip, the segment list with each segment's data
// holder, and the flag that all animations share their key times.
//
//   CAnimationLibrary* lib = CAnimationLibrary::of(file);     // null before post-load
//   const SAnimation* a = lib->getAnimation(0);
//   SAnimationSegment* s = lib->getSegment(1500);             // the segment of 1.5 s
//
// Every reference is checked against the file while decoding: an animation whose records
// leave the file keeps no channels and no track (logged once). The library lives in the
// file's side table and goes with the file; the streaming manager's cache entries of the
// file go with it.
#pragma once

#include <cstdint>
#include <vector>

#include "IReferenceCounted.h"
#include "collada/file/ResRecord.h"
#include "collada/database/SAnimation.h"
#include "core/SAllocator.h"
#include "core/SSharedString.h"

namespace strova {
namespace collada {

class CResFile;

class CAnimationLibrary : public IReferenceCounted {
 public:
  // Decodes the file's animation records and stores the library in the file's side table
  // (and each animation's track in its track field); the library made.
  static CAnimationLibrary* build(CResFile* file);
  static CAnimationLibrary* of(CResFile* file);

  ~CAnimationLibrary() override;

  int32_t getAnimationCount() const { return static_cast<int32_t>(Animations.size()); }
  const SAnimation* getAnimation(int32_t i) const {
    return i >= 0 && i < getAnimationCount() ? &Animations[static_cast<size_t>(i)] : nullptr;
  }
  const SLibraryAnimationClips& getClipLibrary() const { return ClipLibrary; }
  const SAnimationClip* getAnimationClip(int32_t i) const {
    return i >= 0 && i < ClipLibrary.Count ? &Clips[static_cast<size_t>(i)] : nullptr;
  }
  const SAnimationClip* getDefaultClip() const { return &DefaultClip; }
  bool getSharedKeyTimes() const { return SharedKeyTimes; }
  int32_t getSegmentCount() const { return static_cast<int32_t>(Segments.size()); }
  SAnimationSegment* getSegmentAt(int32_t i) { return &Segments[static_cast<size_t>(i)]; }
  // The first segment with start <= time < end, else the last; null without segments.
  SAnimationSegment* getSegment(int32_t time);
  // The full path the file was read from, for streaming (null when the file keeps none).
  const char* getFileName() const { return FileName.empty() ? nullptr : FileName.c_str(); }
  const core::stringc& getName() const { return Name; }

 private:
  CAnimationLibrary() : IReferenceCounted(0), SharedKeyTimes(false) {}
  bool decodeAnimation(const res::Record& record, int32_t index, SAnimation& out);

  std::vector<SAnimation, core::SAllocator<SAnimation>> Animations;
  std::vector<SAnimationSampler, core::SAllocator<SAnimationSampler>> Samplers;
  std::vector<SChannel, core::SAllocator<SChannel>> Channels;
  std::vector<SAnimationDefaultValue, core::SAllocator<SAnimationDefaultValue>> Defaults;
  std::vector<SAnimationQuantisation, core::SAllocator<SAnimationQuantisation>> Quantisations;
  std::vector<SAnimationClip, core::SAllocator<SAnimationClip>> Clips;
  SLibraryAnimationClips ClipLibrary;
  SAnimationClip DefaultClip;
  std::vector<SAnimationSegment, core::SAllocator<SAnimationSegment>> Segments;
  bool SharedKeyTimes;
  core::stringc FileName;
  core::stringc Name;
};

}  // namespace collada
}  // namespace strova
