#include "game/collision/NavLineTrackCollision.h"

#include <atomic>

#include "game/collision/CCollisionManager.h"
#include "kestrbase/seam/WaitingNeighbour.h"

namespace {

class TrackCollision : public NavLineCollision {
 public:
  bool TestFloorRay(strova::core::vector3df& position, bool setHeight) override {
    CCollisionManager* manager = Manager("CCollisionManager::TestFloorRay");
    return manager && manager->TestFloorRay(position, setHeight);
  }
  bool TestWallRay(const strova::core::line3df& segment, bool first) override {
    CCollisionManager* manager = Manager("CCollisionManager::TestWallRay");
    CCollisionResult result;
    return manager && manager->TestWallRay(segment, result, first);
  }

 private:
  CCollisionManager* Manager(const char* call) {
    CCollisionManager* manager = CCollisionManager::s_pInstance;
    if (!manager) kestr::reportWaitingAt(m_site, "CCollisionManager", call);
    return manager;
  }
  std::atomic<unsigned> m_site{0};
};

}  // namespace

NavLineCollision& TrackCollisionForNavLines() {
  static TrackCollision collision;
  return collision;
}
