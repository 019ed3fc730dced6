// One navigation line of a track: its points in driving order, the segment lengths and
// distances to the end, its 13 lanes and, on the centre route, which traffic and camera
// points lie nearest each of its points. The manager (NavLineManager.h) owns the lines and
// answers every query on them; a line is a plain record.
//
// Point-index convention: a position's progress is held as the end point c of the segment
// it is on; segment c runs from point last(c) to point c, and next and last wrap on every
// line, open ones too (segment 0 runs from the last point back to the first).
#pragma once

#include <string>
#include <vector>

#include "core/vector3d.h"

namespace strova {
namespace scene {
class ISceneNode;
}
}  // namespace strova

enum eNavLineType {
  NAVLINE_CENTER_ROUTE = 0,
  NAVLINE_CAMERA = 1,
  NAVLINE_TRAFFIC = 2,
  NAVLINE_CUSTOM_SPLINE = 3,
  NAVLINE_START = 4,
  NAVLINE_TYPE_COUNT = 5
};

// Lanes 0 to 12; lane 6 is the line itself.
enum eLaneBehaviour { LANE_COUNT = 13, LANE_CENTER = 6 };

// The lateral offset of each lane, in world units; positive lies on the side where
// GetDistanceToNavLine is positive.
extern const float aLANEBHV_DISTANCES[LANE_COUNT];

struct sLanePoint {
  bool m_isValid = false;
  strova::core::vector3df m_position;
};

struct sTrafficPointProjection {
  int m_line;   // slot of a traffic line
  int m_point;  // point index on it
};

struct sCameraPointProjection {
  int m_point;  // point index on the camera spline
};

class NavLineCollision;
class NavLineManager;

class NavLine {
 public:
  // A line over the given points (the building reads them from the level scene).
  NavLine(int slot, int typeIndex, const char* name, eNavLineType type,
          std::vector<strova::core::vector3df> points);
  // A line over the vertices of the first collada mesh at or below node, whose mesh must
  // hold exactly one buffer; no points otherwise. A custom spline gets one free point at
  // each end (see NavLineManager::InitNavLinePreCollInit).
  NavLine(int slot, int typeIndex, const char* name, eNavLineType type, strova::scene::ISceneNode* node);

  // Segment lengths, lanes dropped on the floor and their validity; the centre route's
  // nearby-point maps. The lanes are placed through the manager's queries and tested
  // against the track's collision.
  void InitNavLinePostCollInit(NavLineManager& manager, NavLineCollision& collision);

  unsigned next(unsigned i) const { return i + 1 < m_pointCount ? i + 1 : 0; }
  unsigned last(unsigned i) const { return i == 0 ? m_pointCount - 1 : i - 1; }

  int m_index;
  int m_typeIndex;
  std::string m_name;
  eNavLineType m_type;
  unsigned m_pointCount = 0;
  std::vector<strova::core::vector3df> m_points;
  std::vector<float> m_segmentLengths;
  std::vector<float> m_distanceToEnd;
  std::vector<sLanePoint> m_lanes[LANE_COUNT];
  std::vector<std::vector<sTrafficPointProjection>> m_trafficPointsNearby;
  std::vector<std::vector<sCameraPointProjection>> m_cameraPointsNearby;
  int m_trafficCarModel = -1;
  int m_maxTrafficCars = -1;
  bool m_despawnAtEnd = false;
  int m_entryPoint = -1;
  int m_exitPoint = -1;
  int m_shortcutChance = 50;
  std::string m_requiredEvent;
  bool m_notAShortcut = false;

 private:
  void ComputeLengths();
  bool HasAllLanes() const;
  void ComputeLanePositions(NavLineManager& manager, NavLineCollision& collision);
  bool IsLanePointValid(NavLineManager& manager, NavLineCollision& collision, int lane, unsigned j);
  void ComputeNearbyPoints(NavLineManager& manager);
};
