// A frame of 500 asset mesh nodes (the static asset mesh's node, one render entry per
// buffer, each buffer prepared at registration and at drawing) drawn by drawAll on Mesa's
// headless context, against 500 of the scene graph's own mesh nodes over the very same
// mesh buffers and material in a second scene manager. Prints the median ratio, then the
// draws and pixels of one frame of each.
#include <GLES2/gl2.h>

#include <cstdio>
#include <cstring>
#include <vector>

#include "BenchRatio.h"
#include "collada/CColladaDatabase.h"
#include "collada/CMeshSceneNode.h"
#include "collada/IMesh.h"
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
#include "video/material/CMaterial.h"

using namespace strova;
using namespace strova::video;

namespace {

const int Nodes = 500;
const int Columns = 25;
const int Size = 256;

const char* const VertexText =
    "attribute vec4 Position;\nuniform mat4 WorldViewProjectionMatrix;\n"
    "void main() { gl_Position = WorldViewProjectionMatrix * Position; }\n";
const char* const FragmentText = "precision mediump float;\nvoid main() { gl_FragColor = vec4(1.0); }\n";

class CBenchDriver : public COpenGLES2Driver {
 public:
  CBenchDriver() : COpenGLES2Driver(nullptr) {}
};

// An asset mesh over an engine mesh's buffer and material (the static kind).
class CAssetMesh : public collada::IMesh {
 public:
  explicit CAssetMesh(const boost::intrusive_ptr<scene::IMesh>& mesh)
      : collada::IMesh(collada::CColladaDatabase(static_cast<collada::CResFile*>(nullptr), nullptr)), Mesh(mesh) {}
  boost::intrusive_ptr<scene::IMesh> clone() const override { return nullptr; }
  unsigned int getMeshBufferCount() const override { return Mesh->getMeshBufferCount(); }
  boost::intrusive_ptr<scene::CMeshBuffer> getMeshBuffer(unsigned int i) const override { return Mesh->getMeshBuffer(i); }
  boost::intrusive_ptr<CMaterial> getMaterial(unsigned int i) const override { return Mesh->getMaterial(i); }
  boost::intrusive_ptr<CMaterialVertexAttributeMap> getMaterialVertexAttributeMap(unsigned int i) const override {
    return Mesh->getMaterialVertexAttributeMap(i);
  }
  void setMaterial(unsigned int, const boost::intrusive_ptr<CMaterial>&,
                   const boost::intrusive_ptr<CMaterialVertexAttributeMap>&) override {}
  const core::aabbox3d<float>& getBoundingBox() const override { return Mesh->getBoundingBox(); }
  void setBoundingBox(const core::aabbox3d<float>&) override {}
  int getType() const override { return collada::EMT_STATIC; }

 private:
  boost::intrusive_ptr<scene::IMesh> Mesh;
};

core::vector3df placeOf(int i) {
  return core::vector3df(-12.5f + static_cast<float>(i % Columns), -10.0f + static_cast<float>(i / Columns), 0.0f);
}

const float Triangle[9] = {0, 0, 0, 0.6f, 0, 0, 0, 0.6f, 0};

struct SScene {
  kestrtest::CHeadlessGLContext Context{Size, Size};
  CBenchDriver* Driver = nullptr;
  scene::CSceneManager* Assets = nullptr;
  scene::CSceneManager* Engine = nullptr;
  boost::intrusive_ptr<CGLSLShader> Shader;
  boost::intrusive_ptr<CMaterial> Material;

  scene::CSceneManager* makeManager() {
    scene::CSceneManager* manager = new scene::CSceneManager(Driver, nullptr, nullptr, nullptr);
    scene::CCameraSceneNode* camera =
        new scene::CCameraSceneNode(-1, core::vector3df(0, 0, -25), core::vector3df(0, 0, 0), false);
    manager->getRootSceneNode()->addChild(camera);
    camera->drop();
    manager->setActiveCamera(camera);
    return manager;
  }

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
    Assets = makeManager();
    Engine = makeManager();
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
      collada::CMeshSceneNode* asset = new collada::CMeshSceneNode(new CAssetMesh(mesh), strova::res::Record(), i,
                                                                   placeOf(i), core::quaternion(),
                                                                   core::vector3df(1, 1, 1));
      Assets->getRootSceneNode()->addChild(asset);
      asset->drop();
      scene::CMeshSceneNode* node =
          new scene::CMeshSceneNode(mesh, i, placeOf(i), core::quaternion(), core::vector3df(1, 1, 1));
      Engine->getRootSceneNode()->addChild(node);
      node->drop();
    }
    Assets->update(0.0f, false);
    Engine->update(0.0f, false);
    Driver->resetStateCache();
  }
  bool ok() const { return Driver && Shader && Shader->getProgram() && Assets && Engine; }

  void frame(scene::CSceneManager* manager) {
    Driver->beginScene();
    Driver->clearBuffers(3);
    manager->drawAll(static_cast<scene::ISceneNode*>(nullptr));
    Driver->endScene();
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
    if (Assets) Assets->drop();
    if (Engine) Engine->drop();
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

void BM_AssetMeshNodes(benchmark::State& state) {
  SScene& s = scene();
  if (!s.ok()) {
    state.SkipWithError("no OpenGL ES 2 context");
    return;
  }
  s.Driver->resetStateCache();
  for (auto _ : state) s.frame(s.Assets);
  state.counters["nodes"] = Nodes;
}
BENCHMARK(BM_AssetMeshNodes)->Unit(benchmark::kMillisecond);

void BM_EngineMeshNodes(benchmark::State& state) {
  SScene& s = scene();
  if (!s.ok()) {
    state.SkipWithError("no OpenGL ES 2 context");
    return;
  }
  s.Driver->resetStateCache();
  for (auto _ : state) s.frame(s.Engine);
  state.counters["nodes"] = Nodes;
}
BENCHMARK(BM_EngineMeshNodes)->Unit(benchmark::kMillisecond);

void printFrames() {
  SScene& s = scene();
  if (!s.ok()) return;
  s.Driver->resetStateCache();
  s.frame(s.Assets);
  const unsigned int assetDraws = s.Driver->getFrameStatistics().DrawCalls;
  const unsigned int assetLit = s.litPixels();
  s.frame(s.Engine);
  const unsigned int engineDraws = s.Driver->getFrameStatistics().DrawCalls;
  const unsigned int engineLit = s.litPixels();
  std::printf("asset mesh nodes: %u draw calls, %u pixels lit; engine mesh nodes: %u draw calls, %u pixels lit\n",
              assetDraws, assetLit, engineDraws, engineLit);
}

}  // namespace

int main(int argc, char** argv) {
  const int result = kestrbench::runWithMedianRatios(argc, argv, {{"BM_AssetMeshNodes", "BM_EngineMeshNodes", 0}});
  printFrames();
  return result;
}
