#include "swfcore/effect.h"

#include "swfcore/stream.h"

namespace swfcore {

const effect effect::identity;

namespace {

filter_color read_color(stream* in) {
  filter_color c;
  c.m_r = in->read_u8();
  c.m_g = in->read_u8();
  c.m_b = in->read_u8();
  c.m_a = in->read_u8();
  return c;
}

// Byte 1 and byte 2 of a drop shadow or glow: the low strength byte, then the flags and
// strength packed in one byte.
void read_strength(stream* in, filter* f) {
  f->m_strength_low = static_cast<float>(in->read_s8());
  const uint8_t packed = in->read_u8();
  f->m_inner = (packed & 0x80) != 0;
  f->m_knockout = (packed & 0x40) != 0;
  f->m_composite = (packed & 0x20) != 0;
  f->m_strength = packed & 0x1F;
}

// Reads past a body; a body running over the open tag's end stops there.
void skip(stream* in, int bytes) {
  int target = in->get_position() + bytes;
  if (in->get_open_tag_count() > 0 && target > in->get_tag_end_position()) target = in->get_tag_end_position();
  in->set_position(target);
}

// Gradient glow and gradient bevel: colours and ratios, four FIXED, strength, flags.
void skip_gradient_filter(stream* in) {
  const int colors = in->read_u8();
  skip(in, colors * 5 + 16 + 2 + 1);
}

void skip_convolution_filter(stream* in) {
  const int columns = in->read_u8();
  const int rows = in->read_u8();
  skip(in, 4 + 4 + columns * rows * 4 + 4 + 1);
}

}  // namespace

void read_filter_list(stream* in, effect* fx) {
  const int count = in->read_u8();
  fx->m_filters.reserve(count);
  for (int i = 0; i < count; ++i) {
    filter f;
    f.m_id = in->read_u8();
    switch (f.m_id) {
      case filter::DROP_SHADOW:
        f.m_color = read_color(in);
        f.m_blur_x = in->read_fixed();
        f.m_blur_y = in->read_fixed();
        f.m_angle = in->read_fixed();
        f.m_distance = in->read_fixed();
        read_strength(in, &f);
        f.m_flags = in->read_u8();
        fx->m_filters.push_back(f);
        break;
      case filter::BLUR:
        f.m_blur_x = in->read_fixed();
        f.m_blur_y = in->read_fixed();
        f.m_passes = in->read_u8() >> 3;
        fx->m_filters.push_back(f);
        break;
      case filter::GLOW:
        f.m_color = read_color(in);
        f.m_blur_x = in->read_fixed();
        f.m_blur_y = in->read_fixed();
        read_strength(in, &f);
        in->read_u8();
        f.m_passes = 1;
        fx->m_filters.push_back(f);
        break;
      case 3:  // bevel: two colours, four FIXED, three bytes
        skip(in, 8 + 16 + 3);
        break;
      case 4:
      case 7:
        skip_gradient_filter(in);
        break;
      case 5:
        skip_convolution_filter(in);
        break;
      case 6:  // colour matrix: twenty floats
        skip(in, 80);
        break;
      default:
        break;
    }
  }
}

}  // namespace swfcore
