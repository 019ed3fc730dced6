// What a driver did since beginScene (or resetFrameStatistics): the numbers benchmarks and
// tests read instead of guessing.
#pragma once

namespace strova {
namespace video {

struct SFrameStatistics {
  unsigned int DrawCalls = 0;            // draw calls that reached the device
  unsigned int StateChanges = 0;         // state calls that the cache let through
  unsigned int RedundantStateCalls = 0;  // of those, calls that repeated what the device already held
  unsigned int BytesUploaded = 0;        // buffer and texture data handed to the device
};

}  // namespace video
}  // namespace strova
