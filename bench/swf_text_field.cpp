// A text field's layout of 2,000 characters from warm glyph entities against a plain
// FreeType loop over the same text (FT_Load_Char without rendering, the advance of each
// glyph summed), goal <= 0.5; and a recorded replay of the field against a fresh display
// of it, through a recording render handler (the player's side alone), goal <= 0.5, and
// through the player's render handler over the engine's driver with a null OpenGL table
// behind it (the player's, the handler's and the driver's work without OpenGL's), goal <=
// 0.1. The field is first drawn on Mesa's headless context, which makes its glyph cache.
#include <GLES2/gl2.h>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <ft2build.h>
#include FT_FREETYPE_H

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>

#include "BenchNullGL.h"
#include "BenchRatio.h"
#include "BenchSwfStage.h"
#include "IDevice.h"
#include "base/file_callbacks.h"
#include "collada/file/CResFileManager.h"
#include "io/IFileSystem.h"
#include "support/RecordingRenderHandler.h"
#include "support/SwfcoreEffectsWriter.h"
#include "support/TempDataFolder.h"
#include "support/video/CHeadlessGLContext.h"
#include "swfcore/as/player.h"
#include "swfcore/movie/font.h"
#include "swfcore/player_context.h"
#include "swfcore/render/render_handler_strova.h"
#include "swfcore/text/edit_text_character.h"
#include "swfcore/text/glyph_provider.h"
#include "swfcore/text/text_fixture.h"
#include "swfcore/text/text_movie_fixture.h"
#include "video/gles2/COpenGLES2Driver.h"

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
  kestrtest::InstalledRenderHandler drawing(&s.handler);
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
  kestrtest::InstalledRenderHandler drawing(&s.handler);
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

// The same field drawn through the player's render handler over the engine's driver on
// Mesa's headless context.
struct mesa_scene : kestrbench::SwfStage {
  static const int kSurface = 256;
  smart_ptr<player_context> players;
  smart_ptr<player> owner;
  smart_ptr<character> parent;
  smart_ptr<edit_text_character> field;

  mesa_scene() : SwfStage(kSurface) {
    if (!open()) return;
    field_scene& plain = scene();  // the file and font callbacks
    // The glyph cache's bitmaps are made by the handler installed when they are made.
    kestrtest::InstalledRenderHandler making(handler.get());
    players = new (swf::MEMHINT_DEFAULT) player_context(new (swf::MEMHINT_DEFAULT) glyph_provider(1024, 1024, true, 1.0f),
                                                         nullptr);
    owner = new (swf::MEMHINT_DEFAULT) player(players.get_ptr());
    parent = new (swf::MEMHINT_DEFAULT) texttest::plain_instance(owner.get_ptr());
    smart_ptr<edit_text_character_def> def(new (swf::MEMHINT_DEFAULT) edit_text_character_def(owner.get_ptr(), 400, 600));
    def->m_made_font->m_name = "Sans";
    def->m_text_height = kSize * 20.0f;
    def->m_multiline = def->m_word_wrap = true;
    field = new (swf::MEMHINT_DEFAULT) edit_text_character(owner.get_ptr(), parent.get_ptr(), def.get_ptr(), 0);
    field->set_text(plain.text.c_str(), false);
    frame();  // the glyphs into the cache texture
  }
  bool ready() const { return field && handler; }
  void frame(bool finish = true) {
    // The plain scene installs its recording handler too: whichever scene is made last
    // would otherwise draw both scenes' frames.
    kestrtest::InstalledRenderHandler drawing(handler.get());
    handler->set_context(players.get_ptr());
    driver->beginScene();
    driver->clearBuffers(3);
    handler->begin_display(rgba(0, 0, 0, 255), 0, 0, kSurface, kSurface, 0, kSurface * 20.0f, 0, kSurface * 20.0f);
    field->display();
    handler->end_display();
    driver->endScene();
    if (finish) glFinish();
    handler->set_context(nullptr);
  }
};

mesa_scene* mesa() {
  static mesa_scene* s = new mesa_scene();  // kept to process exit
  return s->ready() ? s : nullptr;
}

// The two cases take turns in batches within every iteration, and each times only its own
// batch (after one untimed frame, so that a side is timed after itself), with the null
// OpenGL table in place throughout. Each runs a fixed number of iterations: the untimed
// frames of an iteration cost far more than the replay's timed ones, so a count chosen from
// the timed part alone would run for minutes.
const int Batch = 8;

void takeTurns(benchmark::State& state, mesa_scene& s, bool replay) {
  using Clock = std::chrono::steady_clock;
  {
    kestrbench::CNullGLTable table;
    s.driver->resetStateCache();
    for (auto _ : state) {
      s.owner->m_render_caching = replay;
      s.frame(false);  // with caching on, records when the recording is not valid
      const Clock::time_point begin = Clock::now();
      for (int i = 0; i < Batch; ++i) s.frame(false);
      state.SetIterationTime(std::chrono::duration<double>(Clock::now() - begin).count() / Batch);
      s.owner->m_render_caching = !replay;
      for (int i = 0; i < Batch; ++i) s.frame(false);
    }
  }
  s.driver->resetStateCache();
  s.owner->m_render_caching = false;
}

void BM_NullGLFreshDisplay(benchmark::State& state) {
  mesa_scene* s = mesa();
  if (!s) {
    state.SkipWithError("no headless GL context");
    return;
  }
  takeTurns(state, *s, false);
}
BENCHMARK(BM_NullGLFreshDisplay)->Unit(benchmark::kMicrosecond)->UseManualTime()->Iterations(1000);

void BM_NullGLRecordedReplay(benchmark::State& state) {
  mesa_scene* s = mesa();
  if (!s) {
    state.SkipWithError("no headless GL context");
    return;
  }
  takeTurns(state, *s, true);
}
BENCHMARK(BM_NullGLRecordedReplay)->Unit(benchmark::kMicrosecond)->UseManualTime()->Iterations(1000);

}  // namespace

// Mesa rasterises the set-up frames on this thread unless the caller says otherwise
// (LP_NUM_THREADS=N), as in the other drawing benchmarks.
int main(int argc, char** argv) {
  setenv("LP_NUM_THREADS", "0", 0);
  return kestrbench::runWithMedianRatios(
      argc, argv, {{"BM_FormatText", "BM_FreeTypeAdvances", 0.5}, {"BM_RecordedReplay", "BM_FreshDisplay", 0.5},
                   {"BM_NullGLRecordedReplay/iterations:1000/manual_time", "BM_NullGLFreshDisplay/iterations:1000/manual_time", 0.1}});
}
