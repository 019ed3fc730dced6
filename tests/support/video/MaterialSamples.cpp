/*
 * Builds a small, linked set of material objects on one recording driver. The shader goes into two
 * techniques, these into a renderer, and the renderer into a material, which then gets some values
 * that differ from plain defaults.
 */
#include "MaterialSamples.h"

#include "CTestShaders.h"

namespace kestrtest {

using namespace strova;
using namespace strova::video;

// Globals is given the address of Driver, so Driver must stay declared before it in the struct.
SMaterialSamples::SMaterialSamples() : Globals(new CGlobalMaterialParameterManager(&Driver)) {
  Globals->addParameter("FogColor0", EPST_FOG_COLOR, ESPVT_COLOR, 1, 255);
  Globals->addParameter("FogDensity0", EPST_FOG_DENSITY, ESPVT_FLOAT, 1, 255);
  Globals->addParameter("FogStartEnd0", EPST_FOG_START_END, ESPVT_FLOAT2, 1, 255);
  Globals->setParameter(0, 0, SColor(255, 0, 128, 255));

  std::vector<SShaderParameterDef> uniforms;
  for (int i = 0; i < 4; ++i)
    uniforms.emplace_back(core::SSharedString(("u" + std::to_string(i)).c_str(), true), EPST_CONSTANT, ESPVT_FLOAT4,
                          255, 1, i);
  boost::intrusive_ptr<IShader> shader(new CTableShader(3, "sample", &Driver, {}, uniforms, {}));
  SRenderPass passes[2];
  passes[0].Shader = passes[1].Shader = shader;
  // The passes share one shader and differ in blending, which sets the second technique apart from
  // the first.
  passes[1].RenderState.BlendEnable = 1;
  STechnique techniques[2];
  techniques[0].Name = core::SSharedString("BaseTechnique", true);
  techniques[1].Name = core::SSharedString("Blended", true);
  techniques[0].PassCount = techniques[1].PassCount = 1;
  techniques[0].Passes = &passes[0];
  techniques[1].Passes = &passes[1];
  detail::material_renderer_manager::STechniqueList list(techniques, techniques + 2);
  // The last argument is the offset in the parameter block. Tint takes 16 bytes, Weights three
  // floats from 16 to 28, and World and Map one pointer's room each, so the block ends at 28 + 2 *
  // sizeof(void*), or 44 with 8-byte pointers.
  const SShaderParameterDef defs[4] = {
      SShaderParameterDef(core::SSharedString("Tint", true), EPST_DIFFUSE_COLOR, ESPVT_COLORF, 255, 1, 0),
      SShaderParameterDef(core::SSharedString("Weights", true), EPST_CONSTANT, ESPVT_FLOAT, 255, 3, 16),
      SShaderParameterDef(core::SSharedString("World", true), EPST_CONSTANT, ESPVT_FLOAT4X4, 255, 1, 28),
      SShaderParameterDef(core::SSharedString("Map", true), EPST_TEXTURE, ESPVT_SAMPLER2D, 255, 1,
                          28 + sizeof(void*))};
  const SShaderParameterDef* pointers[4] = {&defs[0], &defs[1], &defs[2], &defs[3]};
  const uint16_t bindings[8] = {0, 1, 2, 0x8000, 0, 2, 3, 1};
  Renderer = CMaterialRenderer::allocate(&Driver, 0, "Sample", list, 4, pointers,
                                         static_cast<uint32_t>(28 + 2 * sizeof(void*)), 8, bindings);
  Material = CMaterial::allocate(Renderer, "SampleMaterial", 0);
  Material->setParameter(0, 0, SColorf(0.5f, 0.25f, 1.0f, 1.0f));
  core::CMatrix4<float> moved;
  moved.setTranslation(core::vector3d<float>(1, 2, 3));
  Material->setParameter(2, moved);
  Light = CLight::allocate();
}

// The references are dropped by hand because the members would otherwise release them only after
// this body, when Globals is already deleted. Driver is destroyed last, after everything that was
// given its address here.
SMaterialSamples::~SMaterialSamples() {
  Light.reset();
  Material.reset();
  Renderer.reset();
  Globals->clearParameters();
  delete Globals;
}

}  // namespace kestrtest
