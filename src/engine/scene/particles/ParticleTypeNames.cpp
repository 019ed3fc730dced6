/*
 * Defines both name tables in the order of their type codes, so that a code indexes its name;
 * reordering one side alone breaks the pairing.
 */
#include "scene/particles/ParticleTypeNames.h"

namespace strova {
namespace scene {

const char* const ParticleEmitterTypeNames[] = {"Point", "AnimatedMesh", "Box",    "Cylinder",
                                                "Mesh",  "Ring",         "Sphere", nullptr};

const char* const ParticleAffectorTypeNames[] = {"None",   "Attract", "FadeOut", "Gravity",
                                                 "Rotate", "Size",    "Spin",    nullptr};

}  // namespace scene
}  // namespace strova
