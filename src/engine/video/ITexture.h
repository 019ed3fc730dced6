// The engine's texture: a GPU texture described by an STextureDesc, an optional CPU copy of
// its pixels (the client data), its sampling state, and the bookkeeping that tells the
// driver what to upload or re-apply at the next bind.
//
//   tex = driver->createTexture(name, desc);    // unbound, everything dirty
//   p = tex->map(EBMA_WRITE, face, level);      // client memory of that face and level
//   ... write pixels ... tex->unmap();
//   tex->bind(false);                           // creates the GPU object, uploads dirty levels
//
// Client memory holds, for each face, the mipmap chain back to back from the level table's
// offsets; cube faces start at multiples of the chain size rounded up to 128 bytes. With the
// only-level-0 state each face holds level 0 only and the driver produces the rest.
//
// Not here: anything of the graphics API. The driver's texture classes supply the six
// *Impl operations (creating, filling and deleting the GPU object).
#pragma once

#include <boost/intrusive_ptr.hpp>
#include <cstdint>

#include "IReferenceCounted.h"
#include "core/SAllocator.h"
#include "video/ERenderStates.h"
#include "video/ETextureTypes.h"

namespace strova {
namespace io {
class IAttributes;
struct SAttributeReadWriteOptions;
}  // namespace io

namespace video {

class IVideoDriver;
class CTextureManager;

class ITexture : public IReferenceCounted {
  // Renames textures (its registry keys point at the name) and unbinds them when the
  // graphics context is lost.
  friend class CTextureManager;

 public:
  // State flags.
  enum E_STATE : uint8_t {
    ETS_OWNS_CLIENT_DATA = 0x01,
    ETS_ONLY_CLIENT_LEVEL_0 = 0x02,
    ETS_RENDER_TARGET = 0x04,
    ETS_BOUND = 0x08,
    ETS_BIND_FAILED = 0x10,
    ETS_MAPPED_THROUGH_DRIVER = 0x20,
    ETS_LEVEL_0_MAPPED = 0x40,
    ETS_DATA_READY = 0x80
  };
  // Dirty flags.
  enum E_DIRTY : uint16_t {
    ETD_DATA = 0x0001,
    ETD_LEVELS_GENERATED = 0x0002,
    ETD_MIN_FILTER = 0x0004,
    ETD_MAG_FILTER = 0x0008,
    ETD_WRAP_S = 0x0010,
    ETD_WRAP_T = 0x0020,
    ETD_WRAP_R = 0x0040,
    ETD_ANISOTROPY = 0x0080,
    ETD_LOD_BIAS = 0x0100,
    ETD_MIN_LOD = 0x0200,
    ETD_MAX_LOD = 0x0400,
    ETD_COMPARE_R_TO_TEXTURE = 0x0800,
    ETD_COMPARE_MODE = 0x1000,
    ETD_PARAMETERS = 0x1FFC,
    ETD_INITIAL = 0x1FFD
  };

  ITexture(const char* name, IVideoDriver* driver, const STextureDesc& desc);
  ~ITexture() override;

  const core::stringc& getName() const { return m_name; }
  uint32_t getWidth() const { return m_width; }
  uint32_t getHeight() const { return m_height; }
  uint32_t getDepth() const { return m_depth; }
  E_TEXTURE_TYPE getType() const { return static_cast<E_TEXTURE_TYPE>(m_desc.Type); }
  E_TEXTURE_LAYOUT getLayout() const { return static_cast<E_TEXTURE_LAYOUT>(m_desc.Layout); }
  E_PIXEL_FORMAT getPixelFormat() const { return static_cast<E_PIXEL_FORMAT>(m_desc.PixelFormat); }
  E_BUFFER_USAGE getUsage() const { return static_cast<E_BUFFER_USAGE>(m_desc.Usage); }
  uint8_t getMipmapCount() const { return m_levelCount; }
  uint8_t getFaceCount() const { return getType() == ETT_CUBE_MAP ? 6 : 1; }
  uint16_t getID() const { return m_id; }
  void setID(uint16_t id) { m_id = id; }
  IVideoDriver* getDriver() const { return m_driver; }
  uint32_t getDriverType() const;

  E_TEXTURE_FILTER_TYPE getMinFilter() const { return static_cast<E_TEXTURE_FILTER_TYPE>(m_desc.MinFilter); }
  E_TEXTURE_FILTER_TYPE getMagFilter() const { return static_cast<E_TEXTURE_FILTER_TYPE>(m_desc.MagFilter); }
  E_TEXTURE_CLAMP getWrapS() const { return static_cast<E_TEXTURE_CLAMP>(m_desc.WrapS); }
  E_TEXTURE_CLAMP getWrapT() const { return static_cast<E_TEXTURE_CLAMP>(m_desc.WrapT); }
  E_TEXTURE_CLAMP getWrapR() const { return static_cast<E_TEXTURE_CLAMP>(m_desc.WrapR); }
  bool getCompareRToTexture() const { return m_desc.CompareRToTexture != 0; }
  E_COMPARE_FUNC getCompareMode() const { return static_cast<E_COMPARE_FUNC>(m_desc.CompareMode); }
  float getAnisotropy() const { return m_anisotropy; }
  float getLODBias() const { return m_lodBias; }
  float getMinLOD() const { return m_minLOD; }
  float getMaxLOD() const { return m_maxLOD; }

  uint8_t getStateFlags() const { return m_state; }
  uint16_t getDirtyFlags() const { return m_dirty; }
  bool isBound() const { return (m_state & ETS_BOUND) != 0; }
  bool hasBindFailed() const { return (m_state & ETS_BIND_FAILED) != 0; }
  bool hasOnlyClientLevel0() const { return (m_state & ETS_ONLY_CLIENT_LEVEL_0) != 0; }
  bool isRenderTarget() const { return (m_state & ETS_RENDER_TARGET) != 0; }
  bool isDataReady() const { return (m_state & ETS_DATA_READY) != 0; }
  void setDataReady() { m_state |= ETS_DATA_READY; }

  void* getClientData() const { return m_clientData; }
  // Words 0 to level count: byte offset of each level within one face; the last is the
  // size of a face's chain. The level dirty bit set follows them.
  const uint32_t* getLevelTable() const { return m_levelTable; }
  // Whether level l of face f waits for upload.
  bool isLevelDirty(uint8_t face, uint8_t level) const;
  // Offset of face f, level l in the client memory.
  uint32_t getClientOffset(uint8_t face, uint8_t level) const;

  uint8_t getMapState() const { return m_mapState; }
  uint8_t getMappedPlace() const { return m_mappedPlace; }

  // The texture the driver draws instead while the data is not ready; may be empty.
  const boost::intrusive_ptr<ITexture>& getProxyTexture() const { return m_proxy; }
  void setProxyTexture(const boost::intrusive_ptr<ITexture>& proxy) { m_proxy = proxy; }

  // The driver's frame number when the texture was last set on a unit.
  uint32_t getLastUsedFrame() const { return m_lastUsedFrame; }
  void setLastUsedFrame(uint32_t frame) { m_lastUsedFrame = frame; }
  // Whether the driver rounds the maximal level of detail up (else to nearest).
  bool getMaxLODRoundUp() const { return m_maxLODRoundUp; }
  void setMaxLODRoundUp(bool roundUp) { m_maxLODRoundUp = roundUp; }
  // Description flags read by the driver: bit 0x02 restricts screen capture to level 0.
  uint8_t getDescriptionFlags() const { return m_descriptionFlags; }
  void setDescriptionFlags(uint8_t flags) { m_descriptionFlags = flags; }

  void setMinFilter(E_TEXTURE_FILTER_TYPE filter);
  void setMagFilter(E_TEXTURE_FILTER_TYPE filter);
  void setWrapS(E_TEXTURE_CLAMP clamp);
  void setWrapT(E_TEXTURE_CLAMP clamp);
  void setWrapR(E_TEXTURE_CLAMP clamp);
  void setWrap(E_TEXTURE_CLAMP clamp);
  void setCompareRToTexture(bool on);
  void setCompareMode(E_COMPARE_FUNC mode);
  void setAnisotropy(float anisotropy);
  void setLODBias(float bias);
  void setMinLOD(float lod);
  void setMaxLOD(float lod);
  void copyParametersFrom(const boost::intrusive_ptr<ITexture>& source);

  // Replaces the client data; owned data is freed with delete[] when replaced.
  void setData(void* data, bool takeOwnership, bool onlyLevel0);

  // The address of face, level for writing or reading; null for a nested mapping of
  // another place, a place the texture does not have, or when no memory can be had.
  // Access values 0 to 3 go to the driver's memory of a bound texture.
  void* map(E_BUFFER_MAP_ACCESS access, E_TEXTURE_CUBE_MAP_FACE face, uint8_t level);
  void unmap() const;
  void* lock(bool) { return map(EBMA_READ_WRITE, ETCMF_POSITIVE_X, 0); }
  void unlock() { unmap(); }

  void bind(bool releaseClientCopy);
  bool generateMipmaps();
  // Gives the texture its own copy of borrowed client data; false when it owns its data
  // already or has none.
  bool copy();

  uint32_t getSizeInBytes() const;
  uint32_t getPitch(uint8_t level) const;

  // The description and, in group "Sampling State", the sampling parameters.
  void serializeAttributes(io::IAttributes* attributes, io::SAttributeReadWriteOptions* options) const;
  // Reads the sampling state only, each value through its setter.
  void deserializeAttributes(io::IAttributes* attributes, io::SAttributeReadWriteOptions* options);

 protected:
  virtual bool bindImpl(bool releaseClientCopy) = 0;
  virtual void unbindImpl() = 0;
  virtual void* mapImpl(uint8_t access, E_TEXTURE_CUBE_MAP_FACE face, uint8_t level) = 0;
  virtual void unmapImpl() const = 0;
  virtual void* getMappedPtr() const = 0;
  virtual void generateMipmapsImpl() = 0;

  // For the concrete textures.
  void setStateFlags(uint8_t set, uint8_t clear) const { m_state = static_cast<uint8_t>((m_state & ~clear) | set); }
  void setDirtyFlags(uint16_t set, uint16_t clear) const {
    m_dirty = static_cast<uint16_t>((m_dirty & ~clear) | set);
  }
  void setLevelDirty(uint8_t face, uint8_t level, bool dirty);
  // Sets the level bits of every face: all levels, or level 0 only.
  void markAllLevelsDirty(bool onlyLevel0);
  void setMapState(uint8_t count, uint8_t access, uint8_t face, uint8_t level) const;

 private:
  // The description word.
  struct SDescription {
    uint32_t Type : 2;
    uint32_t Layout : 2;
    uint32_t PixelFormat : 6;
    uint32_t Usage : 2;
    uint32_t MinFilter : 3;
    uint32_t MagFilter : 3;
    uint32_t WrapS : 3;
    uint32_t WrapT : 3;
    uint32_t WrapR : 3;
    uint32_t CompareRToTexture : 1;
    uint32_t CompareMode : 3;
  };

  uint32_t* levelBits() const { return m_levelTable + m_levelCount + 1; }
  uint32_t levelBitWords() const { return (uint32_t(m_levelCount) * getFaceCount() + 31) / 32; }
  // Bytes of one face in client memory.
  uint32_t faceSize() const;
  void freeOwnedClientData();

  core::stringc m_name;
  uint32_t m_width;
  uint32_t m_height;
  uint32_t m_depth;
  void* m_clientData;
  uint32_t* m_levelTable;
  IVideoDriver* m_driver;
  SDescription m_desc;
  uint16_t m_id;
  uint8_t m_levelCount;
  mutable uint8_t m_state;
  mutable uint16_t m_dirty;
  mutable uint8_t m_mapState;
  mutable uint8_t m_mappedPlace;
  float m_anisotropy;
  float m_lodBias;
  float m_minLOD;
  float m_maxLOD;
  boost::intrusive_ptr<ITexture> m_proxy;
  uint32_t m_lastUsedFrame;
  bool m_maxLODRoundUp;
  uint8_t m_descriptionFlags;
};

}  // namespace video
}  // namespace strova
