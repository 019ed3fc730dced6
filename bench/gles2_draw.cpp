// Draw submission: 5,000 one-triangle draws per frame through the engine's OpenGL ES 2
// driver (batching option on and off: setMaterial, then the draws) against a raw OpenGL ES 2
// loop issuing the same draws through the same function table, on Mesa's headless context.
// Each frame clears depth first. Both paths are timed in turns inside every iteration (the
// raw loop's time a frame as reference_ms). Prints the median ratios, then for one steady frame of each
// path the OpenGL calls, the draws, the pixels drawn and the calls that set what OpenGL
// already held, all recorded by one recorder, and the driver's own frame statistics.
#include <GLES2/gl2.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "BenchGLScene.h"
#include "BenchPairedTurns.h"
#include "core/SSharedString.h"
#include "support/video/CHeadlessGLContext.h"
#include "video/gles2/CGLSLShader.h"
#include "video/material/CMaterial.h"
#include "video/gles2/COpenGLES2Driver.h"
#include "video/CPrimitiveStream.h"
#include "video/CVertexStreams.h"
#include "video/gles2/GLFunctionPointerSet.h"

using namespace strova;
using namespace strova::video;

namespace {

const int Draws = 5000;

struct SScene : kestrbench::SGLBench {
  boost::intrusive_ptr<CVertexStreams> Streams;
  GLuint RawBuffer = 0;
  GLint RawMatrixLocation = -1;
  GLint RawPositionLocation = -1;
  std::vector<float> Positions;

  SScene() : SGLBench(256) {
    if (!ready()) return;

    for (int i = 0; i < Draws; ++i) {
      const float x = -1.0f + 2.0f * static_cast<float>(i % 100) / 100.0f;
      const float y = -1.0f + 2.0f * static_cast<float>(i / 100) / 50.0f;
      const float triangle[9] = {x, y, 0, x + 0.02f, y, 0, x, y + 0.04f, 0};
      Positions.insert(Positions.end(), triangle, triangle + 9);
    }
    const unsigned int bytes = static_cast<unsigned int>(Positions.size() * sizeof(float));
    SVertexStream stream = kestrbench::positionStream(Driver, Positions.data(), 3 * Draws);
    Streams = CVertexStreams::allocate(3 * Draws, 1u << EVA_POSITION, 0, 1, &stream, nullptr);

    glGenBuffers(1, &RawBuffer);
    glBindBuffer(GL_ARRAY_BUFFER, RawBuffer);
    glBufferData(GL_ARRAY_BUFFER, bytes, Positions.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    RawMatrixLocation = glGetUniformLocation(Shader->getProgram(), "WorldViewProjectionMatrix");
    RawPositionLocation = glGetAttribLocation(Shader->getProgram(), "Position");
    // The raw loop changed OpenGL behind the driver's back.
    Driver->resetStateCache();
  }
  bool ok() const { return ready(); }

  void engineFrame() {
    Driver->beginScene();
    Driver->clearBuffers(2);
    Driver->setMaterial(Material, 0, nullptr);
    CPrimitiveStream triangle;
    triangle.IndexCount = 3;
    triangle.PrimitiveType = EPT_TRIANGLES;
    triangle.IndexType = EIT_NONE;
    for (int i = 0; i < Draws; ++i) {
      triangle.VertexStart = 3 * i;
      triangle.VertexEnd = 3 * i + 3;
      Driver->draw(Streams, triangle, nullptr, nullptr);
    }
    Driver->endScene();
    glFinish();
  }

  // What a program of its own would issue for the frame, through the driver's function
  // table (so that one recorder sees both paths). It leaves OpenGL changed behind the
  // driver's back: call Driver->resetStateCache() before the engine draws again.
  void rawFrame() {
    const detail::CProgrammableGLFunctionPointerSet& gl = detail::glFunctions();
    static const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    gl.glClear(GL_DEPTH_BUFFER_BIT);
    gl.glUseProgram(Shader->getProgram());
    gl.glUniformMatrix4fv(RawMatrixLocation, 1, GL_FALSE, identity);
    gl.glBindBuffer(GL_ARRAY_BUFFER, RawBuffer);
    gl.glVertexAttribPointer(static_cast<GLuint>(RawPositionLocation), 3, GL_FLOAT, GL_FALSE, 12, nullptr);
    gl.glEnableVertexAttribArray(static_cast<GLuint>(RawPositionLocation));
    for (int i = 0; i < Draws; ++i) gl.glDrawArrays(GL_TRIANGLES, 3 * i, 3);
    gl.glFlush();
    glFinish();
  }

  void clearColour() {
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT);
  }

  ~SScene() {
    if (RawBuffer) glDeleteBuffers(1, &RawBuffer);
    Streams.reset();
  }
};

SScene& scene() {
  static SScene s;
  return s;
}

// Both paths take turns inside every iteration: the raw loop sets OpenGL behind the
// driver's back, so the driver's state cache is reset before each turn of the engine.
void BM_EngineDraws(benchmark::State& state) {
  SScene& s = scene();
  if (!kestrbench::haveGL(state, s.ok())) return;
  const bool batching = state.range(0) != 0;
  const std::string name = std::string("BM_EngineDraws/") + (batching ? "1" : "0");
  kestrbench::pairedTurns(state, name,
                          {[&s, batching] {
                             s.Driver->resetStateCache();
                             s.Driver->setOption(IVideoDriver::EVDO_BATCHING, batching);
                           },
                           nullptr, [&s] { s.engineFrame(); }},
                          {nullptr, nullptr, [&s] { s.rawFrame(); }});
  s.Driver->resetStateCache();
  state.counters["draws/frame"] = Draws;
}
BENCHMARK(BM_EngineDraws)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(kestrbench::PairedIterations);

void printFrame(const char* path, const kestrtest::CGLCallRecorder& recorder, unsigned int lit) {
  std::printf("%s: %u OpenGL calls per frame, %u draws, %u pixels drawn, %u redundant calls (set what OpenGL held)",
              path, recorder.total(), recorder.count("glDrawArrays") + recorder.count("glDrawElements"), lit,
              recorder.repeats());
  const char* names[] = {"glUseProgram", "glUniformMatrix4fv", "glBindBuffer", "glVertexAttribPointer",
                         "glEnableVertexAttribArray", "glEnable", "glDisable", "glDepthMask"};
  for (const char* name : names)
    if (recorder.repeats(name)) std::printf(" %s x%u", name, recorder.repeats(name));
  std::printf("\n");
}

// OpenGL calls of one steady frame of each path (after a frame of the same path), recorded
// by one recorder through the function table.
void printCallCounts() {
  SScene& s = scene();
  if (!s.ok()) return;
  kestrtest::CGLCallRecorder recorder;
  s.Driver->resetStateCache();
  for (int batching = 0; batching < 2; ++batching) {
    s.Driver->setOption(IVideoDriver::EVDO_BATCHING, batching != 0);
    s.engineFrame();  // warm: buffers and program in place
    s.clearColour();
    recorder.clear();
    s.engineFrame();
    const SFrameStatistics statistics = s.Driver->getFrameStatistics();
    char path[64];
    std::snprintf(path, sizeof(path), "engine (batching %s)", batching ? "on" : "off");
    printFrame(path, recorder, s.litPixels());
    std::printf("%s: driver statistics: %u draw calls, %u state calls let through, %u redundant state calls\n", path,
                statistics.DrawCalls, statistics.StateChanges, statistics.RedundantStateCalls);
  }
  s.rawFrame();
  s.clearColour();
  recorder.clear();
  s.rawFrame();
  printFrame("raw loop", recorder, s.litPixels());
  s.Driver->resetStateCache();
}

}  // namespace

int main(int argc, char** argv) {
  // Mesa's software rasteriser draws on this thread unless the environment says otherwise:
  // with its worker threads each frame's end waits on their scheduling, which the machine's
  // load moves by tens of percent from one repetition to the next; both sides draw alike.
  setenv("LP_NUM_THREADS", "0", 0);
  const int result = kestrbench::runWithMedianRatios(
      argc, argv, {{"BM_EngineDraws/0", "BM_RawGLDraws", 1.05}, {"BM_EngineDraws/1", "BM_RawGLDraws", 1.08}});
  printCallCounts();
  return result;
}
