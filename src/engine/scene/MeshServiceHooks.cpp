/*
 * Keeps the single table of mesh service hooks, built on first use, and resets it together with
 * the waiting neighbours.
 */
#include "scene/MeshServiceHooks.h"

#include "kestrbase/seam/WaitingNeighbour.h"

namespace strova {
namespace scene {
namespace detail {

SMeshServiceHooks& meshServiceHooks() {
  static SMeshServiceHooks hooks = {};
  return hooks;
}

void resetMeshServiceHooks() {
  meshServiceHooks() = SMeshServiceHooks();
  kestr::resetWaitingNeighbours();
}

}  // namespace detail
}  // namespace scene
}  // namespace strova
