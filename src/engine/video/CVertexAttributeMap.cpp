/*
 * Fills the table that leads from an attribute slot to a stream index, either by copying entries,
 * from the streams' own attributes, or from explicit pairs. Indices count from the first stream of
 * the set, so a map fits only sets with the same stream order.
 */
#include "video/CVertexAttributeMap.h"

#include <cstring>

namespace strova {
namespace video {

CVertexAttributeMap::CVertexAttributeMap(const CVertexAttributeMap& other) : m_referenceCount(0) {
  std::memcpy(m_entries, other.m_entries, sizeof m_entries);
}

CVertexAttributeMap::CVertexAttributeMap(const unsigned char* entries) : m_referenceCount(0) {
  std::memcpy(m_entries, entries, sizeof m_entries);
}

CVertexAttributeMap::CVertexAttributeMap(const boost::intrusive_ptr<const CVertexStreams>& streams)
    : m_referenceCount(0) {
  // Slots that no stream claims keep 255, the mark for no stream.
  std::memset(m_entries, 255, sizeof m_entries);
  if (!streams) return;
  const SVertexStream* first = streams->getStreams();
  for (const SVertexStream* s = first; s != streams->getStreamsEnd(); ++s)
    if (s->Attribute < EVA_COUNT) m_entries[s->Attribute] = static_cast<unsigned char>(s - first);
}

CVertexAttributeMap::CVertexAttributeMap(const boost::intrusive_ptr<const CVertexStreams>& streams,
                                         unsigned int pairCount, const unsigned char* pairs, bool sorted)
    : m_referenceCount(0) {
  std::memset(m_entries, 255, sizeof m_entries);
  set(streams, pairCount, pairs, sorted);
}

CVertexAttributeMap& CVertexAttributeMap::operator=(const CVertexAttributeMap& other) {
  std::memcpy(m_entries, other.m_entries, sizeof m_entries);
  return *this;
}

void CVertexAttributeMap::set(const boost::intrusive_ptr<const CVertexStreams>& streams, unsigned int pairCount,
                              const unsigned char* pairs, bool sorted) {
  if (pairCount == 0 || !streams || !pairs) return;
  const SVertexStream* first = streams->getStreams();
  const SVertexStream* end = streams->getStreamsEnd();
  const SVertexStream* start = first;
  for (unsigned int i = 0; i < pairCount; ++i) {
    const unsigned char slot = pairs[2 * i];
    const E_VERTEX_ATTRIBUTE attribute = static_cast<E_VERTEX_ATTRIBUTE>(pairs[2 * i + 1]);
    // A sorted search resumes at the last hit, so the pairs' attributes must not descend: an
    // earlier attribute would be missed. Repeats are found, as the start is inclusive, and a miss
    // leaves the start alone.
    const SVertexStream* found = streams->getStream(attribute, sorted ? start : first, end);
    if (found == end) continue;
    if (sorted) start = found;
    // With the third stream found for slot 5, entry 5 becomes 2.
    if (slot < EVA_COUNT) m_entries[slot] = static_cast<unsigned char>(found - first);
  }
}

}  // namespace video
}  // namespace strova
