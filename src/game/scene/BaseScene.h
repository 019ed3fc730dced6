// The base of the game's 3D scenes (the menu scene and the track scene): it owns the game
// camera and the nodes of its world, offers the per-frame hooks the game states call and
// the accessors through which the game finds the cars.
//
//   BaseScene* scene = new MenuScene(fileName);   // the name becomes m_currentScene
//   scene->SceneCreateCamera();                   // once the scene is complete
//   scene->ScenePreUpdate(dt); ... scene->SceneUpdate(dt); ... scene->SceneUpdateAudio(dt);
//   delete scene;                                 // "NO_LOADED_SCENE" again
//
// The hub holds the current scene (Game::GetScene) and calls it directly. Render thread only.
#pragma once

#include "platform/input/TouchScreen.h"
#include "core/vector3d.h"

class Camera;
class CustomAnimator;
class RaceCar;
class TrafficCar;
namespace strova {
namespace scene {
class CSceneManager;
class ISceneNode;
}
}  // namespace strova

class BaseScene {
 public:
  static const int SCENE_NAME_SIZE = 256;

  explicit BaseScene(const char* name);
  virtual ~BaseScene();
  BaseScene(const BaseScene&) = delete;
  BaseScene& operator=(const BaseScene&) = delete;

  virtual void Update(int dt);
  // The camera's deferred set-up.
  virtual void ScenePreUpdate(int dt);
  virtual void SceneUpdate(int dt);
  virtual void SceneUpdateAudio(int dt);
  virtual void SceneOnMenuReset(bool force);
  // Makes the scene's one camera (a camera that exists is destroyed first).
  virtual void SceneCreateCamera();
  // Sets the camera up again for the current menu's camera row when it changed, when the
  // row takes its camera from a script, or when forced.
  virtual void SceneResetCamera(bool force);
  virtual void SceneOnTouch(eTouchEvents event, int x, int y, int id);
  virtual strova::core::vector3df GetSunPosition();
  virtual RaceCar* GetCar(int index);
  virtual RaceCar* GetCarByRank(int rank);
  virtual int GetCarCount();
  virtual TrafficCar* GetTrafficCar(int index);
  virtual int GetTrafficCount();
  virtual void OnTransitionCamAnimBegin();
  // The camera's set-up runs again at the next pre-update.
  virtual void OnTransitionCamAnimEnd();

  Camera* GetCamera() const { return m_camera; }

  // The hub's engine scene manager (the game's CustomSceneManager), null without one: the
  // scenes build their nodes in it.
  static strova::scene::CSceneManager* SceneManager();

  static char m_currentScene[SCENE_NAME_SIZE];
  static int m_currentTrack;

  strova::scene::ISceneNode* m_sceneNode;      // owned by the scene graph
  strova::scene::ISceneNode* m_extraNode;      // one reference held; carries m_animator
  strova::scene::ISceneNode* m_nitroLineNode;  // one reference held
  strova::scene::ISceneNode* m_batchGridNode;
  CustomAnimator* m_animator;  // the scene's own (deleted with it), handed to the camera
  Camera* m_camera;            // owned
  bool m_isTrackScene;
  bool m_paused;
  strova::scene::ISceneNode* m_sunLight;
  int m_subStepDivisor;
};

// Tests: the name of the current scene back to "NO_LOADED_SCENE" and the track to -1.
void ResetBaseSceneStatics();
