// The process-buffer heap against the process heap (malloc/free) on the pattern it is
// made for: a stack of scratch buffers of 16 to 4096 bytes released newest first.
#include <cstdlib>
#include <cstring>

#include "BenchRatio.h"
#include "core/ProcessBuffer.h"

namespace {

const int Depth = 32;

// Sizes from 16 to 4096 bytes, fixed so both cases see the same requests.
struct Sizes {
  int bytes[Depth];
  Sizes() {
    unsigned state = 12345;
    for (int i = 0; i < Depth; ++i) {
      state = state * 1103515245u + 12345u;
      bytes[i] = 16 + static_cast<int>((state >> 8) % (4096 - 16 + 1));
    }
  }
};
const Sizes g_sizes;

void ProcessBufferHeapLifo(benchmark::State& state) {
  strova::core::setProcessBufferHeapSize(strova::core::RenderThreadProcessBufferHeapSize);
  void* buffers[Depth];
  for (auto _ : state) {
    for (int i = 0; i < Depth; ++i) {
      buffers[i] = strova::core::allocProcessBuffer(g_sizes.bytes[i]);
      static_cast<char*>(buffers[i])[0] = static_cast<char>(i);
    }
    benchmark::DoNotOptimize(buffers);
    for (int i = Depth; i-- > 0;) strova::core::releaseProcessBuffer(buffers[i]);
  }
  state.SetItemsProcessed(state.iterations() * Depth);
  strova::core::setProcessBufferHeapSize(0);
}

void MallocFreeLifo(benchmark::State& state) {
  void* buffers[Depth];
  for (auto _ : state) {
    for (int i = 0; i < Depth; ++i) {
      buffers[i] = std::malloc(static_cast<std::size_t>(g_sizes.bytes[i]));
      static_cast<char*>(buffers[i])[0] = static_cast<char>(i);
    }
    benchmark::DoNotOptimize(buffers);
    for (int i = Depth; i-- > 0;) std::free(buffers[i]);
  }
  state.SetItemsProcessed(state.iterations() * Depth);
}

}  // namespace

BENCHMARK(ProcessBufferHeapLifo);
BENCHMARK(MallocFreeLifo);

int main(int argc, char** argv) {
  return kestrbench::runWithMedianRatios(argc, argv, {{"ProcessBufferHeapLifo", "MallocFreeLifo", 0.3}});
}
