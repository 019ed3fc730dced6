// Default operations of the factory for the asset camera, light, billboard and coronas
// nodes, which are not in the program yet: each says once which call went nowhere and
// builds nothing.
#include "collada/CColladaFactory.h"
#include "kestrbase/seam/WaitingNeighbour.h"

namespace strova {
namespace collada {

scene::ISceneNode* CColladaFactory::createLight(const CColladaDatabase&, const res::Record&) {
  kestr::reportWaiting("asset light node", "CColladaFactory::createLight");
  return nullptr;
}

scene::ISceneNode* CColladaFactory::createBillboard(const CColladaDatabase&, const res::Record&) {
  kestr::reportWaiting("asset billboard node", "CColladaFactory::createBillboard");
  return nullptr;
}

scene::ISceneNode* CColladaFactory::createCameraNode(const CColladaDatabase&, const res::Record&) {
  kestr::reportWaiting("asset camera node", "CColladaFactory::createCameraNode");
  return nullptr;
}

scene::ISceneNode* CColladaFactory::createCoronas(const CColladaDatabase&, video::IVideoDriver*, const res::Record&,
                                                  CRootSceneNode*) {
  kestr::reportWaiting("asset coronas node", "CColladaFactory::createCoronas");
  return nullptr;
}

}  // namespace collada
}  // namespace strova
