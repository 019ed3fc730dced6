// Where a position lies on a navigation line: neighbours, projections, the segment it is
// on and the nearest point and segment.
#include <cmath>

#include "game/world/NavLineManager.h"

using strova::core::vector3df;

const NavLine* NavLineManager::WithPoints(int line) const {
  const NavLine* l = GetNavLine(line);
  return l && l->m_pointCount != 0 ? l : nullptr;
}

const NavLine* NavLineManager::WithPoint(int line, int c) const {
  const NavLine* l = WithPoints(line);
  return l && c >= 0 && static_cast<unsigned>(c) < l->m_pointCount ? l : nullptr;
}

int NavLineManager::GetNextPointIndex(int line, int i) const {
  const NavLine* l = WithPoints(line);
  if (!l) return -1;
  return static_cast<unsigned>(i + 1) < l->m_pointCount && i + 1 >= 0 ? i + 1 : 0;
}

int NavLineManager::GetLastPointIndex(int line, int i) const {
  const NavLine* l = WithPoints(line);
  if (!l) return -1;
  return i - 1 < 0 ? static_cast<int>(l->m_pointCount) - 1 : i - 1;
}

int NavLineManager::GetPointIndex(int line, int i, bool forward) const {
  return forward ? GetNextPointIndex(line, i) : GetLastPointIndex(line, i);
}

vector3df NavLineManager::GetPoint(int line, int i) const {
  const NavLine* l = WithPoint(line, i);
  return l ? l->m_points[i] : vector3df();
}

vector3df NavLineManager::GetSegment(int line, int c) const {
  const NavLine* l = WithPoint(line, c);
  if (!l) return vector3df();
  const vector3df& a = l->m_points[l->last(c)];
  const vector3df& b = l->m_points[c];
  return vector3df(b.X - a.X, 0, b.Z - a.Z);
}

vector3df NavLineManager::GetSegmentWithY(int line, int c, int lane) const {
  const NavLine* l = WithPoint(line, c);
  if (!l || lane < 0 || lane >= LANE_COUNT || l->m_lanes[lane].size() != l->m_pointCount) return vector3df();
  return l->m_lanes[lane][c].m_position - l->m_lanes[lane][l->last(c)].m_position;
}

float NavLineManager::GetProjectionRatio(int line, int i, bool forward, vector3df pos) const {
  const NavLine* l = WithPoint(line, i);
  if (!l) return 0;
  const vector3df& a = l->m_points[i];
  const vector3df& b = l->m_points[forward ? l->next(i) : l->last(i)];
  const float dz = b.Z - a.Z;
  const float dx = b.X - a.X;
  const float length = dz * dz + dx * dx;
  // Points that coincide horizontally span no segment to project on.
  if (length == 0) return 0;
  return (dz * (pos.Z - a.Z) + dx * (pos.X - a.X)) / length;
}

std::pair<float, float> NavLineManager::GetCurrentAndLastSegmentProjectionRatios(int line, int c,
                                                                                 vector3df pos) const {
  const NavLine* l = WithPoint(line, c);
  if (!l) return std::make_pair(0.0f, 0.0f);
  const unsigned p = l->last(c);
  const float current = GetProjectionRatio(line, p, true, pos);
  const float previous = GetProjectionRatio(line, l->last(p), true, pos);
  return std::make_pair(previous, current);
}

bool NavLineManager::IsOnCurrentSegment(int line, int c, vector3df pos) const {
  if (!WithPoint(line, c)) return false;
  const std::pair<float, float> r = GetCurrentAndLastSegmentProjectionRatios(line, c, pos);
  // Past the start of the segment but beyond the end of the previous one: the wedge on
  // the outside of the corner belongs to the current segment.
  return r.second >= 0 ? r.second <= 1 : r.first > 1;
}

int NavLineManager::UpdatePoint(int line, int c, vector3df pos) const {
  const NavLine* l = WithPoint(line, c);
  if (!l) return -1;
  const std::pair<float, float> r = GetCurrentAndLastSegmentProjectionRatios(line, c, pos);
  if (r.second > 1) return static_cast<int>(l->next(c));
  if (r.second < 0 && r.first <= 1) return static_cast<int>(l->last(c));
  return c;
}

int NavLineManager::GetClosestPointIndexToPos(int line, vector3df pos) const {
  const NavLine* l = WithPoints(line);
  if (!l) return -1;
  int best = 0;
  float bestDistance = pos.getDistanceFromSQ(l->m_points[0]);
  for (unsigned i = 1; i < l->m_pointCount; ++i) {
    const float d = pos.getDistanceFromSQ(l->m_points[i]);
    if (d < bestDistance) {
      bestDistance = d;
      best = static_cast<int>(i);
    }
  }
  return best;
}

std::pair<int, int> NavLineManager::GetClosestSegmentToPos(int line, vector3df pos) const {
  const NavLine* l = WithPoints(line);
  if (!l) return std::make_pair(-1, -1);
  // IsOnCurrentSegment for every point in one pass over the points: the ratio on the
  // segment ending at i is the "previous" ratio of the segment ending at next(i), so each
  // is placed once. Only where a ratio lies within a millionth of 0 or 1 is the quotient
  // itself needed; elsewhere numerator against denominator decides the same way.
  const unsigned n = l->m_pointCount;
  const vector3df* P = l->m_points.data();
  // -1 below 0, 0 in [0, 1], 1 above 1, -2 for no number (neither at least 0 nor above 1).
  const auto side = [&pos](const vector3df& a, const vector3df& b) {
    const float dz = b.Z - a.Z;
    const float dx = b.X - a.X;
    const float length = dz * dz + dx * dx;
    if (length == 0) return 0;
    const float num = dz * (pos.Z - a.Z) + dx * (pos.X - a.X);
    const float margin = length * 1e-6f;
    if (num > length + margin) return 1;
    if (num < length - margin && num > margin) return 0;
    if (num < -margin) return -1;
    const float r = num / length;
    return r < 0 ? -1 : (r <= 1 ? 0 : (r > 1 ? 1 : -2));
  };
  int previous = n > 1 ? side(P[n - 2], P[n - 1]) : 0;
  int found = -1;
  float bestDistance = 0;
  const vector3df* before = &P[n - 1];
  for (unsigned i = 0; i < n; ++i) {
    const int current = side(*before, P[i]);
    before = &P[i];
    const bool on = current >= 0 ? current == 0 : previous == 1;
    previous = current;
    if (!on) continue;
    const float d = pos.getDistanceFromSQ(P[i]);
    if (found < 0 || d < bestDistance) {
      bestDistance = d;
      found = static_cast<int>(i);
    }
  }
  if (found >= 0) return std::make_pair(found, static_cast<int>(l->last(found)));
  // On no segment: the nearest point and whichever neighbour lies nearer, the forward
  // segment on a tie.
  const unsigned k = static_cast<unsigned>(GetClosestPointIndexToPos(line, pos));
  const unsigned nx = l->next(k);
  const unsigned pv = l->last(k);
  if (pos.getDistanceFromSQ(l->m_points[nx]) > pos.getDistanceFromSQ(l->m_points[pv]))
    return std::make_pair(static_cast<int>(k), static_cast<int>(pv));
  return std::make_pair(static_cast<int>(nx), static_cast<int>(k));
}

vector3df NavLineManager::GetProjectedTrackPosition(int line, int c, vector3df pos, float fraction) const {
  const NavLine* l = WithPoint(line, c);
  if (!l) return vector3df(0, pos.Y, 0);
  const unsigned p = l->last(c);
  const float r = GetProjectionRatio(line, static_cast<int>(p), true, pos);
  const vector3df& a = l->m_points[p];
  const vector3df& b = l->m_points[c];
  vector3df result(a.X + r * (b.X - a.X), pos.Y, a.Z + r * (b.Z - a.Z));
  if (fraction != 0) {
    result.X += (b.X - a.X) * fraction;
    result.Z += (b.Z - a.Z) * fraction;
  }
  return result;
}

vector3df NavLineManager::GetProjectedTrackOrientation(int line, int c, bool backward) const {
  const NavLine* l = WithPoint(line, c);
  if (!l) return vector3df();
  const vector3df& here = l->m_points[c];
  const vector3df& before = l->m_points[l->last(c)];
  vector3df v = backward ? before - here : here - before;
  const float lengthSQ = v.getLengthSQ();
  if (lengthSQ != 0) {
    const float length = std::sqrt(lengthSQ);
    v = vector3df(v.X / length, v.Y / length, v.Z / length);
  }
  return v;
}
