// The plain node the default factory makes for each node record of a scene file, and the
// base of the asset root node. It keeps the record (for its ids, user properties and rest
// transformation) and a database handle that keeps the file loaded.
#pragma once

#include "collada/database/IObject.h"
#include "collada/file/ResRecord.h"
#include "scene/nodes/CEmptySceneNode.h"

namespace strova {
namespace collada {

class CSceneNode : public scene::CEmptySceneNode, public collada::IObject {
 public:
  // With a record: name, position, rotation and scale from it.
  CSceneNode(const CColladaDatabase& database, const res::Record& node);

  const char* getUID() const override;
  const char* getScopeID() const override;
  // The first word (a text) of the record's user properties, null when there are none.
  const char* getUserPropertyStr() const override;
  uint32_t getType() const override;
  void resetTransform(bool recursive) override;

  // The record's user properties (null without).
  res::Record getUserPropertyRecord() const;
  const res::Record& getNodeRecord() const { return Node; }

  // The local box: the boxes of the asset mesh children and of the asset node children
  // (each computed first), moved by each child's relative transformation and merged.
  virtual void computeBoundingBox();
  // The merged world boxes of the asset mesh descendants reached through asset nodes;
  // false (box untouched) when there are none.
  bool computeBoundingBox(core::aabbox3d<float>& box) const;

 protected:
  res::Record Node;
};

}  // namespace collada
}  // namespace strova
