// The race's cut-scene extra models: loading by the race type, showing, animating, the
// camera that follows their camera nodes, and the win outro's car on its animated path.
#include <cmath>

#include "game/camera/Camera.h"
#include "game/objects/ObjectWorld.h"
#include "game/objects/SceneObjectManager.h"
#include "game/objects/ScriptManager.h"
#include "game/render/CustomAnimator.h"
#include "game/render/CustomSceneManager.h"
#include "menu/RaceTypeInfo.h"
#include "platform/hub/Game.h"
#include "scene/ISceneNode.h"

// Indexed by eExtraBdae, so the rows must keep the order of the enum. Rows 3 and 4 differ only in
// their file, which lets callers use either outro with the same node and clip names. The rank row
// has no camera and no car.
const sExtraBdaeInfo aEXTRA_BDAE[SCENE_OBJECT_EXTRA_COUNT] = {
    {false, "relative_cam.bdae", "relative_cam", "camangle1", "relative_up", nullptr, nullptr, nullptr},
    {false, "carstart.bdae", "racestart_cam", "racestart_anim", nullptr, nullptr, nullptr, nullptr},
    {false, "countdownintro.bdae", "countdown_cam", "countdown_anim", "UpVector", nullptr, nullptr, nullptr},
    {true, "outro.bdae", "outro_cam", "outro_anim", nullptr, "outro_car", "outrocar_anim", "UpNode"},
    {true, "outronowin.bdae", "outro_cam", "outro_anim", nullptr, "outro_car", "outrocar_anim", "UpNode"},
    {true, "anim_1to6.bdae", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr},
};

namespace {

typedef strova::core::quaternion quat;

// Needed before any direct index into the table or the slots; the two getters turn a bad id into
// null.
bool validExtra(int e) { return e >= 0 && e < SCENE_OBJECT_EXTRA_COUNT; }

// a ⊗ b, the Hamilton product.
quat hamilton(const quat& a, const quat& b) {
  // The arguments are in the order X, Y, Z, W. The product depends on the order of a and b, so
  // they can't be swapped.
  return quat(a.W * b.X + a.X * b.W + a.Y * b.Z - a.Z * b.Y, a.W * b.Y - a.X * b.Z + a.Y * b.W + a.Z * b.X,
              a.W * b.Z + a.X * b.Y - a.Y * b.X + a.Z * b.W, a.W * b.W - a.X * b.X - a.Y * b.Y - a.Z * b.Z);
}

// The rotation that turns the Y axis onto the unit direction d.
quat upRotation(const strova::core::vector3df& d) {
  // Expects a unit vector. For d = (1, 0, 0), s is the root of 2 and the result is (0, 0, -0.707,
  // 0.707), a quarter turn about Z that takes Y onto X.
  if (d.Y >= 1.0f) return quat(0, 0, 0, 1);
  // Straight down would make s zero and divide by it below, so a half turn about Z is given
  // directly.
  if (d.Y <= -1.0f) return quat(0, 0, -1, -4.371139e-8f);
  const float s = std::sqrt((1.0f + d.Y) * 2.0f);
  return quat(d.Z / s, 0, -d.X / s, s / 2);
}

}  // namespace

void SceneObjectManager::ExtraBDAELoad() {
  ObjectWorld& world = ObjectWorld::Current();
  // The race type's row says whether its win outro plays (byte 1 of the row).
  const int type = world.RaceType();
  // A race type outside the table counts as having no win outro, so row 4 is loaded.
  const bool outro = type >= 0 && type < RACE_TYPE_COUNT && aRaceTypeInfoData[type].winOutro;
  CustomSceneManager* smgr = world.SceneManager();
  for (int e = 0; e < SCENE_OBJECT_EXTRA_COUNT; ++e) {
    // The slots are overwritten without being freed, so the models of an earlier race must be
    // unloaded before this runs.
    m_extraNodes[e] = nullptr;
    m_extraAnimators[e] = nullptr;
    if ((e == EXTRA_BDAE_OUTRO && !outro) || (e == EXTRA_BDAE_OUTRO_NO_WIN && outro)) continue;
    const sExtraBdaeInfo& info = aEXTRA_BDAE[e];
    // The flag is state of the world, not an argument, so it has to be set before the model is
    // built. It goes back to false after the loop so that later models don't inherit the last
    // row's true.
    world.SetAnimatedUV(info.m_animatedUV);
    strova::scene::ISceneNode* node =
        smgr ? smgr->SceneMng_Construct(nullptr, info.m_file, true, nullptr, nullptr, nullptr, true) : nullptr;
    m_extraNodes[e] = node;
    // The animator slot stays null here too, so an animator implies a node.
    if (!node) continue;
    CustomAnimator animator = CustomAnimator::createAnimator(node, info.m_file);
    if (animator) m_extraAnimators[e] = new CustomAnimator(animator);
    // Stays hidden until ExtraBDAEActivate.
    node->setVisible(false);
  }
  world.SetAnimatedUV(false);
}

void SceneObjectManager::ExtraBDAEUnLoad() {
  CustomSceneManager* smgr = ObjectWorld::Current().SceneManager();
  for (int e = 0; e < SCENE_OBJECT_EXTRA_COUNT; ++e) {
    strova::scene::ISceneNode* node = m_extraNodes[e];
    if (node) {
      // The animator is taken off while the node still exists.
      if (CustomAnimator* animator = m_extraAnimators[e]) animator->removeAnimator(node);
      if (smgr)
        smgr->SceneMng_Deconstruct(node, nullptr);
      else
        node->drop();
    }
    // Deleting null does nothing, so a model without an animator needs no test. Clearing both
    // slots makes a second unload harmless.
    delete m_extraAnimators[e];
    m_extraNodes[e] = nullptr;
    m_extraAnimators[e] = nullptr;
  }
}

strova::scene::ISceneNode* SceneObjectManager::ExtraBDAEGetNode(int e) const {
  return validExtra(e) ? m_extraNodes[e] : nullptr;
}

CustomAnimator* SceneObjectManager::ExtraBDAEGetAnimator(int e) const {
  return validExtra(e) ? m_extraAnimators[e] : nullptr;
}

void SceneObjectManager::ExtraBDAEActivate(int e, const strova::core::vector3df& position, const quat& rotation) {
  strova::scene::ISceneNode* node = ExtraBDAEGetNode(e);
  if (!node) return;
  node->setVisible(true);
  node->setPosition(position);
  node->setRotation(rotation);
  // The model's nodes take their new places at once: the win page puts the car on the car
  // node before the scene's next update, which would otherwise leave it where the model
  // stood before.
  node->updateAbsolutePosition(true);
}

void SceneObjectManager::ExtraBDAEDeactivate(int e) {
  if (strova::scene::ISceneNode* node = ExtraBDAEGetNode(e)) node->setVisible(false);
}

void SceneObjectManager::ExtraBDAELaunchAnim(int e, const char* clip, bool loop) {
  if (CustomAnimator* animator = ExtraBDAEGetAnimator(e)) animator->setAnimation(clip, loop, true);
}

void SceneObjectManager::ExtraBDAELaunchCarAnim(int e) {
  // The id is checked here because the table is indexed before ExtraBDAELaunchAnim makes its own
  // check.
  if (validExtra(e)) ExtraBDAELaunchAnim(e, aEXTRA_BDAE[e].m_carAnim, false);
}

void SceneObjectManager::ExtraBDAEChangeCam(int e, const char* clip, bool loop, bool keepType) {
  Camera* camera = ObjectWorld::Current().GetCamera();
  if (!camera || !validExtra(e)) return;
  const sExtraBdaeInfo& info = aEXTRA_BDAE[e];
  // The camera and up nodes come from the row but the clip from the caller, so one model can play
  // several camera clips. The second argument is the inverse of keepType.
  camera->Camera_SetUp(1, !keepType, info.m_camNode, clip, info.m_camUpNode, m_extraAnimators[e], nullptr, loop);
}

void SceneObjectManager::ExtraBDAELaunchCutSceneCam(int e) {
  if (!validExtra(e)) return;
  const sExtraBdaeInfo& info = aEXTRA_BDAE[e];
  // The script manager's cut-scene camera: its node, clip and up-node names and animator.
  ScriptManager* scripts = Game::GetScriptMgr();
  // A string can't be assigned from a null pointer, so a missing name becomes an empty one.
  scripts->m_cutsceneCamNames[0] = info.m_camNode ? info.m_camNode : "";
  scripts->m_cutsceneCamNames[1] = info.m_camAnim ? info.m_camAnim : "";
  scripts->m_cutsceneCamNames[2] = info.m_camUpNode ? info.m_camUpNode : "";
  // The animator still belongs to this manager and is deleted by ExtraBDAEUnLoad; the script
  // manager must not use it after that.
  scripts->m_cutsceneAnimator = m_extraAnimators[e];
}

void SceneObjectManager::ExtraBDAEUpdateCar(int e, LogicCar* car, const quat& r) {
  strova::scene::ISceneNode* model = ExtraBDAEGetNode(e);
  strova::scene::ISceneNode* carNode = ObjectCars::Current().SceneNode(car);
  if (!model || !carNode) return;
  // A non-null model already proves that e is a valid index.
  const sExtraBdaeInfo& info = aEXTRA_BDAE[e];
  strova::scene::ISceneNode* k = info.m_carNode ? model->getSceneNodeFromName(info.m_carNode) : nullptr;
  strova::scene::ISceneNode* h = info.m_carUpNode ? model->getSceneNodeFromName(info.m_carUpNode) : nullptr;
  if (!k || !h) return;
  // Absolute positions include the model's own placement, so they must be up to date;
  // ExtraBDAEActivate sees to that when the model is shown.
  const strova::core::vector3df at = k->getAbsolutePosition();
  carNode->setPosition(at);
  // Only the direction from the car node to the up node counts, not their distance. If both share
  // one point, the length test avoids a division by zero.
  strova::core::vector3df d = h->getAbsolutePosition() - at;
  if (d.getLength() != 0.0f) d.normalize();
  // The order of the factors matters: the up tilt is leftmost, then the car node's rotation, and r
  // is rightmost, so it turns the car in its own axes.
  carNode->setRotation(hamilton(hamilton(upRotation(d), k->getRotation()), r));
}
