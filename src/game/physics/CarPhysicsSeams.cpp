/*
 * Keeps one replaceable pointer per neighbour. The car layer, camera and crash scene getters fall
 * back to a default object held here, so they can return references; the traffic getter has no
 * such object and returns null. Installed objects are not owned: they must outlive their use or be
 * replaced first.
 */
#include "game/physics/CarPhysicsSeams.h"

#include <atomic>

namespace seam {

namespace {
BaseCarManager* s_traffic = nullptr;
std::atomic<unsigned> s_trafficWaiting{0};
CarLayerValues s_waitingCars;
CarLayerValues* s_cars = nullptr;
CarCameraShakes s_waitingCamera;
CarCameraShakes* s_camera = nullptr;
CrashSceneBuilder s_waitingScenes;
CrashSceneBuilder* s_scenes = nullptr;
}  // namespace

BaseCarManager* TrafficCatalogue() {
  if (!s_traffic) kestr::reportWaitingAt(s_trafficWaiting, "TrafficManager", "Game::GetTrafficMgr");
  return s_traffic;
}

void SetTrafficCatalogue(BaseCarManager* catalogue) { s_traffic = catalogue; }

CarLayerValues& CarLayer() { return s_cars ? *s_cars : s_waitingCars; }
void SetCarLayer(CarLayerValues* values) { s_cars = values; }
CarCameraShakes& CarCamera() { return s_camera ? *s_camera : s_waitingCamera; }
void SetCarCamera(CarCameraShakes* shakes) { s_camera = shakes; }
CrashSceneBuilder& CrashScenes() { return s_scenes ? *s_scenes : s_waitingScenes; }
void SetCrashScenes(CrashSceneBuilder* builder) { s_scenes = builder; }

}  // namespace seam
