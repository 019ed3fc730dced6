// Loading a 20 MB binary scene file (read into one image and relocated) against fread of
// the same file into one block, kept and fresh for each read. Prints the ratios
// (engine / fread).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "BenchPairedTurns.h"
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

// A block for the whole file whose first byte starts a cache line. The kernel's copy from
// the file cache runs a fifth to a third slower into bytes that lie a few bytes past their
// place in the cache's page, and where the heap puts a 20 MB block (16 or 32 bytes past a
// line, seen here) depends on what the run allocated before it: the loader places its
// image as the file lies, and the reference is placed alike, the same in every run.
class CLineBlock {
 public:
  explicit CLineBlock(size_t size) : m_bytes(size + Line - 1), m_size(size) {}
  unsigned char* data() {
    const uintptr_t at = reinterpret_cast<uintptr_t>(m_bytes.data());
    return m_bytes.data() + ((Line - at % Line) % Line);
  }
  size_t size() const { return m_size; }

 private:
  static const size_t Line = 64;
  std::vector<unsigned char> m_bytes;
  size_t m_size;
};

// fread of the file into block.
void freadOnce(Fixture& f, CLineBlock& block) {
  std::FILE* in = std::fopen(f.folder.file("large.bdae").c_str(), "rb");
  const size_t n = in ? std::fread(block.data(), 1, block.size(), in) : 0;
  if (in) std::fclose(in);
  benchmark::DoNotOptimize(n);
}

// Each case times its side and its reference in turns inside every iteration
// (BenchPairedTurns.h): a repetition's ratio is that of two sums taken milliseconds apart.
void BM_BdaeLoad(benchmark::State& state) {
  Fixture& f = fixture();
  CLineBlock block(f.bytes.size());
  if (!loadOnce(f)) {
    state.SkipWithError("did not load");
    return;
  }
  kestrbench::pairedTurns(state, "BM_BdaeLoad", {nullptr, nullptr, [&f] { loadOnce(f); }},
                          {nullptr, nullptr, [&f, &block] { freadOnce(f, block); }});
}
BENCHMARK(BM_BdaeLoad)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(kestrbench::PairedIterations);

// The same read into a block allocated for each read, as the loader's image is when no
// kept block serves it.
void BM_BdaeLoadBesideFreshBlock(benchmark::State& state) {
  Fixture& f = fixture();
  if (!loadOnce(f)) {
    state.SkipWithError("did not load");
    return;
  }
  kestrbench::pairedTurns(state, "BM_BdaeLoadBesideFreshBlock", {nullptr, nullptr, [&f] { loadOnce(f); }},
                          {nullptr, nullptr, [&f] {
                             CLineBlock block(f.bytes.size());
                             freadOnce(f, block);
                           }});
}
BENCHMARK(BM_BdaeLoadBesideFreshBlock)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(kestrbench::PairedIterations);

}  // namespace

int main(int argc, char** argv) {
  return kestrbench::runWithMedianRatios(argc, argv,
                                         {{"BM_BdaeLoad", "BM_FreadWhole", 1.15},
                                          {"BM_BdaeLoadBesideFreshBlock", "BM_FreadFreshBlock"}});
}
