/*
 * Answers floor and wall ray tests by forwarding them to whichever collision manager currently
 * exists; the pointer is read anew for every ray, so managers may come and go while the lanes keep
 * one shared adapter.
 */
#include "game/collision/NavLineTrackCollision.h"

#include <android/log.h>

#include <atomic>

#include "game/collision/CCollisionManager.h"

namespace {

class TrackCollision : public NavLineCollision {
 public:
  bool TestFloorRay(strova::core::vector3df& position, bool setHeight) override {
    CCollisionManager* manager = Manager();
    return manager && manager->TestFloorRay(position, setHeight);
  }
  bool TestWallRay(const strova::core::line3df& segment, bool first) override {
    CCollisionManager* manager = Manager();
    // The hit details stay in this local result and are dropped; the caller learns only whether a
    // wall was hit.
    CCollisionResult result;
    return manager && manager->TestWallRay(segment, result, first);
  }

 private:
  // The lanes cast many rays: a missing manager is said once until there is one again.
  CCollisionManager* Manager() {
    CCollisionManager* manager = CCollisionManager::s_pInstance;
    // exchange returns the old flag, so when several rays miss the manager only the one that turns
    // the flag true logs. The next ray that finds a manager clears it, which arms the message
    // again.
    if (manager) m_said = false;
    else if (!m_said.exchange(true))
      __android_log_print(ANDROID_LOG_WARN, "NavLineManager",
                          "no collision manager: the lanes find no floor and no wall");
    return manager;
  }
  std::atomic<bool> m_said{false};
};

}  // namespace

NavLineCollision& TrackCollisionForNavLines() {
  static TrackCollision collision;
  return collision;
}
