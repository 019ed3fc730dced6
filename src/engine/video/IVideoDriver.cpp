/*
 * Gives the driver base its empty starting state and the fallback behaviour that concrete drivers
 * override. The constructor and onMaterialDestroyed share the same "none" values, a null material
 * with technique 255, so a driver that has lost its material looks like one that never had any.
 */
#include "video/IVideoDriver.h"

#include "video/CVertexStreams.h"
#include "video/IBuffer.h"

namespace strova {
namespace video {

IVideoDriver::IVideoDriver()
    : IReferenceCounted(1),
      FrameNumber(0),
      Options(0),
      Capabilities(EVDC_TEXTURE_2D),
      InternalFlags(0),
      GlobalParameterManager(nullptr),
      DynamicLightSlots(0),
      SceneAmbientLightId(0xffff),
      CurrentVertexAttributeMap(nullptr),
      CurrentMaterial(nullptr),
      CurrentTechnique(255),
      LastCommittedMaterial(nullptr),
      LastCommittedTechnique(255) {
  // The array has no entry in the initialiser list, so its four ids get the "no parameter" value
  // here.
  for (uint16_t& id : FogColorIds) id = 0xffff;
  ActiveTechniqueMap.Manager = nullptr;
  ActiveTechniqueMap.Row = nullptr;
}

const char* const IVideoDriver::DynamicLightParameterNamePrefix = "DynamicLight";

IVideoDriver::~IVideoDriver() {}

// Compares addresses only and never reads the material, whose pointers are held here without a
// reference. The two tests are independent because one material can be both current and last
// committed. Without the reset, a later material allocated at the same address could pass for the
// committed one.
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


boost::intrusive_ptr<IBuffer> IVideoDriver::createBuffer(E_BUFFER_TYPE, E_BUFFER_USAGE, unsigned int, void* data,
                                                         bool ownData) {
  // Nothing takes the block, so an owned one goes now.
  if (ownData) delete[] static_cast<unsigned char*>(data);
  return nullptr;
}

void IVideoDriver::setViewportImpl(const core::rect<int>&) {}

void IVideoDriver::releaseProcessBuffer(E_PROCESS_BUFFER_TYPE, const boost::intrusive_ptr<CVertexStreams>&,
                                        unsigned int, unsigned int, CDriverBinding*) {}

void IVideoDriver::onShaderDestroyed(IShader*) {}

IShaderManager* IVideoDriver::getShaderManager() const { return nullptr; }

IRenderTarget* IVideoDriver::getCurrentRenderTarget() const { return nullptr; }

io::IFileSystem* IVideoDriver::getFileSystem() const { return nullptr; }

uint32_t IVideoDriver::getDriverType() const { return 0; }

void IVideoDriver::releaseBatchCache() {}

void IVideoDriver::forceCommitTexture(const boost::intrusive_ptr<ITexture>&) {}

}  // namespace video
}  // namespace strova
