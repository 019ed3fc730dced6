// The ActionScript 3 bytecode block of a movie (a DoABC tag), held by its movie with a
// strong reference; the virtual machine of that language derives its blocks from this class.
#pragma once

#include "base/ref_counted.h"

namespace swfcore {

class abc_def : public ref_counted {};

}  // namespace swfcore
