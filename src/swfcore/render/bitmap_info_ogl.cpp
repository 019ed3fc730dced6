/*
 * Carries a bitmap from its source to an engine texture. A constructor stores decoded pixels, an
 * image file in memory or a finished texture; layout() turns either of the first two into a
 * texture on first need and drops the source. Textures made here are registered with the driver's
 * texture manager, and m_registered records that release() must take them out again. Render
 * targets skip layout() and get their texture at creation.
 */
#include "swfcore/render/bitmap_info_ogl.h"

#include <cinttypes>
#include <cstdio>
#include <cstring>

#include "base/image.h"
#include "base/membuf.h"
#include "io/CMemoryReadFile.h"
#include "io/IReadFile.h"
#include "video/EPixelFormat.h"
#include "video/IMultipleRenderTarget.h"
#include "video/IRenderBuffer.h"
#include "video/PixelFormat.h"
#include "video/texture/CTextureManager.h"

namespace swfcore {

using boost::intrusive_ptr;
using namespace strova::video;
using strova::core::dimension2d;

// Indexed by filter_mode, so the order must match that enum from NEAREST to LINEAR_MIPMAP_LINEAR.
// The filter setters refuse values outside it.
const E_TEXTURE_FILTER_TYPE bitmap_info_ogl::s_filter_map[6] = {
    ETFT_NEAREST,           ETFT_LINEAR,           ETFT_NEAREST_MIPMAP_NEAREST,
    ETFT_LINEAR_MIPMAP_NEAREST, ETFT_NEAREST_MIPMAP_LINEAR, ETFT_LINEAR_MIPMAP_LINEAR};

namespace {

// Both device features that a writable texture needs for a uniform-pitch layout.
const uint32_t UniformPitchFeatures = 0x2000 | 0x4000;

}  // namespace

// The other constructors delegate here first, so they set just the fields that differ.
bitmap_info_ogl::bitmap_info_ogl(IVideoDriver* driver)
    : m_writable(false),
      m_registered(false),
      m_native_data(nullptr),
      m_width(0),
      m_height(0),
      m_driver(driver),
      m_min_filter(LINEAR),
      m_mag_filter(LINEAR) {}

bitmap_info_ogl::bitmap_info_ogl(IVideoDriver* driver, int width, int height, const uint8_t* bytes)
    : bitmap_info_ogl(driver) {
  m_width = width;
  m_height = height;
  make_image(EPF_A8, width, height);
  // make_image leaves no image without a texture manager or with a size that is not positive; the
  // width and height stay as given.
  if (!m_image || !bytes) return;
  uint8_t* out = static_cast<uint8_t*>(m_image->getData());
  // Source rows are packed, while image rows are a pitch apart, so each is copied by itself. With
  // width 5 and pitch 8, row 2 is read from byte 10 and written at byte 16.
  for (int y = 0; y < height; ++y) std::memcpy(out + size_t(y) * m_image->getPitch(), bytes + size_t(y) * width, width);
}

bitmap_info_ogl::bitmap_info_ogl(IVideoDriver* driver, image_rgb* image) : bitmap_info_ogl(driver) {
  take_argb(image, 3);
}

bitmap_info_ogl::bitmap_info_ogl(IVideoDriver* driver, image_rgba* image) : bitmap_info_ogl(driver) {
  take_argb(image, 4);
}

// channels must match the real pixel size of the image, 3 or 4, because it is also the step
// through the source row.
void bitmap_info_ogl::take_argb(image_base* image, int channels) {
  if (!image) return;
  m_width = image->m_width;
  m_height = image->m_height;
  make_image(EPF_A8R8G8B8, m_width, m_height);
  if (!m_image) return;
  uint8_t* out = static_cast<uint8_t*>(m_image->getData());
  for (int y = 0; y < m_height; ++y) {
    const uint8_t* in = scanline(image, y);
    uint8_t* row = out + size_t(y) * m_image->getPitch();
    if (!in) continue;
    for (int x = 0; x < m_width; ++x, in += channels, row += 4) {
      // Alpha moves to the front: the RGBA bytes 10, 20, 30, 40 become 40, 10, 20, 30. A source
      // without alpha becomes opaque.
      row[0] = channels == 4 ? in[3] : 255;
      row[1] = in[0];
      row[2] = in[1];
      row[3] = in[2];
    }
  }
}

// m_registered stays false for a texture from outside, so release() gives up this bitmap's
// reference and does not ask the manager to remove it.
bitmap_info_ogl::bitmap_info_ogl(IVideoDriver* driver, ITexture* texture) : bitmap_info_ogl(driver) {
  m_texture = texture;
  if (!texture) return;
  m_width = static_cast<int32_t>(texture->getWidth());
  m_height = static_cast<int32_t>(texture->getHeight());
}

// Takes ownership of native_data, which layout() or release() deletes. The file is not decoded
// here, so the size is the caller's word until a texture exists.
bitmap_info_ogl::bitmap_info_ogl(IVideoDriver* driver, int width, int height, membuf* native_data)
    : bitmap_info_ogl(driver) {
  m_width = width;
  m_height = height;
  m_native_data = native_data;
}

intrusive_ptr<IRenderTarget> bitmap_info_ogl::create_render_target(IVideoDriver* driver,
                                                                  const intrusive_ptr<ITexture>& texture) {
  if (!driver || !texture) return nullptr;
  // Masks draw into the depth buffer: the target gets depth and stencil (one packed buffer
  // where the driver has one, else 16-bit depth) besides its colour texture; without
  // off-screen attachments it falls back to colour only.
  const dimension2d<int> size(static_cast<int>(texture->getWidth()), static_cast<int>(texture->getHeight()));
  intrusive_ptr<IMultipleRenderTarget> target = driver->createMultipleRenderTarget();
  if (target && target->addTarget(IRenderTarget::EAT_COLOR, texture, ETCMF_POSITIVE_X, 0)) {
    intrusive_ptr<IRenderBuffer> packed = driver->createRenderBuffer(size, EPF_DEPTH24_STENCIL8);
    if (packed && target->addTarget(IRenderTarget::EAT_DEPTH_STENCIL, packed)) return target;
    // Reached when the packed buffer could not be created or could not be attached.
    intrusive_ptr<IRenderBuffer> depth = driver->createRenderBuffer(size, EPF_DEPTH16);
    if (depth && target->addTarget(IRenderTarget::EAT_DEPTH, depth)) return target;
  }
  return driver->createRenderTarget(texture, 0);
}

// On failure the bitmap still comes back with its size set but without a texture or without a
// render target, so the caller has to check for both.
bitmap_info_ogl* bitmap_info_ogl::create_target(IVideoDriver* driver, int width, int height) {
  bitmap_info_ogl* b = new (swf::MEMHINT_DEFAULT) bitmap_info_ogl(driver);
  b->m_width = width;
  b->m_height = height;
  CTextureManager* manager = driver ? driver->getTextureManager() : nullptr;
  if (!manager) return b;
  // Every target draws into a texture of its own: a taken name gets a suffix ("swfcore_targetA")
  // rather than handing out the texture of another target.
  b->m_texture = manager->addTexture(dimension2d<int>(width, height), "swfcore_target", EPF_R8G8B8A8, false);
  if (!b->m_texture) return b;
  // Set before the render target is made, so the texture leaves the manager with the bitmap even
  // if no target results.
  b->m_registered = true;
  b->m_render_target = create_render_target(driver, b->m_texture);
  return b;
}

bitmap_info_ogl::~bitmap_info_ogl() {
  // The target holds its colour texture: it goes first, so that the registered texture can
  // leave the texture manager with the bitmap.
  m_render_target = nullptr;
  release();
}

void bitmap_info_ogl::make_image(E_PIXEL_FORMAT format, int width, int height) {
  CTextureManager* manager = m_driver ? m_driver->getTextureManager() : nullptr;
  if (!manager || width <= 0 || height <= 0) return;
  m_image = manager->createImage(format, dimension2d<int>(width, height));
}

void bitmap_info_ogl::texture_name(char* out, int size) const {
  // The address makes the name unique among live bitmaps. With 64-bit addresses it takes at most
  // 18 + 16 characters and the terminator, 35 bytes, which fits the 48 in layout().
  std::snprintf(out, static_cast<size_t>(size), "bitmap_info_ogl_0x%" PRIxPTR, reinterpret_cast<uintptr_t>(this));
}

// Does its work once: with a texture present it returns at once. The source is given up even when
// no texture results, so a later call does not try again.
void bitmap_info_ogl::layout() {
  if (m_texture || !m_driver) return;
  CTextureManager* manager = m_driver->getTextureManager();
  // Without a manager the source is kept, and a later call can still build the texture.
  if (!manager || (!m_image && !m_native_data)) return;
  char name[48];
  texture_name(name, sizeof(name));
  // New textures get no mipmap chain, and are writable when the bitmap is.
  const bool mipmaps = (m_driver->getOptions() & IVideoDriver::EVDO_MIPMAPS) != 0;
  // The option and the creation flags belong to the shared driver and manager. Both are put back
  // at the end, and there is no return in between that would leave them changed.
  if (mipmaps) m_driver->setOption(IVideoDriver::EVDO_MIPMAPS, false);
  const uint32_t flags = manager->getCreationFlags();
  const uint32_t writable = CTextureManager::ETCF_USAGE_DYNAMIC;
  manager->setCreationFlags(m_writable ? (flags | writable) : (flags & ~writable));
  if (m_image) {
    // Both feature bits are required: with just one set, the masked value differs from the
    // constant and the layout stays ETL_LINEAR. A compressed image or one with several levels
    // stays linear too.
    const bool uniform = m_writable && (m_driver->getCapabilities() & UniformPitchFeatures) == UniformPitchFeatures &&
                         !pixel_format::isCompressed(m_image->getPixelFormat()) && m_image->getLevelCount() <= 1;
    m_texture = manager->addTexture(name, m_image, false, uniform ? ETL_LINEAR_UNIFORM_PITCH : ETL_LINEAR);
    m_image = nullptr;
  } else {
    strova::io::IReadFile* file =
        strova::io::createMemoryReadFile(m_native_data->data(), m_native_data->size(), name, false);
    if (file) {
      m_texture = manager->getTexture(file, name, false);
      file->drop();
    }
    // The read file was built over these bytes, so they go after it has been dropped.
    delete m_native_data;
    m_native_data = nullptr;
  }
  if (m_texture) {
    m_registered = true;
    // Filters chosen before the texture existed were only remembered; they reach it here.
    apply_filters();
  }
  manager->setCreationFlags(flags);
  if (mipmaps) m_driver->setOption(IVideoDriver::EVDO_MIPMAPS, true);
}

void bitmap_info_ogl::apply_filters() {
  if (!m_texture) return;
  // The texture refuses a mipmap minification filter when it has no mipmap levels.
  m_texture->setMinFilter(s_filter_map[m_min_filter]);
  m_texture->setMagFilter(s_filter_map[m_mag_filter]);
}

// Builds the texture if needed, so the first lock may be costly. Null means there is nothing to
// write to.
unsigned char* bitmap_info_ogl::lock() {
  layout();
  if (!m_texture) return nullptr;
  return static_cast<unsigned char*>(m_texture->lock(false));
}

void bitmap_info_ogl::unlock() {
  if (m_texture) m_texture->unlock();
}

// Drops the old texture and any pixels not yet laid out, but keeps m_width and m_height. A 64 × 64
// bitmap given a 256 × 256 texture keeps 64 there, while get_internal_width() answers 256.
void bitmap_info_ogl::set_texture(ITexture* texture) {
  release();
  m_texture = texture;
}

void bitmap_info_ogl::set_min_filter(filter_mode mode) {
  // A value outside the enum is ignored, which also keeps the index into s_filter_map in range.
  if (mode < NEAREST || mode > LINEAR_MIPMAP_LINEAR) return;
  m_min_filter = mode;
  if (m_texture) m_texture->setMinFilter(s_filter_map[mode]);
}

void bitmap_info_ogl::set_mag_filter(filter_mode mode) {
  if (mode < NEAREST || mode > LINEAR_MIPMAP_LINEAR) return;
  m_mag_filter = mode;
  if (m_texture) m_texture->setMagFilter(s_filter_map[mode]);
}

// Answers from the most finished form available: the texture, then the image, then the stored
// size.
int bitmap_info_ogl::get_internal_width() const {
  if (m_texture) return static_cast<int>(m_texture->getWidth());
  if (m_image) return m_image->getDimension().Width;
  return m_width;
}

int bitmap_info_ogl::get_internal_height() const {
  if (m_texture) return static_cast<int>(m_texture->getHeight());
  if (m_image) return m_image->getDimension().Height;
  return m_height;
}

// Can be called repeatedly, as each pointer is cleared once its object is given up. The size and
// the filter choices survive.
void bitmap_info_ogl::release() {
  if (m_texture) {
    if (m_registered) {
      CTextureManager* manager = m_driver ? m_driver->getTextureManager() : nullptr;
      // The manager takes a texture out only when its registry holds the last reference:
      // this bitmap's goes first.
      if (manager) manager->removeTexture(m_texture);
      m_registered = false;
    }
    m_texture = nullptr;
  }
  m_image = nullptr;
  delete m_native_data;
  m_native_data = nullptr;
}

}  // namespace swfcore
