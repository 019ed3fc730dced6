// Polygons with holes for the triangulation tests, and the outside measures they are held
// to: the shoelace area and the area GLU covers under the odd winding rule.
#pragma once

#include <GL/glu.h>

#include <cmath>
#include <deque>
#include <random>
#include <vector>

namespace kestrtest {

// x, y pairs without a repeated closing point.
typedef std::vector<float> Outline;

// A star-shaped outline around (cx, cy) on integer coordinates, its radii in [r0, r1]. With
// y pointing down, forward runs clockwise on screen: the fill lies on the right-hand side of
// an outer outline; holes run backward.
inline Outline randomStar(std::mt19937& rng, float cx, float cy, float r0, float r1, int corners, bool forward) {
  std::uniform_real_distribution<double> radius(r0, r1), jitter(-0.3, 0.3);
  Outline out;
  for (int i = 0; i < corners; ++i) {
    int k = forward ? i : corners - 1 - i;
    double a = (k + jitter(rng)) * 2.0 * M_PI / corners;
    double r = radius(rng);
    out.push_back(static_cast<float>(std::round(cx + r * std::cos(a))));
    out.push_back(static_cast<float>(std::round(cy + r * std::sin(a))));
  }
  return out;
}

// An outer outline of 8 to 40 corners with up to four holes of 3 to 12 corners, each in a
// quarter of its own so that holes never touch each other or the outer outline.
inline std::vector<Outline> randomPolygonWithHoles(std::mt19937& rng) {
  std::vector<Outline> out;
  std::uniform_int_distribution<int> outerCorners(8, 40), holeCorners(3, 12), holeCount(0, 4);
  out.push_back(randomStar(rng, 500, 500, 310, 450, outerCorners(rng), true));
  const float centres[4][2] = {{410, 410}, {590, 410}, {410, 590}, {590, 590}};
  int holes = holeCount(rng);
  for (int h = 0; h < holes; ++h) out.push_back(randomStar(rng, centres[h][0], centres[h][1], 30, 80, holeCorners(rng), false));
  return out;
}

// Signed area, positive for an outline whose fill lies on its right-hand side (y down).
inline double shoelace(const Outline& o) {
  double twice = 0;
  const size_t n = o.size() / 2;
  for (size_t i = 0; i < n; ++i) {
    size_t j = (i + 1) % n;
    twice += static_cast<double>(o[2 * i]) * o[2 * j + 1] - static_cast<double>(o[2 * j]) * o[2 * i + 1];
  }
  return twice / 2;
}

inline double shoelace(const std::vector<Outline>& outlines) {
  double area = 0;
  for (const Outline& o : outlines) area += shoelace(o);
  return area;
}

// Twice the signed area of a triangle, positive when it turns the way an outer outline does.
inline double triangleCross(double ax, double ay, double bx, double by, double cx, double cy) {
  return (bx - ax) * (cy - ay) - (by - ay) * (cx - ax);
}

// What GLU covers of the outlines under the odd winding rule.
class GluOddArea {
 public:
  static double of(const std::vector<Outline>& outlines) {
    GluOddArea self;
    GLUtesselator* tess = gluNewTess();
    gluTessProperty(tess, GLU_TESS_WINDING_RULE, GLU_TESS_WINDING_ODD);
    gluTessCallback(tess, GLU_TESS_VERTEX_DATA, reinterpret_cast<void (*)()>(&vertex));
    gluTessCallback(tess, GLU_TESS_COMBINE_DATA, reinterpret_cast<void (*)()>(&combine));
    // An edge-flag callback makes GLU hand out separate triangles only.
    gluTessCallback(tess, GLU_TESS_EDGE_FLAG_DATA, reinterpret_cast<void (*)()>(&edgeFlag));
    gluTessBeginPolygon(tess, &self);
    for (const Outline& o : outlines) {
      gluTessBeginContour(tess);
      for (size_t i = 0; i + 1 < o.size(); i += 2) {
        self.m_vertices.push_back({o[i], o[i + 1], 0.0});
        gluTessVertex(tess, self.m_vertices.back().data(), self.m_vertices.back().data());
      }
      gluTessEndContour(tess);
    }
    gluTessEndPolygon(tess);
    gluDeleteTess(tess);
    return self.m_area;
  }

 private:
  static void GLAPIENTRY vertex(void* data, void* user) {
    GluOddArea* self = static_cast<GluOddArea*>(user);
    const double* v = static_cast<const double*>(data);
    self->m_corner[self->m_corners * 2] = v[0];
    self->m_corner[self->m_corners * 2 + 1] = v[1];
    if (++self->m_corners == 3) {
      const double* c = self->m_corner;
      self->m_area += std::fabs(triangleCross(c[0], c[1], c[2], c[3], c[4], c[5])) / 2;
      self->m_corners = 0;
    }
  }
  static void GLAPIENTRY combine(GLdouble coords[3], void* [4], GLfloat[4], void** out, void* user) {
    GluOddArea* self = static_cast<GluOddArea*>(user);
    self->m_vertices.push_back({coords[0], coords[1], coords[2]});
    *out = self->m_vertices.back().data();
  }
  static void GLAPIENTRY edgeFlag(GLboolean, void*) {}

  std::deque<std::vector<double>> m_vertices;
  double m_corner[6] = {0, 0, 0, 0, 0, 0};
  int m_corners = 0;
  double m_area = 0;
};

// Even-odd point test against the outlines.
inline bool insideEvenOdd(const std::vector<Outline>& outlines, double x, double y) {
  bool inside = false;
  for (const Outline& o : outlines) {
    const size_t n = o.size() / 2;
    for (size_t i = 0, j = n - 1; i < n; j = i++) {
      double xi = o[2 * i], yi = o[2 * i + 1], xj = o[2 * j], yj = o[2 * j + 1];
      if ((yi > y) != (yj > y) && x < (xj - xi) * (y - yi) / (yj - yi) + xi) inside = !inside;
    }
  }
  return inside;
}

}  // namespace kestrtest
