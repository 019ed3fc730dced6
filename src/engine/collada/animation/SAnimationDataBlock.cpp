/*
 * Checks an animation data block before its keys are used, so that evaluation can read them
 * without further tests. checkSources validates the table of sources and must succeed first;
 * checkAnimation then tests one animation against it and stores the key pointers in Checked under
 * the animation's index. Running checkSources again discards those results.
 */
#include "collada/database/SAnimation.h"

#include "collada/animation/CColladaAnimationTrack.h"
#include "core/SAllocator.h"

namespace strova {
namespace collada {

SAnimationDataBlock::~SAnimationDataBlock() { StrovaFree(Owned); }

bool SAnimationDataBlock::checkSources() {
  Checked.clear();
  SourceCount = 0;
  if (Size < 4) return false;
  int32_t count;
  std::memcpy(&count, Bytes, 4);
  // Each source takes 8 bytes after the 4-byte count, so 2 sources need 20 bytes. The 64-bit
  // product cannot wrap.
  if (count < 0 || 4 + 8ull * static_cast<uint32_t>(count) > Size) return false;
  for (int32_t i = 0; i < count; ++i) {
    int32_t elements, offset;
    std::memcpy(&elements, Bytes + 4 + 8 * i, 4);
    std::memcpy(&offset, Bytes + 8 + 8 * i, 4);
    // The elements start inside the block, after the source's own offset field.
    const int64_t start = 8 + 8 * static_cast<int64_t>(i) + offset;
    // The offset counts from its own field: source 0 with offset 12 starts at 8 + 12 = 20. A start
    // equal to Size passes, which suits an empty source.
    if (elements < 0 || start < 0 || start > static_cast<int64_t>(Size)) return false;
  }
  // Set only once all sources have passed; after a failure it stays 0 and sourceHolds refuses
  // every index.
  SourceCount = count;
  return true;
}

bool SAnimationDataBlock::sourceHolds(int32_t source, uint64_t elements, uint32_t elementSize) const {
  if (source < 0 || source >= SourceCount) return false;
  if (static_cast<uint64_t>(getCount(source)) < elements) return false;
  const uint64_t start = static_cast<uint64_t>(getElements(source) - Bytes);
  // Widened to 64 bits, so a large count cannot wrap: 10 elements of 4 bytes from 20 need a Size
  // of at least 60.
  return start + elements * elementSize <= Size;
}

bool SAnimationDataBlock::checkAnimation(const SAnimation& a) {
  if (a.Index < 0) return false;
  if (Checked.size() <= static_cast<size_t>(a.Index)) Checked.resize(static_cast<size_t>(a.Index) + 1);
  bool ok = a.Track && a.ChannelCount > 0;
  const SAnimationKeyLayout& l = a.Layout;
  if (ok && l.DefaultBytes) ok = a.DefaultValue && a.DefaultValue->Value && a.DefaultValue->ValueBytes >= l.DefaultBytes;
  if (ok && l.Scales) ok = a.Quantisation && a.Quantisation->Count >= l.Scales;
  // Unless the layout uses all channels, only the first sampler is checked.
  const int32_t samplers = l.AllChannels ? a.ChannelCount : 1;
  for (int32_t i = 0; ok && i < samplers; ++i) {
    const SAnimationSampler& s = a.Samplers[i];
    uint32_t timeSize = 0;
    switch (s.TimeType) {
      case 1: timeSize = 1; break;
      case 3: timeSize = 2; break;
      case 4: timeSize = 4; break;
      default: ok = false; continue;
    }
    if (s.TimeSource < 0 || s.TimeSource >= SourceCount) {
      ok = false;
      break;
    }
    const int32_t keys = getCount(s.TimeSource);
    // At least one key is required. With 5 keys and 3 elements per key, the value source must hold
    // 15 elements.
    ok = keys >= 1 && sourceHolds(s.TimeSource, static_cast<uint64_t>(keys), timeSize) &&
         sourceHolds(s.ValueSource, static_cast<uint64_t>(keys) * l.ElementsPerKey, l.ElementSize);
  }
  SAnimationCheckedKeys& keys = Checked[static_cast<size_t>(a.Index)];
  // Reset first, so an animation that fails leaves an unusable entry rather than stale pointers.
  keys = SAnimationCheckedKeys();
  if (ok) {
    const SAnimationSampler& first = a.Samplers[0];
    // These point into the block's bytes and are valid only as long as those stay in place.
    keys.Times = getElements(first.TimeSource);
    keys.Values = getElements(first.ValueSource);
    keys.Count = getCount(first.TimeSource);
    keys.TimeType = static_cast<uint8_t>(first.TimeType);
    keys.Interpolates = first.Interpolation != 0;
    keys.Usable = true;
  }
  return ok;
}

}  // namespace collada
}  // namespace strova
