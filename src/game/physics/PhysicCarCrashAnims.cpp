// The prepared crash animations: sixteen scenes whose "Crash_car" node carries the car's
// node while clip "crash" plays, chosen for wall crashes and head-on car crashes.
#include <android/log.h>

#include <cmath>

#include "core/quaternion.h"
#include "game/physics/CarBodyNeighbours.h"
#include "game/physics/PhysicCar.h"
#include "scene/ISceneNode.h"

using strova::core::vector3df;
using strova::scene::ISceneNode;

namespace {
// Plays a crash by hanging the car's scene node under a prepared scene and putting it back
// afterwards. Scenes are loaded hidden, one slot per index. WallCrash and HeadOnCrash choose an
// index and a mirroring for StartCrashAnim; UpdateCrashAnim advances the clip and calls
// StopCrashAnim when it has ended. m_crashAnim holds the playing index, with -1 for none.
const char* const kTag = "PhysicCar";
const char* const CRASH_NODE = "Crash_car";
const float PI_F = 3.1415927f;
}  // namespace

void PhysicCar::LoadCrashAnims() {
  CrashSceneBuilder& scenes = BodyCrashScenes();
  for (int i = 0; i < CRASH_ANIM_COUNT; ++i) {
    m_crashScenes[i] = nullptr;
    m_crashAnimators[i] = nullptr;
    // A slot without a name, or whose scene fails to build, stays null, and StartCrashAnim then
    // refuses that index.
    if (!CRASH_ANIM_NAMES[i] || !CRASH_ANIM_NAMES[i][0]) continue;
    ISceneNode* scene = scenes.BuildScene(CRASH_ANIM_NAMES[i]);
    if (!scene) continue;
    m_crashScenes[i] = scene;
    m_crashAnimators[i] = scenes.CreateAnimator(scene, "idle");
    scene->setVisible(false);
  }
}

void PhysicCar::ReleaseCrashAnims() {
  // Stopping comes first because the car's node may still hang in one of the scenes dropped below.
  StopCrashAnim();
  for (int i = 0; i < CRASH_ANIM_COUNT; ++i) {
    if (m_crashAnimators[i]) BodyCrashScenes().DropAnimator(m_crashAnimators[i]);
    if (m_crashScenes[i]) m_crashScenes[i]->drop();
    m_crashAnimators[i] = nullptr;
    m_crashScenes[i] = nullptr;
  }
}

void PhysicCar::StartCrashAnim(int index, bool mirrored) {
  StopCrashAnim();
  if (index < 0 || index >= CRASH_ANIM_COUNT || !m_crashScenes[index]) return;
  ISceneNode* scene = m_crashScenes[index];
  // The car rides the scene's "Crash_car" node; a scene without one cannot carry it.
  ISceneNode* holder = scene->getSceneNodeFromName(CRASH_NODE);
  if (!holder) {
    __android_log_print(ANDROID_LOG_WARN, kTag, "crash scene %s has no %s node: not played", CRASH_ANIM_NAMES[index],
                        CRASH_NODE);
    return;
  }
  ISceneNode* car = BodyCarLayer().CarNode(this);
  if (!car) return;
  // Scene and car get the same flip: the scene's motion is mirrored, while the car's own flip
  // cancels the reflection on its body.
  const vector3df scale(mirrored ? -1.0f : 1.0f, 1, 1);
  scene->setPosition(m_position);
  scene->setRotation(strova::core::quaternion(m_rotation + vector3df(0, PI_F, 0)));
  scene->setScale(scale);
  scene->setVisible(true);
  car->setPosition(vector3df(0, 0, 0));
  car->setRotation(strova::core::quaternion(vector3df(0, PI_F, 0)));
  car->setScale(scale);
  m_carParent = car->getParent();
  // The extra reference keeps the node alive between leaving its old parent and joining the
  // holder.
  car->grab();
  car->remove();
  holder->addChild(car);
  car->drop();
  CustomAnimator* animator = m_crashAnimators[index];
  if (animator && BodyCrashScenes().HasClip(animator, "crash")) BodyCrashScenes().PlayClip(animator, "crash");
  m_crashAnim = index;
}

void PhysicCar::StopCrashAnim() {
  if (m_crashAnim < 0 || m_crashAnim >= CRASH_ANIM_COUNT) {
    m_crashAnim = -1;
    return;
  }
  const int index = m_crashAnim;
  m_crashAnim = -1;
  if (m_crashAnimators[index]) BodyCrashScenes().PlayClip(m_crashAnimators[index], "idle");
  ISceneNode* scene = m_crashScenes[index];
  if (scene) scene->setVisible(false);
  ISceneNode* car = BodyCarLayer().CarNode(this);
  if (!car) return;
  car->grab();
  car->remove();
  if (m_carParent) m_carParent->addChild(car);
  car->setScale(vector3df(1, 1, 1));
  car->drop();
}

void PhysicCar::UpdateCrashAnim(int ms) {
  if (m_crashAnim < 0) return;
  CustomAnimator* animator = m_crashAnimators[m_crashAnim];
  // A scene without an animator has no clip end to wait for, so it stays up until something else
  // calls StopCrashAnim, as UpdatePhysics does.
  if (!animator) return;
  BodyCrashScenes().Advance(animator, ms);
  if (BodyCrashScenes().ClipEnded(animator)) StopCrashAnim();
}

void PhysicCar::UpdateCar(int ms) { UpdateCrashAnim(ms); }

void PhysicCar::WallCrash(float angle) {
  const int index = angle < 1.5f ? RandomInt(12, 15) : RandomInt(8, 11);
  const bool mirrored =
      (m_collisionFlags & (COLLISION_CORNER_FRONT_NEG | COLLISION_EDGE_NEG | COLLISION_CORNER_BACK_NEG)) != 0;
  StartCrashAnim(index, mirrored);
}

void PhysicCar::HeadOnCrash(PhysicCar* other) {
  // Once both scenes have started, a second call from the partner car returns here.
  if (m_crashAnim != -1 || !other) return;
  PhysicCar* P = IsPlayerCar() ? this : other;
  PhysicCar* Q = P == this ? other : this;
  const vector3df B = P->GetBackward();
  const vector3df d = Q->m_position - P->m_position;
  // The sign of the cross product on the ground plane tells which side Q is on. With B = (0, 0,
  // -1), d.X = 1 gives 1, not mirrored, and d.X = -1 gives -1, mirrored.
  const bool mirrored = B.X * d.Z - B.Z * d.X < 0;
  const int r = RandomInt(0, 1);
  // Scenes come in pairs four apart: t = 2 gives one car scene 2 and the other scene 6.
  const int t = RandomInt(0, 3);
  if (r == 1) {
    P->StartCrashAnim(t, mirrored);
    Q->StartCrashAnim(t + 4, mirrored);
  } else {
    Q->StartCrashAnim(t, mirrored);
    P->StartCrashAnim(t + 4, mirrored);
  }
}
