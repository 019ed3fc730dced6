// The shell's calls on the current scene and its camera (platform/hub/HubSeams.h),
// answered by BaseScene and Camera. Installed when the library is loaded; tests install
// them again after a reset with InstallBaseSceneSeams.
#include "game/camera/Camera.h"
#include "game/scene/BaseScene.h"
#include "game/car/RaceCar.h"
#include "game/scene/MenuScene.h"
#include "game/scene/TrackScene.h"
#include "platform/hub/HubSeams.h"
#include "scene/ICameraSceneNode.h"

namespace {

// Holds no state: each call works on the scene or camera passed in, or on BaseScene's statics. A
// null scene or camera is accepted and gives false, null, 0 or a default vector, so the shell can
// call without testing first.
class GameScenes : public seam::Scene {
 public:
  typedef strova::core::vector3df vec;
  // Points into the static buffer itself, so the text changes when a scene is constructed or
  // destroyed.
  const char* CurrentSceneName() override { return BaseScene::m_currentScene; }
  int CurrentTrack() override { return BaseScene::m_currentTrack; }
  // The caller owns the new scene and gives it back through DeleteScene.
  BaseScene* CreateMenuScene(const char* file) override { return new MenuScene(file); }
  bool SceneCreateCamera(BaseScene* scene) override {
    if (!scene) return false;
    scene->SceneCreateCamera();
    // SceneCreateCamera is virtual and returns nothing, so success is read from the camera being
    // there afterwards.
    return scene->GetCamera() != nullptr;
  }
  void DeleteScene(BaseScene* scene) override { delete scene; }
  bool IsHeld(BaseScene* scene) override { return scene && scene->m_paused; }
  void ScenePreUpdate(BaseScene* scene, int dt) override {
    if (scene) scene->ScenePreUpdate(dt);
  }
  void SceneUpdate(BaseScene* scene, int dt) override {
    if (scene) scene->SceneUpdate(dt);
  }
  void SceneUpdateAudio(BaseScene* scene, int dt) override {
    if (scene) scene->SceneUpdateAudio(dt);
  }
  void SceneOnMenuReset(BaseScene* scene, bool force) override {
    if (scene) scene->SceneOnMenuReset(force);
  }
  void SceneOnTouch(BaseScene* scene, eTouchEvents event, int x, int y, int id) override {
    if (scene) scene->SceneOnTouch(event, x, y, id);
  }
  void OnTransitionCamAnimEnd(BaseScene* scene) override {
    if (scene) scene->OnTransitionCamAnimEnd();
  }
  void Camera_Update(BaseScene* scene, int dt) override {
    // Separate from ScenePreUpdate, which in BaseScene reaches Camera_PreUpdate instead.
    if (Camera* camera = GetCamera(scene)) camera->Camera_Update(dt);
  }
  Camera* GetCamera(BaseScene* scene) override { return scene ? scene->GetCamera() : nullptr; }
  vec CameraNodePosition(Camera* camera) override {
    strova::scene::ICameraSceneNode* node = camera ? camera->GetCameraNode() : nullptr;
    return node ? node->getAbsolutePosition() : vec();
  }
  vec CameraNodeTarget(Camera* camera) override {
    strova::scene::ICameraSceneNode* node = camera ? camera->GetCameraNode() : nullptr;
    return node ? node->getTarget() : vec();
  }
  RaceCar* GetPlayerCar(BaseScene* scene) override {
    // The cast gives null both for a null scene and for one that is not a TrackScene, so a menu
    // scene has no player car. The track queries below rely on the same test.
    TrackScene* track = dynamic_cast<TrackScene*>(scene);
    return track ? track->GetPlayerCar() : nullptr;
  }
  bool AdrenalineActive(BaseScene* scene) override {
    TrackScene* track = dynamic_cast<TrackScene*>(scene);
    return track && track->m_isAdrenalineActive;
  }
  int AdrenalineActivation(BaseScene* scene) override {
    TrackScene* track = dynamic_cast<TrackScene*>(scene);
    return track ? track->m_adrenalineCount : 0;
  }
  int OpponentCount(BaseScene* scene) override {
    TrackScene* track = dynamic_cast<TrackScene*>(scene);
    // One car is taken off for the player: 6 cars give 5 opponents. A count of 0 or -1 gives 0
    // instead of a negative number.
    return track && track->GetCarCount() > 0 ? track->GetCarCount() - 1 : 0;
  }
  int TotalCollectedItems(BaseScene* scene) override {
    TrackScene* track = dynamic_cast<TrackScene*>(scene);
    int items = 0;
    // Sums over the track's cars and skips empty slots: 3, null and 4 give 7. Without a track the
    // loop does not start.
    for (int i = 0; track && i < track->GetCarCount(); ++i) {
      if (RaceCar* car = track->GetCar(i)) items += car->m_collectedItems;
    }
    return items;
  }
  vec CameraNodeUpVector(Camera* camera) override {
    strova::scene::ICameraSceneNode* node = camera ? camera->GetCameraNode() : nullptr;
    return node ? node->getUpVector() : vec();
  }
};

// Defined above s_installed, since objects in one source file are initialised in order. The hub is
// given its address, so it has to last as long as the program.
GameScenes s_scenes;

}  // namespace

// Can be called repeatedly: it hands over the same object each time.
void InstallBaseSceneSeams() { seam::SetScenes(&s_scenes); }

namespace {
// At library load, before the hub is made.
const bool s_installed = (InstallBaseSceneSeams(), true);
}  // namespace
