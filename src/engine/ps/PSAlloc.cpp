/*
 * Pairs StrovaAlloc with StrovaFree, so a PS_NEW block must go back through PS_FREE.
 */
#include "ps/PSAlloc.h"

#include "kestrbase/memory/CustomAlloc.h"
#include "memory/EMemoryHint.h"

namespace strova {
namespace ps {

void* PS_NEW(uint32_t bytes) { return StrovaAlloc(bytes, memory::EMH_DEFAULT); }

void PS_FREE(void* block) { StrovaFree(block); }

}  // namespace ps
}  // namespace strova
