// A frame of 2,000 mesh nodes (one triangle buffer each, in a grid before the camera) drawn
// by the scene manager's drawAll on Mesa's headless context, against a raw OpenGL ES 2 loop
// that draws the same triangles from buffers of the same data with the same program: a
// world-view-projection upload, a buffer bind, an attribute pointer and a draw per node.
// drawAll pays for registration, culling, sorting and the driver's material and transform
// handling on top. Prints the median ratio, then the draws and pixels of one frame of each.
#include <GLES2/gl2.h>

#include <cstdio>
#include <cstring>
#include <vector>

#include "BenchRatio.h"
#include "core/SSharedString.h"
#include "scene/CCameraSceneNode.h"
#include "scene/CMeshBuffer.h"
#include "scene/CMeshSceneNode.h"
#include "scene/CSceneManager.h"
#include "support/scene/CTestMesh.h"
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

const char* const VertexText =
    "attribute vec4 Position;\nuniform mat4 WorldViewProjectionMatrix;\n"
    "void main() { gl_Position = WorldViewProjectionMatrix * Position; }\n";
const char* const FragmentText = "precision mediump float;\nvoid main() { gl_FragColor = vec4(1.0); }\n";

class CBenchDriver : public COpenGLES2Driver {
 public:
  CBenchDriver() : COpenGLES2Driver(nullptr) {}
};

// Node i's place: a 50 x 40 grid in the plane z = 0, all of it in the camera's view.
core::vector3df placeOf(int i) {
  return core::vector3df(-25.0f + static_cast<float>(i % Columns), -20.0f + static_cast<float>(i / Columns), 0.0f);
}

const float Triangle[9] = {0, 0, 0, 0.6f, 0, 0, 0, 0.6f, 0};

struct SScene {
  kestrtest::CHeadlessGLContext Context{Size, Size};
  CBenchDriver* Driver = nullptr;
  scene::CSceneManager* Manager = nullptr;
  scene::CCameraSceneNode* Camera = nullptr;
  boost::intrusive_ptr<CGLSLShader> Shader;
  boost::intrusive_ptr<CMaterial> Material;
  std::vector<GLuint> RawBuffers;
  GLint RawMatrixLocation = -1;
  GLint RawPositionLocation = -1;

  SScene() {
    core::initSharedStringHeap(true);
    if (!Context.ok()) return;
    Driver = new CBenchDriver();
    if (!Driver->genericDriverInit(core::dimension2d<int>(Size, Size), false)) return;
    const char* vertexTexts[] = {VertexText, nullptr};
    const char* fragmentTexts[] = {FragmentText, nullptr};
    boost::intrusive_ptr<CGLSLShaderCode> vertex(new CGLSLShaderCode("v", vertexTexts, 4, Driver, true));
    boost::intrusive_ptr<CGLSLShaderCode> fragment(new CGLSLShaderCode("f", fragmentTexts, 14, Driver, true));
    Shader = new CGLSLShader(0, "bench", vertex, fragment, Driver, true);
    SRenderPass pass;
    pass.Shader = Shader;
    detail::material_renderer_manager::STechniqueList techniques;
    techniques.push_back(STechnique{core::SSharedString("BaseTechnique", true), 1, &pass});
    boost::intrusive_ptr<CMaterialRenderer> renderer =
        CMaterialRenderer::allocate(Driver, 0, "bench", techniques, 0, nullptr, 0, 0, nullptr);
    Material = CMaterial::allocate(renderer, "bench", 0);

    Manager = new scene::CSceneManager(Driver, nullptr, nullptr, nullptr);
    Camera = new scene::CCameraSceneNode(-1, core::vector3df(0, 0, -40), core::vector3df(0, 0, 0), false);
    Manager->getRootSceneNode()->addChild(Camera);
    Camera->drop();
    Manager->setActiveCamera(Camera);

    RawBuffers.resize(Nodes);
    glGenBuffers(Nodes, RawBuffers.data());
    for (int i = 0; i < Nodes; ++i) {
      unsigned char* copy = new unsigned char[sizeof(Triangle)];
      std::memcpy(copy, Triangle, sizeof(Triangle));
      SVertexStream stream;
      stream.Buffer = Driver->createBuffer(EBT_VERTEX, EBU_STATIC, sizeof(Triangle), copy, true);
      stream.Attribute = EVA_POSITION;
      stream.ValueType = EVAVT_FLOAT;
      stream.ComponentCount = 3;
      stream.Stride = 12;
      CPrimitiveStream primitives;
      primitives.IndexType = EIT_NONE;
      primitives.PrimitiveType = EPT_TRIANGLES;
      primitives.IndexCount = 3;
      primitives.VertexEnd = 3;
      boost::intrusive_ptr<kestrtest::CTestMesh> mesh = new kestrtest::CTestMesh();
      mesh->addBuffer(new scene::CMeshBuffer(
                          CVertexStreams::allocate(3, 1u << EVA_POSITION, 0, 1, &stream, nullptr), primitives, 0),
                      Material);
      mesh->Box = core::aabbox3df(0, 0, 0, 0.6f, 0.6f, 0);
      scene::CMeshSceneNode* node =
          new scene::CMeshSceneNode(mesh, i, placeOf(i), core::quaternion(), core::vector3df(1, 1, 1));
      Manager->getRootSceneNode()->addChild(node);
      node->drop();

      glBindBuffer(GL_ARRAY_BUFFER, RawBuffers[i]);
      glBufferData(GL_ARRAY_BUFFER, sizeof(Triangle), Triangle, GL_STATIC_DRAW);
    }
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    Manager->update(0.0f, false);
    RawMatrixLocation = glGetUniformLocation(Shader->getProgram(), "WorldViewProjectionMatrix");
    RawPositionLocation = glGetAttribLocation(Shader->getProgram(), "Position");
    Driver->resetStateCache();
  }
  bool ok() const { return Driver && Shader && Shader->getProgram() && Manager; }

  void engineFrame() {
    Driver->beginScene();
    Driver->clearBuffers(3);
    Manager->drawAll(static_cast<scene::ISceneNode*>(nullptr));
    Driver->endScene();
    glFinish();
  }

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

  unsigned int litPixels() {
    std::vector<unsigned char> pixels(Size * Size * 4);
    glReadPixels(0, 0, Size, Size, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    unsigned int lit = 0;
    for (size_t i = 0; i < pixels.size(); i += 4) lit += pixels[i] == 255 && pixels[i + 1] == 255 && pixels[i + 2] == 255;
    return lit;
  }

  ~SScene() {
    if (!RawBuffers.empty()) glDeleteBuffers(Nodes, RawBuffers.data());
    if (Manager) Manager->drop();
    Material.reset();
    Shader.reset();
    if (Driver) Driver->drop();
    core::initSharedStringHeap(false);
  }
};

SScene& scene() {
  static SScene s;
  return s;
}

void BM_DrawAll(benchmark::State& state) {
  SScene& s = scene();
  if (!s.ok()) {
    state.SkipWithError("no OpenGL ES 2 context");
    return;
  }
  s.Driver->resetStateCache();
  for (auto _ : state) s.engineFrame();
  state.counters["nodes"] = Nodes;
}
BENCHMARK(BM_DrawAll)->Unit(benchmark::kMillisecond);

void BM_RawGLLoop(benchmark::State& state) {
  SScene& s = scene();
  if (!s.ok()) {
    state.SkipWithError("no OpenGL ES 2 context");
    return;
  }
  for (auto _ : state) s.rawFrame();
  s.Driver->resetStateCache();
}
BENCHMARK(BM_RawGLLoop)->Unit(benchmark::kMillisecond);

// One frame of each path: the draws the driver counted and the pixels both lit, which
// must agree for the comparison to hold.
void printFrames() {
  SScene& s = scene();
  if (!s.ok()) return;
  s.Driver->resetStateCache();
  s.engineFrame();
  const unsigned int engineDraws = s.Driver->getFrameStatistics().DrawCalls;
  const unsigned int engineLit = s.litPixels();
  s.rawFrame();
  const unsigned int rawLit = s.litPixels();
  s.Driver->resetStateCache();
  std::printf("drawAll: %u draw calls, %u pixels lit; raw loop: %d draw calls, %u pixels lit\n", engineDraws,
              engineLit, Nodes, rawLit);
}

}  // namespace

int main(int argc, char** argv) {
  const int result = kestrbench::runWithMedianRatios(argc, argv, {{"BM_DrawAll", "BM_RawGLLoop", 0}});
  printFrames();
  return result;
}
