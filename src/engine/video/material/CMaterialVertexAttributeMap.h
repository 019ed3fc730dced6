// For every pass of a material renderer, the map from the vertex attributes its shader
// reads to the vertex streams that carry them.
//
//   m = CMaterialVertexAttributeMap::allocate(renderer);         // every slot empty
//   m->set(technique, pass, new CVertexAttributeMap(streams, n, pairs, false));
//   driver->setMaterial(material, t, m->getTechniqueMaps(t));    // the run of technique t
//
// Slots follow the renderer's pass array (technique by technique), so one technique's maps
// are a contiguous run. One small block behind a plain reference count; it keeps its
// renderer alive. Technique and pass indexes are not checked.
#pragma once

#include <boost/intrusive_ptr.hpp>
#include <cstdint>

#include "ISharedMemoryBlockHeader.h"
#include "video/material/CMaterialRenderer.h"
#include "video/CVertexAttributeMap.h"

namespace strova {
namespace video {

class CMaterialVertexAttributeMap : public ISharedMemoryBlockHeader<CMaterialVertexAttributeMap> {
 public:
  typedef boost::intrusive_ptr<CVertexAttributeMap> MapPtr;

  // Passes over all techniques of the renderer, which has at least one technique.
  static uint32_t totalMapCount(const CMaterialRenderer& renderer);
  // A zero-filled block sized for the renderer, nothing constructed.
  static void* allocateBase(const CMaterialRenderer& renderer);
  static boost::intrusive_ptr<CMaterialVertexAttributeMap> allocate(
      const boost::intrusive_ptr<CMaterialRenderer>& renderer);
  // Every slot its own map of the streams: each present attribute to its stream's index.
  static boost::intrusive_ptr<CMaterialVertexAttributeMap> allocate(
      const boost::intrusive_ptr<CMaterialRenderer>& renderer,
      const boost::intrusive_ptr<const CVertexStreams>& streams);

  // Shares the maps (deepCopy false) or copies them; an empty map stays empty.
  boost::intrusive_ptr<CMaterialVertexAttributeMap> clone(bool deepCopy) const;

  // Puts map into the slot of that pass; the new map is grabbed before the old released.
  void set(uint8_t technique, uint8_t pass, const MapPtr& map);
  const MapPtr& get(uint8_t technique, uint8_t pass) const { return PassMaps[slotIndex(technique, pass)]; }
  // The maps of one technique, PassCount of them in pass order.
  const MapPtr* getTechniqueMaps(uint8_t technique) const { return PassMaps + slotIndex(technique, 0); }
  uint32_t slotIndex(uint8_t technique, uint8_t pass) const { return Renderer->getFirstPassIndex(technique) + pass; }

  void grab() const { ++const_cast<CMaterialVertexAttributeMap*>(this)->referenceCount; }
  bool drop() const;
  int getReferenceCount() const { return referenceCount; }

  boost::intrusive_ptr<CMaterialRenderer> Renderer;
  MapPtr* PassMaps;

 private:
  CMaterialVertexAttributeMap(const boost::intrusive_ptr<CMaterialRenderer>& renderer, const MapPtr* maps,
                              bool deepCopy);
  ~CMaterialVertexAttributeMap();
  CMaterialVertexAttributeMap(const CMaterialVertexAttributeMap&) = delete;
  CMaterialVertexAttributeMap& operator=(const CMaterialVertexAttributeMap&) = delete;

  static size_t blockSize(const CMaterialRenderer& renderer);
  static boost::intrusive_ptr<CMaterialVertexAttributeMap> construct(
      const boost::intrusive_ptr<CMaterialRenderer>& renderer, const MapPtr* maps, bool deepCopy);
};

inline void intrusive_ptr_add_ref(const CMaterialVertexAttributeMap* map) { map->grab(); }
inline void intrusive_ptr_release(const CMaterialVertexAttributeMap* map) { map->drop(); }

}  // namespace video
}  // namespace strova
