// An image the drawing back end can draw: an abstract, counted wrapper around a texture.
// Every operation has a harmless default, so a placeholder needs to override nothing.
#pragma once

#include "base/ref_counted.h"

namespace strova {
namespace video {
class ITexture;
}
}  // namespace strova

namespace swfcore {

class bitmap_info : public ref_counted {
 public:
  // The engine's texture filter types, in the same order.
  enum filter_mode {
    NEAREST = 0,
    LINEAR = 1,
    NEAREST_MIPMAP_NEAREST = 2,
    LINEAR_MIPMAP_NEAREST = 3,
    NEAREST_MIPMAP_LINEAR = 4,
    LINEAR_MIPMAP_LINEAR = 5,
  };

  ~bitmap_info() override {}

  // Makes the texture from the pending image data (first use).
  virtual void layout() {}
  // Drops the texture and any pending data.
  virtual void unlayout() {}
  virtual void activate() {}
  // The texture will be written through lock.
  virtual void set_writable() {}
  virtual unsigned char* lock() { return nullptr; }
  virtual void unlock() {}
  virtual void set_texture(strova::video::ITexture*) {}
  virtual int get_width() const { return 0; }
  virtual int get_height() const { return 0; }
  virtual void set_min_filter(filter_mode) {}
  virtual void set_mag_filter(filter_mode) {}
  virtual bool is_layout() const { return false; }
  virtual int get_internal_width() const { return get_width(); }
  virtual int get_internal_height() const { return get_height(); }
  // Overrides the reported image size.
  virtual void set_dimension(int, int) {}
};

}  // namespace swfcore
