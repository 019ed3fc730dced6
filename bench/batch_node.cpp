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

#include "BenchGLScene.h"
#include "BenchRatio.h"
#include "core/SSharedString.h"
#include "os/Timer.h"
#include "scene/mesh/CAppendMeshBuffer.h"
#include "scene/batch/CBatchMesh.h"
#include "scene/batch/CBatchSceneNode.h"
#include "scene/CCameraSceneNode.h"
#include "scene/mesh/CMeshBuffer.h"
#include "scene/nodes/CMeshSceneNode.h"
#include "scene/CSceneManager.h"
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

// Lays the nodes out in 40 rows of 50, x from -25 to 24 and y from -20 to 19. Node 123 is in
// column 23 of row 2, at (-2, -18, 0).
core::vector3df placeOf(int i) {
  return core::vector3df(-25.0f + static_cast<float>(i % Columns), -20.0f + static_cast<float>(i / Columns), 0.0f);
}

// Holds both versions of the picture under one scene manager, and the buffers of the bake case. If
// the context or the baker is missing, the constructor returns early and BatchNode stays null;
// ok() reports this, and the cases test it before they touch the scene.
struct SScene : kestrbench::SGLBench {
  scene::CSceneManager* Manager = nullptr;
  std::vector<scene::CMeshSceneNode*> MeshNodes;
  scene::CBatchSceneNode* BatchNode = nullptr;
  // The bake case.
  boost::intrusive_ptr<scene::CMeshBuffer> Large;
  boost::intrusive_ptr<scene::CAppendMeshBuffer> Target;
  std::vector<unsigned char> CopyTarget;

  // The program goes into the shader manager: its batch baker bakes the batch.
  SScene() : SGLBench(Size, true) {
    if (!ready()) return;
    Manager = makeManager(-40);

    boost::intrusive_ptr<IBatchBaker> baker = Shader->getBatchBaker();
    if (!baker) return;
    baker->getBatchMaterial(Material, 0);
    // Room for exactly the whole batch, in bytes: 12 per vertex (three floats) and 6 per triangle
    // (three 16-bit indices). The 6,000 vertices fit that index size.
    boost::intrusive_ptr<scene::CAppendMeshBuffer> batch =
        new scene::CAppendMeshBuffer(Nodes * 3 * 12, Nodes * 6, Driver, EBU_PROCESS, (1u << EVA_COUNT) - 1u);
    baker->configureAppendBuffer(*batch);
    boost::intrusive_ptr<scene::CBatchMesh> mesh = new scene::CBatchMesh();
    mesh->addBatch();
    batch->map();
    for (int i = 0; i < Nodes; ++i) {
      boost::intrusive_ptr<scene::CMesh> single = kestrbench::triangleMesh(Driver, Material);
      boost::intrusive_ptr<scene::CMeshBuffer> buffer = single->getMeshBuffer(0);
      scene::CMeshSceneNode* node =
          new scene::CMeshSceneNode(single, i, placeOf(i), core::quaternion(), core::vector3df(1, 1, 1));
      Manager->getRootSceneNode()->addChild(node);
      // The scene graph keeps the node from here on; MeshNodes holds plain pointers, valid as long
      // as the node stays in the graph.
      node->drop();
      MeshNodes.push_back(node);

      core::CMatrix4<float> world;
      world.setTranslation(placeOf(i));
      // The call to bake has no matrix argument: the node's place reaches the baker through the
      // driver's world transform. Without this line the triangles would not be baked at their own
      // places.
      Driver->setTransform(ETS_WORLD, world);
      const CVertexAttributeMap identity(buffer->getVertexStreams());
      // Takes three vertices and one triangle from the node's buffer and puts them at vertex 3 * i
      // and triangle i. Node 5 fills vertices 15 to 17, so the bakes neither overlap nor leave
      // gaps.
      baker->bake(buffer->getVertexStreams(), buffer->getPrimitiveStream(), Material.get(), 0, identity.getEntries(),
                  batch->getVertexStreams(), batch->getPrimitiveStream(), nullptr, baker->getVertexAttributeMap(),
                  Driver, 0, 3, 0, 1, 3 * i, i, 0xffffffffu);
      mesh->addSegment(3, 3, 0);
    }
    batch->unmap();
    // Clears the last node's translation, which would otherwise stay set in the driver.
    Driver->setTransform(ETS_WORLD, core::CMatrix4<float>());
    // The buffer was created with a capacity only; these lines state how much of it the bakes
    // filled, 6,000 vertices and 6,000 indices, before the mesh takes it over.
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
    // Values repeat from 0 to 9.99: element 1234 becomes 2.34.
    for (size_t k = 0; k < positions.size(); ++k) positions[k] = static_cast<float>(k % 1000) * 0.01f;
    Large = kestrbench::positionsBuffer(Driver, positions.data(), BakedVertices);
    Target = new scene::CAppendMeshBuffer(BakedVertices * 12, BakedVertices * 2, Driver, EBU_PROCESS,
                                          (1u << EVA_COUNT) - 1u);
    baker->configureAppendBuffer(*Target);
    CopyTarget.resize(BakedVertices * 12);
    Driver->resetStateCache();
  }
  bool ok() const { return ready() && Manager && BatchNode; }

  // Leaves one of the two versions visible, so a frame's time and draw calls belong to that one
  // alone. Needs ok(), since BatchNode is used unchecked.
  void show(bool batch) {
    for (scene::CMeshSceneNode* n : MeshNodes) n->setVisible(!batch);
    BatchNode->setVisible(batch);
  }
  // A frame of the device's run: the tick moves on (segments are marked once per tick).
  void frame() {
    os::Timer::tick();
    drawFrame(Manager);
  }

  // Lets go of the buffers and the manager before the base class is destroyed. The nodes need no
  // drop here, as the constructor gave up its own references. Manager is null after an early
  // return.
  ~SScene() {
    Target.reset();
    Large.reset();
    if (Manager) Manager->drop();
  }
};

SScene& scene() {
  static SScene s;
  return s;
}

void BM_MeshNodes(benchmark::State& state) {
  SScene& s = scene();
  if (!kestrbench::haveGL(state, s.ok())) return;
  // Switched before the loop, so walking the 2,000 nodes to set their visibility is not timed.
  s.show(false);
  for (auto _ : state) s.frame();
}
BENCHMARK(BM_MeshNodes)->Unit(benchmark::kMillisecond);

void BM_BatchNode(benchmark::State& state) {
  SScene& s = scene();
  if (!kestrbench::haveGL(state, s.ok())) return;
  s.show(true);
  for (auto _ : state) s.frame();
}
BENCHMARK(BM_BatchNode)->Unit(benchmark::kMillisecond);

void BM_Bake(benchmark::State& state) {
  SScene& s = scene();
  if (!kestrbench::haveGL(state, s.ok())) return;
  boost::intrusive_ptr<IBatchBaker> baker = s.Shader->getBatchBaker();
  core::CMatrix4<float> world;
  world.setTranslation(core::vector3df(1, 2, 3));
  // Doubles x, so the matrix is more than a translation: (1, 1, 1) becomes (3, 3, 4).
  world[0] = 2.0f;
  s.Driver->setTransform(ETS_WORLD, world);
  const CVertexAttributeMap identity(s.Large->getVertexStreams());
  // Mapped once around the loop, so mapping is not timed. Each iteration writes the same range
  // from vertex 0 again, and the triangle count of 0 leaves only the vertex transfer.
  s.Target->map();
  for (auto _ : state) {
    baker->bake(s.Large->getVertexStreams(), s.Large->getPrimitiveStream(), s.Material.get(), 0, identity.getEntries(),
                s.Target->getVertexStreams(), s.Target->getPrimitiveStream(), nullptr, baker->getVertexAttributeMap(),
                s.Driver, 0, BakedVertices, 0, 0, 0, 0, 0xffffffffu);
    benchmark::ClobberMemory();
  }
  s.Target->unmap();
  // The scene is shared with the other cases, so the world transform goes back to identity.
  s.Driver->setTransform(ETS_WORLD, core::CMatrix4<float>());
  state.SetBytesProcessed(int64_t(state.iterations()) * BakedVertices * 12);
}
BENCHMARK(BM_Bake)->Unit(benchmark::kMicrosecond);

void BM_Memcpy(benchmark::State& state) {
  SScene& s = scene();
  if (!kestrbench::haveGL(state, s.ok())) return;
  // Reads the same positions that the bake case transforms; CopyTarget's size, 99,999 * 12 =
  // 1,199,988 bytes, sets the length.
  const void* source = s.Large->getVertexStreams()->getStream(EVA_POSITION)->Buffer->getData();
  for (auto _ : state) {
    std::memcpy(s.CopyTarget.data(), source, s.CopyTarget.size());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * BakedVertices * 12);
}
BENCHMARK(BM_Memcpy)->Unit(benchmark::kMicrosecond);

// Statistics and lit pixels are read after each frame and before the next one is drawn. Both
// versions show the same triangles in the same places, so their pixel counts can be compared
// directly.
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
  // Runs after the measurements, so these extra frames do not disturb them; the exit code remains
  // that of the benchmark run.
  printFrames();
  return result;
}
