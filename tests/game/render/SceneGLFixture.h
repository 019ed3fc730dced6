// The game's scene manager on the OpenGL ES 2 driver over Mesa (the device lends both to
// whatever reaches the engine through it), with the default effect files in a data folder
// that is the working directory, a camera, and meshes of flat-coloured triangles.
//
//   TEST_F(SceneGLFixture, Something) {
//     camera(eye, target);
//     add(new SkyBoxSceneNode(cube(10, colours), -1, ...));
//     std::vector<uint8_t> screen = frame();      // two drawAll calls, the second read back
//   }
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "GameSceneGLBase.h"
#include "os/Timer.h"
#include "scene/CCameraSceneNode.h"
#include "scene/mesh/CMesh.h"
#include "scene/mesh/CMeshBuffer.h"

namespace strova {
namespace video {
namespace test {

class SceneGLFixture : public GameSceneGLBase {
 protected:
  static constexpr int W = 160, H = 120;
  SceneGLFixture() : GameSceneGLBase(W, H) {}
  void TearDown() override {
    m_colour.reset();
    GameSceneGLBase::TearDown();
  }

  scene::CCameraSceneNode* camera(const core::vector3df& eye, const core::vector3df& target, float fov = 1.2f) {
    if (!m_camera) {
      m_camera = new scene::CCameraSceneNode(-1, eye, target, false);
      m_smgr->getRootSceneNode()->addChild(m_camera);
      m_camera->drop();
    }
    m_camera->setPosition(eye);
    m_camera->setTarget(target);
    m_camera->setFOV(fov);
    m_camera->setAspectRatio(float(W) / H);
    m_camera->setNearValue(1.0f);
    m_camera->setFarValue(5000.0f);
    m_camera->updateAbsolutePosition(false);
    m_smgr->setActiveCamera(m_camera);
    return m_camera;
  }
  template <typename T>
  T* add(T* node) {
    m_smgr->getRootSceneNode()->addChild(node);
    node->drop();
    node->updateAbsolutePosition(false);
    return node;
  }

  // The per-vertex colour material (depth test and writes on, back faces culled unless
  // state says otherwise), one shared instance per fixture unless fresh is asked.
  boost::intrusive_ptr<CMaterial> colourMaterial(bool fresh = false,
                                                 const detail::renderpass::SRenderState& state =
                                                     detail::renderpass::SRenderState()) {
    if (fresh) return material(program("colour", ColourVertex, ColourFragment), state);
    if (!m_colour) m_colour = material(program("colour", ColourVertex, ColourFragment), state);
    return m_colour;
  }
  // A mesh buffer of triangles (three vertices each, not indexed).
  boost::intrusive_ptr<scene::CMeshBuffer> triangles(const std::vector<STestVertex>& vertices) {
    CPrimitiveStream list;
    list.IndexCount = static_cast<unsigned int>(vertices.size());
    list.VertexStart = 0;
    list.VertexEnd = static_cast<unsigned int>(vertices.size());
    list.PrimitiveType = EPT_TRIANGLES;
    return new scene::CMeshBuffer(streams(vertices), list, 0);
  }
  // Two triangles of one colour over the quad a, b, c, d (in order around it).
  static void quad3D(std::vector<STestVertex>& out, const core::vector3df& a, const core::vector3df& b,
                     const core::vector3df& c, const core::vector3df& d, uint32_t colour) {
    const core::vector3df corners[6] = {a, b, c, a, c, d};
    for (const core::vector3df& p : corners)
      out.push_back(STestVertex{p.X, p.Y, p.Z, uint8_t(colour), uint8_t(colour >> 8), uint8_t(colour >> 16),
                                uint8_t(colour >> 24), 0, 0});
  }
  // A cube of half size h around the origin, its faces +x, -x, +y, -y, +z, -z coloured
  // by colours[0..5], one buffer, both windings (seen from inside and out).
  boost::intrusive_ptr<scene::CMesh> cube(float h, const uint32_t colours[6], const boost::intrusive_ptr<CMaterial>& m) {
    std::vector<STestVertex> v;
    typedef core::vector3df V;
    quad3D(v, V(h, -h, -h), V(h, h, -h), V(h, h, h), V(h, -h, h), colours[0]);
    quad3D(v, V(-h, -h, -h), V(-h, -h, h), V(-h, h, h), V(-h, h, -h), colours[1]);
    quad3D(v, V(-h, h, -h), V(-h, h, h), V(h, h, h), V(h, h, -h), colours[2]);
    quad3D(v, V(-h, -h, -h), V(h, -h, -h), V(h, -h, h), V(-h, -h, h), colours[3]);
    quad3D(v, V(-h, -h, h), V(h, -h, h), V(h, h, h), V(-h, h, h), colours[4]);
    quad3D(v, V(-h, -h, -h), V(-h, h, -h), V(h, h, -h), V(h, -h, -h), colours[5]);
    boost::intrusive_ptr<scene::CMesh> mesh = new scene::CMesh();
    mesh->addMeshBuffer(triangles(v), m, nullptr);
    mesh->recalculateBoundingBox();
    return mesh;
  }
  // A flat square of half size h at depth z (facing -z), one colour.
  boost::intrusive_ptr<scene::CMesh> square(float h, float z, uint32_t colour, const boost::intrusive_ptr<CMaterial>& m) {
    std::vector<STestVertex> v;
    typedef core::vector3df V;
    quad3D(v, V(-h, -h, z), V(-h, h, z), V(h, h, z), V(h, -h, z), colour);
    quad3D(v, V(-h, -h, z), V(h, -h, z), V(h, h, z), V(-h, h, z), colour);
    boost::intrusive_ptr<scene::CMesh> mesh = new scene::CMesh();
    mesh->addMeshBuffer(triangles(v), m, nullptr);
    mesh->recalculateBoundingBox();
    return mesh;
  }

  // Two frames as the game draws them (registration runs every second call); the second
  // is read back.
  std::vector<uint8_t> frame(bool keepDepth = false) {
    for (int i = 0; i < 2; ++i) {
      os::Timer::tick();
      driver()->beginScene();
      driver()->clearBuffers(3);
      m_smgr->drawAll(nullptr, keepDepth, false);
      driver()->endScene();
    }
    return readScreen();
  }

  scene::CCameraSceneNode* m_camera = nullptr;
  boost::intrusive_ptr<CMaterial> m_colour;
};

}  // namespace test
}  // namespace video
}  // namespace strova
