// The hub's seams that the game's effects answer: the fade of each state.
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

PostEffects* PostEffectChain::Create(strova::scene::CSceneManager*) { KESTR_SEAM_WAITING(); return nullptr; }
void PostEffectChain::Delete(PostEffects*) { KESTR_SEAM_WAITING(); }
void PostEffectChain::PreDraw(PostEffects*) { KESTR_SEAM_WAITING(); }
void PostEffectChain::PostDraw(PostEffects*) { KESTR_SEAM_WAITING(); }
bool PostEffectChain::IsEffectActive(PostEffects*) { KESTR_SEAM_WAITING(); return false; }
void PostEffectChain::DesactivateEffect(PostEffects*) { KESTR_SEAM_WAITING(); }
void PostEffectChain::Reload(PostEffects*) { KESTR_SEAM_WAITING(); }

}  // namespace seam
