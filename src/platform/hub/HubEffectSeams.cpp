// The hub's seams that the game's effects answer: the fade of each state and the
// post-effect chain.
#include "game/render/PostEffects.h"
#include "platform/hub/HubSeams.h"
#include "platform/state/BaseState.h"

namespace seam {

void Fade::update(BaseState* state, unsigned int dtMs) {
  if (state) state->m_fade.update(dtMs);
}

void Fade::render(BaseState* state) {
  if (state) state->m_fade.render();
}

}  // namespace seam

namespace seam {

PostEffects* PostEffectChain::Create(strova::scene::CSceneManager* manager) {
  return manager ? new PostEffects(manager) : nullptr;
}
void PostEffectChain::Delete(PostEffects* chain) { delete chain; }
void PostEffectChain::PreDraw(PostEffects* chain) {
  if (chain) chain->PreDraw();
}
void PostEffectChain::PostDraw(PostEffects* chain) {
  if (chain) chain->PostDraw();
}
bool PostEffectChain::IsEffectActive(PostEffects* chain) {
  return chain && chain->GetCurrentEffect() != PostEffects::EPE_NONE;
}
void PostEffectChain::DesactivateEffect(PostEffects* chain) {
  if (chain) chain->DesactivateEffect();
}
void PostEffectChain::Reload(PostEffects* chain) {
  if (chain) chain->Reload();
}

}  // namespace seam
