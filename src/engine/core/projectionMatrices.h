// Camera matrices in the engine's convention: view space has x = forward x up,
// y = x x forward and z pointing forward; projections put depth 0 at the near plane and
// view-space z into clip w. Every result has its identity flag clear.
#pragma once

#include "core/CMatrix4.h"
#include "core/vector3d.h"

namespace strova {
namespace core {

// The tangent of fovy / 2 is taken in double precision.
CMatrix4<float> buildProjectionMatrixPerspectiveFov(float fovy, float aspect, float zNear, float zFar);
CMatrix4<float> buildProjectionMatrixOrtho(float width, float height, float zNear, float zFar);
// Neither normalises up nor nudges it when it is parallel to the view direction.
CMatrix4<float> buildCameraLookAtMatrix(const vector3df& position, const vector3df& target, const vector3df& up);

// The view matrix laid out from its three axes and the eye position.
CMatrix4<float> buildViewMatrixFromAxes(const vector3df& x, const vector3df& y, const vector3df& z,
                                        const vector3df& position);

}  // namespace core
}  // namespace strova
