// Loading a movie of 5,000 tags (1,000 frames of a placement, a removal, an action block and
// a frame label each) through a movie definition against the least any reader must do with
// the same bytes: inflating the compressed movie with zlib and walking its tag headers, and
// for the plain movie walking the tag headers alone. Prints each ratio (load / reference).
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <cstdint>
#include <string>
#include <vector>

#include "BenchRatio.h"
#include "base/bx_file.h"
#include "support/SwfWriter.h"
#include "swfcore/movie/movie_def_impl.h"
#include "swfcore/as/player.h"
#include "swfcore/movie/tag_table.h"

using namespace swfcore;
using namespace kestrtest;

namespace {

// The tag walks expect 5 * kFrames + 1 tags, 5,001 with the closing end tag, so a change to the
// tags pushed per frame in timeline() must be carried into both of those checks.
const int kFrames = 1000;  // five tags a frame

std::vector<SwfTag> timeline() {
  std::vector<SwfTag> tags;
  for (int frame = 0; frame < kFrames; ++frame) {
    SwfPlacement place;
    // Depths cycle through 1 to 50: frame 49 uses 50 and frame 50 is back at 1. The removal below
    // names the same depth, so each frame takes away what it placed.
    place.depth = 1 + frame % 50;
    place.characterId = 1;
    place.hasMatrix = true;
    place.matrix.translateX = frame * 20;
    place.matrix.translateY = 400;
    place.name = "clip";
    tags.push_back({26, writePlacement(place)});
    // The depth is a 16-bit little-endian value. It stays at or below 50, so the low byte holds
    // all of it and the high byte is 0.
    tags.push_back({28, {static_cast<unsigned char>(place.depth), 0}});
    tags.push_back({12, {0x06, 0x07, 0}});
    const std::string label = "frame" + std::to_string(frame);
    // The + 1 takes in the string's terminating zero, so "frame7" becomes a body of 7 bytes.
    tags.push_back({43, std::vector<unsigned char>(label.c_str(), label.c_str() + label.size() + 1)});
    tags.push_back({1, {}});
  }
  tags.push_back({0, {}});
  return tags;
}

const std::vector<unsigned char>& movie(bool compressed) {
  // Both files are built once, on the first call. Callers fetch their reference before the timed
  // loop, which keeps the writing and compressing off the clock.
  static const std::vector<unsigned char> plain = [] {
    SwfHeader header;
    header.frameCount = kFrames;
    return writeSwfFile(header, timeline(), false);
  }();
  static const std::vector<unsigned char> packed = [] {
    SwfHeader header;
    header.frameCount = kFrames;
    return writeSwfFile(header, timeline(), true);
  }();
  return compressed ? packed : plain;
}

// Walks the tag headers of a movie body from just past the frame rectangle; answers the count.
int walk_tags(const unsigned char* body, size_t size) {
  // The rectangle opens with a 5-bit field width, followed by four fields of that width, padded to
  // a whole byte. With a width of 15 that is 65 bits, so 9 bytes; the 4 bytes of frame rate and
  // frame count put the first tag at offset 13.
  const int rect_bits = body[0] >> 3;
  size_t at = (5 + 4 * rect_bits + 7) / 8 + 4;
  int tags = 0;
  while (at + 2 <= size) {
    // The low 6 bits hold the length and the upper 10 the tag type. A type 43 tag with a 7-byte
    // body is 43 * 64 + 7 = 2759; a length field of 0x3F means that the real length follows in 4
    // bytes.
    const unsigned code = body[at] | (body[at + 1] << 8);
    at += 2;
    uint32_t length = code & 0x3F;
    if (length == 0x3F) {
      if (at + 4 > size) break;
      length = body[at] | (body[at + 1] << 8) | (body[at + 2] << 16) | (static_cast<uint32_t>(body[at + 3]) << 24);
      at += 4;
    }
    at += length;
    ++tags;
    // The end tag is counted before the loop stops, hence the + 1 in the callers' expected total.
    if ((code >> 6) == 0) break;
  }
  return tags;
}

void load(benchmark::State& state, bool compressed) {
  smart_ptr<player> p(new (swf::MEMHINT_DEFAULT) player(nullptr));
  ensure_loaders_registered();
  const std::vector<unsigned char>& bytes = movie(compressed);
  for (auto _ : state) {
    smart_ptr<movie_def_impl> m(new (swf::MEMHINT_DEFAULT) movie_def_impl(p.get_ptr(), 0, 1));
    m->read(new (swf::MEMHINT_DEFAULT) bx_file(bx_file::memory_buffer, static_cast<int>(bytes.size()), bytes.data()));
    // This catches a load that stopped early: the last frame must have been reached, and its
    // playlist must hold three entries out of the frame's five tags.
    if (m->get_frame_count() != kFrames || m->get_playlist(kFrames - 1).size() != 3) state.SkipWithError("not loaded");
    benchmark::DoNotOptimize(m.get_ptr());
  }
}

void BM_LoadCompressedMovie(benchmark::State& state) { load(state, true); }
BENCHMARK(BM_LoadCompressedMovie)->Unit(benchmark::kMicrosecond);

void BM_InflateAndWalkTags(benchmark::State& state) {
  const std::vector<unsigned char>& bytes = movie(true);
  const std::vector<unsigned char>& plain = movie(false);
  // The first 8 bytes of the file are never compressed, so the inflated body is exactly the plain
  // file less those 8 bytes.
  std::vector<unsigned char> body(plain.size() - 8);
  for (auto _ : state) {
    // uncompress reads this as the room available and overwrites it with the bytes written, so it
    // is set again in each iteration.
    uLongf size = static_cast<uLongf>(body.size());
    uncompress(body.data(), &size, bytes.data() + 8, static_cast<uLong>(bytes.size() - 8));
    if (walk_tags(body.data(), size) != 5 * kFrames + 1) state.SkipWithError("not walked");
  }
}
BENCHMARK(BM_InflateAndWalkTags)->Unit(benchmark::kMicrosecond);

void BM_LoadPlainMovie(benchmark::State& state) { load(state, false); }
BENCHMARK(BM_LoadPlainMovie)->Unit(benchmark::kMicrosecond);

void BM_WalkTags(benchmark::State& state) {
  const std::vector<unsigned char>& bytes = movie(false);
  for (auto _ : state) {
    const int tags = walk_tags(bytes.data() + 8, bytes.size() - 8);
    if (tags != 5 * kFrames + 1) state.SkipWithError("not walked");
    benchmark::DoNotOptimize(tags);
  }
}
BENCHMARK(BM_WalkTags)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  // In each pair the player's benchmark comes first and its reference second, by registered name.
  return kestrbench::runWithMedianRatios(argc, argv,
                                         {{"BM_LoadCompressedMovie", "BM_InflateAndWalkTags"},
                                          {"BM_LoadPlainMovie", "BM_WalkTags"}});
}
