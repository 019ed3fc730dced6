/*
 * Tracks the current scene's name in a static buffer and looks after the camera, animator and
 * nodes a scene has filled in. The constructor sets those pointers to null, and the destructor
 * takes apart the ones set by then. Camera set-up takes two paths: a menu reset may run
 * Camera_Create at once, while the end of a transition only leaves a flag for a later pre-update.
 */
#include "game/scene/BaseScene.h"

#include <cstring>

#include "game/camera/Camera.h"
#include "game/camera/CameraMenus.h"
#include "game/camera/CameraWorld.h"
#include "game/render/CustomAnimator.h"
#include "menu/CameraInfo.h"
#include "platform/hub/Game.h"
#include "platform/state/StateStack.h"
#include "scene/CSceneManager.h"
#include "scene/ISceneNode.h"
#include "video/driver/IVideoDriver.h"

namespace {

const char kNoScene[] = "NO_LOADED_SCENE";

void SetCurrentScene(const char* name) {
  std::strncpy(BaseScene::m_currentScene, name ? name : "", BaseScene::SCENE_NAME_SIZE - 1);
  // strncpy puts no terminator after a full copy: a name of 300 characters is cut to 255 and this
  // zero ends it.
  BaseScene::m_currentScene[BaseScene::SCENE_NAME_SIZE - 1] = 0;
}

// Out of the scene graph, and the scene's reference dropped when it held one.
void RemoveNode(strova::scene::ISceneNode* node, bool referenced) {
  if (!node) return;
  // Detached first, because the node may no longer exist after drop().
  node->remove();
  if (referenced) node->drop();
}

}  // namespace

char BaseScene::m_currentScene[BaseScene::SCENE_NAME_SIZE] = "NO_LOADED_SCENE";
int BaseScene::m_currentTrack = -1;

void ResetBaseSceneStatics() {
  SetCurrentScene(kNoScene);
  BaseScene::m_currentTrack = -1;
}

BaseScene::BaseScene(const char* name)
    : m_sceneNode(nullptr), m_extraNode(nullptr), m_nitroLineNode(nullptr), m_batchGridNode(nullptr),
      m_animator(nullptr), m_camera(nullptr), m_isTrackScene(false), m_paused(false), m_sunLight(nullptr),
      m_subStepDivisor(1) {
  SetCurrentScene(name);
  m_isTrackScene = name && std::strcmp(name, "TRACK_SCENE") == 0;
}

BaseScene::~BaseScene() {
  // The name is shared by all scenes, so the old scene must be deleted before the next is
  // constructed, or this overwrites the new name.
  SetCurrentScene(kNoScene);
  // The camera was handed m_animator, so it goes before the animator does.
  delete m_camera;
  m_camera = nullptr;
  RemoveNode(m_sunLight, false);
  if (m_animator) {
    strova::scene::ISceneNode* carrier = m_extraNode ? m_extraNode : m_sceneNode;
    // The carrier lets go of the animator while both still exist; the nodes are removed further
    // down.
    if (carrier) m_animator->removeAnimator(carrier);
    delete m_animator;
    m_animator = nullptr;
  }
  RemoveNode(m_sceneNode, false);
  RemoveNode(m_batchGridNode, false);
  RemoveNode(m_extraNode, true);
  RemoveNode(m_nitroLineNode, true);
  strova::scene::CSceneManager* smgr = SceneManager();
  // Comes last, when the nodes no longer hold on to the driver's resources.
  if (strova::video::IVideoDriver* driver = smgr ? smgr->getVideoDriver() : nullptr) driver->removeUnused();
}

strova::scene::CSceneManager* BaseScene::SceneManager() {
  return Game::s_pInstance ? Game::s_pInstance->m_pSceneManager : nullptr;
}

void BaseScene::Update(int) {}
void BaseScene::ScenePreUpdate(int dt) {
  if (m_camera) m_camera->Camera_PreUpdate(dt);
}
void BaseScene::SceneUpdate(int) {}
void BaseScene::SceneUpdateAudio(int) {}
void BaseScene::SceneOnMenuReset(bool force) { SceneResetCamera(force); }

void BaseScene::SceneCreateCamera() {
  delete m_camera;
  m_camera = new Camera(m_animator);
}

void BaseScene::SceneResetCamera(bool force) {
  const int row = CameraMenus().CameraRow(Game::GetStateStack()->m_currentMenu);
  // A row outside the table counts as none, like row 0.
  if (row <= 0 || row >= CAMERA_INFO_COUNT || !m_camera) return;
  const sCameraInfo& info = aCamInfoData[row];
  const bool script = info.nodeName && std::strcmp(info.nodeName, "getCSCamFromScript") == 0;
  // Rows are compared by address in aCamInfoData, not by content. With the camera already on row 3
  // and the menu giving row 3, nothing happens unless forced or scripted.
  if (force || m_camera->m_camInfo != &info || script) m_camera->Camera_Create();
}

void BaseScene::SceneOnTouch(eTouchEvents, int, int, int) {}
strova::core::vector3df BaseScene::GetSunPosition() { return strova::core::vector3df(0, 0, 0); }
RaceCar* BaseScene::GetCar(int) { return nullptr; }
RaceCar* BaseScene::GetCarByRank(int) { return nullptr; }
// With -1, a loop up to the count does not run, just as with 0.
int BaseScene::GetCarCount() { return -1; }
TrafficCar* BaseScene::GetTrafficCar(int) { return nullptr; }
int BaseScene::GetTrafficCount() { return -1; }
void BaseScene::OnTransitionCamAnimBegin() {}
void BaseScene::OnTransitionCamAnimEnd() {
  if (m_camera) m_camera->m_initPending = true;
}
