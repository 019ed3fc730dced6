/*
 * Turns animation descriptions into bytes in two layers. AnimationDataBlock packs typed arrays
 * into one block and hands out their indices; AnimationAssetWriter collects animations, clips and
 * segments and writes them as records through the BdaeWriter it holds. The add calls only store
 * their arguments, and the layout happens in build. That build appends its records to the shared
 * BdaeWriter, so it is meant to run once, after everything has been added.
 */
#include "AnimationWriter.h"

#include <cstring>

namespace kestrtest {

namespace {

// Copies the elements as they lie in memory. The empty case is skipped because data() may then be
// null, which memcpy does not allow even for zero bytes.
template <typename T>
std::vector<unsigned char> bytesOf(const std::vector<T>& v) {
  std::vector<unsigned char> out(v.size() * sizeof(T));
  if (!v.empty()) std::memcpy(out.data(), v.data(), out.size());
  return out;
}

// Writes the low byte first on any host. It overwrites and does not grow the vector, so the four
// bytes at the position must exist already.
void put32(std::vector<unsigned char>& out, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) out[at + i] = static_cast<unsigned char>(v >> (8 * i));
}

}  // namespace

// The count is in elements, not bytes: three u16 values store a count of 3 and six bytes. The
// element type is not kept, so a sampler has to state it.
int AnimationDataBlock::addSource(int32_t count, const std::vector<unsigned char>& elements) {
  m_counts.push_back(count);
  m_elements.push_back(elements);
  return static_cast<int>(m_counts.size() - 1);
}
int AnimationDataBlock::addU8(const std::vector<uint8_t>& v) {
  return addSource(static_cast<int32_t>(v.size()), bytesOf(v));
}
int AnimationDataBlock::addU16(const std::vector<uint16_t>& v) {
  return addSource(static_cast<int32_t>(v.size()), bytesOf(v));
}
int AnimationDataBlock::addS32(const std::vector<int32_t>& v) {
  return addSource(static_cast<int32_t>(v.size()), bytesOf(v));
}
int AnimationDataBlock::addFloats(const std::vector<float>& v) {
  return addSource(static_cast<int32_t>(v.size()), bytesOf(v));
}
int AnimationDataBlock::addS16(const std::vector<int16_t>& v) {
  return addSource(static_cast<int32_t>(v.size()), bytesOf(v));
}
int AnimationDataBlock::addS8(const std::vector<int8_t>& v) {
  return addSource(static_cast<int32_t>(v.size()), bytesOf(v));
}

std::vector<unsigned char> AnimationDataBlock::build() const {
  const size_t n = m_counts.size();
  // The header is the number of sources followed by a count and an offset for each. It is reserved
  // whole so that elements can be appended while the fields are filled in.
  std::vector<unsigned char> out(4 + 8 * n, 0);
  put32(out, 0, static_cast<uint32_t>(n));
  for (size_t i = 0; i < n; ++i) {
    const size_t field = 8 + 8 * i;
    put32(out, 4 + 8 * i, static_cast<uint32_t>(m_counts[i]));
    // The offset is relative to its own field and must be taken before the elements are appended,
    // while out.size() is still their start. With two sources the header is 20 bytes, so the first
    // has its field at 8 and an offset of 12.
    put32(out, field, static_cast<uint32_t>(out.size() - field));
    out.insert(out.end(), m_elements[i].begin(), m_elements[i].end());
    while (out.size() % 4) out.push_back(0);
  }
  return out;
}

AnimationSpec& AnimationSpec::setDefault(uint32_t mask, int32_t count, const std::vector<float>& value) {
  return setDefaultBytes(mask, count, bytesOf(value));
}

// The padding to four bytes leaves the count alone: three bytes with a count of 3 are stored as
// four bytes, still with a count of 3.
AnimationSpec& AnimationSpec::setDefaultBytes(uint32_t mask, int32_t count, const std::vector<unsigned char>& value) {
  HasDefault = true;
  Mask = mask;
  DefaultCount = count;
  DefaultBytes = value;
  while (DefaultBytes.size() % 4) DefaultBytes.push_back(0);
  return *this;
}

AnimationAssetWriter::AnimationAssetWriter() { m_w.setVersion("0,0,0,779"); }

AnimationAssetWriter& AnimationAssetWriter::addSegment(int32_t start, int32_t end,
                                                       const std::vector<unsigned char>& data, bool onDemand) {
  m_segments.push_back(Segment{start, end, data, onDemand, false, 0, 0});
  return *this;
}

// Stores an entry whose file offset and size are written exactly as given, with no data behind
// them, so a test can describe any range.
AnimationAssetWriter& AnimationAssetWriter::addRawSegment(int32_t start, int32_t end, int32_t fileOffset,
                                                          int32_t size) {
  m_segments.push_back(Segment{start, end, {}, true, true, fileOffset, size});
  return *this;
}

std::vector<unsigned char> AnimationAssetWriter::build() {
  typedef BdaeWriter::Ref Ref;
  BdaeWriter& w = m_w;
  const Ref root = w.root();
  w.u32(root, 0x14, m_shared ? 1 : 0);
  w.string(root, 0x18, m_defaultClip.Name.c_str());
  w.s32(root, 0x1c, m_defaultClip.Start);
  w.s32(root, 0x20, m_defaultClip.End);

  if (!m_animations.empty()) {
    const Ref list = w.addList(root, 0x24, static_cast<uint32_t>(m_animations.size()), bdae::AnimationSize);
    for (size_t i = 0; i < m_animations.size(); ++i) {
      const AnimationSpec& a = m_animations[i];
      // The stride of 32 must agree with bdae::AnimationSize, which sized the list.
      const Ref r = list.at(static_cast<uint32_t>(32 * i));
      w.string(r, 0x00, a.Id.c_str());
      const uint32_t n = static_cast<uint32_t>(a.Channels.size());
      // Samplers and channels are parallel arrays: sampler c feeds channel c, and the one count at
      // 0x0c covers both.
      const Ref samplers = w.addRecord(28 * n), channels = w.addRecord(16 * n);
      for (uint32_t c = 0; c < n; ++c) {
        const AnimationSpec::Channel& ch = a.Channels[c];
        const Ref s = samplers.at(28 * c), k = channels.at(16 * c);
        w.u32(s, 0x00, ch.Interpolation);
        w.u32(s, 0x04, ch.TimeType);
        w.s32(s, 0x0c, ch.TimeSource);
        w.s32(s, 0x10, ch.ValueType);
        w.s32(s, 0x14, ch.ComponentCount);
        w.s32(s, 0x18, ch.ValueSource);
        w.string(k, 0x04, ch.Target.c_str());
        w.s32(k, 0x08, ch.Type);
        // The field at 0x0c of a channel has two uses: a parameter name for types 104 to 109, a
        // plain index for the rest.
        if (ch.Type >= 104 && ch.Type <= 109)
          w.string(k, 0x0c, ch.Parameter.c_str());
        else
          w.u32(k, 0x0c, ch.Index);
      }
      w.pointer(r, 0x08, samplers);
      w.u32(r, 0x0c, n);
      w.pointer(r, 0x10, channels);
      if (a.HasDefault) {
        const Ref d = w.addRecord(12);
        w.u32(d, 0, a.Mask);
        w.s32(d, 4, a.DefaultCount);
        // The value pointer can be left unset on purpose, which gives a default record with a mask
        // and count but no value.
        if (!a.DefaultWithoutValue && !a.DefaultBytes.empty()) {
          const Ref v = w.addRecord(static_cast<uint32_t>(a.DefaultBytes.size()));
          for (size_t b = 0; b < a.DefaultBytes.size(); ++b) w.u8(v, static_cast<uint32_t>(b), a.DefaultBytes[b]);
          w.pointer(d, 8, v);
        }
        w.pointer(r, 0x18, d);
      }
      if (a.HasQuantisation) {
        const Ref q = w.addRecord(12);
        w.u32(q, 0, a.QuantisationType);
        // With no scales the record holds only its type, and any offsets are left out as well.
        if (!a.Scales.empty()) {
          const Ref s = w.addRecord(static_cast<uint32_t>(4 * a.Scales.size()));
          const Ref o = w.addRecord(static_cast<uint32_t>(4 * a.Offsets.size()));
          for (size_t c = 0; c < a.Scales.size(); ++c) w.f32(s, static_cast<uint32_t>(4 * c), a.Scales[c]);
          for (size_t c = 0; c < a.Offsets.size(); ++c) w.f32(o, static_cast<uint32_t>(4 * c), a.Offsets[c]);
          w.pointer(q, 4, s);
          w.pointer(q, 8, o);
        }
        w.pointer(r, 0x1c, q);
      }
    }
  }

  if (!m_clips.empty()) {
    const Ref clips = w.addList(root, 0x34, static_cast<uint32_t>(m_clips.size()), bdae::ClipSize);
    for (size_t i = 0; i < m_clips.size(); ++i) {
      const Ref c = clips.at(static_cast<uint32_t>(12 * i));
      w.string(c, 0, m_clips[i].Name.c_str());
      w.s32(c, 4, m_clips[i].Start);
      w.s32(c, 8, m_clips[i].End);
    }
  }

  std::vector<unsigned char> onDemand;
  std::vector<Ref> entries;
  std::vector<uint32_t> regionOffsets;
  if (!m_segments.empty()) {
    const Ref record = w.addRecord(8);
    const Ref list = w.addList(record, 0, static_cast<uint32_t>(m_segments.size()), 24);
    w.pointer(root, 0x30, record);
    for (size_t i = 0; i < m_segments.size(); ++i) {
      const Segment& s = m_segments[i];
      const Ref e = list.at(static_cast<uint32_t>(24 * i));
      entries.push_back(e);
      w.s32(e, 0, s.Start);
      w.s32(e, 4, s.End);
      // Noted for every segment, also those that add nothing, so that the indices match
      // m_segments. On-demand data of 100 bytes, an inline segment and more on-demand data give 0,
      // 100, 100.
      regionOffsets.push_back(static_cast<uint32_t>(onDemand.size()));
      // Tested first because raw segments are also marked on demand.
      if (s.Raw) {
        w.s32(e, 0x0c, s.FileOffset);
        w.s32(e, 0x10, s.Size);
      } else if (s.OnDemand) {
        w.s32(e, 0x10, static_cast<int32_t>(s.Data.size()));
        onDemand.insert(onDemand.end(), s.Data.begin(), s.Data.end());
      } else {
        const Ref data = w.addRecord(static_cast<uint32_t>(s.Data.size()));
        for (size_t b = 0; b < s.Data.size(); ++b) w.u8(data, static_cast<uint32_t>(b), s.Data[b]);
        w.pointer(e, 0x14, data);
      }
    }
  }
  // The file keeps its path (and streams) only with an on-demand region.
  if (onDemand.empty()) onDemand.assign(4, 0);
  w.setOnDemand(onDemand);
  // This first build only measures the file. The on-demand region is taken to be its tail, so a
  // file of 1000 bytes with a region of 140 has it at 860, and a segment at region offset 100
  // starts at 960.
  std::vector<unsigned char> bytes = w.build();
  const uint32_t region = static_cast<uint32_t>(bytes.size() - onDemand.size());
  for (size_t i = 0; i < m_segments.size(); ++i)
    if (m_segments[i].OnDemand && !m_segments[i].Raw) w.s32(entries[i], 0x0c, static_cast<int32_t>(region + regionOffsets[i]));
  // Builds again with the offsets filled in. They go into fields of entries that already exist, so
  // the size measured above still holds.
  return w.build();
}

}  // namespace kestrtest
