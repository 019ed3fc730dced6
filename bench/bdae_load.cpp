// Loading a 20 MB binary scene file (read into one image and relocated) against fread of
// the same file into one block, kept and fresh for each read. Prints the ratios
// (engine / fread).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "BenchRatio.h"
#include "collada/file/CResFileReader.h"
#include "collada/file/ResFile.h"
#include "io/CReadFile.h"
#include "support/BdaeWriter.h"
#include "support/TempDataFolder.h"

using namespace strova;
using namespace kestrtest;

namespace {

// Nodes with names and child lists in the image, and the vertex data in segments.
std::vector<unsigned char> largeFile() {
  BdaeWriter w;
  w.setVersion("0,0,0,779");
  const uint32_t nodes = 100000;
  BdaeWriter::Ref scene = w.addList(w.root(), 0x94, 1, bdae::VisualSceneSize);
  BdaeWriter::Ref first = w.addList(scene, 0x08, nodes, bdae::NodeSize);
  for (uint32_t i = 0; i < nodes; ++i) {
    BdaeWriter::Ref node = first.at(i * bdae::NodeSize);
    w.string(node, 0x00, ("node" + std::to_string(i)).c_str());
    if (i + 1 < nodes) {
      w.u32(node, 0x38, 1);
      w.pointer(node, 0x3c, first.at((i + 1) * bdae::NodeSize));
    }
  }
  for (int s = 0; s < 8; ++s) w.addSegment(1, (10u << 20) / 8);
  w.setSeparateSegments(false);
  return w.build();
}

struct Fixture {
  Fixture() : bytes(largeFile()) { folder.write("large.bdae", bytes); }
  TempDataFolder folder;
  std::vector<unsigned char> bytes;
};

Fixture& fixture() {
  static Fixture s_fixture;
  return s_fixture;
}

// One load of the file; false when it did not load.
bool loadOnce(Fixture& f) {
  io::IReadFile* file = io::createReadFile(f.folder.file("large.bdae").c_str());
  collada::CResFileReader reader(file);
  res::File loaded;
  const int result = loaded.Init(&reader);
  benchmark::DoNotOptimize(result);
  file->drop();
  return result == 0;
}

// fread of the file into block.
void freadOnce(Fixture& f, std::vector<unsigned char>& block) {
  std::FILE* in = std::fopen(f.folder.file("large.bdae").c_str(), "rb");
  const size_t n = in ? std::fread(block.data(), 1, block.size(), in) : 0;
  if (in) std::fclose(in);
  benchmark::DoNotOptimize(n);
}

// The two sides take turns in batches within every iteration of every case, and each case
// times only its own side: a case and its reference share the machine's load from one
// moment to the next instead of from one repetition to the next. A batch starts with one
// untimed run, so that each side is timed as it runs on its own, after itself. A tenth of
// a second of one side's own time is some fifty turns of each.
const int Batch = 8;

template <typename Own, typename Other>
void takeTurns(benchmark::State& state, Own own, Other other) {
  using Clock = std::chrono::steady_clock;
  for (auto _ : state) {
    if (!own()) {
      state.SkipWithError("did not load");
      break;
    }
    const Clock::time_point begin = Clock::now();
    for (int i = 0; i < Batch; ++i) own();
    state.SetIterationTime(std::chrono::duration<double>(Clock::now() - begin).count() / Batch);
    for (int i = 0; i < Batch; ++i) other();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(fixture().bytes.size()));
}

void BM_BdaeLoad(benchmark::State& state) {
  Fixture& f = fixture();
  std::vector<unsigned char> block(f.bytes.size());
  takeTurns(state, [&] { return loadOnce(f); }, [&] { freadOnce(f, block); });
}
BENCHMARK(BM_BdaeLoad)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(0.1);

void BM_FreadWhole(benchmark::State& state) {
  Fixture& f = fixture();
  std::vector<unsigned char> block(f.bytes.size());
  takeTurns(state, [&] { freadOnce(f, block); return true; }, [&] { loadOnce(f); });
}
BENCHMARK(BM_FreadWhole)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(0.1);

// The same read into a block allocated for each load, as the loader's image is: most of
// a load's time is the kernel handing out fresh pages.
void BM_FreadFreshBlock(benchmark::State& state) {
  Fixture& f = fixture();
  takeTurns(state,
            [&] {
              std::vector<unsigned char> block(f.bytes.size());
              freadOnce(f, block);
              return true;
            },
            [&] { loadOnce(f); });
}
BENCHMARK(BM_FreadFreshBlock)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(0.1);

}  // namespace

int main(int argc, char** argv) {
  return kestrbench::runWithMedianRatios(argc, argv,
                                   {{"BM_BdaeLoad/min_time:0.100/manual_time", "BM_FreadWhole/min_time:0.100/manual_time", 1.15},
                                          {"BM_BdaeLoad/min_time:0.100/manual_time", "BM_FreadFreshBlock/min_time:0.100/manual_time"}});
}
