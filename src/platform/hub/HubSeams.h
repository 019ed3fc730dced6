// The calls that the shell (the application object, the hub, the states) makes into
// neighbours that are built elsewhere: the scenes. Each neighbour is one small interface named
// after the calls made to it; whoever builds the neighbour installs an implementation:
//
//   seam::SetSWFManager(&theFlashManager);   // ...
//   seam::SWF().SWFLoad();                   // the shell's call site
//   seam::ResetAll();                        // tests: back to the neutral defaults
//
// With nothing installed every call is skipped and answers a neutral value (0, false,
// null, an empty text, "NO_LOADED_SCENE"); the first such call to each neighbour is logged
// by name ("Scene is not built yet: Scene::CurrentTrack went nowhere"), later ones
// are not.
// Render thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/vector3d.h"
#include "kestrbase/seam/WaitingNeighbour.h"
#include "platform/hub/GameTypes.h"
#include "platform/input/GamePadManager.h"
#include "platform/input/TouchScreen.h"

namespace seam {

// The current scene (BaseScene and MenuScene) and its camera.
class Scene {
 public:
  virtual ~Scene() {}
  // BaseScene::m_currentScene and BaseScene::m_currentTrack.
  virtual const char* CurrentSceneName() { KESTR_SEAM_WAITING(); return "NO_LOADED_SCENE"; }
  virtual int CurrentTrack() { KESTR_SEAM_WAITING(); return -1; }
  virtual BaseScene* CreateMenuScene(const char*) { KESTR_SEAM_WAITING(); return nullptr; }
  virtual bool SceneCreateCamera(BaseScene*) { KESTR_SEAM_WAITING(); return false; }
  virtual void DeleteScene(BaseScene*) { KESTR_SEAM_WAITING(); }
  virtual bool IsHeld(BaseScene*) { KESTR_SEAM_WAITING(); return false; }
  virtual void ScenePreUpdate(BaseScene*, int) { KESTR_SEAM_WAITING(); }
  virtual void SceneUpdate(BaseScene*, int) { KESTR_SEAM_WAITING(); }
  virtual void SceneUpdateAudio(BaseScene*, int) { KESTR_SEAM_WAITING(); }
  virtual void SceneOnMenuReset(BaseScene*, bool) { KESTR_SEAM_WAITING(); }
  virtual void SceneOnTouch(BaseScene*, eTouchEvents, int, int, int) { KESTR_SEAM_WAITING(); }
  virtual void OnTransitionCamAnimEnd(BaseScene*) { KESTR_SEAM_WAITING(); }
  // Camera::Camera_Update of the scene's camera.
  virtual void Camera_Update(BaseScene*, int) { KESTR_SEAM_WAITING(); }
  // The scene's camera, null when it has none.
  virtual Camera* GetCamera(BaseScene*) { KESTR_SEAM_WAITING(); return nullptr; }
  // TrackScene::GetPlayerCar: the player's car, null when the scene has none.
  virtual RaceCar* GetPlayerCar(BaseScene*) { KESTR_SEAM_WAITING(); return nullptr; }
  // Camera::GetCameraNode of a camera: its engine node's absolute position, target and up
  // vector, in world coordinates.
  virtual strova::core::vector3d<float> CameraNodePosition(Camera*) { KESTR_SEAM_WAITING(); return {}; }
  virtual strova::core::vector3d<float> CameraNodeTarget(Camera*) { KESTR_SEAM_WAITING(); return {}; }
  virtual strova::core::vector3d<float> CameraNodeUpVector(Camera*) { KESTR_SEAM_WAITING(); return {}; }
  // The race scene's adrenaline mode: whether it is on, and the number of the current
  // activation.
  virtual bool AdrenalineActive(BaseScene*) { KESTR_SEAM_WAITING(); return false; }
  virtual int AdrenalineActivation(BaseScene*) { KESTR_SEAM_WAITING(); return 0; }
  // The race's opponents (ids 0 to count - 1) and the items all its players collected.
  virtual int OpponentCount(BaseScene*) { KESTR_SEAM_WAITING(); return 0; }
  virtual int TotalCollectedItems(BaseScene*) { KESTR_SEAM_WAITING(); return 0; }
};

Scene& Scenes();

void SetScenes(Scene*);
void ResetAll();

}  // namespace seam
