// A text field's layout of 2,000 characters from warm glyph entities against a plain
// FreeType loop over the same text (FT_Load_Char without rendering, the advance of each
// glyph summed), goal <= 0.5; and a recorded replay of the field against a fresh display
// of it through a recording render handler, goal <= 0.5.
#include <benchmark/benchmark.h>

#include <ft2build.h>
#include FT_FREETYPE_H

#include <memory>
#include <string>

#include "BenchRatio.h"
#include "base/file_callbacks.h"
#include "support/RecordingRenderHandler.h"
#include "swfcore/as/player.h"
#include "swfcore/movie/font.h"
#include "swfcore/player_context.h"
#include "swfcore/text/edit_text_character.h"
#include "swfcore/text/glyph_provider.h"
#include "swfcore/text/text_fixture.h"
#include "swfcore/text/text_movie_fixture.h"

using namespace swfcore;

namespace {

const int kSize = 12;  // pixels

std::string sample_text() {
  const std::string words = "The quick brown fox jumps over a lazy dog. ";
  std::string text;
  while (text.size() < 2000) text += words;
  text.resize(2000);
  return text;
}

struct field_scene {
  kestrtest::RecordingRenderHandler handler;
  std::unique_ptr<kestrtest::InstalledRenderHandler> installed;
  smart_ptr<player_context> players;
  smart_ptr<player> owner;
  smart_ptr<character> parent;
  smart_ptr<edit_text_character> field;
  std::string text = sample_text();

  field_scene() {
    file_callbacks callbacks = {texttest::openFile, texttest::readFile, texttest::writeFile, texttest::seekFile,
                                texttest::seekFileToEnd, texttest::tellFile, texttest::fileAtEnd, texttest::closeFile};
    register_file_callbacks(&callbacks);
    texttest::fontTable()["Sans"] = texttest::kDejaVuSans;
    register_fontfile_callback(texttest::lookUpFont);
    installed.reset(new kestrtest::InstalledRenderHandler(&handler));
    players = new (swf::MEMHINT_DEFAULT) player_context(new (swf::MEMHINT_DEFAULT) glyph_provider(1024, 1024, true, 1.0f),
                                                         nullptr);
    owner = new (swf::MEMHINT_DEFAULT) player(players.get_ptr());
    parent = new (swf::MEMHINT_DEFAULT) texttest::plain_instance(owner.get_ptr());
    smart_ptr<edit_text_character_def> def(new (swf::MEMHINT_DEFAULT) edit_text_character_def(owner.get_ptr(), 400, 600));
    def->m_made_font->m_name = "Sans";
    def->m_text_height = kSize * 20.0f;
    def->m_multiline = def->m_word_wrap = true;
    field = new (swf::MEMHINT_DEFAULT) edit_text_character(owner.get_ptr(), parent.get_ptr(), def.get_ptr(), 0);
    field->set_text(text.c_str(), false);  // warms the glyph entities
    handler.set_context(players.get_ptr());
  }
};

field_scene& scene() {
  static field_scene* s = new field_scene();  // kept to process exit
  return *s;
}

void BM_FormatText(benchmark::State& state) {
  field_scene& s = scene();
  for (auto _ : state) {
    s.field->format_text(false);
    benchmark::DoNotOptimize(s.field->m_glyph_records.size());
  }
}
BENCHMARK(BM_FormatText)->Unit(benchmark::kMicrosecond);

void BM_FreeTypeAdvances(benchmark::State& state) {
  FT_Library library;
  FT_Face face;
  if (FT_Init_FreeType(&library) != 0 || FT_New_Face(library, texttest::kDejaVuSans, 0, &face) != 0) {
    state.SkipWithError("no FreeType face");
    return;
  }
  FT_Set_Pixel_Sizes(face, 0, kSize);
  const std::string text = sample_text();
  for (auto _ : state) {
    long advance = 0;
    for (char c : text) {
      if (FT_Load_Char(face, static_cast<unsigned char>(c), FT_LOAD_DEFAULT) == 0) advance += face->glyph->advance.x;
    }
    benchmark::DoNotOptimize(advance);
  }
  FT_Done_Face(face);
  FT_Done_FreeType(library);
}
BENCHMARK(BM_FreeTypeAdvances)->Unit(benchmark::kMicrosecond);

void BM_FreshDisplay(benchmark::State& state) {
  field_scene& s = scene();
  s.owner->m_render_caching = false;
  for (auto _ : state) {
    s.handler.calls.clear();
    s.handler.drawn.clear();
    s.field->display();
  }
}
BENCHMARK(BM_FreshDisplay)->Unit(benchmark::kMicrosecond);

void BM_RecordedReplay(benchmark::State& state) {
  field_scene& s = scene();
  s.owner->m_render_caching = true;
  s.field->display();  // records
  for (auto _ : state) {
    s.handler.calls.clear();
    s.handler.drawn.clear();
    s.field->display();
  }
  s.owner->m_render_caching = false;
}
BENCHMARK(BM_RecordedReplay)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  return kestrbench::runWithMedianRatios(
      argc, argv, {{"BM_FormatText", "BM_FreeTypeAdvances", 0.5}, {"BM_RecordedReplay", "BM_FreshDisplay", 0.5}});
}
