/*
 * Builds, drives and frees the scene nodes, clip animators and trails that show a race car's
 * effects, and provides the crash scenes through a builder object. Callers hold plain pointers and
 * pass them back, with trails travelling as void pointers. Create functions answer null when the
 * scene manager, parent, file or trail they need is absent, and the other calls accept that null,
 * so a missing effect needs no special handling. Whatever was created must go back through the
 * matching drop function.
 */
#include "game/car/RaceCarEffectNodes.h"

#include <map>
#include <string>

#include "IDevice.h"
#include "game/car/LogicCarLayer.h"
#include "game/physics/CarBodyNeighbours.h"
#include "game/render/CustomAnimator.h"
#include "game/render/CustomSceneManager.h"
#include "game/render/Trail.h"
#include "game/render/TrailSceneNode.h"
#include "game/scene/TrackScene.h"
#include "io/IFileSystem.h"
#include "platform/hub/Game.h"
#include "scene/ISceneNode.h"

namespace {

CustomSceneManager* GameSceneManager() {
  return Game::s_pInstance ? dynamic_cast<CustomSceneManager*>(Game::s_pInstance->m_pSceneManager) : nullptr;
}

// The current track scene's trail of the emitter kind, null outside a race or before the
// scene's road effects are loaded.
Trail* SceneTrail(int kind) {
  TrackScene* scene = dynamic_cast<TrackScene*>(Game::GetScene());
  // Kinds 1 and 2 share the second trail; only kind 0 uses the first.
  return scene ? static_cast<Trail*>(scene->m_trails[kind == 0 ? 0 : 1]) : nullptr;
}

// The cast is unchecked, so the pointer must be one that CreateTrail returned.
TrailSceneNode* Emitter(void* trail) { return static_cast<TrailSceneNode*>(trail); }

}  // namespace

RaceCarEffectNodes::Node* RaceCarEffectNodes::BuildScene(Node* parent, const char* file) {
  CustomSceneManager* smgr = GameSceneManager();
  return smgr && file ? smgr->SceneMng_Construct(parent, file, false) : nullptr;
}

void RaceCarEffectNodes::DropScene(Node* node) {
  if (!node) return;
  // remove takes the node out of the graph, and drop then gives up the caller's own reference,
  // which kept it alive until here.
  node->remove();
  node->drop();
}

CustomAnimator* RaceCarEffectNodes::CreateAnimator(Node* node, const char* file) {
  if (!node || !file) return nullptr;
  CustomAnimator animator = CustomAnimator::createAnimator(node, file);
  // createAnimator returns a value, so a heap copy is made for the caller to keep until
  // DropAnimator deletes it.
  return animator ? new CustomAnimator(animator) : nullptr;
}

void RaceCarEffectNodes::PlayClip(CustomAnimator* animator, const char* clip, bool loop) {
  if (animator) animator->setAnimation(clip, loop, false);
}

int RaceCarEffectNodes::ClipIndex(CustomAnimator* animator, const char* clip) {
  return animator ? animator->getClipIndex(clip) : -1;
}

void RaceCarEffectNodes::PlayClipAt(CustomAnimator* animator, int index, bool loop) {
  if (animator) animator->playClip(index, loop);
}

// A missing animator counts as ended, so code waiting for a clip does not wait forever.
bool RaceCarEffectNodes::ClipEnded(CustomAnimator* animator) { return !animator || animator->isAnimEnded(); }

void RaceCarEffectNodes::DropAnimator(CustomAnimator* animator, Node* node) {
  if (!animator) return;
  // The animator is detached from its node before it is deleted, or the node would be left with a
  // dead animator.
  if (node) animator->removeAnimator(node);
  delete animator;
}

void* RaceCarEffectNodes::CreateTrail(Node* parent, int kind, float width) {
  Trail* trail = SceneTrail(kind);
  if (!parent || !trail) return nullptr;
  // The reference from new stays with the caller until DropTrail. Width matters only for kinds 1
  // and 2, and kind 2 also sets the constructor's flag.
  TrailSceneNode* emitter = kind == 0 ? new TrailSceneNode() : new TrailSceneNode(width, kind == 2);
  parent->addChild(emitter);
  trail->AddTrailSceneNode(emitter);
  return emitter;
}

void RaceCarEffectNodes::DropTrail(void* trail) {
  if (!trail) return;
  TrailSceneNode* emitter = Emitter(trail);
  // The emitter leaves its owning trail first, since that trail would otherwise keep a pointer to
  // a freed node.
  if (emitter->m_owner) emitter->m_owner->RemoveTrailSceneNode(emitter);
  emitter->remove();
  emitter->drop();
}

void RaceCarEffectNodes::ResetTrail(void* trail) {
  if (trail) Emitter(trail)->TrailSceneNodeReset();
}

void RaceCarEffectNodes::ShowTrail(void* trail, bool shown) {
  if (trail) Emitter(trail)->setVisible(shown);
}

void RaceCarEffectNodes::SetTrailAlpha(void* trail, int alpha) {
  if (trail) Emitter(trail)->m_color.setAlpha(static_cast<unsigned int>(alpha));
}

void RaceCarEffectNodes::SetTrailColor(void* trail, strova::video::SColor color) {
  if (trail) Emitter(trail)->m_color = color;
}

void RaceCarEffectNodes::SetTrailTextureBand(void* trail, float from, float to) {
  if (!trail) return;
  Emitter(trail)->m_uFirstEdge = from;
  Emitter(trail)->m_uSecondEdge = to;
}

void RaceCarEffectNodes::SetTrailRotation(void* trail, const strova::core::quaternion& rotation) {
  if (trail) Emitter(trail)->setRotation(rotation);
}

namespace {

// The crash scenes under the scene manager's root, hidden until a crash plays one. A model
// that has no file for a crash kind gets no scene, quietly. Dropping a scene's animator
// takes the scene out of the graph, so that the body's last reference frees it.
class GameCrashScenes : public CrashSceneBuilder {
 public:
  strova::scene::ISceneNode* BuildScene(const char* file) override {
    CustomSceneManager* smgr = GameSceneManager();
    strova::IDevice* device = GetGameDevice();
    if (!smgr || !file || !device || !device->getFileSystem()->existFile(file)) return nullptr;
    strova::scene::ISceneNode* scene = smgr->SceneMng_Construct(nullptr, file, false);
    // The file name is kept because CreateAnimator is given only the scene and needs the file to
    // read the clips from.
    if (scene) m_files[scene] = file;
    return scene;
  }
  CustomAnimator* CreateAnimator(strova::scene::ISceneNode* scene, const char* clip) override {
    auto file = m_files.find(scene);
    if (file == m_files.end()) return nullptr;
    CustomAnimator made = CustomAnimator::createAnimator(scene, file->second.c_str());
    // The entry is used up even when no animator comes of it, so a second call for the same scene
    // returns null.
    m_files.erase(file);
    if (!made) return nullptr;
    CustomAnimator* animator = new CustomAnimator(made);
    animator->setAnimation(clip, false, false);
    // Remembered so that DropAnimator, which is given only the animator, can find the scene to
    // remove.
    m_scenes[animator] = scene;
    return animator;
  }
  bool HasClip(CustomAnimator* animator, const char* clip) override { return animator && animator->hasAnimation(clip); }
  void PlayClip(CustomAnimator* animator, const char* clip) override {
    if (animator) animator->setAnimation(clip, false, false);
  }
  // The scene manager's animation pass moves the clips with the game clock.
  void Advance(CustomAnimator*, int) override {}
  bool ClipEnded(CustomAnimator* animator) override { return !animator || animator->isAnimEnded(); }
  void DropAnimator(CustomAnimator* animator) override {
    if (!animator) return;
    auto scene = m_scenes.find(animator);
    if (scene != m_scenes.end()) {
      // The animator comes off the scene before remove, because the graph's reference may be what
      // keeps the node alive.
      animator->removeAnimator(scene->second);
      scene->second->remove();
      m_scenes.erase(scene);
    }
    delete animator;
  }

 private:
  std::map<strova::scene::ISceneNode*, std::string> m_files;
  std::map<CustomAnimator*, strova::scene::ISceneNode*> m_scenes;
};

// The builder is registered by address, so it has static lifetime and outlasts every car.
GameCrashScenes s_crashScenes;

}  // namespace

// This has to run before the first crash scene is asked for, as nothing here registers the builder
// on its own.
void InstallCrashScenes() { SetCrashSceneBuilder(&s_crashScenes); }
