#include "io/CVector3DAttribute.h"

namespace strova {
namespace io {

core::CMatrix4<float> CVector3DAttribute::getMatrix() {
  core::CMatrix4<float> m;
  const core::vector3d<float> v = getVector3d();
  // Elements 12 to 14 hold the translation, so (1, 2, 3) lands there in that order.
  m[12] = v.X;
  m[13] = v.Y;
  m[14] = v.Z;
  return m;
}

}  // namespace io
}  // namespace strova
