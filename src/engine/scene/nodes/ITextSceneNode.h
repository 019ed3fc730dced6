// A scene node that shows a text.
#pragma once

#include "scene/ISceneNode.h"
#include "scene/nodes/IText.h"

namespace strova {
namespace scene {

class ITextSceneNode : public IText, public ISceneNode {
 public:
  explicit ITextSceneNode(int id = -1, const core::vector3df& position = core::vector3df(0, 0, 0))
      : ISceneNode(id, position) {}
};

}  // namespace scene
}  // namespace strova
