// Which stream of a vertex stream set feeds each attribute slot: 30 entries, one per
// E_VERTEX_ATTRIBUTE value, each a stream index or 255 when the slot has no stream. The
// driver uses it to find the stream behind every shader input.
#pragma once

#include <boost/intrusive_ptr.hpp>

#include "video/CVertexStreams.h"

namespace strova {
namespace video {

class CVertexAttributeMap {
 public:
  // Every constructor starts the count at 0; intrusive pointers hold the map.
  CVertexAttributeMap(const CVertexAttributeMap& other);
  explicit CVertexAttributeMap(const unsigned char* entries);
  // Identity: the entry of each stream's attribute is that stream's index.
  explicit CVertexAttributeMap(const boost::intrusive_ptr<const CVertexStreams>& streams);
  // All entries 255, then set.
  CVertexAttributeMap(const boost::intrusive_ptr<const CVertexStreams>& streams, unsigned int pairCount,
                      const unsigned char* pairs, bool sorted);

  // Copies the entries and keeps this map's count.
  CVertexAttributeMap& operator=(const CVertexAttributeMap& other);

  // For each (slot, attribute) pair, stores the index of attribute's stream in entry slot;
  // an attribute without a stream (or a slot outside the table) leaves the entry alone.
  // With sorted, each search starts at the stream found for the previous pair.
  void set(const boost::intrusive_ptr<const CVertexStreams>& streams, unsigned int pairCount,
           const unsigned char* pairs, bool sorted);

  unsigned char operator[](unsigned int slot) const { return slot < EVA_COUNT ? m_entries[slot] : 255; }
  const unsigned char* getEntries() const { return m_entries; }

  void grab() const { ++m_referenceCount; }
  void drop() const {
    if (--m_referenceCount == 0) delete this;
  }
  int getReferenceCount() const { return m_referenceCount; }

 private:
  mutable int m_referenceCount;
  unsigned char m_entries[EVA_COUNT];
};

inline void intrusive_ptr_add_ref(const CVertexAttributeMap* m) { m->grab(); }
inline void intrusive_ptr_release(const CVertexAttributeMap* m) { m->drop(); }

}  // namespace video
}  // namespace strova
