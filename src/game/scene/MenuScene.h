// The 3D scene behind the front-end menus and the garage: a scene file loaded whole, its
// static parts baked into one batch grid (children named "_node" stay separate), one
// directional light that follows the camera, and up to four nodes the player can tap.
//
//   BaseScene* scene = new MenuScene("Garage.bdae");   // Game::LoadScene, through the hub
//   scene->SceneOnMenuReset(true);                      // at every menu change
//   scene->SceneOnTouch(TOUCH_EVENT_RELEASE, x, y, 0);  // a tap on the car calls its row
//
// Render thread only.
#pragma once

#include "game/scene/BaseScene.h"

struct sSelectableObject;
namespace strova {
namespace scene {
class ISceneNode;
}
}  // namespace strova

// The touch picking of the selectable objects: the front end's RayCastManager
// (Game::GetRayCastMgr) unless a test puts its own in place with MenuScene::SetPicking.
class MenuPicking {
 public:
  virtual ~MenuPicking() {}
  // A triangle selector from the node's mesh.
  virtual void RegisterNodeForRaycasting(strova::scene::ISceneNode* node);
  virtual void UnregisterNodeForRaycasting(strova::scene::ISceneNode* node);
  // The ray through the screen point hits the node (or, testing children, one of its
  // direct children).
  virtual bool IsObjectClicked(int x, int y, strova::scene::ISceneNode* node, bool testChildren);
};

class MenuScene : public BaseScene {
 public:
  enum { SLOT_COUNT = 4 };

  explicit MenuScene(const char* fileName);
  ~MenuScene() override;

  void SceneUpdate(int dt) override;
  void SceneOnMenuReset(bool force) override;
  void SceneOnTouch(eTouchEvents event, int x, int y, int id) override;
  void OnTransitionCamAnimBegin() override { m_isTouchEnabled = false; }
  void OnTransitionCamAnimEnd() override;

  void SetUpSelectableObjects();

  // Tests: picking of their own; null is the ray-cast manager's again.
  static void SetPicking(MenuPicking* picking);

  sSelectableObject* m_selectableObjects[SLOT_COUNT];
  bool m_isTouchEnabled;
  float m_lightSideOffset;
  float m_lightHeight;
  float m_lightBackOffset;

 private:
  void BakeStaticChildren();
  void CreateLight();
};
