// A node factory for the node kinds built so far, under the names and type codes the
// engine's default factory gives them: "empty", "mesh" (no mesh) and "camera" (made the
// active camera). Stands in for the default factory in tests and in the sample data
// writer; a created node with a parent belongs to the parent.
#pragma once

#include "scene/ISceneNodeFactory.h"

namespace strova {
namespace scene {
class CSceneManager;
}
}  // namespace strova

namespace kestrtest {

class CTestSceneNodeFactory : public strova::scene::ISceneNodeFactory {
 public:
  explicit CTestSceneNodeFactory(strova::scene::CSceneManager* manager) : Manager(manager) {}

  strova::scene::ISceneNode* addSceneNode(uint32_t type, strova::scene::ISceneNode* parent) override;
  strova::scene::ISceneNode* addSceneNode(const char* typeName, strova::scene::ISceneNode* parent) override;
  unsigned int getCreatableSceneNodeTypeCount() const override;
  uint32_t getCreateableSceneNodeType(unsigned int index) const override;
  const char* getCreateableSceneNodeTypeName(unsigned int index) const override;
  const char* getCreateableSceneNodeTypeName(strova::scene::E_SCENE_NODE_TYPE type) const override;

 private:
  strova::scene::CSceneManager* Manager;
};

}  // namespace kestrtest
