// The sample movie "abc_sample.swf": an ActionScript 3 block (written by the ABC writer)
// whose class "sample.Main" is bound to the main timeline by SymbolClass. The constructor
// traces through findpropstrict/callpropvoid, reads its slot trait, calls its method trait
// and stops at its first unsupported opcode.
#pragma once

#include <vector>

namespace kestrtest {

std::vector<unsigned char> writeAbcSampleSwf();

}  // namespace kestrtest
