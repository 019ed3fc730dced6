// How far along and beside a navigation line a position lies, its lanes, and moving a
// position along a line.
#include <cfloat>
#include <cmath>

#include "game/world/NavLineManager.h"

using strova::core::vector3df;

namespace {

// The single-precision cosine of a quarter turn: the lateral offset is the segment's
// direction turned about the vertical axis by a rotation built from it.
const float QUARTER_TURN_COSINE = 6.123234e-17f;

}  // namespace

float NavLineManager::GetSegmentDistance(int line, int a, int b) const {
  const NavLine* l = WithPoint(line, a);
  if (!l || !WithPoint(line, b) || l->m_segmentLengths.size() != l->m_pointCount) return 0;
  const std::vector<float>& L = l->m_segmentLengths;
  float sum = 0;
  if (a <= b) {
    for (int i = a; i < b; ++i) sum += L[i];
    return sum;
  }
  // Wraps through the closing segment.
  for (unsigned i = static_cast<unsigned>(a); i < l->m_pointCount; ++i) sum += L[i];
  for (int i = 0; i < b; ++i) sum += L[i];
  return sum;
}

float NavLineManager::GetNavLineLength(int line) const {
  const NavLine* l = WithPoints(line);
  return l && !l->m_distanceToEnd.empty() ? l->m_distanceToEnd[0] : 0;
}

float NavLineManager::GetDistanceLeft(int line, int c, vector3df pos, bool toLoopEnd) const {
  const NavLine* l = WithPoint(line, c);
  if (!l || l->m_distanceToEnd.size() != l->m_pointCount) return 0;
  const unsigned p = l->last(c);
  const float r = GetProjectionRatio(line, static_cast<int>(p), true, pos);
  const float D = toLoopEnd ? l->m_distanceToEnd[p] : l->m_distanceToEnd[p] - l->m_distanceToEnd[l->m_pointCount - 1];
  return D - r * l->m_segmentLengths[p];
}

float NavLineManager::GetDistanceLeftOpenSpline(int line, int c, vector3df pos) const {
  const NavLine* l = WithPoint(line, c);
  if (!l || l->m_segmentLengths.size() != l->m_pointCount) return 0;
  const int lastPoint = static_cast<int>(l->m_pointCount) - 1;
  if (c == 0) return GetSegmentDistance(line, 0, lastPoint) + pos.getDistanceFrom(l->m_points[0]);
  const float toPoint = GetProjectionRatio(line, c, false, pos) * l->m_segmentLengths[l->last(c)];
  if (c == lastPoint) return toPoint;
  return GetSegmentDistance(line, c, lastPoint) + toPoint;
}

float NavLineManager::GetRealDistanceLeft(int line, int c, vector3df pos) const {
  const NavLine* l = WithPoint(line, c);
  if (!l) return 0;
  switch (l->m_type) {
    case NAVLINE_CUSTOM_SPLINE: {
      // The rest of the shortcut, then the rest of the loop from where it rejoins.
      const int e = l->m_exitPoint;
      return GetDistanceLeftOpenSpline(line, c, pos) + GetDistanceLeft(0, e, GetPoint(0, e), true);
    }
    case NAVLINE_TRAFFIC: return GetDistanceLeft(0, GetClosestSegmentToPos(0, pos).first, pos, true);
    default: return GetDistanceLeft(line, c, pos, true);
  }
}

float NavLineManager::GetDistanceToNavLine(int line, int c, vector3df pos) const {
  const NavLine* l = WithPoint(line, c);
  if (!l || l->m_segmentLengths.size() != l->m_pointCount) return 0;
  const unsigned p = l->last(c);
  const float length = l->m_segmentLengths[p];
  if (length == 0) return 0;
  const vector3df& a = l->m_points[p];
  const vector3df& b = l->m_points[c];
  return ((b.Z - a.Z) * (a.X - pos.X) - (b.X - a.X) * (a.Z - pos.Z)) / length;
}

bool NavLineManager::IsCurrentLaneValid(int line, int c, int lane) const {
  const NavLine* l = WithPoint(line, c);
  if (!l || lane < 0 || lane >= LANE_COUNT) return false;
  const std::vector<sLanePoint>& points = l->m_lanes[lane];
  if (points.size() != l->m_pointCount) return false;
  if (!points[l->last(c)].m_isValid || !points[c].m_isValid) return false;
  if (l->m_type == NAVLINE_CENTER_ROUTE && !points[l->next(c)].m_isValid) return false;
  return true;
}

int NavLineManager::GetClosestLane(int line, int c, vector3df pos) const {
  if (!WithPoint(line, c)) return LANE_COUNT;
  const float d = GetDistanceToNavLine(line, c, pos);
  float best = FLT_MAX;
  int lane = LANE_COUNT;
  for (int k = 0; k < LANE_COUNT; ++k) {
    const float gap = std::fabs(d - aLANEBHV_DISTANCES[k]);
    if (gap < best) {
      best = gap;
      lane = k;
    }
  }
  return lane;
}

vector3df NavLineManager::AdvanceOnSpline(int line, int& c, vector3df pos, float distance, float lateral) const {
  const NavLine* l = WithPoint(line, c);
  if (!l) return pos;
  const float length = GetNavLineLength(line);
  // Each pass is one level of the move: project onto segment c, then either stay inside
  // it or cross its end and carry on from the point crossed with what is left. A move no
  // longer than the line crosses each point at most about once; the cap only stops lines
  // whose lengths lose the remainder to rounding (points far out, fuzzed data).
  const unsigned maxPasses = 2 * l->m_pointCount + 4;
  for (unsigned pass = 0; pass < maxPasses; ++pass) {
    pos = GetProjectedTrackPosition(line, c, pos, 0);
    const float g = std::fabs(distance);
    if (!(g > 0 && g <= length)) break;
    const unsigned p = l->last(c);
    const float seg = GetSegmentDistance(line, static_cast<int>(p), c);
    const bool forward = distance > 0;
    float room = seg * (forward ? GetProjectionRatio(line, c, false, pos)
                                : GetProjectionRatio(line, static_cast<int>(p), true, pos));
    if (g < room) {
      pos = GetProjectedTrackPosition(line, c, pos, distance / seg);
      break;
    }
    if (forward) {
      pos = l->m_points[c];
      c = static_cast<int>(l->next(c));
    } else {
      pos = l->m_points[p];
      room = -room;
      c = static_cast<int>(p);
    }
    distance -= room;
  }
  if (lateral != 0) {
    vector3df s = GetSegment(line, c);
    if (s.getLength() != 0) s.normalize();
    pos.X += lateral * (s.X * QUARTER_TURN_COSINE - s.Z);
    pos.Z += lateral * (s.X + s.Z * QUARTER_TURN_COSINE);
  }
  return pos;
}
