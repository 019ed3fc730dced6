// The pink wireframe fallback: what the builder draws with when a shader is missing or a
// renderer ends up without techniques.
#include "core/SSharedString.h"
#include "video/material/CMaterialRendererManager.h"
#include "video/shader/IShaderManager.h"
#include "video/driver/IVideoDriver.h"

namespace strova {
namespace video {

boost::intrusive_ptr<IShader> CMaterialRendererManager::createPinkWireFrameShader() {
  // Driver types with the bits 0x7 have no pink shader; the GLSL types (0x18) and the null
  // driver (0) have their back end's.
  const uint32_t type = Driver ? Driver->getDriverType() : 0;
  if ((type & 0x7) || ((type & 0x18) == 0 && type != 0)) return boost::intrusive_ptr<IShader>();
  IShaderManager* shaders = Driver ? Driver->getShaderManager() : nullptr;
  return shaders ? shaders->createPinkWireFrameShader() : boost::intrusive_ptr<IShader>();
}

void CMaterialRendererManager::createPinkWireFrameRenderPass() {
  const boost::intrusive_ptr<IShader> shader = createPinkWireFrameShader();
  if (!shader) return;
  detail::renderpass::SRenderState states;
  states.PolygonModeFront = EPM_LINE;
  states.PolygonModeBack = EPM_LINE;
  if (!addRenderPass(shader, states)) return;
  const uint16_t diffuse = shader->getParameterID(EPST_DIFFUSE_COLOR, ESS_VERTEX, 0);
  if (diffuse == 0xffff) return;
  SCreationState& state = *getCreationState();
  // A second pink pass meets the duplicate name; its binding then names nothing.
  const STemporaryID parameter = addParameterInternal(core::SSharedString("invalid pink stuff", true), EPST_UNKNOWN,
                                                      ESPVT_UNKNOWN, 0xffffffffu, true);
  const SCreationState::SPinkBind bind = {getParameterDef(parameter), static_cast<uint8_t>(state.PassCount - 1),
                                          diffuse};
  if (state.PinkBindCursor < state.PinkBinds.size())
    state.PinkBinds[state.PinkBindCursor] = bind;
  else
    state.PinkBinds.push_back(bind);
  ++state.PinkBindCursor;
}

CMaterialRendererManager::STemporaryID CMaterialRendererManager::createPinkWireFrameTechnique(const char* name) {
  beginTechnique(name, true);
  createPinkWireFrameRenderPass();
  return endTechnique(false, 0);
}

boost::intrusive_ptr<CMaterialRenderer> CMaterialRendererManager::createPinkWireFrameMaterialRenderer(
    const char* name) {
  return createPinkWireFrameMaterialRenderer(name, false);
}

boost::intrusive_ptr<CMaterialRenderer> CMaterialRendererManager::createPinkWireFrameMaterialRenderer(
    const char* name, bool replacement) {
  if (beginMaterialRenderer(name, true)) {
    getCreationState()->IsPinkReplacement = replacement;
    createPinkWireFrameTechnique("invalid");
  }
  return MaterialRenderers.get(endMaterialRenderer());
}

}  // namespace video
}  // namespace strova
