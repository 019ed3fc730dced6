// Writes the animation side of binary scene files for tests, fuzz seeds and sample data:
// animation records with their samplers, channels, default values and quantisation, the
// clip library and default clip, animation segments (inside the file or in its on-demand
// region) and the animation data blocks they hold.
//
//   AnimationDataBlock block;
//   int times = block.addU8({0, 3, 6});                 // frames
//   int values = block.addFloats({1, 2, 3});
//   AnimationSpec a("spin", "node", 9);                // channel type 9
//   a.sampler(4, times, values).setDefault(0, 3, {0, 0, 1});
//   AnimationAssetWriter asset;                        // over a BdaeWriter
//   asset.addAnimation(a).addSegment(0, 1000, block.build(), false);
//   std::vector<unsigned char> bytes = asset.build();
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "BdaeWriter.h"

namespace kestrtest {

// A data block: a source count, then per source an element count and the offset of its
// elements from the offset field itself, then the elements (4-byte aligned).
class AnimationDataBlock {
 public:
  int addSource(int32_t count, const std::vector<unsigned char>& elements);
  int addU8(const std::vector<uint8_t>& v);
  int addU16(const std::vector<uint16_t>& v);
  int addS32(const std::vector<int32_t>& v);
  int addFloats(const std::vector<float>& v);
  int addS16(const std::vector<int16_t>& v);
  int addS8(const std::vector<int8_t>& v);
  std::vector<unsigned char> build() const;

 private:
  std::vector<int32_t> m_counts;
  std::vector<std::vector<unsigned char>> m_elements;
};

struct AnimationSpec {
  struct Channel {
    std::string Target;
    int32_t Type = 0;
    uint32_t Index = 0;
    std::string Parameter;  // material channels: the parameter's name (the sub-target)
    uint32_t Interpolation = 1;
    uint32_t TimeType = 4;
    int32_t TimeSource = 0;
    int32_t ValueType = 6;
    int32_t ComponentCount = 1;
    int32_t ValueSource = 1;
  };
  AnimationSpec(const std::string& id, const std::string& target, int32_t type) : Id(id) {
    Channel c;
    c.Target = target;
    c.Type = type;
    Channels.push_back(c);
  }
  // The last channel's sampler.
  AnimationSpec& sampler(uint32_t timeType, int32_t timeSource, int32_t valueSource, uint32_t interpolation = 1) {
    Channels.back().TimeType = timeType;
    Channels.back().TimeSource = timeSource;
    Channels.back().ValueSource = valueSource;
    Channels.back().Interpolation = interpolation;
    return *this;
  }
  AnimationSpec& values(int32_t valueType, int32_t componentCount) {
    Channels.back().ValueType = valueType;
    Channels.back().ComponentCount = componentCount;
    return *this;
  }
  AnimationSpec& addChannel(int32_t type) {
    Channel c = Channels.back();
    c.Type = type;
    Channels.push_back(c);
    return *this;
  }
  AnimationSpec& setDefault(uint32_t mask, int32_t count, const std::vector<float>& value);
  AnimationSpec& setDefaultBytes(uint32_t mask, int32_t count, const std::vector<unsigned char>& value);
  AnimationSpec& setQuantisation(uint32_t type, const std::vector<float>& scales, const std::vector<float>& offsets) {
    HasQuantisation = true;
    QuantisationType = type;
    Scales = scales;
    Offsets = offsets;
    return *this;
  }

  std::string Id;
  std::vector<Channel> Channels;
  bool HasDefault = false;
  bool DefaultWithoutValue = false;
  uint32_t Mask = 0;
  int32_t DefaultCount = 0;
  std::vector<unsigned char> DefaultBytes;
  bool HasQuantisation = false;
  uint32_t QuantisationType = 2;
  std::vector<float> Scales, Offsets;
};

class AnimationAssetWriter {
 public:
  AnimationAssetWriter();
  BdaeWriter& writer() { return m_w; }

  AnimationAssetWriter& addAnimation(const AnimationSpec& spec) {
    m_animations.push_back(spec);
    return *this;
  }
  AnimationAssetWriter& addClip(const std::string& name, int32_t start, int32_t end) {
    m_clips.push_back(Clip{name, start, end});
    return *this;
  }
  AnimationAssetWriter& setDefaultClip(const std::string& name, int32_t start, int32_t end) {
    m_defaultClip = Clip{name, start, end};
    return *this;
  }
  AnimationAssetWriter& setSharedKeyTimes(bool shared) {
    m_shared = shared;
    return *this;
  }
  // A segment [start, end) holding a data block, in the records or in the on-demand region.
  AnimationAssetWriter& addSegment(int32_t start, int32_t end, const std::vector<unsigned char>& data, bool onDemand);
  // A streamed segment whose record names any file position and size.
  AnimationAssetWriter& addRawSegment(int32_t start, int32_t end, int32_t fileOffset, int32_t size);

  std::vector<unsigned char> build();

 private:
  struct Clip {
    std::string Name;
    int32_t Start, End;
  };
  struct Segment {
    int32_t Start, End;
    std::vector<unsigned char> Data;
    bool OnDemand;
    bool Raw;
    int32_t FileOffset, Size;
  };
  BdaeWriter m_w;
  std::vector<AnimationSpec> m_animations;
  std::vector<Clip> m_clips;
  Clip m_defaultClip{"default", 0, 0};
  bool m_shared = false;
  std::vector<Segment> m_segments;
};

}  // namespace kestrtest
