// The animated mesh node in whole frames through drawAll over the recording driver: a mesh
// whose frame holds solid and blended buffers is filed in the solid and the transparent
// pass, and each pass draws only its own buffers, with their materials, at the node's place.
#include <gtest/gtest.h>

#include <vector>

#include "engine/video/material/RendererFixture.h"
#include "os/Timer.h"
#include "scene/nodes/CAnimatedMeshSceneNode.h"
#include "scene/CCameraSceneNode.h"
#include "scene/CSceneManager.h"
#include "scene/mesh/SAnimatedMesh.h"
#include "support/scene/CTestMesh.h"
#include "support/video/CRecordingVideoDriver.h"
#include "video/material/CMaterial.h"

using boost::intrusive_ptr;
using strova::core::vector3df;
using strova::scene::CAnimatedMeshSceneNode;
using strova::scene::CMeshBuffer;
using strova::scene::CSceneManager;
using strova::video::CMaterial;
using MaterialPtr = intrusive_ptr<CMaterial>;

namespace {

// Records each draw: the buffer, the material current for it and the pass being drawn.
class PassDriver : public kestrtest::CRecordingVideoDriver {
 public:
  PassDriver() { onResize(strova::core::dimension2d<int>(320, 240)); }
  void draw(const intrusive_ptr<const strova::video::CVertexStreams>&, const strova::video::CPrimitiveStream&,
            strova::video::CDriverBinding**, const CMeshBuffer* buffer) override {
    Draws.push_back({buffer, getCurrentMaterial(), Manager ? Manager->getSceneNodeRenderPass() : -1,
                     getTransform(strova::video::ETS_WORLD)[12]});
  }
  struct SDraw {
    const CMeshBuffer* Buffer;
    CMaterial* Material;
    int Pass;
    float WorldX;
  };
  std::vector<SDraw> Draws;
  CSceneManager* Manager = nullptr;
};

class AnimatedMeshPasses : public strova::video::test::RendererFixture {
 protected:
  void SetUp() override {
    RendererFixture::SetUp();
    m_globals->clearParameters();
    m_globals.reset();
    driver = new PassDriver();
    m_driver.reset(driver);
    m_globals.reset(new strova::video::CGlobalMaterialParameterManager(m_driver.get()));
    m_driver->setGlobalParameterManager(m_globals.get());
    smgr = new CSceneManager(m_driver.get(), nullptr, nullptr, nullptr);
    driver->Manager = smgr;
    strova::video::detail::renderpass::SRenderState blendState;
    blendState.BlendEnable = 1;
    blended = CMaterial::allocate(renderer("blend", {{"t", {{shader(1, 0, 0), blendState}}}}, {}, {}, 1), "b", 0);
    opaque = CMaterial::allocate(
        renderer("opaque", {{"t", {{shader(2, 0, 0), strova::video::detail::renderpass::SRenderState()}}}}, {}, {}, 2),
        "o", 0);
    strova::scene::CCameraSceneNode* camera =
        new strova::scene::CCameraSceneNode(-1, vector3df(0, 0, -10), vector3df(0, 0, 0), false);
    smgr->getRootSceneNode()->addChild(camera);
    camera->drop();
    smgr->setActiveCamera(camera);
  }
  void TearDown() override {
    driver->Manager = nullptr;
    blended = opaque = nullptr;
    smgr->drop();
    RendererFixture::TearDown();
  }

  // An animated mesh of two frames, each with one triangle buffer per material.
  intrusive_ptr<strova::scene::IAnimatedMesh> animated(const std::vector<MaterialPtr>& materials,
                                                      std::vector<intrusive_ptr<kestrtest::CTestMesh>>& frames) {
    intrusive_ptr<strova::scene::SAnimatedMesh> mesh = new strova::scene::SAnimatedMesh();
    for (int f = 0; f < 2; ++f) {
      intrusive_ptr<kestrtest::CTestMesh> frame = new kestrtest::CTestMesh();
      for (const MaterialPtr& material : materials)
        frame->addBuffer(kestrtest::triangleBuffer({0, 0, 0, 1, 0, 0, 0, 1, 0}, {0, 1, 2}), material);
      frame->Box = strova::core::aabbox3df(vector3df(-1, -1, -1), vector3df(1, 1, 1));
      mesh->addMesh(frame);
      frames.push_back(frame);
    }
    mesh->recalculateBoundingBox();
    return mesh;
  }

  CSceneManager* smgr = nullptr;
  PassDriver* driver = nullptr;
  MaterialPtr blended, opaque;
};

TEST_F(AnimatedMeshPasses, SolidAndTransparentBuffersAreEachDrawnInTheirOwnPass) {
  const int solidPass = strova::scene::ERP_SOLID, transparentPass = strova::scene::ERP_TRANSPARENT;
  struct SCase {
    std::vector<MaterialPtr> Materials;
    std::vector<int> Passes;  // the pass each buffer must be drawn in
  };
  const SCase cases[] = {{{opaque, blended, opaque, blended}, {solidPass, transparentPass, solidPass, transparentPass}},
                         {{blended, blended}, {transparentPass, transparentPass}},
                         {{opaque, MaterialPtr()}, {solidPass, solidPass}}};  // no material counts as solid
  int c = 0;
  for (const SCase& test : cases) {
    SCOPED_TRACE(c++);
    std::vector<intrusive_ptr<kestrtest::CTestMesh>> frames;
    CAnimatedMeshSceneNode* node = new CAnimatedMeshSceneNode(animated(test.Materials, frames), -1,
                                                              vector3df(2, 0, 0), strova::core::quaternion(),
                                                              vector3df(1, 1, 1));
    smgr->getRootSceneNode()->addChild(node);
    node->drop();
    node->setAnimationSpeed(0);  // frame 0 throughout
    driver->Draws.clear();
    smgr->drawAll(static_cast<strova::scene::ISceneNode*>(nullptr));

    // Each buffer of the shown frame exactly once, in its own pass, with its material.
    ASSERT_EQ(driver->Draws.size(), test.Materials.size());
    for (size_t b = 0; b < test.Materials.size(); ++b) {
      SCOPED_TRACE(b);
      int seen = 0;
      for (const PassDriver::SDraw& draw : driver->Draws) {
        if (draw.Buffer != frames[0]->Buffers[b].get()) continue;
        ++seen;
        EXPECT_EQ(draw.Pass, test.Passes[b]);
        EXPECT_EQ(draw.Material, test.Materials[b].get());
        EXPECT_EQ(draw.WorldX, 2.0f);
      }
      EXPECT_EQ(seen, 1);
    }
    // The solid pass comes first: every solid draw precedes every transparent one.
    bool transparentSeen = false;
    for (const PassDriver::SDraw& draw : driver->Draws) {
      if (draw.Pass == transparentPass) transparentSeen = true;
      EXPECT_FALSE(transparentSeen && draw.Pass == solidPass);
    }
    node->remove();
  }
}

}  // namespace
