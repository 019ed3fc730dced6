// Batch meshes filled the way compilation fills them: small mesh buffers baked by the
// generic baker of a shader into one append buffer per batch, each bake one segment
// (addBatch, addSegment, setBuffer). Over a recording driver and its renderer manager.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "EngineInit.h"
#include "os/Timer.h"
#include "scene/mesh/CAppendMeshBuffer.h"
#include "scene/batch/CBatchMesh.h"
#include "support/scene/BatchSamples.h"
#include "support/video/CRecordingVideoDriver.h"
#include "support/video/CTestShaders.h"
#include "video/CVertexAttributeMap.h"
#include "video/EVertexAttributes.h"
#include "video/material/CMaterialRendererManager.h"
#include "video/shader/IShaderManager.h"

namespace kestrtest {

// One draw to bake: a buffer, its world transform, and for a dynamic segment the box of
// the node that drew it.
struct SBakedDraw {
  boost::intrusive_ptr<strova::scene::CMeshBuffer> Buffer;
  strova::core::CMatrix4<float> World;
  bool Dynamic = false;
  int16_t Layer = 0;
};

class BatchFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    strova::init();
    strova::os::Timer::reset();
    driver = new CRecordingVideoDriver(CRecordingVideoDriver::ERF_DRAWING);
    strova::video::SVertexAttributeDef position, colour;
    position.Name = strova::core::SSharedString("position", true);
    position.Attribute = strova::video::EVA_POSITION;
    colour.Name = strova::core::SSharedString("color", true);
    colour.Attribute = strova::video::EVA_COLOR0;
    shader = new CTableShader(0, "batched", driver, {position, colour}, {}, {});
    ASSERT_TRUE(driver->getShaderManager()->addShader(shader));
  }
  void TearDown() override {
    nodeBoxes.clear();
    keep.clear();
    shader.reset();
    driver->drop();
    strova::exit();
  }

  boost::intrusive_ptr<strova::video::CMaterial> material(const char* name, bool blend = false) {
    strova::video::CMaterialRendererManager* manager = driver->getMaterialRendererManager();
    strova::video::detail::renderpass::SRenderState state;
    state.BlendEnable = blend ? 1 : 0;
    manager->beginMaterialRenderer(name, false);
    manager->beginTechnique("T", true);
    manager->addRenderPass(shader, state);
    manager->endTechnique(true, 0);
    const uint16_t id = manager->endMaterialRenderer();
    return strova::video::CMaterial::allocate(manager->getMaterialRenderers().get(id), name, 0);
  }

  // A quad (two triangles, indexed) of one colour at (x, y) with side s, z = 0.
  boost::intrusive_ptr<strova::scene::CMeshBuffer> quad(float x, float y, float s, uint32_t colour) {
    CVertexBytes v({{strova::video::EVA_POSITION, strova::video::EVAVT_FLOAT, 3},
                    {strova::video::EVA_COLOR0, strova::video::EVAVT_UBYTE, 4}});
    const double c[4] = {double(colour & 255), double((colour >> 8) & 255), double((colour >> 16) & 255),
                         double(colour >> 24)};
    v.add({x, y, 0, c[0], c[1], c[2], c[3]});
    v.add({x + s, y, 0, c[0], c[1], c[2], c[3]});
    v.add({x + s, y + s, 0, c[0], c[1], c[2], c[3]});
    v.add({x, y + s, 0, c[0], c[1], c[2], c[3]});
    return makeMeshBuffer(driver, v, {0, 1, 2, 0, 2, 3}, strova::video::EPT_TRIANGLES);
  }

  // Adds a batch of the draws to the mesh, each baked with its world transform; a dynamic
  // segment remembers its buffer and borrows a node box (the baked vertices' box).
  uint32_t bakeBatch(strova::scene::CBatchMesh& mesh, const boost::intrusive_ptr<strova::video::CMaterial>& m,
                     const std::vector<SBakedDraw>& draws) {
    using namespace strova;
    boost::intrusive_ptr<video::IBatchBaker> baker = shader->getBatchBaker();
    baker->getBatchMaterial(m, 0);
    boost::intrusive_ptr<scene::CAppendMeshBuffer> buffer =
        new scene::CAppendMeshBuffer(16 * 4096, 2 * 8192, driver, video::EBU_PROCESS, (1u << video::EVA_COUNT) - 1u);
    baker->configureAppendBuffer(*buffer);
    const uint32_t batch = mesh.addBatch();
    const video::CVertexAttributeMap identity(draws.empty() ? nullptr : draws[0].Buffer->getVertexStreams());
    unsigned int vertices = 0, triangles = 0;
    buffer->map();
    for (const SBakedDraw& d : draws) {
      const video::CPrimitiveStream& p = d.Buffer->getPrimitiveStream();
      const unsigned int n = p.VertexEnd - p.VertexStart, t = p.getPrimitiveCount();
      driver->setTransform(video::ETS_WORLD, d.World);
      baker->bake(d.Buffer->getVertexStreams(), p, m.get(), 0, identity.getEntries(), buffer->getVertexStreams(),
                  buffer->getPrimitiveStream(), nullptr, baker->getVertexAttributeMap(), driver, p.VertexStart,
                  p.VertexEnd, 0, t, vertices, triangles, 0xffffffffu);
      const uint32_t id = mesh.addSegment(static_cast<uint16_t>(n), 3 * t, d.Layer);
      if (d.Dynamic) {
        nodeBoxes.emplace_back(new core::aabbox3d<float>());
        mesh.computeVertexBox(batch, 0, 0, *nodeBoxes.back());
        scene::CBatchMesh::SSegment* s = mesh.getSegment(id);
        s->Source = d.Buffer.get();
        s->Box = nodeBoxes.back().get();
        keep.push_back(d.Buffer);
      }
      vertices += n;
      triangles += t;
    }
    buffer->unmap();
    buffer->VertexBytesUsed = vertices * buffer->VertexStride;
    buffer->getVertexStreams()->setVertexCount(vertices);
    buffer->getPrimitiveStream().IndexCount = 3 * triangles;
    buffer->getPrimitiveStream().VertexStart = 0;
    buffer->getPrimitiveStream().VertexEnd = vertices;
    mesh.setBuffer(batch, buffer, m);
    // Node boxes of dynamic segments: their baked vertices.
    for (uint32_t p = 0; p < mesh.getBatchSegmentCount(batch); ++p) {
      scene::CBatchMesh::SSegment* s = mesh.getSegment(batch, p);
      if (s->Source) mesh.computeVertexBox(batch, s->FirstVertex, s->EndVertex, *s->Box);
    }
    return batch;
  }

  // The triangles of a segment as positions, three per triangle.
  std::vector<float> trianglePositions(const strova::scene::CBatchMesh& mesh, uint32_t id) {
    const strova::scene::CBatchMesh::SSegment* s = mesh.getSegment(id);
    const strova::scene::CMeshBuffer& b = *mesh.getMeshBuffer(mesh.getSegmentTable()[id].Batch);
    std::vector<uint16_t> indices =
        readIndices(*b.getPrimitiveStream().IndexBuffer, 0, s->FirstIndex, s->EndIndex - s->FirstIndex);
    std::vector<float> out;
    for (uint16_t i : indices) {
      std::vector<float> p = readFloats(*b.getVertexStreams(), strova::video::EVA_POSITION, i, 3);
      out.insert(out.end(), p.begin(), p.end());
    }
    return out;
  }

  CRecordingVideoDriver* driver = nullptr;
  boost::intrusive_ptr<strova::video::IShader> shader;
  std::vector<std::unique_ptr<strova::core::aabbox3d<float>>> nodeBoxes;
  std::vector<boost::intrusive_ptr<strova::scene::CMeshBuffer>> keep;
};

inline strova::core::CMatrix4<float> translation(float x, float y, float z) {
  strova::core::CMatrix4<float> m;
  m.setTranslation(strova::core::vector3d<float>(x, y, z));
  return m;
}

}  // namespace kestrtest
