// Default operations of the factory whose objects (particle systems) are built by
// neighbours not in the program yet: each says
// once which call went nowhere and builds nothing.
#include "collada/database/CColladaFactory.h"
#include "collada/database/IMesh.h"
#include "kestrbase/seam/WaitingNeighbour.h"

namespace strova {
namespace collada {

scene::ISceneNode* CColladaFactory::createStrovaNewParticleSystem(const CColladaDatabase&, video::IVideoDriver*,
                                                                  const res::Record&, const res::vector&,
                                                                  CRootSceneNode*) {
  kestr::reportWaiting("asset particle system", "CColladaFactory::createStrovaNewParticleSystem");
  return nullptr;
}

scene::ISceneNode* CColladaFactory::createParticleSystem(const CColladaDatabase&, video::IVideoDriver*,
                                                         const res::Record&, const res::vector&, CRootSceneNode*) {
  kestr::reportWaiting("asset particle system", "CColladaFactory::createParticleSystem");
  return nullptr;
}

}  // namespace collada
}  // namespace strova
