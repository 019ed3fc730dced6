/*
 * Feeds both triangles to GLU as two contours of one polygon and copies the collected strip into
 * the caller's array. Every call resets the shared vertex pool, so no other polygon may be open on
 * that pool while process runs.
 */
#include "swfcore/shape/triangle_intersector.h"

#include "base/bx_alloc.h"
#include "swfcore/shape/tesselator_accepter.h"

namespace swfcore {

namespace {

float orientation(const point t[3]) {
  return (t[1].m_y - t[0].m_y) * (t[2].m_x - t[0].m_x) - (t[1].m_x - t[0].m_x) * (t[2].m_y - t[0].m_y);
}

void feed(GLUtesselator* tess, const point& p) {
  // The pool entry serves as both coordinates and vertex data, so it must outlive this call.
  double* v = s_tesselator_accepter_allocator.allocate(p.m_x, p.m_y, 0.0);
  if (v != nullptr) gluTessVertex(tess, v, v);
}

}  // namespace

triangle_intersector::triangle_intersector()
    : m_accepter(new (swf::MEMHINT_DEFAULT) tesselator_accepter(true, false, true)) {}

triangle_intersector::~triangle_intersector() { delete m_accepter; }

void triangle_intersector::process(const point a[3], const point b[3], array<point>& result) {
  s_tesselator_accepter_allocator.reset();
  m_accepter->clear_output();
  GLUtesselator* tess = m_accepter->m_tess;
  if (tess == nullptr) {
    result.clear();
    return;
  }
  gluTessBeginPolygon(tess, m_accepter);
  gluTessBeginContour(tess);
  for (int i = 0; i < 3; ++i) feed(tess, a[i]);
  gluTessEndContour(tess);
  gluTessBeginContour(tess);
  // Contours turning opposite ways would cancel to winding zero in the overlap, so b is then fed
  // as 2, 1, 0. A zero-area triangle makes the product 0 and keeps b's order.
  const bool opposite = orientation(a) * orientation(b) < 0;
  for (int i = 0; i < 3; ++i) feed(tess, b[opposite ? 2 - i : i]);
  gluTessEndContour(tess);
  gluTessEndPolygon(tess);

  const array<point>& out = m_accepter->m_output_points;
  result.resize(out.size());
  if (result.size() == out.size()) {
    for (int i = 0; i < out.size(); ++i) result[i] = out[i];
  }
  m_accepter->m_output_points.clear();
}

}  // namespace swfcore
