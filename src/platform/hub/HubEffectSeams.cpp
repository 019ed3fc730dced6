// The hub's seam that the game's post-effect chain answers.
#include "game/render/PostEffects.h"
#include "platform/hub/HubSeams.h"

namespace seam {

// The caller owns the chain and hands it back to Delete. Without a scene manager there is no
// chain, and the calls below accept that null.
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
// A missing chain counts as inactive, the same answer as for a chain whose current effect is
// EPE_NONE.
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
