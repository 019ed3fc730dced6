// The car effects' scenes and clip animators as the built game answers them: the game
// scene manager builds the scene files, CustomAnimator plays their clips. The trail nodes
// keep waiting for the render effects.
#include "game/car/CarEffectSeams.h"
#include "game/render/CustomAnimator.h"
#include "game/render/CustomSceneManager.h"
#include "platform/hub/Game.h"
#include "scene/ISceneNode.h"

namespace seam {

namespace {

CustomSceneManager* GameSceneManager() {
  return Game::s_pInstance ? dynamic_cast<CustomSceneManager*>(Game::s_pInstance->m_pSceneManager) : nullptr;
}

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
  bool ClipEnded(CustomAnimator* animator) override { return !animator || animator->isAnimEnded(); }
  void DropAnimator(CustomAnimator* animator, Node* node) override {
    if (!animator) return;
    if (node) animator->removeAnimator(node);
    delete animator;
  }
};

GameCarEffects s_game;
CarEffectNodes* s_installed = nullptr;

}  // namespace

CarEffectNodes& CarEffects() { return s_installed ? *s_installed : s_game; }
void SetCarEffects(CarEffectNodes* effects) { s_installed = effects; }

}  // namespace seam
