// A static text of 1,000 device-font glyphs displayed per frame from warm glyph caches,
// through the player's render handler on Mesa, against the same 1,000 textured quads drawn
// raw: one program, one alpha texture, vertices streamed into one buffer and one
// glDrawElements. Prints the ratio (handler / raw, goal <= 3).
#include <GLES2/gl2.h>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "BenchRatio.h"
#include "BenchSwfStage.h"
#include "IDevice.h"
#include "base/bx_file.h"
#include "base/file_callbacks.h"
#include "collada/file/CResFileManager.h"
#include "io/IFileSystem.h"
#include "support/RecordingRenderHandler.h"
#include "support/SwfTextWriter.h"
#include "support/SwfWriter.h"
#include "support/SwfcoreEffectsWriter.h"
#include "support/TempDataFolder.h"
#include "support/video/CHeadlessGLContext.h"
#include "swfcore/as/player.h"
#include "swfcore/movie/movie_def_impl.h"
#include "swfcore/movie/tag_table.h"
#include "swfcore/player_context.h"
#include "swfcore/render/render_handler_strova.h"
#include "swfcore/text/glyph_provider.h"
#include "swfcore/text/text_character_def.h"
#include "swfcore/text/text_fixture.h"
#include "swfcore/text/text_movie_fixture.h"
#include "video/gles2/COpenGLES2Driver.h"

using namespace swfcore;

namespace {

// Each scene does its set-up in the constructor, reports through ready() whether that worked, and
// draws one whole picture per call of frame(). The handler scene writes a SWF file in memory,
// reads it back as a movie, swaps the parsed glyphs for device glyphs and displays the text
// through the handler. The raw scene computes its quads once and streams the same vertices every
// frame. Both frames end in glFinish, so the times include the drawing and not just the queueing
// of commands. Set-up stays outside the timed loops, and main pairs the two benchmarks by name.
const int kSurface = 512;
const int kLines = 25;
const int kPerLine = 40;  // 1,000 glyphs
const int kSize = 12;     // pixels
const char kCodes[] = "The quick brown fox jumps over a lazy dog";

// Reads whichever framebuffer is bound. A row is 512 * 4 = 2,048 bytes, a multiple of the default
// pack alignment of 4, so the rows follow each other without padding.
std::vector<unsigned char> read_surface() {
  std::vector<unsigned char> pixels(static_cast<size_t>(kSurface) * kSurface * 4);
  glReadPixels(0, 0, kSurface, kSurface, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  return pixels;
}

// The static text drawn through the engine's driver and the player's handler.
struct handler_scene : kestrbench::SwfStage {
  smart_ptr<player_context> players;
  smart_ptr<player> owner;
  // The movie's file is opened over this memory by pointer, so the bytes are a member and outlive
  // load().
  std::vector<unsigned char> bytes;
  smart_ptr<movie_def_impl> movie;
  smart_ptr<character> instance;
  text_character_def* text = nullptr;

  handler_scene() : SwfStage(kSurface) {
    file_callbacks callbacks = {texttest::openFile, texttest::readFile, texttest::writeFile, texttest::seekFile,
                                texttest::seekFileToEnd, texttest::tellFile, texttest::fileAtEnd, texttest::closeFile};
    register_file_callbacks(&callbacks);
    texttest::fontTable()["Sans"] = texttest::kDejaVuSans;
    register_fontfile_callback(texttest::lookUpFont);
    // Without a stage the remaining pointers stay null, ready() returns false and the destructor
    // still runs.
    if (!open()) return;
    // The tag loaders have to be registered before load(), which parses the tags.
    ensure_loaders_registered();
    players = new (swf::MEMHINT_DEFAULT) player_context(new (swf::MEMHINT_DEFAULT) glyph_provider(1024, 1024, true, 1.0f),
                                                         nullptr);
    players->m_video_driver = driver;
    owner = new (swf::MEMHINT_DEFAULT) player(players.get_ptr());
    load();
    handler->set_context(players.get_ptr());
  }
  void load() {
    kestrtest::SwfFont font;
    font.name = "Sans";
    const int codes = static_cast<int>(sizeof(kCodes) - 1);
    // The font's glyphs carry codes but no outlines, since the shapes come from the device font.
    // Their order is that of kCodes, so glyph index i stands for kCodes[i].
    for (int i = 0; i < codes; ++i) font.glyphs.push_back({static_cast<uint16_t>(kCodes[i]), {}, 0, {0, 0, 0, 0}});
    kestrtest::SwfText t;
    t.tagType = 33;
    for (int line = 0; line < kLines; ++line) {
      kestrtest::SwfTextRecord r;
      r.hasFont = r.hasColor = r.hasX = r.hasY = true;
      r.fontId = 1;
      // SWF lengths are in twips, 20 to a pixel: 12 pixels are 240.
      r.height = kSize * 20;
      r.color[0] = r.color[1] = r.color[2] = 255;
      r.x = 40;
      // Baselines lie 19 pixels apart: the first at 380 twips, the last at 25 * 19 * 20 = 9,500,
      // which is pixel 475 of 512 and fits the 16-bit field.
      r.y = static_cast<int16_t>((line + 1) * 19 * 20);
      for (int i = 0; i < kPerLine; ++i) r.glyphs.push_back({static_cast<uint32_t>(i % codes), 0});
      t.records.push_back(r);
    }
    // The font comes before the text that refers to it; tag 1 then shows the frame and tag 0 ends
    // the file.
    std::vector<kestrtest::SwfTag> tags = {kestrtest::fontTag(font), kestrtest::textTag(t), {1, {}}, {0, {}}};
    bytes = kestrtest::writeSwfFile(kestrtest::SwfHeader(), tags, false);
    movie = new (swf::MEMHINT_DEFAULT) movie_def_impl(owner.get_ptr(), 0, 1);
    movie->read(new (swf::MEMHINT_DEFAULT) bx_file(bx_file::memory_buffer, static_cast<int>(bytes.size()), bytes.data()));
    // The text is character 2 and its records name font 1. A null result stays null through the
    // cast, and the return below then leaves instance null too.
    text = static_cast<text_character_def*>(movie->get_character_def(2));
    if (!text) return;
    // The glyphs as a text field lays them out: device glyphs, advances in twips.
    for (int r = 0; r < text->m_records.size(); ++r) {
      text_glyph_record& record = text->m_records[r];
      // The style's font pointer is used for every glyph below, so it is resolved first.
      record.m_style.resolve_font(movie.get_ptr());
      for (int i = 0; i < record.m_glyphs.size(); ++i) {
        glyph g;
        // The same i % codes as in the written record, so the glyph replaced and the code looked
        // up agree.
        const uint16_t code = static_cast<uint16_t>(kCodes[i % codes]);
        record.m_style.m_font->get_glyph(&g, code, kSize);
        g.m_code = code;
        g.m_size = kSize;
        // Advances arrive in units of 1/1024 of the font size. For example, 512 becomes 512 * 12 *
        // 20 / 1024 = 120 twips, or 6 pixels.
        g.m_advance = g.m_advance * kSize * 20.0f / 1024.0f;
        record.m_glyphs[i] = g;
      }
    }
    instance = new (swf::MEMHINT_DEFAULT) texttest::plain_instance(owner.get_ptr());
  }
  // Runs before the base class is destroyed, so the handler is still there to be detached from the
  // context. The references are then released in the reverse order of their making, and the global
  // callbacks are cleared last.
  ~handler_scene() {
    if (handler) handler->set_context(nullptr);
    instance = nullptr;
    movie = nullptr;
    owner = nullptr;
    players = nullptr;
    clears_tag_loaders();
    register_fontfile_callback(nullptr);
    register_file_callbacks(nullptr);
  }
  bool ready() const { return text && handler && instance; }
  void frame() {
    driver->beginScene();
    driver->clearBuffers(3);
    // The viewport is 512 pixels and the visible area 512 * 20 = 10,240 twips, so 20 twips cover
    // exactly one pixel and the text is drawn unscaled.
    handler->begin_display(rgba(0, 0, 0, 255), 0, 0, kSurface, kSurface, 0, kSurface * 20.0f, 0, kSurface * 20.0f);
    text->display(instance.get_ptr());
    handler->end_display();
    driver->endScene();
    glFinish();
  }
};

// Positions are already in clip space, so no matrix is applied.
const char* const kVertex =
    "attribute vec2 position;\nattribute vec2 uv;\nvarying vec2 vUv;\n"
    "void main() { vUv = uv; gl_Position = vec4(position, 0.0, 1.0); }\n";
// An alpha texture samples as zero in red, green and blue, so only its alpha is used, as coverage
// multiplied into the colour.
const char* const kFragment =
    "precision mediump float;\nuniform sampler2D glyphs;\nuniform vec4 color;\nvarying vec2 vUv;\n"
    "void main() { gl_FragColor = vec4(color.rgb, color.a * texture2D(glyphs, vUv).a); }\n";

// Four packed floats, 16 bytes, with u at byte 8. The attribute offsets in frame() depend on this
// order.
struct raw_vertex {
  float x, y, u, v;
};

// 1,000 quads of 8 × 12 pixels cut from a 1024 × 1024 alpha texture, drawn raw.
struct raw_scene {
  // As a member, the context is destroyed only after the destructor's body has deleted the GL
  // objects.
  kestrtest::CHeadlessGLContext context{kSurface, kSurface};
  GLuint program = 0, buffer = 0, indices = 0, texture = 0;
  GLint position = -1, uv = -1;
  std::vector<raw_vertex> vertices;

  // Returns 0 when compilation fails, a name GL never gives to a shader.
  static GLuint compile(GLenum kind, const char* text) {
    GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    return ok ? shader : 0;
  }
  raw_scene() {
    if (!context.ok()) return;
    GLuint vertex = compile(GL_VERTEX_SHADER, kVertex), fragment = compile(GL_FRAGMENT_SHADER, kFragment);
    if (!vertex || !fragment) return;
    program = glCreateProgram();
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    glLinkProgram(program);
    GLint linked = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    if (!linked) program = 0;
    if (!program) return;
    position = glGetAttribLocation(program, "position");
    uv = glGetAttribLocation(program, "uv");
    // Half coverage everywhere, so each quad's pixels really blend.
    std::vector<unsigned char> pixels(1024 * 1024, 0x80);
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_ALPHA, 1024, 1024, 0, GL_ALPHA, GL_UNSIGNED_BYTE, pixels.data());
    // Only level 0 is uploaded. The default minifying filter wants mipmaps, and without this line
    // the texture would be incomplete and its contents would not be sampled.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glGenBuffers(1, &buffer);
    glGenBuffers(1, &indices);
    std::vector<unsigned short> quad_indices;
    for (int q = 0; q < kLines * kPerLine; ++q) {
      // The last quad starts at vertex 999 * 4 = 3,996, so the highest index, 3,999, fits 16 bits.
      const unsigned short b = static_cast<unsigned short>(q * 4);
      const unsigned short six[6] = {b, static_cast<unsigned short>(b + 1), static_cast<unsigned short>(b + 2), b,
                                     static_cast<unsigned short>(b + 2), static_cast<unsigned short>(b + 3)};
      quad_indices.insert(quad_indices.end(), six, six + 6);
      // Clip space spans 2 units over 512 pixels, so 16 / 512 is 8 pixels and 24 / 512 is 12. Quad
      // 41 is column 1 of row 1: its left edge is at pixel 10 and its top at pixel 19.
      const float x0 = (2.0f + (q % kPerLine) * 8.0f) / kSurface * 2 - 1, y0 = 1 - (q / kPerLine) * 19.0f / kSurface * 2;
      const float x1 = x0 + 16.0f / kSurface, y1 = y0 - 24.0f / kSurface;
      // Each quad has its own cell of 16 texels, 64 cells to a row: quad 65 starts at texel (16,
      // 16). It takes 8 × 12 texels of it, one per pixel.
      const float u0 = (q % 64) * 16 / 1024.0f, v0 = (q / 64) * 16 / 1024.0f;
      const raw_vertex corners[4] = {{x0, y0, u0, v0}, {x1, y0, u0 + 8 / 1024.0f, v0},
                                     {x1, y1, u0 + 8 / 1024.0f, v0 + 12 / 1024.0f}, {x0, y1, u0, v0 + 12 / 1024.0f}};
      vertices.insert(vertices.end(), corners, corners + 4);
    }
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indices);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(quad_indices.size() * 2), quad_indices.data(),
                 GL_STATIC_DRAW);
    // Viewport, clear colour and blending are set once here, and frame() relies on them.
    glViewport(0, 0, kSurface, kSurface);
    glClearColor(0, 0, 0, 1);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  }
  ~raw_scene() {
    if (buffer) glDeleteBuffers(1, &buffer);
    if (indices) glDeleteBuffers(1, &indices);
    if (texture) glDeleteTextures(1, &texture);
    if (program) glDeleteProgram(program);
  }
  // An attribute the linked program lacks has location -1, so this also covers a failed lookup.
  bool ready() const { return program && position >= 0 && uv >= 0; }
  // The vertices streamed into the buffer and drawn, as the handler streams its batch.
  void frame() {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glUseProgram(program);
    // Uniforms go to the program in use, so this must follow glUseProgram.
    glUniform4f(glGetUniformLocation(program, "color"), 1, 1, 1, 1);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture);
    glUniform1i(glGetUniformLocation(program, "glyphs"), 0);
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    // Respecifies all 4,000 vertices, 64,000 bytes, on every call, so the upload is part of the
    // measured time.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(raw_vertex)), vertices.data(),
                 GL_STREAM_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indices);
    // With a buffer bound to GL_ARRAY_BUFFER, the last argument is a byte offset into it and not
    // an address.
    glVertexAttribPointer(static_cast<GLuint>(position), 2, GL_FLOAT, GL_FALSE, sizeof(raw_vertex), nullptr);
    glVertexAttribPointer(static_cast<GLuint>(uv), 2, GL_FLOAT, GL_FALSE, sizeof(raw_vertex),
                          reinterpret_cast<const void*>(8));
    glEnableVertexAttribArray(static_cast<GLuint>(position));
    glEnableVertexAttribArray(static_cast<GLuint>(uv));
    glDrawElements(GL_TRIANGLES, kLines * kPerLine * 6, GL_UNSIGNED_SHORT, nullptr);
    glFinish();
  }
};

void BM_StaticTextThroughHandler(benchmark::State& state) {
  handler_scene scene;
  if (!scene.ready()) {
    state.SkipWithError("no OpenGL ES 2 context or no text");
    return;
  }
  scene.frame();  // warms the glyph cache
  scene.frame();
  size_t lit = 0;
  const std::vector<unsigned char> picture = read_surface();
  // The text is white on black, so the red byte of each pixel is enough to tell lit from unlit.
  // The limit of 1,000 is an average of one lit pixel per glyph and keeps an empty picture from
  // being timed.
  for (size_t i = 0; i < picture.size(); i += 4) lit += picture[i] > 128;
  if (lit < 1000) {
    state.SkipWithError("the text lit too few pixels");
    return;
  }
  for (auto _ : state) scene.frame();
  state.counters["glyphs/frame"] = kLines * kPerLine;
}
BENCHMARK(BM_StaticTextThroughHandler)->Unit(benchmark::kMicrosecond);

void BM_RawQuads(benchmark::State& state) {
  raw_scene scene;
  if (!scene.ready()) {
    state.SkipWithError("no OpenGL ES 2 context");
    return;
  }
  for (auto _ : state) scene.frame();
  state.counters["draws/frame"] = 1;
}
BENCHMARK(BM_RawQuads)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  // The names must match the registered functions; 3.0 is the goal for the first over the second.
  return kestrbench::runWithMedianRatios(argc, argv, {{"BM_StaticTextThroughHandler", "BM_RawQuads", 3.0}});
}
