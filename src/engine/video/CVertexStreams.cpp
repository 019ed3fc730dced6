/*
 * Allocates vertex stream sets as single blocks and fills, searches, compares and copies their
 * streams. The allocate overloads lay out the attributes, then setupStreams or setStreams points
 * the streams at buffers, and copyStreams moves vertex data between sets that already have them.
 * Searches and pairwise walks rely on ascending attributes, so that order must survive every
 * change. The homogeneous flag is a cached answer that the set-up methods refresh, while the
 * client data flag is recomputed only by updateStates.
 */
#include "video/CVertexStreams.h"

#include <new>

#include "core/computeBoundingBox.h"
#include "memory/EMemoryHint.h"
#include "kestrbase/memory/CustomAlloc.h"

namespace strova {
namespace video {

namespace {

// getStreams finds the first stream at this + 1, with no padding, so the header's size must suit
// the stream's alignment.
static_assert(sizeof(CVertexStreams) % alignof(SVertexStream) == 0, "streams follow the header directly");

unsigned int bitCount(unsigned int mask) {
  unsigned int n = 0;
  // Each step clears the lowest set bit, so 0b1011 takes three rounds.
  for (; mask; mask &= mask - 1) ++n;
  return n;
}

// Shifting by 32 or more is undefined, so an unused stream's attribute 255 maps to no bit and
// matches no mask.
unsigned int bitOf(unsigned int attribute) { return attribute < 32 ? 1u << attribute : 0u; }

}  // namespace

CVertexStreams* CVertexStreams::create(unsigned char texCoordSetCount, unsigned char streamCount) {
  const size_t pairs = static_cast<size_t>(texCoordSetCount) + 1;
  // Two texture coordinate sets make three pairs, hence six vectors after the streams.
  const size_t size =
      sizeof(CVertexStreams) + streamCount * sizeof(SVertexStream) + pairs * 2 * sizeof(core::vector3d<float>);
  void* block = StrovaAlloc(size, memory::EMH_DEFAULT);
  if (!block) return nullptr;
  CVertexStreams* set = new (block) CVertexStreams();
  set->m_texCoordSetCount = texCoordSetCount;
  set->m_streamCount = streamCount;
  SVertexStream* streams = set->getStreams();
  for (unsigned int i = 0; i < streamCount; ++i) new (streams + i) SVertexStream();
  // This must be set before getScaleOffsets is called, since the pairs are located from the end of
  // the streams.
  set->m_streamsEnd = streams + streamCount;
  core::vector3d<float>* scaleOffsets = set->getScaleOffsets();
  for (size_t i = 0; i < pairs * 2; ++i) new (scaleOffsets + i) core::vector3d<float>(0.0f, 0.0f, 0.0f);
  set->m_flags = ESF_HOMOGENEOUS | ESF_CLIENT_DATA;
  return set;
}

CVertexStreams::~CVertexStreams() {
  for (SVertexStream* s = getStreams(); s != m_streamsEnd; ++s) s->~SVertexStream();
}

void CVertexStreams::destroy() const {
  CVertexStreams* self = const_cast<CVertexStreams*>(this);
  // The set was built by placement new in a raw block, so the destructor runs explicitly,
  // releasing the streams' buffers, before the memory is freed.
  self->~CVertexStreams();
  StrovaFree(self);
}

boost::intrusive_ptr<CVertexStreams> CVertexStreams::allocate(unsigned int vertexCount, unsigned int mask,
                                                              unsigned char texCoordSetCount,
                                                              unsigned char streamCount, const SVertexStream* streams,
                                                              const core::vector3d<float>* scaleOffsets) {
  CVertexStreams* set = create(texCoordSetCount, streamCount);
  if (!set) return nullptr;
  set->m_attributeMask = mask;
  set->m_vertexCount = vertexCount;
  SVertexStream* out = set->getStreams();
  unsigned int remaining = mask;
  for (unsigned int i = 0; i < streamCount; ++i) {
    if (streams) {
      // Given streams bring their own attributes; they must be in ascending order and agree with
      // mask, as neither is checked here.
      out[i] = streams[i];
      continue;
    }
    // Without given streams, each takes the lowest bit left in the mask, which yields ascending
    // order. Mask 0b1011 with four streams gives attributes 0, 1 and 3, then 255 for the surplus
    // one.
    unsigned int attribute = 255;
    if (remaining) {
      attribute = 0;
      while (!(remaining & (1u << attribute))) ++attribute;
      remaining &= remaining - 1;
    }
    out[i].Attribute = static_cast<unsigned short>(attribute);
  }
  if (scaleOffsets) {
    core::vector3d<float>* pairs = set->getScaleOffsets();
    for (unsigned int i = 0; i < (texCoordSetCount + 1u) * 2u; ++i) pairs[i] = scaleOffsets[i];
  }
  return set;
}

boost::intrusive_ptr<CVertexStreams> CVertexStreams::allocate(unsigned int mask) {
  // Bit 0 is forced on so that position is always the first stream.
  mask |= 1u;
  return allocate(0, mask, static_cast<unsigned char>(bitCount(mask & EVAM_TEXCOORDS)),
                  static_cast<unsigned char>(bitCount(mask)), nullptr, nullptr);
}

boost::intrusive_ptr<CVertexStreams> CVertexStreams::allocate(unsigned char texCoordCount, unsigned int mask) {
  // The constant drops bits 0, 30 and 31; bit 0 then returns for position. A texCoordCount of 2
  // adds bits 1 and 2 in the loop below.
  mask = (mask & 0x3ffffffeu) | 1u;
  for (unsigned int i = 1; i <= texCoordCount && i < EVA_COUNT; ++i) mask |= 1u << i;
  return allocate(0, mask, texCoordCount, static_cast<unsigned char>(bitCount(mask)), nullptr, nullptr);
}

boost::intrusive_ptr<CVertexStreams> CVertexStreams::clone() const {
  // The streams are copied but their buffers are shared, so writing vertices through the copy
  // changes the original too. Flags follow separately because allocate sets the initial ones.
  boost::intrusive_ptr<CVertexStreams> copy =
      allocate(m_vertexCount, m_attributeMask, m_texCoordSetCount, m_streamCount, getStreams(), getScaleOffsets());
  if (copy) copy->m_flags = m_flags;
  return copy;
}

SVertexStream* CVertexStreams::getStream(E_VERTEX_ATTRIBUTE attribute, SVertexStream* from, SVertexStream* to) {
  return const_cast<SVertexStream*>(
      static_cast<const CVertexStreams*>(this)->getStream(attribute, from, to));
}

const SVertexStream* CVertexStreams::getStream(E_VERTEX_ATTRIBUTE attribute, const SVertexStream* from,
                                               const SVertexStream* to) const {
  for (const SVertexStream* s = from; s < to; ++s) {
    if (s->Attribute == attribute) return s;
    // Ascending order lets the search stop early: among attributes 0, 1 and 3, a search for 2 ends
    // at 3.
    if (s->Attribute > attribute) break;
  }
  // A miss returns the end of the whole set even when to lies before it, so callers compare with
  // getStreamsEnd, not with to.
  return m_streamsEnd;
}

// Unlike the stored attribute mask, which tells what the set has room for, this counts only
// streams that hold a buffer.
unsigned int CVertexStreams::getActiveAttributeMask() const {
  unsigned int mask = 0;
  for (const SVertexStream* s = getStreams(); s != m_streamsEnd; ++s)
    if (s->Buffer) mask |= bitOf(s->Attribute);
  return mask;
}

bool CVertexStreams::isHomogeneous(unsigned int mask) const {
  mask &= m_attributeMask;
  const IBuffer* shared = nullptr;
  bool first = true;
  for (const SVertexStream* s = getStreams(); s != m_streamsEnd; ++s) {
    if (!(mask & bitOf(s->Attribute))) continue;
    if (first) {
      // A missing buffer counts as a value here: one selected stream with a buffer and one without
      // give false. An empty selection gives true.
      shared = s->Buffer.get();
      first = false;
    } else if (s->Buffer.get() != shared) {
      return false;
    }
  }
  return true;
}

void CVertexStreams::addOffset(int delta) {
  // A negative delta works through unsigned wraparound: offset 32 with delta -8 becomes 24.
  for (SVertexStream* s = getStreams(); s != m_streamsEnd; ++s) s->Offset += static_cast<unsigned int>(delta);
}

void CVertexStreams::updateHomogeneityInternal(bool notHomogeneous) {
  if (notHomogeneous) {
    setFlag(ESF_HOMOGENEOUS, false);
    return;
  }
  // A stream without a buffer passes as the previous value: A, none, B stays homogeneous.
  const IBuffer* previous = nullptr;
  for (const SVertexStream* s = getStreams(); s != m_streamsEnd; ++s) {
    const IBuffer* current = s->Buffer.get();
    if (previous && current && previous != current) {
      setFlag(ESF_HOMOGENEOUS, false);
      return;
    }
    previous = current;
  }
  setFlag(ESF_HOMOGENEOUS, true);
}

void CVertexStreams::updateStates(bool notHomogeneous) {
  // Both flags start at their best case and the loop only clears them, so a set without buffers
  // ends with client data set.
  setFlag(ESF_HOMOGENEOUS, !notHomogeneous);
  setFlag(ESF_CLIENT_DATA, true);
  const IBuffer* previous = nullptr;
  for (const SVertexStream* s = getStreams(); s != m_streamsEnd; ++s) {
    const IBuffer* current = s->Buffer.get();
    if (current) {
      if (!current->getData()) setFlag(ESF_CLIENT_DATA, false);
      if (previous && previous != current) setFlag(ESF_HOMOGENEOUS, false);
    }
    previous = current;
  }
}

// Covers the vertices from first up to but not including last. Without a position buffer, or when
// mapping fails, box keeps the caller's values.
void CVertexStreams::computeBoundingBox(unsigned int first, unsigned int last, core::aabbox3d<float>& box) const {
  if (m_streamCount == 0) return;
  const SVertexStream& position = getStreams()[0];
  if (!position.Buffer) return;
  const unsigned char* mapped = static_cast<const unsigned char*>(position.Buffer->map(EBRMA_READ));
  if (!mapped) return;
  // Widening before the multiplication keeps large ranges from overflowing 32 bits. With first 10
  // and stride 32, reading starts 320 bytes after the stream's offset.
  const unsigned char* data = mapped + position.byteOffset() + static_cast<long long>(first) * position.Stride;
  core::computeBoundingBox(data, static_cast<E_VERTEX_ATTRIBUTE_VALUE_TYPE>(position.ValueType),
                           position.ComponentCount, position.Stride, last - first, box);
  position.Buffer->unmap();
  // The box is still in stored units here. With scale 2 and offset 5, a stored minimum of -1
  // becomes 3. Scales must not be negative, or the minimum and maximum would trade places.
  if (m_flags & ESF_QUANTIZED_POSITION) {
    const core::vector3d<float>& scale = getScaleOffsets()[0];
    const core::vector3d<float>& offset = getScaleOffsets()[1];
    box.MinEdge = offset + box.MinEdge * scale;
    box.MaxEdge = offset + box.MaxEdge * scale;
  }
}

unsigned int CVertexStreams::copyStreams(const boost::intrusive_ptr<const CVertexStreams>& source,
                                         unsigned int first, unsigned int last, int destinationFirst,
                                         unsigned int mask) {
  if (!source) return 0;
  // Only attributes that both sets have are considered. If the mask is then 0b111 and attribute 1
  // differs in value type, the result is 0b101.
  mask &= m_attributeMask & source->m_attributeMask;
  unsigned int copied = mask;
  SVertexStream* to = getStreams();
  const SVertexStream* from = source->getStreams();
  for (unsigned int attribute = 0; attribute < 32; ++attribute) {
    if (!(mask & (1u << attribute))) continue;
    const E_VERTEX_ATTRIBUTE a = static_cast<E_VERTEX_ATTRIBUTE>(attribute);
    SVertexStream* t = getStream(a, to, m_streamsEnd);
    const SVertexStream* f = source->getStream(a, from, source->m_streamsEnd);
    const bool found = t != m_streamsEnd && f != source->m_streamsEnd;
    // The cursors advance only when both sides are found. A miss returns the end pointer, and
    // resuming there would hide all later attributes.
    if (found) {
      to = t;
      from = f;
    }
    if (found && to->Buffer && from->Buffer && to->ValueType == from->ValueType &&
        to->ComponentCount == from->ComponentCount) {
      to->copyStream(*from, first, last, destinationFirst);
    } else {
      copied &= ~(1u << attribute);
    }
  }
  return copied;
}

// Shares the source's buffers and takes over their layout; no vertex data is copied. offsetDelta
// shifts every adopted stream, for example to start at a later vertex of the same buffer.
unsigned int CVertexStreams::setStreams(const boost::intrusive_ptr<CVertexStreams>& source, unsigned int mask,
                                        int offsetDelta, bool notHomogeneous) {
  if (!source) return 0;
  mask &= m_attributeMask & source->m_attributeMask;
  if (!mask) return 0;
  SVertexStream* to = getStreams();
  const SVertexStream* from = source->getStreams();
  for (unsigned int attribute = 0; attribute < 32; ++attribute) {
    if (!(mask & (1u << attribute))) continue;
    const E_VERTEX_ATTRIBUTE a = static_cast<E_VERTEX_ATTRIBUTE>(attribute);
    SVertexStream* t = getStream(a, to, m_streamsEnd);
    const SVertexStream* f = source->getStream(a, from, source->m_streamsEnd);
    if (t == m_streamsEnd || f == source->m_streamsEnd) continue;
    to = t;
    from = f;
    to->Buffer = from->Buffer;
    to->ValueType = from->ValueType;
    to->ComponentCount = from->ComponentCount;
    to->Stride = from->Stride;
    to->Offset = from->Offset + static_cast<unsigned int>(offsetDelta);
  }
  updateHomogeneityInternal(notHomogeneous);
  return mask;
}

void CVertexStreams::getAttributeDefaults(unsigned int attribute, unsigned short& valueType,
                                          unsigned short& components) {
  valueType = EVAVT_FLOAT;
  if (attribute == EVA_POSITION || attribute == EVA_NORMAL || (attribute >= EVA_TANGENT0 && attribute <= EVA_BINORMAL3)) {
    components = 3;
  } else if (attribute >= EVA_TEXCOORD0 && attribute <= EVA_TEXCOORD15) {
    components = 2;
  } else if (attribute == EVA_SKIN_WEIGHTS) {
    components = 4;
  } else if (attribute == EVA_COLOR0 || attribute == EVA_COLOR1 || attribute == EVA_SKIN_INDICES) {
    valueType = EVAVT_UBYTE;
    components = 4;
  } else {
    // Type 255 with zero components marks an attribute without a default; it adds nothing to an
    // interleaved vertex.
    valueType = 255;
    components = 0;
  }
}

// Lays the selected attributes out interleaved in one buffer and returns the vertex size in bytes;
// the other streams are cleared. Position followed by a texture coordinate set gets offsets 0 and
// 12 and stride 20.
unsigned short CVertexStreams::setupStreams(const boost::intrusive_ptr<IBuffer>& buffer, unsigned int mask) {
  unsigned int offset = 0;
  for (SVertexStream* s = getStreams(); s != m_streamsEnd; ++s) {
    if (!(mask & bitOf(s->Attribute))) {
      s->clear();
      continue;
    }
    s->Buffer = buffer;
    s->Offset = offset;
    getAttributeDefaults(s->Attribute, s->ValueType, s->ComponentCount);
    s->Stride = 0;
    offset += s->ComponentCount * detail::SVertexAttributeTypeInspection::ValueTypeSize(s->ValueType);
  }
  // The stride is the sum of all attribute sizes, known only after the first pass, hence a second
  // one.
  for (SVertexStream* s = getStreams(); s != m_streamsEnd; ++s)
    if (mask & bitOf(s->Attribute)) s->Stride = static_cast<unsigned short>(offset);
  setFlag(ESF_HOMOGENEOUS, true);
  return static_cast<unsigned short>(offset);
}

// Entries of data correspond to streams by position, not by attribute number. An attribute left
// out of mask still occupies its entry, so data needs one entry for each stream up to the last one
// selected.
unsigned int CVertexStreams::setupStreams(const SVertexStreamData* data, unsigned int mask, bool notHomogeneous) {
  const unsigned int used = mask & m_attributeMask;
  SVertexStream* s = getStreams();
  for (unsigned int i = 0; s != m_streamsEnd; ++s, ++i) {
    if (used & bitOf(s->Attribute)) {
      s->Buffer = data[i].Buffer;
      s->Offset = data[i].Offset;
      s->ValueType = data[i].ValueType;
      s->ComponentCount = data[i].ComponentCount;
      s->Stride = data[i].Stride;
    } else {
      s->clear();
    }
    updateHomogeneityInternal(notHomogeneous);
  }
  return used;
}

}  // namespace video
}  // namespace strova
