// The random sources that start from the clock. Each one lists, where it is defined, a
// function that starts it again from a given seed; a run that must repeat itself (the
// desktop launcher's fixed-step run) starts every listed source from one seed after the
// library is loaded, so no draw depends on when the library was loaded.
//
//   namespace {
//   uint32_t s_seed = clockMilliseconds();
//   void restart(uint32_t seed) { s_seed = seed; }
//   [[maybe_unused]] const bool s_listed = strova::os::listRandomSource(&restart);
//   }
//   ...
//   strova::os::restartRandomSources(1);   // every listed source now starts from 1
#pragma once

#include <cstdint>

namespace strova {
namespace os {

typedef void (*RestartRandomSource)(uint32_t seed);

// Lists the source; true, so that a static initialiser can list it. Listing the same
// function twice keeps one entry.
bool listRandomSource(RestartRandomSource restart);
// Calls every listed function with the seed, in the order they were listed.
void restartRandomSources(uint32_t seed);
// How many sources are listed.
int listedRandomSources();

}  // namespace os
}  // namespace strova
