// A 2 × 3 affine matrix stored row by row: (x, y) maps to
// (m00·x + m01·y + m02, m10·x + m11·y + m12); m02 and m12 are the translation in twips.
// Results marked guarded store infinities and NaNs as 0.
#pragma once

namespace swfcore {

class stream;
struct point;
struct rect;

struct matrix {
  float m_[2][3];

  static matrix identity;

  constexpr matrix() : m_{{1, 0, 0}, {0, 1, 0}} {}
  void set_identity();

  // The SWF MATRIX record (byte-aligned).
  void read(stream* in);

  void transform(point* result, const point& p) const;
  void transform_by_inverse(point* result, const point& p) const;
  // The bounding box of the rectangle's corners mapped through the matrix.
  void transform(rect* bound) const;
  // this = this · k: k applies first. Guarded.
  void concatenate(const matrix& k);
  // this = this · translation(tx, ty): the translation moves by the linear part applied to
  // (tx, ty). Guarded.
  void concatenate_translation(float tx, float ty);
  // this = the inverse of m (another matrix); a singular m gives the identity with m's
  // translation negated. Guarded.
  void set_inverse(const matrix& m);
  void set_lerp(const matrix& a, const matrix& b, float t);
  bool does_flip() const;
  float get_rotation() const;
  void set_scale_rotation(float x_scale, float y_scale, float angle);
  void print() const;
};

}  // namespace swfcore
