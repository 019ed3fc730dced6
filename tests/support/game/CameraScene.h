// The game's current scene for tests that only need it to hold a camera: a plain BaseScene
// carrying a camera the test owns (the scene does not delete it). No scene file is loaded,
// so the current scene's name stays "NO_LOADED_SCENE".
//
//   Camera camera(nullptr);
//   kestrtest::CameraScene scene(&camera);
//   Game::SetScene(&scene);                 // Game::GetCamera() is &camera
//
// CameraView adds an engine camera node under the camera, placed by Look.
#pragma once

#include "game/camera/Camera.h"
#include "game/scene/BaseScene.h"
#include "scene/CCameraSceneNode.h"

namespace kestrtest {

class CameraScene : public BaseScene {
 public:
  explicit CameraScene(Camera* camera = nullptr) : BaseScene("NO_LOADED_SCENE") { m_camera = camera; }
  ~CameraScene() override { m_camera = nullptr; }
};

struct CameraView {
  typedef strova::core::vector3df V;
  CameraView() { camera.m_node = node; }
  ~CameraView() {
    camera.m_node = nullptr;
    node->drop();
  }
  CameraView(const CameraView&) = delete;
  CameraView& operator=(const CameraView&) = delete;
  // The node's absolute position, the point it looks at and its up vector.
  void Look(const V& eye, const V& target, const V& up) {
    node->setPosition(eye);
    node->updateAbsolutePosition(false);
    node->setTarget(target);
    node->setUpVector(up);
  }
  strova::scene::CCameraSceneNode* node = new strova::scene::CCameraSceneNode(-1, V(0, 0, 0), V(0, 0, 1), false);
  Camera camera{nullptr};
  CameraScene scene{&camera};
};

}  // namespace kestrtest
