// Matrix builders of the mesh and shadow nodes: the planar projection of geometry onto a
// plane away from a light (point 1 for a point light), and the 2D texture matrix of a
// rotation about a centre, a translation and a scale.
#pragma once

#include "core/CMatrix4.h"
#include "core/plane3d.h"
#include "core/vector2d.h"
#include "core/vector3d.h"

namespace strova {
namespace scene {

core::CMatrix4<float> buildShadowMatrix(const core::vector3d<float>& light, core::plane3d<float> plane, float point);

core::CMatrix4<float> buildTextureTransform(float rotateRad, const core::vector2d<float>& rotateCenter,
                                            const core::vector2d<float>& translate,
                                            const core::vector2d<float>& scale);

}  // namespace scene
}  // namespace strova
