// The track's sun light: the shortest-arc rotation that takes the sun's direction onto
// +z, and the light's transformation from it.
#pragma once

#include "core/CMatrix4.h"
#include "core/vector3d.h"

struct SunRotation {
  float X, Y, Z, W;
};

// d is normalised first (a zero vector stays zero).
SunRotation SunRotationFor(strova::core::vector3df d);
// The engine's row layout: M[0] = 1 - 2(Y² + Z²), M[1] = 2(XY - ZW), ...
strova::core::CMatrix4<float> SunMatrixFor(const SunRotation& q);
