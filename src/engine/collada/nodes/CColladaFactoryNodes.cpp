// Default operations of the factory for the asset camera, light, billboard and coronas
// nodes: each builds the node of its record (the caller holds its first reference).
#include "collada/nodes/CBillboardSceneNode.h"
#include "collada/nodes/CCameraSceneNode.h"
#include "collada/database/CColladaFactory.h"
#include "collada/nodes/CCoronasSceneNode.h"
#include "collada/nodes/CLightSceneNode.h"

namespace strova {
namespace collada {

scene::ISceneNode* CColladaFactory::createLight(const CColladaDatabase& database, const res::Record& light) {
  return new CLightSceneNode(database, light);
}

scene::ISceneNode* CColladaFactory::createBillboard(const CColladaDatabase& database, const res::Record& node) {
  return new CBillboardSceneNode(database, node);
}

scene::ISceneNode* CColladaFactory::createCameraNode(const CColladaDatabase& database, const res::Record& camera) {
  return new CCameraSceneNode(database, camera);
}

scene::ISceneNode* CColladaFactory::createCoronas(const CColladaDatabase& database, video::IVideoDriver* driver,
                                                  const res::Record& coronas, CRootSceneNode* root) {
  return new CCoronasSceneNode(database, driver, coronas, root);
}

}  // namespace collada
}  // namespace strova
