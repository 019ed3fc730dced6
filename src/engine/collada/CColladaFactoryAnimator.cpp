// Default operation of the factory for the asset's clip animator.
#include "collada/CColladaFactory.h"
#include "collada/CColladaSceneNodeAnimator.h"

namespace strova {
namespace collada {

CSceneNodeAnimator* CColladaFactory::createAnimator(const CColladaDatabase& database,
                                                   const SLibraryAnimationClips* clips) {
  return new CSceneNodeAnimator(database, clips);
}

}  // namespace collada
}  // namespace strova
