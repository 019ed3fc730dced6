// The device-font glyph cache against FreeType on the same glyphs: a warm cache's
// get_glyph_region against the benchmark's own FT_Load_Char render (a hit must cost under
// 1/20 of a render), and a round of evictions through a full cache against a reset and
// refill of the same number of glyphs. Prints each ratio (cache / reference).
#include <benchmark/benchmark.h>

#include <ft2build.h>
#include FT_FREETYPE_H

#include <string>

#include "BenchRatio.h"
#include "base/file_callbacks.h"
#include "support/RecordingRenderHandler.h"
#include "swfcore/render_handler.h"
#include "swfcore/text/font_file.h"
#include "swfcore/text/glyph_provider.h"
#include "swfcore/text/glyph_texture_cache.h"
#include "swfcore/text/text_fixture.h"

using namespace swfcore;

namespace {

const char kCodes[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz#&";
const int kCodeCount = 64;

struct Setup {
  Setup() {
    s_render_handler = &handler;
    file_callbacks callbacks = {texttest::openFile,      texttest::readFile, texttest::writeFile,
                                texttest::seekFile,      texttest::seekFileToEnd, texttest::tellFile,
                                texttest::fileAtEnd,     texttest::closeFile};
    register_file_callbacks(&callbacks);
    texttest::fontTable()["Sans"] = texttest::kDejaVuSans;
    register_fontfile_callback(texttest::lookUpFont);
  }
  kestrtest::RecordingRenderHandler handler;
};

void setUp() { static Setup once; }

void BM_CacheHit(benchmark::State& state) {
  setUp();
  glyph_provider provider(1024, 1024, true, 1.0f);
  face_entity* face = provider.get_face_entity("Sans", false, false);
  glyph_texture_cache::filter_info plain;
  rect r;
  for (int i = 0; i < kCodeCount; ++i) provider.m_glyph_cache->get_glyph_region(kCodes[i], face, 24, plain, r);
  for (auto _ : state) {
    for (int i = 0; i < kCodeCount; ++i) provider.m_glyph_cache->get_glyph_region(kCodes[i], face, 24, plain, r);
    benchmark::DoNotOptimize(r);
  }
}
BENCHMARK(BM_CacheHit);

void BM_FreeTypeRender(benchmark::State& state) {
  FT_Library library;
  FT_Face face;
  FT_Init_FreeType(&library);
  FT_New_Face(library, texttest::kDejaVuSans, 0, &face);
  for (auto _ : state) {
    for (int i = 0; i < kCodeCount; ++i) {
      FT_Set_Pixel_Sizes(face, 0, 24);
      FT_Load_Char(face, static_cast<FT_ULong>(kCodes[i]), FT_LOAD_RENDER);
      benchmark::DoNotOptimize(face->glyph->bitmap.buffer);
    }
  }
  FT_Done_Face(face);
  FT_Done_FreeType(library);
}
BENCHMARK(BM_FreeTypeRender);

// A 128 × 128 texture holds 64 one-cell glyphs; each round asks for the set at the other
// size, every glyph evicting the oldest one.
void BM_EvictionRound(benchmark::State& state) {
  setUp();
  glyph_provider provider(128, 128, true, 1.0f);
  face_entity* face = provider.get_face_entity("Sans", false, false);
  glyph_texture_cache::filter_info plain;
  rect r;
  int size = 10;
  for (int i = 0; i < kCodeCount; ++i) provider.m_glyph_cache->get_glyph_region(kCodes[i], face, size, plain, r);
  for (auto _ : state) {
    size = size == 10 ? 11 : 10;
    for (int i = 0; i < kCodeCount; ++i) provider.m_glyph_cache->get_glyph_region(kCodes[i], face, size, plain, r);
  }
  if (provider.m_glyph_cache->m_used_regions.size() != kCodeCount) state.SkipWithError("glyphs did not fit one cell");
}
BENCHMARK(BM_EvictionRound);

void BM_ResetAndRefill(benchmark::State& state) {
  setUp();
  glyph_provider provider(128, 128, true, 1.0f);
  face_entity* face = provider.get_face_entity("Sans", false, false);
  glyph_texture_cache::filter_info plain;
  rect r;
  int size = 10;
  for (auto _ : state) {
    size = size == 10 ? 11 : 10;
    provider.m_glyph_cache->reset();
    for (int i = 0; i < kCodeCount; ++i) provider.m_glyph_cache->get_glyph_region(kCodes[i], face, size, plain, r);
  }
}
BENCHMARK(BM_ResetAndRefill);

}  // namespace

int main(int argc, char** argv) {
  return kestrbench::runWithMedianRatios(argc, argv,
                                         {{"BM_CacheHit", "BM_FreeTypeRender", 0.05},
                                          {"BM_EvictionRound", "BM_ResetAndRefill"}});
}
