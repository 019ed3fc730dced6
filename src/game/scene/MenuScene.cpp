/*
 * Builds the menu's 3D scene and keeps its light and tappable nodes in step with the camera and
 * the current menu. The constructor loads the tree, strips its lights, bakes the static children
 * and adds one directional light, which SceneUpdate re-aims from the camera's position and target.
 * A menu reset refills the row slots from the configuration tables and registers their nodes for
 * picking; a touch release walks those slots and calls the row that was hit. Picking goes through
 * one file-wide pointer, shared by all MenuScene objects.
 */
#include "game/scene/MenuScene.h"

#include <cstring>
#include <vector>

#include "collada/database/CColladaDatabase.h"
#include "game/camera/Camera.h"
#include "game/render/CustomAnimator.h"
#include "game/render/CustomBatchGridSceneNode.h"
#include "game/render/SceneHelper.h"
#include "menu/MenuData.h"
#include "menu/SelectableObjects.h"
#include "menu/flash/Loading.h"
#include "menu/flash/RayCastManager.h"
#include "os/Printer.h"
#include "platform/hub/Game.h"
#include "platform/state/StateStack.h"
#include "scene/CSceneManager.h"
#include "scene/ESceneNodeTypes.h"
#include "scene/ICameraSceneNode.h"
#include "scene/batch/CBatchMesh.h"
#include "scene/nodes/CEmptySceneNode.h"
#include "scene/nodes/CLightSceneNode.h"
#include "video/CLight.h"

using namespace strova;
using core::vector3df;

void MenuPicking::RegisterNodeForRaycasting(scene::ISceneNode* node) {
  Game::GetRayCastMgr()->RegisterNodeForRaycasting(node);
}

void MenuPicking::UnregisterNodeForRaycasting(scene::ISceneNode* node) {
  Game::GetRayCastMgr()->UnregisterNodeForRaycasting(node);
}

bool MenuPicking::IsObjectClicked(int x, int y, scene::ISceneNode* node, bool testChildren) {
  return Game::GetRayCastMgr()->IsObjectClicked(x, y, node, testChildren);
}

namespace {

MenuPicking s_managerPicking;
MenuPicking* s_picking = &s_managerPicking;

// Gives the rotation that turns the given direction onto +Z. Straight up, (0, 1, 0), becomes a
// quarter turn about the X axis.
core::CMatrix4<float> rotationOntoZ(const vector3df& from) {
  core::quaternion q;
  q.rotationFromTo(from, vector3df(0, 0, 1));
  core::CMatrix4<float> matrix;
  q.getMatrix(matrix);
  return matrix;
}

}  // namespace

// Without a scene manager this returns before anything is loaded or lit. A file that cannot be
// built only logs a warning, and the light is still created.
MenuScene::MenuScene(const char* fileName)
    : BaseScene(fileName), m_selectableObjects{nullptr, nullptr, nullptr, nullptr}, m_isTouchEnabled(true),
      m_lightSideOffset(0.0f), m_lightHeight(5000.0f), m_lightBackOffset(0.0f) {
  scene::CSceneManager* smgr = BaseScene::SceneManager();
  if (!smgr) return;
  m_sceneNode = collada::CColladaDatabase::constructScene(smgr->getVideoDriver(), fileName, false, nullptr);
  os::Printer::logf(ELOG_INFORMATION, "Loading Scene , filename = %s", fileName ? fileName : "");
  Loading::DisplayFrame();
  if (m_sceneNode) {
    SceneHelper::RemoveChildNodeType(m_sceneNode, scene::ESNT_LIGHT);
    smgr->getRootSceneNode()->addChild(m_sceneNode);
    m_sceneNode->drop();  // the scene graph owns it
    BakeStaticChildren();
    CustomAnimator animator = CustomAnimator::createAnimator(m_sceneNode, fileName);
    // The local animator ends with this block, so the member gets a heap copy.
    if (animator) m_animator = new CustomAnimator(animator);
  } else {
    os::Printer::log("The menu scene file cannot be built:", fileName ? fileName : "", ELOG_WARNING);
  }
  m_lightSideOffset = 0.0f;
  m_lightHeight = 5000.0f;
  m_lightBackOffset = 0.0f;
  CreateLight();
  Loading::DisplayFrame();
}

MenuScene::~MenuScene() {}

// Moves the static children under a temporary holder, compiles that holder into a grid node, then
// discards the holder. Only direct children are sorted; a subtree goes wherever its top node goes.
void MenuScene::BakeStaticChildren() {
  scene::CSceneManager* smgr = BaseScene::SceneManager();
  scene::ISceneNode* holder = new scene::CEmptySceneNode(-1);
  std::vector<scene::ISceneNode*> children;
  // The list is copied first because moving a child to the holder changes the list being walked.
  for (scene::ISceneNode* child : m_sceneNode->getChildren()) children.push_back(child);
  for (scene::ISceneNode* child : children) {
    // The text may stand anywhere in the name: "door_node_2" stays a separate node, while "door"
    // is baked.
    if (std::strstr(child->getName(), "_node")) continue;
    holder->addChild(child);
    child->setFlag(scene::ESNF_ANIMATED, false);
  }
  if (!holder->getChildren().empty()) {
    boost::intrusive_ptr<scene::CBatchMesh> mesh = new scene::CBatchMesh();
    CustomBatchGridSceneNode* grid =
        new CustomBatchGridSceneNode(core::dimension2d<unsigned int>(16, 16), 1, -1, mesh);
    m_batchGridNode = grid;
    smgr->getRootSceneNode()->addChild(holder);
    smgr->setCullingEnabled(false);
    smgr->compile(holder, grid, false, nullptr, nullptr, vector3df(0, 0, 0));
    smgr->setCullingEnabled(true);
    smgr->getRootSceneNode()->addChild(grid);
    grid->drop();
  }
  // The holder only served as input to the compile, so it is emptied, detached and its creation
  // reference released, whether or not a grid was made.
  holder->removeAll();
  holder->remove();
  holder->drop();
}

void MenuScene::CreateLight() {
  scene::CSceneManager* smgr = BaseScene::SceneManager();
  scene::CLightSceneNode* light =
      new scene::CLightSceneNode(0, vector3df(0, 0, 0), video::SColorf(1, 1, 1, 1), 100000.0f);
  video::CLight& data = *light->getLight();
  data.Type = video::ELT_DIRECTIONAL;
  data.AmbientColor = video::SColorf(1, 1, 1, 1);
  data.SpecularColor = video::SColorf(0, 0, 0, 0);
  data.Attenuation = vector3df(1, 0, 0);
  light->doLightRecalc();
  core::CMatrix4<float> matrix = rotationOntoZ(vector3df(0, 1, 0));
  light->setAbsoluteTransformation(matrix);
  smgr->getRootSceneNode()->addChild(light);
  light->drop();
  m_sunLight = light;
}

// Places an imaginary light point around the camera's target and aims the light along the line
// from target to point. With the default offsets the point is (0, 5000, 0) above the target, so
// the light stays vertical however the camera moves; the side and back offsets tilt it relative to
// the view.
void MenuScene::SceneUpdate(int dt) {
  BaseScene::SceneUpdate(dt);
  scene::ICameraSceneNode* camera = m_camera ? m_camera->GetCameraNode() : nullptr;
  if (!m_sunLight || !camera) return;
  const vector3df p = camera->getPosition();
  const vector3df t = camera->getTarget();
  vector3df d(p.X - t.X, 0, p.Z - t.Z);
  // A camera exactly above or below its target leaves d at zero, so both horizontal offsets vanish
  // and only the height counts.
  if (d.X != 0 || d.Z != 0) d.normalize();
  const vector3df point = t + d * m_lightBackOffset + vector3df(d.Z, 0, -d.X) * m_lightSideOffset +
                          vector3df(0, m_lightHeight, 0);
  scene::CLightSceneNode* light = static_cast<scene::CLightSceneNode*>(m_sunLight);
  core::CMatrix4<float> matrix = rotationOntoZ(point - t);
  light->setAbsoluteTransformation(matrix);
  video::CLight& data = *light->getLight();
  data.AmbientColor = video::SColorf(1, 1, 1, 1);
  data.DiffuseColor = video::SColorf(0, 0, 0, 1);
  data.SpecularColor = video::SColorf(0, 0, 0, 1);
  light->setAbsoluteTransformation(matrix);
}

// Null selects the built-in picking, so s_picking is never null and callers need no check. An
// installed object is not owned here and must outlive its use.
void MenuScene::SetPicking(MenuPicking* picking) { s_picking = picking ? picking : &s_managerPicking; }

void MenuScene::SceneOnMenuReset(bool force) {
  BaseScene::SceneOnMenuReset(force);
  SetUpSelectableObjects();
}

// Each slot drops its old node's registration before the row is replaced, since the old name is
// needed to find that node.
void MenuScene::SetUpSelectableObjects() {
  scene::CSceneManager* smgr = BaseScene::SceneManager();
  const int config = GetMenuData(Game::GetStateStack()->m_currentMenu).selectableConfigRow;
  for (int slot = 0; slot < SLOT_COUNT; ++slot) {
    sSelectableObject*& row = m_selectableObjects[slot];
    if (row && row->nodeName && smgr)
      if (scene::ISceneNode* node = smgr->getSceneNodeFromName(row->nodeName))
        s_picking->UnregisterNodeForRaycasting(node);
    row = nullptr;
    // Index 0 means an empty slot. A menu whose configuration row is out of range, such as -1,
    // gets 0 in each slot and so ends with nothing to tap.
    const int index = config >= 0 && config < SO_CONFIG_COUNT ? aSOConfigData[config][slot] : 0;
    if (index > 0 && index < SELECTABLE_OBJECT_COUNT) row = &aSelectableObjData[index];
    if (row && row->nodeName && smgr)
      if (scene::ISceneNode* node = smgr->getSceneNodeFromName(row->nodeName))
        s_picking->RegisterNodeForRaycasting(node);
  }
}

// Slots are tried in order and the first hit ends the search, so a lower slot wins where two nodes
// overlap. A hit row without a callback still uses up the tap.
void MenuScene::SceneOnTouch(eTouchEvents event, int x, int y, int id) {
  if (event != TOUCH_EVENT_RELEASE || !m_isTouchEnabled) return;
  scene::CSceneManager* smgr = BaseScene::SceneManager();
  if (!smgr) return;
  bool testChildren = false;
  for (sSelectableObject* row : m_selectableObjects) {
    if (!row || !row->nodeName) continue;
    scene::ISceneNode* node = smgr->getSceneNodeFromName(row->nodeName);
    if (row->lowResMarker) testChildren = true;
    if (node && s_picking->IsObjectClicked(x, y, node, testChildren)) {
      const TouchEvent touch{TOUCH_EVENT_RELEASE, x, y, id};
      if (row->callback) row->callback(touch, row);
      return;
    }
  }
}

void MenuScene::OnTransitionCamAnimEnd() {
  BaseScene::OnTransitionCamAnimEnd();
  m_isTouchEnabled = true;
}
