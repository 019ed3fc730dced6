// The builder's bindings of renderer and global parameters to the uniforms of passes, and
// the automatic binding of uniforms that the caller left open.
#include <cstdio>

#include "os/Printer.h"
#include "video/material/CGlobalMaterialParameterManager.h"
#include "video/material/CMaterialRendererManager.h"
#include "video/driver/IVideoDriver.h"
#include "video/shader/SShaderParameterTypeInspection.h"

namespace strova {
namespace video {

namespace {

typedef CMaterialRendererManager::SCreationState SCreationState;

bool fail(const char* message) {
  os::Printer::log(message, ELOG_ERROR);
  return false;
}

// Both ends count, so the test depends on the light component types lying between these two
// enumerators.
bool isLightOrComponent(unsigned type) { return type >= EPST_LIGHT && type <= EPST_LIGHT_CONE_ANGLES; }

// Uniform u of stage s is slot (u - first material uniform of s) plus the material
// uniforms of the stages before s.
uint16_t slotIndex(const IShader& shader, uint16_t uniform, E_SHADER_STAGE stage) {
  // The result must match the slot count of forEachBindableUniform in the builder. Example: with 2
  // automatic of 5 vertex uniforms, the vertex stage owns slots 0 to 2; fragment uniform 3 behind
  // 1 automatic one gives 3 - 1 = 2, plus 5 - 2 = 3, so slot 5.
  uint16_t index = static_cast<uint16_t>(uniform - shader.getAutomaticParameterCount(stage));
  if (stage == ESS_FRAGMENT)
    index = static_cast<uint16_t>(index + shader.getParameterCount(ESS_VERTEX) -
                                  shader.getAutomaticParameterCount(ESS_VERTEX));
  return index;
}

}  // namespace

// Every check comes before the first write, so a refused binding leaves the uniform's type, the
// slot and the bind counts as they were. When global is 0xffff, parameter must not be null, since
// its count and index byte are then updated.
bool CMaterialRendererManager::bindInternal(const SShaderParameterDef& d, SCreationState::SParameterDef* parameter,
                                            uint16_t global, unsigned subtype, STechnique& technique, uint8_t passIndex,
                                            uint16_t u, E_SHADER_STAGE stage) {
  SRenderPass& pass = technique.Passes[passIndex];
  IShader& shader = *pass.Shader;
  // The engine-supplied uniforms in front of a stage have no working slot.
  if (u >= shader.getParameterCount(stage) || u < shader.getAutomaticParameterCount(stage))
    return fail("invalid shader parameter id");
  // The shared shader object: a binding may retype its uniform.
  SShaderParameterDef& uniform = const_cast<SShaderParameterDef&>(shader.getParameters(stage)[u]);

  // A texture uniform accepts a texture parameter or one whose type is still unknown, and the
  // subtype must repeat the parameter's own type in both cases.
  if (uniform.Type == EPST_TEXTURE) {
    if (d.Type != EPST_TEXTURE && d.Type != EPST_UNKNOWN) return fail("texture parameter type mismatch");
    if (subtype != d.Type) return fail("invalid subtype");
  } else if (!(d.Type == EPST_LIGHT && isLightParameterType(subtype)) && subtype != d.Type) {
    // A light feeds any one of its components.
    return fail("invalid subtype");
  }
  // A parameter of unknown type would later take over the uniform's type, so the uniform's type is
  // tested as well in that case.
  if (isEngineSuppliedParameterType(subtype) || (d.Type == EPST_UNKNOWN && isEngineSuppliedParameterType(uniform.Type)))
    return fail("parameter type is not bindable");
  unsigned uniformType = uniform.Type;
  bool retype = false;
  // An unknown subtype asks for no particular type and leaves the uniform's type alone.
  if (subtype != EPST_UNKNOWN && subtype != uniform.Type) {
    // Only a type that came from the uniform's name gives way to the binding's.
    if (uniform.Type != guessShaderParameterType(uniform.Name.get()))
      return fail("subtype mismatch with shader parameter type");
    uniformType = subtype;
    retype = true;
  }
  // An unknown value type passes here because closing the renderer deduces it. A whole light value
  // suits a light uniform or a component of one, judged by the type the uniform will have after
  // retyping.
  if (d.ValueType != ESPVT_UNKNOWN) {
    const bool lightValue = isLightOrComponent(uniformType) && d.ValueType == ESPVT_LIGHT;
    // The table holds one bit mask per uniform value type, in which bit n allows a parameter of
    // value type n. The limit of 32 keeps the shift within the mask's width.
    const bool converts = uniform.ValueType < ESPVT_COUNT && d.ValueType < 32 &&
                          ((detail::SShaderParameterTypeInspection::Convertions[uniform.ValueType] >> d.ValueType) & 1u);
    if (!lightValue && !converts) return fail("parameter value type mismatch");
  }
  // The size 0xffffffff means "deduce later"; any declared size must equal the uniform's exactly.
  if (d.ArraySize != 0xffffffffu && d.ArraySize != uniform.ArraySize) return fail("parameter array size mismatch");

  if (retype) uniform.Type = static_cast<unsigned short>(subtype);
  SCreationState::SBindingSlot& slot = SCreationState::slots(pass)[slotIndex(shader, u, stage)];
  // Rebinding a slot first takes the binding away from the parameter that held it. One that loses
  // its last binding returns to index 255 and is dropped at closing unless it is bound again.
  // Binding the same parameter twice to one slot takes the count from 1 to 0 and back to 1.
  if (!slot.IsGlobal && slot.Parameter && --slot.Parameter->BindCount == 0) slot.Parameter->SubID = 255;
  if (global == 0xffff) {
    slot = SCreationState::SBindingSlot{parameter, 0, 0};
    ++parameter->BindCount;
    // The parameter keeps the index byte of the uniform bound last.
    parameter->SubID = uniform.SubID;
  } else {
    slot = SCreationState::SBindingSlot{nullptr, global, 1};
  }
  return true;
}

// A null handle, or a thread with nothing under construction, fails without a message; the later
// refusals are logged.
bool CMaterialRendererManager::bindParameter(STemporaryID parameter, unsigned subtype, STemporaryID technique,
                                             uint8_t pass, uint16_t uniform, E_SHADER_STAGE stage) {
  SCreationState::SParameterDef* d = getParameterDef(parameter);
  STechnique* t = getTechnique(technique);
  if (!d || !t) return false;
  if (pass >= t->PassCount) return fail("invalid pass");
  return bindInternal(*d, d, 0xffff, subtype, *t, pass, uniform, stage);
}

bool CMaterialRendererManager::bindGlobalParameter(uint16_t globalID, unsigned subtype, STemporaryID technique,
                                                   uint8_t pass, uint16_t uniform, E_SHADER_STAGE stage) {
  CGlobalMaterialParameterManager* globals = Driver ? Driver->getGlobalMaterialParameterManager() : nullptr;
  const SShaderParameterDef* d = globals ? globals->getParameterDef(globalID) : nullptr;
  if (!d) return fail("invalid global parameter");
  STechnique* t = static_cast<STechnique*>(technique.Record);
  if (!t) return fail("invalid technique");
  if (pass >= t->PassCount) return fail("invalid pass");
  // bindInternal dereferences the pass's shader without a test of its own.
  if (!t->Passes[pass].Shader) return fail("no shader in render pass");
  return bindInternal(*d, nullptr, globalID, subtype, *t, pass, uniform, stage);
}

bool CMaterialRendererManager::bindGlobalParameter(uint16_t globalID, STemporaryID technique, uint8_t pass,
                                                   uint16_t uniform, E_SHADER_STAGE stage) {
  CGlobalMaterialParameterManager* globals = Driver ? Driver->getGlobalMaterialParameterManager() : nullptr;
  const SShaderParameterDef* d = globals ? globals->getParameterDef(globalID) : nullptr;
  if (!d) return fail("invalid global parameter");
  // Anything but a light binds under the global's own type, which bindInternal then compares with
  // the uniform's.
  if (d->Type != EPST_LIGHT) return bindGlobalParameter(globalID, d->Type, technique, pass, uniform, stage);
  STechnique* t = static_cast<STechnique*>(technique.Record);
  if (!t) return fail("invalid technique");
  // A light global binds to any of its component uniforms, as the uniform's own type.
  if (pass < t->PassCount && t->Passes[pass].Shader && uniform < t->Passes[pass].Shader->getParameterCount(stage))
    return bindGlobalParameter(globalID, t->Passes[pass].Shader->getParameters(stage)[uniform].Type, technique, pass,
                               uniform, stage);
  return fail("invalib global bind parameters");
}

bool CMaterialRendererManager::bindGlobalIfRegistered(uint16_t global, unsigned subtype, STemporaryID technique,
                                                      uint8_t pass, uint16_t uniform, E_SHADER_STAGE stage) {
  CGlobalMaterialParameterManager* globals = Driver ? Driver->getGlobalMaterialParameterManager() : nullptr;
  // A global that does not exist binds nothing and logs nothing.
  if (global == 0xffff || !globals || !globals->getParameterDef(global)) return false;
  return bindGlobalParameter(global, subtype, technique, pass, uniform, stage);
}

// The uniform's type picks the source. The return value is the updated count of material lights,
// which the caller passes to the next call; branches that add no light parameter return it
// unchanged. Closing a renderer passes a materialLightCount of 0, so the first branch is never
// taken there.
uint16_t CMaterialRendererManager::autoBind(STemporaryID techniqueID, uint8_t pass, uint16_t u, E_SHADER_STAGE stage,
                                            uint16_t lights, uint16_t materialLightCount) {
  STechnique& technique = *static_cast<STechnique*>(techniqueID.Record);
  const IShader& shader = *technique.Passes[pass].Shader;
  const SShaderParameterDef& uniform = shader.getParameters(stage)[u];
  const unsigned type = uniform.Type;
  CGlobalMaterialParameterManager* globals = Driver ? Driver->getGlobalMaterialParameterManager() : nullptr;

  if (isLightOrComponent(type) && lights < materialLightCount) {
    // The material's own lights, one parameter per distinct light.
    core::SSharedString name = getLightParameterName(uniform.Name.get());
    // A uniform whose name yields no light name gets a parameter under its full name.
    if (name.isNull()) name = uniform.Name;
    STemporaryID parameter = getParameterIDInternal(name);
    if (parameter.isNull()) {
      // Only a newly added light raises the count; a name that already has a parameter is reused.
      // The parameter is a whole light, and the binding below names the component that this
      // uniform reads.
      parameter = addParameterInternal(name, EPST_LIGHT, ESPVT_LIGHT, 0xffffffffu, false);
      ++lights;
    }
    bindParameter(parameter, type, techniqueID, pass, u, stage);
  } else if (isLightOrComponent(type)) {
    // Lights past the material's go to the driver's dynamic lights.
    const uint8_t k = static_cast<uint8_t>(uniform.SubID - shader.getLowestLightIndex());
    unsigned int number;
    if (k < materialLightCount) {
      os::Printer::log(uniform.Name.get(), "binding dynamic light with ID value less than IDs of lights in material instance",
                       ELOG_WARNING);
      number = 0;
    } else {
      // Example: with a lowest light index of 2, a uniform index of 5 and 1 material light, k is 3
      // and the uniform reads dynamic light 2.
      number = k - materialLightCount;
    }
    const unsigned int maximum = Driver ? Driver->getDynamicLightSlotCount() : 0;
    // Numbers past the driver's slots share the last one: with 4 slots, number 6 becomes 3.
    if (number >= maximum) {
      os::Printer::log(uniform.Name.get(), "light ID exceeds max dynamic light count", ELOG_WARNING);
      number = maximum - 1;
    }
    char name[48];
    std::snprintf(name, sizeof(name), "%s%u", IVideoDriver::DynamicLightParameterNamePrefix, number);
    bindGlobalIfRegistered(globals ? globals->getId(name) : 0xffff, type, techniqueID, pass, u, stage);
  } else if (isFogParameterType(type)) {
    // The uniform's index byte is the fog slot; 255 (none) and slots past the fourth
    // have no fog globals.
    const uint16_t color = Driver ? Driver->getFogColorParameterId(uniform.SubID) : 0xffff;
    // The three fog globals of a slot are expected to have consecutive ids, colour first. If the
    // colour has id 10, density is 11 and the remaining fog type is 12.
    if (color != 0xffff) {
      const uint16_t offset = type == EPST_FOG_COLOR ? 0 : type == EPST_FOG_DENSITY ? 1 : 2;
      bindGlobalIfRegistered(static_cast<uint16_t>(color + offset), type, techniqueID, pass, u, stage);
    }
  } else if (type == EPST_SCENE_AMBIENT_LIGHT) {
    bindGlobalIfRegistered(Driver ? Driver->getSceneAmbientLightParameterId() : 0xffff, type, techniqueID, pass, u,
                           stage);
  } else if (type != EPST_CLIP_PLANE) {
    // Other uniforms get a parameter of their own name with everything left to deduce. As the name
    // need not be unique, uniforms of the same name in several passes or techniques share one
    // parameter, and one that the caller added earlier is bound under its declared type. Clip
    // planes stay unbound.
    const STemporaryID parameter =
        addParameterInternal(uniform.Name, EPST_UNKNOWN, ESPVT_UNKNOWN, 0xffffffffu, false);
    if (!parameter.isNull())
      bindParameter(parameter, getParameterDef(parameter)->Type, techniqueID, pass, u, stage);
  }
  return lights;
}

}  // namespace video
}  // namespace strova
