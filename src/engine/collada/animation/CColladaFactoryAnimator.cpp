// Default operation of the factory for the asset's clip animator.
#include "collada/database/CColladaFactory.h"
#include "collada/animation/CColladaSceneNodeAnimator.h"

namespace strova {
namespace collada {

CSceneNodeAnimator* CColladaFactory::createAnimator(const CColladaDatabase& database,
                                                   const SLibraryAnimationClips* clips) {
  return new CSceneNodeAnimator(database, clips);
}

}  // namespace collada
}  // namespace strova
