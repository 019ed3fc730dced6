// The side table of a loaded scene file: the runtime objects and resolved references that
// the engine hangs into reserved fields of the records (textures, buffers, mesh buffers,
// animation tracks, vertex-attribute maps, the root's file path and instance-material
// list, and the effect, image, geometry and node references post-load resolves).
//
// Entries are keyed by the address of the field in the file's space, so a field holds
// either what the file stored there or, once set here, the runtime value: a stored index
// and a resolved reference are never confused. The image itself is never written with a
// pointer.
#pragma once

#include <cstdint>
#include <map>

#include <boost/intrusive_ptr.hpp>

#include "IReferenceCounted.h"
#include "core/SAllocator.h"
#include "video/IBuffer.h"
#include "video/ITexture.h"
#include "video/material/CMaterialVertexAttributeMap.h"

namespace strova {
namespace res {

class File;

// A reference to a record of a loaded file (resolved: the file that holds it and the
// address in that file's space).
struct SRecordLink {
  File* Owner = nullptr;
  uint32_t Address = 0;
};

struct SRuntimeField {
  boost::intrusive_ptr<video::ITexture> Texture;   // an image's texture
  boost::intrusive_ptr<video::IBuffer> Buffer;     // a vertex, index or skin buffer
  boost::intrusive_ptr<IReferenceCounted> Object;  // other counted objects (mesh buffers, maps,
                                                   // the file a resolved reference lies in)
  boost::intrusive_ptr<video::CMaterialVertexAttributeMap> AttributeMap;  // an instance material's map
  const void* Plain = nullptr;                     // objects not counted here (tracks)
  SRecordLink Link;                                // a resolved record reference
  core::stringc Text;                              // an engine string (the file path)
};

class RuntimeTable {
 public:
  // The field at an address; created empty when asked to.
  SRuntimeField* find(uint32_t address) {
    Map::iterator it = Fields.find(address);
    return it == Fields.end() ? nullptr : &it->second;
  }
  SRuntimeField& at(uint32_t address) { return Fields[address]; }
  void erase(uint32_t address) { Fields.erase(address); }
  void clear() { Fields.clear(); }
  bool empty() const { return Fields.empty(); }

 private:
  typedef std::map<uint32_t, SRuntimeField, std::less<uint32_t>,
                   core::SAllocator<std::pair<const uint32_t, SRuntimeField>>>
      Map;
  Map Fields;
};

}  // namespace res
}  // namespace strova
