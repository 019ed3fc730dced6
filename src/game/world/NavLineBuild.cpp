// Building a track's navigation lines from the spline meshes of its level scene: the eight
// fixed lines by name, then every child of the root named like a traffic line or a custom
// spline, in child order. Each spline node is removed from the scene once its line holds
// the points.
#include <android/log.h>

#include <atomic>
#include <cstring>
#include <string>

#include "collada/database/ColladaNodeTypes.h"
#include "game/world/NavLineCollision.h"
#include "game/world/NavLineManager.h"
#include "scene/ISceneNode.h"

using strova::core::vector3df;
using strova::scene::ISceneNode;

namespace {

const char* const kTag = "NavLineManager";

struct NavLineName {
  const char* m_name;
  eNavLineType m_type;
};

const NavLineName NAV_LINE_NAME[NavLineManager::FIXED_NAVLINES] = {
    {"CENTER_ROUTE", NAVLINE_CENTER_ROUTE},         {"camera_customspline", NAVLINE_CAMERA},
    {"start0_customspline", NAVLINE_START},         {"start1_customspline", NAVLINE_START},
    {"start2_customspline", NAVLINE_START},         {"start3_customspline", NAVLINE_START},
    {"start4_customspline", NAVLINE_START},         {"start5_customspline", NAVLINE_START},
};

struct NameAndType {
  std::string m_name;
  eNavLineType m_type;
};

// No collision installed: the lanes find no floor and no wall, said once per run.
class NavLineCollisionNone : public NavLineCollision {
 public:
  bool TestFloorRay(vector3df&, bool) override { return Nothing(); }
  bool TestWallRay(const strova::core::line3df&, bool) override { return Nothing(); }

 private:
  bool Nothing() {
    if (!m_said.exchange(true))
      __android_log_print(ANDROID_LOG_WARN, kTag, "no collision set: the lanes find no floor and no wall");
    return false;
  }
  std::atomic<bool> m_said{false};
};

bool Listed(const std::vector<NameAndType>& list, const char* name) {
  for (const NameAndType& entry : list)
    if (entry.m_name == name) return true;
  return false;
}

}  // namespace

void NavLineManager::NavLineInitPreCollInit(ISceneNode* root) {
  Uninit();
  std::vector<NameAndType> list;
  for (const NavLineName& fixed : NAV_LINE_NAME) list.push_back({fixed.m_name, fixed.m_type});
  bool reportedFull = false;
  if (root) {
    for (ISceneNode* child : root->getChildren()) {
      const char* name = child->getName();
      const bool traffic = std::strstr(name, "traffic_") != nullptr;
      if (!traffic && !std::strstr(name, "_customspline")) continue;
      if (Listed(list, name)) continue;
      // The slot array holds 33 lines: further ones are left out, said once.
      if (list.size() >= static_cast<size_t>(MAX_NAVLINES)) {
        if (!reportedFull)
          __android_log_print(ANDROID_LOG_WARN, kTag, "more than %d navigation lines: \"%s\" and later ones are left out",
                              MAX_NAVLINES, name);
        reportedFull = true;
        continue;
      }
      child->setFlag(strova::scene::ESNF_ANIMATED, false);
      list.push_back({name, traffic ? NAVLINE_TRAFFIC : NAVLINE_CUSTOM_SPLINE});
    }
  }
  m_navLineCount = static_cast<int>(list.size());
  if (!root) return;
  for (size_t i = 0; i < list.size(); ++i) {
    ISceneNode* node = root->getSceneNodeFromName(list[i].m_name.c_str());
    if (!node) continue;
    InitNavLinePreCollInit(static_cast<int>(i), node, list[i].m_type);
    node->remove();
  }
}

bool NavLineManager::InitNavLinePreCollInit(int slot, ISceneNode* node, eNavLineType type) {
  if (slot < 0 || slot >= MAX_NAVLINES) return false;
  NavLine* line = new NavLine(slot, m_typeCounts[type]++, node->getName(), type, node);
  if (type == NAVLINE_CUSTOM_SPLINE) SnapToCentreRoute(*line);
  if (type == NAVLINE_TRAFFIC && line->m_pointCount != 0) {
    const float ends = line->m_points[0].getDistanceFromSQ(line->m_points[line->m_pointCount - 1]);
    line->m_despawnAtEnd = ends > 1000000.0f;
  }
  delete m_navLines[slot];
  m_navLines[slot] = line;
  return true;
}

// A custom spline leaves the centre route at the start of the segment nearest its first
// own point and rejoins it at the end of the segment nearest its last. Without a centre
// route its ends stay its own first and last vertices.
void NavLineManager::SnapToCentreRoute(NavLine& spline) const {
  const unsigned n = spline.m_pointCount;
  if (n < 2) return;
  std::vector<vector3df>& P = spline.m_points;
  if (!WithPoints(0)) {
    P[0] = P[1];
    P[n - 1] = P[n - 2];
    return;
  }
  spline.m_entryPoint = GetClosestSegmentToPos(0, P[1]).second;
  spline.m_exitPoint = GetClosestSegmentToPos(0, P[n - 2]).first;
  P[0] = GetPoint(0, spline.m_entryPoint);
  P[n - 1] = GetPoint(0, spline.m_exitPoint);
}

void NavLineManager::NavLineInitPostCollInit() {
  static NavLineCollisionNone none;
  NavLineCollision& collision = m_collision ? *m_collision : none;
  for (int slot = 0; slot < m_navLineCount; ++slot)
    if (m_navLines[slot]) m_navLines[slot]->InitNavLinePostCollInit(*this, collision);
}
