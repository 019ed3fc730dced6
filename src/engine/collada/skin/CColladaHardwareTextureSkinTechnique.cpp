/*
 * Passes the joints' skinning matrices to the vertex shader through a float texture one texel
 * high, four texels to a joint. The availability check rejects skins whose texture would exceed
 * the driver's limit. init must have stored the driver before prepareCache can create or fill the
 * texture, and write then binds the texture along with the width of one texel in texture
 * coordinates.
 */
#include "collada/skin/CColladaHardwareTextureSkinTechnique.h"

#include <cstring>

#include "os/Printer.h"
#include "video/driver/IVideoDriver.h"
#include "video/material/CMaterial.h"
#include "video/shader/IShader.h"
#include "video/texture/CTextureManager.h"

namespace strova {
namespace collada {
namespace detail {

SHardwareTextureData::SHardwareTextureData(const video::CMaterialRenderer& renderer)
    : BoneTexture(renderer.getParameterID(video::EPST_BONE_TEXTURE)),
      TextureParams(renderer.getParameterID(video::EPST_BONE_TEXTURE_PARAMS)),
      WeightMask(renderer.getParameterID(video::EPST_WEIGHT_MASK)) {}

bool CColladaHardwareTextureSkinTechnique::checkAvailabilityStatic(const video::STechnique& technique) {
  if (!readsSkinStreams(technique) || technique.PassCount == 0 || !technique.Passes[0].Shader) return false;
  const video::IShader& shader = *technique.Passes[0].Shader;
  return shader.getParameterID(video::EPST_BONE_TEXTURE, video::ESS_VERTEX) != 0xffff &&
         shader.getParameterID(video::EPST_BONE_TEXTURE_PARAMS, video::ESS_VERTEX) != 0xffff;
}

uint32_t CColladaHardwareTextureSkinTechnique::getTextureWidth(uint32_t joints, const video::IVideoDriver& driver) {
  // Widened to 64 bits before multiplying, so a huge joint count is clamped below instead of
  // wrapping to a small width.
  const uint64_t needed = uint64_t(joints) * 4;
  if (driver.getCapabilities() & video::IVideoDriver::EVDC_NON_POWER_OF_TWO_TEXTURES)
    return needed > 0xffffffffu ? 0xffffffffu : static_cast<uint32_t>(needed);
  // Smallest power of two that fits: 50 joints need 200 texels and get 256, whereas a driver
  // without the restriction gets exactly 200.
  uint64_t width = 1;
  while (width < needed) width <<= 1;
  return width > 0xffffffffu ? 0xffffffffu : static_cast<uint32_t>(width);
}

bool CColladaHardwareTextureSkinTechnique::checkAvailability(const video::STechnique& technique) const {
  if (!checkAvailabilityStatic(technique)) return false;
  const video::IVideoDriver* driver = technique.Passes[0].Shader->getVideoDriver();
  if (driver) {
    const uint32_t width = getTextureWidth(Skin.getJointCount(), *driver);
    const int largest = driver->getMaxTextureSize().Width;
    // A limit of zero or less is taken as unknown and rejects nothing.
    if (largest > 0 && width > static_cast<uint32_t>(largest)) {
      if (!TooWideReported)
        os::Printer::logf(ELOG_WARNING, "skin of \"%s\": a bone texture of %u texels is wider than the driver's %d",
                          Skin.getSource(), width, largest);
      // Remembered so that repeated checks of the same skin log the warning once; the technique is
      // refused each time.
      TooWideReported = true;
      return false;
    }
  }
  promoteWeightBuffer();
  return true;
}

bool CColladaHardwareTextureSkinTechnique::init(SSkinBuffer& entry, scene::CMeshBuffer& source,
                                                video::IVideoDriver* driver, bool flag) {
  // Kept because prepareCache takes no arguments and needs the driver for its texture manager and
  // options.
  Driver = driver;
  return CColladaHardwareSkinTechniqueBase::init(entry, source, driver, flag);
}

void CColladaHardwareTextureSkinTechnique::prepareCache() {
  if (!(Cache.Flags & SSkinCache::ES_BONE_TEXTURE)) return;
  preparePtrCache();
  const uint32_t joints = Skin.getJointCount();
  video::CTextureManager* textures = Driver ? Driver->getTextureManager() : nullptr;
  // Leaving here keeps the stale flag set, so the next call tries again. The same holds for the
  // other early returns below.
  if (!textures) return;
  // A texture at least four texels per joint wide is reused, and a narrower one is removed before
  // its replacement is made.
  if (!Cache.BoneTexture || Cache.BoneTexture->getWidth() < 4 * joints) {
    if (Cache.BoneTexture) textures->removeTexture(Cache.BoneTexture);
    const uint32_t width = getTextureWidth(joints, *Driver);
    // New textures take the mipmap option: a bone texture has no mipmaps.
    const bool mipmaps = (Driver->getOptions() & video::IVideoDriver::EVDO_MIPMAPS) != 0;
    // The option is switched off just for this creation and restored before the result is tested,
    // so a failed creation cannot leave it off.
    if (mipmaps) Driver->setOption(video::IVideoDriver::EVDO_MIPMAPS, false);
    Cache.BoneTexture = textures->addTexture(core::dimension2d<int>(static_cast<int>(width), 1), "TextureSkin",
                                             video::EPF_RGBA32F, false);
    if (mipmaps) Driver->setOption(video::IVideoDriver::EVDO_MIPMAPS, true);
    if (!Cache.BoneTexture) return;
    // Nearest filtering keeps neighbouring texels, which hold different matrix parts, from being
    // blended.
    Cache.BoneTexture->setMinFilter(video::ETFT_NEAREST);
    Cache.BoneTexture->setMagFilter(video::ETFT_NEAREST);
  }
  // Taken from the texture's real width, not from the joint count: a width of 256 gives 1/256 even
  // when 200 texels are in use.
  TexelStep = 1.0f / static_cast<float>(Cache.BoneTexture->getWidth());
  // Four floats a texel: a texture the driver made in another format is not written.
  if (Cache.BoneTexture->getPixelFormat() != video::EPF_RGBA32F ||
      Cache.BoneTexture->getSizeInBytes() < uint64_t(joints) * 64)
    return;
  float* texels = static_cast<float*>(Cache.BoneTexture->map(video::EBMA_WRITE, video::ETCMF_POSITIVE_X, 0));
  if (!texels) return;
  core::CMatrix4<float> m(core::CMatrix4<float>::EM4CONST_NOTHING);
  for (uint32_t j = 0; j < joints; ++j) {
    computeSkinningMatrix(j, m);
    for (unsigned int k = 0; k < 4; ++k) {
      // Texel k of joint j gathers elements k, 4 + k, 8 + k and 12 + k. For joint 2 and k = 1 that
      // is texel 9, starting at float 36, holding m[1], m[5], m[9] and m[13]. The shader must read
      // the same layout.
      float* texel = texels + 4 * (4 * j + k);
      texel[0] = m[k];
      texel[1] = m[4 + k];
      texel[2] = m[8 + k];
      texel[3] = m[12 + k];
    }
  }
  Cache.BoneTexture->unmap();
  // A bound texture that the material keeps on its unit is not bound again, so its new
  // texels go up now.
  if (Cache.BoneTexture->isBound()) Cache.BoneTexture->bind(false);
  // Reached once the texels are written, so an attempt that stopped early stays marked as stale.
  Cache.Flags &= ~uint32_t(SSkinCache::ES_BONE_TEXTURE);
}

void CColladaHardwareTextureSkinTechnique::write(video::CMaterial& material, const SHardwareTextureData& data) {
  // The texture may still be null after a failed prepareCache, and the material's parameter is
  // then left as it was.
  if (data.BoneTexture != 0xffff && Cache.BoneTexture) material.setParameter(data.BoneTexture, 0u, Cache.BoneTexture);
  if (data.TextureParams != 0xffff) material.setParameterCvt(data.TextureParams, 0u, TexelStep);
}

}  // namespace detail
}  // namespace collada
}  // namespace strova
