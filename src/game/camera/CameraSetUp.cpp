// Camera_SetUp by type, the camera node it creates or finds, and the scene-file camera's
// frame.
#include <cstring>

#include "game/camera/Camera.h"
#include "game/camera/CameraWorld.h"
#include "game/render/CustomAnimator.h"
#include "game/scene/BaseScene.h"
#include "game/world/NavLineManager.h"
#include "menu/CameraInfo.h"
#include "platform/hub/DeviceConfig.h"
#include "platform/hub/Game.h"
#include "platform/hub/GameHeaderCamera.h"
#include "scene/CSceneManager.h"
#include "scene/ICameraSceneNode.h"
#include "scene/ISceneNodeFactory.h"
#include "video/driver/IVideoDriver.h"

namespace {

const uint32_t kSceneFileCamera = strova::scene::makeSceneNodeType('d', 'a', 'e', 'c');
// A marker, not a real node name: a camera row that carries it takes its node, animation and up
// node from the script manager's current cut-scene.
const char kScriptCamera[] = "getCSCamFromScript";

bool IsScriptCamera(const char* name) { return name && std::strcmp(name, kScriptCamera) == 0; }
// Turns an empty name into null, so that later code needs one null test for both cases.
const char* NoneIfEmpty(const char* text) { return text && *text ? text : nullptr; }

// The manager's registered factories are its own; the camera needs the first one.
struct FactoryAccess : strova::scene::CSceneManager {
  static strova::scene::ISceneNodeFactory* firstNodeFactory(strova::scene::CSceneManager* smgr) {
    auto& factories = smgr->*(&FactoryAccess::NodeFactories);
    return factories.empty() ? nullptr : factories[0];
  }
};

// A null node gives null too, so the result of a failed search or creation can be passed straight
// in.
strova::scene::ICameraSceneNode* AsCamera(strova::scene::ISceneNode* node) {
  return dynamic_cast<strova::scene::ICameraSceneNode*>(node);
}

}  // namespace

// Hangs a new camera under the scene root. The caller stores the result in m_node. The ownership
// flag is raised only on success, which tells a node made here from one found in the scene.
strova::scene::ICameraSceneNode* Camera::Camera_CreateCam() {
  strova::scene::CSceneManager* smgr = CameraWorld::Current().SceneManager();
  strova::scene::ISceneNodeFactory* factory = smgr ? FactoryAccess::firstNodeFactory(smgr) : nullptr;
  strova::scene::ICameraSceneNode* camera =
      factory ? AsCamera(factory->addSceneNode(strova::scene::ESNT_CAMERA, smgr->getRootSceneNode())) : nullptr;
  if (!camera) return nullptr;
  camera->setName("createdCam");
  m_ownsNode = true;
  return camera;
}

// The far value set here is provisional for Camera_SetUp, which writes its own after the switch.
void Camera::Camera_FixFov() {
  if (!m_node) return;
  m_node->setFarValue(DEFAULT_FAR_CLIP_FIXED);
  strova::scene::CSceneManager* smgr = CameraWorld::Current().SceneManager();
  strova::video::IVideoDriver* driver = smgr ? smgr->getVideoDriver() : nullptr;
  strova::video::IRenderTarget* target = driver ? driver->getCurrentRenderTarget() : nullptr;
  // A target of zero height would divide by zero. The cast on the width keeps the division in
  // floating point: 960 by 640 gives 1.5, where whole numbers would give 1.
  if (target && target->getSize().Height > 0)
    m_node->setAspectRatio(static_cast<float>(target->getSize().Width) / target->getSize().Height);
}

// Drops the previous set-up, gets a node in the way the type asks for, then runs one shared ending
// that sets the clip planes, makes the node active and updates it once. The cases only choose
// farValue, since the ending writes it to the node. An unknown type gets no node from the switch.
void Camera::Camera_SetUp(eCameraType type, bool storeType, const char* nodeName, const char* animName,
                          const char* upNodeName, CustomAnimator* animator, const vec* position, bool loop) {
  Camera_Clean();
  float farValue = DEFAULT_FAR_CLIP_FIXED;
  const float nearValue = DeviceConfig::s_nearClipDistance;
  // This must come before the switch, because type 7 replaces the stored type with 3.
  if (storeType) m_type = type;
  CameraWorld& world = CameraWorld::Current();
  switch (type) {
    case 0:
      m_node = Camera_CreateCam();
      if (m_node) m_node->setUpVector(DEFAULT_UP);
      Camera_UpdateVecs();
      break;
    case 2: m_node = Camera_CreateCam(); break;
    case 4:
      m_node = Camera_CreateCam();
      farValue = 20000.0f;
      break;
    case 5:
      m_node = Camera_CreateCam();
      if (m_node) {
        m_node->setUpVector(DEFAULT_UP);
        m_node->setPosition(vec(0, 1000, 0));
      }
      Camera_UpdateVecs();
      farValue = 100000.0f;
      break;
    case 6:
    case 8: {
      vec placement;
      // An explicit position wins, then a stored look-at position, then a point picked near the
      // route. The stored one serves once: it is set back to the zero vector, which is also the
      // value that means none is stored.
      if (position) {
        placement = *position;
      } else if (m_lookAtPosition != vec()) {
        placement = m_lookAtPosition;
        m_lookAtPosition = vec();
      } else {
        placement = ChooseLookAtPoint();
      }
      m_node = Camera_CreateCam();
      if (m_node) {
        m_node->setPosition(placement);
        m_node->setFOV(50 * cameramath::kDegToRad);
      }
      break;
    }
    case 7:
      // Type 7 is set up as type 3 and recorded as 3 even when storeType is false.
      m_type = 3;
      // fall through
    case 3:
      m_node = Camera_CreateCam();
      farValue = world.GameplayFarClip(world.CurrentTrack());
      if (m_node) m_node->setFOV(70 * cameramath::kDegToRad);
      ResetCam();
      break;
    case 9: StartScript(0); break;
    case -2: {
      // The table index comes from pointer subtraction, so m_transitionInfo must point into
      // aCamInfoData. A pointer to aCamInfoData + 21 gives row 21 and plays sound 627; no
      // transition gives -1, which matches no sound.
      const int row = m_transitionInfo ? static_cast<int>(m_transitionInfo - aCamInfoData) : -1;
      if (row == 16 || row == 17 || row == 20 || row == 22) world.Play2D(626);
      if (row == 21 || row == 23 || row == 26) world.Play2D(627);
      // The scene and the front end hear of the move before its animation is started below.
      if (BaseScene* scene = Game::GetScene()) scene->OnTransitionCamAnimBegin();
      world.SWFOnTransitionCamAnimBegin();
      SetUpSceneFileCamera(nodeName, animName, upNodeName, animator, loop, farValue);
      break;
    }
    case 1: SetUpSceneFileCamera(nodeName, animName, upNodeName, animator, loop, farValue); break;
    default: break;
  }
  // Without a node the scene manager's active camera is not changed here.
  if (!m_node) return;
  m_node->setNearValue(nearValue);
  m_node->setFarValue(farValue);
  if (strova::scene::CSceneManager* smgr = world.SceneManager()) {
    smgr->notifyVisibilityChanged();
    smgr->setActiveCamera(m_node);
  }
  // The absolute position is refreshed first, so that the first update works from where the node
  // has just been put.
  m_node->updateAbsolutePosition(false);
  Camera_Update(0);
}

// Resolves the names and the animator, then finds the camera node. The animator passed in goes
// before the camera's own, and for the script marker the cut-scene's animator goes before both.
// farValue is changed only when a track is known, otherwise the caller's default stands.
void Camera::SetUpSceneFileCamera(const char* nodeName, const char* animName, const char* upNodeName,
                                  CustomAnimator* animator, bool loop, float& farValue) {
  CameraWorld& world = CameraWorld::Current();
  CustomAnimator* anim = animator ? animator : m_animator;
  if (IsScriptCamera(nodeName)) {
    // Node and animation are replaced together. If the cut-scene names no camera node, both keep
    // the values passed in, while the up node is taken from the script in either case.
    if (const char* node = NoneIfEmpty(world.CutSceneCameraNode())) {
      nodeName = node;
      animName = NoneIfEmpty(world.CutSceneAnimation());
    }
    upNodeName = NoneIfEmpty(world.CutSceneUpNode());
    if (CustomAnimator* scripted = world.CutSceneAnimator()) anim = scripted;
  }
  strova::scene::CSceneManager* smgr = world.SceneManager();
  strova::scene::ISceneNode* found = nullptr;
  if (smgr && nodeName) {
    // The name selects a subtree and the type selects the camera in it, so a scene-file camera
    // elsewhere is not picked up by mistake.
    if (strova::scene::ISceneNode* named = smgr->getSceneNodeFromName(nodeName))
      found = smgr->getSceneNodeFromType(kSceneFileCamera, named);
    if (animName && anim) anim->setAnimation(animName, loop, false);
  } else if (smgr) {
    // With no name given, the search by type covers the whole scene.
    found = smgr->getSceneNodeFromType(kSceneFileCamera);
  }
  m_node = AsCamera(found);
  // A failed search, or a node that is not a camera, still leaves a working view through a created
  // one.
  if (!m_node) m_node = Camera_CreateCam();
  Camera_FixFov();
  m_upNode = smgr && upNodeName ? smgr->getSceneNodeFromName(upNodeName) : nullptr;
  const int track = world.CurrentTrack();
  if (track != -1) farValue = world.GameplayFarClip(track);
}

// Uses the cut-scene's animator under the same marker name as the set-up, so the end being watched
// is that of the animation being played. The state is told on each call for as long as the
// animator reports its end.
void Camera::UpdateSceneFileCamera(bool transition) {
  CameraWorld& world = CameraWorld::Current();
  CustomAnimator* anim = m_animator;
  if (m_camInfo && IsScriptCamera(m_camInfo->nodeName))
    if (CustomAnimator* scripted = world.CutSceneAnimator()) anim = scripted;
  if (anim && anim->isAnimEnded()) world.OnCamAnimEnd(transition);
  // The up vector runs from the camera to the up node and is taken afresh each time, as either may
  // move. A camera at (0, 100, 0) with its up node at (0, 110, 0) gets (0, 10, 0); the length is
  // not normalised here.
  if (m_upNode && m_node) m_node->setUpVector(m_upNode->getAbsolutePosition() - m_node->getAbsolutePosition());
}

// Walks forward along route 0 from the segment nearest the player's car until a route point offers
// a usable camera point. If none does, the answer is 200 above the car, or (0, 200, 0) without a
// player.
Camera::vec Camera::ChooseLookAtPoint() {
  CameraCars& cars = CameraCars::Current();
  LogicCar* player = cars.Player(0);
  const vec car = player ? cars.Position(player) : vec();
  const vec fallback = car + vec(0, 200, 0);
  NavLineManager* lines = Game::GetNavLineMgr();
  const NavLine* centre = lines->GetNavLine(0);
  if (!centre || centre->m_pointCount == 0) return fallback;
  int point = lines->GetClosestSegmentToPos(0, car).first;
  // One full round of the centre route without a usable camera point ends the search.
  for (unsigned step = 0; step < centre->m_pointCount; ++step) {
    point = lines->GetNextPointIndex(0, point);
    // The sign is tested before the cast, which would turn a negative index into a huge one. The
    // list's own size is tested because it may differ from m_pointCount.
    if (point < 0 || static_cast<size_t>(point) >= centre->m_cameraPointsNearby.size()) return fallback;
    // The camera's own copy: drawing never changes the route's lists.
    std::vector<sCameraPointProjection> list = centre->m_cameraPointsNearby[point];
    while (!list.empty()) {
      const size_t pick = RandomIndex(list.size());
      // The limit is 50 units, squared to avoid a root: a candidate 40 away gives 1600 and is
      // erased, one 60 away gives 3600 and is kept. Each erase shortens the copy, so the loop
      // ends.
      if (lines->GetPoint(1, list[pick].m_point).getDistanceFromSQ(car) <= 2500.0f) {
        list.erase(list.begin() + static_cast<long>(pick));
        continue;
      }
      return lines->GetPoint(1, list[RandomIndex(list.size())].m_point);
    }
  }
  return fallback;
}
