// Classic and newer particle emitter records of binary scene files from outside bytes
// (any counts, shapes, render kinds and lock modes) made into particle nodes by the
// factory, given the file's first material, started, animated over a few frames, bound
// to the file's force nodes and baked and drawn by the null driver.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "BdaeFuzzInput.h"
#include "IDevice.h"
#include "collada/database/CColladaDatabase.h"
#include "collada/file/CResFileManager.h"
#include "collada/nodes/CParticleSystemSceneNode.h"
#include "collada/nodes/CRootSceneNode.h"
#include "collada/nodes/CStrovaNewParticleSystemSceneNode.h"
#include "createDevice.h"
#include "io/CMemoryReadFile.h"
#include "scene/CSceneManager.h"

using namespace strova;
using namespace strova::collada;

namespace {

const int Limit = 16;

void run(IParticleSystemSceneNode* node, scene::CSceneManager* smgr, const boost::intrusive_ptr<video::CMaterial>& m) {
  if (!node) return;
  if (m) node->getMaterials().push_back(m);
  node->init();
  smgr->getRootSceneNode()->addChild(node);
  node->attach(smgr->getRootSceneNode());
  for (unsigned t : {0u, 100u, 350u, 200u, 1200u}) {
    node->onAnimate(t);
    node->onRegisterSceneNode();
    node->render(nullptr);
    node->getBoundingBox();
  }
  node->clearParticles();
  node->drop();
}

void build(const CColladaDatabase& db, scene::CSceneManager* smgr) {
  CColladaFactory& factory = CColladaDatabase::DefaultFactory;
  video::IVideoDriver* driver = smgr->getVideoDriver();
  CRootSceneNode* root = db.constructScene(driver);
  const res::Record materialRecord = db.getMaterial(0);
  const boost::intrusive_ptr<video::CMaterial> material =
      materialRecord ? db.constructMaterial(driver, materialRecord, root) : nullptr;
  if (root) smgr->getRootSceneNode()->addChild(root);
  for (int i = 0; i < Limit; ++i) {
    const res::Record e = db.getEmitter(i);
    if (!e) break;
    run(dynamic_cast<IParticleSystemSceneNode*>(factory.createParticleSystem(db, driver, e, res::vector(), root)), smgr,
        material);
  }
  for (int i = 0; i < Limit; ++i) {
    const res::Record e = db.getSNPSEmitter(i);
    if (!e) break;
    run(dynamic_cast<IParticleSystemSceneNode*>(
            factory.createStrovaNewParticleSystem(db, driver, e, res::vector(), root)),
        smgr, material);
  }
  smgr->update(16.0f, false);
  smgr->drawAll(static_cast<scene::ISceneNode*>(nullptr));
  smgr->getRootSceneNode()->removeAll();
  if (root) root->drop();
  CParticleSystemSceneNode::deleteSharedBuffer();
  CStrovaNewParticleSystemSceneNode::deleteSharedBuffer();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (!bdaefuzz::NullDevice() || !CResFileManager::Inst || !bdaefuzz::NullDevice()->getSceneManager()) return 0;
  std::vector<unsigned char> bytes(data, data + size);
  bdaefuzz::WithDatabase(bytes, false, [](CColladaDatabase& db) {
    if (db.getResFile()) build(db, bdaefuzz::NullDevice()->getSceneManager());
  });
  return 0;
}
