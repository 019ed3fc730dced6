// OpenGL texture objects behind ITexture, and off-screen render buffers.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "os/Printer.h"
#include "video/gles2/COpenGLES2Driver.h"
#include "video/gles2/GLMappingTables.h"
#include "video/PixelFormat.h"

namespace strova {
namespace video {

using namespace detail::glmap;

namespace {

// Subtracting 1 flips the lowest set bit and everything below it, so the AND is zero only when a
// single bit was set: 64 & 63 is 0, while 96 & 95 leaves 64. Zero would pass that test too, hence
// the separate check.
bool isPowerOfTwo(uint32_t v) { return v != 0 && (v & (v - 1)) == 0; }

const unsigned int WrapR = 0x8072;              // GL_TEXTURE_WRAP_R_OES
const unsigned int MaxAnisotropyParameter = 0x84FE;      // GL_TEXTURE_MAX_ANISOTROPY_EXT
const unsigned int MaxLevelApple = 0x813D;      // GL_TEXTURE_MAX_LEVEL_APPLE
const uint32_t Capability3DTextures = 1u << 7;
const uint32_t CapabilityAnisotropy = 1u << 17;
const uint32_t CapabilityFramebufferObjects = 1u << 11;

}  // namespace

template <class TDerived, class TFunctions>
CCommonGLDriver<TDerived, TFunctions>::CTexture::CTexture(const char* name, CCommonGLDriver* driver,
                                                           const STextureDesc& desc)
    : CTextureBase(name, driver, desc) {}

// An open mapping is ended first, while the GL object still exists; then the object is deleted,
// and last the driver's cache drops its plain pointer to this texture.
template <class TDerived, class TFunctions>
CCommonGLDriver<TDerived, TFunctions>::CTexture::~CTexture() {
  if (getMapState() & 0x1f) unmap();
  if (isBound() || m_textureName) unbindImpl();
  // A texture set on a unit whose object could not be made is still in the cache.
  driver()->forgetTexture(this);
}

// The unsigned cast turns a negative type into a huge value, so one comparison guards both ends of
// the table. A type outside it falls back to the 2D target.
template <class TDerived, class TFunctions>
unsigned int CCommonGLDriver<TDerived, TFunctions>::CTexture::getTarget() const {
  return static_cast<unsigned>(getType()) < ETT_COUNT ? TextureTypeMap[getType()] : GL_TEXTURE_2D;
}

// Parameter and upload calls act on whatever is bound to the active unit, so this must run before
// updateParameters and updateData. Working on the last unit leaves the bindings of the lower ones
// alone. With 8 units that is unit 7; a count of 0 gives unit 0 instead of wrapping around.
template <class TDerived, class TFunctions>
void CCommonGLDriver<TDerived, TFunctions>::CTexture::bindOnLastUnit() {
  CCommonGLDriver* d = driver();
  const unsigned int last = d->TextureUnitCount ? d->TextureUnitCount - 1 : 0;
  d->setActiveTexture(last);
  ITexture*& cached = d->BoundTextures[getType()][last];
  // The active unit has already been switched by now, which callers need even when the binding
  // itself is current.
  if (cached == this) return;
  d->GL.glBindTexture(getTarget(), m_textureName);
  // The key packs the unit above the target: unit 7 with GL_TEXTURE_2D (0x0DE1) gives 0x00070DE1.
  d->countStateCall(EIS_BIND_TEXTURE, (last << 16) | getTarget(), m_textureName);
  cached = this;
}

// Makes the GL object exist and match the texture's state. With a name already present, only dirty
// parameters and data are sent; otherwise a name is generated and the data is specified in full. A
// false return leaves no GL name and the failure flag set, so a later call starts again from
// generation.
template <class TDerived, class TFunctions>
bool CCommonGLDriver<TDerived, TFunctions>::CTexture::bindImpl(bool discard) {
  CCommonGLDriver* d = driver();
  if (m_textureName) {
    bindOnLastUnit();
    if (getDirtyFlags() & ETD_PARAMETERS) updateParameters();
    if (m_respecify)
      updateData(true);
    else if (getDirtyFlags() & ETD_DATA)
      updateData(false);
  } else {
    // Clears the result of an earlier attempt, so the check after the uploads reports on this one
    // only.
    setStateFlags(0, ETS_BIND_FAILED);
    m_textureName = d->HeldTextureNames.generate([d](GLuint* name) { d->GL.glGenTextures(1, name); });
    if (!m_textureName) {
      setStateFlags(ETS_BIND_FAILED, 0);
    } else {
      bindOnLastUnit();
      const E_TEXTURE_FILTER_TYPE filter = getMinFilter();
      const bool compressed = pixel_format::isCompressed(getPixelFormat());
      // A texture of two or more levels with a plain nearest or linear filter is given a mipmap
      // filter while it is first uploaded. generateMipmapsImpl, reached through updateData, then
      // takes its short path. Compressed data with level 0 only is left out, as no further levels
      // will exist for it.
      const bool replaced = getMipmapCount() >= 2 && (!hasOnlyClientLevel0() || !compressed) &&
                            (filter == ETFT_NEAREST || filter == ETFT_LINEAR);
      if (replaced) setMinFilter(ETFT_NEAREST_MIPMAP_NEAREST);
      setStateFlags(ETS_BOUND, 0);
      if (getDirtyFlags() & ETD_PARAMETERS) updateParameters();
      if (getDirtyFlags() & ETD_DATA) updateData(true);
      // Puts the caller's filter back once the upload is over; the replacement is never meant to
      // outlast this block.
      if (replaced) setMinFilter(filter);
    }
  }
  if (hasBindFailed()) {
    if (m_textureName) {
      // unbindImpl deletes the half-made object but also clears the failure flag, so the flag has
      // to be set again afterwards.
      unbindImpl();
      setStateFlags(ETS_BIND_FAILED, 0);
    }
    return false;
  }
  // Client data is dropped only after success; the failing return above keeps it for the next
  // attempt.
  if (discard && getClientData()) setData(nullptr, true, hasOnlyClientLevel0());
  return true;
}

// Sends only the parameters whose dirty bit is set. The texture must already be bound on the
// active unit.
template <class TDerived, class TFunctions>
void CCommonGLDriver<TDerived, TFunctions>::CTexture::updateParameters() {
  CCommonGLDriver* d = driver();
  const TFunctions& gl = d->GL;
  const unsigned int target = getTarget();
  const uint16_t dirty = getDirtyFlags();
  E_TEXTURE_FILTER_TYPE filter = getMinFilter();
  // Compressed data with only level 0 never gets its other levels, since updateData cannot
  // generate them. A mipmap filter would leave such a texture incomplete for sampling, so nearest
  // overrides whichever filter was set.
  const bool nearestOnly = hasOnlyClientLevel0() && pixel_format::isCompressed(getPixelFormat());
  if (nearestOnly) filter = ETFT_NEAREST;
  if (dirty & ETD_MIN_FILTER) {
    if (nearestOnly)
      os::Printer::logf(ELOG_ERROR,
                        "texture %s: mipmap filtering with level 0 only data and %s not supported; using %s instead",
                        getName().c_str(), "compressed pixel format", "Nearest");
    gl.glTexParameteri(target, GL_TEXTURE_MIN_FILTER, TextureFilterMap[filter]);
  }
  if (dirty & ETD_MAG_FILTER) gl.glTexParameteri(target, GL_TEXTURE_MAG_FILTER, TextureFilterMap[getMagFilter()]);
  if (dirty & ETD_WRAP_S) gl.glTexParameteri(target, GL_TEXTURE_WRAP_S, TextureWrapModeMap[getWrapS()]);
  if (dirty & ETD_WRAP_T) gl.glTexParameteri(target, GL_TEXTURE_WRAP_T, TextureWrapModeMap[getWrapT()]);
  if ((dirty & ETD_WRAP_R) && (d->Capabilities & Capability3DTextures))
    gl.glTexParameteri(target, WrapR, TextureWrapModeMap[getWrapR()]);
  // Anisotropic filtering stretches a minified sample's footprint along its long axis and
  // picks the level from the short one. A filter without mipmaps has no level to pick, so
  // the footprint stays on the base level, as wide as the minification: a software
  // rasterizer walks it texel by texel and a few far textured quads take seconds. Such a
  // filter gets none; the texture keeps its setting for a mipmap filter. A filter change
  // only matters to a texture with more than the default of one.
  const bool anisotropyNow = (dirty & ETD_ANISOTROPY) || ((dirty & ETD_MIN_FILTER) && getAnisotropy() > 1.0f);
  if (anisotropyNow && (d->Capabilities & CapabilityAnisotropy)) {
    // The setting is clamped to the range from 1 to the driver's maximum: with a maximum of 8, a
    // setting of 16 becomes 8 and 0.5 becomes 1. The comparison below relies on the two filters
    // without mipmaps coming before ETFT_NEAREST_MIPMAP_NEAREST in the enum.
    float anisotropy = getAnisotropy() < d->MaxAnisotropy ? getAnisotropy() : d->MaxAnisotropy;
    if (filter < ETFT_NEAREST_MIPMAP_NEAREST || anisotropy < 1.0f) anisotropy = 1.0f;
    gl.glTexParameterf(target, MaxAnisotropyParameter, anisotropy);
  }
  if ((dirty & ETD_MAX_LOD) && d->queryExtension(EGLE_APPLE_texture_max_level)) {
    // GL takes a whole level here. A limit of 2.3 becomes 3 when rounding up and 2 otherwise,
    // while 2.5 gives 3 either way.
    const float lod = getMaxLODRoundUp() ? std::ceil(getMaxLOD()) : std::floor(getMaxLOD() + 0.5f);
    gl.glTexParameteri(target, MaxLevelApple, static_cast<GLint>(lod));
  }
  // Bits skipped for want of a capability or extension are cleared as well, so they are not tried
  // again on every bind.
  setDirtyFlags(0, ETD_PARAMETERS);
}

// Uploads the dirty levels to the bound texture. A full pass specifies each level's storage anew;
// a partial one overwrites storage that must already exist. Even a full pass skips levels that are
// not dirty, which is why unbindImpl marks them all when the object goes away.
template <class TDerived, class TFunctions>
void CCommonGLDriver<TDerived, TFunctions>::CTexture::updateData(bool full) {
  CCommonGLDriver* d = driver();
  const TFunctions& gl = d->GL;
  const E_PIXEL_FORMAT format = getPixelFormat();
  const bool compressed = pixel_format::isCompressed(format);
  const SDriverFormat& row = d->getDriverFormat(format);
  unsigned char* client = static_cast<unsigned char*>(getClientData());
  // GL can hold several error flags at once. Draining them first means an error read after an
  // upload belongs to that upload.
  while (gl.glGetError() != GL_NO_ERROR) {
  }
  // A compressed texture with its whole chain and a side that is not a power of two, such as
  // 96x64, has its dirty levels specified anew instead of updated in place.
  if (compressed && !full && !hasOnlyClientLevel0() &&
      (!isPowerOfTwo(getWidth()) || !isPowerOfTwo(getHeight())))
    full = true;

  bool failed = false;
  if (getType() != ETT_3D) {
    const uint8_t faces = getFaceCount();
    const uint8_t levels = hasOnlyClientLevel0() ? 1 : getMipmapCount();
    const uint32_t* table = getLevelTable();
    for (uint8_t face = 0; face < faces; ++face) {
      // The six cube face targets are consecutive values, so face 3 is the negative Y side.
      const unsigned int target = getType() == ETT_CUBE_MAP ? GL_TEXTURE_CUBE_MAP_POSITIVE_X + face : getTarget();
      for (uint8_t level = 0; level < levels; ++level) {
        if (!isLevelDirty(face, level)) continue;
        // The texture's own client layout: with level-0-only data a face is one level long,
        // so a face stride of the whole chain would read past the client copy.
        const unsigned char* data = client ? client + getClientOffset(face, level) : nullptr;
        // Halving stops at one texel: an 8x2 texture at level 2 is 2x1, not 2x0.
        const GLsizei width = static_cast<GLsizei>(std::max<uint32_t>(1u, getWidth() >> level));
        const GLsizei height = static_cast<GLsizei>(std::max<uint32_t>(1u, getHeight() >> level));
        // The table holds running byte offsets with one entry past the last level, so neighbours
        // differ by a level's size. Offsets 0, 64, 80 give level 1 a size of 16 bytes.
        const uint32_t bytes = table[level + 1] - table[level];
        // Rows of a level are packed at that level's own pitch: OpenGL must step by it,
        // or it reads shifted rows and, on the small levels, past the chain's end.
        if (client && !compressed) {
          // GL rounds each row up to the alignment, so the alignment must divide the pitch. A
          // pitch of 10 gets 2, since 4 would make GL step 12 bytes; 3 gets 1 and 12 gets 4.
          const uint32_t pitch = getPitch(level);
          d->setUnpackAlignment((pitch & 1) ? 1 : (pitch % 4 == 2) ? 2 : 4);
        }
        if (!compressed) {
          if (full)
            gl.glTexImage2D(target, level, static_cast<GLint>(row.InternalFormat), width, height, 0, row.PixelFormat,
                            row.PixelType, data);
          else
            gl.glTexSubImage2D(target, level, 0, 0, width, height, row.PixelFormat, row.PixelType, data);
        } else if (full) {
          gl.glCompressedTexImage2D(target, level, row.InternalFormat, width, height, 0, static_cast<GLsizei>(bytes),
                                    data);
        } else {
          gl.glCompressedTexSubImage2D(target, level, 0, 0, width, height, row.InternalFormat,
                                       static_cast<GLsizei>(bytes), data);
        }
        // Without client data a full upload only reserves storage, so no bytes are counted.
        if (data) d->countBytesUploaded(bytes);
        if (gl.glGetError() != GL_NO_ERROR) {
          // The loop goes on to the other levels; bindImpl sees the flag afterwards and discards
          // the object.
          setStateFlags(ETS_BIND_FAILED, 0);
          failed = true;
        }
      }
    }
  }
  // Clears every level, including those not uploaded from level-0-only data and those that failed.
  // After a failure, unbindImpl marks them dirty again.
  for (uint8_t face = 0; face < getFaceCount(); ++face)
    for (uint8_t level = 0; level < getMipmapCount(); ++level) setLevelDirty(face, level, false);
  setDirtyFlags(0, ETD_DATA);

  if (!failed && getMipmapCount() >= 2 && hasOnlyClientLevel0()) {
    if (!compressed) {
      // With no client data, level 0 has no contents to build the smaller levels from.
      if (client && (d->Capabilities & EVDC_AUTOMATIC_MIPMAPS)) generateMipmapsImpl();
    } else {
      os::Printer::logf(ELOG_WARNING,
                        "texture %s: mipmap generation with compressed pixel format not supported; provide full data",
                        getName().c_str());
    }
  }
}

// Generation acts on the active unit, so the texture is set on the last unit and that unit is made
// active first.
template <class TDerived, class TFunctions>
void CCommonGLDriver<TDerived, TFunctions>::CTexture::generateMipmapsImpl() {
  CCommonGLDriver* d = driver();
  const unsigned int last = d->TextureUnitCount ? d->TextureUnitCount - 1 : 0;
  d->setTexture(last, this, getType());
  d->setActiveTexture(last);
  const unsigned int target = getTarget();
  if (getMinFilter() >= ETFT_NEAREST_MIPMAP_NEAREST) {
    d->GL.glGenerateMipmap(target);
    return;
  }
  // The mipmap filter is written straight to GL for the duration of the call, leaving the
  // texture's own setting and dirty bits alone. The setting is then sent again.
  d->GL.glTexParameteri(target, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
  d->GL.glGenerateMipmap(target);
  d->GL.glTexParameteri(target, GL_TEXTURE_MIN_FILTER, TextureFilterMap[getMinFilter()]);
}

// Deletes the GL object and returns the texture to its unbound state. Units still holding it are
// cleared first, while the name is valid.
template <class TDerived, class TFunctions>
void CCommonGLDriver<TDerived, TFunctions>::CTexture::unbindImpl() {
  CCommonGLDriver* d = driver();
  if (static_cast<unsigned>(getType()) < ETT_COUNT) {
    for (unsigned int unit = 0; unit < MaxTextureUnits; ++unit)
      if (d->BoundTextures[getType()][unit] == this) d->setTexture(unit, nullptr, getType());
  }
  if (m_textureName) {
    d->GL.glDeleteTextures(1, &m_textureName);
    // OpenGL unbinds a deleted texture from every unit.
    d->forgetIssuedState(EIS_BIND_TEXTURE);
    // Needs the old name, so the member is zeroed only after this.
    d->HeldTextureNames.release(m_textureName);
  }
  m_textureName = 0;
  setStateFlags(0, ETS_BOUND | ETS_BIND_FAILED);
  // The next object starts with GL defaults and no contents, so all parameters and levels must be
  // sent again.
  setDirtyFlags(ETD_PARAMETERS | ETD_DATA, 0);
  markAllLevelsDirty(hasOnlyClientLevel0());
}

// Checks the description against what the driver supports. Unusable requests are logged and return
// null; a format or layout that can be replaced is changed in a copy. No GL name is generated
// here: bindImpl does that on first use.
template <class TDerived, class TFunctions>
boost::intrusive_ptr<ITexture> CCommonGLDriver<TDerived, TFunctions>::createTextureImpl(const char* name,
                                                                                       const STextureDesc& desc) {
  const char* shown = name ? name : "";
  // Depth counts only for 3D textures, so a stray value in another type cannot upset the
  // power-of-two test.
  const uint32_t depth = desc.Type == ETT_3D ? desc.Depth : 1;
  const bool powerOfTwo = isPowerOfTwo(desc.Width) && isPowerOfTwo(desc.Height) && isPowerOfTwo(depth);
  // With this extension only 2D and rectangle textures may have other sizes; a 100x100 cube map is
  // refused.
  if (queryExtension(EGLE_APPLE_texture_2D_limited_npot) && desc.Type != ETT_2D && desc.Type != ETT_RECTANGLE &&
      !powerOfTwo) {
    os::Printer::logf(ELOG_ERROR, "creating %s: %s NPOT (%dx%dx%u) texture not supported", shown,
                      getTextureTypeName(desc.Type), static_cast<int>(desc.Width), static_cast<int>(desc.Height),
                      depth);
    return nullptr;
  }
  if ((pixel_format::isDepth(desc.PixelFormat) || pixel_format::isStencil(desc.PixelFormat)) &&
      desc.Type != ETT_2D && desc.Type != ETT_CUBE_MAP) {
    os::Printer::logf(ELOG_ERROR, "creating %s: %s formats can only be used with 2D textures", shown,
                      getPixelFormatName(desc.PixelFormat));
    return nullptr;
  }
  STextureDesc adjusted = desc;
  const SDriverFormat& row = getDriverFormat(desc.PixelFormat);
  // A format can have different substitutes for rendering and for uploading, so the intended use
  // picks the column.
  const E_PIXEL_FORMAT usable =
      static_cast<E_PIXEL_FORMAT>(desc.IsRenderTarget ? row.RenderFormat : row.UploadFormat);
  if (usable == EPF_UNKNOWN) {
    os::Printer::logf(ELOG_ERROR, "creating %s: pixel format %s not supported", shown,
                      getPixelFormatName(desc.PixelFormat));
    return nullptr;
  }
  if (usable != desc.PixelFormat) {
    os::Printer::logf(ELOG_WARNING, "creating %s: %s is not a supported %s pixel format; using %s instead", shown,
                      getPixelFormatName(desc.PixelFormat), desc.IsRenderTarget ? "render target" : "texture",
                      getPixelFormatName(usable));
    adjusted.PixelFormat = usable;
  }
  if (desc.Layout == ETL_TILED_32) {
    os::Printer::logf(ELOG_ERROR, "creating %s: %s layout not supported", shown,
                      getStringsInternal(static_cast<E_TEXTURE_LAYOUT*>(nullptr))[desc.Layout]);
    return nullptr;
  }
  // Must come before the conversion below, which would hide that the caller supplied swizzled
  // data.
  if (desc.Layout == ETL_SWIZZLED && !powerOfTwo) {
    os::Printer::logf(ELOG_ERROR, "creating %s: swizzled textures must have power-of-two size (provided: %dx%dx%u)",
                      shown, static_cast<int>(desc.Width), static_cast<int>(desc.Height), depth);
    return nullptr;
  }
  if (desc.Layout != ETL_LINEAR && static_cast<unsigned>(desc.Layout) < ETL_COUNT) {
    os::Printer::logf(ELOG_WARNING, "creating %s: %s layout not supported (will convert to linear)", shown,
                      getStringsInternal(static_cast<E_TEXTURE_LAYOUT*>(nullptr))[desc.Layout]);
    adjusted.Layout = ETL_LINEAR;
  }
  return new CTexture(name, this, adjusted);
}

// Registers the buffer with the driver, and the destructor removes it again. The GL object waits
// for ensureName.
template <class TDerived, class TFunctions>
CCommonGLDriver<TDerived, TFunctions>::CRenderBuffer::CRenderBuffer(CCommonGLDriver* driver, E_PIXEL_FORMAT format,
                                                                     const core::dimension2d<int>& size)
    : CRenderBufferBase(driver, format, size) {
  driver->addRenderBuffer(this);
}

template <class TDerived, class TFunctions>
CCommonGLDriver<TDerived, TFunctions>::CRenderBuffer::~CRenderBuffer() {
  unbind();
  static_cast<CCommonGLDriver*>(m_glDriver)->removeRenderBuffer(this);
}

// Does nothing without a name, so repeated calls are harmless. A later ensureName creates a new
// object with undefined contents.
template <class TDerived, class TFunctions>
void CCommonGLDriver<TDerived, TFunctions>::CRenderBuffer::unbind() {
  if (!m_renderBufferName) return;
  CCommonGLDriver* d = static_cast<CCommonGLDriver*>(m_glDriver);
  d->GL.glDeleteRenderbuffers(1, &m_renderBufferName);
  d->HeldRenderbufferNames.release(m_renderBufferName);
  m_renderBufferName = 0;
}

// Creates the object and its storage on first use and returns the same name from then on. Zero
// means no name could be generated; the next call tries again. A creating call leaves the new
// buffer bound to GL_RENDERBUFFER.
template <class TDerived, class TFunctions>
uint32_t CCommonGLDriver<TDerived, TFunctions>::CRenderBuffer::ensureName() {
  if (m_renderBufferName) return m_renderBufferName;
  CCommonGLDriver* d = static_cast<CCommonGLDriver*>(m_glDriver);
  m_renderBufferName = d->HeldRenderbufferNames.generate([d](GLuint* name) { d->GL.glGenRenderbuffers(1, name); });
  if (!m_renderBufferName) return 0;
  d->GL.glBindRenderbuffer(GL_RENDERBUFFER, m_renderBufferName);
  d->GL.glRenderbufferStorage(GL_RENDERBUFFER, d->getDriverFormat(getPixelFormat()).RenderBufferFormat,
                              getSize().Width, getSize().Height);
  return m_renderBufferName;
}

// Removes the first match and keeps the order of the rest; an unregistered buffer is ignored.
template <class TDerived, class TFunctions>
void CCommonGLDriver<TDerived, TFunctions>::removeRenderBuffer(IRenderBuffer* buffer) {
  for (std::size_t i = 0; i < RenderBuffers.size(); ++i) {
    if (RenderBuffers[i] != buffer) continue;
    RenderBuffers.erase(RenderBuffers.begin() + static_cast<long>(i));
    return;
  }
}

// Returns null when framebuffer objects are missing or the format has no renderable counterpart. A
// substitute format is logged but creation goes on, and the buffer records the substitute, which
// ensureName later uses to choose its storage.
template <class TDerived, class TFunctions>
boost::intrusive_ptr<IRenderBuffer> CCommonGLDriver<TDerived, TFunctions>::createRenderBuffer(
    const core::dimension2d<int>& size, E_PIXEL_FORMAT format) {
  if (!(Capabilities & CapabilityFramebufferObjects)) return nullptr;
  const E_PIXEL_FORMAT usable = static_cast<E_PIXEL_FORMAT>(getDriverFormat(format).RenderFormat);
  if (usable == EPF_UNKNOWN) {
    os::Printer::log("Render buffer format not supported", getPixelFormatName(format), ELOG_ERROR);
    return nullptr;
  }
  if (usable != format) {
    char text[96];
    std::snprintf(text, sizeof(text), "using %s instead of %s", getPixelFormatName(usable),
                  getPixelFormatName(format));
    os::Printer::log("Render buffer format not supported", text, ELOG_ERROR);
  }
  return new CRenderBuffer(this, usable, size);
}

// The member definitions live in this source file, so other files can link to them only for the
// pair instantiated here. Another driver pair needs its own line.
template class CCommonGLDriver<CProgrammableGLDriver<CGLSLShaderHandler>, detail::CProgrammableGLFunctionPointerSet>;

}  // namespace video
}  // namespace strova
