// An animation held in memory (records and one checked data block) for accessor and
// track tests, and helpers to evaluate tracks over it.
#pragma once

#include <memory>
#include <vector>

#include "collada/animation/CColladaAnimationTrack.h"
#include "collada/database/CColladaDatabase.h"
#include "collada/animation/SColladaAnimationAccessor.h"
#include "support/AnimationWriter.h"

namespace strova {
namespace collada {
namespace test {

// Add channels and set the default value and quantisation first, then call finish, then take
// accessors. After finish, Anim points into this object's own vectors and members, so adding a
// channel or moving the object would leave it with stale pointers.
class MemoryAnimation {
 public:
  // One channel of the given type reading time source 0 and value source 1.
  explicit MemoryAnimation(int32_t type = 1, uint32_t timeType = 4, uint32_t interpolation = 1) {
    addChannel(type, timeType, 0, 1, interpolation);
  }
  // Samplers and Channels grow together, so channel i is read through sampler i. The sources are
  // indexes into the data block given to finish.
  MemoryAnimation& addChannel(int32_t type, uint32_t timeType, int32_t timeSource, int32_t valueSource,
                              uint32_t interpolation = 1) {
    SAnimationSampler s;
    s.Interpolation = interpolation;
    s.TimeType = timeType;
    s.TimeSource = timeSource;
    s.ValueSource = valueSource;
    s.ValueType = 6;
    s.ComponentCount = 1;
    Samplers.push_back(s);
    SChannel c;
    c.Target = "target";
    c.Type = type;
    Channels.push_back(c);
    return *this;
  }
  // ComponentCount counts floats here; finish turns them into bytes.
  MemoryAnimation& setDefault(const std::vector<float>& value, uint32_t mask = 0) {
    DefaultFloats = value;
    Default.Mask = mask;
    Default.ComponentCount = static_cast<int32_t>(value.size());
    HasDefault = true;
    return *this;
  }
  // Here each byte is one component. Use either this or setDefault: floats left in DefaultFloats
  // overwrite these bytes in finish.
  MemoryAnimation& setDefaultBytes(const std::vector<unsigned char>& value, uint32_t mask = 0) {
    DefaultRaw = value;
    Default.Mask = mask;
    Default.ComponentCount = static_cast<int32_t>(value.size());
    HasDefault = true;
    return *this;
  }
  MemoryAnimation& setQuantisation(uint32_t type, const std::vector<float>& scales, const std::vector<float>& offsets) {
    ScaleValues = scales;
    OffsetValues = offsets;
    Quantisation.Type = type;
    HasQuantisation = true;
    return *this;
  }
  // Finishes the records (the track chosen by the database unless given) and checks the
  // data block; true when the animation can be evaluated.
  bool finish(const kestrtest::AnimationDataBlock& block, const IAnimationTrackEx* track = nullptr) {
    Bytes = block.build();
    // The addresses are taken here and not in addChannel, because push_back may move the vectors'
    // storage.
    Anim.Samplers = Samplers.data();
    Anim.Channels = Channels.data();
    Anim.ChannelCount = static_cast<int32_t>(Channels.size());
    Anim.Id = "memory";
    if (HasDefault) {
      if (!DefaultFloats.empty()) {
        // Three floats give 12 value bytes, while ComponentCount stays 3.
        DefaultRaw.resize(4 * DefaultFloats.size());
        std::memcpy(DefaultRaw.data(), DefaultFloats.data(), DefaultRaw.size());
      }
      Default.Value = DefaultRaw.data();
      Default.ValueBytes = static_cast<uint32_t>(DefaultRaw.size());
      Anim.DefaultValue = &Default;
    }
    if (HasQuantisation) {
      Quantisation.Scales = ScaleValues.data();
      Quantisation.Offsets = OffsetValues.data();
      // The shorter list sets the count, so 3 scales with 2 offsets give 2 and neither array is
      // read past its end.
      Quantisation.Count = static_cast<uint32_t>(std::min(ScaleValues.size(), OffsetValues.size()));
      Anim.Quantisation = &Quantisation;
    }
    // The database chooses by looking at Anim, so the samplers, channels, default value and
    // quantisation must be in place by now.
    Anim.Track = track ? track : CColladaDatabase::getAnimationTrackEx(&Anim);
    // The cast is unchecked, so a track passed in must be a CAnimationTrackEx. With no track the
    // layout keeps its initial value.
    if (Anim.Track) Anim.Layout = static_cast<const CAnimationTrackEx*>(Anim.Track)->getKeyLayout();
    Data.reset(new SAnimationDataBlock(Bytes.data(), static_cast<uint32_t>(Bytes.size()), nullptr));
    // The animation is checked only when the block's sources have passed.
    return Data->checkSources() && Data->checkAnimation(Anim);
  }
  // The accessor is given the addresses of Anim and the data block, so keep this object alive
  // while using it. Before finish the block pointer is null.
  SAnimationAccessor accessor(SAnimationKeySearchCache* cache = nullptr) const {
    return SAnimationAccessor(&Anim, Data.get(), cache);
  }
  const CAnimationTrackEx* track() const { return static_cast<const CAnimationTrackEx*>(Anim.Track); }

  std::vector<SAnimationSampler> Samplers;
  std::vector<SChannel> Channels;
  SAnimationDefaultValue Default;
  std::vector<float> DefaultFloats;
  std::vector<unsigned char> DefaultRaw;
  bool HasDefault = false;
  SAnimationQuantisation Quantisation;
  std::vector<float> ScaleValues, OffsetValues;
  bool HasQuantisation = false;
  std::vector<unsigned char> Bytes;
  std::unique_ptr<SAnimationDataBlock> Data;
  SAnimation Anim;
};

}  // namespace test
}  // namespace collada
}  // namespace strova
