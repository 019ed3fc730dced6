// Navigation lines for tests, built straight from points: a manager of its own, lines
// adopted into their slots and completed over a collision double (a height field and a
// list of vertical walls, every ray recorded).
#pragma once

#include <functional>
#include <vector>

#include "core/line3d.h"
#include "game/world/NavLineCollision.h"
#include "game/world/NavLineManager.h"

namespace navtest {

using strova::core::line3df;
using strova::core::vector3df;

// Floor wherever the height field answers; walls are vertical segments in x/z from
// bottom to top (a segment crossing one in x/z between those heights hits it).
class RecordingCollision : public NavLineCollision {
 public:
  struct Wall {
    float ax, az, bx, bz;
    float bottom = -1e9f, top = 1e9f;
  };
  std::function<bool(float x, float z, float& height)> floor = [](float, float, float& h) {
    h = 0;
    return true;
  };
  std::vector<Wall> walls;
  std::vector<vector3df> floorRays;
  std::vector<line3df> wallRays;

  bool TestFloorRay(vector3df& position, bool setHeight) override;
  bool TestWallRay(const line3df& segment, bool first) override;
};

// A line in its slot of the manager, not yet completed.
NavLine* addLine(NavLineManager& manager, int slot, eNavLineType type, const std::vector<vector3df>& points);

}  // namespace navtest
