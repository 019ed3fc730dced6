// The car effects' scenes and clip animators as the built game answers them: the game
// scene manager builds the scene files, CustomAnimator plays their clips, and the trail
// emitters join the current track scene's skid trail (kind 0) or nitro trail (kinds 1
// and 2, the left and the right streak, the right one with flipped edges).
#include <map>
#include <string>

#include "IDevice.h"
#include "game/car/CarEffectSeams.h"
#include "game/car/LogicCarLayer.h"
#include "game/physics/CarBodyNeighbours.h"
#include "game/render/CustomAnimator.h"
#include "game/render/CustomSceneManager.h"
#include "game/render/Trail.h"
#include "game/render/TrailSceneNode.h"
#include "game/scene/TrackScene.h"
#include "platform/hub/Game.h"
#include "io/IFileSystem.h"
#include "scene/ISceneNode.h"

namespace seam {

namespace {

CustomSceneManager* GameSceneManager() {
  return Game::s_pInstance ? dynamic_cast<CustomSceneManager*>(Game::s_pInstance->m_pSceneManager) : nullptr;
}

// The current track scene's trail of the emitter kind, null outside a race or before the
// scene's road effects are loaded.
Trail* SceneTrail(int kind) {
  TrackScene* scene = dynamic_cast<TrackScene*>(Game::GetScene());
  return scene ? static_cast<Trail*>(scene->m_trails[kind == 0 ? 0 : 1]) : nullptr;
}

TrailSceneNode* Emitter(void* trail) { return static_cast<TrailSceneNode*>(trail); }

class GameCarEffects : public CarEffectNodes {
 public:
  Node* BuildScene(Node* parent, const char* file) override {
    CustomSceneManager* smgr = GameSceneManager();
    return smgr && file ? smgr->SceneMng_Construct(parent, file, false) : nullptr;
  }
  void DropScene(Node* node) override {
    if (!node) return;
    node->remove();
    node->drop();
  }
  CustomAnimator* CreateAnimator(Node* node, const char* file) override {
    if (!node || !file) return nullptr;
    CustomAnimator animator = CustomAnimator::createAnimator(node, file);
    return animator ? new CustomAnimator(animator) : nullptr;
  }
  void PlayClip(CustomAnimator* animator, const char* clip, bool loop) override {
    if (animator) animator->setAnimation(clip, loop, false);
  }
  int ClipIndex(CustomAnimator* animator, const char* clip) override {
    return animator ? animator->getClipIndex(clip) : -1;
  }
  void PlayClipAt(CustomAnimator* animator, int index, bool loop) override {
    if (animator) animator->playClip(index, loop);
  }
  bool ClipEnded(CustomAnimator* animator) override { return !animator || animator->isAnimEnded(); }
  void DropAnimator(CustomAnimator* animator, Node* node) override {
    if (!animator) return;
    if (node) animator->removeAnimator(node);
    delete animator;
  }

  void* CreateTrail(Node* parent, int kind, float width) override {
    Trail* trail = SceneTrail(kind);
    if (!parent || !trail) return nullptr;
    TrailSceneNode* emitter = kind == 0 ? new TrailSceneNode() : new TrailSceneNode(width, kind == 2);
    parent->addChild(emitter);
    trail->AddTrailSceneNode(emitter);
    return emitter;
  }
  void DropTrail(void* trail) override {
    if (!trail) return;
    TrailSceneNode* emitter = Emitter(trail);
    if (emitter->m_owner) emitter->m_owner->RemoveTrailSceneNode(emitter);
    emitter->remove();
    emitter->drop();
  }
  void ResetTrail(void* trail) override {
    if (trail) Emitter(trail)->TrailSceneNodeReset();
  }
  void ShowTrail(void* trail, bool shown) override {
    if (trail) Emitter(trail)->setVisible(shown);
  }
  void SetTrailAlpha(void* trail, int alpha) override {
    if (trail) Emitter(trail)->m_color.setAlpha(static_cast<unsigned int>(alpha));
  }
  void SetTrailColor(void* trail, strova::video::SColor color) override {
    if (trail) Emitter(trail)->m_color = color;
  }
  void SetTrailTextureBand(void* trail, float from, float to) override {
    if (!trail) return;
    Emitter(trail)->m_uFirstEdge = from;
    Emitter(trail)->m_uSecondEdge = to;
  }
  void SetTrailRotation(void* trail, const strova::core::quaternion& rotation) override {
    if (trail) Emitter(trail)->setRotation(rotation);
  }
};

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
    if (scene) m_files[scene] = file;
    return scene;
  }
  CustomAnimator* CreateAnimator(strova::scene::ISceneNode* scene, const char* clip) override {
    auto file = m_files.find(scene);
    if (file == m_files.end()) return nullptr;
    CustomAnimator made = CustomAnimator::createAnimator(scene, file->second.c_str());
    m_files.erase(file);
    if (!made) return nullptr;
    CustomAnimator* animator = new CustomAnimator(made);
    animator->setAnimation(clip, false, false);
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

GameCarEffects s_game;
CarEffectNodes* s_installed = nullptr;
GameCrashScenes s_crashScenes;

}  // namespace

CarEffectNodes& CarEffects() { return s_installed ? *s_installed : s_game; }
void SetCarEffects(CarEffectNodes* effects) { s_installed = effects; }

}  // namespace seam

void InstallCrashScenes() { SetCrashSceneBuilder(&seam::s_crashScenes); }
