// Animator kinds, named by the default animator factory; 10 is the base's own kind.
#pragma once

namespace strova {
namespace scene {

enum E_SCENE_NODE_ANIMATOR_TYPE {
  ESNAT_FLY_CIRCLE = 0,
  ESNAT_FLY_STRAIGHT = 1,
  ESNAT_FOLLOW_SPLINE = 2,
  ESNAT_ROTATION = 3,
  ESNAT_TEXTURE = 4,
  ESNAT_DELETION = 5,
  ESNAT_COLLISION_RESPONSE = 6,
  ESNAT_CAMERA_FPS = 7,
  ESNAT_CAMERA_MAYA = 8,
  ESNAT_UNKNOWN = 10,
};

}  // namespace scene
}  // namespace strova
