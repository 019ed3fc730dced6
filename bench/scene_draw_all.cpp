// A frame of 2,000 mesh nodes (one triangle buffer each, in a grid before the camera) drawn
// by the scene manager's drawAll on Mesa's headless context, against a raw OpenGL ES 2 loop
// that draws the same triangles from buffers of the same data with the same program: a
// world-view-projection upload, a buffer bind, an attribute pointer and a draw per node.
// drawAll pays for registration, culling, sorting and the driver's material and transform
// handling on top. Both are timed in turns inside every iteration (the raw loop's time a frame
// as reference_ms). Prints the median ratio, then the draws and pixels of one frame of each.
#include <GLES2/gl2.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "BenchGLScene.h"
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
const int Columns = 50;
const int Size = 256;

// Node i's place: a 50 x 40 grid in the plane z = 0, all of it in the camera's view.
core::vector3df placeOf(int i) {
  return core::vector3df(-25.0f + static_cast<float>(i % Columns), -20.0f + static_cast<float>(i / Columns), 0.0f);
}

struct SScene : kestrbench::SGLBench {
  scene::CSceneManager* Manager = nullptr;
  scene::CCameraSceneNode* Camera = nullptr;
  std::vector<GLuint> RawBuffers;
  GLint RawMatrixLocation = -1;
  GLint RawPositionLocation = -1;

  SScene() : SGLBench(Size) {
    if (!ready()) return;
    Manager = makeManager(-40, &Camera);

    RawBuffers.resize(Nodes);
    glGenBuffers(Nodes, RawBuffers.data());
    for (int i = 0; i < Nodes; ++i) {
      boost::intrusive_ptr<scene::CMesh> mesh = kestrbench::triangleMesh(Driver, Material);
      scene::CMeshSceneNode* node =
          new scene::CMeshSceneNode(mesh, i, placeOf(i), core::quaternion(), core::vector3df(1, 1, 1));
      Manager->getRootSceneNode()->addChild(node);
      node->drop();

      glBindBuffer(GL_ARRAY_BUFFER, RawBuffers[i]);
      glBufferData(GL_ARRAY_BUFFER, sizeof(kestrbench::Triangle), kestrbench::Triangle, GL_STATIC_DRAW);
    }
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    Manager->update(0.0f, false);
    RawMatrixLocation = glGetUniformLocation(Shader->getProgram(), "WorldViewProjectionMatrix");
    RawPositionLocation = glGetAttribLocation(Shader->getProgram(), "Position");
    // The camera computes its view and projection when drawAll draws it: until then the
    // raw loop would read an identity view, which puts every triangle at the eye, where
    // clipping throws it away unrasterised. A first frame of drawAll sets them (and gives
    // every mesh buffer its OpenGL buffer), whichever case runs first.
    drawFrame(Manager);
    Driver->resetStateCache();
  }
  bool ok() const { return ready() && Manager; }

  void engineFrame() { drawFrame(Manager); }

  // The same draws issued by hand, each node's matrix computed as the driver would need it.
  void rawFrame() {
    const detail::CProgrammableGLFunctionPointerSet& gl = detail::glFunctions();
    const core::CMatrix4<float> viewProjection = Camera->getProjectionMatrix() * Camera->getViewMatrix();
    gl.glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    gl.glUseProgram(Shader->getProgram());
    gl.glEnableVertexAttribArray(static_cast<GLuint>(RawPositionLocation));
    for (int i = 0; i < Nodes; ++i) {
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
    if (Manager) Manager->drop();
  }
};

SScene& scene() {
  static SScene s;
  return s;
}

// Both paths take turns inside every iteration: the raw loop sets OpenGL behind the
// driver's back, so the driver's state cache is reset before each turn of drawAll.
void BM_DrawAll(benchmark::State& state) {
  SScene& s = scene();
  if (!kestrbench::haveGL(state, s.ok())) return;
  kestrbench::pairedTurns(state, "BM_DrawAll", {[&s] { s.Driver->resetStateCache(); }, nullptr, [&s] { s.engineFrame(); }},
                          {nullptr, nullptr, [&s] { s.rawFrame(); }});
  s.Driver->resetStateCache();
  state.counters["nodes"] = Nodes;
}
BENCHMARK(BM_DrawAll)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(kestrbench::PairedIterations);

// One frame of each path: the draws the driver counted and the pixels both lit, which
// must agree for the comparison to hold. The raw frame goes first, as it may in the runs.
void printFrames() {
  SScene& s = scene();
  if (!s.ok()) return;
  s.rawFrame();
  const unsigned int rawLit = s.litPixels();
  s.Driver->resetStateCache();
  s.engineFrame();
  const unsigned int engineDraws = s.Driver->getFrameStatistics().DrawCalls;
  const unsigned int engineLit = s.litPixels();
  s.Driver->resetStateCache();
  std::printf("drawAll: %u draw calls, %u pixels lit; raw loop: %d draw calls, %u pixels lit\n", engineDraws,
              engineLit, Nodes, rawLit);
}

}  // namespace

int main(int argc, char** argv) {
  // Mesa's software rasteriser draws on this thread unless the environment says otherwise:
  // with its worker threads each frame's end waits on their scheduling, which the machine's
  // load moves by tens of percent from one repetition to the next; both sides draw alike.
  setenv("LP_NUM_THREADS", "0", 0);
  const int result = kestrbench::runWithMedianRatios(argc, argv, {{"BM_DrawAll", "BM_RawGLLoop", 1.2}});
  printFrames();
  return result;
}
