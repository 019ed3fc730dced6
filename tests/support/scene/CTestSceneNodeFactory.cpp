/*
 * Creates scene nodes from a type code or a name and lists the kinds it can create. The name
 * overload searches the Types table and passes the code on to the type overload, which does the
 * construction. A new kind therefore needs both a table row and a branch there.
 */
#include "CTestSceneNodeFactory.h"

#include <cstring>

#include "scene/CCameraSceneNode.h"
#include "scene/nodes/CEmptySceneNode.h"
#include "scene/nodes/CMeshSceneNode.h"
#include "scene/CSceneManager.h"

using namespace strova;
using namespace strova::scene;

namespace kestrtest {

namespace {

struct STypeName {
  uint32_t type;
  const char* name;
};

const STypeName Types[] = {{ESNT_MESH, "mesh"}, {ESNT_EMPTY, "empty"}, {ESNT_CAMERA, "camera"}};
const unsigned int TypeCount = sizeof(Types) / sizeof(Types[0]);

}  // namespace

ISceneNode* CTestSceneNodeFactory::addSceneNode(uint32_t type, ISceneNode* parent) {
  ISceneNode* node = nullptr;
  if (type == ESNT_EMPTY) {
    node = new CEmptySceneNode(-1);
  } else if (type == ESNT_MESH) {
    node = new CMeshSceneNode(nullptr, -1, core::vector3df(0, 0, 0), core::quaternion(), core::vector3df(1, 1, 1));
  } else if (type == ESNT_CAMERA) {
    CCameraSceneNode* camera = new CCameraSceneNode(-1, core::vector3df(0, 0, 0), core::vector3df(0, 0, 100), false);
    // The camera becomes active even when no parent is given; a null Manager skips this.
    if (Manager) Manager->setActiveCamera(camera);
    node = camera;
  }
  // With a parent, the creation reference is given up and the parent owns the node; without one,
  // the caller receives that reference. An unknown type leaves node null and skips both.
  if (node && parent) {
    parent->addChild(node);
    node->drop();
  }
  return node;
}

ISceneNode* CTestSceneNodeFactory::addSceneNode(const char* typeName, ISceneNode* parent) {
  for (const STypeName& t : Types)
    if (typeName && std::strcmp(typeName, t.name) == 0) return addSceneNode(t.type, parent);
  return nullptr;
}

unsigned int CTestSceneNodeFactory::getCreatableSceneNodeTypeCount() const { return TypeCount; }

uint32_t CTestSceneNodeFactory::getCreateableSceneNodeType(unsigned int index) const {
  // With three rows, index 3 is the first to give ESNT_UNKNOWN.
  return index < TypeCount ? Types[index].type : static_cast<uint32_t>(ESNT_UNKNOWN);
}

const char* CTestSceneNodeFactory::getCreateableSceneNodeTypeName(unsigned int index) const {
  return index < TypeCount ? Types[index].name : nullptr;
}

const char* CTestSceneNodeFactory::getCreateableSceneNodeTypeName(E_SCENE_NODE_TYPE type) const {
  for (const STypeName& t : Types)
    if (t.type == static_cast<uint32_t>(type)) return t.name;
  return nullptr;
}

}  // namespace kestrtest
