// The collision manager's tests between moving shapes: the bounding-sphere pretest, the
// oriented-rectangle test of two bodies with its swept interval overlap, the box against
// triangle tests, and the wall and mesh responses that push a body out of triangles.
#include <cmath>

#include "game/collision/CCollisionManager.h"

using strova::core::aabbox3df;
using strova::core::line3df;
using strova::core::triangle3df;
using strova::core::vector3df;

namespace {

// The clearance every body separation keeps beyond touching.
const float SEPARATION_MARGIN = 8.0f;
// The horizontal box test ignores cuts this close to a diagonal's start.
const float START_TOLERANCE = 1.0f;

float dotXZ(const vector3df& a, const vector3df& b) { return a.X * b.X + a.Z * b.Z; }

}  // namespace

// Contact is judged on the span covering both places of b, but the side is chosen at the second
// place alone. With a at -1 to 1 and b going from 5..7 to 0..2, down is 1 and up is 3, so depth is
// 1 and the result is (0 - 1) - 8 = -9.
float SweptSegmentOverlap(float aMin, float aMax, float bMin0, float bMax0, float bMin1, float bMax1, float& depth) {
  const float hi = bMax0 > bMax1 ? bMax0 : bMax1;
  // Only a real gap returns 0, with depth left unwritten; spans that just touch give 8 or -8, so 0
  // can't be mistaken for a shift.
  if (hi - aMin < 0) return 0;
  const float lo = bMin0 < bMin1 ? bMin0 : bMin1;
  if (lo - aMax > 0) return 0;
  const float down = aMax - bMin1;
  const float up = bMax1 - aMin;
  if (down <= up) {
    depth = down;
    return (lo - aMax) - SEPARATION_MARGIN;
  }
  depth = up;
  return (hi - aMin) + SEPARATION_MARGIN;
}

bool CCollisionManager::TestSpheres(const vector3df& c1, float r1, const vector3df& c2, float r2) {
  const float R = r1 + r2;
  const vector3df d = c2 - c1;
  // The early exits drop only pairs the final sum would refuse too. Spheres that just touch count
  // as meeting: radii 3 and 2 with offset (3, 0, 4) give 25 <= 25.
  if (std::fabs(d.X) > R || std::fabs(d.Z) > R) return false;
  const float flat = d.X * d.X + d.Z * d.Z;
  if (flat > R * R) return false;
  if (std::fabs(d.Y) > R) return false;
  return flat + d.Y * d.Y <= R * R;
}

namespace {

// The corner of body by side flags (0x10 / 0x20 along axis A, 0x80 / 0x40 along axis B).
vector3df bodyCorner(const CCollisionBody& body, int side) {
  const vector3df along = body.m_axisA * body.m_halfA;
  const vector3df across = body.m_axisB * body.m_halfB;
  return body.m_center + ((side & 0x10) ? along : -along) + ((side & 0x80) ? across : -across);
}

}  // namespace

// Looks for a gap along both axes of each rectangle: one gap means no collision, otherwise the
// cheapest axis decides pushes, normal and contact. On false those four outputs are untouched, but
// sideA and sideB may hold values from an earlier axis.
bool CCollisionManager::CollideBodies(const CCollisionBody& a, const vector3df& moveA, float shareA,
                                      const CCollisionBody& b, const vector3df& moveB, float shareB, vector3df& pushA,
                                      vector3df& pushB, vector3df& contact, int& sideA, int& sideB,
                                      vector3df& normal) {
  vector3df d = b.m_center - a.m_center;
  d.Y = 0;
  // d is the centre offset as given, e the same offset less the relative move; the sweep spans
  // both and takes its depth at e.
  vector3df e = d - (moveB - moveA);
  e.Y = 0;
  const bool moving = moveA.getLength() > 0 && moveB.getLength() > 0;
  const vector3df rel = moving ? moveB - moveA : vector3df(0, 0, 0);
  const float D1 = dotXZ(a.m_axisA, b.m_axisA), E1 = dotXZ(a.m_axisA, b.m_axisB);
  const float D2 = dotXZ(a.m_axisB, b.m_axisA), E2 = dotXZ(a.m_axisB, b.m_axisB);

  struct Axis {
    const vector3df* u;
    float h;
    float r;
  };
  // h is the half size of the axis's own body, r the other body's half size projected on that
  // axis. If b has halves 40 and 20, r on a's axis A is 40 when the A axes line up, 20 at a right
  // angle and about 42.4 at 45 degrees.
  const Axis axes[4] = {
      {&a.m_axisA, a.m_halfA, std::fabs(D1 * b.m_halfA) + std::fabs(E1 * b.m_halfB)},
      {&a.m_axisB, a.m_halfB, std::fabs(D2 * b.m_halfA) + std::fabs(E2 * b.m_halfB)},
      {&b.m_axisA, b.m_halfA, std::fabs(D1 * a.m_halfA) + std::fabs(D2 * a.m_halfB)},
      {&b.m_axisB, b.m_halfB, std::fabs(E1 * a.m_halfA) + std::fabs(E2 * a.m_halfB)},
  };
  int best = -1;
  float bestCost = 0, bestO = 0;
  for (int t = 0; t < 4; ++t) {
    const vector3df& u = *axes[t].u;
    const float p = dotXZ(d, u), q = dotXZ(e, u), r = axes[t].r, h = axes[t].h;
    float depth = 0;
    // Only the sum h + r matters to the shift, so the same call serves b's axes with the roles
    // swapped, and o is the shift of a along u for all four.
    const float o = SweptSegmentOverlap(-h, h, p - r, p + r, q - r, q + r, depth);
    if (o == 0) return false;
    // When both bodies move, a shift close to the relative move lowers the cost; otherwise depth
    // alone decides.
    const float cost = moving ? (u * o - rel).getLengthSQ() * depth : depth;
    if (best >= 0 && !(bestCost > cost)) continue;
    best = t;
    bestCost = cost;
    bestO = o;
    switch (t) {
      // A negative o pushes a back along u, so b lies on a's positive side. The dot products carry
      // that direction over to b's axes and pick its corner facing a.
      case 0:
        sideA = o < 0 ? 0x10 : 0x20;
        sideB = (o * D1 > 0 ? 0x10 : 0x20) | (o * E1 > 0 ? 0x80 : 0x40);
        break;
      case 1:
        sideA = o < 0 ? 0x80 : 0x40;
        sideB = (o * D2 > 0 ? 0x10 : 0x20) | (o * E2 > 0 ? 0x80 : 0x40);
        break;
      case 2:
        sideB = o > 0 ? 0x10 : 0x20;
        sideA = (o * D1 < 0 ? 0x10 : 0x20) | (o * D2 < 0 ? 0x80 : 0x40);
        break;
      default:
        sideB = o > 0 ? 0x80 : 0x40;
        sideA = (o * E1 < 0 ? 0x10 : 0x20) | (o * E2 < 0 ? 0x80 : 0x40);
        break;
    }
  }
  const vector3df& u = *axes[best].u;
  normal = bestO < 0 ? -u : u;
  // The shares split the shift: bestO -12 with shares 0.25 and 0.75 moves a by -3 and b by 9 along
  // u, 12 apart in all.
  pushA = u * (bestO * shareA);
  pushB = u * (-bestO * shareB);
  // The corner comes from the body whose axis was not chosen, as it is the one meeting the other's
  // side.
  contact = best < 2 ? bodyCorner(b, sideB) : bodyCorner(a, sideA);
  return true;
}

bool CCollisionManager::TestCollideBodies(CCollisionBody& a, CCollisionBody& b, vector3df moveA, vector3df moveB,
                                          float shareA, float shareB) {
  if (!TestSpheres(a.m_center, a.m_radius, b.m_center, b.m_radius)) return false;
  vector3df pushA, pushB, contact, normal;
  int sideA = 0, sideB = 0;
  return CollideBodies(a, moveA, shareA, b, moveB, shareB, pushA, pushB, contact, sideA, sideB, normal);
}

namespace {

aabbox3df localBox(const CCollidable& body) {
  aabbox3df box(vector3df(-body.m_extentSidePos, 0, -body.m_extentBack));
  box.addInternalPoint(vector3df(body.m_extentSideNeg, body.m_extentUp, body.m_extentFront));
  return box;
}

bool boxesTouch(const aabbox3df& box, const triangle3df& t) {
  aabbox3df tb(t.pointA);
  tb.addInternalPoint(t.pointB);
  tb.addInternalPoint(t.pointC);
  return tb.MinEdge.X <= box.MaxEdge.X && tb.MaxEdge.X >= box.MinEdge.X && tb.MinEdge.Y <= box.MaxEdge.Y &&
         tb.MaxEdge.Y >= box.MinEdge.Y && tb.MinEdge.Z <= box.MaxEdge.Z && tb.MaxEdge.Z >= box.MinEdge.Z;
}

// The box test over the given segments: the longest distance from a segment end behind the
// triangle to its plane, along the plane's normal.
bool boxAgainstTriangle(const triangle3df& tri, const line3df* segments, int count, bool horizontal,
                        vector3df& hit, vector3df& push) {
  push.set(0, 0, 0);
  vector3df n = (tri.pointC - tri.pointA).crossProduct(tri.pointB - tri.pointA);
  // A triangle without area keeps a zero normal, which makes its push zero instead of dividing by
  // zero.
  if (n.getLength() != 0) n.normalize();
  bool counted = false;
  for (int i = 0; i < count; ++i) {
    const line3df& s = segments[i];
    vector3df h;
    if (!tri.getIntersectionWithLimitedLine(s, h)) continue;
    if (horizontal && h.getDistanceFrom(s.start) <= START_TOLERANCE) continue;
    counted = true;
    // P is the segment end behind the plane. With n along +X, a cut at x = 0 and a segment from 4
    // to -6, the dot product is -4, so P is the end and the push is 6 along n, just enough to
    // bring P onto the plane.
    const vector3df P = (h - s.start).dotProduct(n) <= 0 ? s.end : s.start;
    vector3df v = h - P;
    const float L = v.getLength();
    if (L != 0) v /= L;
    const float k = v.dotProduct(n);
    vector3df candidate = n * (k * L);
    // Dropping the vertical part keeps a leaning wall from lifting or sinking the body.
    if (horizontal) candidate.Y = 0;
    // The longest correction wins; adding them up would push the body too far.
    if (candidate.getLengthSQ() > push.getLengthSQ()) {
      push = candidate;
      hit = h;
    }
  }
  return counted;
}

// The body's local frame: v' = R (v - centre), R built from the given angles.
struct LocalFrame {
  float m[9];
  vector3df center;

  LocalFrame(const vector3df& angles, const vector3df& c) : center(c) { ComputeEulerRotation(angles, m); }
  vector3df rotate(const vector3df& v) const {
    return vector3df(m[0] * v.X + m[3] * v.Y + m[6] * v.Z, m[1] * v.X + m[4] * v.Y + m[7] * v.Z,
                     m[2] * v.X + m[5] * v.Y + m[8] * v.Z);
  }
  // Multiplies by the transposed matrix, which for a rotation is the inverse, so it undoes rotate.
  vector3df unrotate(const vector3df& v) const {
    return vector3df(m[0] * v.X + m[1] * v.Y + m[2] * v.Z, m[3] * v.X + m[4] * v.Y + m[5] * v.Z,
                     m[6] * v.X + m[7] * v.Y + m[8] * v.Z);
  }
  vector3df toLocal(const vector3df& v) const { return rotate(v - center); }
  vector3df toWorld(const vector3df& v) const { return unrotate(v) + center; }
};

// Adds one hit to a result: the first sets point and normal, later ones average the point
// and sum the normals.
void noteHit(CCollisionResult& result, bool first, const vector3df& point, const triangle3df& world) {
  // Left unnormalised, the normal is as long as twice the triangle's area, so large triangles
  // weigh more in the sum.
  const vector3df normal = (world.pointC - world.pointA).crossProduct(world.pointB - world.pointA);
  if (first) {
    result.m_point = point;
    result.m_normal = normal;
  } else {
    // Halving each time favours later hits: points at 0, 4 and 10 give 2, then 6, not their mean.
    result.m_point = (point + result.m_point) / 2;
    result.m_normal += normal;
  }
}

}  // namespace

bool CCollisionManager::CheckAxisAlignedBoxWithTriangle(CCollidable& body, triangle3df* triangle, vector3df& hit,
                                                        vector3df& push) {
  if (!boxesTouch(localBox(body), *triangle)) return false;
  // The two diagonals run level at half the body's height, so a triangle that reaches neither at
  // that height gives no hit.
  const float h = body.m_extentUp / 2;
  const line3df segments[2] = {
      line3df(-body.m_extentSidePos, h, -body.m_extentBack, body.m_extentSideNeg, h, body.m_extentFront),
      line3df(body.m_extentSideNeg, h, -body.m_extentBack, -body.m_extentSidePos, h, body.m_extentFront),
  };
  return boxAgainstTriangle(*triangle, segments, 2, true, hit, push);
}

bool CCollisionManager::CheckAxisAlignedBoxWithTriangle3D(CCollidable& body, triangle3df* triangle, vector3df& hit,
                                                          vector3df& push) {
  if (!boxesTouch(localBox(body), *triangle)) return false;
  const float H = body.m_extentUp;
  const float sp = body.m_extentSidePos, sn = body.m_extentSideNeg, f = body.m_extentFront, b = body.m_extentBack;
  // The four space diagonals join opposite corners, so triangles at any slope can be caught,
  // floors included.
  const line3df segments[4] = {
      line3df(-sp, 0, -b, sn, H, f),
      line3df(sn, 0, -b, -sp, H, f),
      line3df(-sp, H, -b, sn, 0, f),
      line3df(sn, H, -b, -sp, 0, f),
  };
  return boxAgainstTriangle(*triangle, segments, 4, false, hit, push);
}

bool CCollisionManager::TestWallHybrid(CCollidable& body, CCollisionResult& result, bool) {
  body.ComputeCollisionBody();
  int count = 0;
  // Triangles are gathered once, for the box before any push; walls reached only through a push
  // are not added.
  GetWallCollisionTriangles(m_wallTriangles, MAX_WALL_TRIANGLES, count, body.m_box, nullptr);
  // Walls stand upright: the frame turns about the vertical only.
  const vector3df angles(0, -(body.m_rotation.Y + body.m_rotationOffset.Y), 0);
  LocalFrame frame(angles, body.m_center);
  bool any = false;
  for (int i = 0; i < count; ++i) {
    const triangle3df& world = m_wallTriangles[i];
    triangle3df local(frame.toLocal(world.pointA), frame.toLocal(world.pointB), frame.toLocal(world.pointC));
    vector3df hit, push;
    if (!CheckAxisAlignedBoxWithTriangle(body, &local, hit, push)) continue;
    // The hit must go back to world space before the centre moves, since it is relative to the old
    // one.
    noteHit(result, !any, frame.toWorld(hit), world);
    any = true;
    // A push is a direction, so it is only turned back; toWorld would add the centre as well.
    body.m_center += frame.unrotate(push);
    body.m_dirtyFlags |= CCollidable::DIRTY_POSITION;
    body.ComputeCollisionBody();
    // The frame follows the body, so the next triangle is tested from the corrected place and a
    // wall already cleared isn't pushed out of twice.
    frame.center = body.m_center;
  }
  return any;
}

bool CCollisionManager::TestMesh(triangle3df* triangles, int count, CCollidable& body, CCollisionResult& result,
                                 bool push, float scale) {
  body.ComputeCollisionBody();
  // Unlike in TestWallHybrid, this frame stays at the starting centre, so each triangle is tested
  // against the same pose and the pushes add up.
  const LocalFrame frame(-(body.m_rotation + body.m_rotationOffset), body.m_center);
  bool any = false;
  for (int i = 0; i < count; ++i) {
    const triangle3df& world = triangles[i];
    triangle3df local(frame.toLocal(world.pointA), frame.toLocal(world.pointB), frame.toLocal(world.pointC));
    vector3df hit, localPush;
    if (!CheckAxisAlignedBoxWithTriangle3D(body, &local, hit, localPush)) continue;
    noteHit(result, !any, frame.toWorld(hit), world);
    any = true;
    if (push) {
      // The scale tempers that sum: two triangles each asking for 6 along the same direction move
      // the body by 6 in all at scale 0.5.
      body.m_center += frame.unrotate(localPush) * scale;
      body.m_dirtyFlags |= CCollidable::DIRTY_POSITION;
      body.ComputeCollisionBody();
    }
  }
  return any;
}
