// The shakes the car physics gives the chase camera: impulses into the velocities of the
// camera's three springs, scaled by the camera's spring gains. The camera alone
// integrates them.
#include "game/camera/CameraCarShakes.h"

#include "game/camera/Camera.h"
#include "game/physics/CarBodyNeighbours.h"

namespace {

class CameraShakes : public CarCameraShakes {
 public:
  void AddVerticalShake(Camera* camera, float impulse) override {
    if (camera) camera->m_springZ.m_velocity += impulse;
  }
  void AddSideShake(Camera* camera, float impulse) override {
    if (camera) camera->m_springX.m_velocity += impulse;
  }
  float SideShakeFactor(Camera* camera) override { return camera ? camera->m_springGains[2] : 0.0f; }
  // Kick 1 (acceleration and braking) takes the first gain, kick 2 (the gear clock) the
  // second; any other kick none.
  float KickFactor(Camera* camera, int kick) override {
    return camera && (kick == 1 || kick == 2) ? camera->m_springGains[kick - 1] : 0.0f;
  }
  float LandingFactor(Camera* camera) override { return camera ? camera->m_springGains[4] : 0.0f; }
  void SetLandingShake(Camera* camera, float velocity) override {
    if (camera) camera->m_springY.m_velocity = velocity;
  }
};

CameraShakes s_shakes;

}  // namespace

void InstallCameraCarShakes() { SetCarCameraShakes(&s_shakes); }
