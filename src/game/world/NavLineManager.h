// The track's navigation lines and every geometric question about them: the centre route
// (slot 0) that ranks the cars, the camera spline (slot 1), the six start splines of the
// grid (slots 2 to 7, grid position k in slot k + 2), then the traffic lines and custom
// splines (shortcuts) in the order the level scene holds them; 33 slots in all.
//
//   NavLineManager* lines = Game::GetNavLineMgr();
//   lines->NavLineInitPreCollInit(levelRoot);     // points from the level's spline meshes
//   ... the track's collision manager is created ...
//   lines->NavLineInitPostCollInit();             // lengths, lanes and their validity
//   int c = lines->GetClosestSegmentToPos(0, carPos).first;
//   c = lines->UpdatePoint(0, c, carPos);         // every frame, one step at a time
//   float left = lines->GetRealDistanceLeft(0, c, carPos);
//   lines->Uninit();                              // the track goes away
//
// A line is addressed by its slot, a place on it by a point index c (NavLine.h). Queries
// are horizontal (x and z) unless they say otherwise. A segment whose two points coincide
// horizontally projects every position at ratio 0 and lies at lateral distance 0; a line
// without points (or an empty slot) answers -1 for every point index, (-1, -1) for a
// segment, 0 for a distance and never reads a point. Render thread only; no query
// allocates but GetFilteredLanes.
#pragma once

#include <utility>
#include <vector>

#include "core/vector3d.h"
#include "game/world/NavLine.h"
#include "platform/hub/Singleton.h"

namespace strova {
namespace scene {
class ISceneNode;
}
}  // namespace strova

class NavLineCollision;

class NavLineManager : public Singleton<NavLineManager> {
 public:
  static constexpr int MAX_NAVLINES = 33;
  static constexpr int FIXED_NAVLINES = 8;

  NavLineManager();
  ~NavLineManager() override;
  NavLineManager(const NavLineManager&) = delete;
  NavLineManager& operator=(const NavLineManager&) = delete;

  // Building (NavLineBuild.cpp).
  void NavLineInitPreCollInit(strova::scene::ISceneNode* root);
  bool InitNavLinePreCollInit(int slot, strova::scene::ISceneNode* node, eNavLineType type);
  void NavLineInitPostCollInit();
  // The track's collision as the lane tests see it; null: the tests find no floor and no
  // wall, reported once.
  void SetCollision(NavLineCollision* collision) { m_collision = collision; }
  // Takes over a line built elsewhere into its own slot (m_index); a line already there
  // goes. False (and the line freed) for a slot outside the array.
  bool AdoptNavLine(NavLine* line);

  void Uninit();
  void UninitNavLine(int slot);

  bool IsValid() const { return m_navLineCount != 0; }
  int GetNavLineCount() const { return m_navLineCount; }
  // The line in a slot, null for an empty slot or one outside the array.
  NavLine* GetNavLine(int line) const;
  int GetNavLineIndexByName(const char* name) const;
  // A new list of the lines of that type, in slot order.
  std::vector<NavLine*>* GetFilteredLanes(eNavLineType type) const;
  int GetTypeCount(eNavLineType type) const { return m_typeCounts[type]; }

  // Queries (NavLineQueries.cpp, NavLineDistances.cpp).
  int GetNextPointIndex(int line, int i) const;
  int GetLastPointIndex(int line, int i) const;
  int GetPointIndex(int line, int i, bool forward) const;
  strova::core::vector3df GetPoint(int line, int i) const;
  strova::core::vector3df GetSegment(int line, int c) const;
  strova::core::vector3df GetSegmentWithY(int line, int c, int lane) const;
  float GetProjectionRatio(int line, int i, bool forward, strova::core::vector3df pos) const;
  std::pair<float, float> GetCurrentAndLastSegmentProjectionRatios(int line, int c,
                                                                   strova::core::vector3df pos) const;
  bool IsOnCurrentSegment(int line, int c, strova::core::vector3df pos) const;
  int UpdatePoint(int line, int c, strova::core::vector3df pos) const;
  int GetClosestPointIndexToPos(int line, strova::core::vector3df pos) const;
  std::pair<int, int> GetClosestSegmentToPos(int line, strova::core::vector3df pos) const;
  strova::core::vector3df GetProjectedTrackPosition(int line, int c, strova::core::vector3df pos,
                                                    float fraction) const;
  float GetDistanceLeft(int line, int c, strova::core::vector3df pos, bool toLoopEnd) const;
  float GetDistanceLeftOpenSpline(int line, int c, strova::core::vector3df pos) const;
  float GetRealDistanceLeft(int line, int c, strova::core::vector3df pos) const;
  float GetDistanceToNavLine(int line, int c, strova::core::vector3df pos) const;
  float GetSegmentDistance(int line, int a, int b) const;
  float GetNavLineLength(int line) const;
  bool IsCurrentLaneValid(int line, int c, int lane) const;
  int GetClosestLane(int line, int c, strova::core::vector3df pos) const;
  strova::core::vector3df AdvanceOnSpline(int line, int& c, strova::core::vector3df pos, float distance,
                                          float lateral) const;
  strova::core::vector3df GetProjectedTrackOrientation(int line, int c, bool backward) const;

  NavLine* m_navLines[MAX_NAVLINES];
  int m_navLineCount;
  int m_typeCounts[NAVLINE_TYPE_COUNT];

 private:
  // The line of a slot when it has points and c names one of them, else null.
  const NavLine* WithPoint(int line, int c) const;
  const NavLine* WithPoints(int line) const;
  void SnapToCentreRoute(NavLine& spline) const;

  NavLineCollision* m_collision;
};
