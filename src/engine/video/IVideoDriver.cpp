#include "video/IVideoDriver.h"

namespace strova {
namespace video {

IVideoDriver::IVideoDriver()
    : IReferenceCounted(1),
      FrameNumber(0),
      Options(0),
      Capabilities(EVDC_TEXTURE_2D),
      InternalFlags(0),
      GlobalParameterManager(nullptr),
      CurrentVertexAttributeMap(nullptr),
      CurrentMaterial(nullptr),
      CurrentTechnique(255),
      LastCommittedMaterial(nullptr),
      LastCommittedTechnique(255) {}

IVideoDriver::~IVideoDriver() {}

void IVideoDriver::onMaterialDestroyed(CMaterial* material) {
  if (material == CurrentMaterial) {
    CurrentMaterial = nullptr;
    CurrentVertexAttributeMap = nullptr;
    CurrentTechnique = 255;
  }
  if (material == LastCommittedMaterial) {
    LastCommittedMaterial = nullptr;
    LastCommittedTechnique = 255;
  }
}

}  // namespace video
}  // namespace strova
