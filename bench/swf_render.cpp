// A movie of 200 solid shapes drawn through the player's render handler on Mesa, a frame of
// the stage's display, against the same triangles drawn raw: one program, one stream buffer
// filled each frame, one draw. Both frames are read back and must light the same pixels.
// Prints the ratio (handler / raw, goal <= 1.3) and, for one frame of the handler, its GL
// calls and the state calls among them that set what OpenGL already held (goal: none).
#include <GLES2/gl2.h>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "BenchRatio.h"
#include "BenchSwfStage.h"
#include "IDevice.h"
#include "base/bx_file.h"
#include "collada/file/CResFileManager.h"
#include "io/IFileSystem.h"
#include "support/RecordingRenderHandler.h"
#include "support/SwfShapeWriter.h"
#include "support/SwfWriter.h"
#include "support/SwfcoreEffectsWriter.h"
#include "support/TempDataFolder.h"
#include "support/video/CHeadlessGLContext.h"
#include "swfcore/as/player.h"
#include "swfcore/display/root.h"
#include "swfcore/movie/movie_def_impl.h"
#include "swfcore/movie/tag_table.h"
#include "swfcore/player_context.h"
#include "swfcore/render/render_handler_strova.h"
#include "video/gles2/COpenGLES2Driver.h"

using namespace swfcore;

namespace {

const int kSurface = 256;
const int kShapes = 200;
// A 12-pixel cell leaves 2 pixels between 10-pixel squares, so no two shapes overlap and their
// drawing order cannot change the picture. The last column ends at 4 + 19 * 12 + 10 = 242 and the
// last row at 4 + 9 * 12 + 10 = 122, both inside the 256-pixel surface.
const int kCell = 12;     // pixels between the shapes' corners
const int kSide = 10;     // a shape's side, in pixels
const int kColumns = 20;  // 20 x 10 shapes

struct shape_place {
  int x, y;  // top-left corner, in pixels
  uint8_t r, g, b;
};

std::vector<shape_place> layout() {
  std::vector<shape_place> out;
  for (int i = 0; i < kShapes; ++i) {
    shape_place s;
    s.x = 4 + (i % kColumns) * kCell;
    s.y = 4 + (i / kColumns) * kCell;
    // Each channel lies between 40 and 239, so it fits a byte and no shape is black;
    // same_lit_pixels() could not tell a black shape from the background. Shape 1 gets 77, 111 and
    // 53.
    s.r = static_cast<uint8_t>(40 + (i * 37) % 200);
    s.g = static_cast<uint8_t>(40 + (i * 71) % 200);
    s.b = static_cast<uint8_t>(40 + (i * 13) % 200);
    out.push_back(s);
  }
  return out;
}

// Each shape a square of its own colour at the origin, placed at its corner.
std::vector<unsigned char> movie_bytes() {
  std::vector<kestrtest::SwfTag> tags;
  const std::vector<shape_place> places = layout();
  // Movie coordinates are in twips, 20 to a pixel, so a side of 10 pixels is 200.
  const int side = kSide * 20;
  for (int i = 0; i < kShapes; ++i) {
    kestrtest::SwfShape shape;
    shape.tagType = 22;
    shape.bounds = {0, side, 0, side};
    shape.fills = {kestrtest::solidFill(places[i].r, places[i].g, places[i].b)};
    // The outline runs right, down, left and up, which keeps the inside on its right, the side
    // that fill1 paints. The last line returns to the start and closes the square.
    shape.moveTo(0, 0).fill1(1).lineTo(side, 0).lineTo(side, side).lineTo(0, side).lineTo(0, 0);
    // Character ids start at 1, and the placements below must use the same i + 1 to find their
    // shape.
    tags.push_back({22, shape.tagBody(static_cast<uint16_t>(i + 1)), true});
  }
  for (int i = 0; i < kShapes; ++i) {
    kestrtest::SwfPlacement place;
    place.depth = i + 1;
    place.characterId = i + 1;
    place.hasMatrix = true;
    place.matrix.translateX = places[i].x * 20;
    place.matrix.translateY = places[i].y * 20;
    tags.push_back({26, kestrtest::writePlacement(place), true});
  }
  // A single show-frame tag closes the only frame, in step with the frameCount of 1 below.
  tags.push_back({1, {}});
  tags.push_back({0, {}});
  kestrtest::SwfHeader header;
  header.frame = {0, kSurface * 20, 0, kSurface * 20};
  header.frameCount = 1;
  return kestrtest::writeSwfFile(header, tags, false);
}

std::vector<unsigned char> read_surface() {
  std::vector<unsigned char> pixels(static_cast<size_t>(kSurface) * kSurface * 4);
  // This reads whichever context is current, so it must follow a frame() of the scene wanted.
  // OpenGL returns the bottom row first, which does not matter here because both pictures are read
  // the same way.
  glReadPixels(0, 0, kSurface, kSurface, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  return pixels;
}

// The stage of the movie drawn through the engine's driver and the player's handler.
struct handler_scene : kestrbench::SwfStage {
  smart_ptr<player_context> players;
  smart_ptr<player> owner;
  // The file's bytes stay a member, so the memory handed to bx_file lasts as long as the scene.
  std::vector<unsigned char> bytes;
  smart_ptr<movie_def_impl> movie;
  smart_ptr<root> stage;

  handler_scene() : SwfStage(kSurface) {
    // On failure the rest is left null, and ready() then answers false.
    if (!open()) return;
    ensure_loaders_registered();
    players = new (swf::MEMHINT_DEFAULT) player_context();
    players->m_video_driver = driver;
    owner = new (swf::MEMHINT_DEFAULT) player(players.get_ptr());
    bytes = movie_bytes();
    movie = new (swf::MEMHINT_DEFAULT) movie_def_impl(owner.get_ptr(), 0, 1);
    movie->read(new (swf::MEMHINT_DEFAULT) bx_file(bx_file::memory_buffer, static_cast<int>(bytes.size()), bytes.data()));
    stage = movie->create_instance();
    // The viewport matches the movie's frame of 5,120 twips, so one movie pixel falls on one
    // surface pixel, as in the raw scene.
    if (stage) stage->set_display_viewport(0, 0, kSurface, kSurface);
  }
  ~handler_scene() {
    // The display objects go first, then the stage, the movie, the player and its context, each
    // before what it was made from. The base class is destroyed after this body, so SwfStage's own
    // members still exist during these releases.
    if (stage && stage->get_root_movie()) stage->get_root_movie()->clear_display_objects();
    stage = nullptr;
    movie = nullptr;
    owner = nullptr;
    players = nullptr;
    // This undoes the constructor's ensure_loaders_registered(). The benchmark library may run a
    // benchmark function several times, and each new scene registers the loaders again.
    clears_tag_loaders();
  }
  bool ready() const { return stage && handler; }
  void frame() {
    driver->beginScene();
    driver->clearBuffers(3);
    stage->display();
    driver->endScene();
    // Waiting for OpenGL to finish puts the drawing itself on the clock, not just the queuing of
    // commands. The raw frame ends the same way.
    glFinish();
  }
};

const char* const kVertex =
    "attribute vec2 position;\nattribute vec4 color;\nvarying vec4 vColor;\n"
    "void main() { vColor = color; gl_Position = vec4(position, 0.0, 1.0); }\n";
const char* const kFragment =
    "precision mediump float;\nvarying vec4 vColor;\nvoid main() { gl_FragColor = vColor; }\n";

// The layout is 12 bytes: the position at offset 0 and the colour at offset 8. The attribute
// pointers in raw_scene::frame() depend on it.
struct raw_vertex {
  float x, y;
  uint8_t r, g, b, a;
};

// The same squares as two triangles each, in clip space, drawn with plain OpenGL calls.
struct raw_scene {
  // Declared first, the context is created before the other members and destroyed after them, so
  // it still exists when the destructor deletes the buffer and program.
  kestrtest::CHeadlessGLContext context{kSurface, kSurface};
  GLuint program = 0, buffer = 0;
  GLint position = -1, color = -1;
  std::vector<raw_vertex> vertices;

  // Answers 0 when compilation fails, which makes the constructor return early with program still
  // 0.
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
    color = glGetAttribLocation(program, "color");
    glGenBuffers(1, &buffer);
    // Pixels map to the -1 to 1 range of clip space: x = 4 gives -0.96875 and x = 128 gives 0.
    // clip_y is negated because pixel rows count downwards while clip space points up, so y = 4
    // gives 0.96875.
    auto clip_x = [](float px) { return px / kSurface * 2.0f - 1.0f; };
    auto clip_y = [](float px) { return 1.0f - px / kSurface * 2.0f; };
    for (const shape_place& s : layout()) {
      const float x0 = clip_x(static_cast<float>(s.x)), x1 = clip_x(static_cast<float>(s.x + kSide));
      const float y0 = clip_y(static_cast<float>(s.y)), y1 = clip_y(static_cast<float>(s.y + kSide));
      // Both triangles share the diagonal from (x0, y0) to (x1, y1). Six vertices for each of 200
      // shapes make 1,200 vertices, or 14,400 bytes streamed per frame.
      const raw_vertex corners[6] = {{x0, y0, s.r, s.g, s.b, 255}, {x1, y0, s.r, s.g, s.b, 255},
                                     {x1, y1, s.r, s.g, s.b, 255}, {x0, y0, s.r, s.g, s.b, 255},
                                     {x1, y1, s.r, s.g, s.b, 255}, {x0, y1, s.r, s.g, s.b, 255}};
      vertices.insert(vertices.end(), corners, corners + 6);
    }
    // This state never changes between frames, so it is set once here and stays out of the timed
    // frame. With an alpha of 255 the blending simply replaces the background.
    glViewport(0, 0, kSurface, kSurface);
    glClearColor(0, 0, 0, 1);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  }
  ~raw_scene() {
    if (buffer) glDeleteBuffers(1, &buffer);
    if (program) glDeleteProgram(program);
  }
  // A location is -1 when the linked program has no such attribute, so a failed lookup also counts
  // as not ready.
  bool ready() const { return program && position >= 0 && color >= 0; }
  // The vertices streamed into the buffer and drawn, as a player frame streams its batch.
  void frame() {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glUseProgram(program);
    // The buffer must be bound before the pointer calls below, since they take their last argument
    // as an offset into the bound buffer.
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(raw_vertex)), vertices.data(),
                 GL_STREAM_DRAW);
    glVertexAttribPointer(static_cast<GLuint>(position), 2, GL_FLOAT, GL_FALSE, sizeof(raw_vertex), nullptr);
    // GL_TRUE scales the colour bytes to the range 0 to 1, so 255 reaches the shader as 1.0.
    glVertexAttribPointer(static_cast<GLuint>(color), 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(raw_vertex),
                          reinterpret_cast<const void*>(8));
    glEnableVertexAttribArray(static_cast<GLuint>(position));
    glEnableVertexAttribArray(static_cast<GLuint>(color));
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices.size()));
    glFinish();
  }
};

// The pixels the raw frame lights, made once: the handler's frame must light the same.
const std::vector<unsigned char>& raw_picture() {
  // The scene and its context are gone once the lambda returns; only the pixels are kept. If no
  // context could be made, the empty picture is kept instead, and same_lit_pixels() rejects it.
  static const std::vector<unsigned char> s_picture = [] {
    raw_scene scene;
    if (!scene.ready()) return std::vector<unsigned char>();
    scene.frame();
    return read_surface();
  }();
  return s_picture;
}

bool same_lit_pixels(const std::vector<unsigned char>& a, const std::vector<unsigned char>& b) {
  if (a.size() != b.size() || a.empty()) return false;
  for (size_t i = 0; i < a.size(); i += 4) {
    // A pixel is lit when any of red, green or blue is non-zero. Alpha and the exact shade are
    // ignored, so rounding a channel from 77 to 76 passes, while a shape shifted by a pixel does
    // not.
    const bool lit_a = a[i] || a[i + 1] || a[i + 2], lit_b = b[i] || b[i + 1] || b[i + 2];
    if (lit_a != lit_b) return false;
  }
  return true;
}

void BM_MovieThroughHandler(benchmark::State& state) {
  // The raw picture is taken before the handler's scene opens, so the two scenes never exist at
  // the same time.
  const std::vector<unsigned char> reference = raw_picture();
  handler_scene scene;
  if (!scene.ready()) {
    state.SkipWithError("no OpenGL ES 2 context or no stage");
    return;
  }
  // Work that only a first frame does falls here, outside both the counted frame and the timed
  // ones.
  scene.frame();
  if (!same_lit_pixels(read_surface(), reference)) {
    state.SkipWithError("the handler's frame lights other pixels than the raw triangles");
    return;
  }
  unsigned int calls = 0, redundant = 0, draws = 0;
  {
    // The recorder lives only in this block, so it is gone before the timed loop starts.
    kestrtest::CGLCallRecorder recorder;
    scene.frame();
    // glFinish is there for the timing and is not part of drawing, so it is left out, as it is
    // from the raw scene's count.
    calls = recorder.total() - recorder.count("glFinish");
    redundant = recorder.repeats();
    draws = recorder.count("glDrawElements") + recorder.count("glDrawArrays");
    // The state calls that set what OpenGL held, named once.
    static bool s_named = false;
    // The function may be entered several times in one run; the static flag keeps the list from
    // being printed again.
    if (!s_named) {
      s_named = true;
      for (const std::string& name : recorder.repeatedFunctions())
        std::fprintf(stderr, "redundant state call: %s x%u\n", name.c_str(), recorder.repeats(name));
    }
  }
  for (auto _ : state) scene.frame();
  state.counters["GL calls/frame"] = calls;
  state.counters["redundant state calls"] = redundant;
  state.counters["draws/frame"] = draws;
}
BENCHMARK(BM_MovieThroughHandler)->Unit(benchmark::kMicrosecond);

void BM_RawTriangles(benchmark::State& state) {
  raw_scene scene;
  if (!scene.ready()) {
    state.SkipWithError("no OpenGL ES 2 context");
    return;
  }
  for (auto _ : state) scene.frame();
  // This number is counted by hand from raw_scene::frame(), without its glFinish, and must be
  // changed along with that method.
  state.counters["GL calls/frame"] = 9;  // clear, program, buffer, data, 2 pointers, 2 enables, draw
  state.counters["draws/frame"] = 1;
}
BENCHMARK(BM_RawTriangles)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  // The ratio is the first benchmark's time over the second's, and 1.3 is its goal.
  return kestrbench::runWithMedianRatios(argc, argv, {{"BM_MovieThroughHandler", "BM_RawTriangles", 1.3}});
}
