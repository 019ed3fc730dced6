/*
 * Expands a quaternion into the matrix that rotateBy3x3 applies to row vectors.
 */
#include "ps/PSBakers.h"

namespace strova {
namespace ps {

void makeQuaternionMatrix(float x, float y, float z, float w, core::CMatrix4<float>& out) {
  float* m = out.pointer();
  for (int i = 0; i < 16; ++i) m[i] = 0;
  // The quaternion must have unit length: z = w = 0.7071 gives m[0] = 0, m[1] = 1, turning +X onto
  // +Y.
  m[0] = 1 - 2 * y * y - 2 * z * z;
  m[1] = 2 * x * y + 2 * z * w;
  m[2] = 2 * x * z - 2 * y * w;
  m[4] = 2 * x * y - 2 * z * w;
  m[5] = 1 - 2 * x * x - 2 * z * z;
  m[6] = 2 * y * z + 2 * x * w;
  m[8] = 2 * x * z + 2 * y * w;
  m[9] = 2 * y * z - 2 * x * w;
  m[10] = 1 - 2 * x * x - 2 * y * y;
  m[15] = 1;
}

}  // namespace ps
}  // namespace strova
