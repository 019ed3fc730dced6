/*
 * Does the arithmetic of 2 × 3 affine transforms: reading them from a movie stream, composing,
 * inverting and blending them, and mapping points and rectangles. Matrix entries that are computed
 * pass through infinite_to_fzero, so one bad value does not spread through later products; mapped
 * points are not filtered. Rectangle and inverse mapping both build on the point transform.
 */
#include "swfcore/matrix.h"

#include <cmath>

#include "base/bx_assert.h"
#include "base/bx_log.h"
#include "swfcore/finite_guard.h"
#include "swfcore/point.h"
#include "swfcore/rect.h"
#include "swfcore/stream.h"

namespace swfcore {

// The constexpr constructor has this ready before any dynamic initialiser runs. It is shared and
// not const, so a write would reach every user.
matrix matrix::identity;

void matrix::set_identity() {
  m_[0][0] = 1;
  m_[0][1] = 0;
  m_[0][2] = 0;
  m_[1][0] = 0;
  m_[1][1] = 1;
  m_[1][2] = 0;
}

void matrix::read(stream* in) {
  in->align();
  // Scale, skew or translation absent from the record keep these values.
  set_identity();
  if (in->read_uint(1)) {
    int bits = static_cast<int>(in->read_uint(5));
    // Scale and skew are signed 16.16 fixed point: a raw 98304 becomes 1.5.
    m_[0][0] = infinite_to_fzero(static_cast<float>(in->read_sint(bits) / 65536.0));
    m_[1][1] = infinite_to_fzero(static_cast<float>(in->read_sint(bits) / 65536.0));
  }
  if (in->read_uint(1)) {
    int bits = static_cast<int>(in->read_uint(5));
    // The stream holds m10 before m01, so the order of these two reads matters.
    m_[1][0] = infinite_to_fzero(static_cast<float>(in->read_sint(bits) / 65536.0));
    m_[0][1] = infinite_to_fzero(static_cast<float>(in->read_sint(bits) / 65536.0));
  }
  int bits = static_cast<int>(in->read_uint(5));
  if (bits > 0) {
    m_[0][2] = infinite_to_fzero(static_cast<float>(in->read_sint(bits)));
    m_[1][2] = infinite_to_fzero(static_cast<float>(in->read_sint(bits)));
  }
}

void matrix::transform(point* result, const point& p) const {
  BX_ASSERT(result);
  BX_ASSERT(result != &p);
  if (!result) return;
  // The copy matters when result is p: m_x is overwritten before m_y is computed.
  point in = p;
  result->m_x = m_[0][0] * in.m_x + m_[0][1] * in.m_y + m_[0][2];
  result->m_y = m_[1][0] * in.m_x + m_[1][1] * in.m_y + m_[1][2];
}

void matrix::transform_by_inverse(point* result, const point& p) const {
  matrix inverse;
  inverse.set_inverse(*this);
  inverse.transform(result, p);
}

void matrix::transform(rect* bound) const {
  BX_ASSERT(bound);
  if (!bound) return;
  const point corners[4] = {point(bound->m_x_min, bound->m_y_min), point(bound->m_x_max, bound->m_y_min),
                            point(bound->m_x_max, bound->m_y_max), point(bound->m_x_min, bound->m_y_max)};
  // Under rotation any corner can become an extreme, so all four are mapped. Seeding the box from
  // the first keeps the origin out of it. The quarter turn (x, y) → (-y, x) takes 0..10 by 0..20
  // to -20..0 by 0..10.
  point p;
  transform(&p, corners[0]);
  rect box(p.m_x, p.m_x, p.m_y, p.m_y);
  for (int i = 1; i < 4; ++i) {
    transform(&p, corners[i]);
    if (p.m_x < box.m_x_min) box.m_x_min = p.m_x;
    if (p.m_x > box.m_x_max) box.m_x_max = p.m_x;
    if (p.m_y < box.m_y_min) box.m_y_min = p.m_y;
    if (p.m_y > box.m_y_max) box.m_y_max = p.m_y;
  }
  *bound = box;
}

void matrix::concatenate(const matrix& k) {
  // Every product needs the old entries, also when k is this matrix, so results gather in a
  // temporary.
  matrix t;
  t.m_[0][0] = infinite_to_fzero(m_[0][0] * k.m_[0][0] + m_[0][1] * k.m_[1][0]);
  t.m_[1][0] = infinite_to_fzero(m_[1][0] * k.m_[0][0] + m_[1][1] * k.m_[1][0]);
  t.m_[0][1] = infinite_to_fzero(m_[0][0] * k.m_[0][1] + m_[0][1] * k.m_[1][1]);
  t.m_[1][1] = infinite_to_fzero(m_[1][0] * k.m_[0][1] + m_[1][1] * k.m_[1][1]);
  t.m_[0][2] = infinite_to_fzero(m_[0][0] * k.m_[0][2] + m_[0][1] * k.m_[1][2] + m_[0][2]);
  t.m_[1][2] = infinite_to_fzero(m_[1][0] * k.m_[0][2] + m_[1][1] * k.m_[1][2] + m_[1][2]);
  *this = t;
}

void matrix::concatenate_translation(float tx, float ty) {
  m_[0][2] = infinite_to_fzero(m_[0][0] * tx + m_[0][1] * ty + m_[0][2]);
  m_[1][2] = infinite_to_fzero(m_[1][0] * tx + m_[1][1] * ty + m_[1][2]);
}

void matrix::set_inverse(const matrix& m) {
  BX_ASSERT(this != &m);
  const matrix source = m;  // a copy keeps the same-matrix case defined
  const float det = source.m_[0][0] * source.m_[1][1] - source.m_[0][1] * source.m_[1][0];
  if (det == 0.0f) {
    set_identity();
    m_[0][2] = infinite_to_fzero(-source.m_[0][2]);
    m_[1][2] = infinite_to_fzero(-source.m_[1][2]);
    return;
  }
  const float inv = 1.0f / det;
  m_[0][0] = infinite_to_fzero(source.m_[1][1] * inv);
  m_[1][1] = infinite_to_fzero(source.m_[0][0] * inv);
  m_[0][1] = infinite_to_fzero(-source.m_[0][1] * inv);
  m_[1][0] = infinite_to_fzero(-source.m_[1][0] * inv);
  // Uses the linear part inverted just above, so it has to come last. Scale 2 with translation 10
  // gives scale 0.5 and translation -(0.5 · 10) = -5.
  m_[0][2] = infinite_to_fzero(-(m_[0][0] * source.m_[0][2] + m_[0][1] * source.m_[1][2]));
  m_[1][2] = infinite_to_fzero(-(m_[1][0] * source.m_[0][2] + m_[1][1] * source.m_[1][2]));
}

void matrix::set_lerp(const matrix& a, const matrix& b, float t) {
  // Entries blend one by one and t is not clamped. Halfway between rotations of 0 and 180 degrees
  // the linear part is therefore 0, not a quarter turn.
  for (int r = 0; r < 2; ++r)
    for (int c = 0; c < 3; ++c) m_[r][c] = infinite_to_fzero(a.m_[r][c] + t * (b.m_[r][c] - a.m_[r][c]));
}

bool matrix::does_flip() const { return m_[0][0] * m_[1][1] - m_[0][1] * m_[1][0] < 0; }

float matrix::get_rotation() const {
  // Negating m00 takes the mirroring out of the angle: m00 = -1 with m10 = 0 reports 0 instead of
  // pi.
  if (does_flip()) return std::atan2(m_[1][0], -m_[0][0]);
  return std::atan2(m_[1][0], m_[0][0]);
}

void matrix::set_scale_rotation(float x_scale, float y_scale, float angle) {
  const float c = std::cos(angle);
  const float s = std::sin(angle);
  // Only the linear part is replaced; the translation stays as it was.
  m_[0][0] = infinite_to_fzero(x_scale * c);
  m_[0][1] = infinite_to_fzero(-y_scale * s);
  m_[1][0] = infinite_to_fzero(x_scale * s);
  m_[1][1] = infinite_to_fzero(y_scale * c);
}

void matrix::print() const {
  log_msg("| %4.4f %4.4f %4.4f |\n", m_[0][0], m_[0][1], m_[0][2] / 20.0);
  log_msg("| %4.4f %4.4f %4.4f |\n", m_[1][0], m_[1][1], m_[1][2] / 20.0);
}

}  // namespace swfcore
