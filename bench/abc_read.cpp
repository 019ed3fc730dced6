// Reading a generated ActionScript 3 block of about 1 MB (integer, unsigned and name pools,
// method signatures and bodies) through abc_def::read against a plain loop that decodes the
// same bytes as u30 fields: every byte after the version is part of one u30 field, as the
// block holds no doubles or strings and its code bytes are below 0x80. Prints the ratio.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <vector>

#include "BenchRatio.h"
#include "base/bx_file.h"
#include "support/AbcWriter.h"
#include "support/SwfWriter.h"
#include "swfcore/as/player.h"
#include "swfcore/avm2/as_3_function.h"
#include "swfcore/movie/abc_def.h"
#include "swfcore/movie/movie_def_impl.h"
#include "swfcore/stream.h"

using namespace swfcore;
using namespace kestrtest;

namespace {

const int kMethods = 2000;

const std::vector<unsigned char>& tag_bytes() {
  static const std::vector<unsigned char> bytes = [] {
    std::mt19937 rng(7);
    std::uniform_int_distribution<uint32_t> value(0, (1u << 28) - 1);
    AbcWriter w;
    for (int i = 0; i < 150000; ++i) w.integer(static_cast<int32_t>(value(rng) >> (i % 4 * 7)));
    for (int i = 0; i < 100000; ++i) w.uinteger(value(rng) >> (i % 4 * 7));
    for (int i = 0; i < 2000; ++i) w.namespaces.push_back({0x16, 0});
    for (int i = 0; i < 20000; ++i) w.multiname({0x07, static_cast<uint32_t>(1 + i % 2000), 0, 0});
    for (int i = 0; i < kMethods; ++i) {
      AbcWriter::Method m;
      m.paramTypes = {1, 2, 3};
      m.returnType = 4;
      w.method(m);
      AbcWriter::Body b;
      b.method = static_cast<uint32_t>(i);
      b.code = std::vector<unsigned char>(64, 0x47);
      w.body(b);
    }
    std::vector<unsigned char> block = w.write();
    std::vector<unsigned char> tag = tagHeader(82, static_cast<int>(block.size()), true);
    tag.insert(tag.end(), block.begin(), block.end());
    return tag;
  }();
  return bytes;
}

const int kHeader = 6;  // the long tag header

void BM_ReadAbcBlock(benchmark::State& state) {
  smart_ptr<player> p(new (swf::MEMHINT_DEFAULT) player(nullptr));
  smart_ptr<movie_def_impl> m(new (swf::MEMHINT_DEFAULT) movie_def_impl(p.get_ptr(), 0, 1));
  const std::vector<unsigned char>& bytes = tag_bytes();
  for (auto _ : state) {
    bx_file file(bx_file::memory_buffer, static_cast<int>(bytes.size()), const_cast<unsigned char*>(bytes.data()));
    stream in(&file, false);
    in.open_tag();
    smart_ptr<abc_def> abc(new (swf::MEMHINT_DEFAULT) abc_def(p.get_ptr()));
    abc->read(&in, m.get_ptr());
    in.close_tag();
    if (abc->methods.size() != kMethods || abc->methods[kMethods - 1]->code.size() != 64) state.SkipWithError("not read");
    benchmark::DoNotOptimize(abc.get_ptr());
    // The method objects stay in the player's heap until a collection, outside the reading.
    state.PauseTiming();
    abc = nullptr;
    p->set_as_garbage();
    p->clear_garbage();
    state.ResumeTiming();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes.size()));
}
BENCHMARK(BM_ReadAbcBlock)->Unit(benchmark::kMillisecond);

void BM_DecodeU30Fields(benchmark::State& state) {
  const std::vector<unsigned char>& bytes = tag_bytes();
  for (auto _ : state) {
    uint64_t sum = 0;
    int fields = 0;
    const unsigned char* p = bytes.data() + kHeader + 4;
    const unsigned char* end = bytes.data() + bytes.size();
    while (p < end) {
      uint32_t v = 0;
      for (int shift = 0; shift < 35 && p < end; shift += 7) {
        const unsigned char b = *p++;
        v |= static_cast<uint32_t>(b & 0x7F) << shift;
        if (!(b & 0x80)) break;
      }
      sum += v;
      ++fields;
    }
    benchmark::DoNotOptimize(sum);
    benchmark::DoNotOptimize(fields);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes.size()));
}
BENCHMARK(BM_DecodeU30Fields)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  return kestrbench::runWithMedianRatios(argc, argv, {{"BM_ReadAbcBlock", "BM_DecodeU30Fields", 5.0}});
}
