// A scene file of camera, light, coronas and node records opened through the device's
// resource file manager, and a scene manager over a recording driver whose registrations
// the test can read.
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <memory>
#include <string>
#include <vector>

#include "SceneFileFixture.h"
#include "collada/database/CColladaDatabase.h"
#include "collada/file/SceneRecords.h"
#include "scene/CSceneManager.h"
#include "support/AssetNodeRecords.h"
#include "support/video/CRecordingVideoDriver.h"

namespace strova {
namespace collada {
namespace test {

// The scene manager, remembering every registration.
class CRegistrationSceneManager : public scene::CSceneManager {
 public:
  struct SEntry {
    scene::ISceneNode* Node;
    video::CMaterial* Material;
    void* RenderData;
    scene::E_SCENE_NODE_RENDER_PASS Pass;
    const core::vector3df* Position;
    int Key;
  };
  explicit CRegistrationSceneManager(video::IVideoDriver* driver) : CSceneManager(driver, nullptr, nullptr, nullptr) {}
  bool registerNodeForRendering(scene::ISceneNode* node, const boost::intrusive_ptr<video::CMaterial>& material,
                                void* renderData, scene::E_SCENE_NODE_RENDER_PASS pass,
                                const core::vector3df* position, int key) override {
    Entries.push_back({node, material.get(), renderData, pass, position, key});
    return CSceneManager::registerNodeForRendering(node, material, renderData, pass, position, key);
  }
  std::vector<SEntry> Entries;
};

// The recording driver, keeping the depth function (the null driver keeps none) and
// noting the one each draw ran with.
class CDepthRecordingDriver : public kestrtest::CRecordingVideoDriver {
 public:
  CDepthRecordingDriver() : CRecordingVideoDriver(ERF_DRAWING) {}
  video::E_COMPARE_FUNC getDepthFunc() const override { return Depth; }
  void setDepthFunc(video::E_COMPARE_FUNC func) override { Depth = func; }
  video::E_COMPARE_FUNC Depth = video::ECF_LESS;
  bool drawImpl(const boost::intrusive_ptr<const video::CVertexStreams>& streams,
                const video::CPrimitiveStream& primitives, video::CDriverBinding** binding) override {
    DepthAtDraw.push_back(getDepthFunc());
    return CRecordingVideoDriver::drawImpl(streams, primitives, binding);
  }
  std::vector<video::E_COMPARE_FUNC> DepthAtDraw;
};

class AssetNodeTest : public SceneFileTest {
 protected:
  void SetUp() override {
    SceneFileTest::SetUp();
    if (HasFatalFailure()) return;
    driver = new CDepthRecordingDriver();
    driver->onResize(core::dimension2d<int>(200, 100));
    smgr = new CRegistrationSceneManager(driver);
  }
  void TearDown() override {
    if (smgr) smgr->drop();
    if (driver) driver->drop();
    db.reset();
    SceneFileTest::TearDown();
  }

  // A file of the records, opened; the handle lives until the test ends.
  CColladaDatabase& open(const kestrtest::SAssetNodeRecords& records) {
    const std::string name = "nodes" + std::to_string(++serial) + ".bdae";
    data.write(name, kestrtest::assetNodeRecordBytes(records));
    db.reset(new CColladaDatabase(name.c_str()));
    EXPECT_NE(db->getResFile(), nullptr);
    return *db;
  }
  // Node record i of visual scene 0.
  res::Record node(int i) const { return db->getVisualScene(0).list(rec::visualscene::Nodes, rec::NodeSize)[i]; }

  static glm::mat4 toGlm(const core::CMatrix4<float>& m) { return glm::make_mat4(m.pointer()); }
  static glm::vec3 toGlm(const core::vector3df& v) { return glm::vec3(v.X, v.Y, v.Z); }

  CDepthRecordingDriver* driver = nullptr;
  CRegistrationSceneManager* smgr = nullptr;
  std::unique_ptr<CColladaDatabase> db;
  int serial = 0;
};

}  // namespace test
}  // namespace collada
}  // namespace strova
