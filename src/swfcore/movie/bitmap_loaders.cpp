#include "swfcore/movie/bitmap_loaders.h"

#include <zlib.h>

#include <cstdint>
#include <cstring>

#include "base/bx_alloc.h"
#include "base/bx_file.h"
#include "base/bx_log.h"
#include "base/image.h"
#include "base/membuf.h"
#include "swfcore/movie/bitmap_character.h"
#include "swfcore/movie/movie_definition.h"
#include "swfcore/render.h"
#include "swfcore/stream.h"

namespace swfcore {

namespace {

// The most a deflate stream can expand: about 1032 output bytes per input byte, plus the
// zlib head and trailer. A decoded size beyond this cannot come from the tag's bytes.
const long long k_max_inflate_ratio = 1032;
const long long k_inflate_slack = 64;

// The largest bitmap the Flash player shows: 8191 pixels a side and 16,777,215 pixels in all.
// The tag's own length cannot bound the image: a declared length is not bytes present (a movie
// cut short, or a compressed one, announces more than it holds), so without this limit a
// few bytes could ask for an image of gigabytes.
const int k_max_bitmap_side = 8191;
const long long k_max_bitmap_pixels = 16777215;

// The largest image file a native image tag may carry: the largest movie bitmap as 32-bit
// pixels with every mipmap level takes about 85 MiB, so no real image file is larger.
const long long k_max_native_bytes = 96LL << 20;

// Bytes of a native image, and the pixel data of a large lossless one, are taken as they
// arrive, in steps that double from this one, so a tag that declares more than it carries
// never allocates the declared size.
const int k_first_step = 64 << 10;

int next_capacity(int have, int size) {
  long long next = have < k_first_step ? k_first_step : 2LL * have;
  return next > size ? size : static_cast<int>(next);
}

// Held while it is handed over, so that a definition refusing it (a sprite) frees it.
void add_bitmap(stream*, movie_definition_sub* m, int id, bitmap_info* bi) {
  smart_ptr<bitmap_character_def> bitmap(new (swf::MEMHINT_DEFAULT) bitmap_character(m->get_player(), bi));
  m->add_bitmap_character(id, bitmap.get_ptr());
}

void add_empty_jpeg(stream* in, movie_definition_sub* m, int id, const char* message) {
  if (m->get_create_bitmaps() == 0) log_error("%s", message);
  add_bitmap(in, m, id, render::create_bitmap_info_empty());
}

bitmap_info* empty_of_size(int width, int height) {
  bitmap_info* bi = render::create_bitmap_info_empty();
  bi->set_dimension(width, height);
  return bi;
}

// Bytes the decoded data of a lossless tag takes, or -1 for an unknown format (no data).
long long lossless_bytes(int format, bool alpha, int table_entries, int width, int height) {
  long long w = width, h = height;
  switch (format) {
    case 3: return table_entries * (alpha ? 4LL : 3LL) + h * ((w + 3) & ~3LL);
    case 4: return h * ((2 * w + 3) & ~3LL);
    case 5: return w * h * 4;
    default: return -1;
  }
}

void decode_mapped(const uint8_t* data, int entries, bool alpha, image_base* image) {
  const int entry = alpha ? 4 : 3;
  const uint8_t* indices = data + entries * entry;
  const int pitch = (image->m_width + 3) & ~3;
  for (int y = 0; y < image->m_height; ++y) {
    uint8_t* out = scanline(image, y);
    const uint8_t* row = indices + static_cast<long long>(y) * pitch;
    for (int x = 0; x < image->m_width; ++x) {
      const int index = row[x];
      // An index past the table is transparent black (black in RGB).
      if (index < entries) {
        std::memcpy(out, data + index * entry, entry);
      } else {
        std::memset(out, 0, entry);
      }
      out += entry;
    }
  }
}

void decode_16(const uint8_t* data, bool alpha, image_base* image) {
  const int pitch = (2 * image->m_width + 3) & ~3;
  for (int y = 0; y < image->m_height; ++y) {
    uint8_t* out = scanline(image, y);
    const uint8_t* row = data + static_cast<long long>(y) * pitch;
    for (int x = 0; x < image->m_width; ++x) {
      const unsigned v = row[2 * x] | (row[2 * x + 1] << 8);
      *out++ = static_cast<uint8_t>((v >> 8) & 0xF8);
      *out++ = static_cast<uint8_t>(((v >> 5) & 0x3F) << 2);
      *out++ = static_cast<uint8_t>((v & 0x1F) << 3);
      if (alpha) *out++ = 255;
    }
  }
}

// (ignored, R, G, B) into an RGB image.
void decode_32_rgb(const uint8_t* data, image_base* image) {
  for (int y = 0; y < image->m_height; ++y) {
    uint8_t* out = scanline(image, y);
    const uint8_t* in = data + static_cast<long long>(y) * image->m_width * 4;
    for (int x = 0; x < image->m_width; ++x, in += 4) {
      *out++ = in[1];
      *out++ = in[2];
      *out++ = in[3];
    }
  }
}

// Premultiplied (A, R, G, B), in place, to straight (R, G, B, A).
void unpremultiply_argb(image_base* image) {
  for (int y = 0; y < image->m_height; ++y) {
    uint8_t* p = scanline(image, y);
    for (int x = 0; x < image->m_width; ++x, p += 4) {
      const unsigned a = p[0];
      if (a == 0) {
        p[0] = p[1] = p[2] = p[3] = 0;
        continue;
      }
      p[0] = static_cast<uint8_t>(p[1] * 255u / a);
      p[1] = static_cast<uint8_t>(p[2] * 255u / a);
      p[2] = static_cast<uint8_t>(p[3] * 255u / a);
      p[3] = static_cast<uint8_t>(a);
    }
  }
}

// Inflated pixel data of the format into image.
void decode_pixels(const uint8_t* data, int format, int entries, bool alpha, image_base* image) {
  if (format == 3) decode_mapped(data, entries, alpha, image);
  if (format == 4) decode_16(data, alpha, image);
  if (format == 5 && !alpha) decode_32_rgb(data, image);
  if (format == 5 && alpha) {
    std::memcpy(image->m_data, data, static_cast<size_t>(image->m_width) * image->m_height * 4);
    unpremultiply_argb(image);
  }
}

// Decodes the zlib data at the stream's position into image (already cleared).
void decode_lossless(stream* in, int format, int entries, bool alpha, int bytes, image_base* image) {
  bx_file* file = in->get_input();
  if (format == 5 && alpha) {
    // Rows of an RGBA image are packed, so the pixels inflate straight into it.
    inflate_wrapper(file, image->m_data, bytes);
    unpremultiply_argb(image);
    return;
  }
  uint8_t* buffer = static_cast<uint8_t*>(malloc_internal(static_cast<size_t>(bytes), swf::MEMHINT_DEFAULT));
  if (!buffer) {
    log_error("define_bits_lossless_2_loader: no memory for %d bytes of pixel data\n", bytes);
    return;
  }
  std::memset(buffer, 0, static_cast<size_t>(bytes));
  inflate_wrapper(file, buffer, bytes);
  decode_pixels(buffer, format, entries, alpha, image);
  free_internal(buffer, static_cast<size_t>(bytes));
}

// Feeds the file to the inflater one byte at a time until the stream ends, the input is
// spent or inflate fails. With grow set, the output is that buffer, which grows towards size
// bytes as the inflater fills it; otherwise z already points at the whole destination.
bool run_inflate(bx_file* source, z_stream* z, membuf* grow, int size) {
  int result = inflateInit(z);
  if (result != Z_OK) {
    log_error("error: inflate_wrapper() inflateInit() returned %d\n", result);
    return false;
  }
  bool ended = false;
  for (;;) {
    if (grow && z->avail_out == 0 && static_cast<int>(z->total_out) < size) {
      const int have = static_cast<int>(z->total_out);
      if (!grow->resize(next_capacity(have, size))) break;
      z->next_out = static_cast<Bytef*>(grow->data()) + have;
      z->avail_out = static_cast<uInt>(grow->size() - have);
    }
    unsigned char byte = 0;
    if (!source || source->read_bytes(&byte, 1) != 1) break;  // the input is spent
    z->next_in = &byte;
    z->avail_in = 1;
    result = inflate(z, Z_SYNC_FLUSH);
    if (result == Z_STREAM_END) {
      ended = true;
      break;
    }
    if (result != Z_OK) {
      // A damaged stream or one longer than the destination: reading stops here.
      log_error("error: inflate_wrapper() inflate() returned %d\n", result);
      break;
    }
  }
  if (grow) grow->resize(static_cast<int>(z->total_out));
  result = inflateEnd(z);
  if (result != Z_OK) log_error("error: inflate_wrapper() inflateEnd() return %d\n", result);
  return ended;
}

// Reads count bytes from the file into the buffer as they arrive; false when fewer are there.
bool read_growing(bx_file* source, membuf* out, int count) {
  int have = 0;
  while (have < count) {
    const int step = next_capacity(have, count);
    if (!out->resize(step)) return false;
    const int got = source ? source->read_bytes(static_cast<unsigned char*>(out->data()) + have, step - have) : 0;
    have += got > 0 ? got : 0;
    if (have < step) {
      out->resize(have);
      return false;
    }
  }
  return true;
}

// Inflates the file's zlib data into out, which grows towards count bytes as they arrive;
// false when fewer came.
bool inflate_growing(bx_file* source, membuf* out, int count) {
  z_stream z;
  std::memset(&z, 0, sizeof(z));
  run_inflate(source, &z, out, count);
  return out->size() == count;
}

// The decoded image of a lossless tag, or null when its data falls short of a large image.
// The tag's length is only a claim, so a large image is allocated once its data has arrived:
// the data is taken as it comes, in steps that double (a small one inflates straight into the
// image or its decode buffer).
image_base* decode_image(stream* in, int id, int format, int entries, bool alpha, int width, int height, int bytes) {
  membuf arrived;
  if (bytes > k_first_step && !inflate_growing(in->get_input(), &arrived, bytes)) {
    log_error("define_bits_lossless_2_loader: bitmap %d holds %d of its %d bytes of pixel data\n", id, arrived.size(),
              bytes);
    return nullptr;
  }
  image_base* image = alpha ? static_cast<image_base*>(create_rgba(width, height))
                            : static_cast<image_base*>(create_rgb(width, height));
  if (!image->m_data) return image;
  // Pixels that a short or damaged stream leaves unwritten stay black.
  std::memset(image->m_data, 0, static_cast<size_t>(image->m_pitch) * image->m_height);
  if (arrived.size() > 0) {
    decode_pixels(static_cast<const uint8_t*>(arrived.data()), format, entries, alpha, image);
  } else if (bytes > 0) {
    decode_lossless(in, format, entries, alpha, bytes, image);
  }
  return image;
}

}  // namespace

bool inflate_wrapper(bx_file* source, void* destination, int size) {
  z_stream z;
  std::memset(&z, 0, sizeof(z));
  z.next_out = static_cast<Bytef*>(destination);
  z.avail_out = size > 0 ? static_cast<uInt>(size) : 0;
  return run_inflate(source, &z, nullptr, size);
}

void define_bits_jpeg_loader(stream* in, int, movie_definition_sub* m) {
  const int id = in->read_u16();
  add_empty_jpeg(in, m, id, "swfcore is not linked to jpeglib -- can't load jpeg image data!\n");
}

void jpeg_tables_loader(stream*, int, movie_definition_sub*) {}

void define_bits_jpeg2_loader(stream* in, int, movie_definition_sub* m) {
  const int id = in->read_u16();
  add_empty_jpeg(in, m, id, "swfcore is not linked to jpeglib -- can't load jpeg image data!\n");
}

void define_bits_jpeg3_loader(stream* in, int, movie_definition_sub* m) {
  const int id = in->read_u16();
  in->read_u32();  // offset of the alpha data, unused without a decoder
  add_empty_jpeg(in, m, id, "swfcore is not linked to jpeglib/zlib -- can't load jpeg/zipped image data!\n");
}

void define_bits_lossless_2_loader(stream* in, int tag_type, movie_definition_sub* m) {
  const int id = in->read_u16();
  const int format = in->read_u8();
  const int width = in->read_u16();
  const int height = in->read_u16();
  if (m->get_create_bitmaps() != 0) {
    add_bitmap(in, m, id, render::create_bitmap_info_empty());
    return;
  }
  if (in->get_position() >= in->get_tag_end_position()) {
    add_bitmap(in, m, id, empty_of_size(width, height));
    return;
  }
  if (width > k_max_bitmap_side || height > k_max_bitmap_side ||
      static_cast<long long>(width) * height > k_max_bitmap_pixels) {
    log_error("define_bits_lossless_2_loader: bitmap %d (%dx%d) is larger than a movie bitmap can be\n", id, width,
              height);
    add_bitmap(in, m, id, empty_of_size(width, height));
    return;
  }
  const bool alpha = tag_type == 36;
  const int entries = format == 3 ? in->read_u8() + 1 : 0;
  const long long bytes = lossless_bytes(format, alpha, entries, width, height);
  if (bytes < 0) {
    // No pixels can be read from an unknown format, so none are allocated for it.
    log_error("define_bits_lossless_2_loader: bitmap %d (%dx%d) has format %d, which holds no pixels\n", id, width,
              height, format);
    add_bitmap(in, m, id, empty_of_size(width, height));
    return;
  }
  const long long left = static_cast<long long>(in->get_tag_end_position()) - in->get_position();
  // Data that the tag's bytes cannot inflate to is refused before anything is allocated.
  if (bytes > (left > 0 ? left : 0) * k_max_inflate_ratio + k_inflate_slack) {
    log_error("define_bits_lossless_2_loader: bitmap %d (%dx%d, format %d) does not fit its tag\n", id, width,
              height, format);
    add_bitmap(in, m, id, empty_of_size(width, height));
    return;
  }
  image_base* image = decode_image(in, id, format, entries, alpha, width, height, static_cast<int>(bytes));
  if (!image) {
    add_bitmap(in, m, id, empty_of_size(width, height));
    return;
  }
  bitmap_info* bi = alpha ? render::create_bitmap_info_rgba(static_cast<image_rgba*>(image))
                          : render::create_bitmap_info_rgb(static_cast<image_rgb*>(image));
  delete image;
  add_bitmap(in, m, id, bi);
}

void define_native_image_loader(stream* in, int, movie_definition_sub* m) {
  const int id = in->read_u16();
  const int width = in->read_u16();
  const int height = in->read_u16();
  const bool compressed = in->read_u8() != 0;
  const long long size = in->read_u32();
  const long long left = static_cast<long long>(in->get_tag_end_position()) - in->get_position();
  const long long most = compressed ? (left > 0 ? left : 0) * k_max_inflate_ratio + k_inflate_slack : left;
  if (size > most || size > k_max_native_bytes) {
    log_error("define_native_image_loader: image %d of %lld bytes does not fit its tag\n", id, size);
    add_bitmap(in, m, id, empty_of_size(width, height));
    return;
  }
  membuf* data = new (swf::MEMHINT_DEFAULT) membuf();
  const int bytes = static_cast<int>(size);
  bool whole = false;
  if (compressed) {
    whole = inflate_growing(in->get_input(), data, bytes);
  } else {
    whole = read_growing(in->get_input(), data, bytes);
  }
  if (!whole) {
    // An image file cut short cannot be decoded: the bitmap is empty, of the declared size.
    log_error("define_native_image_loader: image %d holds %d of its %d bytes\n", id, data->size(), bytes);
    delete data;
    add_bitmap(in, m, id, empty_of_size(width, height));
    return;
  }
  add_bitmap(in, m, id, render::create_bitmap_info_native(width, height, data));
}

}  // namespace swfcore
