/*
 * Builds the node base of a camera, turning its Euler angles into the quaternion ISceneNode
 * stores; cameras start out not orthogonal.
 */
#include "scene/ICameraSceneNode.h"

namespace strova {
namespace scene {

ICameraSceneNode::ICameraSceneNode(int id, const core::vector3df& position, const core::vector3df& rotation,
                                   const core::vector3df& scale)
    : ISceneNode(id, position, core::quaternion(rotation), scale), IsOrthogonal(false) {}

}  // namespace scene
}  // namespace strova
