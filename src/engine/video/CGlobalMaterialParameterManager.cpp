/*
 * Keeps the definitions of global shader parameters in a collection and sets aside room for their
 * values in one contiguous byte block. addParameter checks its input, reserves bytes at the end of
 * the block and stores their offset in the definition. Since definitions hold offsets and not
 * addresses, the block can be reallocated when it grows or is packed. Ids come from the
 * collection, and 0xFFFF means that there is none.
 */
#include "video/CGlobalMaterialParameterManager.h"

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

// Extends the used part by bytes, growing the block by doubling: with capacity 16 and 12 bytes
// used, a request for 24 needs 36 and allocates 64. On failure nothing has changed. Success may
// move the block, so raw pointers into it don't survive this call.
bool CGlobalMaterialParameterManager::reserve(uint32_t bytes) {
  const uint64_t used = getUsedSize();
  const uint64_t needed = used + bytes;
  if (needed > MaxBlockSize) return false;
  uint64_t capacity = getCapacity();
  if (needed > capacity) {
    if (capacity == 0) capacity = 1;
    while (capacity < needed) capacity *= 2;
    unsigned char* block = new (std::nothrow) unsigned char[capacity];
    if (!block) return false;
    if (used) std::memcpy(block, BlockStart, used);
    // Clears the spare room, so a parameter later placed there starts out as zero bytes.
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
  const uint16_t existing = Collection.getId(name);
  // A known name wins before the other arguments are checked: the caller gets the existing id even
  // if its type, value type or array size differ from the stored ones.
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
  const uint64_t bytes = uint64_t(arraySize) * detail::SShaderParameterTypeInspection::ValueTypeSize[valueType];
  // Taken before reserve moves the end of the used part, so it is where the new value begins.
  const uint32_t offset = getUsedSize();
  // The size test must precede the narrowing cast. 268435457 elements of 16 bytes make 4294967312
  // bytes, which the cast alone would cut down to 16.
  if (bytes > MaxBlockSize || !reserve(static_cast<uint32_t>(bytes))) {
    os::Printer::log(name, "array size too large", ELOG_ERROR);
    return 0xFFFF;
  }
  SShaderParameterDef def(core::SSharedString(name, true), static_cast<unsigned short>(type),
                          static_cast<unsigned char>(valueType), subId, arraySize, offset);
  // The name index borrows the text of the interned name that the stored definition holds.
  const uint16_t id = Collection.insert(def.Name.get(), def, false);
  if (id == 0xFFFF) {
    // Gives the reserved bytes back, as no definition refers to them; a block that has grown keeps
    // its new capacity.
    BlockUsed -= bytes;
    os::Printer::log(name, "too many global parameters", ELOG_ERROR);
    return 0xFFFF;
  }
  Collection.getProperties(id).Owner = this;
  return id;
}

bool CGlobalMaterialParameterManager::rename(uint16_t id, const char* newName, bool managed) {
  // Checked first because the properties of the id are copied before the collection gets to judge
  // the rename.
  if (!getParameterDef(id)) return false;
  // The collection gives a renamed entry fresh properties; the renderers that hold uses
  // of the parameter still hold them.
  const SPropeties kept = Collection.getProperties(id);
  if (!Collection.rename(id, newName, managed)) return false;
  Collection.getProperties(id) = kept;
  return true;
}

void CGlobalMaterialParameterManager::grabInternal(uint16_t id) {
  if (getParameterDef(id)) ++Collection.getProperties(id).UseCount;
}

// Only the count changes; a parameter whose count reaches zero stays registered until it is
// removed.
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

void CGlobalMaterialParameterManager::pack() {
  if (!NoRemoval || Tight) return;
  const uint32_t used = getUsedSize();
  unsigned char* block = nullptr;
  if (used) {
    block = new (std::nothrow) unsigned char[used];
    // Without memory for the copy the old block simply stays in use, and Tight remains false so
    // that a later call can try again.
    if (!block) return;
    std::memcpy(block, BlockStart, used);
  }
  delete[] BlockStart;
  BlockStart = block;
  // The capacity now equals the used size, so the next parameter that needs room makes reserve
  // allocate again. With nothing used, all three pointers become null.
  BlockUsed = BlockEnd = block ? block + used : nullptr;
  Tight = true;
}

void CGlobalMaterialParameterManager::setAutoPacking(bool on) {
  // Only the change from off to on calls pack; setting it to true again does nothing more.
  const bool turnedOn = on && !AutoPacking;
  AutoPacking = on;
  if (turnedOn) pack();
}

}  // namespace video
}  // namespace strova
