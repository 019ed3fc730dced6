// The floor, wall and line-of-sight queries of the collision store: selectors gathered
// from the last entry backwards into the manager's scratch arrays, then the exact tests.
#include "game/collision/CCollisionManager.h"
#include "game/collision/CQuadTreeTriangleSelector.h"
#include "game/collision/CustomOctTreeTriangleSelector.h"
#include "scene/select/COctTreeTriangleSelector.h"

using strova::core::aabbox3df;
using strova::core::CMatrix4;
using strova::core::line3df;
using strova::core::triangle3df;
using strova::core::vector3df;

namespace {

// Every enabled selector from the last entry backwards appends what it finds, as far as
// the output holds.
template <class Entries, class Out, class Ask>
void gatherFromLast(const Entries& entries, Out* out, int max, int& count, Ask ask) {
  // Each selector writes behind the previous one's output and is told the room left: with max 100
  // and 30 found, the next starts at out + 30 with room for 70. Entries nearest the start of the
  // list are the ones that run short.
  count = 0;
  for (size_t i = entries.size(); i-- > 0;) {
    if (!entries[i].m_enabled) continue;
    int found = 0;
    ask(*entries[i].m_selector, out + count, max - count, found);
    count += found;
  }
}

}  // namespace

void CCollisionManager::GetFloorCollisionTriangles(TriangleSection* out, int max, int& count, const line3df& segment,
                                                   const CMatrix4<float>* matrix) {
  // count is written just when a floor answers, so callers must set it to 0 first, as TestFloorRay
  // does. Results of two floors are never mixed, so each selector is offered the full max.
  for (size_t i = m_floorSelectors.size(); i-- > 0;) {
    const FloorTriangleSelector& entry = m_floorSelectors[i];
    if (!entry.m_enabled) continue;
    int found = 0;
    entry.m_selector->getTriangles(out, max, found, segment, matrix);
    // The first floor that answers hides every floor loaded before it.
    if (found > 0) {
      count = found;
      return;
    }
  }
}

void CCollisionManager::GetFloorCollisionTriangles(TriangleSection* out, int max, int& count, const aabbox3df& box,
                                                   const CMatrix4<float>* matrix) {
  gatherFromLast(m_floorSelectors, out, max, count, [&](auto& selector, TriangleSection* at, int room, int& found) {
    selector.getTriangles(at, room, found, box, matrix);
  });
}

void CCollisionManager::GetWallCollisionTriangles(triangle3df* out, int max, int& count, const line3df& segment,
                                                  const CMatrix4<float>* matrix) {
  gatherFromLast(m_wallSelectors, out, max, count, [&](auto& selector, triangle3df* at, int room, int& found) {
    selector.getTriangles(at, room, found, segment, matrix);
  });
}

void CCollisionManager::GetWallCollisionTriangles(triangle3df* out, int max, int& count, const aabbox3df& box,
                                                  const CMatrix4<float>* matrix) {
  gatherFromLast(m_wallSelectors, out, max, count, [&](auto& selector, triangle3df* at, int room, int& found) {
    // The Ext query leaves out triangles wholly beyond a face of the box, which saves room in the
    // output for nearer ones.
    selector.getTrianglesExt(at, room, found, box, matrix);
  });
}

bool CCollisionManager::TestFloorRay(line3df& segment, vector3df& position, bool computeHeight,
                                     TriangleSection* section, bool highest) {
  int count = 0;
  // Without a height only whether any section meets the segment counts: the first one found
  // answers (the floors are asked in the same order, and one that finds any finds a first).
  GetFloorCollisionTriangles(m_floorSections, computeHeight ? MAX_FLOOR_SECTIONS : 1, count, segment, nullptr);
  // Without a height, or without a section, position and the caller's section stay untouched.
  if (!computeHeight || count == 0) return count > 0;
  const float startY = segment.start.Y, endY = segment.end.Y;
  // best starts at the end of the segment that a hit has to beat: the lower end for highest, the
  // upper end otherwise. On a ray from Y 100 to 0 with hits at 20 and 60, highest takes best from
  // 0 to 20 to 60.
  float best = highest ? (startY < endY ? startY : endY) : (startY > endY ? startY : endY);
  int chosen = -1;
  for (int i = 0; i < count; ++i) {
    vector3df p;
    if (!m_floorSections[i].m_triangle.getIntersectionWithLimitedLine(segment, p)) continue;
    if (highest ? p.Y > best : p.Y < best) {
      best = p.Y;
      chosen = i;
    }
  }
  if (section && chosen >= 0) *section = m_floorSections[chosen];
  position.Y = best;
  return true;
}

bool CCollisionManager::TestFloorRay(vector3df& position, float above, float below, bool computeHeight,
                                     TriangleSection* section, bool highest) {
  // The ray is clipped to the height range of the loaded floors. With position.Y 10, above 500,
  // below 10000 and a range of -40 to 110, it runs from 110 down to -40.
  const float top = position.Y + above < m_floorRangeMax ? position.Y + above : m_floorRangeMax;
  const float bottom = position.Y - below > m_floorRangeMin ? position.Y - below : m_floorRangeMin;
  line3df segment(position.X, top, position.Z, position.X, bottom, position.Z);
  return TestFloorRay(segment, position, computeHeight, section, highest);
}

bool CCollisionManager::TestFloorRay(vector3df& position, bool computeHeight) {
  line3df segment(position.X, m_floorRangeMax, position.Z, position.X, m_floorRangeMin, position.Z);
  return TestFloorRay(segment, position, computeHeight, nullptr, true);
}

bool CCollisionManager::TestFloorWithContactPoints(CCollidable& body, bool snap, bool farRays, bool lowest) {
  body.ComputeCollisionBody();
  const float above = farRays ? 100000.0f : 500.0f;
  const float below = farRays ? 100000.0f : 10000.0f;
  const bool computeHeight = snap || farRays;
  // Without computeHeight TestFloorRay fills in no section, so the record stays zero and so do the
  // values copied from it to the body.
  TriangleSection record = {};
  bool any = false;
  vector3df points[4];
  for (int i = 0; i < 4; ++i) {
    // The ray works on a copy, so the body's wheel heights change just in the last step, with snap
    // or farRays. A wheel for which no section is found gets its old height back.
    points[i] = body.m_wheelPoints[i];
    body.m_floorFound[i] = TestFloorRay(points[i], above, below, computeHeight, &record, !lowest);
    any = body.m_floorFound[i] || any;
    // The record keeps the last values found from wheel to wheel.
    body.m_floorGroups[i] = static_cast<int32_t>(record.m_groupId);
    body.m_floorColors[i] = record.m_color;
    // The low byte is stored as a signed value: 5 stays 5, 255 becomes -1.
    body.m_floorNavLines[i] = static_cast<int8_t>(record.m_navLineIndex & 0xff);
  }
  if (snap || farRays)
    for (int i = 0; i < 4; ++i) body.m_wheelPoints[i].Y = points[i].Y;
  return any;
}

bool CCollisionManager::TestFloorWithRadius(CCollidable& body, bool computeHeight) {
  body.ComputeCollisionBody();
  // The body's own centre is passed by reference, so with computeHeight a found floor overwrites
  // m_center.Y.
  return TestFloorRay(body.m_center, body.m_radius, body.m_radius, computeHeight, nullptr, true);
}

namespace {
vector3df triangleNormal(const triangle3df& t) {
  // Taking C before B decides which way the normal faces: A (0,0,0), B (1,0,0), C (0,0,1) give
  // (0,1,0). Its length is twice the triangle's area.
  return (t.pointC - t.pointA).crossProduct(t.pointB - t.pointA);
}
}  // namespace

// Returns the first accepted hit in gathering order, which need not be the nearest. result is
// written on a hit alone.
bool CCollisionManager::TestWallRay(const line3df& segment, CCollisionResult& result, bool anyFacing) {
  int count = 0;
  GetWallCollisionTriangles(m_wallTriangles, MAX_WALL_TRIANGLES, count, segment, nullptr);
  for (int i = 0; i < count; ++i) {
    const triangle3df& t = m_wallTriangles[i];
    vector3df h;
    if (!t.getIntersectionWithLimitedLine(segment, h)) continue;
    vector3df n = triangleNormal(t);
    // A triangle without area has a zero normal, which is left as it is to avoid dividing by zero.
    if (n.getLengthSQ() != 0) n.normalize();
    // A positive product means the segment runs along the normal and so meets the wall from
    // behind.
    if (!anyFacing && (h - segment.start).dotProduct(n) > 0) continue;
    result.m_point = h;
    result.m_normal = n;
    // d is how far the end lies behind the wall's plane. With normal (1,0,0), a hit at x 5 and the
    // end at x 3, d is 2 and the push (2,0,0) brings the end back to x 5.
    const float d = (h - segment.end).dotProduct(n);
    result.m_push.set(d * n.X, 0, d * n.Z);
    return true;
  }
  return false;
}

bool CCollisionManager::TestWallRay(const vector3df& start, const vector3df& end, vector3df& hit, vector3df& normal,
                                    bool) {
  const line3df segment(start, end);
  int count = 0;
  GetWallCollisionTriangles(m_wallTriangles, MAX_WALL_TRIANGLES, count, segment, nullptr);
  // Squared distances are enough to find the nearest hit. The segment's own length is the first
  // limit, and on a tie the later triangle wins.
  float best = end.getDistanceFromSQ(start);
  bool taken = false;
  for (int i = 0; i < count; ++i) {
    const triangle3df& t = m_wallTriangles[i];
    vector3df h;
    if (!t.getIntersectionWithLimitedLine(segment, h)) continue;
    const float d = start.getDistanceFromSQ(h);
    if (d > best) continue;
    hit = h;
    // The normal keeps its raw length here, unlike in the other overload.
    normal = triangleNormal(t);
    best = d;
    taken = true;
  }
  return taken;
}

bool CCollisionManager::TestLODRay(const vector3df& from, const vector3df& to) {
  if (!m_lodSelector) return false;
  int count = 0;
  // No exact intersection test follows: one triangle returned by the selector is enough to count
  // as a blocked view.
  m_lodSelector->getTriangles(m_lodTriangles, MAX_LOD_TRIANGLES, count, line3df(from, to), nullptr);
  return count > 0;
}
