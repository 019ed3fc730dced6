#include "collada/database/IMesh.h"

#include "video/driver/IVideoDriver.h"

namespace strova {
namespace collada {

void IMesh::setTransform(video::IVideoDriver* driver, const core::CMatrix4<float>& matrix) {
  if (driver) driver->setTransform(video::ETS_WORLD, matrix);
}

}  // namespace collada
}  // namespace strova
