// Static batching against separate draws on Mesa's headless context: a frame of 2,000 mesh
// nodes (one triangle each, in a grid before the camera) drawn by drawAll, against a batch
// scene node over the same triangles baked by the generic baker into one batch. And the
// baker's vertex transfer of 100,000 positions under a world transform against a memcpy of
// the same bytes. Prints the median ratios, then the draw calls and pixels of one frame of
// each scene.
#include <GLES2/gl2.h>

#include <cstdio>
#include <cstring>
#include <vector>

#include "BenchRatio.h"
#include "core/SSharedString.h"
#include "os/Timer.h"
#include "scene/CAppendMeshBuffer.h"
#include "scene/CBatchMesh.h"
#include "scene/CBatchSceneNode.h"
#include "scene/CCameraSceneNode.h"
#include "scene/CMeshBuffer.h"
#include "scene/CMeshSceneNode.h"
#include "scene/CSceneManager.h"
#include "support/scene/CTestMesh.h"
#include "support/video/CHeadlessGLContext.h"
#include "video/CPrimitiveStream.h"
#include "video/CVertexAttributeMap.h"
#include "video/CVertexStreams.h"
#include "video/gles2/CGLSLShader.h"
#include "video/gles2/COpenGLES2Driver.h"
#include "video/material/CMaterial.h"
#include "video/shader/IBatchBaker.h"
#include "video/shader/IShaderManager.h"

using namespace strova;
using namespace strova::video;

namespace {

const int Nodes = 2000;
const int Columns = 50;
const int Size = 256;
const unsigned int BakedVertices = 99999;  // whole triangles

const char* const VertexText =
    "attribute vec4 Position;\nuniform mat4 WorldViewProjectionMatrix;\n"
    "void main() { gl_Position = WorldViewProjectionMatrix * Position; }\n";
const char* const FragmentText = "precision mediump float;\nvoid main() { gl_FragColor = vec4(1.0); }\n";

class CBenchDriver : public COpenGLES2Driver {
 public:
  CBenchDriver() : COpenGLES2Driver(nullptr) {}
};

core::vector3df placeOf(int i) {
  return core::vector3df(-25.0f + static_cast<float>(i % Columns), -20.0f + static_cast<float>(i / Columns), 0.0f);
}

const float Triangle[9] = {0, 0, 0, 0.6f, 0, 0, 0, 0.6f, 0};

boost::intrusive_ptr<scene::CMeshBuffer> positionsBuffer(IVideoDriver* driver, const float* positions,
                                                         unsigned int count) {
  unsigned char* copy = new unsigned char[count * 12];
  std::memcpy(copy, positions, count * 12);
  SVertexStream stream;
  stream.Buffer = driver->createBuffer(EBT_VERTEX, EBU_STATIC, count * 12, copy, true);
  stream.Attribute = EVA_POSITION;
  stream.ValueType = EVAVT_FLOAT;
  stream.ComponentCount = 3;
  stream.Stride = 12;
  CPrimitiveStream primitives;
  primitives.IndexType = EIT_NONE;
  primitives.PrimitiveType = EPT_TRIANGLES;
  primitives.IndexCount = count;
  primitives.VertexEnd = count;
  return new scene::CMeshBuffer(CVertexStreams::allocate(count, 1u << EVA_POSITION, 0, 1, &stream, nullptr),
                                primitives, 0);
}

struct SScene {
  kestrtest::CHeadlessGLContext Context{Size, Size};
  CBenchDriver* Driver = nullptr;
  scene::CSceneManager* Manager = nullptr;
  boost::intrusive_ptr<CGLSLShader> Shader;
  boost::intrusive_ptr<CMaterial> Material;
  std::vector<scene::CMeshSceneNode*> MeshNodes;
  scene::CBatchSceneNode* BatchNode = nullptr;
  // The bake case.
  boost::intrusive_ptr<scene::CMeshBuffer> Large;
  boost::intrusive_ptr<scene::CAppendMeshBuffer> Target;
  std::vector<unsigned char> CopyTarget;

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
    if (!Driver->getShaderManager()->addShader(Shader)) return;
    SRenderPass pass;
    pass.Shader = Shader;
    detail::material_renderer_manager::STechniqueList techniques;
    techniques.push_back(STechnique{core::SSharedString("BaseTechnique", true), 1, &pass});
    boost::intrusive_ptr<CMaterialRenderer> renderer =
        CMaterialRenderer::allocate(Driver, 0, "bench", techniques, 0, nullptr, 0, 0, nullptr);
    Material = CMaterial::allocate(renderer, "bench", 0);

    Manager = new scene::CSceneManager(Driver, nullptr, nullptr, nullptr);
    scene::CCameraSceneNode* camera =
        new scene::CCameraSceneNode(-1, core::vector3df(0, 0, -40), core::vector3df(0, 0, 0), false);
    Manager->getRootSceneNode()->addChild(camera);
    camera->drop();
    Manager->setActiveCamera(camera);

    boost::intrusive_ptr<IBatchBaker> baker = Shader->getBatchBaker();
    if (!baker) return;
    baker->getBatchMaterial(Material, 0);
    boost::intrusive_ptr<scene::CAppendMeshBuffer> batch =
        new scene::CAppendMeshBuffer(Nodes * 3 * 12, Nodes * 6, Driver, EBU_PROCESS, (1u << EVA_COUNT) - 1u);
    baker->configureAppendBuffer(*batch);
    boost::intrusive_ptr<scene::CBatchMesh> mesh = new scene::CBatchMesh();
    mesh->addBatch();
    batch->map();
    for (int i = 0; i < Nodes; ++i) {
      boost::intrusive_ptr<scene::CMeshBuffer> buffer = positionsBuffer(Driver, Triangle, 3);
      boost::intrusive_ptr<kestrtest::CTestMesh> single = new kestrtest::CTestMesh();
      single->addBuffer(buffer, Material);
      single->Box = core::aabbox3df(0, 0, 0, 0.6f, 0.6f, 0);
      scene::CMeshSceneNode* node =
          new scene::CMeshSceneNode(single, i, placeOf(i), core::quaternion(), core::vector3df(1, 1, 1));
      Manager->getRootSceneNode()->addChild(node);
      node->drop();
      MeshNodes.push_back(node);

      core::CMatrix4<float> world;
      world.setTranslation(placeOf(i));
      Driver->setTransform(ETS_WORLD, world);
      const CVertexAttributeMap identity(buffer->getVertexStreams());
      baker->bake(buffer->getVertexStreams(), buffer->getPrimitiveStream(), Material.get(), 0, identity.getEntries(),
                  batch->getVertexStreams(), batch->getPrimitiveStream(), nullptr, baker->getVertexAttributeMap(),
                  Driver, 0, 3, 0, 1, 3 * i, i, 0xffffffffu);
      mesh->addSegment(3, 3, 0);
    }
    batch->unmap();
    Driver->setTransform(ETS_WORLD, core::CMatrix4<float>());
    batch->VertexBytesUsed = Nodes * 3 * batch->VertexStride;
    batch->getVertexStreams()->setVertexCount(Nodes * 3);
    batch->getPrimitiveStream().IndexCount = Nodes * 3;
    batch->getPrimitiveStream().VertexEnd = Nodes * 3;
    mesh->setBuffer(0, batch, Material);
    BatchNode = new scene::CBatchSceneNode(-1, mesh, Manager);
    Manager->getRootSceneNode()->addChild(BatchNode);
    BatchNode->drop();
    BatchNode->setup(false, Driver);
    Manager->update(0.0f, false);

    std::vector<float> positions(BakedVertices * 3);
    for (size_t k = 0; k < positions.size(); ++k) positions[k] = static_cast<float>(k % 1000) * 0.01f;
    Large = positionsBuffer(Driver, positions.data(), BakedVertices);
    Target = new scene::CAppendMeshBuffer(BakedVertices * 12, BakedVertices * 2, Driver, EBU_PROCESS,
                                          (1u << EVA_COUNT) - 1u);
    baker->configureAppendBuffer(*Target);
    CopyTarget.resize(BakedVertices * 12);
    Driver->resetStateCache();
  }
  bool ok() const { return Driver && Shader && Shader->getProgram() && Manager && BatchNode; }

  void show(bool batch) {
    for (scene::CMeshSceneNode* n : MeshNodes) n->setVisible(!batch);
    BatchNode->setVisible(batch);
  }
  // A frame of the device's run: the tick moves on (segments are marked once per tick).
  void frame() {
    os::Timer::tick();
    Driver->beginScene();
    Driver->clearBuffers(3);
    Manager->drawAll(static_cast<scene::ISceneNode*>(nullptr));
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
    Target.reset();
    Large.reset();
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

void BM_MeshNodes(benchmark::State& state) {
  SScene& s = scene();
  if (!s.ok()) return state.SkipWithError("no OpenGL ES 2 context");
  s.show(false);
  for (auto _ : state) s.frame();
}
BENCHMARK(BM_MeshNodes)->Unit(benchmark::kMillisecond);

void BM_BatchNode(benchmark::State& state) {
  SScene& s = scene();
  if (!s.ok()) return state.SkipWithError("no OpenGL ES 2 context");
  s.show(true);
  for (auto _ : state) s.frame();
}
BENCHMARK(BM_BatchNode)->Unit(benchmark::kMillisecond);

void BM_Bake(benchmark::State& state) {
  SScene& s = scene();
  if (!s.ok()) return state.SkipWithError("no OpenGL ES 2 context");
  boost::intrusive_ptr<IBatchBaker> baker = s.Shader->getBatchBaker();
  core::CMatrix4<float> world;
  world.setTranslation(core::vector3df(1, 2, 3));
  world[0] = 2.0f;
  s.Driver->setTransform(ETS_WORLD, world);
  const CVertexAttributeMap identity(s.Large->getVertexStreams());
  s.Target->map();
  for (auto _ : state) {
    baker->bake(s.Large->getVertexStreams(), s.Large->getPrimitiveStream(), s.Material.get(), 0, identity.getEntries(),
                s.Target->getVertexStreams(), s.Target->getPrimitiveStream(), nullptr, baker->getVertexAttributeMap(),
                s.Driver, 0, BakedVertices, 0, 0, 0, 0, 0xffffffffu);
    benchmark::ClobberMemory();
  }
  s.Target->unmap();
  s.Driver->setTransform(ETS_WORLD, core::CMatrix4<float>());
  state.SetBytesProcessed(int64_t(state.iterations()) * BakedVertices * 12);
}
BENCHMARK(BM_Bake)->Unit(benchmark::kMicrosecond);

void BM_Memcpy(benchmark::State& state) {
  SScene& s = scene();
  if (!s.ok()) return state.SkipWithError("no OpenGL ES 2 context");
  const void* source = s.Large->getVertexStreams()->getStream(EVA_POSITION)->Buffer->getData();
  for (auto _ : state) {
    std::memcpy(s.CopyTarget.data(), source, s.CopyTarget.size());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * BakedVertices * 12);
}
BENCHMARK(BM_Memcpy)->Unit(benchmark::kMicrosecond);

void printFrames() {
  SScene& s = scene();
  if (!s.ok()) return;
  s.show(false);
  s.frame();
  const unsigned int meshDraws = s.Driver->getFrameStatistics().DrawCalls, meshLit = s.litPixels();
  s.show(true);
  s.frame();
  const unsigned int batchDraws = s.Driver->getFrameStatistics().DrawCalls, batchLit = s.litPixels();
  std::printf("mesh nodes: %u draw calls, %u pixels lit; batch node: %u draw calls, %u pixels lit\n", meshDraws,
              meshLit, batchDraws, batchLit);
}

}  // namespace

int main(int argc, char** argv) {
  const int result = kestrbench::runWithMedianRatios(
      argc, argv, {{"BM_BatchNode", "BM_MeshNodes", 0}, {"BM_Bake", "BM_Memcpy", 0}});
  printFrames();
  return result;
}
