// The video driver, as far as materials and textures reach it.
//
// The driver owns the texture manager, the material renderer manager and the global
// material parameter manager. Textures ask it for its kind, its capability, option and
// state bits and for the immediate commit of a freshly bound texture; materials tell it
// when one of them is destroyed so that it forgets a material it still points to;
// material renderers take and give back uses of global parameters through its manager.
//
// What the concrete drivers add (drawing, the state cache, render targets, shaders) is
// theirs; the pure operations below are what each concrete driver must supply.
#pragma once

#include <boost/intrusive_ptr.hpp>
#include <cstdint>

#include "IReferenceCounted.h"

namespace strova {
namespace video {

class CGlobalMaterialParameterManager;
class CMaterial;
class CVertexAttributeMap;
class ITexture;

class IVideoDriver : public IReferenceCounted {
 public:
  // Option bits.
  enum E_OPTION : uint32_t {
    EVDO_MIPMAPS = 0x10,
    EVDO_FORCE_COMMIT_TEXTURES = 0x2000
  };
  // Capability bits.
  enum E_CAPABILITY : uint32_t {
    EVDC_AUTOMATIC_MIPMAPS = 0x4,
    EVDC_TEXTURE_2D = 0x40,
    EVDC_FORCE_COMMIT = 0x1000000
  };
  // Internal state flags.
  enum E_INTERNAL_FLAG : uint32_t {
    EVDIF_DRAWING = 0x02,
    EVDIF_PUSHING_RENDER_TARGET = 0x04
  };

  IVideoDriver();
  ~IVideoDriver() override;

  // 0 the null driver, 8 the OpenGL ES 2 driver; bits 0x8 and 0x10 mean a GLSL driver.
  virtual uint32_t getDriverType() const = 0;

  // Uploads the texture at once through the driver's force-commit draw; does nothing
  // unless option EVDO_FORCE_COMMIT_TEXTURES is on.
  virtual void forceCommitTexture(const boost::intrusive_ptr<ITexture>& texture) = 0;

  // Forgets material when it is the current or the last committed one.
  virtual void onMaterialDestroyed(CMaterial* material);

  uint32_t getOptions() const { return Options; }
  uint32_t getCapabilities() const { return Capabilities; }
  uint32_t getInternalFlags() const { return InternalFlags; }
  uint32_t getFrameNumber() const { return FrameNumber; }

  CGlobalMaterialParameterManager* getGlobalMaterialParameterManager() const { return GlobalParameterManager; }

  CMaterial* getCurrentMaterial() const { return CurrentMaterial; }
  uint8_t getCurrentTechnique() const { return CurrentTechnique; }
  CMaterial* getLastCommittedMaterial() const { return LastCommittedMaterial; }
  uint8_t getLastCommittedTechnique() const { return LastCommittedTechnique; }

 protected:
  uint32_t FrameNumber;
  uint32_t Options;
  uint32_t Capabilities;
  uint32_t InternalFlags;
  CGlobalMaterialParameterManager* GlobalParameterManager;

  // The current draw's vertex attribute map: the caller's pointer, not counted.
  const boost::intrusive_ptr<CVertexAttributeMap>* CurrentVertexAttributeMap;
  CMaterial* CurrentMaterial;
  uint8_t CurrentTechnique;
  CMaterial* LastCommittedMaterial;
  uint8_t LastCommittedTechnique;
};

}  // namespace video
}  // namespace strova
