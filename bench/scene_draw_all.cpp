// A frame of 2,000 mesh nodes (one triangle buffer each, in a grid before the camera) drawn
// by the scene manager's drawAll on Mesa's headless context, against a raw OpenGL ES 2 loop
// that draws the same triangles from buffers of the same data with the same program: a
// world-view-projection upload, a buffer bind, an attribute pointer and a draw per node.
// drawAll pays for registration, culling, sorting and the driver's material and transform
// handling on top. Both are timed in turns inside every iteration (the raw loop's time a frame
// as reference_ms), at 2,000 nodes and at 200, where the frame's fixed work shows. Then the
// same 2,000-node frame with a null OpenGL table behind the driver: the engine's own work a
// node (ns_per_node), which Mesa and the machine's load do not move. Prints the median
// ratios, then the draws and pixels of one frame of each path.
#include <GLES2/gl2.h>

#include <time.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "BenchGLScene.h"
#include "BenchNullGL.h"
#include "BenchPairedTurns.h"
#include "core/SSharedString.h"
#include "scene/CCameraSceneNode.h"
#include "scene/mesh/CMeshBuffer.h"
#include "scene/nodes/CMeshSceneNode.h"
#include "scene/CSceneManager.h"
#include "support/video/CHeadlessGLContext.h"
#include "video/CPrimitiveStream.h"
#include "video/CVertexStreams.h"
#include "video/gles2/CGLSLShader.h"
#include "video/gles2/COpenGLES2Driver.h"
#include "video/gles2/GLFunctionPointerSet.h"
#include "video/material/CMaterial.h"

using namespace strova;
using namespace strova::video;

namespace {

const int Nodes = 2000;
const int FewNodes = 200;
const int Columns = 50;
const int Size = 256;

// Node i's place: a 50 x 40 grid in the plane z = 0, all of it in the camera's view.
core::vector3df placeOf(int i) {
  return core::vector3df(-25.0f + static_cast<float>(i % Columns), -20.0f + static_cast<float>(i / Columns), 0.0f);
}

// A scene manager over the first Count nodes of the grid, with its own camera.
struct SNodeSet {
  scene::CSceneManager* Manager = nullptr;
  scene::CCameraSceneNode* Camera = nullptr;
  int Count = 0;
};

struct SScene : kestrbench::SGLBench {
  SNodeSet Many;
  SNodeSet Few;
  std::vector<GLuint> RawBuffers;
  GLint RawMatrixLocation = -1;
  GLint RawPositionLocation = -1;

  SScene() : SGLBench(Size) {
    if (!ready()) return;
    fill(Many, Nodes);
    fill(Few, FewNodes);

    RawBuffers.resize(Nodes);
    glGenBuffers(Nodes, RawBuffers.data());
    for (int i = 0; i < Nodes; ++i) {
      glBindBuffer(GL_ARRAY_BUFFER, RawBuffers[i]);
      glBufferData(GL_ARRAY_BUFFER, sizeof(kestrbench::Triangle), kestrbench::Triangle, GL_STATIC_DRAW);
    }
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    RawMatrixLocation = glGetUniformLocation(Shader->getProgram(), "WorldViewProjectionMatrix");
    RawPositionLocation = glGetAttribLocation(Shader->getProgram(), "Position");
    // The camera computes its view and projection when drawAll draws it: until then the
    // raw loop would read an identity view, which puts every triangle at the eye, where
    // clipping throws it away unrasterised. A first frame of drawAll sets them (and gives
    // every mesh buffer its OpenGL buffer), whichever case runs first.
    drawFrame(Many.Manager);
    drawFrame(Few.Manager);
    Driver->resetStateCache();
  }
  bool ok() const { return ready() && Many.Manager && Few.Manager; }

  void fill(SNodeSet& set, int count) {
    set.Manager = makeManager(-40, &set.Camera);
    set.Count = count;
    for (int i = 0; i < count; ++i) {
      boost::intrusive_ptr<scene::CMesh> mesh = kestrbench::triangleMesh(Driver, Material);
      scene::CMeshSceneNode* node =
          new scene::CMeshSceneNode(mesh, i, placeOf(i), core::quaternion(), core::vector3df(1, 1, 1));
      set.Manager->getRootSceneNode()->addChild(node);
      node->drop();
    }
    set.Manager->update(0.0f, false);
  }

  void engineFrame(const SNodeSet& set) { drawFrame(set.Manager); }

  // A frame of drawAll with no OpenGL behind the driver's table (nothing to finish).
  void engineFrameWithoutGL(const SNodeSet& set) {
    Driver->beginScene();
    Driver->clearBuffers(3);
    set.Manager->drawAll(static_cast<scene::ISceneNode*>(nullptr));
    Driver->endScene();
  }

  // The same draws issued by hand, each node's matrix computed as the driver would need it.
  void rawFrame(const SNodeSet& set) {
    const detail::CProgrammableGLFunctionPointerSet& gl = detail::glFunctions();
    const core::CMatrix4<float> viewProjection = set.Camera->getProjectionMatrix() * set.Camera->getViewMatrix();
    gl.glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    gl.glUseProgram(Shader->getProgram());
    gl.glEnableVertexAttribArray(static_cast<GLuint>(RawPositionLocation));
    for (int i = 0; i < set.Count; ++i) {
      core::CMatrix4<float> world;
      world.makeIdentity();
      world.setTranslation(placeOf(i));
      const core::CMatrix4<float> matrix = viewProjection * world;
      gl.glUniformMatrix4fv(RawMatrixLocation, 1, GL_FALSE, matrix.pointer());
      gl.glBindBuffer(GL_ARRAY_BUFFER, RawBuffers[i]);
      gl.glVertexAttribPointer(static_cast<GLuint>(RawPositionLocation), 3, GL_FLOAT, GL_FALSE, 12, nullptr);
      gl.glDrawArrays(GL_TRIANGLES, 0, 3);
    }
    gl.glFlush();
    glFinish();
  }

  ~SScene() {
    if (!RawBuffers.empty()) glDeleteBuffers(Nodes, RawBuffers.data());
    if (Many.Manager) Many.Manager->drop();
    if (Few.Manager) Few.Manager->drop();
  }
};

SScene& scene() {
  static SScene s;
  return s;
}

// Both paths take turns inside every iteration: the raw loop sets OpenGL behind the
// driver's back, so the driver's state cache is reset before each turn of drawAll.
void drawAllAgainstRaw(benchmark::State& state, const char* name, const SNodeSet& set) {
  SScene& s = scene();
  kestrbench::pairedTurns(state, name,
                          {[&s] { s.Driver->resetStateCache(); }, nullptr, [&s, &set] { s.engineFrame(set); }},
                          {nullptr, nullptr, [&s, &set] { s.rawFrame(set); }});
  s.Driver->resetStateCache();
  state.counters["nodes"] = set.Count;
}

void BM_DrawAll(benchmark::State& state) {
  SScene& s = scene();
  if (!kestrbench::haveGL(state, s.ok())) return;
  drawAllAgainstRaw(state, "BM_DrawAll", s.Many);
}
BENCHMARK(BM_DrawAll)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(kestrbench::PairedIterations);

// The fixed work of a frame shows beside few nodes.
void BM_DrawAllTwoHundred(benchmark::State& state) {
  SScene& s = scene();
  if (!kestrbench::haveGL(state, s.ok())) return;
  drawAllAgainstRaw(state, "BM_DrawAllTwoHundred", s.Few);
}
BENCHMARK(BM_DrawAllTwoHundred)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(kestrbench::PairedIterations);

// The engine's own work: drawAll of the 2,000 nodes with every OpenGL entry answered by the
// null table, so neither Mesa nor the machine's other work on its threads is in the time.
// A repetition's work a node is the processor time of this thread over its frames, which
// other programs on the machine do not add to; gl_calls is what one frame asked of OpenGL.
std::vector<double> g_nodeNanoseconds;

double threadSeconds() {
  timespec t;
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

void BM_DrawAllNullGL(benchmark::State& state) {
  SScene& s = scene();
  if (!kestrbench::haveGL(state, s.ok())) return;
  unsigned long calls = 0;
  double seconds = 0;
  {
    kestrbench::CNullGLTable table;
    s.Driver->resetStateCache();
    s.engineFrameWithoutGL(s.Many);
    for (auto _ : state) {
      const unsigned long before = kestrbench::NullGLCalls;
      const double begin = threadSeconds();
      s.engineFrameWithoutGL(s.Many);
      seconds += threadSeconds() - begin;
      calls = kestrbench::NullGLCalls - before;
    }
  }
  s.Driver->resetStateCache();
  if (state.iterations() == 0) return;
  const double perNode = 1e9 * seconds / static_cast<double>(state.iterations()) / Nodes;
  state.counters["node_ns"] = perNode;
  state.counters["gl_calls"] = static_cast<double>(calls);
  g_nodeNanoseconds.push_back(perNode);
}
BENCHMARK(BM_DrawAllNullGL)->Unit(benchmark::kMicrosecond)->Iterations(1000);

// One frame of each path: the draws the driver counted and the pixels both lit, which
// must agree for the comparison to hold. The raw frame goes first, as it may in the runs.
void printFrame(const SNodeSet& set) {
  SScene& s = scene();
  if (!s.ok()) return;
  s.rawFrame(set);
  const unsigned int rawLit = s.litPixels();
  s.Driver->resetStateCache();
  s.engineFrame(set);
  const unsigned int engineDraws = s.Driver->getFrameStatistics().DrawCalls;
  const unsigned int engineLit = s.litPixels();
  s.Driver->resetStateCache();
  std::printf("drawAll: %u draw calls, %u pixels lit; raw loop: %d draw calls, %u pixels lit\n", engineDraws,
              engineLit, set.Count, rawLit);
}

void printFrames() {
  printFrame(scene().Many);
  printFrame(scene().Few);
  if (g_nodeNanoseconds.empty()) return;
  std::printf("drawAll with a null OpenGL table: median %.1f ns of processor time a node over %zu repetitions "
              "(best %.1f, worst %.1f), goal <= 120\n",
              kestrbench::median(g_nodeNanoseconds), g_nodeNanoseconds.size(),
              *std::min_element(g_nodeNanoseconds.begin(), g_nodeNanoseconds.end()),
              *std::max_element(g_nodeNanoseconds.begin(), g_nodeNanoseconds.end()));
}

}  // namespace

int main(int argc, char** argv) {
  // Mesa's software rasteriser draws on this thread unless the environment says otherwise:
  // with its worker threads each frame's end waits on their scheduling, which the machine's
  // load moves by tens of percent from one repetition to the next; both sides draw alike.
  setenv("LP_NUM_THREADS", "0", 0);
  const int result = kestrbench::runWithMedianRatios(
      argc, argv, {{"BM_DrawAll", "BM_RawGLLoop", 1.2}, {"BM_DrawAllTwoHundred", "BM_RawGLLoopTwoHundred", 1.3}});
  printFrames();
  return result;
}
