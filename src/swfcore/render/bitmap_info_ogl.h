// The engine render handler's image: an engine texture, or the data to make one (an engine
// image in CPU memory or an image file in memory). The texture is made on first use by
// layout, on the render thread, so a bitmap built on a loading thread touches no GPU state:
// its constructors only build CPU images through the texture manager's createImage.
//
//   smart_ptr<bitmap_info> b = new bitmap_info_ogl(driver, rgba_image);   // any thread
//   b->layout();                                                          // render thread
//   ... draw with b's texture ...
//
// Textures a bitmap makes are registered in the texture manager under a name unique to the
// bitmap ("bitmap_info_ogl_0x" and its address) and leave the manager again when the
// bitmap lets go of them. Sizes are kept as they are, never rounded to a power of two.
#pragma once

#include <boost/intrusive_ptr.hpp>
#include <cstdint>

#include "swfcore/bitmap_info.h"
#include "video/IRenderTarget.h"
#include "video/ITexture.h"
#include "video/driver/IVideoDriver.h"
#include "video/image/CImage.h"

namespace swfcore {

class image_base;
class image_rgb;
class image_rgba;
class membuf;

class bitmap_info_ogl : public bitmap_info {
 public:
  // The engine's filter for each filter mode, in order.
  static const strova::video::E_TEXTURE_FILTER_TYPE s_filter_map[6];

  // Size 0 x 0, no data.
  explicit bitmap_info_ogl(strova::video::IVideoDriver* driver);
  // An A8 image of the size; with bytes, width x height of them are copied into it.
  bitmap_info_ogl(strova::video::IVideoDriver* driver, int width, int height, const uint8_t* bytes);
  // An A8R8G8B8 image: each pixel 255, red, green, blue.
  bitmap_info_ogl(strova::video::IVideoDriver* driver, image_rgb* image);
  // An A8R8G8B8 image: each pixel alpha, red, green, blue.
  bitmap_info_ogl(strova::video::IVideoDriver* driver, image_rgba* image);
  // Shares a texture made elsewhere (never removed from the texture manager by this bitmap).
  bitmap_info_ogl(strova::video::IVideoDriver* driver, strova::video::ITexture* texture);
  // An image file in memory, decoded by the engine at layout; owns the buffer.
  bitmap_info_ogl(strova::video::IVideoDriver* driver, int width, int height, membuf* native_data);
  // A render target: an R8G8B8A8 texture "swfcore_target" of its own with depth and stencil.
  static bitmap_info_ogl* create_target(strova::video::IVideoDriver* driver, int width, int height);
  // A target drawing into texture with depth and stencil attachments (colour only when the
  // driver has no off-screen attachments).
  static boost::intrusive_ptr<strova::video::IRenderTarget> create_render_target(
      strova::video::IVideoDriver* driver, const boost::intrusive_ptr<strova::video::ITexture>& texture);
  ~bitmap_info_ogl() override;

  void layout() override;
  void unlayout() override { release(); }
  void activate() override {}
  void set_writable() override { m_writable = true; }
  unsigned char* lock() override;
  void unlock() override;
  void set_texture(strova::video::ITexture* texture) override;
  int get_width() const override { return m_width; }
  int get_height() const override { return m_height; }
  void set_min_filter(filter_mode mode) override;
  void set_mag_filter(filter_mode mode) override;
  bool is_layout() const override { return m_texture != nullptr; }
  int get_internal_width() const override;
  int get_internal_height() const override;
  void set_dimension(int width, int height) override {
    m_width = width;
    m_height = height;
  }
  // Drops the texture (taking a registered one out of the texture manager) and any
  // pending data; a render target stays until destruction.
  void release();

  // The name layout registers the texture under.
  void texture_name(char* out, int size) const;

  bool m_writable;
  bool m_registered;
  boost::intrusive_ptr<strova::video::ITexture> m_texture;
  boost::intrusive_ptr<strova::video::IRenderTarget> m_render_target;
  boost::intrusive_ptr<strova::video::CImage> m_image;
  const membuf* m_native_data;
  int32_t m_width;
  int32_t m_height;
  strova::video::IVideoDriver* m_driver;
  filter_mode m_min_filter;
  filter_mode m_mag_filter;

 private:
  void apply_filters();
  void make_image(strova::video::E_PIXEL_FORMAT format, int width, int height);
  // The player's image as alpha, red, green, blue (three channels: opaque).
  void take_argb(image_base* image, int channels);
};

}  // namespace swfcore
