// Random names (compiled batches): n characters of [0-9A-Za-z], each picked by the
// platform's lrand48 modulo 62. The generator is never seeded here; tests seed it with
// srand48.
#pragma once

#include "core/SAllocator.h"

namespace strova {
namespace core {

stringc randomString(int n);

}  // namespace core
}  // namespace strova
