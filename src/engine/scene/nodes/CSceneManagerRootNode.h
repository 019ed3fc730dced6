// The root of a scene manager's tree: an empty node with id -1 whose attributes are its
// manager's.
#pragma once

#include "scene/nodes/CEmptySceneNode.h"

namespace strova {
namespace scene {

class CSceneManagerRootNode : public CEmptySceneNode {
 public:
  CSceneManagerRootNode() : CEmptySceneNode(-1) {}

  void serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options) const override;
  void deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options) override;
  uint32_t getType() const override { return ESNT_SCENE_MANAGER; }
};

}  // namespace scene
}  // namespace strova
