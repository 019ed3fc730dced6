// Type codes of the generic particle emitters and affectors, and their names as scene
// attribute files write them. Both tables end with a null marker after the seventh name.
#pragma once

namespace strova {
namespace scene {

enum E_PARTICLE_EMITTER_TYPE {
  EPET_POINT = 0,
  EPET_ANIMATED_MESH,
  EPET_BOX,
  EPET_CYLINDER,
  EPET_MESH,
  EPET_RING,
  EPET_SPHERE,
  EPET_COUNT  // no emitter
};

enum E_PARTICLE_AFFECTOR_TYPE {
  EPAT_NONE = 0,
  EPAT_ATTRACT,
  EPAT_FADE_OUT,
  EPAT_GRAVITY,
  EPAT_ROTATE,
  EPAT_SIZE,
  EPAT_SPIN,
  EPAT_COUNT
};

// How a renderer would orient the particles; the node stores it and nothing reads it.
enum E_PARTICLE_BILLBOARD_TYPE {
  EPBT_CAMERA_FACING = 0,  // each particle turns to the camera
  EPBT_VELOCITY_ALIGNED,   // stretched along its velocity
  EPBT_FLAT                // lies in the node's XZ plane
};

extern const char* const ParticleEmitterTypeNames[];
extern const char* const ParticleAffectorTypeNames[];

}  // namespace scene
}  // namespace strova
