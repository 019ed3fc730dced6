/*
 * Builds technique maps: for each map and group pair, a byte table that swaps one technique of a
 * renderer for another at lookup time. Renderers share one range of slots, so a table is indexed
 * by a renderer's offset plus a technique. The order matters: clear hands out the slots, insert
 * sizes identity tables by them, processRule overwrites entries, and postLoad packs the result
 * into one block owned by the manager. The manager's lookups then read that block, and
 * remapTechnique goes through the row that is active in the driver.
 */
#include "video/material/CMaterialTechniqueMapLoadState.h"

#include <cstring>
#include <new>

#include "core/SScopedEnableProcessBufferHeapExcess.h"
#include "io/IFileSystem.h"
#include "io/IReadFile.h"
#include "video/driver/IVideoDriver.h"

namespace strova {
namespace video {

typedef CMaterialRendererManager::CMaterialTechniqueMapLoadState CLoadState;

int32_t CLoadState::getIDCount(E_MAP_GROUP kind) const { return static_cast<int32_t>(ids(kind).size()); }

// Ids are handed out densely in order of first use: the first name gets 0, the next 1, and a
// repeated name gets its old id back. postLoad relies on this, as it uses ids as array indices.
int32_t CLoadState::getID(E_MAP_GROUP kind, const char* name) {
  if (!name) return -1;
  TNameIDMap& map = ids(kind);
  const core::SSharedString key(name, true);
  TNameIDMap::const_iterator found = map.find(key);
  if (found != map.end()) return found->second;
  const int32_t id = static_cast<int32_t>(map.size());
  map.insert(std::make_pair(key, id));
  return id;
}

void CLoadState::clearIDs(E_MAP_GROUP kind) { ids(kind).clear(); }

void CLoadState::clear() {
  // The driver lets go of its map before the block is freed, because remapTechnique reads tables
  // through the driver's active row.
  if (IVideoDriver* driver = Manager.getVideoDriver()) driver->setActiveTechniqueMap(&Manager, nullptr);
  delete[] Manager.TechniqueMapData;
  Manager.TechniqueMapData = nullptr;
  // The name arrays lie inside the block just deleted, so they are only reset.
  Manager.MapNames = nullptr;
  Manager.GroupNames = nullptr;
  // Every registered renderer, in name order, gets the run of slots after the ones before.
  uint32_t slots = 0;
  // Renderers with 2, 3 and 1 techniques get offsets 0, 2 and 5, and the slot count becomes 6.
  TRendererCollection& renderers = Manager.MaterialRenderers;
  for (TRendererCollection::iterator it = renderers.idBegin(); it != renderers.idEnd(); ++it) {
    it->second.Properties.TechniqueMapOffset = static_cast<int32_t>(slots);
    slots += renderers.get(it->second.Id)->TechniqueCount;
  }
  Manager.TechniqueSlotCount = slots;
}

// A pair seen before keeps its table and the rules already applied to it. With no slots the pair
// is still recorded, with a null table that processAssign and postLoad skip.
void CLoadState::insert(const SMapGroupKey& key) {
  TTables::iterator found = Tables.find(key);
  if (found == Tables.end()) {
    TTable table;
    if (Manager.TechniqueSlotCount > 0) {
      table = TTable(static_cast<int>(Manager.TechniqueSlotCount));
      // Identity for every renderer that has slots.
      const TRendererCollection& renderers = Manager.MaterialRenderers;
      for (TRendererCollection::const_iterator it = renderers.idBegin(); it != renderers.idEnd(); ++it) {
        const int32_t offset = it->second.Properties.TechniqueMapOffset;
        if (offset < 0 || !table) continue;
        const uint8_t count = renderers.get(it->second.Id)->TechniqueCount;
        // A renderer at offset 2 with 3 techniques gets 0, 1, 2 in slots 2 to 4, so techniques no
        // rule touches map to themselves.
        for (uint8_t t = 0; t < count && uint32_t(offset) + t < Manager.TechniqueSlotCount; ++t) table[offset + t] = t;
      }
    }
    found = Tables.insert(std::make_pair(key, table)).first;
  }
  if (key == CurrentKey) CurrentTable = found->second;
}

// A current table takes the rule alone; otherwise the wildcards choose the tables. Wildcards reach
// only tables that exist by now: one inserted later starts as identity without this rule.
void CLoadState::processRule(const char* from, uint8_t fromTechnique, const char* to, uint8_t toTechnique) {
  if (CurrentTable) {
    processAssign(CurrentTable, from, fromTechnique, to, toTechnique);
    return;
  }
  if (AnyMap && AnyGroup) {
    for (TTables::iterator it = Tables.begin(); it != Tables.end(); ++it)
      processAssign(it->second, from, fromTechnique, to, toTechnique);
    return;
  }
  if (!AnyMap && !AnyGroup) return;
  // One wildcard: each id of its kind with the other kind's current id, where that pair
  // has a table.
  const E_MAP_GROUP kind = AnyMap ? EMG_MAP : EMG_GROUP;
  for (int32_t id = 0; id < getIDCount(kind); ++id) {
    const SMapGroupKey key = AnyMap ? SMapGroupKey{id, CurrentKey.Group} : SMapGroupKey{CurrentKey.Map, id};
    // A plain find, so that a wildcard doesn't create tables for pairs that were never inserted.
    TTables::iterator found = Tables.find(key);
    if (found != Tables.end()) processAssign(found->second, from, fromTechnique, to, toTechnique);
  }
}

void CLoadState::processAssign(TTable& table, const char* from, uint8_t fromTechnique, const char* to,
                               uint8_t toTechnique) {
  if (!table) return;
  TRendererCollection& renderers = Manager.MaterialRenderers;
  const uint32_t slots = Manager.TechniqueSlotCount;
  // Source 255 stands for every technique. At offset 2 with 3 techniques, source 1 and target 0
  // write 0 to slot 3 only, while source 255 writes it to slots 2 to 4.
  auto assign = [&](const CMaterialRenderer& renderer, int32_t offset, uint8_t source, uint8_t target) {
    if (offset < 0) return;
    for (uint8_t t = 0; t < renderer.TechniqueCount; ++t) {
      if ((source == 255 || t == source) && uint32_t(offset) + t < slots) table[offset + t] = target;
    }
  };
  // With a current renderer the caller's technique numbers are used as given; the names are not
  // resolved again, and a null from selects all techniques.
  if (CurrentRenderer != 0xffff) {
    const boost::intrusive_ptr<CMaterialRenderer>& renderer = renderers.get(CurrentRenderer);
    if (renderer)
      assign(*renderer, renderers.getProperties(CurrentRenderer).TechniqueMapOffset, from ? fromTechnique : 255,
             toTechnique);
    return;
  }
  // Any renderer: those in which both names resolve, the others silently.
  for (TRendererCollection::iterator it = renderers.idBegin(); it != renderers.idEnd(); ++it) {
    const CMaterialRenderer& renderer = *renderers.get(it->second.Id);
    const uint8_t source = from ? renderer.getTechniqueID(from) : 255;
    const uint8_t target = renderer.getTechniqueID(to);
    // 255 also means a name was not found, so the source counts as a miss only when a name was
    // given. Without that test, a null from would skip every renderer.
    if ((from && source == 255) || target == 255) continue;
    assign(renderer, it->second.Properties.TechniqueMapOffset, source, target);
  }
}

// With 2 maps, 3 groups, 8-byte pointers and 2 tables of 6 slots, the rows take 48 bytes, the
// tables end at 60, the names start at 64 and the total is 104.
void CLoadState::postLoad() {
  const size_t maps = Manager.MapIDs.size();
  const size_t groups = Manager.GroupIDs.size();
  const size_t slots = Manager.TechniqueSlotCount;
  size_t tableCount = 0;
  for (TTables::const_iterator it = Tables.begin(); it != Tables.end(); ++it)
    if (it->second) ++tableCount;
  // Row pointers, tables, padding to the pointers' alignment, map names, group names.
  const size_t rows = maps * groups * sizeof(unsigned char*);
  const size_t tablesEnd = rows + tableCount * slots;
  const size_t namesStart = (tablesEnd + alignof(const char*) - 1) / alignof(const char*) * alignof(const char*);
  const size_t total = namesStart + (maps + groups) * sizeof(const char*);
  // The trailing parentheses zero the block, so pairs without a table keep a null row entry, which
  // lookups take as no remapping. If allocation fails, the manager is left as it was.
  unsigned char* block = new (std::nothrow) unsigned char[total ? total : 1]();
  if (!block) return;
  unsigned char** row = reinterpret_cast<unsigned char**>(block);
  unsigned char* table = block + rows;
  for (TTables::const_iterator it = Tables.begin(); it != Tables.end(); ++it) {
    if (!it->second) continue;
    // The unsigned casts turn a negative id into a huge index, so the one bounds test below
    // rejects it too.
    const size_t m = static_cast<uint32_t>(it->first.Map), g = static_cast<uint32_t>(it->first.Group);
    if (m >= maps || g >= groups) continue;
    std::memcpy(table, it->second.get(), slots);
    row[m * groups + g] = table;
    table += slots;
  }
  const char** mapNames = reinterpret_cast<const char**>(block + namesStart);
  const char** groupNames = mapNames + maps;
  // The arrays borrow the characters held by the keys, so those keys must live as long as the
  // arrays are read.
  for (TNameIDMap::const_iterator it = Manager.MapIDs.begin(); it != Manager.MapIDs.end(); ++it)
    if (size_t(it->second) < maps) mapNames[it->second] = it->first.get();
  for (TNameIDMap::const_iterator it = Manager.GroupIDs.begin(); it != Manager.GroupIDs.end(); ++it)
    if (size_t(it->second) < groups) groupNames[it->second] = it->first.get();
  delete[] Manager.TechniqueMapData;
  Manager.TechniqueMapData = block;
  Manager.MapNames = mapNames;
  Manager.GroupNames = groupNames;
}

// ---- The manager's side --------------------------------------------------------------

bool CMaterialRendererManager::loadMaterialTechniqueMaps(const char* fileName, collada::CColladaFactory* factory) {
  io::IFileSystem* fileSystem = Driver ? Driver->getFileSystem() : nullptr;
  io::IReadFile* file = fileSystem && fileName ? fileSystem->createAndOpenFile(fileName) : nullptr;
  if (!file) return false;
  const bool loaded = loadMaterialTechniqueMaps(file, factory);
  // The reference from createAndOpenFile is released here, whether or not loading worked; the
  // overload taking a file leaves that to its caller.
  file->drop();
  return loaded;
}

bool CMaterialRendererManager::loadMaterialTechniqueMaps(io::IReadFile* file, collada::CColladaFactory* factory) {
  core::SScopedEnableProcessBufferHeapExcess excess;
  void* block = detail::material_renderer_manager::allocBuilderMemory(sizeof(CMaterialTechniqueMapLoadState));
  if (!block) return false;
  // Built in place in builder memory, so the destructor has to be called by hand before the block
  // is released.
  CMaterialTechniqueMapLoadState* state = new (block) CMaterialTechniqueMapLoadState(*this);
  const bool loaded = state->load(file, factory);
  state->~CMaterialTechniqueMapLoadState();
  detail::material_renderer_manager::releaseBuilderMemory(block);
  return loaded;
}

// Unlike getID, this never adds a name: an unknown one gives -1.
int32_t CMaterialRendererManager::getNameID(const char* name, E_MAP_GROUP kind) const {
  const core::SSharedString key(name, false);
  if (key.isNull()) return -1;
  const TNameIDMap& map = kind == IMaterialTechniqueMapsReader::EMG_MAP ? MapIDs : GroupIDs;
  TNameIDMap::const_iterator found = map.find(key);
  return found == map.end() ? -1 : found->second;
}

// The stride is the current group count, which must still be the one postLoad laid the rows out
// with. With 3 groups, map 1 starts at pointer 3.
const unsigned char* const* CMaterialRendererManager::getTechniqueMapRow(int32_t mapID) const {
  if (!TechniqueMapData || mapID < 0 || size_t(mapID) >= MapIDs.size()) return nullptr;
  return reinterpret_cast<const unsigned char* const*>(TechniqueMapData) + size_t(mapID) * GroupIDs.size();
}

const unsigned char* CMaterialRendererManager::getTechniqueMapTable(int32_t mapID, int32_t groupID) const {
  const unsigned char* const* row = getTechniqueMapRow(mapID);
  if (!row || groupID < 0 || size_t(groupID) >= GroupIDs.size()) return nullptr;
  return row[groupID];
}

// Whatever is missing, be it driver, active row, offset, group or table, the technique comes back
// unchanged. Offsets and limits come from the active map's own manager, since its tables were laid
// out by that manager's slots. With offset 2, technique 1 reads slot 3.
uint8_t CMaterialRendererManager::remapTechnique(const IVideoDriver* driver, uint16_t id, uint8_t technique,
                                                 uint8_t group) {
  if (!driver) return technique;
  const IVideoDriver::SActiveTechniqueMap& active = driver->getActiveTechniqueMap();
  if (!active.Row || !active.Manager) return technique;
  const CMaterialRendererManager& manager = *active.Manager;
  const int32_t offset = manager.getTechniqueMapOffset(id);
  if (offset < 0 || group >= manager.GroupIDs.size()) return technique;
  const unsigned char* table = active.Row[group];
  if (!table || uint32_t(offset) + technique >= manager.TechniqueSlotCount) return technique;
  return table[offset + technique];
}

}  // namespace video
}  // namespace strova
