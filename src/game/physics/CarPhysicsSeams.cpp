#include "game/physics/CarPhysicsSeams.h"

#include <atomic>

#include "kestrbase/seam/WaitingNeighbour.h"

namespace seam {

namespace {
BaseCarManager* s_traffic = nullptr;
std::atomic<unsigned> s_trafficWaiting{0};
}  // namespace

BaseCarManager* TrafficCatalogue() {
  if (!s_traffic) kestr::reportWaitingAt(s_trafficWaiting, "TrafficManager", "Game::GetTrafficMgr");
  return s_traffic;
}

void SetTrafficCatalogue(BaseCarManager* catalogue) { s_traffic = catalogue; }

}  // namespace seam
