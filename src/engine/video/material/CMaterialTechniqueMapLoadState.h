// The storage side of a technique-maps load: the map and group ids in the manager, one
// identity-initialised table per (map, group) pair met, the rules applied to them, and at
// the end the manager's result block. Lives for one load, in the process-buffer heap.
#pragma once

#include <functional>
#include <map>

#include "core/SSharedProcessArray.h"
#include "video/material/BuilderMemory.h"
#include "video/material/CMaterialRendererManager.h"
#include "video/material/IMaterialTechniqueMapsReader.h"

namespace strova {
namespace video {

class CMaterialRendererManager::CMaterialTechniqueMapLoadState : public IMaterialTechniqueMapsReader {
 public:
  typedef core::SSharedProcessArray<unsigned char> TTable;
  typedef std::map<SMapGroupKey, TTable, std::less<SMapGroupKey>,
                   detail::material_renderer_manager::SBuilderAllocator<std::pair<const SMapGroupKey, TTable>>>
      TTables;

  explicit CMaterialTechniqueMapLoadState(CMaterialRendererManager& manager) : IMaterialTechniqueMapsReader(manager) {}

 protected:
  int32_t getIDCount(E_MAP_GROUP kind) const override;
  int32_t getID(E_MAP_GROUP kind, const char* name) override;
  void clearIDs(E_MAP_GROUP kind) override;
  void clear() override;
  void insert(const SMapGroupKey& key) override;
  void endMapGroup(E_MAP_GROUP) override { CurrentTable = TTable(); }
  void processRule(const char* from, uint8_t fromTechnique, const char* to, uint8_t toTechnique) override;
  void postLoad() override;

 private:
  TNameIDMap& ids(E_MAP_GROUP kind) { return kind == EMG_MAP ? Manager.MapIDs : Manager.GroupIDs; }
  const TNameIDMap& ids(E_MAP_GROUP kind) const { return kind == EMG_MAP ? Manager.MapIDs : Manager.GroupIDs; }
  void processAssign(TTable& table, const char* from, uint8_t fromTechnique, const char* to, uint8_t toTechnique);

  TTables Tables;
  TTable CurrentTable;
};

}  // namespace video
}  // namespace strova
