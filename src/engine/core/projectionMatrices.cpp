/*
 * Fills projection matrices into a zeroed 4x4 and derives view matrices from three axes and an eye
 * position. The look-at builder computes the axes and hands them to the axis builder, which fixes
 * the element layout for both.
 */
#include "core/projectionMatrices.h"

#include <cmath>

namespace strova {
namespace core {

namespace {

CMatrix4<float> zeroMatrix() { return CMatrix4<float>(0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, false); }

vector3df normalizedUnlessZero(vector3df v) {
  if (v.getLengthSQ() != 0) v.normalize();
  return v;
}

}  // namespace

CMatrix4<float> buildProjectionMatrixPerspectiveFov(float fovy, float aspect, float zNear, float zFar) {
  const double h = 1.0 / std::tan(static_cast<double>(fovy) * 0.5);
  CMatrix4<float> m = zeroMatrix();
  m[0] = static_cast<float>(h / aspect);
  m[5] = static_cast<float>(h);
  // Together with element 14 this maps zNear to 0 and zFar to 1 after the divide by w. With planes
  // 1 and 101 the terms are 1.01 and -1.01: z = 101 gives 101, and 101 / 101 is 1. The planes must
  // differ.
  m[10] = zFar / (zFar - zNear);
  m[11] = 1;
  m[14] = -(zNear * zFar) / (zFar - zNear);
  return m;
}

CMatrix4<float> buildProjectionMatrixOrtho(float width, float height, float zNear, float zFar) {
  CMatrix4<float> m = zeroMatrix();
  m[0] = 2 / width;
  m[5] = 2 / height;
  m[10] = 1 / (zFar - zNear);
  m[14] = zNear / (zNear - zFar);
  m[15] = 1;
  return m;
}

CMatrix4<float> buildViewMatrixFromAxes(const vector3df& x, const vector3df& y, const vector3df& z,
                                        const vector3df& position) {
  // The last row holds negated projections of the eye onto each axis, so the eye itself lands on
  // the origin.
  return CMatrix4<float>(x.X, y.X, z.X, 0, x.Y, y.Y, z.Y, 0, x.Z, y.Z, z.Z, 0, -x.dotProduct(position),
                         -y.dotProduct(position), -z.dotProduct(position), 1, false);
}

CMatrix4<float> buildCameraLookAtMatrix(const vector3df& position, const vector3df& target, const vector3df& up) {
  const vector3df z = normalizedUnlessZero(target - position);
  const vector3df x = normalizedUnlessZero(z.crossProduct(up));
  // Needs no normalising: x and z are perpendicular unit vectors here. If up is parallel to z, x
  // is zero and so is y.
  const vector3df y = x.crossProduct(z);
  return buildViewMatrixFromAxes(x, y, z, position);
}

}  // namespace core
}  // namespace strova
