#include <cmath>

#include "base/bx_alloc.h"
#include "swfcore/display/character.h"
#include "swfcore/cxform.h"
#include "swfcore/matrix.h"
#include "swfcore/shape/mesh_set.h"
#include "swfcore/shape/shape_character_def.h"

namespace swfcore {

float s_curve_max_pixel_error = 1.0f;

void set_curve_max_pixel_error(float pixel_error) {
  // Not a number: the initial value, so that drawing keeps a usable tolerance.
  float value = std::isnan(pixel_error) ? 1.0f : pixel_error;
  if (value > 1e6f) value = 1e6f;
  if (value < 1e-6f) value = 1e-6f;
  s_curve_max_pixel_error = value;
}

float get_curve_max_pixel_error() { return s_curve_max_pixel_error; }

void shape_character_def::display(character* instance) {
  if (!instance) return;
  const matrix& mat = instance->get_world_matrix();
  const cxform& cx = instance->get_world_cxform();
  // An instance drawn without a parent draws at the scale of a character that keeps none.
  character* parent = instance->get_parent();
  const float pixel_scale = parent ? parent->get_pixel_scale() : 1.0f;
  display(mat, cx, pixel_scale, m_fill_styles, m_line_styles);
}

void shape_character_def::display(const matrix& mat, const cxform& cx, float pixel_scale,
                                  const array<fill_style>& fill_styles, const array<line_style>& line_styles) const {
  const float a = mat.m_[0][0], c = mat.m_[0][1];
  const float b = mat.m_[1][0], d = mat.m_[1][1];
  const float row0 = a * a + c * c;
  const float row1 = b * b + d * d;
  const double larger = row0 > row1 ? static_cast<double>(row0) : static_cast<double>(row1);
  const float scale = std::sqrt(static_cast<float>(larger));
  if (std::fabs(scale) < 1e-6f) return;
  const float tolerance = 20.0f / scale / pixel_scale * s_curve_max_pixel_error;
  // A scale or pixel scale that is not a finite positive number matches no set and would
  // add a new one at every call: such a drawing draws nothing, like a scale of 0.
  if (!std::isfinite(tolerance) || !(tolerance > 0)) return;

  for (int i = 0; i < m_cached_meshes.size(); ++i) {
    const mesh_set* set = m_cached_meshes[i];
    const float t = set->get_error_tolerance();
    if (3 * t < tolerance) break;
    if (t < tolerance) {
      set->display(mat, cx, fill_styles, line_styles);
      return;
    }
  }

  // Built a little finer than needed, so that drawing again at this scale reuses it.
  mesh_set* set = new (swf::MEMHINT_DEFAULT) mesh_set(this, tolerance * 0.75f);
  m_cached_meshes.push_back(set);
  set->display(mat, cx, fill_styles, line_styles);
  sort_and_clean_meshes();
}

}  // namespace swfcore
