// A scene node that is a billboard.
#pragma once

#include "scene/nodes/IBillboard.h"
#include "scene/ISceneNode.h"

namespace strova {
namespace scene {

class IBillboardSceneNode : public IBillboard, public ISceneNode {
 public:
  explicit IBillboardSceneNode(int id = -1, const core::vector3df& position = core::vector3df(0, 0, 0))
      : ISceneNode(id, position) {}
};

}  // namespace scene
}  // namespace strova
