// The video driver as the engine core, the driver's data model, the materials and the
// textures reach it.
//
// Attribute sets and texture and light attributes keep one reference to the driver and
// pass it to the texture text conversions. Buffers, shaders, shader managers, render
// targets and driver bindings call back into their driver: creating buffers for loaded
// geometry, being told that a shader is gone, passing a viewport on, releasing a binding's
// process buffer, and finding the shader manager, the current render target and the
// device's file system. Textures ask for the driver's kind, its capability, option and
// state bits and for the immediate commit of a freshly bound texture; materials tell it
// when one of them is destroyed so that it forgets a material it still points to; material
// renderers take and give back uses of global parameters through its global parameter
// manager. Here the virtual operations do nothing and find nothing (no buffer, no manager,
// no target, no file system, driver kind 0); the drivers (members, scene and draw entry,
// batching, state cache, lights and the render-target stack) override them.
#pragma once

#include <boost/intrusive_ptr.hpp>
#include <cstdint>

#include "IReferenceCounted.h"
#include "core/rect.h"
#include "video/EBufferTypes.h"

namespace strova {
namespace io {
class IFileSystem;
}  // namespace io

namespace video {

class IBuffer;
class CVertexStreams;
class CDriverBinding;
class IShader;
class IShaderManager;
class IRenderTarget;
class CGlobalMaterialParameterManager;
class CMaterial;
class CVertexAttributeMap;
class ITexture;
class CMaterialRendererManager;

// 0: a scratch buffer from the driver's pool; 1: a buffer kept by a CDriverBinding.
enum E_PROCESS_BUFFER_TYPE { EPBT_SCRATCH = 0, EPBT_BINDING = 1 };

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

  // The globals "DynamicLight0" up to "DynamicLight" and the maximum dynamic light count
  // minus one are registered under this prefix.
  static const char* const DynamicLightParameterNamePrefix;

  // The active technique map: the renderer manager that owns the map's tables and the row
  // of one map (its group tables, by group id); a null row means that materials draw with
  // their own techniques.
  struct SActiveTechniqueMap {
    CMaterialRendererManager* Manager;
    const unsigned char* const* Row;
  };

  // A driver is returned by its creator with one reference for the caller.
  IVideoDriver();
  ~IVideoDriver() override;

  virtual boost::intrusive_ptr<IBuffer> createBuffer(E_BUFFER_TYPE type, E_BUFFER_USAGE usage, unsigned int size,
                                                     void* data, bool ownData);
  virtual void setViewportImpl(const core::rect<int>& viewport);
  virtual void releaseProcessBuffer(E_PROCESS_BUFFER_TYPE type, const boost::intrusive_ptr<CVertexStreams>& streams,
                                    unsigned int first, unsigned int last, CDriverBinding* binding);
  // Forgets the shader when it is the current one.
  virtual void onShaderDestroyed(IShader* shader);

  virtual IShaderManager* getShaderManager() const;
  // The top of the render-target stack (the screen framebuffer when nothing is pushed).
  virtual IRenderTarget* getCurrentRenderTarget() const;
  // The file system of the device that owns the driver.
  virtual io::IFileSystem* getFileSystem() const;

  // 0 the null driver, 8 the OpenGL ES 2 driver; bits 0x8 and 0x10 mean a GLSL driver.
  virtual uint32_t getDriverType() const;

  // Uploads the texture at once through the driver's force-commit draw; does nothing
  // unless option EVDO_FORCE_COMMIT_TEXTURES is on.
  virtual void forceCommitTexture(const boost::intrusive_ptr<ITexture>& texture);

  // Forgets material (and its vertex attribute map) when it is the current one, and when
  // it is the last committed one.
  virtual void onMaterialDestroyed(CMaterial* material);

  uint32_t getOptions() const { return Options; }
  uint32_t getCapabilities() const { return Capabilities; }
  uint32_t getInternalFlags() const { return InternalFlags; }
  uint32_t getFrameNumber() const { return FrameNumber; }

  CGlobalMaterialParameterManager* getGlobalMaterialParameterManager() const { return GlobalParameterManager; }

  // The maximum dynamic light count, and the ids of the global "FogColor" parameter of each
  // of the 4 fog slots (the slot's "FogDensity" and "FogStartEnd" follow it) and of
  // "SceneAmbientLight"; 0xffff for none and for a slot past the fourth.
  unsigned short getDynamicLightSlotCount() const { return DynamicLightSlots; }
  uint16_t getFogColorParameterId(unsigned int set) const { return set < 4 ? FogColorIds[set] : 0xffff; }
  uint16_t getSceneAmbientLightParameterId() const { return SceneAmbientLightId; }

  const SActiveTechniqueMap& getActiveTechniqueMap() const { return ActiveTechniqueMap; }
  void setActiveTechniqueMap(CMaterialRendererManager* manager, const unsigned char* const* row) {
    ActiveTechniqueMap.Manager = manager;
    ActiveTechniqueMap.Row = row;
  }

  // Drops the batching state that the driver keeps between draws (the batch baker, the
  // batch material and the copy of the material batched last); nothing to drop here.
  virtual void releaseBatchCache();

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
  uint16_t DynamicLightSlots;
  uint16_t FogColorIds[4];
  uint16_t SceneAmbientLightId;
  SActiveTechniqueMap ActiveTechniqueMap;

  // The current draw's vertex attribute map: the caller's pointer, not counted.
  const boost::intrusive_ptr<CVertexAttributeMap>* CurrentVertexAttributeMap;
  CMaterial* CurrentMaterial;
  uint8_t CurrentTechnique;
  CMaterial* LastCommittedMaterial;
  uint8_t LastCommittedTechnique;
};

}  // namespace video
}  // namespace strova
