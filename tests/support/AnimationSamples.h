// A sample asset with one animation of every track kind over one data block, for tests,
// fuzz seeds and the benchmark: the block and the asset around any block bytes.
//
//   std::vector<unsigned char> file = animationSampleAsset(animationSampleBlock(), false);
#pragma once

#include <vector>

namespace kestrtest {

// Sources: 0 ms times {0, 100, 200}; 1 twelve floats; 2 u8 frames {0, 3, 6}; 3 u16
// frames {0, 3, 6}; 4 twelve s16; 5 twelve s8; 6 twelve bytes; 7 three floats.
std::vector<unsigned char> animationSampleBlock();
// The asset: its one segment [0, 10000) holds block, inside the file or on demand.
std::vector<unsigned char> animationSampleAsset(const std::vector<unsigned char>& block, bool onDemand);

}  // namespace kestrtest
