/*
 * Keeps a texture's client pixels, sampling parameters and dirty state in step, so that a driver
 * subclass knows what to upload or re-apply. The constructor lays out the mipmap chain in one
 * table whose tail holds a dirty bit per face and level. map and setData mark pixels dirty, the
 * parameter setters mark their own flag, and bind passes pending data to bindImpl. Memory is
 * addressed through getClientOffset, whose result depends on the only-level-0 state, so that state
 * must match the block's real layout.
 */
#include "video/ITexture.h"

#include <cstring>
#include <new>

#include "video/driver/IVideoDriver.h"
#include "video/PixelFormat.h"

namespace strova {
namespace video {

namespace {

// floor(log2(n)), -1 for 0.
int floorLog2(uint32_t n) {
  int log = -1;
  while (n) {
    ++log;
    n >>= 1;
  }
  return log;
}

uint32_t align128(uint32_t size) { return (size + 127u) & ~127u; }

bool isMipmapFilter(E_TEXTURE_FILTER_TYPE filter) { return filter >= ETFT_NEAREST_MIPMAP_NEAREST; }

}  // namespace

// The chain runs down from the largest dimension: 256x64 with mipmaps gives floorLog2 8, hence 9
// levels and a maximal level of detail of 8. Without mipmaps there is one level.
ITexture::ITexture(const char* name, IVideoDriver* driver, const STextureDesc& desc)
    : IReferenceCounted(0),
      m_name(name ? name : ""),
      m_width(desc.Width),
      m_height(desc.Height),
      m_depth(desc.Type == ETT_3D ? desc.Depth : 1),
      m_clientData(nullptr),
      m_levelTable(nullptr),
      m_driver(driver),
      m_desc(),
      m_id(0xFFFF),
      m_levelCount(1),
      m_state(desc.IsRenderTarget ? ETS_RENDER_TARGET : 0),
      m_dirty(ETD_INITIAL),
      m_mapState(0),
      m_mappedPlace(0),
      m_anisotropy(1.0f),
      m_lodBias(0.0f),
      m_minLOD(0.0f),
      m_maxLOD(0.0f),
      m_lastUsedFrame(0),
      m_maxLODRoundUp(false),
      m_descriptionFlags(0) {
  if (desc.HasMipmaps) {
    int largest = floorLog2(desc.Width);
    if (floorLog2(desc.Height) > largest) largest = floorLog2(desc.Height);
    if (floorLog2(desc.Depth) > largest) largest = floorLog2(desc.Depth);
    m_levelCount = static_cast<uint8_t>(1 + largest);
  }
  // The type has to be stored before the table is allocated, because levelBitWords asks
  // getFaceCount, which reads it.
  m_desc.Type = desc.Type;
  m_desc.Layout = desc.Layout;
  m_desc.PixelFormat = desc.PixelFormat;
  m_desc.Usage = desc.Usage;
  m_desc.MinFilter = desc.HasMipmaps ? ETFT_LINEAR_MIPMAP_NEAREST : ETFT_LINEAR;
  m_desc.MagFilter = ETFT_LINEAR;
  m_desc.WrapS = m_desc.WrapT = m_desc.WrapR = ETC_REPEAT;
  m_desc.CompareRToTexture = 0;
  m_desc.CompareMode = 0;
  if (desc.HasMipmaps) m_maxLOD = static_cast<float>(m_levelCount) - 1.0f;

  // One word per level, one for the chain's end, then the dirty bits. Nine levels need 10 + 1
  // words for a 2D texture and 10 + 2 for a cube map, whose 54 bits fill two words.
  const uint32_t words = m_levelCount + 1u + levelBitWords();
  m_levelTable = new uint32_t[words];
  const bool uniformPitch = desc.Layout == ETL_LINEAR_UNIFORM_PITCH;
  uint32_t offset = 0;
  // Running sum of level sizes: levels of 64, 16 and 4 bytes give the words 0, 64, 80 and 84.
  for (uint8_t level = 0; level < m_levelCount; ++level) {
    m_levelTable[level] = offset;
    offset += pixel_format::computeMipmapSizeInBytes(desc.PixelFormat, desc.Width, desc.Height, desc.Depth, level,
                                                     uniformPitch);
  }
  m_levelTable[m_levelCount] = offset;
  markAllLevelsDirty(false);
}

ITexture::~ITexture() {
  // Frees the client block if it is owned; a borrowed one is only forgotten.
  setData(nullptr, true, false);
  m_proxy.reset();
  delete[] m_levelTable;
}

uint32_t ITexture::getDriverType() const { return m_driver ? m_driver->getDriverType() : 0; }

// Bits are numbered face by face. With nine levels, face 4 level 1 is bit 37, which is bit 5 of
// word 1. A face or level out of range reads as not dirty.
bool ITexture::isLevelDirty(uint8_t face, uint8_t level) const {
  if (face >= getFaceCount() || level >= m_levelCount) return false;
  const uint32_t bit = uint32_t(face) * m_levelCount + level;
  return (levelBits()[bit / 32] >> (bit % 32)) & 1u;
}

void ITexture::setLevelDirty(uint8_t face, uint8_t level, bool dirty) {
  if (face >= getFaceCount() || level >= m_levelCount) return;
  const uint32_t bit = uint32_t(face) * m_levelCount + level;
  if (dirty)
    levelBits()[bit / 32] |= 1u << (bit % 32);
  else
    levelBits()[bit / 32] &= ~(1u << (bit % 32));
}

void ITexture::markAllLevelsDirty(bool onlyLevel0) {
  for (uint8_t face = 0; face < getFaceCount(); ++face)
    for (uint8_t level = 0; level < (onlyLevel0 ? 1 : m_levelCount); ++level) setLevelDirty(face, level, true);
}

uint32_t ITexture::faceSize() const {
  if (m_state & ETS_ONLY_CLIENT_LEVEL_0) return m_levelTable[1] - m_levelTable[0];
  return m_levelTable[m_levelCount];
}

// The first five cube faces are padded to 128 bytes and the last is not: a face of 1000 bytes
// gives 1000 + 5 * 1024 = 6120. map allocates this size and copy reads it, so a borrowed block
// must be at least this long.
uint32_t ITexture::getSizeInBytes() const {
  const uint32_t one = faceSize();
  return getType() == ETT_CUBE_MAP ? one + 5 * align128(one) : one;
}

uint32_t ITexture::getClientOffset(uint8_t face, uint8_t level) const {
  // The level table has no word past the chain's end.
  if (level > m_levelCount) level = m_levelCount;
  if (m_state & ETS_ONLY_CLIENT_LEVEL_0) return face * faceSize();
  return face * align128(faceSize()) + m_levelTable[level];
}

// With a uniform pitch every level uses the width of level 0. Otherwise the width halves per level
// and stops at 1, so width 100 at level 3 gives 12. The test against 32 avoids a shift by the full
// word width, which C++ leaves undefined.
uint32_t ITexture::getPitch(uint8_t level) const {
  uint32_t width = m_width;
  if (getLayout() != ETL_LINEAR_UNIFORM_PITCH) {
    width = level < 32 ? m_width >> level : 0;
    if (width == 0) width = 1;
  }
  return pixel_format::computePitch(getPixelFormat(), width);
}

// A mipmap filter is ignored on a texture with a single level. Like the other setters, this one
// raises its dirty flag only on a real change, so repeated calls cause no extra work for the
// driver.
void ITexture::setMinFilter(E_TEXTURE_FILTER_TYPE filter) {
  if (isMipmapFilter(filter) && m_levelCount <= 1) return;
  if (m_desc.MinFilter == static_cast<uint32_t>(filter)) return;
  m_desc.MinFilter = filter;
  m_dirty |= ETD_MIN_FILTER;
}

void ITexture::setMagFilter(E_TEXTURE_FILTER_TYPE filter) {
  if (m_desc.MagFilter == static_cast<uint32_t>(filter)) return;
  m_desc.MagFilter = filter;
  m_dirty |= ETD_MAG_FILTER;
}

void ITexture::setWrapS(E_TEXTURE_CLAMP clamp) {
  if (m_desc.WrapS == static_cast<uint32_t>(clamp)) return;
  m_desc.WrapS = clamp;
  m_dirty |= ETD_WRAP_S;
}

void ITexture::setWrapT(E_TEXTURE_CLAMP clamp) {
  if (m_desc.WrapT == static_cast<uint32_t>(clamp)) return;
  m_desc.WrapT = clamp;
  m_dirty |= ETD_WRAP_T;
}

void ITexture::setWrapR(E_TEXTURE_CLAMP clamp) {
  if (m_desc.WrapR == static_cast<uint32_t>(clamp)) return;
  m_desc.WrapR = clamp;
  m_dirty |= ETD_WRAP_R;
}

void ITexture::setWrap(E_TEXTURE_CLAMP clamp) {
  setWrapS(clamp);
  setWrapT(clamp);
  setWrapR(clamp);
}

void ITexture::setCompareRToTexture(bool on) {
  if (m_desc.CompareRToTexture == (on ? 1u : 0u)) return;
  m_desc.CompareRToTexture = on ? 1 : 0;
  m_dirty |= ETD_COMPARE_R_TO_TEXTURE;
}

void ITexture::setCompareMode(E_COMPARE_FUNC mode) {
  if (m_desc.CompareMode == static_cast<uint32_t>(mode)) return;
  m_desc.CompareMode = mode;
  m_dirty |= ETD_COMPARE_MODE;
}

void ITexture::setAnisotropy(float anisotropy) {
  if (m_anisotropy == anisotropy) return;
  m_anisotropy = anisotropy;
  m_dirty |= ETD_ANISOTROPY;
}

void ITexture::setLODBias(float bias) {
  if (m_lodBias == bias) return;
  m_lodBias = bias;
  m_dirty |= ETD_LOD_BIAS;
}

void ITexture::setMinLOD(float lod) {
  if (m_minLOD == lod) return;
  m_minLOD = lod;
  m_dirty |= ETD_MIN_LOD;
}

void ITexture::setMaxLOD(float lod) {
  if (m_maxLOD == lod) return;
  m_maxLOD = lod;
  m_dirty |= ETD_MAX_LOD;
}

// Goes through the setters, so only values that differ become dirty, and a mipmap filter from the
// source is dropped if this texture has one level. Anisotropy is raised to at least 1.
void ITexture::copyParametersFrom(const boost::intrusive_ptr<ITexture>& source) {
  if (!source) return;
  const float anisotropy = source->getAnisotropy();
  setAnisotropy(anisotropy < 1.0f ? 1.0f : anisotropy);
  setLODBias(source->getLODBias());
  setMinLOD(source->getMinLOD());
  setMaxLOD(source->getMaxLOD());
  setMinFilter(source->getMinFilter());
  setMagFilter(source->getMagFilter());
  setWrapS(source->getWrapS());
  setWrapT(source->getWrapT());
}

// Leaves the ownership flag as it was; setData, the caller, sets it for the next block.
void ITexture::freeOwnedClientData() {
  if ((m_state & ETS_OWNS_CLIENT_DATA) && m_clientData) delete[] static_cast<unsigned char*>(m_clientData);
  m_clientData = nullptr;
}

// Ownership means release with delete[], so an owned block must come from new unsigned char[].
// onlyLevel0 has an effect only with more than one level. Passing the current pointer again
// updates ownership and layout state without freeing anything.
void ITexture::setData(void* data, bool takeOwnership, bool onlyLevel0) {
  const bool same = data == m_clientData;
  if (!same) {
    // Has to come before the flag updates below, since the ownership flag still describes the old
    // block here.
    freeOwnedClientData();
    m_clientData = data;
  }
  const bool keepOnlyLevel0 = m_levelCount > 1 && onlyLevel0;
  if (!data) {
    m_state |= ETS_OWNS_CLIENT_DATA;
    // A bound texture has nothing left to upload once its client data is gone. An unbound one
    // keeps the flag.
    if (m_state & ETS_BOUND) m_dirty &= ~ETD_DATA;
    m_dirty &= ~ETD_LEVELS_GENERATED;
    setStateFlags(keepOnlyLevel0 ? ETS_ONLY_CLIENT_LEVEL_0 : 0, keepOnlyLevel0 ? 0 : ETS_ONLY_CLIENT_LEVEL_0);
    return;
  }
  setStateFlags(takeOwnership ? ETS_OWNS_CLIENT_DATA : 0, takeOwnership ? 0 : ETS_OWNS_CLIENT_DATA);
  if (keepOnlyLevel0) {
    if (!(m_state & ETS_ONLY_CLIENT_LEVEL_0)) {
      const uint32_t words = (m_levelCount + 31u) / 32u;
      for (uint32_t i = 0; i < words && i < levelBitWords(); ++i) levelBits()[i] = 0;
    }
    m_state |= ETS_ONLY_CLIENT_LEVEL_0;
  } else {
    m_state &= ~ETS_ONLY_CLIENT_LEVEL_0;
  }
  // The same pointer marks nothing dirty, so pixels edited in place reach the driver only if they
  // were written through map.
  if (same) return;
  m_dirty |= ETD_DATA;
  markAllLevelsDirty((m_state & ETS_ONLY_CLIENT_LEVEL_0) != 0);
}

// Packs the count into five bits with the access above it, and the face into three bits with the
// level above it. Count 1 with access 2 gives 65; face 3 with level 4 gives 35.
void ITexture::setMapState(uint8_t count, uint8_t access, uint8_t face, uint8_t level) const {
  m_mapState = static_cast<uint8_t>((count & 0x1F) | (access << 5));
  m_mappedPlace = static_cast<uint8_t>((face & 0x7) | (level << 3));
}

// The outermost call picks the memory and nested calls only add to the count. Each non-null result
// needs one unmap; a refused nested call leaves the count unchanged.
void* ITexture::map(E_BUFFER_MAP_ACCESS access, E_TEXTURE_CUBE_MAP_FACE face, uint8_t level) {
  const uint8_t count = m_mapState & 0x1F;
  if (count > 0) {
    // Only one face and level is recorded, so a nested mapping must name the same place.
    if (static_cast<uint8_t>(face) != (m_mappedPlace & 0x7) || level != (m_mappedPlace >> 3)) return nullptr;
    // The nesting count has five bits; a deeper nesting would spill into the access bits.
    if (count == 0x1F) return nullptr;
    m_mapState = static_cast<uint8_t>(m_mapState + 1);
    if (m_state & ETS_MAPPED_THROUGH_DRIVER) return getMappedPtr();
    return static_cast<unsigned char*>(m_clientData) + getClientOffset(face, level);
  }
  // A place the texture does not have would address memory outside the client block.
  if (static_cast<unsigned>(face) >= getFaceCount() || level >= m_levelCount) return nullptr;
  // In this state the client block has no memory for the smaller levels.
  if ((m_state & ETS_ONLY_CLIENT_LEVEL_0) && level > 0) return nullptr;
  const unsigned accessValue = static_cast<unsigned>(access);
  // For a bound texture, access 0 to 3 goes to the driver with bit 1 added, so 0 becomes 2 and 1
  // becomes 3. Higher values use the client block, or the driver when there is none.
  if (m_state & ETS_BOUND) {
    if (accessValue <= 3 || !m_clientData) return mapImpl(static_cast<uint8_t>((accessValue & 1) | 2), face, level);
  } else if (!m_clientData) {
    // An unbound texture gets its client block on first use. The nothrow form turns a failed
    // allocation into a null result instead of an exception.
    unsigned char* memory = new (std::nothrow) unsigned char[getSizeInBytes()];
    if (memory) setData(memory, true, (m_state & ETS_ONLY_CLIENT_LEVEL_0) != 0);
    if (!m_clientData) return nullptr;
  }
  setMapState(1, static_cast<uint8_t>(accessValue & 0x7), face, level);
  if (face == 0 && level == 0) m_state |= ETS_LEVEL_0_MAPPED;
  // Marked when mapping, not when unmapping, so the next bind sees pending data and the level that
  // was handed out.
  m_dirty |= ETD_DATA;
  setLevelDirty(face, level, true);
  return static_cast<unsigned char*>(m_clientData) + getClientOffset(face, level);
}

// Only the outermost unmap releases the driver's mapping and clears the recorded place; inner ones
// just lower the count.
void ITexture::unmap() const {
  if ((m_mapState & 0x1F) > 1) {
    m_mapState = static_cast<uint8_t>(m_mapState - 1);
    return;
  }
  if (m_state & ETS_MAPPED_THROUGH_DRIVER) unmapImpl();
  m_state &= ~ETS_LEVEL_0_MAPPED;
  m_mapState = 0;
  m_mappedPlace = 0;
}

void ITexture::bind(bool releaseClientCopy) {
  // Changed sampling parameters alone do not get past this test; only pending pixel data makes a
  // bound texture bind again.
  if ((m_state & ETS_BOUND) && !(m_dirty & ETD_DATA)) return;
  if (!bindImpl(releaseClientCopy) || !m_driver) return;
  const bool commitAtOnce = (m_driver->getCapabilities() & IVideoDriver::EVDC_FORCE_COMMIT) != 0;
  const bool busy = (m_driver->getInternalFlags() &
                     (IVideoDriver::EVDIF_DRAWING | IVideoDriver::EVDIF_PUSHING_RENDER_TARGET)) != 0;
  // The commit is held back while the driver is drawing or switching render targets. The temporary
  // pointer takes a reference, so the texture must already be held by another intrusive pointer
  // when bind is called.
  if (commitAtOnce && !busy) m_driver->forceCommitTexture(boost::intrusive_ptr<ITexture>(this));
}

bool ITexture::generateMipmaps() {
  if (m_levelCount <= 1 || !m_driver || !(m_driver->getCapabilities() & IVideoDriver::EVDC_AUTOMATIC_MIPMAPS))
    return false;
  // Pending client pixels have to be handed to the driver first, since the smaller levels are
  // generated from them.
  bind(false);
  generateMipmapsImpl();
  return true;
}

// The borrowed block is left to its owner, and no dirty flag is raised because the pixels are
// identical. A failed allocation returns false and keeps the borrowed data in place.
bool ITexture::copy() {
  if (!m_clientData || (m_state & ETS_OWNS_CLIENT_DATA)) return false;
  const uint32_t size = getSizeInBytes();
  unsigned char* memory = new (std::nothrow) unsigned char[size];
  if (!memory) return false;
  std::memcpy(memory, m_clientData, size);
  m_clientData = memory;
  m_state |= ETS_OWNS_CLIENT_DATA;
  return true;
}

}  // namespace video
}  // namespace strova
