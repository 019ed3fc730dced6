// The scene manager frees the particle nodes' shared billboard buffers when it goes.
#include "collada/nodes/CParticleSystemSceneNode.h"
#include "collada/nodes/CStrovaNewParticleSystemSceneNode.h"
#include "collada/nodes/ParticleNodeSupport.h"
#include "scene/SceneServiceHooks.h"

namespace strova {
namespace collada {

void installParticleNodeHooks() {
  scene::detail::SSceneServiceHooks& hooks = scene::detail::sceneServiceHooks();
  hooks.deleteParticleSystemSharedBuffer = &CParticleSystemSceneNode::deleteSharedBuffer;
  hooks.deleteNewParticleSystemSharedBuffer = &CStrovaNewParticleSystemSceneNode::deleteSharedBuffer;
}

}  // namespace collada
}  // namespace strova
