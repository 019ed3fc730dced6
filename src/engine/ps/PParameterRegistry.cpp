/*
 * Resolves hashed parameter names to entries and writes values through them after a width check.
 */
#include "ps/PParameterRegistry.h"

#include <cstring>

namespace strova {
namespace ps {

SParameterEntry& PParameterRegistry::entry(const char* name) {
  // Map insertion leaves an existing entry untouched and returns its position, so one call serves
  // hit and miss.
  return Entries.insert(Pair(hashString(name), SParameterEntry{nullptr, 0, false})).first->second;
}

bool PParameterRegistry::write(const char* name, const void* value, uint32_t width) {
  const SParameterEntry& e = entry(name);
  if (!e.Address || e.Width != width) return false;
  if (e.IsScaleSlot) {
    float f;
    std::memcpy(&f, value, sizeof(f));
    static_cast<SScaleSlot*>(e.Address)->setFloat(f);
    return true;
  }
  std::memcpy(e.Address, value, width);
  return true;
}

}  // namespace ps
}  // namespace strova
