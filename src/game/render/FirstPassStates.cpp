/*
 * Reads or changes one render state flag in the first pass of a material's current technique. Both
 * public functions find the pass through firstPass and do nothing when it returns null. The setter
 * works on a copy of the state block and hands that to the renderer, which is why a const material
 * is enough.
 */
#include "game/render/FirstPassStates.h"

#include "video/material/CMaterial.h"
#include "video/material/CMaterialRenderer.h"

using namespace strova;

namespace {

// The technique is meaningful to the caller just when the returned pass is not null.
const video::SRenderPass* firstPass(const video::CMaterial* material, uint8_t& technique) {
  if (!material || !material->Renderer) return nullptr;
  technique = material->getTechnique();
  // An index such as 255 would otherwise read past the renderer's techniques.
  if (technique >= material->Renderer->TechniqueCount) return nullptr;
  const video::STechnique& t = material->Renderer->getTechnique(technique);
  return t.PassCount ? &t.Passes[0] : nullptr;
}

}  // namespace

bool GetFirstPassState(const video::CMaterial* material, E_FIRST_PASS_STATE state) {
  uint8_t technique = 0;
  const video::SRenderPass* pass = firstPass(material, technique);
  if (!pass) return false;
  switch (state) {
    case EFPS_BLEND: return pass->RenderState.BlendEnable != 0;
    case EFPS_CULL_FACE: return pass->RenderState.CullFaceEnable != 0;
    case EFPS_DEPTH_TEST: return pass->RenderState.DepthTestEnable != 0;
  }
  return false;
}

void SetFirstPassState(const video::CMaterial* material, E_FIRST_PASS_STATE state, bool on) {
  uint8_t technique = 0;
  const video::SRenderPass* pass = firstPass(material, technique);
  if (!pass) return;
  // Copying the whole block keeps the other states as they were when it is written back.
  video::detail::renderpass::SRenderState s = pass->RenderState;
  const uint32_t bit = on ? 1u : 0u;
  switch (state) {
    case EFPS_BLEND: s.BlendEnable = bit; break;
    case EFPS_CULL_FACE: s.CullFaceEnable = bit; break;
    case EFPS_DEPTH_TEST: s.DepthTestEnable = bit; break;
  }
  // The renderer marks the pass only when the block differs.
  material->Renderer->setRenderState(technique, 0, s);
}
