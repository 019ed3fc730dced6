// A frame of 500 asset mesh nodes (the static asset mesh's node, one render entry per
// buffer, each buffer prepared at registration and at drawing) drawn by drawAll on Mesa's
// headless context, against 500 of the scene graph's own mesh nodes over the very same
// mesh buffers and material in a second scene manager. Prints the median ratio, then the
// draws and pixels of one frame of each.
#include <GLES2/gl2.h>

#include <cstdio>
#include <cstring>
#include <vector>

#include "BenchGLScene.h"
#include "BenchRatio.h"
#include "collada/database/CColladaDatabase.h"
#include "collada/nodes/CMeshSceneNode.h"
#include "collada/database/IMesh.h"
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
#include "video/material/CMaterial.h"

using namespace strova;
using namespace strova::video;

namespace {

// One shared scene holds two managers with 500 nodes each, and node i of both draws the same mesh
// at the same place. The asset side sees that mesh through a thin wrapper, so the two differ in
// node code and not in geometry or material. Each benchmark draws one manager per iteration, and
// after the timed runs printFrames draws both once more to report their draw calls and lit pixels.
const int Nodes = 500;
const int Columns = 25;
const int Size = 256;

// An asset mesh over an engine mesh's buffer and material (the static kind).
class CAssetMesh : public collada::IMesh {
 public:
  // The base class gets a database with no file behind it; buffers, materials and bounds all come
  // from the wrapped mesh.
  explicit CAssetMesh(const boost::intrusive_ptr<scene::IMesh>& mesh)
      : collada::IMesh(collada::CColladaDatabase(static_cast<collada::CResFile*>(nullptr), nullptr)), Mesh(mesh) {}
  // Always null, so this wrapper cannot be used where a copy of the mesh is needed.
  boost::intrusive_ptr<scene::IMesh> clone() const override { return nullptr; }
  unsigned int getMeshBufferCount() const override { return Mesh->getMeshBufferCount(); }
  boost::intrusive_ptr<scene::CMeshBuffer> getMeshBuffer(unsigned int i) const override { return Mesh->getMeshBuffer(i); }
  boost::intrusive_ptr<CMaterial> getMaterial(unsigned int i) const override { return Mesh->getMaterial(i); }
  boost::intrusive_ptr<CMaterialVertexAttributeMap> getMaterialVertexAttributeMap(unsigned int i) const override {
    return Mesh->getMaterialVertexAttributeMap(i);
  }
  // Ignored on purpose of sharing: the engine's node uses the same mesh, so a material set through
  // the wrapper would change both sides.
  void setMaterial(unsigned int, const boost::intrusive_ptr<CMaterial>&,
                   const boost::intrusive_ptr<CMaterialVertexAttributeMap>&) override {}
  const core::aabbox3d<float>& getBoundingBox() const override { return Mesh->getBoundingBox(); }
  void setBoundingBox(const core::aabbox3d<float>&) override {}
  int getType() const override { return collada::EMT_STATIC; }

 private:
  boost::intrusive_ptr<scene::IMesh> Mesh;
};

// Fills rows of 25 on the plane z = 0. Node 0 is at (-12.5, -10) and node 499 at (11.5, 9), from
// column 499 % 25 = 24 and row 499 / 25 = 19; the row needs the integer division done before the
// cast.
core::vector3df placeOf(int i) {
  return core::vector3df(-12.5f + static_cast<float>(i % Columns), -10.0f + static_cast<float>(i / Columns), 0.0f);
}

struct SScene : kestrbench::SGLBench {
  scene::CSceneManager* Assets = nullptr;
  scene::CSceneManager* Engine = nullptr;

  SScene() : SGLBench(Size) {
    // Without a context both managers stay null, which ok() reports and the destructor allows for.
    if (!ready()) return;
    // Both managers are made with the same argument, so the two sides are set up alike.
    Assets = makeManager(-25);
    Engine = makeManager(-25);
    for (int i = 0; i < Nodes; ++i) {
      boost::intrusive_ptr<scene::CMesh> mesh = kestrbench::triangleMesh(Driver, Material);
      collada::CMeshSceneNode* asset = new collada::CMeshSceneNode(new CAssetMesh(mesh), strova::res::Record(), i,
                                                                   placeOf(i), core::quaternion(),
                                                                   core::vector3df(1, 1, 1));
      Assets->getRootSceneNode()->addChild(asset);
      // The drop gives up the creator's reference and comes after addChild, when the root already
      // holds the node.
      asset->drop();
      scene::CMeshSceneNode* node =
          new scene::CMeshSceneNode(mesh, i, placeOf(i), core::quaternion(), core::vector3df(1, 1, 1));
      Engine->getRootSceneNode()->addChild(node);
      node->drop();
    }
    // Both graphs are updated once here, before any frame is drawn and outside the timing.
    Assets->update(0.0f, false);
    Engine->update(0.0f, false);
    Driver->resetStateCache();
  }
  bool ok() const { return ready() && Assets && Engine; }
  // Runs before the base class's destructor, so the nodes and buffers are released while the base
  // still exists.
  ~SScene() {
    if (Assets) Assets->drop();
    if (Engine) Engine->drop();
  }
};

// Built on the first call and shared by both benchmarks and printFrames, which therefore draw the
// same nodes.
SScene& scene() {
  static SScene s;
  return s;
}

void BM_AssetMeshNodes(benchmark::State& state) {
  SScene& s = scene();
  if (!kestrbench::haveGL(state, s.ok())) return;
  // The driver is shared, so its cached state is reset to keep what an earlier benchmark left from
  // affecting this one.
  s.Driver->resetStateCache();
  for (auto _ : state) s.drawFrame(s.Assets);
  state.counters["nodes"] = Nodes;
}
BENCHMARK(BM_AssetMeshNodes)->Unit(benchmark::kMillisecond);

void BM_EngineMeshNodes(benchmark::State& state) {
  SScene& s = scene();
  if (!kestrbench::haveGL(state, s.ok())) return;
  s.Driver->resetStateCache();
  for (auto _ : state) s.drawFrame(s.Engine);
  state.counters["nodes"] = Nodes;
}
BENCHMARK(BM_EngineMeshNodes)->Unit(benchmark::kMillisecond);

void printFrames() {
  SScene& s = scene();
  if (!s.ok()) return;
  s.Driver->resetStateCache();
  s.drawFrame(s.Assets);
  // Read before the other manager draws, because both frames go through the same driver and its
  // statistics.
  const unsigned int assetDraws = s.Driver->getFrameStatistics().DrawCalls;
  const unsigned int assetLit = s.litPixels();
  s.drawFrame(s.Engine);
  const unsigned int engineDraws = s.Driver->getFrameStatistics().DrawCalls;
  const unsigned int engineLit = s.litPixels();
  std::printf("asset mesh nodes: %u draw calls, %u pixels lit; engine mesh nodes: %u draw calls, %u pixels lit\n",
              assetDraws, assetLit, engineDraws, engineLit);
}

}  // namespace

int main(int argc, char** argv) {
  // The result is kept so that the extra frames can be drawn and printed without changing the exit
  // code.
  const int result = kestrbench::runWithMedianRatios(argc, argv, {{"BM_AssetMeshNodes", "BM_EngineMeshNodes", 0}});
  printFrames();
  return result;
}
