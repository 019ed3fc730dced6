// The shape fed to the two streaming tessellators: one shape per layer, each path in order.
#include "swfcore/shape/shape_character_def.h"
#include "swfcore/tessellate/tesselate_trapezoids.h"
#include "swfcore/tessellate/tesselate_triangles.h"

namespace swfcore {

namespace {

// The operations of one tessellator's namespace, for path::tesselate.
struct trapezoids {
  // Static forwards, because path::tesselate takes this struct as a template argument: one walk
  // over the edges serves both tessellators.
  static void begin_path(int left, int right, int line, float x, float y) {
    tesselate::begin_path(left, right, line, x, y);
  }
  static void add_curve_segment(float cx, float cy, float ax, float ay) {
    tesselate::add_curve_segment(cx, cy, ax, ay);
  }
  static void end_path() { tesselate::end_path(); }
};

struct triangles {
  static void begin_path(int left, int right, int line, float x, float y) {
    tesselate_new::begin_path(left, right, line, x, y);
  }
  static void add_curve_segment(float cx, float cy, float ax, float ay) {
    tesselate_new::add_curve_segment(cx, cy, ax, ay);
  }
  static void end_path() { tesselate_new::end_path(); }
};

}  // namespace

void shape_character_def::tesselate(float error_tolerance, tesselate::trapezoid_accepter* accepter) const {
  tesselate::begin_shape(accepter, error_tolerance);
  for (int i = 0; i < m_paths.size(); ++i) {
    // A marker path adds no edges of its own; it closes the running layer and opens another with
    // the same accepter and tolerance. Paths A, marker, B give two begin and end pairs.
    if (m_paths[i].m_new_shape) {
      tesselate::end_shape();
      tesselate::begin_shape(accepter, error_tolerance);
    } else {
      m_paths[i].tesselate<trapezoids>();
    }
  }
  // Closes the last layer. A shape without paths still produces one empty begin and end pair.
  tesselate::end_shape();
}

// Splits layers by the same rule as tesselate; a change to the marker handling has to be made in
// both, or the two outputs would differ in their layers.
void shape_character_def::tesselate_new(float error_tolerance, tesselate_new::mesh_accepter* accepter) const {
  tesselate_new::begin_shape(accepter, error_tolerance);
  for (int i = 0; i < m_paths.size(); ++i) {
    if (m_paths[i].m_new_shape) {
      tesselate_new::end_shape();
      tesselate_new::begin_shape(accepter, error_tolerance);
    } else {
      m_paths[i].tesselate<triangles>();
    }
  }
  tesselate_new::end_shape();
}

}  // namespace swfcore
