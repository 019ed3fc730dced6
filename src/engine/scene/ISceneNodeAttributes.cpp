// How a node writes and reads its settings as attributes.
#include <cstring>
#include <cwchar>

#include "io/IAttributes.h"
#include "scene/ISceneNode.h"

namespace strova {
namespace scene {

namespace {

// "Camera Offset" and "Rendering Layer" travel only with this exact option word.
bool withLayerAttributes(const io::SAttributeReadWriteOptions* options) { return options && options->Flags == 2; }

// Euler angles in degrees, as "Rotation" attributes of type "vector3d" hold them.
core::quaternion quaternionFromEulerDegrees(const core::vector3df& degrees) {
  // The constant is pi / 180, so 90 degrees becomes about 1.5708 radians.
  const float toRadians = 0.017453294f;
  return core::quaternion(core::vector3df(degrees.X * toRadians, degrees.Y * toRadians, degrees.Z * toRadians));
}

}  // namespace

// The names used here are the ones deserializeAttributes looks up, so a name changed on one side
// must change on the other. A null set writes nothing.
void ISceneNode::serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options) const {
  if (!out) return;
  out->addString("Name", Name.c_str(), false);
  out->addInt("Id", ID, false);
  out->addVector3d("Position", getPosition(), false);
  out->addQuaternion("Rotation", getRotation(), false);
  out->addVector3d("Scale", getScale(), false);
  out->addBool("Visible", (Flags & ESNF_VISIBLE) != 0, false);
  out->addEnum("AutomaticCulling", cullingTypeName(CullingType), ECullingNames, false);
  out->addBool("IsDebugObject", isDebugObject(), false);
  if (withLayerAttributes(options)) {
    out->addFloat("Camera Offset", CameraOffset, false);
    out->addInt("Rendering Layer", RenderingLayer, false);
  }
}

void ISceneNode::deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options) {
  if (!in) return;
  Name = in->getString("Name");
  ID = in->getInt("Id");
  setPosition(in->getVector3d("Position"));
  // serializeAttributes stores a quaternion, but a set may also hold the rotation as Euler
  // degrees, so the stored type picks the reader. A null type string falls through to the
  // quaternion branch.
  const wchar_t* rotationType = in->getAttributeTypeString("Rotation");
  if (rotationType && std::wcscmp(rotationType, L"vector3d") == 0)
    setRotation(quaternionFromEulerDegrees(in->getVector3d("Rotation")));
  else
    setRotation(in->getQuaternion("Rotation"));
  setScale(in->getVector3d("Scale"));
  setVisible(in->getBool("Visible"));
  CullingType = cullingTypeFromName(in->getEnum("AutomaticCulling"));
  setIsDebugObject(in->getBool("IsDebugObject"));
  // The same test guards the writing side. With null options or any other Flags value, both
  // members keep what they held before the call.
  if (withLayerAttributes(options)) {
    setCameraOffset(in->getFloat("Camera Offset"));
    setRenderingLayer(in->getInt("Rendering Layer"));
  }
  // Runs last because it has to see the position, rotation and scale set above.
  updateAbsolutePosition(false);
}

}  // namespace scene
}  // namespace strova
