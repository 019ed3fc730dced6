// Reading zip entries through the engine against the plain library calls on the same
// bytes: a stored entry against fread of its bytes from a file, a deflated entry
// against zlib's uncompress of the same data. Prints each ratio (engine / reference).
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "io/CMemoryWriteFile.h"
#include "io/CZipReader.h"
#include "io/CZipWriter.h"
#include "io/CWriteFile.h"
#include "support/TempDataFolder.h"
#include "support/ZipFixtures.h"

using namespace strova::io;
using namespace kestrtest;

namespace {

const size_t kSize = 4 << 20;

struct Fixture {
  Fixture() : stored(patternBytes(kSize, 1)), text(textBytes(kSize, 2)) {
    folder.write("stored.raw", stored);
    IWriteFile* out = createWriteFile("stored.zip", false);
    CZipWriter* writer = new CZipWriter(out);
    writer->addNewFile("stored.bin", stored.data(), static_cast<unsigned>(stored.size()));
    writer->drop();
    out->drop();
    RawEntry deflated{"text.txt", rawDeflate(text), 8};
    deflated.uncompressedSize = static_cast<unsigned>(text.size());
    folder.write("deflated.zip", writeRawLocalEntries({deflated}));
    uLongf bound = compressBound(text.size());
    zlibData.resize(bound);
    compress2(zlibData.data(), &bound, text.data(), text.size(), 9);
    zlibData.resize(bound);
    storedZip = new CZipReader("stored.zip", true, true, 0);
    deflatedZip = new CZipReader("deflated.zip", true, true, 0);
  }
  ~Fixture() {
    storedZip->drop();
    deflatedZip->drop();
  }
  TempDataFolder folder;
  std::vector<unsigned char> stored, text, zlibData;
  CZipReader* storedZip;
  CZipReader* deflatedZip;
};

Fixture& fixture() {
  static Fixture s_fixture;
  return s_fixture;
}

void BM_ZipStoredEntry(benchmark::State& state) {
  Fixture& f = fixture();
  std::vector<unsigned char> buffer(kSize);
  for (auto _ : state) {
    IReadFile* entry = f.storedZip->openFile("stored.bin");
    benchmark::DoNotOptimize(entry->read(buffer.data(), kSize));
    entry->drop();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kSize);
}

void BM_FreadSameBytes(benchmark::State& state) {
  Fixture& f = fixture();
  std::vector<unsigned char> buffer(kSize);
  std::string path = f.folder.file("stored.raw");
  for (auto _ : state) {
    FILE* file = std::fopen(path.c_str(), "rb");
    benchmark::DoNotOptimize(std::fread(buffer.data(), 1, kSize, file));
    std::fclose(file);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kSize);
}

void BM_ZipDeflatedEntry(benchmark::State& state) {
  Fixture& f = fixture();
  for (auto _ : state) {
    IReadFile* entry = f.deflatedZip->openFile("text.txt");
    benchmark::DoNotOptimize(entry->getBuffer());
    entry->drop();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kSize);
}

void BM_ZlibUncompress(benchmark::State& state) {
  Fixture& f = fixture();
  std::vector<unsigned char> out(kSize);
  for (auto _ : state) {
    uLongf size = kSize;
    benchmark::DoNotOptimize(uncompress(out.data(), &size, f.zlibData.data(), f.zlibData.size()));
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kSize);
}

BENCHMARK(BM_ZipStoredEntry)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FreadSameBytes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ZipDeflatedEntry)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ZlibUncompress)->Unit(benchmark::kMillisecond);

class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.run_type == Run::RT_Iteration) times[run.benchmark_name()] = run.GetAdjustedRealTime();
    }
    ConsoleReporter::ReportRuns(runs);
  }
  std::map<std::string, double> times;
};

void printRatio(const RatioReporter& r, const char* engine, const char* reference) {
  auto a = r.times.find(engine);
  auto b = r.times.find(reference);
  if (a == r.times.end() || b == r.times.end() || b->second <= 0) return;
  std::printf("ratio %s / %s = %.2f\n", engine, reference, a->second / b->second);
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  printRatio(reporter, "BM_ZipStoredEntry", "BM_FreadSameBytes");
  printRatio(reporter, "BM_ZipDeflatedEntry", "BM_ZlibUncompress");
  benchmark::Shutdown();
  return 0;
}
