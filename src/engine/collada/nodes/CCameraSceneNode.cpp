#include "collada/nodes/CCameraSceneNode.h"

#include <cmath>

#include "collada/file/SceneRecords.h"
#include "os/Printer.h"

namespace strova {
namespace collada {

CCameraSceneNode::CCameraSceneNode(const CColladaDatabase& database, const res::Record& camera)
    : scene::CCameraSceneNode(-1, core::vector3df(0, 0, 0), core::vector3df(0, 0, 100), false),
      collada::IObject(database),
      TargetNode(nullptr),
      Camera(camera) {
  Id = getUID();
  switch (database.getRoot().u32(rec::root::UpAxis)) {
    case 0:
      setUpVector(core::vector3df(1, 0, 0));
      break;
    case 1:
      setUpVector(core::vector3df(0, 1, 0));
      break;
    case 2:
      setUpVector(core::vector3df(0, 0, 1));
      break;
    default:
      break;
  }
  const float aspect = camera.f32(rec::camera::AspectRatio);
  if (camera.u32(rec::camera::Orthographic) != 0) {
    IsOrthogonal = true;
    setAspectRatio(aspect);
    setMAG(camera.f32(rec::camera::FieldOfView) / aspect);
  } else {
    // The file gives the horizontal angle in degrees; the camera wants the vertical one
    // in radians.
    const float horizontal = camera.f32(rec::camera::FieldOfView) * 0.017453292f;
    setFOV(2.0f * std::atan(std::tan(horizontal * 0.5f) / aspect));
  }
  setNearValue(camera.f32(rec::camera::Near));
  setFarValue(camera.f32(rec::camera::Far));
}

CCameraSceneNode::~CCameraSceneNode() { setTargetNode(nullptr); }

const char* CCameraSceneNode::getUID() const { return Camera.string(rec::camera::Id).text(); }

void CCameraSceneNode::setTargetNode(scene::ISceneNode* target) {
  // The camera holds its target: holding itself or a node above it would keep both alive
  // for ever, so such a target is refused.
  for (const scene::ISceneNode* n = this; target && n; n = n->getParent()) {
    if (n != target) continue;
    os::Printer::logf(ELOG_WARNING, "Camera %s: the target is the camera or a node above it; it gets no target",
                      getUID());
    target = nullptr;
  }
  if (target) target->grab();
  if (TargetNode) TargetNode->drop();
  TargetNode = target;
}

bool CCameraSceneNode::onRegisterSceneNode() {
  if (TargetNode) {
    setTarget(TargetNode->getAbsolutePosition());
    updateAbsolutePosition(false);
    // The direction to the target read as Euler angles goes straight into the rotation
    // field, unmarked: it reaches the matrix with the next rebuild made for another reason.
    const core::vector3df angles = getTarget() - getAbsolutePosition();
    Rotation = core::quaternion(angles);
  } else {
    core::vector3df ahead(0, 0, -100);
    AbsoluteTransformation.transformVect(ahead);
    setTarget(ahead);
  }
  return scene::CCameraSceneNode::onRegisterSceneNode();
}

}  // namespace collada
}  // namespace strova
