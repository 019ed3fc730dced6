// The particle library's raw blocks (render buffers): engine blocks with the default hint.
#pragma once

#include <cstdint>

namespace strova {
namespace ps {

void* PS_NEW(uint32_t bytes);
void PS_FREE(void* block);

}  // namespace ps
}  // namespace strova
