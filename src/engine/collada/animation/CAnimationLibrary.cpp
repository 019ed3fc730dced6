/*
 * Turns a scene file's animation records into one library object and parks it in a runtime slot of
 * the file's root, where of() finds it again. build() counts the channels of every usable
 * animation, reserves the shared sampler and channel arrays, then lets decodeAnimation() append to
 * them, so each animation can point at its own stretch. Clips and data segments follow, and the
 * slot is filled last. Default values, scales, offsets and in-file segment data stay pointers into
 * the file, so its bytes must outlive the library.
 */
#include "collada/animation/CAnimationLibrary.h"

#include <algorithm>

#include "collada/animation/CColladaAnimationStreamingManager.h"
#include "collada/animation/CColladaAnimationTrack.h"
#include "collada/database/CColladaDatabase.h"
#include "collada/file/CResFile.h"
#include "collada/file/SceneRecords.h"
#include "os/Printer.h"

namespace strova {
namespace collada {

namespace {

// Strides in bytes between consecutive records; the last sampler field read, at 0x18, ends exactly
// at 28.
const uint32_t SamplerSize = 28, ChannelSize = 16;
// Default values and quantisation hold at most five floats of a texture transform or four
// of a parameter; more is never read.
const uint32_t MaxDefaultBytes = 64, MaxScales = 16;

// The channel count of an animation record when its sampler and channel arrays lie in
// the file, else 0.
int32_t checkedChannelCount(const res::Record& a) {
  const int32_t count = a.s32(0x0c);
  if (count < 1) return 0;
  const res::Record samplers = a.ref(0x08), channels = a.ref(rec::animation::Channel);
  if (!samplers || !channels) return 0;
  // The product is taken in 64 bits because a damaged count could wrap in 32: 153391690 samplers
  // of 28 bytes would come out as 24 and pass.
  if (static_cast<uint64_t>(count) * SamplerSize > samplers.remaining() ||
      static_cast<uint64_t>(count) * ChannelSize > channels.remaining())
    return 0;
  return count;
}

}  // namespace

CAnimationLibrary* CAnimationLibrary::of(CResFile* file) {
  if (!file) return nullptr;
  const res::Record root = file->getRoot();
  res::SRuntimeField* field = root.runtime(rec::root::Animations, false);
  // In a damaged file another record may overlap the root's slot with another object.
  return field ? dynamic_cast<CAnimationLibrary*>(field->Object.get()) : nullptr;
}

// The file must not be null. The result is null only when the file has no root, and it is a
// borrowed pointer: the root's slot keeps the library alive.
CAnimationLibrary* CAnimationLibrary::build(CResFile* file) {
  const res::Record root = file->getRoot();
  if (!root) return nullptr;
  boost::intrusive_ptr<CAnimationLibrary> lib(new CAnimationLibrary());
  lib->Name = file->getName();
  if (res::SRuntimeField* path = root.runtime(rec::root::FilePath, false)) lib->FileName = path->Text;
  lib->SharedKeyTimes = root.u32(0x14) != 0;
  lib->DefaultClip.Name = root.string(0x18).c_str();
  lib->DefaultClip.Start = root.s32(0x1c);
  lib->DefaultClip.End = root.s32(0x20);

  const res::vector animations = root.list(rec::root::Animations, rec::AnimationSize);
  size_t channels = 0;
  // Uses the same check as decodeAnimation(), so the sum equals the number of entries appended
  // later. With 2, 0 and 3 channels, 5 are reserved and the third animation starts at index 2.
  for (int32_t i = 0; i < animations.size(); ++i) channels += static_cast<size_t>(checkedChannelCount(animations[i]));
  lib->Samplers.reserve(channels);
  lib->Channels.reserve(channels);
  // An animation adds at most one default value and one quantisation. The clamp keeps a negative
  // size from becoming a huge unsigned one.
  lib->Defaults.reserve(static_cast<size_t>(std::max(animations.size(), 0)));
  lib->Quantisations.reserve(static_cast<size_t>(std::max(animations.size(), 0)));
  // Sized once, because the track lookup receives the address of an element.
  lib->Animations.resize(static_cast<size_t>(std::max(animations.size(), 0)));
  for (int32_t i = 0; i < animations.size(); ++i) {
    SAnimation& a = lib->Animations[static_cast<size_t>(i)];
    // A record without samplers has nothing to play; one whose arrays leave the file is told.
    const bool described = animations[i].s32(0x0c) > 0 && animations[i].ref(0x08);
    // Decoding stands first in the condition so that it runs for every record, even one that is
    // not worth a warning.
    if (!lib->decodeAnimation(animations[i], i, a) && described)
      os::Printer::logf(ELOG_WARNING, "Scene file %s: animation %d does not fit the file; it is not played",
                        file->getName().c_str(), i);
    animations[i].runtime(rec::animation::Track, true)->Plain = a.Track;
  }

  const res::vector clips = root.list(rec::root::AnimationClips, rec::ClipSize);
  lib->Clips.resize(static_cast<size_t>(std::max(clips.size(), 0)));
  for (int32_t i = 0; i < clips.size(); ++i) {
    SAnimationClip& c = lib->Clips[static_cast<size_t>(i)];
    c.Name = clips[i].string(0).c_str();
    c.Start = clips[i].s32(4);
    c.End = clips[i].s32(8);
  }
  // The clip library borrows the storage of Clips, which must not be resized after this.
  lib->ClipLibrary.Count = static_cast<int32_t>(lib->Clips.size());
  lib->ClipLibrary.Clips = lib->Clips.empty() ? nullptr : lib->Clips.data();

  // Segments: data inside the file is held by the file itself (use count 1, offset and
  // size 0) and checked by its first block; the others are read from the file on demand.
  const res::Record segmentList = root.ref(rec::root::AnimationSegments);
  const res::vector segments = segmentList ? segmentList.list(0, rec::AnimationSegmentSize) : res::vector();
  lib->Segments.resize(static_cast<size_t>(std::max(segments.size(), 0)));
  for (int32_t i = 0; i < segments.size(); ++i) {
    const res::Record s = segments[i];
    SAnimationSegment& out = lib->Segments[static_cast<size_t>(i)];
    out.Start = s.s32(0);
    out.End = s.s32(4);
    const res::Record data = s.ref(0x14);
    if (data) {
      out.InAssetSize = data.remaining();
      out.InAsset = data.bytes(0, out.InAssetSize);
    }
    // Tests the pointer and not the record, so data that cannot be read in place falls back to the
    // offset and size.
    if (out.InAsset) {
      out.Holder.UseCount = 1;
      out.Holder.Data = new SAnimationDataBlock(out.InAsset, out.InAssetSize, nullptr);
    } else {
      out.Holder.FileOffset = s.s32(0x0c);
      out.Holder.Size = s.s32(0x10);
    }
  }

  root.runtime(rec::root::Animations, true)->Object = lib;
  return lib.get();
}

bool CAnimationLibrary::decodeAnimation(const res::Record& a, int32_t index, SAnimation& out) {
  out.Index = index;
  out.Id = a.string(rec::animation::Id).c_str();
  const int32_t count = checkedChannelCount(a);
  if (!count) return false;
  const res::Record samplers = a.ref(0x08), channels = a.ref(rec::animation::Channel);
  // Points at the end of the filled part, where the first push below will land. This holds only
  // while the pushes stay within the capacity build() reserved; a reallocation would leave earlier
  // animations dangling.
  out.Samplers = Samplers.data() + Samplers.size();
  out.Channels = Channels.data() + Channels.size();
  for (int32_t i = 0; i < count; ++i) {
    const res::Record s = samplers.at(SamplerSize * static_cast<uint32_t>(i));
    SAnimationSampler sampler;
    sampler.Interpolation = s.u32(0x00);
    sampler.TimeType = s.u32(0x04);
    sampler.TimeSource = s.s32(0x0c);
    sampler.ValueType = s.s32(0x10);
    sampler.ComponentCount = s.s32(0x14);
    sampler.ValueSource = s.s32(0x18);
    Samplers.push_back(sampler);
    const res::Record c = channels.at(ChannelSize * static_cast<uint32_t>(i));
    SChannel channel;
    channel.Parameter = c.string(rec::channel::Parameter).c_str();
    channel.Target = c.string(rec::channel::Target).c_str();
    channel.Type = c.s32(rec::channel::Type);
    channel.SubTarget = c.u32(rec::channel::Index);
    // For these types the word just read as a number is also read as a string reference, to name
    // the sub-target. The range test depends on the order of the enumerators.
    if (channel.Type >= SChannel::MATERIAL_PARAMETER && channel.Type <= SChannel::TEXTURE_REPEAT_V)
      channel.SubTargetName = c.string(rec::channel::Index).c_str();
    Channels.push_back(channel);
  }
  out.ChannelCount = count;
  if (const res::Record d = a.ref(rec::animation::Selection)) {
    SAnimationDefaultValue value;
    value.Mask = d.u32(0);
    value.ComponentCount = d.s32(4);
    if (const res::Record v = d.ref(8)) {
      value.ValueBytes = std::min(v.remaining(), MaxDefaultBytes);
      value.Value = v.bytes(0, value.ValueBytes);
      if (!value.Value) value.ValueBytes = 0;
    }
    Defaults.push_back(value);
    out.DefaultValue = &Defaults.back();
  }
  if (const res::Record q = a.ref(rec::animation::KeyFormat)) {
    SAnimationQuantisation quantisation;
    quantisation.Type = q.u32(0);
    const res::Record scales = q.ref(4), offsets = q.ref(8);
    if (scales && offsets) {
      // Bytes become floats, and the shorter array decides: 40 and 100 bytes give 10 entries, 200
      // and 100 give 25, cut to 16.
      quantisation.Count = std::min(std::min(scales.remaining(), offsets.remaining()) / 4, MaxScales);
      quantisation.Scales = reinterpret_cast<const float*>(scales.bytes(0, 4 * quantisation.Count));
      quantisation.Offsets = reinterpret_cast<const float*>(offsets.bytes(0, 4 * quantisation.Count));
      if (!quantisation.Scales || !quantisation.Offsets) quantisation.Count = 0;
    }
    Quantisations.push_back(quantisation);
    out.Quantisation = &Quantisations.back();
  }
  // Comes last because the lookup is handed the animation with its channels, default value and
  // quantisation filled in. Finding no track still counts as success, so build() logs nothing for
  // it.
  out.Track = CColladaDatabase::getAnimationTrackEx(&out);
  if (out.Track) out.Layout = static_cast<const CAnimationTrackEx*>(out.Track)->getKeyLayout();
  return true;
}

CAnimationLibrary::~CAnimationLibrary() {
  // The streaming manager lets go of this library before the data blocks are deleted below.
  if (CAnimationStreamingManager::Instance) CAnimationStreamingManager::Instance->release(this);
  for (SAnimationSegment& s : Segments) {
    delete s.Holder.Data;
    s.Holder.Data = nullptr;
  }
}

// With segments 0 to 1000 and 1000 to 2000, time 1000 gives the second. Times outside every
// segment, such as 2500 or -1, give the last one.
SAnimationSegment* CAnimationLibrary::getSegment(int32_t time) {
  for (SAnimationSegment& s : Segments)
    if (s.Start <= time && time < s.End) return &s;
  return Segments.empty() ? nullptr : &Segments.back();
}

}  // namespace collada
}  // namespace strova
