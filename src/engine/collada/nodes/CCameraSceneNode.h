// A scene camera set up from a camera record of a scene file: the file's up axis, a
// perspective field of view turned from horizontal degrees into vertical radians or an
// orthographic magnification, and the near and far distances. The asset root node may
// give it a target node, which the camera then looks at; without one it looks 100 units
// down its own -z axis, so moving or turning the node turns the view.
//
//   CCameraSceneNode* camera = new CCameraSceneNode(db, db.getCamera(0));
//   camera->setTargetNode(car);   // what CRootSceneNode::attachCameras does
#pragma once

#include "collada/database/IObject.h"
#include "collada/file/ResRecord.h"
#include "scene/CCameraSceneNode.h"

namespace strova {
namespace collada {

class CCameraSceneNode : public scene::CCameraSceneNode, public IObject {
 public:
  static const uint32_t Type = scene::makeSceneNodeType('d', 'a', 'e', 'c');

  CCameraSceneNode(const CColladaDatabase& database, const res::Record& camera);
  ~CCameraSceneNode() override;

  bool onRegisterSceneNode() override;
  const char* getUID() const override;
  uint32_t getType() const override { return Type; }

  scene::ISceneNode* getTargetNode() const override { return TargetNode; }
  // One reference on the new target, the old one dropped; null lets go.
  void setTargetNode(scene::ISceneNode* target);
  const res::Record& getCameraRecord() const { return Camera; }

 private:
  scene::ISceneNode* TargetNode;
  res::Record Camera;
};

}  // namespace collada
}  // namespace strova
