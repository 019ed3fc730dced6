// Skinning in the vertex shader from a float texture of the joints' matrices ("Bone
// Texture", four RGBA texels per joint, each texel the coefficients of one output
// coordinate) and the texel step ("Bone Texture Params").
//
// The texture is 4 x joints texels wide (a power of two unless the driver takes any
// width) and 1 high, RGBA32F, named "TextureSkin", without mipmaps and with nearest
// filters. A skin whose texture would be wider than the driver's largest texture is not
// drawn by this technique.
#pragma once

#include "collada/skin/CColladaHardwareSkinTechnique.h"

namespace strova {
namespace collada {
namespace detail {

struct SHardwareTextureData {
  explicit SHardwareTextureData(const video::CMaterialRenderer& renderer);
  uint16_t BoneTexture;
  uint16_t TextureParams;
  uint16_t WeightMask;
};

class CColladaHardwareTextureSkinTechnique : public CColladaHardwareSkinTechnique<SHardwareTextureData> {
 public:
  CColladaHardwareTextureSkinTechnique(const SSkin& skin, SSkinCache& cache)
      : CColladaHardwareSkinTechnique<SHardwareTextureData>(skin, cache) {}

  // Skin streams, and "Bone Texture" and "Bone Texture Params" parameters in the first
  // pass's vertex stage.
  static bool checkAvailabilityStatic(const video::STechnique& technique);
  // The static check, and the bone texture fits the driver of the technique's shader.
  bool checkAvailability(const video::STechnique& technique) const override;
  bool init(SSkinBuffer& entry, scene::CMeshBuffer& source, video::IVideoDriver* driver, bool flag) override;
  // The bone texture, made or reused and filled, when stale.
  void prepareCache() override;

  // The width of the bone texture for a joint count on a driver.
  static uint32_t getTextureWidth(uint32_t joints, const video::IVideoDriver& driver);
  float getTexelStep() const { return TexelStep; }

 protected:
  void write(video::CMaterial& material, const SHardwareTextureData& data) override;

 private:
  video::IVideoDriver* Driver = nullptr;
  float TexelStep = 0.0f;
  mutable bool TooWideReported = false;
};

}  // namespace detail
}  // namespace collada
}  // namespace strova
