// The shader parameters whose values are the same for every material in a frame: dynamic
// lights, the scene's ambient light, the fog sets and whatever a shader declares global.
//
//   id = globals.addParameter("FogColor0", EPST_FOG_COLOR, ESPVT_COLOR, 1, 255);
//   globals.grabInternal(id);                   // whoever binds the id keeps a use
//   globals.setParameter(id, 0, SColor(...));   // the typed access of IMaterialParameters
//   globals.dropInternal(id);  globals.remove(id);
//
// A registry of definitions by 16-bit id and by name with one value block for all of them.
// A registration takes the lowest free id, so parameters registered one after the other
// without removals get consecutive ids and consecutive offsets, which the driver relies on
// (dynamic light k is the first light's id plus k). Offsets never move: the bytes of a
// removed parameter stay behind as a hole. Nothing here locks.
#pragma once

#include <cstdint>

#include "core/SIDedCollection.h"
#include "io/SAttributeReadWriteOptions.h"
#include "video/material/IMaterialParameters.h"

namespace strova {
namespace video {

class CGlobalMaterialParameterManager;
class IVideoDriver;

namespace detail {
namespace globalmaterialparametermanager {

struct SEmptyBase {};

// Per-id properties: the use count (1, the registry's own, at registration).
struct SPropeties {
  int32_t UseCount = 1;
  CGlobalMaterialParameterManager* Owner = nullptr;

  // Gives back the removed parameter's references.
  template <typename TCollection>
  void onRemove(TCollection&, uint16_t id);
};

struct SValueTraits {
  static SShaderParameterDef invalidValue() { return SShaderParameterDef(); }
  static bool isValid(const SShaderParameterDef& value) { return value.isValid(); }
  static bool isHeldByCollectionOnly(const SShaderParameterDef&, const SPropeties& properties) {
    return properties.UseCount == 1;
  }
};

}  // namespace globalmaterialparametermanager
}  // namespace detail

class CGlobalMaterialParameterManager
    : public detail::IMaterialParameters<CGlobalMaterialParameterManager,
                                         detail::globalmaterialparametermanager::SEmptyBase> {
 public:
  typedef detail::globalmaterialparametermanager::SPropeties SPropeties;
  typedef core::detail::SIDedCollection<SShaderParameterDef, uint16_t, false, SPropeties,
                                        detail::globalmaterialparametermanager::SValueTraits>
      TCollection;

  explicit CGlobalMaterialParameterManager(IVideoDriver* driver);
  // Frees the block and the definitions; the references values hold are not given back
  // here (the driver calls clearParameters first).
  ~CGlobalMaterialParameterManager();
  CGlobalMaterialParameterManager(const CGlobalMaterialParameterManager&) = delete;
  CGlobalMaterialParameterManager& operator=(const CGlobalMaterialParameterManager&) = delete;

  // The new parameter's id; the registered id (with a warning) when the name exists; 0xffff
  // with a log line for a missing name, an unknown type or value type, an array size of 0,
  // or a size the block cannot take.
  uint16_t addParameter(const char* name, unsigned type, unsigned valueType, uint32_t arraySize, uint8_t subId);

  uint16_t getId(const char* name) const { return Collection.getId(name); }
  const SShaderParameterDef& get(uint16_t id) const { return Collection.get(id); }
  uint16_t size() const { return Collection.size(); }
  uint16_t getNextId() const { return Collection.getNextId(); }
  uint16_t getMaxID() const { return Collection.getMaxID(); }
  TCollection::const_iterator idBegin() const { return Collection.idBegin(); }
  TCollection::const_iterator idEnd() const { return Collection.idEnd(); }
  // The use-count record of a registered id; null for an id without a definition.
  const SPropeties* getProperties(uint16_t id) const;
  // Moves a parameter to a free name; its definition, id and use count stay.
  bool rename(uint16_t id, const char* newName, bool managed);

  void grabInternal(uint16_t id);
  void dropInternal(uint16_t id);

  // Only parameters whose use count is exactly 1 go.
  bool remove(uint16_t id);
  uint16_t removeAll();
  uint16_t removeUnused() { return removeAll(); }

  // Gives back every texture, light and pooled matrix the values hold.
  void clearParameters() { dropParameters(); }

  // Trims the block to its used size while nothing has been removed.
  void pack();
  void setAutoPacking(bool on);

  // Without options flag 2: group "Definitions" ("ParameterCount", then "Param_%u" groups
  // in name order) and group "Content" with the values; with it, the values only.
  void serializeAttributes(io::IAttributes* attributes, io::SAttributeReadWriteOptions* options) const;
  // Registers the definitions read (a registered name keeps its definition) and reads the
  // values of every registered parameter.
  void deserializeAttributes(io::IAttributes* attributes, io::SAttributeReadWriteOptions* options);

  IVideoDriver* getDriver() const { return Driver; }
  uint32_t getUsedSize() const { return static_cast<uint32_t>(BlockUsed - BlockStart); }
  uint32_t getCapacity() const { return static_cast<uint32_t>(BlockEnd - BlockStart); }
  bool isTight() const { return Tight; }
  bool hasNoRemoval() const { return NoRemoval; }

  // Owner hooks of the typed access.
  const SShaderParameterDef* getParameterDef(uint16_t id) const;
  uint16_t getParameterDefCount() const { return static_cast<uint16_t>(Collection.getMaxID() + 1); }
  unsigned char* getParameterBlock() { return BlockStart; }
  const unsigned char* getParameterBlock() const { return BlockStart; }
  void setDirty() {}

 private:
  bool reserve(uint32_t bytes);
  void serializeValuesInNameOrder(io::IAttributes* attributes) const;
  void deserializeValuesInNameOrder(io::IAttributes* attributes);
  void afterRemoval();

  TCollection Collection;
  IVideoDriver* Driver;
  unsigned char* BlockStart;
  unsigned char* BlockUsed;
  unsigned char* BlockEnd;
  bool NoRemoval;
  bool Tight;
  bool AutoPacking;
};

namespace detail {
namespace globalmaterialparametermanager {
template <typename TCollection>
void SPropeties::onRemove(TCollection&, uint16_t id) {
  if (Owner) Owner->dropParameter(id);
}
}  // namespace globalmaterialparametermanager
}  // namespace detail

}  // namespace video
}  // namespace strova
