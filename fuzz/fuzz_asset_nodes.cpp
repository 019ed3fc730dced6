// Camera, light, coronas and billboard nodes built from the records of binary scene files
// from outside bytes, then turned, registered and drawn in one frame of a null-driver scene.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "BdaeFuzzInput.h"
#include "IDevice.h"
#include "collada/nodes/CBillboardSceneNode.h"
#include "collada/nodes/CCameraSceneNode.h"
#include "collada/database/CColladaDatabase.h"
#include "collada/nodes/CCoronasSceneNode.h"
#include "collada/nodes/CLightSceneNode.h"
#include "collada/file/CResFileManager.h"
#include "collada/file/SceneRecords.h"
#include "createDevice.h"
#include "io/CMemoryReadFile.h"
#include "scene/CSceneManager.h"

using namespace strova;
using namespace strova::collada;

namespace {

// Bounds each loop below, so a file with huge record counts still finishes quickly.
const int Limit = 32;

// Records are taken by index until the first empty one. The nodes hang under the shared scene
// manager's root for one frame and are removed again before returning.
void build(const CColladaDatabase& db, scene::CSceneManager* smgr) {
  CColladaFactory& factory = CColladaDatabase::DefaultFactory;
  video::IVideoDriver* driver = smgr->getVideoDriver();
  scene::ISceneNode* root = smgr->getRootSceneNode();
  for (int i = 0; i < Limit; ++i) {
    const res::Record light = db.getLight(i);
    if (!light) break;
    CLightSceneNode* node = static_cast<CLightSceneNode*>(factory.createLight(db, light));
    root->addChild(node);
    node->drop();
  }
  CCameraSceneNode* active = nullptr;
  for (int i = 0; i < Limit; ++i) {
    const res::Record camera = db.getCamera(i);
    if (!camera) break;
    CCameraSceneNode* node = static_cast<CCameraSceneNode*>(factory.createCameraNode(db, camera));
    root->addChild(node);
    // Gives up the creating reference. The node is still used below, which works because the root
    // holds it as a child.
    node->drop();
    // The first camera becomes the active one and later ones aim at it: of three cameras, the
    // second and third target the first.
    if (!active) {
      active = node;
      smgr->setActiveCamera(node);
    } else {
      node->setTargetNode(active);
    }
  }
  for (int i = 0; i < Limit; ++i) {
    const res::Record coronas = db.getCoronas(i);
    if (!coronas) break;
    CCoronasSceneNode* node = static_cast<CCoronasSceneNode*>(factory.createCoronas(db, driver, coronas, nullptr));
    root->addChild(node);
    node->drop();
    // Writes the size back unchanged, so that the setter runs on the value from the record.
    node->setSize(node->getSize());
  }
  const res::Record scene = db.getVisualScene(0);
  const res::vector nodes = scene ? scene.list(rec::visualscene::Nodes, rec::NodeSize) : res::vector();
  // The limit counts nodes looked at, not billboards built, so a billboard at index 40 is not
  // reached.
  for (int32_t i = 0; i < nodes.size() && i < Limit; ++i) {
    if (!nodes[i].ref(rec::node::Billboard)) continue;
    CBillboardSceneNode* node = static_cast<CBillboardSceneNode*>(factory.createBillboard(db, nodes[i]));
    root->addChild(node);
    node->drop();
    node->computeBoundingBox();
    // The transformed box depends on the absolute position, which is therefore updated first.
    node->updateAbsolutePosition(true);
    node->getTransformedBoundingBox();
  }
  // One frame: every node registers, the corona and the cameras draw.
  smgr->update(16.0f, false);
  // The cast gives the null pointer a type, which settles the overload.
  smgr->drawAll(static_cast<scene::ISceneNode*>(nullptr));
  // The scene manager outlives this input, so it must not keep a camera that is about to be
  // removed.
  smgr->setActiveCamera(nullptr);
  root->removeAll();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (!bdaefuzz::NullDevice() || !CResFileManager::Inst || !bdaefuzz::NullDevice()->getSceneManager()) return 0;
  std::vector<unsigned char> bytes(data, data + size);
  // The database is handed over for the length of the callback, and build empties the scene before
  // that ends.
  bdaefuzz::WithDatabase(bytes, false, [](CColladaDatabase& db) {
    if (db.getResFile()) build(db, bdaefuzz::NullDevice()->getSceneManager());
  });
  return 0;
}
