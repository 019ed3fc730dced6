// The Flash player's base library against the standard tools on the same work:
// stringi_hash lookups against std::unordered_map, the inflater against zlib's uncompress,
// the buffered reader against fread. Prints each ratio (player / reference).
#include <benchmark/benchmark.h>
#include <strings.h>
#include <zlib.h>

#include <cstdio>
#include <string>
#include <unordered_map>
#include <vector>

#include "BenchRatio.h"
#include "CaseInsensitiveKey.h"
#include "base/buffered_file.h"
#include "base/bx_file.h"
#include "base/hash.h"
#include "base/zlib_adapter.h"
#include "support/TempDataFolder.h"

using namespace swfcore;

namespace {

using kestrbench::CaseEqual;
using kestrbench::LowerHash;

// Each of the three pairs gives both sides the same input. The lookup pair builds equal name
// lists, while the other two share one Data object that makes a 4 MiB buffer, compresses it and
// writes the plain bytes to a temporary file. The inflate pair unpacks the compressed copy from
// memory, and the read pair opens the file anew in each iteration and takes it four bytes at a
// time.
const int kNames = 2000;
const size_t kBytes = 4 << 20;

std::vector<std::string> memberNames() {
  std::vector<std::string> names;
  // Scatters the numbers without repeats: 100003 is prime and larger than kNames, so no two
  // indices share a remainder. Index 13 gives 102947 % 100003 = 2944, hence member_2944. The
  // largest product, 1999 * 7919, still fits an int.
  for (int i = 0; i < kNames; ++i) names.push_back("member_" + std::to_string(i * 7919 % 100003));
  return names;
}

void BM_StringiHashLookup(benchmark::State& state) {
  std::vector<std::string> names = memberNames();
  stringi_hash<int> table;
  std::vector<bx_stringi> keys;
  for (int i = 0; i < kNames; ++i) {
    keys.emplace_back(names[static_cast<size_t>(i)].c_str());
    table.add(keys.back(), i);
  }
  for (auto& k : keys) k.get_hashi();  // names carry their hash, as member names do
  for (auto _ : state) {
    long sum = 0;
    for (const bx_stringi& k : keys) {
      int v = 0;
      table.get(k, &v);
      sum += v;
    }
    benchmark::DoNotOptimize(sum);
  }
}
BENCHMARK(BM_StringiHashLookup);

void BM_UnorderedMapLookup(benchmark::State& state) {
  std::vector<std::string> names = memberNames();
  std::unordered_map<std::string, int, LowerHash, CaseEqual> table;
  for (int i = 0; i < kNames; ++i) table[names[static_cast<size_t>(i)]] = i;
  for (auto _ : state) {
    long sum = 0;
    // The result of find is used without a check against end because each name was inserted above.
    for (const std::string& k : names) sum += table.find(k)->second;
    benchmark::DoNotOptimize(sum);
  }
}
BENCHMARK(BM_UnorderedMapLookup);

struct Data {
  Data() : plain(kBytes) {
    unsigned x = 1;
    for (size_t i = 0; i < plain.size(); ++i) {
      // Unsigned arithmetic wraps by definition, so the sequence is the same on each run.
      x = x * 1103515245u + 12345u;
      // One byte in five is pseudo-random and the rest cycle through a to g, so the data
      // compresses but not to almost nothing. The first byte comes from 1103527590 >> 16 = 16838,
      // whose low eight bits are 198.
      plain[i] = static_cast<unsigned char>((i % 5 == 0) ? (x >> 16) : 'a' + i % 7);
    }
    // compress2 needs room for the worst case. It then overwrites bound with the real length, and
    // the second resize trims the buffer to it.
    uLongf bound = compressBound(plain.size());
    packed.resize(bound);
    compress2(packed.data(), &bound, plain.data(), plain.size(), 6);
    packed.resize(bound);
    folder.write("plain.bin", plain);
  }
  kestrtest::TempDataFolder folder;
  std::vector<unsigned char> plain, packed;
};

Data& data() {
  static Data s_data;
  return s_data;
}

void BM_InflaterRead(benchmark::State& state) {
  Data& d = data();
  std::vector<unsigned char> out(kBytes);
  for (auto _ : state) {
    // A new source per iteration starts again at the first packed byte. It is declared before the
    // inflater that reads from it, and z is deleted while it still exists.
    bx_file source(bx_file::memory_buffer, static_cast<int>(d.packed.size()), d.packed.data());
    bx_file* z = zlib_adapter::make_inflater(&source);
    // Counts the bytes so far and is also the write offset. Reads may come back short; a return of
    // 0 ends the loop.
    int done = 0;
    while (int got = z->read_bytes(out.data() + done, 4096)) done += got;
    benchmark::DoNotOptimize(done);
    delete z;
  }
}
BENCHMARK(BM_InflaterRead);

void BM_ZlibUncompress(benchmark::State& state) {
  Data& d = data();
  std::vector<unsigned char> out(kBytes);
  for (auto _ : state) {
    // uncompress takes the capacity here and replaces it with the length written, so it has to be
    // set anew each time.
    uLongf size = kBytes;
    uncompress(out.data(), &size, d.packed.data(), d.packed.size());
    benchmark::DoNotOptimize(size);
  }
}
BENCHMARK(BM_ZlibUncompress);

// Small reads, as the stream reader makes them.
int fileRead(void* d, int n, void* h) { return static_cast<int>(std::fread(d, 1, static_cast<size_t>(n), static_cast<FILE*>(h))); }
// fseek's result passes straight through, so 0 means success.
int fileSeek(int p, void* h) { return std::fseek(static_cast<FILE*>(h), p, SEEK_SET); }
int fileSeekEnd(void* h) { return std::fseek(static_cast<FILE*>(h), 0, SEEK_END); }
// ftell wants a non-const stream, hence the cast; the 4 MiB position fits an int.
int fileTell(const void* h) { return static_cast<int>(std::ftell(static_cast<FILE*>(const_cast<void*>(h)))); }
bool fileEof(void* h) { return std::feof(static_cast<FILE*>(h)) != 0; }

void BM_BufferedRead(benchmark::State& state) {
  Data& d = data();
  for (auto _ : state) {
    FILE* f = std::fopen(d.folder.file("plain.bin").c_str(), "rb");
    // setvbuf has to come before the first read on the stream.
    setvbuf(f, nullptr, _IONBF, 0);  // the player's buffer is the only one
    bx_file source(f, fileRead, nullptr, fileSeek, fileSeekEnd, fileTell, fileEof, nullptr);
    bx_file* buffered = get_buffered_file(&source);
    unsigned char bytes[4];
    long sum = 0;
    while (buffered->read_bytes(bytes, 4) == 4) sum += bytes[0];
    benchmark::DoNotOptimize(sum);
    // The wrapper goes first, since it sits on source, which in turn reads from f.
    delete buffered;
    std::fclose(f);
  }
}
BENCHMARK(BM_BufferedRead);

void BM_Fread(benchmark::State& state) {
  Data& d = data();
  for (auto _ : state) {
    // The stream keeps stdio's default buffer, so this side also reads through one buffer.
    FILE* f = std::fopen(d.folder.file("plain.bin").c_str(), "rb");
    unsigned char bytes[4];
    long sum = 0;
    while (std::fread(bytes, 1, 4, f) == 4) sum += bytes[0];
    benchmark::DoNotOptimize(sum);
    std::fclose(f);
  }
}
BENCHMARK(BM_Fread);

}  // namespace

int main(int argc, char** argv) {
  // The names are plain strings, so a renamed benchmark function must be changed here too; the
  // compiler will not notice.
  return kestrbench::runWithMedianRatios(argc, argv,
                                   {{"BM_StringiHashLookup", "BM_UnorderedMapLookup"},
                                    {"BM_InflaterRead", "BM_ZlibUncompress"},
                                    {"BM_BufferedRead", "BM_Fread"}});
}
