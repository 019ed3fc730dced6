/*
 * Collects what the GLU tessellator emits for a polygon and stores it in a mesh set as a line
 * strip, a triangle strip or an indexed mesh. GLU reports the polygon as runs: callback_begin
 * notes the kind and empties the run, callback_vertex gathers its points, and an end callback
 * converts them. Converted runs pile up in m_output_points until end_shape hands them over.
 * Vertices that GLU creates itself come from one allocator shared by the accepters.
 */
#include "swfcore/shape/tesselator_accepter.h"

#include "base/bx_alloc.h"
#include "base/bx_assert.h"
#include "swfcore/shape/mesh_set.h"

namespace swfcore {

tesselator_accepter_allocator s_tesselator_accepter_allocator;

tesselator_accepter_allocator::~tesselator_accepter_allocator() {
  for (int i = 0; i < m_more.size(); ++i) free_internal(m_more[i], 0);
}

double* tesselator_accepter_allocator::allocate(double x, double y, double z) {
  double* entry = nullptr;
  if (m_count < k_block_size) {
    entry = m_entries[m_count];
  } else {
    // Blocks are added and never moved, so entries handed out keep their address. Entry
    // k_block_size is the first of block 0 in m_more; entry 2 * k_block_size + 5 is number 5 of
    // block 1.
    int block = m_count / k_block_size - 1;
    if (block >= m_more.size()) {
      void* fresh = malloc_internal(sizeof(double) * 3 * k_block_size, swf::MEMHINT_DEFAULT);
      if (fresh == nullptr) return nullptr;
      m_more.push_back(static_cast<double*>(fresh));
      if (block >= m_more.size()) return nullptr;
    }
    entry = m_more[block] + (m_count % k_block_size) * 3;
  }
  entry[0] = x;
  entry[1] = y;
  entry[2] = z;
  ++m_count;
  return entry;
}

tesselator_accepter::tesselator_accepter(bool strips, bool boundary_only, bool overlap_only)
    : m_primitive(0), m_boundary_only(boundary_only), m_strips(strips), m_tess(gluNewTess()), m_refused_runs(false) {
  if (m_tess == nullptr) return;
  // The odd rule leaves doubly covered areas empty; the other keeps only areas wound at least
  // twice, in either direction.
  gluTessProperty(m_tess, GLU_TESS_WINDING_RULE, overlap_only ? GLU_TESS_WINDING_ABS_GEQ_TWO : GLU_TESS_WINDING_ODD);
  gluTessProperty(m_tess, GLU_TESS_BOUNDARY_ONLY, boundary_only ? 1.0 : 0.0);
  // The callbacks cast the polygon's data pointer to the accepter, so the polygon must be begun
  // with the accepter as its data. No edge-flag callback is set, which leaves GLU free to send
  // strips and fans besides separate triangles.
  gluTessCallback(m_tess, GLU_TESS_BEGIN_DATA, reinterpret_cast<_GLUfuncptr>(&callback_begin));
  gluTessCallback(m_tess, GLU_TESS_VERTEX_DATA, reinterpret_cast<_GLUfuncptr>(&callback_vertex));
  gluTessCallback(m_tess, GLU_TESS_COMBINE_DATA, reinterpret_cast<_GLUfuncptr>(&callback_combine));
  gluTessCallback(m_tess, GLU_TESS_ERROR_DATA, reinterpret_cast<_GLUfuncptr>(&callback_error));
  gluTessCallback(m_tess, GLU_TESS_END_DATA,
                  strips ? reinterpret_cast<_GLUfuncptr>(&callback_end_strip)
                         : reinterpret_cast<_GLUfuncptr>(&callback_end_tris));
}

tesselator_accepter::~tesselator_accepter() {
  if (m_tess != nullptr) gluDeleteTess(m_tess);
}

// Needed between polygons: end_shape empties only the points, so the indices and the refusal flag
// last until this call.
void tesselator_accepter::clear_output() {
  m_run_points.clear();
  m_output_points.clear();
  m_indices.clear();
  m_refused_runs = false;
}

void GLAPIENTRY tesselator_accepter::callback_begin(GLenum type, void* data) {
  tesselator_accepter* self = static_cast<tesselator_accepter*>(data);
  self->m_primitive = static_cast<int>(type);
  self->m_run_points.clear();
}

void GLAPIENTRY tesselator_accepter::callback_vertex(void* vertex, void* data) {
  tesselator_accepter* self = static_cast<tesselator_accepter*>(data);
  const double* v = static_cast<const double*>(vertex);
  if (v == nullptr) return;
  self->m_run_points.push_back(point(static_cast<float>(v[0]), static_cast<float>(v[1])));
}

// GLU passes the new vertex to callback_vertex later, so it cannot be a local. The weights go
// unused because a point carries only its position.
void GLAPIENTRY tesselator_accepter::callback_combine(GLdouble coords[3], void* /*neighbours*/[4],
                                                      GLfloat /*weights*/[4], void** out, void* /*data*/) {
  *out = s_tesselator_accepter_allocator.allocate(coords[0], coords[1], coords[2]);
}

void GLAPIENTRY tesselator_accepter::callback_error(GLenum /*code*/, void* /*data*/) {}

void GLAPIENTRY tesselator_accepter::callback_end_tris(void* data) {
  tesselator_accepter* self = static_cast<tesselator_accepter*>(data);
  // The index of this run's first point. With 4 points stored, a strip of 4 gives 4 5 6 and 5 6 7,
  // a fan of 4 gives 4 5 6 and 4 6 7.
  const int b = self->m_output_points.size();
  const int n = self->m_run_points.size();
  const int type = self->m_primitive;
  if (type == GL_TRIANGLES || type == GL_TRIANGLE_STRIP || type == GL_TRIANGLE_FAN) {
    // 16-bit indices cannot reach past the 65536th point of one hand-over: the run is refused
    // rather than indexed into points it does not own.
    if (b + n > k_max_indexed_points) {
      // Reported once per polygon through the assertion line.
      if (!self->m_refused_runs) BX_ASSERT(b + n <= k_max_indexed_points);
      // Leaving before a point is stored keeps points and indices in step; a later, smaller run
      // may still fit.
      self->m_refused_runs = true;
      return;
    }
  }
  for (int i = 0; i < n; ++i) self->m_output_points.push_back(self->m_run_points[i]);
  switch (type) {
    case GL_LINE_LOOP:
      // The loop is stored as an open strip, so its first point is repeated to close it.
      if (n > 0) self->m_output_points.push_back(self->m_run_points[0]);
      break;
    case GL_LINE_STRIP:
      break;
    case GL_TRIANGLES:
      for (int i = 0; i < n; ++i) self->m_indices.push_back(static_cast<uint16_t>(b + i));
      break;
    case GL_TRIANGLE_STRIP:
      for (int i = 2; i < n; ++i) {
        self->m_indices.push_back(static_cast<uint16_t>(b + i - 2));
        self->m_indices.push_back(static_cast<uint16_t>(b + i - 1));
        self->m_indices.push_back(static_cast<uint16_t>(b + i));
      }
      break;
    case GL_TRIANGLE_FAN:
      for (int i = 2; i < n; ++i) {
        self->m_indices.push_back(static_cast<uint16_t>(b));
        self->m_indices.push_back(static_cast<uint16_t>(b + i - 1));
        self->m_indices.push_back(static_cast<uint16_t>(b + i));
      }
      break;
    default:
      // Points of an unknown run carry no triangles.
      self->m_output_points.resize(b);
      break;
  }
}

void GLAPIENTRY tesselator_accepter::callback_end_strip(void* data) {
  tesselator_accepter* self = static_cast<tesselator_accepter*>(data);
  array<point>& out = self->m_output_points;
  const array<point>& run = self->m_run_points;
  const int n = run.size();
  if (n == 0) return;
  const bool joint = out.size() > 0;
  // Runs share one strip, joined by triangles without area: the last point and the next run's
  // first are both doubled. A B C followed by the strip D E F becomes A B C C D D E F.
  if (joint) out.push_back(out.back());
  switch (self->m_primitive) {
    case GL_TRIANGLE_STRIP:
      if (joint) out.push_back(run[0]);
      for (int i = 0; i < n; ++i) out.push_back(run[i]);
      break;
    case GL_TRIANGLE_FAN:
      // The fan is written starting with run[1], so that is the point to double here, not the hub
      // run[0].
      if (joint && n > 1) out.push_back(run[1]);
      if (n == 3) {
        // A fan of three points is one triangle; it is kept like the longer fans.
        out.push_back(run[1]);
        out.push_back(run[0]);
        out.push_back(run[2]);
      } else if (n >= 4) {
        out.push_back(run[1]);
        out.push_back(run[0]);
        out.push_back(run[2]);
        out.push_back(run[3]);
        // Returning to the hub before each further point yields the triangle of points i - 1, 0
        // and i: with five points the loop adds 0 4 and so gives 3 0 4.
        for (int i = 4; i < n; ++i) {
          out.push_back(run[0]);
          out.push_back(run[i]);
        }
      }
      break;
    case GL_TRIANGLES:
      if (joint) out.push_back(run[0]);
      // An incomplete last triple is dropped. Two triangles are joined like runs: 0 1 2 2 3 3 4 5.
      for (int t = 0; t + 2 < n; t += 3) {
        if (t > 0) {
          out.push_back(out.back());
          out.push_back(run[t]);
        }
        out.push_back(run[t]);
        out.push_back(run[t + 1]);
        out.push_back(run[t + 2]);
      }
      break;
    default:
      break;
  }
}

void tesselator_accepter::end_shape(mesh_set* set, int style) {
  // GLU may deliver its runs only during this call, so the output is not complete before it
  // returns.
  if (m_tess != nullptr) gluTessEndPolygon(m_tess);
  if (m_boundary_only) {
    callback_end_tris(this);
    if (m_output_points.size() > 1) set->add_line_strip(style, m_output_points.data(), m_output_points.size());
  } else if (m_strips) {
    if (m_output_points.size() > 0) set->set_tri_strip(style, m_output_points.data(), m_output_points.size());
  } else if (m_output_points.size() > 0) {
    BX_ASSERT(m_indices.size() > 0);
    mesh* m = set->get_mutable_mesh(style);
    if (m != nullptr && m_indices.size() > 0) {
      // x and y pairs: the points are two floats each, packed.
      array<float> coords(m_output_points.size() * 2);
      for (int i = 0; i < m_output_points.size(); ++i) {
        coords[i * 2] = m_output_points[i].m_x;
        coords[i * 2 + 1] = m_output_points[i].m_y;
      }
      m->set_triangles(coords.data(), coords.size(), m_indices.data(), m_indices.size());
    }
  }
  m_output_points.clear();
}

}  // namespace swfcore
