// The animation records of a loaded scene file as the animation code reads them.
//
// Post-load decodes every animation, clip and segment record of a file once into these
// structures (CAnimationLibrary), with every reference checked against the file and
// resolved to a pointer into the loaded image; the structures live as long as the file.
// Key times and key values are not here: they live in animation data blocks (segments,
// streamed or inside the file) and are read through SAnimationAccessor.
//
//   const SAnimation* a = db.getAnimationEx(0);
//   a->Channels[0].Type;                      // what the animation drives (1 position, ...)
//   a->Samplers[0].TimeSource;                // source index in the data block
#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

#include "core/SAllocator.h"

namespace strova {
namespace collada {

class IAnimationTrackEx;

// How one channel's keys are stored: time storage kind (1 u8 frames, 3 u16 frames, 4 s32
// ms), interpolation (0 steps), and the two sources of the data block.
struct SAnimationSampler {
  uint32_t Interpolation = 0;
  uint32_t TimeType = 0;
  int32_t TimeSource = 0;
  int32_t ValueType = 0;       // 1 unsigned bytes, 6 floats (material channels)
  int32_t ComponentCount = 0;  // values per key (material channels)
  int32_t ValueSource = 0;
};

struct SChannel {
  // The kinds a channel can drive (the full list is numbered 1 to 109).
  enum Type : int32_t {
    POSITION = 1,
    POSITION_X = 2,
    POSITION_Z = 4,
    ROTATION = 5,
    ROTATION_ANGLE = 9,
    SCALE = 10,
    SCALE_Z = 13,
    MORPH_WEIGHT = 14,
    LIGHT_COLOR = 16,
    VISIBILITY = 20,
    MATERIAL_PARAMETER = 104,
    TEXTURE_OFFSET_U = 105,
    TEXTURE_OFFSET_V = 106,
    TEXTURE_ROTATION = 107,
    TEXTURE_REPEAT_U = 108,
    TEXTURE_REPEAT_V = 109
  };
  const char* Parameter = nullptr;
  const char* Target = nullptr;  // id of the animated object
  int32_t Type = 0;
  uint32_t SubTarget = 0;               // the raw word: a morph target index in its low byte
  const char* SubTargetName = nullptr;  // the parameter's name, for material channels
};

// The value a channel's object has when the channel does not animate it, with the
// component mask and count of a material parameter.
struct SAnimationDefaultValue {
  uint32_t Mask = 0;
  int32_t ComponentCount = 0;
  const void* Value = nullptr;
  uint32_t ValueBytes = 0;  // how many bytes at Value the file holds
};

// Quantised keys: 0 8-bit, 1 16-bit, 2 floats; a component reads offset + q x scale.
struct SAnimationQuantisation {
  uint32_t Type = 2;
  const float* Scales = nullptr;
  const float* Offsets = nullptr;
  uint32_t Count = 0;  // components both arrays hold
};

// What a track reads of each key, so that a loaded data block can be checked once.
struct SAnimationKeyLayout {
  uint8_t ElementSize = 0;     // bytes per stored element
  uint8_t ElementsPerKey = 0;  // elements per key
  uint8_t DefaultBytes = 0;    // bytes of the default value read
  uint8_t Scales = 0;          // quantisation components read (0: keys are not quantised)
  bool AllChannels = false;    // every channel's sampler is read, not only channel 0's
};

struct SAnimation {
  const char* Id = nullptr;
  const SAnimationSampler* Samplers = nullptr;
  int32_t ChannelCount = 0;
  const SChannel* Channels = nullptr;
  const IAnimationTrackEx* Track = nullptr;
  const SAnimationDefaultValue* DefaultValue = nullptr;
  const SAnimationQuantisation* Quantisation = nullptr;
  // The animation's place in its file, and what its track reads.
  int32_t Index = 0;
  SAnimationKeyLayout Layout;
};

struct SAnimationClip {
  const char* Name = nullptr;
  int32_t Start = 0;
  int32_t End = 0;
};

struct SLibraryAnimationClips {
  int32_t Count = 0;
  const SAnimationClip* Clips = nullptr;
};

// What the check of an animation against a data block found, kept with the block so that
// an evaluation reads its first sampler's keys without looking them up again: the key
// times (count, storage kind, elements), whether the sampler interpolates, and the key
// values. Usable is false for an animation that did not pass (nothing else is set then).
struct SAnimationCheckedKeys {
  const void* Times = nullptr;
  const void* Values = nullptr;
  int32_t Count = 0;
  uint8_t TimeType = 0;
  bool Interpolates = false;
  bool Usable = false;
};

// One loaded animation data block: a source count N, then N sources of (element count,
// offset of the elements from the offset field itself). check() validates the table once;
// afterwards every source lies inside the bytes, and Checked says which animations of the
// file have all that their tracks read, and where their first sampler's keys are.
class SAnimationDataBlock {
 public:
  SAnimationDataBlock(const uint8_t* bytes, uint32_t size, uint8_t* owned)
      : Bytes(bytes), Size(size), Owned(owned), SourceCount(0) {}
  ~SAnimationDataBlock();
  SAnimationDataBlock(const SAnimationDataBlock&) = delete;
  SAnimationDataBlock& operator=(const SAnimationDataBlock&) = delete;

  // Checks the source table; false when a count or an offset leaves the bytes.
  bool checkSources();
  // Checks an animation against the sources (after checkSources) and records the result.
  bool checkAnimation(const SAnimation& animation);

  int32_t getSourceCount() const { return SourceCount; }
  int32_t getCount(int32_t source) const {
    int32_t n;
    std::memcpy(&n, Bytes + 4 + 8 * source, 4);
    return n;
  }
  const uint8_t* getElements(int32_t source) const {
    int32_t offset;
    std::memcpy(&offset, Bytes + 8 + 8 * source, 4);
    return Bytes + 8 + 8 * source + offset;
  }
  bool isUsable(int32_t animation) const { return getCheckedKeys(animation) != nullptr; }
  // The keys of an animation that passed its check against this block; null for any other.
  const SAnimationCheckedKeys* getCheckedKeys(int32_t animation) const {
    const uint32_t i = static_cast<uint32_t>(animation);  // a negative index is out of range
    return i < Checked.size() && Checked[i].Usable ? &Checked[i] : nullptr;
  }
  const uint8_t* getBytes() const { return Bytes; }
  uint32_t getSize() const { return Size; }

 private:
  bool sourceHolds(int32_t source, uint64_t elements, uint32_t elementSize) const;

  const uint8_t* Bytes;
  uint32_t Size;
  uint8_t* Owned;
  int32_t SourceCount;
  std::vector<SAnimationCheckedKeys, core::SAllocator<SAnimationCheckedKeys>> Checked;
};

// A segment's data holder: how many blocks and cache entries use the data, where its
// bytes lie in the file (size's low two bits are flags; bit 0: data inside the asset
// already checked) and the loaded data.
struct SAnimationSegmentData {
  int32_t UseCount = 0;
  int32_t FileOffset = 0;
  int32_t Size = 0;
  SAnimationDataBlock* Data = nullptr;
};

struct SAnimationSegment {
  int32_t Start = 0;
  int32_t End = 0;
  SAnimationSegmentData Holder;
  // Bytes inside the loaded asset (null when the segment is streamed from the file).
  const uint8_t* InAsset = nullptr;
  uint32_t InAssetSize = 0;
  bool Reported = false;  // a failed load was logged
};

}  // namespace collada
}  // namespace strova
