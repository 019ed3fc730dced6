// What the navigation lines ask of the track's collision when their lanes are built: a
// vertical floor ray at a point and a wall ray along a segment. The track's collision
// manager answers through an adapter the hub installs (collision/NavLineTrackCollision.h);
// tests install a double of their own.
//
//   manager->SetCollision(&TrackCollisionForNavLines());
//   collision.TestFloorRay(position, true);                 // height from the floor
//   collision.TestWallRay(line3df(a, b), true);             // first hit only
#pragma once

#include "core/line3d.h"
#include "core/vector3d.h"

class NavLineCollision {
 public:
  virtual ~NavLineCollision() {}
  // True when floor lies along the vertical ray at position; with setHeight the
  // position's height becomes the highest floor hit (the ray's bottom when none).
  virtual bool TestFloorRay(strova::core::vector3df& position, bool setHeight) = 0;
  // True when the segment hits a wall; with first the search stops at the first hit.
  virtual bool TestWallRay(const strova::core::line3df& segment, bool first) = 0;
};
