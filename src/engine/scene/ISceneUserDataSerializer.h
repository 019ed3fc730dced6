// What a caller hands to saveScene and loadScene to keep data of its own beside each node:
// the manager asks it for a node's user data when saving, passes each block read back,
// and tells it when a node's element has been read completely.
#pragma once

namespace strova {
namespace io {
class IAttributes;
}
namespace scene {

class ISceneNode;

class ISceneUserDataSerializer {
 public:
  virtual ~ISceneUserDataSerializer() {}
  // The node's element has been read, its children included.
  virtual void onCreateNode(ISceneNode* node) = 0;
  // One "attributes" block of the node's "userData" element.
  virtual void onReadUserData(ISceneNode* node, io::IAttributes* userData) = 0;
  // The node's user data to save, or null; the caller drops the set.
  virtual io::IAttributes* createUserData(const ISceneNode* node) = 0;
};

}  // namespace scene
}  // namespace strova
