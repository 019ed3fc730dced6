/*
 * Reads a fill from a tag, hands it to the render handler when something is drawn, and blends two
 * fills for a morph. The type read first decides which other fields are filled and which handler
 * call apply makes. Gradients are drawn as clamped bitmaps, so both they and bitmap fills need a
 * matrix from geometry to pixels, which read prepares by inverting the file's matrix. The gradient
 * bitmap is a cache that set_lerp clears and apply refills.
 */
#include "swfcore/shape/fill_style.h"

#include "base/bx_assert.h"
#include "swfcore/movie/movie_definition.h"
#include "swfcore/render.h"
#include "swfcore/render_handler.h"
#include "swfcore/stream.h"

namespace swfcore {

void gradient_record::read(stream* in, int tag_type) {
  m_ratio = in->read_u8();
  m_color.read(in, tag_type);
}

fill_style::fill_style() : m_type(SOLID) {}

fill_style::~fill_style() {}

namespace {

// The count of a gradient is the low 4 bits of its byte; the spread and interpolation
// modes above them are not used.
int read_gradient_count(stream* in) { return in->read_u8() & 0x0f; }

}  // namespace

// The inverse takes geometry back to the gradient's square, -16384 to 16384, and m takes that to
// bitmap pixels: a linear x of -16384 gives 0 and 16384 gives 256, while a radial one gives 0 and
// 64.
matrix fill_style::gradient_matrix_of(int type, const matrix& file_matrix) {
  matrix m;
  if (type == LINEAR_GRADIENT) {
    m.m_[0][0] = 1.0f / 128.0f;
    m.m_[1][1] = 1.0f / 128.0f;
    m.m_[0][2] = 128.0f;
  } else {
    m.m_[0][0] = 1.0f / 512.0f;
    m.m_[1][1] = 1.0f / 512.0f;
    m.m_[0][2] = 32.0f;
    m.m_[1][2] = 32.0f;
  }
  matrix inverse;
  inverse.set_inverse(file_matrix);
  m.concatenate(inverse);
  return m;
}

void fill_style::read(stream* in, int tag_type, movie_definition_sub* m) {
  m_type = in->read_u8();
  switch (m_type) {
    case SOLID:
      if (tag_type <= 22)
        m_color.read_rgb(in);
      else
        m_color.read_rgba(in);
      return;
    case LINEAR_GRADIENT:
    case RADIAL_GRADIENT: {
      matrix file_matrix;
      file_matrix.read(in);
      m_gradient_matrix = gradient_matrix_of(m_type, file_matrix);
      m_gradients.resize(read_gradient_count(in));
      for (int i = 0; i < m_gradients.size(); ++i) m_gradients[i].read(in, tag_type);
      if (m_gradients.size() >= 1) m_color = m_gradients[0].m_color;
      // The bitmap is built now only when there is a movie and its setting is 0; otherwise an
      // empty one is requested.
      if (m && m->get_create_bitmaps() == 0)
        m_gradient_bitmap_info = create_gradient_bitmap();
      else
        m_gradient_bitmap_info = render::create_bitmap_info_empty();
      if (m && m_gradient_bitmap_info.get_ptr()) m->add_bitmap_info(m_gradient_bitmap_info.get_ptr());
      return;
    }
    // The data is read only to keep the stream in step: 3 records take 15 bytes. Nothing but the
    // type is kept, and apply makes no handler call for it.
    case FOCAL_RADIAL_GRADIENT: {
      matrix dropped;
      dropped.read(in);
      const int count = read_gradient_count(in);
      for (int i = 0; i < count; ++i) {
        in->read_u8();
        rgba colour;
        colour.read_rgba(in);
      }
      in->read_s16();  // focal point, 8.8 fixed
      return;
    }
    case REPEATING_BITMAP:
    case CLIPPED_BITMAP:
    case NON_SMOOTHED_REPEATING_BITMAP:
    case NON_SMOOTHED_CLIPPED_BITMAP: {
      const int id = in->read_u16();
      m_bitmap_character = m ? m->get_bitmap_character(id) : nullptr;
      matrix file_matrix;
      file_matrix.read(in);
      // The file's matrix maps bitmap to geometry, and the handler wants the opposite direction.
      m_bitmap_matrix.set_inverse(file_matrix);
      return;
    }
    default:
      // An unknown kind: the rest of the tag is read on from here.
      BX_ASSERT(0);
      return;
  }
}

void fill_style::apply(int fill_side, float) const {
  render_handler* handler = s_render_handler;
  if (!handler) return;
  switch (m_type) {
    case SOLID:
      handler->fill_style_color(fill_side, m_color);
      return;
    case LINEAR_GRADIENT:
    case RADIAL_GRADIENT:
      if (!m_gradient_bitmap_info.get_ptr()) m_gradient_bitmap_info = create_gradient_bitmap();
      if (!m_gradient_bitmap_info.get_ptr()) return;
      handler->fill_style_bitmap(fill_side, m_gradient_bitmap_info.get_ptr(), m_gradient_matrix,
                                 render_handler::WRAP_CLAMP);
      return;
    case FOCAL_RADIAL_GRADIENT:
      return;
    default: {
      bitmap_info* bitmap = m_bitmap_character.get_ptr() ? m_bitmap_character->get_bitmap_info() : nullptr;
      if (!bitmap) return;
      // Only the non-smoothed repeating kind tiles; the three others are clamped.
      const render_handler::bitmap_wrap_mode wrap =
          m_type == NON_SMOOTHED_REPEATING_BITMAP ? render_handler::WRAP_REPEAT : render_handler::WRAP_CLAMP;
      handler->fill_style_bitmap(fill_side, bitmap, m_bitmap_matrix, wrap);
      return;
    }
  }
}

namespace {

// a + t·(b - a) + 0.5 truncated into 8 bits; values outside an int (t far outside 0..1)
// store 0.
uint8_t lerp_byte(uint8_t a, uint8_t b, float t) {
  // From 10 to 20 at 0.25 this is 12.5 + 0.5, stored as 13.
  const float v = a + t * (static_cast<float>(b) - a) + 0.5f;
  // The negated range catches NaN too; converting such a value to int would be undefined.
  if (!(v > -2147483648.0f && v < 2147483647.0f)) return 0;
  return static_cast<uint8_t>(static_cast<int>(v));
}

}  // namespace

// The type and the bitmap character come from a; colours, ratios and matrices are blended.
// m_gradients must have its size beforehand, as nothing here resizes it.
void fill_style::set_lerp(const fill_style& a, const fill_style& b, float t) {
  BX_ASSERT(t >= 0 && t <= 1);
  m_type = a.m_type;
  BX_ASSERT(m_type == b.m_type);
  m_color.set_lerp(a.m_color, b.m_color, t);
  m_gradient_matrix.set_lerp(a.m_gradient_matrix, b.m_gradient_matrix, t);
  BX_ASSERT(m_gradients.size() == a.m_gradients.size());
  BX_ASSERT(m_gradients.size() == b.m_gradients.size());
  // The style's own count is used; past a's or b's end the array answers a default record.
  const int count = m_gradients.size();
  for (int i = 0; i < count; ++i) {
    m_gradients[i].m_ratio = lerp_byte(a.m_gradients[i].m_ratio, b.m_gradients[i].m_ratio, t);
    m_gradients[i].m_color.set_lerp(a.m_gradients[i].m_color, b.m_gradients[i].m_color, t);
  }
  // The old bitmap was made from the previous colours; null makes the next apply build one from
  // the new records.
  m_gradient_bitmap_info = nullptr;
  m_bitmap_character = a.m_bitmap_character;
  BX_ASSERT(m_bitmap_character.get_ptr() == b.m_bitmap_character.get_ptr());
  m_bitmap_matrix.set_lerp(a.m_bitmap_matrix, b.m_bitmap_matrix, t);
}

}  // namespace swfcore
