/*
 * Keeps a registry of shader parameter definitions and one growing byte block with the values of
 * them all. A registration reserves bytes at the end of the block, records that offset in the
 * definition and inserts the definition under its name and a 16-bit id. The block can move when it
 * grows or is trimmed, so offsets stay good while pointers into it do not. Saving and loading walk
 * the registry in name order.
 */
#include "video/material/CGlobalMaterialParameterManager.h"

#include <cstdio>
#include <cstring>
#include <new>

#include "ELogLevel.h"
#include "os/Printer.h"

namespace strova {
namespace video {

namespace {
// The block is addressed with 32-bit offsets.
const uint64_t MaxBlockSize = 0x7FFFFFFFu;
}

CGlobalMaterialParameterManager::CGlobalMaterialParameterManager(IVideoDriver* driver)
    : Driver(driver),
      BlockStart(nullptr),
      BlockUsed(nullptr),
      BlockEnd(nullptr),
      NoRemoval(true),
      Tight(false),
      AutoPacking(true) {}

CGlobalMaterialParameterManager::~CGlobalMaterialParameterManager() { delete[] BlockStart; }

const SShaderParameterDef* CGlobalMaterialParameterManager::getParameterDef(uint16_t id) const {
  const SShaderParameterDef& def = Collection.get(id);
  return def.isValid() ? &def : nullptr;
}

const CGlobalMaterialParameterManager::SPropeties* CGlobalMaterialParameterManager::getProperties(uint16_t id) const {
  return getParameterDef(id) ? &Collection.getProperties(id) : nullptr;
}

// Appends bytes to the used part, or returns false with the block unchanged when the size limit or
// the allocation stops it. Capacity doubles until the need fits: with 48 of 64 bytes used, a
// request for 40 needs 88 and gives 128.
bool CGlobalMaterialParameterManager::reserve(uint32_t bytes) {
  const uint64_t used = getUsedSize();
  const uint64_t needed = used + bytes;
  if (needed > MaxBlockSize) return false;
  uint64_t capacity = getCapacity();
  if (needed > capacity) {
    // Doubling from 0 would never end, so an empty block starts from 1.
    if (capacity == 0) capacity = 1;
    while (capacity < needed) capacity *= 2;
    unsigned char* block = new (std::nothrow) unsigned char[capacity];
    if (!block) return false;
    if (used) std::memcpy(block, BlockStart, used);
    // The tail is cleared so that a parameter placed there later starts as zero bytes rather than
    // as leftover memory.
    std::memset(block + used, 0, capacity - used);
    delete[] BlockStart;
    BlockStart = block;
    BlockEnd = block + capacity;
    BlockUsed = block + used;
  }
  BlockUsed += bytes;
  Tight = NoRemoval && getCapacity() == getUsedSize();
  return true;
}

uint16_t CGlobalMaterialParameterManager::addParameter(const char* name, unsigned type, unsigned valueType,
                                                       uint32_t arraySize, uint8_t subId) {
  if (!name || !*name) {
    os::Printer::log("addParameter", "invalid parameter name", ELOG_ERROR);
    return 0xFFFF;
  }
  // The name decides before the other arguments are looked at, so a second registration with
  // another type or size still gets the id of the first definition.
  const uint16_t existing = Collection.getId(name);
  if (existing != 0xFFFF) {
    os::Printer::log("Global parameter exists already", name, ELOG_WARNING);
    return existing;
  }
  if (type >= EPST_COUNT) {
    os::Printer::log(name, "unknown parameter type", ELOG_ERROR);
    return 0xFFFF;
  }
  if (valueType >= ESPVT_COUNT) {
    os::Printer::log(name, "unknown parameter value type", ELOG_ERROR);
    return 0xFFFF;
  }
  if (arraySize == 0) {
    os::Printer::log(name, "null array size", ELOG_ERROR);
    return 0xFFFF;
  }
  // The product needs 64 bits: 0x40000000 elements of 4 bytes are 0x100000000 bytes, which would
  // wrap to 0 in 32 bits and pass the limit below.
  const uint64_t bytes = uint64_t(arraySize) * detail::SShaderParameterTypeInspection::ValueTypeSize[valueType];
  // Read before reserve moves the end, because the new parameter begins where the used part ended.
  const uint32_t offset = getUsedSize();
  if (bytes > MaxBlockSize || !reserve(static_cast<uint32_t>(bytes))) {
    os::Printer::log(name, "array size too large", ELOG_ERROR);
    return 0xFFFF;
  }
  SShaderParameterDef def(core::SSharedString(name, true), static_cast<unsigned short>(type),
                          static_cast<unsigned char>(valueType), subId, arraySize, offset);
  // The name index borrows the text of the interned name that the stored definition holds.
  const uint16_t id = Collection.insert(def.Name.get(), def, false);
  if (id == 0xFFFF) {
    // The reserved bytes are still the last ones of the block, so moving the end back returns them
    // and the next registration gets the same offset.
    BlockUsed -= bytes;
    os::Printer::log(name, "too many global parameters", ELOG_ERROR);
    return 0xFFFF;
  }
  // onRemove gives back the references of the values through Owner and does nothing while it is
  // null, so each new id needs it set.
  Collection.getProperties(id).Owner = this;
  return id;
}

bool CGlobalMaterialParameterManager::rename(uint16_t id, const char* newName, bool managed) {
  if (!getParameterDef(id)) return false;
  // The collection gives a renamed entry fresh properties; the renderers that hold uses
  // of the parameter still hold them.
  const SPropeties kept = Collection.getProperties(id);
  if (!Collection.rename(id, newName, managed)) return false;
  // The copy also restores Owner, which onRemove needs when the parameter is removed later.
  Collection.getProperties(id) = kept;
  return true;
}

void CGlobalMaterialParameterManager::grabInternal(uint16_t id) {
  if (getParameterDef(id)) ++Collection.getProperties(id).UseCount;
}

void CGlobalMaterialParameterManager::dropInternal(uint16_t id) {
  if (getParameterDef(id)) --Collection.getProperties(id).UseCount;
}

void CGlobalMaterialParameterManager::afterRemoval() {
  NoRemoval = false;
  if (AutoPacking) pack();
}

bool CGlobalMaterialParameterManager::remove(uint16_t id) {
  if (!Collection.remove(id, false)) return false;
  afterRemoval();
  return true;
}

uint16_t CGlobalMaterialParameterManager::removeAll() {
  const uint16_t removed = Collection.removeAll(false);
  if (removed) afterRemoval();
  return removed;
}

// Reallocates to exactly the used size, for example 88 bytes instead of 128, and keeps the old
// block when the allocation fails. After the first removal it returns at once, since NoRemoval is
// not set to true again. With nothing used it frees the block and leaves all three pointers null.
void CGlobalMaterialParameterManager::pack() {
  if (!NoRemoval || Tight) return;
  const uint32_t used = getUsedSize();
  unsigned char* block = nullptr;
  if (used) {
    block = new (std::nothrow) unsigned char[used];
    if (!block) return;
    std::memcpy(block, BlockStart, used);
  }
  delete[] BlockStart;
  BlockStart = block;
  BlockUsed = BlockEnd = block ? block + used : nullptr;
  Tight = true;
}

void CGlobalMaterialParameterManager::setAutoPacking(bool on) {
  const bool turnedOn = on && !AutoPacking;
  AutoPacking = on;
  if (turnedOn) pack();
}

void CGlobalMaterialParameterManager::serializeValuesInNameOrder(io::IAttributes* attributes) const {
  for (TCollection::const_iterator it = idBegin(); it != idEnd(); ++it) serializeParameter(attributes, it->second.Id);
}

void CGlobalMaterialParameterManager::deserializeValuesInNameOrder(io::IAttributes* attributes) {
  for (TCollection::const_iterator it = idBegin(); it != idEnd(); ++it) deserializeParameter(attributes, it->second.Id);
}

void CGlobalMaterialParameterManager::serializeAttributes(io::IAttributes* attributes,
                                                          io::SAttributeReadWriteOptions* options) const {
  // With flag 2 the values sit at the current level, without the two groups, so writer and reader
  // must be given the same flag to meet at the same place.
  if (options && (options->Flags & 2)) {
    serializeValuesInNameOrder(attributes);
    return;
  }
  const char* const* types = getStringsInternal(static_cast<E_SHADER_PARAMETER_TYPE*>(nullptr));
  const char* const* valueTypes = getStringsInternal(static_cast<E_SHADER_PARAMETER_VALUE_TYPE*>(nullptr));
  attributes->push("Definitions");
  attributes->addInt("ParameterCount", size(), false);
  // This counts positions in name order and is not the id. Ids are not written, so a registry
  // filled from this data can number its parameters differently.
  unsigned n = 0;
  for (TCollection::const_iterator it = idBegin(); it != idEnd(); ++it, ++n) {
    const SShaderParameterDef& def = get(it->second.Id);
    char group[32];
    std::snprintf(group, sizeof(group), "Param_%u", n);
    attributes->push(group);
    attributes->addString("Name", def.Name.get(), false);
    attributes->addEnum("Type", def.Type, types, false);
    attributes->addEnum("ValueType", def.ValueType, valueTypes, false);
    attributes->addInt("ArraySize", static_cast<int>(def.ArraySize), false);
    attributes->pop();
  }
  attributes->pop();
  attributes->push("Content");
  serializeValuesInNameOrder(attributes);
  attributes->pop();
}

void CGlobalMaterialParameterManager::deserializeAttributes(io::IAttributes* attributes,
                                                            io::SAttributeReadWriteOptions* options) {
  if (options && (options->Flags & 2)) {
    deserializeValuesInNameOrder(attributes);
    return;
  }
  const char* const* types = getStringsInternal(static_cast<E_SHADER_PARAMETER_TYPE*>(nullptr));
  const char* const* valueTypes = getStringsInternal(static_cast<E_SHADER_PARAMETER_VALUE_TYPE*>(nullptr));
  attributes->push("Definitions");
  const int count = attributes->getInt("ParameterCount");
  // A count larger than the groups the file has must not make the loop create groups
  // without end: no more entries are read than there were groups.
  const unsigned groups = attributes->getGroupsCount();
  for (int n = 0; n < count && static_cast<unsigned>(n) < groups; ++n) {
    char group[32];
    std::snprintf(group, sizeof(group), "Param_%d", n);
    attributes->push(group);
    const core::stringc name = attributes->getString("Name");
    const int type = attributes->getEnum("Type", types);
    const int valueType = attributes->getEnum("ValueType", valueTypes);
    const int arraySize = attributes->getInt("ArraySize");
    // Negative numbers are mapped before the cast: an array size of -3 becomes 0, which
    // addParameter refuses, where a plain cast would ask for 4294967293 elements.
    addParameter(name.c_str(), type < 0 ? 255u : static_cast<unsigned>(type),
                 valueType < 0 ? 255u : static_cast<unsigned>(valueType),
                 arraySize < 0 ? 0u : static_cast<uint32_t>(arraySize), 255);
    attributes->pop();
  }
  attributes->pop();
  // Values are read for registered parameters only, so the definitions have to be in place first.
  attributes->push("Content");
  deserializeValuesInNameOrder(attributes);
  attributes->pop();
}

}  // namespace video
}  // namespace strova
