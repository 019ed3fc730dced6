/*
 * Builds and tears down one raw block that holds the object followed directly by one counted map
 * pointer per pass. Both allocate forms and clone go through construct, which sizes the block from
 * the renderer, places the object in it and lets the constructor fill the slots. The slot count is
 * stored nowhere: it is computed again from the renderer at destruction, so the renderer's
 * technique and pass counts must stay the same while the block lives.
 */
#include "video/material/CMaterialVertexAttributeMap.h"

#include <new>

namespace strova {
namespace video {

uint32_t CMaterialVertexAttributeMap::totalMapCount(const CMaterialRenderer& renderer) {
  // With zero techniques this index would wrap to 255, so construct turns such renderers away
  // first. For techniques of 2, 1 and 3 passes, the last one starts at 3 and adds 3, giving 6.
  const uint8_t last = static_cast<uint8_t>(renderer.TechniqueCount - 1);
  return renderer.getFirstPassIndex(last) + renderer.Techniques[last].PassCount;
}

size_t CMaterialVertexAttributeMap::blockSize(const CMaterialRenderer& renderer) {
  return sizeof(CMaterialVertexAttributeMap) + totalMapCount(renderer) * sizeof(MapPtr);
}

void* CMaterialVertexAttributeMap::allocateBase(const CMaterialRenderer& renderer) {
  return new (std::nothrow) unsigned char[blockSize(renderer)];
}

CMaterialVertexAttributeMap::CMaterialVertexAttributeMap(const boost::intrusive_ptr<CMaterialRenderer>& renderer,
                                                         const MapPtr* maps, bool deepCopy)
    : Renderer(renderer), PassMaps(reinterpret_cast<MapPtr*>(this + 1)) {
  // Starts at zero; the intrusive_ptr made in construct takes the first reference.
  referenceCount = 0;
  const uint32_t count = totalMapCount(*renderer);
  for (uint32_t i = 0; i < count; ++i) {
    // The slots are raw memory, so each pointer is constructed before anything is assigned to it.
    MapPtr* slot = new (PassMaps + i) MapPtr();
    if (!maps || !maps[i]) continue;
    *slot = deepCopy ? MapPtr(new CVertexAttributeMap(*maps[i])) : maps[i];
  }
}

CMaterialVertexAttributeMap::~CMaterialVertexAttributeMap() {
  // Renderer is still held here, since members are destroyed after the destructor's body.
  const uint32_t count = totalMapCount(*Renderer);
  for (uint32_t i = 0; i < count; ++i) PassMaps[i].~MapPtr();
}

bool CMaterialVertexAttributeMap::drop() const {
  CMaterialVertexAttributeMap* self = const_cast<CMaterialVertexAttributeMap*>(this);
  if (--self->referenceCount != 0) return false;
  self->~CMaterialVertexAttributeMap();
  // Matches the unsigned char array allocated in allocateBase; a plain delete would not.
  delete[] reinterpret_cast<unsigned char*>(self);
  return true;
}

boost::intrusive_ptr<CMaterialVertexAttributeMap> CMaterialVertexAttributeMap::construct(
    const boost::intrusive_ptr<CMaterialRenderer>& renderer, const MapPtr* maps, bool deepCopy) {
  if (!renderer || renderer->TechniqueCount == 0) return boost::intrusive_ptr<CMaterialVertexAttributeMap>();
  void* block = allocateBase(*renderer);
  if (!block) return boost::intrusive_ptr<CMaterialVertexAttributeMap>();
  return boost::intrusive_ptr<CMaterialVertexAttributeMap>(new (block)
                                                               CMaterialVertexAttributeMap(renderer, maps, deepCopy));
}

boost::intrusive_ptr<CMaterialVertexAttributeMap> CMaterialVertexAttributeMap::allocate(
    const boost::intrusive_ptr<CMaterialRenderer>& renderer) {
  return construct(renderer, nullptr, false);
}

boost::intrusive_ptr<CMaterialVertexAttributeMap> CMaterialVertexAttributeMap::allocate(
    const boost::intrusive_ptr<CMaterialRenderer>& renderer,
    const boost::intrusive_ptr<const CVertexStreams>& streams) {
  boost::intrusive_ptr<CMaterialVertexAttributeMap> result = construct(renderer, nullptr, false);
  if (!result) return result;
  for (uint32_t i = 0, n = totalMapCount(*renderer); i < n; ++i) result->PassMaps[i] = MapPtr(new CVertexAttributeMap(streams));
  return result;
}

boost::intrusive_ptr<CMaterialVertexAttributeMap> CMaterialVertexAttributeMap::clone(bool deepCopy) const {
  return construct(Renderer, PassMaps, deepCopy);
}

void CMaterialVertexAttributeMap::set(uint8_t technique, uint8_t pass, const MapPtr& map) {
  PassMaps[slotIndex(technique, pass)] = map;
}

}  // namespace video
}  // namespace strova
