/*
 * Answers floor rays from a callback and wall rays by a crossing test in x/z plus a height check,
 * and numbers new lines per type.
 */
#include "NavLineTestLines.h"

namespace navtest {

namespace {

float cross(float ax, float az, float bx, float bz) { return ax * bz - az * bx; }

}  // namespace

bool RecordingCollision::TestFloorRay(vector3df& position, bool setHeight) {
  // Stored before Y is overwritten below, so the log keeps the height asked from.
  floorRays.push_back(position);
  float height = 0;
  const bool found = floor(position.X, position.Z, height);
  if (setHeight) position.Y = found ? height : -100000.0f;
  return found;
}

bool RecordingCollision::TestWallRay(const line3df& segment, bool) {
  wallRays.push_back(segment);
  const float px = segment.start.X, pz = segment.start.Z;
  const float rx = segment.end.X - px, rz = segment.end.Z - pz;
  for (const Wall& w : walls) {
    const float sx = w.bx - w.ax, sz = w.bz - w.az;
    const float den = cross(rx, rz, sx, sz);
    // Parallel pairs, even overlapping ones, and purely vertical rays count as misses.
    if (den == 0) continue;
    // Ray (0,0)-(10,0) against wall (4,-1)-(4,1): den 20, t 0.4 along the ray, u 0.5 along the
    // wall.
    const float t = cross(w.ax - px, w.az - pz, sx, sz) / den;
    const float u = cross(w.ax - px, w.az - pz, rx, rz) / den;
    if (t < 0 || t > 1 || u < 0 || u > 1) continue;
    const float y = segment.start.Y + t * (segment.end.Y - segment.start.Y);
    if (y >= w.bottom && y <= w.top) return true;
  }
  return false;
}

NavLine* addLine(NavLineManager& manager, int slot, eNavLineType type, const std::vector<vector3df>& points) {
  NavLine* line = new NavLine(slot, manager.m_typeCounts[type]++, "test", type, points);
  manager.AdoptNavLine(line);
  return line;
}

}  // namespace navtest
