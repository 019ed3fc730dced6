// Reading zip entries through the engine against the plain library calls on the same
// bytes: a stored entry of 4 KiB, 64 KiB, 1 MiB and 4 MiB against fopen + fread + fclose
// of a file holding just its bytes; a deflated entry against what the engine itself does
// with one: read the compressed bytes from the open archive, raw-inflate them into a new
// block and check the CRC-32 of the result. Prints each median ratio (engine /
// reference) with its goal.
#include <zlib.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "BenchRatio.h"
#include "io/CZipReader.h"
#include "io/CZipWriter.h"
#include "io/CWriteFile.h"
#include "support/TempDataFolder.h"
#include "support/ZipFixtures.h"

using namespace strova::io;
using namespace kestrtest;

namespace {

const size_t kStoredSizes[] = {4 << 10, 64 << 10, 1 << 20, 4 << 20};
const size_t kDeflatedSize = 4 << 20;

std::string storedName(size_t size) { return "stored" + std::to_string(size) + ".bin"; }

struct Fixture {
  Fixture() : text(textBytes(kDeflatedSize, 2)) {
    IWriteFile* out = createWriteFile("stored.zip", false);
    CZipWriter* writer = new CZipWriter(out);
    for (size_t size : kStoredSizes) {
      std::vector<unsigned char> bytes = patternBytes(size, static_cast<unsigned>(size));
      folder.write(storedName(size) + ".raw", bytes);
      writer->addNewFile(storedName(size).c_str(), bytes.data(), static_cast<unsigned>(bytes.size()));
    }
    writer->drop();
    out->drop();
    RawEntry deflated{"text.txt", rawDeflate(text), 8};
    deflated.uncompressedSize = static_cast<unsigned>(text.size());
    deflated.crc = static_cast<unsigned>(crc32(0L, text.data(), static_cast<uInt>(text.size())));
    compressed = deflated.data;
    folder.write("deflated.zip", writeRawLocalEntries({deflated}));
    folder.write("deflated.raw", compressed);
    storedZip = new CZipReader("stored.zip", true, true, 0);
    deflatedZip = new CZipReader("deflated.zip", true, true, 0);
  }
  ~Fixture() {
    storedZip->drop();
    deflatedZip->drop();
  }
  TempDataFolder folder;
  std::vector<unsigned char> text, compressed;
  CZipReader* storedZip;
  CZipReader* deflatedZip;
};

Fixture& fixture() {
  static Fixture s_fixture;
  return s_fixture;
}

void BM_ZipStoredEntry(benchmark::State& state) {
  Fixture& f = fixture();
  const size_t size = static_cast<size_t>(state.range(0));
  const std::string name = storedName(size);
  std::vector<unsigned char> buffer(size);
  for (auto _ : state) {
    IReadFile* entry = f.storedZip->openFile(name.c_str());
    if (!entry) {
      state.SkipWithError("entry did not open");
      break;
    }
    benchmark::DoNotOptimize(entry->read(buffer.data(), static_cast<unsigned>(size)));
    entry->drop();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(size));
}

void BM_FreadSameBytes(benchmark::State& state) {
  Fixture& f = fixture();
  const size_t size = static_cast<size_t>(state.range(0));
  std::vector<unsigned char> buffer(size);
  std::string path = f.folder.file(storedName(size) + ".raw");
  for (auto _ : state) {
    FILE* file = std::fopen(path.c_str(), "rb");
    benchmark::DoNotOptimize(std::fread(buffer.data(), 1, size, file));
    std::fclose(file);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(size));
}

void BM_ZipDeflatedEntry(benchmark::State& state) {
  Fixture& f = fixture();
  for (auto _ : state) {
    IReadFile* entry = f.deflatedZip->openFile("text.txt");
    if (!entry) {
      state.SkipWithError("entry did not open");
      break;
    }
    benchmark::DoNotOptimize(entry->getBuffer());
    entry->drop();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kDeflatedSize);
}

// The same work on the same bytes with zlib and stdio: seek and read the compressed
// bytes from an open file, raw inflate into a new block, CRC-32 of the result.
void BM_RawInflateWithCrc(benchmark::State& state) {
  Fixture& f = fixture();
  std::string path = f.folder.file("deflated.raw");
  FILE* file = std::fopen(path.c_str(), "rb");
  const size_t compressedSize = f.compressed.size();
  for (auto _ : state) {
    std::unique_ptr<unsigned char[]> input(new unsigned char[compressedSize]);
    std::unique_ptr<unsigned char[]> output(new unsigned char[kDeflatedSize]);
    std::fseek(file, 0, SEEK_SET);
    benchmark::DoNotOptimize(std::fread(input.get(), 1, compressedSize, file));
    z_stream stream = {};
    stream.next_in = input.get();
    stream.avail_in = static_cast<uInt>(compressedSize);
    stream.next_out = output.get();
    stream.avail_out = static_cast<uInt>(kDeflatedSize);
    inflateInit2(&stream, -MAX_WBITS);
    benchmark::DoNotOptimize(inflate(&stream, Z_FINISH));
    inflateEnd(&stream);
    benchmark::DoNotOptimize(crc32(0L, output.get(), static_cast<uInt>(kDeflatedSize)));
  }
  std::fclose(file);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kDeflatedSize);
}

void sizes(benchmark::internal::Benchmark* b) {
  for (size_t size : kStoredSizes) b->Arg(static_cast<int64_t>(size));
}

BENCHMARK(BM_ZipStoredEntry)->Apply(sizes)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FreadSameBytes)->Apply(sizes)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ZipDeflatedEntry)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RawInflateWithCrc)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  std::vector<kestrbench::SRatioGoal> ratios;
  for (size_t size : kStoredSizes) {
    const std::string arg = "/" + std::to_string(size);
    // Below 4 MiB the goal is 1.1x; the 4 MiB entry is read for comparison at the same goal.
    ratios.push_back({"BM_ZipStoredEntry" + arg, "BM_FreadSameBytes" + arg, 1.1});
  }
  // No goal for deflated entries: the reference does the same work, for comparison.
  ratios.push_back({"BM_ZipDeflatedEntry", "BM_RawInflateWithCrc", 0});
  return kestrbench::runWithMedianRatios(argc, argv, ratios);
}
