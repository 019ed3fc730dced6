// One material renderer from an effect list, for either profile.
#include <algorithm>
#include <cstring>

#include "collada/database/CColladaDatabase.h"
#include "collada/database/CColladaFactory.h"
#include "collada/effects/EffectRenderers.h"
#include "collada/file/SceneRecords.h"
#include "core/ProcessBuffer.h"
#include "os/Printer.h"
#include "video/driver/IVideoDriver.h"
#include "video/material/CGlobalMaterialParameterManager.h"
#include "video/material/CMaterialRendererManager.h"

namespace strova {
namespace collada {

namespace {

// Names a technique or parameter while the renderer is still being built. A null id marks one that
// could not be built, and the bind step passes it over.
typedef video::CMaterialRendererManager::STemporaryID TID;

// The asset's "light" value type.
const uint32_t kAssetLight = 17;

// The lists are fetched anew from the effect record wherever they are needed, so index i means the
// same technique or parameter in buildEntry, in bindPasses and in the id arrays.
template <typename TProfile>
res::vector techniquesOf(const res::Record& effect) {
  return effect.list(TProfile::TechniquesOffset, rec::TechniqueSize);
}
template <typename TProfile>
res::vector paramsOf(const res::Record& effect) {
  return effect.list(TProfile::ParamsOffset, rec::ParamSize);
}
// The list's size is signed. Casting a negative one directly would give a huge count (-1 becomes
// 4294967295) and run the loops past the id arrays, so it counts as empty.
uint32_t countOf(const res::vector& v) { return v.size() > 0 ? static_cast<uint32_t>(v.size()) : 0u; }

// A stage byte the engine has no stage for: the bind finds no uniform.
bool readStage(uint8_t value, video::E_SHADER_STAGE& stage) {
  if (value >= video::ESS_COUNT) return false;
  stage = static_cast<video::E_SHADER_STAGE>(value);
  return true;
}

// The uniform a bind names in the shader's stage, 0xffff when none; symbol is what the
// message prints.
uint16_t findUniform(const SProfileGLES2Traits*, const video::IShader* shader, const res::Record& bind,
                     video::E_SHADER_STAGE& stage, const char*& symbol) {
  // Set before the first return, so that the caller's message has a name to print whichever check
  // fails. The unnamed pointer parameter is not read; its type alone selects the overload for the
  // profile.
  symbol = bind.string(rec::bind::Uniform).text();
  if (!readStage(bind.u8(rec::bind::Stage), stage)) return 0xffff;
  return shader ? shader->getParameterID(symbol, stage) : 0xffff;
}
uint16_t findUniform(const SProfileNullTraits*, const video::IShader* shader, const res::Record& bind,
                     video::E_SHADER_STAGE& stage, const char*& symbol) {
  // Only the low 16 bits are the type: 0x00010005 gives 5. The comparison below keeps the name
  // table from being indexed past its end.
  const uint16_t type = static_cast<uint16_t>(bind.u32(rec::bind::FixedType) & 0xffff);
  symbol = type < video::EPST_COUNT
               ? video::getStringsInternal(static_cast<video::E_SHADER_PARAMETER_TYPE*>(nullptr))[type]
               : "unknown";
  if (!readStage(bind.u8(rec::bind::FixedStage), stage)) return 0xffff;
  return shader ? shader->getParameterID(static_cast<video::E_SHADER_PARAMETER_TYPE>(type), stage) : 0xffff;
}
// The kind byte lies at a different offset in each profile, hence two overloads. The value 1 means
// a global parameter, anything else a parameter of the effect.
uint8_t bindKind(const SProfileGLES2Traits*, const res::Record& bind) { return bind.u8(rec::bind::Kind); }
uint8_t bindKind(const SProfileNullTraits*, const res::Record& bind) { return bind.u8(rec::bind::FixedKind); }

// Binds the passes of one entry's techniques.
template <typename TProfile>
void bindPasses(video::IVideoDriver* driver, video::CMaterialRendererManager& manager, const char* name,
                const res::Record& effect, const TID* techniqueIds, const TID* parameterIds) {
  // Needs both id arrays already filled by buildEntry for this same entry. Each bind is handled
  // alone: its uniform is looked up in the built pass's shader and then tied to a global or to an
  // effect parameter, and a bind that fails leaves the others in force.
  const res::vector techniques = techniquesOf<TProfile>(effect);
  const res::vector params = paramsOf<TProfile>(effect);
  video::CGlobalMaterialParameterManager* globals = driver->getGlobalMaterialParameterManager();
  for (uint32_t i = 0; i < countOf(techniques); ++i) {
    if (techniqueIds[i].isNull()) continue;
    const res::Record technique = techniques[static_cast<int32_t>(i)];
    const char* techniqueName = technique.string(rec::technique::Name).text();
    const video::STechnique* built = manager.getTechnique(techniqueIds[i]);
    if (!built) continue;
    const res::vector passes = technique.list(rec::technique::Passes, TProfile::PassSize);
    // The technique may have been built from an earlier effect with fewer passes. If this effect
    // lists three and the built one has two, only the binds of passes 0 and 1 are applied.
    for (uint32_t k = 0; k < countOf(passes) && k < built->PassCount; ++k) {
      const res::vector binds = passes[static_cast<int32_t>(k)].list(TProfile::BindsOffset, rec::BindSize);
      const video::IShader* shader = built->Passes[k].Shader.get();
      for (int32_t b = 0; b < binds.size(); ++b) {
        const res::Record bind = binds[b];
        video::E_SHADER_STAGE stage = video::ESS_VERTEX;
        const char* symbol = "";
        const uint16_t uniform = findUniform(static_cast<const TProfile*>(nullptr), shader, bind, stage, symbol);
        // The value 0xffff covers a pass without a shader, a stage byte out of range and a symbol
        // the shader does not know. It must be caught here because the id is used as an array
        // index just below.
        if (uniform == 0xffff) {
          os::Printer::logf(ELOG_ERROR, "%s/%s: invalid bind symbol: %s", name, techniqueName, symbol);
          continue;
        }
        const video::SShaderParameterDef& u = shader->getParameters(stage)[uniform];
        const uint8_t pass = static_cast<uint8_t>(k);
        // The kind decides how the Target field is read: as the global's name here, as an index
        // into the effect's parameter list further down.
        if (bindKind(static_cast<const TProfile*>(nullptr), bind) == 1) {
          if (!globals) continue;
          const char* globalName = bind.string(rec::bind::Target).text();
          uint16_t global = globals->getId(globalName);
          // A global that does not exist yet is created from the first uniform that names it.
          // Later binds find it by name and do not change its type or size.
          if (global == 0xffff) {
            // Uniform types 17 to 28 are all registered as type 17 with value type 18, the
            // engine's light value. A uniform of type 20 thus creates the same global as one of
            // type 17, so it does not matter which bind comes first. A uniform of type 5 keeps its
            // own types.
            const bool light = u.Type >= 17 && u.Type <= 28;
            global = globals->addParameter(globalName, light ? 17u : u.Type, light ? 18u : u.ValueType, u.ArraySize,
                                           u.SubID);
          }
          manager.bindGlobalParameter(global, techniqueIds[i], pass, uniform, stage);
          continue;
        }
        const uint32_t index = bind.u32(rec::bind::Target);
        // The index comes from the asset, so it is checked before it reaches parameterIds, which
        // is only sure to have room for this entry's own parameters.
        if (index >= countOf(params)) {
          os::Printer::logf(ELOG_ERROR, "%s/%s: bind of %s names parameter %u of %u", name, techniqueName, symbol,
                            index, countOf(params));
          continue;
        }
        // Null when buildEntry could not read the parameter's dimensions, which it has already
        // reported.
        if (parameterIds[index].isNull()) continue;
        // A light parameter is bound with the uniform's type rather than its own, so several
        // uniforms can each be tied to the same light under a different type.
        if (params[static_cast<int32_t>(index)].u32(rec::newparam::ValueType) == kAssetLight) {
          manager.bindParameter(parameterIds[index], u.Type, techniqueIds[i], pass, uniform, stage);
          continue;
        }
        // Other parameters are bound with the type they were added with, which for a reused name
        // is the type from the earlier effect.
        const video::CMaterialRendererManager::SCreationState::SParameterDef* def =
            manager.getParameterDef(parameterIds[index]);
        if (def) manager.bindParameter(parameterIds[index], def->Type, techniqueIds[i], pass, uniform, stage);
      }
    }
  }
}

// Builds one entry's techniques and parameters into the open renderer.
template <typename TProfile>
void buildEntry(video::IVideoDriver* driver, video::CMaterialRendererManager& manager, const char* name,
                const SEffectList::SEntry& entry, bool first, CColladaFactory* factory, TID* techniqueIds,
                TID* parameterIds) {
  // Works in three steps that must keep this order: techniques with their passes, then parameters,
  // then binds, which need the ids of both. The id arrays are shared by all entries and
  // overwritten by each.
  const res::Record effect = entry.Effect;
  const res::vector techniques = techniquesOf<TProfile>(effect);
  const res::vector params = paramsOf<TProfile>(effect);
  bool anyBinds = false;
  for (uint32_t i = 0; i < countOf(techniques); ++i) {
    // The slot holds raw buffer memory or an id left by the previous entry. Without the reset, a
    // technique that fails to begin would be bound under that stale id.
    techniqueIds[i] = TID();
    const res::Record technique = techniques[static_cast<int32_t>(i)];
    const char* techniqueName = technique.string(rec::technique::Name).text();
    if (!first) {
      techniqueIds[i] = manager.getTechniqueID(techniqueName);
      // Present already: built from an earlier effect; this effect's binds still apply.
      if (!techniqueIds[i].isNull()) continue;
    }
    // On failure the id stays null, so neither the passes nor the binds of this technique are
    // applied.
    if (!manager.beginTechnique(techniqueName, true)) continue;
    const res::vector passes = technique.list(rec::technique::Passes, TProfile::PassSize);
    for (int32_t k = 0; k < passes.size(); ++k) {
      const res::Record pass = passes[k];
      boost::intrusive_ptr<video::IShader> shader =
          TProfile::createShader(driver->getShaderManager(), entry.Database, effect, technique, pass, factory);
      // The pass is added even when its shader is null. That keeps pass k of the renderer equal to
      // pass k of the record, which bindPasses relies on.
      manager.addRenderPass(shader, renderStateFromBlock(pass.at(TProfile::StatesOffset)));
      if (!pass.list(TProfile::BindsOffset, rec::BindSize).empty()) anyBinds = true;
    }
    techniqueIds[i] = manager.endTechnique(params.empty(), 0);
  }
  if (params.empty() && !anyBinds) return;
  for (uint32_t j = 0; j < countOf(params); ++j) {
    // Reset for the same reason as the technique ids: the unreadable-dimensions path below leaves
    // the slot as it is.
    parameterIds[j] = TID();
    const res::Record param = params[static_cast<int32_t>(j)];
    const char* paramName = param.string(rec::newparam::Name).text();
    // Only a warning. The parameter is still added, using its first dimension as the element
    // count: one of 4 by 3 gets 4 elements.
    if (param.u32(rec::newparam::DimensionCount) > 1)
      os::Printer::logf(ELOG_WARNING, "%s/%s: multidimensional parameters not supported yet", name, paramName);
    const core::SSharedString interned(paramName, true);
    if (!first) {
      // A name added by an earlier effect is reused with the type and element count it has there,
      // and this record's own are not looked at.
      parameterIds[j] = manager.getParameterIDInternal(interned);
      if (!parameterIds[j].isNull()) continue;
    }
    uint32_t count = 0;
    if (!getParameterElementCount(param, rec::newparam::DimensionCount, rec::newparam::Dimensions, count)) {
      os::Printer::logf(ELOG_ERROR, "%s/%s: unreadable dimensions", name, paramName);
      continue;
    }
    parameterIds[j] =
        manager.addParameterInternal(interned, param.u32(rec::newparam::ParameterType), 255, count, true);
  }
  bindPasses<TProfile>(driver, manager, name, effect, techniqueIds, parameterIds);
}

// Renderer defaults: renderer parameters in order, matched by name while walking the
// entries' parameters forward.
template <typename TProfile>
void assignDefaults(video::CMaterialRenderer& renderer, const SEffectList& list, CRootSceneNode* root) {
  // For renderer parameters A, B, C and effects holding A, B and then A, C, the walk matches A and
  // B in the first effect, passes the second A and matches C. It never goes back, so it relies on
  // the renderer keeping its parameters in the order they were added. One without a match ahead
  // uses up the walk, and those after it get no default here.
  const SEffectList::SEntry* entry = list.First;
  int32_t j = 0;
  // There is no step in the header because each turn moves exactly one thing: the entry, the
  // renderer parameter r or the record index j. That is also why the loop ends.
  for (uint16_t r = 0; r < renderer.getParameterDefCount() && entry;) {
    const res::vector params = paramsOf<TProfile>(entry->Effect);
    if (j >= params.size()) {
      entry = entry->Next;
      j = 0;
      continue;
    }
    const res::Record param = params[j];
    const video::SShaderParameterDef* def = renderer.getParameterDef(r);
    const char* paramName = param.string(rec::newparam::Name).text();
    if (def && !def->Name.isNull() && std::strcmp(def->Name.get(), paramName) == 0) {
      // The offsets travel with the record so that the assignment code need not know which kind of
      // record it reads.
      const SAssetValue value = {param,
                                 paramName,
                                 param.u32(rec::newparam::ValueType),
                                 rec::newparam::DimensionCount,
                                 rec::newparam::Dimensions,
                                 rec::newparam::Values};
      // The result is not used: a default that cannot be assigned is skipped and the walk goes on
      // with the next parameter.
      assignParameterValue(renderer, renderer.Name ? renderer.Name : "", r, value, root);
      ++r;
    } else {
      ++j;
    }
  }
}

}  // namespace

// Sizes two id arrays for the largest entry, opens a renderer under the name, builds the entries
// into it in list order, closes it and assigns the defaults. The entry order matters: where two
// effects share a technique or parameter name, the earlier one supplies it.
template <typename TProfile>
boost::intrusive_ptr<video::CMaterialRenderer> createMaterialRendererForProfile(const CColladaDatabase&,
                                                                                video::IVideoDriver* driver,
                                                                                const char* name,
                                                                                const SEffectList& list,
                                                                                CRootSceneNode* root,
                                                                                CColladaFactory* factory) {
  // These early returns come before the buffer setting is changed and before anything is
  // allocated, so they have nothing to undo.
  if (list.empty() || !driver || !name) return nullptr;
  video::CMaterialRendererManager* manager = driver->getMaterialRendererManager();
  if (!manager) return nullptr;
  if (!factory) factory = &CColladaDatabase::DefaultFactory;
  // The previous setting is kept and put back at the end. A return added between the two places
  // would have to restore it and release both buffers.
  const bool excess = core::isProcessBufferHeapExcessEnabled();
  core::setProcessBufferHeapExcessEnabled(true);
  // The arrays are reused from entry to entry, so the largest count is enough: entries with 3 and
  // 5 techniques need 5 slots. Starting at 1 avoids asking for an empty buffer.
  uint32_t techniqueCount = 1, paramCount = 1;
  for (const SEffectList::SEntry* e = list.First; e; e = e->Next) {
    techniqueCount = std::max(techniqueCount, countOf(techniquesOf<TProfile>(e->Effect)));
    paramCount = std::max(paramCount, countOf(paramsOf<TProfile>(e->Effect)));
  }
  // Counts are bounded by the file's size (a list never leaves its region).
  TID* techniqueIds = static_cast<TID*>(core::allocProcessBuffer(static_cast<int>(techniqueCount * sizeof(TID))));
  TID* parameterIds = static_cast<TID*>(core::allocProcessBuffer(static_cast<int>(paramCount * sizeof(TID))));

  boost::intrusive_ptr<video::CMaterialRenderer> renderer;
  // The buffers are tested first, so that no renderer is opened when there is no room for the ids
  // and the closing call is skipped.
  const bool begun = techniqueIds && parameterIds && manager->beginMaterialRenderer(name, true);
  if (begun) {
    bool first = true;
    for (const SEffectList::SEntry* e = list.First; e; e = e->Next, first = false)
      buildEntry<TProfile>(driver, *manager, name, *e, first, factory, techniqueIds, parameterIds);
    // The renderer has to be closed before the defaults, since assignDefaults works on the
    // finished object and its parameter definitions, not on temporary ids.
    renderer = manager->getMaterialRenderers().get(manager->endMaterialRenderer());
    if (renderer) assignDefaults<TProfile>(*renderer, list, root);
  } else {
    // Another construction of this thread stays open and untouched; the name's renderer,
    // when there is one, is the answer.
    renderer = manager->getMaterialRenderers().get(manager->getMaterialRenderers().getId(name));
  }
  // Both branches end here, so this also reports a name for which the lookup found no renderer.
  if (!renderer) os::Printer::logf(ELOG_ERROR, "failed to create material renderer %s", name);
  core::releaseProcessBuffer(techniqueIds);
  core::releaseProcessBuffer(parameterIds);
  core::setProcessBufferHeapExcessEnabled(excess);
  return renderer;
}

// The template's body is visible only in this source file and the header merely declares it. These
// instantiations are what other files link against, so a further profile needs one of its own.
template boost::intrusive_ptr<video::CMaterialRenderer> createMaterialRendererForProfile<SProfileGLES2Traits>(
    const CColladaDatabase&, video::IVideoDriver*, const char*, const SEffectList&, CRootSceneNode*,
    CColladaFactory*);
template boost::intrusive_ptr<video::CMaterialRenderer> createMaterialRendererForProfile<SProfileNullTraits>(
    const CColladaDatabase&, video::IVideoDriver*, const char*, const SEffectList&, CRootSceneNode*,
    CColladaFactory*);

// Picks the profile from the driver type's bits and leaves the work to the template. Types outside
// the two supported groups give null without a message.
boost::intrusive_ptr<video::CMaterialRenderer> createMaterialRenderer(const CColladaDatabase& database,
                                                                      video::IVideoDriver* driver, const char* name,
                                                                      const SEffectList& list, CRootSceneNode* root,
                                                                      CColladaFactory* factory) {
  if (!driver) return nullptr;
  const uint32_t type = driver->getDriverType();
  // Tested first, so a type with one of the low three bits set is refused even if it also has a
  // bit of 0x18: 0x9 gives null, 0x8 the programmable profile.
  if (type & 0x7) return nullptr;
  if (type & 0x18)
    return createMaterialRendererForProfile<SProfileGLES2Traits>(database, driver, name, list, root, factory);
  // An exact comparison, not a mask: a type such as 0x20 matches no test and falls through to
  // null.
  if (type == 0)
    return createMaterialRendererForProfile<SProfileNullTraits>(database, driver, name, list, root, factory);
  return nullptr;
}

}  // namespace collada
}  // namespace strova
