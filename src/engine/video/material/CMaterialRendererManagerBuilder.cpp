// The builder's construction: opening and closing renderers and techniques, passes,
// parameters and unique names.
#include <cstdio>
#include <cstring>
#include <mutex>
#include <new>

#include "core/SScopedEnableProcessBufferHeapExcess.h"
#include "os/Printer.h"
#include "thread/IThread.h"
#include "thread/this_thread.h"
#include "video/material/CMaterialRendererManager.h"
#include "video/shader/IShaderManager.h"
#include "video/driver/IVideoDriver.h"
#include "video/shader/SShaderParameterTypeInspection.h"

namespace strova {
namespace video {

namespace {

using detail::material_renderer_manager::allocBuilderMemory;
using detail::material_renderer_manager::releaseBuilderMemory;
typedef CMaterialRendererManager::SCreationState SCreationState;

// Generated names are composed in a buffer of this size; a new letter never goes at the
// last index or beyond.
const unsigned UniqueNameBufferSize = 1016;
// ELOG_LEVEL has no name for the level of the technique-limit message.
const ELOG_LEVEL TechniqueLimitLogLevel = static_cast<ELOG_LEVEL>(5);

// The lower end is excluded: point size has its own check and message in addParameterInternal.
bool isAutomaticType(unsigned type) { return type > EPST_POINT_SIZE && type <= EPST_TIME; }

// Builder memory is raw, so the record is constructed in place. The result is null when the memory
// runs out, and callers must test for it.
template <typename T>
T* allocRecord() {
  void* block = allocBuilderMemory(sizeof(T));
  return block ? new (block) T() : nullptr;
}

// Counterpart of allocRecord: the destructor must run by hand before the block goes back, or the
// references and strings inside the record would leak.
template <typename T>
void releaseRecord(T* record) {
  if (!record) return;
  record->~T();
  releaseBuilderMemory(record);
}

// Calls visit(stage, index, slot, uniform) for each uniform of the shader that is not
// engine-supplied (past the automatic ones of its stage), stage after stage; slot counts
// them over all stages, as a pass's binding slots do.
template <class TVisit>
void forEachBindableUniform(const IShader* shader, TVisit visit) {
  // The slot number runs on from one stage to the next while u restarts at each stage. With 3
  // bindable vertex uniforms the first bindable fragment uniform gets slot 3. Binding, deduction
  // and conversion all rely on this same order.
  uint16_t slot = 0;
  for (int s = 0; s < ESS_COUNT; ++s) {
    const E_SHADER_STAGE stage = static_cast<E_SHADER_STAGE>(s);
    for (uint16_t u = shader->getAutomaticParameterCount(stage); u < shader->getParameterCount(stage); ++u, ++slot)
      visit(stage, u, slot, shader->getParameters(stage)[u]);
  }
}

}  // namespace

// ---- The construction state ----------------------------------------------------------

CMaterialRendererManager::SCreationState::SCreationState()
    : Name(nullptr),
      BaseLength(0),
      PassCount(0),
      TechniqueCount(0),
      PinkBindCursor(0),
      FirstParameter(nullptr),
      LastParameter(nullptr),
      BindingCount(0),
      BindingsConverted(false),
      IsPinkReplacement(false),
      NameReserved(false) {
  // beginTechnique refuses a technique once 16 are finished, so later additions never outgrow this
  // reservation and move the records.
  Techniques.reserve(16);
}

CMaterialRendererManager::SCreationState::~SCreationState() {
  for (STechnique& technique : Techniques) {
    for (uint8_t p = 0; p < technique.PassCount; ++p) {
      // Until closing converts them, a finished pass still points at its working slots.
      if (!BindingsConverted) releaseBuilderMemory(technique.Passes[p].UniformBindings);
      // The array was filled by placement new, so each pass is destroyed by hand, which drops its
      // shader reference; the array's memory follows below.
      technique.Passes[p].~SRenderPass();
    }
    releaseBuilderMemory(technique.Passes);
  }
  // The working slots of the open technique's passes belong to no finished technique;
  // records beyond them point at slots of finished techniques.
  for (uint8_t p = 0; p < PassCount && p < Passes.size(); ++p) releaseBuilderMemory(Passes[p]->UniformBindings);
  // The working records go after the loop above, which still reads their slot pointers.
  for (SRenderPass* pass : Passes) releaseRecord(pass);
  // The list owns the parameter records and the name map only points at them. The next link has to
  // be read before its record is released.
  for (SParameterDef* parameter = FirstParameter; parameter;) {
    SParameterDef* next = parameter->Next;
    releaseRecord(parameter);
    parameter = next;
  }
  releaseBuilderMemory(Name);
}

// Drops the calling thread's construction, finished or not. With nothing under construction it
// does nothing, so it may be called repeatedly.
void CMaterialRendererManager::clearCreationState() {
  thread::IThread* thread = thread::this_thread::get();
  SCreationState* state = static_cast<SCreationState*>(thread->getMaterialRendererCreationState());
  if (!state) return;
  // The reservation has to end before the state is released, because the state owns the name's
  // text. After registerRenderer has run, the flag is already clear and the lock is not taken
  // again.
  if (state->NameReserved) {
    std::lock_guard<thread::CMutex> lock(CreationMutex);
    unreserveName(state->Name);
    state->NameReserved = false;
  }
  core::SScopedEnableProcessBufferHeapExcess excess;
  releaseRecord(state);
  // An empty slot is what lets the next beginMaterialRenderer on this thread succeed.
  thread->setMaterialRendererCreationState(nullptr);
}

// ---- Unique names --------------------------------------------------------------------

template <typename TTaken>
bool CMaterialRendererManager::makeUniqueName(char* buffer, const char* base, TTaken taken) {
  // The buffer must hold UniqueNameBufferSize bytes. On failure its content is not usable as a
  // name.
  const size_t baseLength = std::strlen(base);
  if (baseLength >= UniqueNameBufferSize) return false;
  std::memcpy(buffer, base, baseLength + 1);
  // A free base is used as it stands; letters are added only on a clash.
  if (!taken(buffer)) return true;
  // A base of 1015 characters fits with its terminator but leaves no room for even one letter.
  if (baseLength >= UniqueNameBufferSize - 1) return false;
  // Zeros behind the base keep the name terminated however many letters are appended later.
  std::memset(buffer + baseLength, 0, UniqueNameBufferSize - baseLength);
  size_t last = baseLength;
  buffer[last] = 'A';
  while (taken(buffer)) {
    if (buffer[last] < 'Z') {
      ++buffer[last];
      continue;
    }
    // Every wrap of the last letter makes the name one letter longer: AZ, BAA, BAZ, BBAA.
    if (last + 1 >= UniqueNameBufferSize - 1) return false;
    // Trace for the base "Car": from "CarZ" an A is appended and the Z, the first suffix letter,
    // turns to A, giving "CarAA". From "CarAZ" the appended A and the wrapped Z leave the first
    // letter to move on, giving "CarBAA".
    buffer[last + 1] = 'A';
    size_t i = last;
    while (i > baseLength && buffer[i] == 'Z') buffer[i--] = 'A';
    // This holds only when the carry has reached the first suffix letter and that is a Z too; the
    // letter then wraps, and the appended one alone makes the name new.
    if (buffer[i] == 'Z')
      buffer[i] = 'A';
    else
      ++buffer[i];
    ++last;
  }
  return true;
}

// ---- Renderers and techniques --------------------------------------------------------

bool CMaterialRendererManager::beginMaterialRenderer(const char* name, bool exact) {
  // The lock is held to the end so that testing a name and reserving it form one step for all
  // threads.
  std::lock_guard<thread::CMutex> lock(CreationMutex);
  thread::IThread* thread = thread::this_thread::get();
  // Clears what an earlier call on this thread may have left, so that endMaterialRenderer cannot
  // return an outdated id.
  thread->setExistingRendererID(0xffff);
  if (thread->getMaterialRendererCreationState()) {
    os::Printer::log("Trying to create a newly material renderer while already creating one", ELOG_ERROR);
    return false;
  }
  core::SScopedEnableProcessBufferHeapExcess excess;
  char* buffer = nullptr;
  size_t baseLength = 0;
  // An exact name is compared with the registry alone, not with the names reserved by open
  // constructions; registerRenderer looks it up again. A null name takes the generating branch
  // even when exact is set.
  if (exact && name) {
    const uint16_t existing = MaterialRenderers.getId(name);
    // The id is remembered so that endMaterialRenderer returns the renderer already registered,
    // even though this call reports false and starts no construction.
    thread->setExistingRendererID(existing);
    if (existing != 0xffff) {
      os::Printer::log("Material renderer name exists already", name, ELOG_INFORMATION);
      return false;
    }
    baseLength = std::strlen(name);
    buffer = static_cast<char*>(allocBuilderMemory(baseLength + 1));
    if (buffer) std::memcpy(buffer, name, baseLength + 1);
  } else {
    const char* base = name ? name : "MaterialRenderer";
    baseLength = std::strlen(base);
    buffer = static_cast<char*>(allocBuilderMemory(UniqueNameBufferSize));
    if (buffer && !makeUniqueName(buffer, base, [this](const char* n) { return isRendererNameTaken(n); })) {
      releaseBuilderMemory(buffer);
      os::Printer::log("Could not generate a unique material name", ELOG_ERROR);
      return false;
    }
  }
  // Both allocations must succeed before anything is reserved or attached to the thread, so a
  // failure leaves no trace of the attempt.
  SCreationState* state = buffer ? allocRecord<SCreationState>() : nullptr;
  if (!state) {
    releaseBuilderMemory(buffer);
    return false;
  }
  // From here on the state owns the buffer and releases it in its destructor.
  state->Name = buffer;
  state->BaseLength = static_cast<uint32_t>(baseLength);
  // Another construction must not choose this name before this one registers it.
  reserveName(buffer);
  state->NameReserved = true;
  thread->setMaterialRendererCreationState(state);
  return true;
}

bool CMaterialRendererManager::beginTechnique(const char* name, bool exact) {
  SCreationState* state = getCreationState();
  if (!state) {
    os::Printer::log("Trying to create a technique with no renderer in construction", ELOG_ERROR);
    return false;
  }
  // A non-null current name is the mark of an open technique; there is no separate flag.
  if (!state->CurrentTechnique.isNull()) {
    os::Printer::log("Trying to create a technique while already creating one", ELOG_ERROR);
    return false;
  }
  if (state->TechniqueCount > 15) {
    os::Printer::logf(TechniqueLimitLogLevel,
                      "creating material renderer %s: can not add technique %s, maximum number of techniques "
                      "reached (%d)",
                      state->Name, name ? name : "", static_cast<int>(state->TechniqueCount));
    return false;
  }
  // An empty name is refused, while a null one is allowed and means a generated name based on
  // "Technique".
  if (name && !*name) {
    os::Printer::log("Empty technique name", ELOG_ERROR);
    return false;
  }
  if (exact && name) {
    if (!getTechniqueID(name).isNull()) {
      os::Printer::log("Technique name exists already in material renderer under construction", ELOG_ERROR);
      return false;
    }
    // An exact name that clashes is refused above instead of being given a suffix.
    state->CurrentTechnique = core::SSharedString(name, true);
    return true;
  }
  core::SScopedEnableProcessBufferHeapExcess excess;
  char* buffer = static_cast<char*>(allocBuilderMemory(UniqueNameBufferSize));
  // Looking at the finished techniques is enough, since no technique can be open at this point.
  // Names need to be unique only within the renderer.
  auto taken = [state](const char* candidate) {
    for (const STechnique& technique : state->Techniques)
      if (std::strcmp(technique.Name.get(), candidate) == 0) return true;
    return false;
  };
  if (!buffer || !makeUniqueName(buffer, name ? name : "Technique", taken)) {
    releaseBuilderMemory(buffer);
    os::Printer::log("Could not generate a unique technique name within material renderer under construction",
                     ELOG_ERROR);
    return false;
  }
  // The shared string has to be made before the buffer holding its text is released.
  state->CurrentTechnique = core::SSharedString(buffer, true);
  releaseBuilderMemory(buffer);
  return true;
}

bool CMaterialRendererManager::isCreatingTechnique(const char* message) const {
  SCreationState* state = getCreationState();
  if (state && !state->CurrentTechnique.isNull()) return true;
  if (message && state) os::Printer::log(message, ELOG_ERROR);
  return false;
}

CMaterialRendererManager::STemporaryID CMaterialRendererManager::getTechniqueID(const char* name) const {
  SCreationState* state = getCreationState();
  if (!state || !name) return STemporaryID();
  // The lookup does not add the text to the shared strings. A name that is not among them cannot
  // belong to a technique, so the search ends early.
  const core::SSharedString wanted(name, false);
  if (wanted.isNull()) return STemporaryID();
  for (STechnique& technique : state->Techniques)
    if (technique.Name == wanted) return STemporaryID(&technique);
  return STemporaryID();
}

// The handle is simply the record's address. It is tested for null but not searched for among the
// records, so callers must pass only handles of the construction open on this thread.
STechnique* CMaterialRendererManager::getTechnique(STemporaryID id) const {
  if (!getCreationState() || id.isNull()) return nullptr;
  return static_cast<STechnique*>(id.Record);
}

CMaterialRendererManager::SCreationState::SParameterDef* CMaterialRendererManager::getParameterDef(
    STemporaryID id) const {
  if (!getCreationState() || id.isNull()) return nullptr;
  return static_cast<SCreationState::SParameterDef*>(id.Record);
}

// ---- Passes --------------------------------------------------------------------------

bool CMaterialRendererManager::addRenderPass(const boost::intrusive_ptr<IShader>& shader,
                                             const detail::renderpass::SRenderState& states,
                                             const detail::material::SRenderState&) {
  if (!isCreatingTechnique("Adding a renderpass outside of technique definition")) return false;
  // The result is false here whatever the fallback does, so false alone does not tell the caller
  // that the technique gained no pass.
  if (!shader) {
    createPinkWireFrameRenderPass();
    return false;
  }
  SCreationState& state = *getCreationState();
  // The count is 8-bit: one more pass would wrap it.
  if (state.PassCount == 255) {
    os::Printer::log("Adding a renderpass beyond the 255 passes of a technique", ELOG_ERROR);
    return false;
  }
  core::SScopedEnableProcessBufferHeapExcess excess;
  // Automatic uniforms get no slot. A shader without material uniforms leaves the slot pointer
  // null, which closing takes as a pass with nothing to bind.
  const uint16_t uniforms = SRenderPass::getMaterialUniformCount(shader.get());
  SCreationState::SBindingSlot* slots = nullptr;
  if (uniforms) {
    slots = static_cast<SCreationState::SBindingSlot*>(allocBuilderMemory(uniforms * sizeof(*slots)));
    if (!slots) return false;
    // The memory arrives raw, and a null parameter without the global mark is what closing
    // recognises as an unbound uniform.
    for (uint16_t i = 0; i < uniforms; ++i) slots[i] = SCreationState::SBindingSlot{nullptr, 0, 0};
  }
  // PassCount is the number of records in use and Passes.size() the number that exist. After a
  // technique of 3 passes, one of 2 passes reuses records 0 and 1 and allocates nothing here.
  if (state.PassCount == state.Passes.size()) {
    SRenderPass* record = allocRecord<SRenderPass>();
    if (!record) {
      releaseBuilderMemory(slots);
      return false;
    }
    state.Passes.push_back(record);
  }
  // The running total sizes the entry array at closing, so it grows only once both allocations
  // have succeeded, and discardOpenTechnique has to subtract the same amount.
  state.BindingCount += uniforms;
  SRenderPass& pass = *state.Passes[state.PassCount];
  pass.RenderState = states;
  pass.Shader = shader;
  // During construction this field holds slot records, not final entries. It must be read through
  // SCreationState::slots until convertBindings replaces it.
  pass.UniformBindings = reinterpret_cast<uint16_t*>(slots);
  pass.Bindings = nullptr;
  pass.DirectBindingCount = 0;
  pass.IndirectBindingCount = 0;
  pass.RenderStateDirty = 1;
  pass.HashCodeDirty = 1;
  detail::invalidateMaterialSortKeys();
  // Counting the pass last means that each early return above leaves the technique with the passes
  // it had.
  ++state.PassCount;
  return true;
}

bool CMaterialRendererManager::addRenderPass(uint16_t shaderID, const detail::renderpass::SRenderState& states,
                                             const detail::material::SRenderState& materialStates) {
  IShaderManager* shaders = Driver ? Driver->getShaderManager() : nullptr;
  boost::intrusive_ptr<IShader> shader = shaders ? shaders->getShader(shaderID) : boost::intrusive_ptr<IShader>();
  // The null shader is still passed on, so a missing shader ends in the pink pass and not in a
  // technique that is one pass short.
  if (!shader) os::Printer::log("could not find shader", ELOG_ERROR);
  return addRenderPass(shader, states, materialStates);
}

bool CMaterialRendererManager::addRenderPass(const char* shaderName, const detail::renderpass::SRenderState& states,
                                             const detail::material::SRenderState& materialStates) {
  IShaderManager* shaders = Driver ? Driver->getShaderManager() : nullptr;
  // Without a shader manager the id 0xffff is passed on, and the overload for ids does the
  // reporting and the fallback.
  const uint16_t id = shaders ? shaders->getShaderCollection().getId(shaderName) : 0xffff;
  return addRenderPass(id, states, materialStates);
}

// ---- Parameters ----------------------------------------------------------------------

CMaterialRendererManager::STemporaryID CMaterialRendererManager::addParameterInternal(const core::SSharedString& name,
                                                                                      unsigned type,
                                                                                      unsigned valueType,
                                                                                      uint32_t arraySize,
                                                                                      bool unique) {
  SCreationState* state = getCreationState();
  if (!state) return STemporaryID();
  // Sampler value types and the texture type require each other. A sampler value with a type left
  // unknown is refused too, whereas an unknown value type passes and is deduced later.
  if (valueType != ESPVT_UNKNOWN && isSamplerValueType(valueType) != (type == EPST_TEXTURE)) {
    os::Printer::log("texture parameter type and value type mismatch", ELOG_ERROR);
    return STemporaryID();
  }
  if (isLightParameterType(type)) {
    os::Printer::log("Light parameter subtypes not allowed in materials, only in shaders.", ELOG_ERROR);
    return STemporaryID();
  }
  if (isAutomaticType(type)) {
    os::Printer::log("Can not add automatic parameters to materials.", ELOG_ERROR);
    return STemporaryID();
  }
  if (type == EPST_POINT_SIZE) {
    os::Printer::log("Can not add automatically bound parameters to materials.", ELOG_ERROR);
    return STemporaryID();
  }
  if (name.isNull()) return STemporaryID();
  SCreationState::TParameterMap::iterator found = state->Parameters.find(name);
  if (found != state->Parameters.end()) {
    // Callers that accept an existing parameter get it unchanged; the type, value type and size
    // they asked for are ignored.
    if (unique) {
      os::Printer::logf(ELOG_ERROR, "Duplicate parameter name : %s", name.get());
      return STemporaryID();
    }
    return STemporaryID(found->second);
  }
  core::SScopedEnableProcessBufferHeapExcess excess;
  SCreationState::SParameterDef* parameter = allocRecord<SCreationState::SParameterDef>();
  if (!parameter) return STemporaryID();
  parameter->Name = name;
  parameter->Type = static_cast<unsigned short>(type);
  parameter->ValueType = static_cast<unsigned char>(valueType);
  parameter->SubID = 255;
  parameter->ArraySize = arraySize;
  // The flags record what the caller left open. Closing overwrites the fields with the first
  // uniform's values, and without the flags it could no longer tell a deduced value from a
  // declared one.
  parameter->DeduceType = type == EPST_UNKNOWN;
  parameter->DeduceValueType = valueType == ESPVT_UNKNOWN;
  parameter->DeduceArraySize = arraySize == 0xffffffffu;
  // The map serves lookups by name, while the linked list below keeps the order of addition, which
  // decides the final ids and the value layout.
  state->Parameters.insert(std::make_pair(name, parameter));
  if (state->LastParameter)
    state->LastParameter->Next = parameter;
  else
    state->FirstParameter = parameter;
  state->LastParameter = parameter;
  return STemporaryID(parameter);
}

CMaterialRendererManager::STemporaryID CMaterialRendererManager::getParameterIDInternal(
    const core::SSharedString& name) const {
  SCreationState* state = getCreationState();
  if (!state || name.isNull()) return STemporaryID();
  SCreationState::TParameterMap::const_iterator found = state->Parameters.find(name);
  return found == state->Parameters.end() ? STemporaryID() : STemporaryID(found->second);
}

// ---- Ending a technique --------------------------------------------------------------

CMaterialRendererManager::STemporaryID CMaterialRendererManager::makeTechnique(SCreationState& state) {
  if (state.CurrentTechnique.isNull()) {
    os::Printer::log("Ending an inexisting technique definition", ELOG_ERROR);
    return STemporaryID();
  }
  // A technique without passes is closed and forgotten: it yields a null handle and does not count
  // towards the limit.
  if (state.PassCount == 0) {
    state.CurrentTechnique = core::SSharedString();
    return STemporaryID();
  }
  core::SScopedEnableProcessBufferHeapExcess excess;
  SRenderPass* passes = static_cast<SRenderPass*>(allocBuilderMemory(state.PassCount * sizeof(SRenderPass)));
  if (!passes) return STemporaryID();
  // The copies take their own shader references and share the working slots.
  for (uint8_t p = 0; p < state.PassCount; ++p) new (passes + p) SRenderPass(*state.Passes[p]);
  // The pass array is handed over through a plain pointer; from then on the state's destructor
  // releases it by way of the technique list.
  STechnique technique;
  technique.Name = state.CurrentTechnique;
  technique.PassCount = state.PassCount;
  technique.Passes = passes;
  state.Techniques.push_back(technique);
  // The working records become free for the next technique, although their slot pointers still
  // name slots that now belong to the finished one. Code that releases slots must therefore stop
  // at PassCount.
  state.PassCount = 0;
  ++state.TechniqueCount;
  state.CurrentTechnique = core::SSharedString();
  return STemporaryID(&state.Techniques.back());
}

CMaterialRendererManager::STemporaryID CMaterialRendererManager::endTechnique(bool autoBindUniforms,
                                                                              uint16_t materialLightCount) {
  if (!isCreatingTechnique("Ending a technique when none is begun")) return STemporaryID();
  SCreationState& state = *getCreationState();
  const STemporaryID id = makeTechnique(state);
  if (!id.isNull() && autoBindUniforms) {
    STechnique& technique = *getTechnique(id);
    // The count runs over all passes, so materialLightCount limits the lights of the whole
    // technique and not those of each pass.
    uint16_t lights = 0;
    for (uint8_t p = 0; p < technique.PassCount; ++p) {
      forEachBindableUniform(technique.Passes[p].Shader.get(),
                             [&](E_SHADER_STAGE stage, uint16_t u, uint16_t, const SShaderParameterDef& uniform) {
                               // bindInternal would refuse these types and log an error for each,
                               // so they are passed over here.
                               if (!isEngineSuppliedParameterType(uniform.Type))
                                 lights = autoBind(id, p, u, stage, lights, materialLightCount);
                             });
    }
  }
  if (!id.isNull()) {
    // These bindings come after the automatic ones so that they replace whatever autoBind put in
    // the same slots. Only the entries below the cursor belong to this technique.
    for (uint32_t i = 0; i < state.PinkBindCursor; ++i) {
      const SCreationState::SPinkBind& bind = state.PinkBinds[i];
      if (bind.Parameter)
        bindParameter(STemporaryID(bind.Parameter), bind.Parameter->Type, id, bind.Pass, bind.Uniform, ESS_VERTEX);
    }
  }
  state.PinkBindCursor = 0;
  return id;
}

// ---- Closing -------------------------------------------------------------------------

void CMaterialRendererManager::discardOpenTechnique(SCreationState& state) {
  // The records stay allocated for reuse and keep their shader references until they are
  // overwritten or the state is destroyed; only the slots go now.
  for (uint8_t p = 0; p < state.PassCount; ++p) {
    releaseBuilderMemory(state.Passes[p]->UniformBindings);
    state.Passes[p]->UniformBindings = nullptr;
    state.BindingCount -= SRenderPass::getMaterialUniformCount(state.Passes[p]->Shader.get());
  }
  state.PassCount = 0;
  state.PinkBindCursor = 0;
  state.CurrentTechnique = core::SSharedString();
}

uint16_t CMaterialRendererManager::endMaterialRenderer() {
  thread::IThread* thread = thread::this_thread::get();
  const uint16_t existing = thread->getExistingRendererID();
  thread->setExistingRendererID(0xffff);
  // This completes a begin call that met an existing exact name. The renderer may have been
  // removed in between, so it is looked up again before its id is returned.
  if (existing != 0xffff && MaterialRenderers.get(existing)) return existing;
  SCreationState* current = getCreationState();
  if (!current) return 0xffff;
  SCreationState& state = *current;
  core::SScopedEnableProcessBufferHeapExcess excess;

  // A technique still open is no part of the renderer.
  if (!state.CurrentTechnique.isNull()) discardOpenTechnique(state);
  // Discarding the open technique may have left none at all, so this test has to follow it.
  if (state.TechniqueCount == 0) createPinkWireFrameTechnique("**invalid**");

  // Completion and deduction: the first binding met fixes what is deduced.
  for (size_t t = 0; t < state.Techniques.size(); ++t) {
    STechnique& technique = state.Techniques[t];
    const STemporaryID techniqueID(&technique);
    for (uint8_t p = 0; p < technique.PassCount; ++p) {
      SRenderPass& pass = technique.Passes[p];
      IShader* shader = pass.Shader.get();
      // Passes without material uniforms have no slots and nothing to complete.
      if (!shader || !pass.UniformBindings) continue;
      SCreationState::SBindingSlot* slots = SCreationState::slots(pass);
      uint16_t lights = 0;
      forEachBindableUniform(shader, [&](E_SHADER_STAGE stage, uint16_t u, uint16_t slot,
                                         const SShaderParameterDef& uniform) {
        // A point size takes the entry of a texture during conversion, and a global already has
        // its definition, so neither takes part in deduction.
        if (uniform.Type == EPST_POINT_SIZE || slots[slot].IsGlobal) return;
        if (!slots[slot].Parameter) {
          if (uniform.Type < EPST_LIGHT || uniform.Type > EPST_CLIP_PLANE)
            os::Printer::logf(ELOG_WARNING, "unbound parameter %s for shader %s", uniform.Name.get(),
                              shader->getName().c_str());
          // With a material light count of 0, light uniforms left open go to the driver's dynamic
          // lights and never create light parameters at this stage.
          lights = autoBind(techniqueID, p, u, stage, lights, 0);
          // autoBind writes into the same slot array, so the slot is read again. It may now hold a
          // global, a parameter or still nothing.
          if (slots[slot].IsGlobal || !slots[slot].Parameter) return;
        }
        SCreationState::SParameterDef& d = *slots[slot].Parameter;
        // Example: a parameter of unknown type bound first to a diffuse colour uniform becomes a
        // diffuse colour. A later uniform of another type only causes the warning; the first type
        // stays.
        if (d.DeduceType) {
          if (d.Type == EPST_UNKNOWN)
            d.Type = uniform.Type;
          else if (d.Type != uniform.Type)
            os::Printer::log("parameter type deduction ambiguous", ELOG_WARNING);
        }
        if (d.Type == EPST_LIGHT) ++lights;
        // The type is settled just above, which this step needs: a light always gets the light
        // value type, whatever component the uniform reads.
        if (d.DeduceValueType) {
          if (d.Type == EPST_LIGHT)
            d.ValueType = ESPVT_LIGHT;
          else if (d.ValueType == ESPVT_UNKNOWN)
            d.ValueType = uniform.ValueType;
          else if (d.ValueType != uniform.ValueType)
            os::Printer::log("parameter value type deduction ambiguous", ELOG_WARNING);
        }
        if (d.DeduceArraySize) {
          if (d.ArraySize == 0xffffffffu)
            d.ArraySize = uniform.ArraySize;
          else if (d.ArraySize != uniform.ArraySize)
            os::Printer::logf(ELOG_WARNING, "finalizing renderer %s: parameter %s array size deduction ambiguous",
                              state.Name, d.Name.get());
        }
      });
    }
  }

  // Ids and value layout, in the order the parameters were added.
  uint32_t parameterCount = 0;
  for (SCreationState::SParameterDef* d = state.FirstParameter; d; d = d->Next) ++parameterCount;
  // The count includes parameters that may still be dropped, so it is an upper bound. The extra
  // element keeps the request above zero bytes when there are none.
  const SShaderParameterDef** kept =
      static_cast<const SShaderParameterDef**>(allocBuilderMemory((parameterCount + 1) * sizeof(*kept)));
  uint16_t keptCount = 0;
  uint64_t blockSize = 0;
  for (SCreationState::SParameterDef* d = state.FirstParameter; d; d = d->Next) {
    // A dropped parameter keeps the id 0xffff and takes no space, so the ids of the kept ones have
    // no gaps.
    if (d->BindCount == 0) {
      os::Printer::logf(ELOG_WARNING, "finalizing renderer %s: unused parameter: %s", state.Name, d->Name.get());
      continue;
    }
    d->ID = keptCount;
    // The offset is the sum of all kept parameters before this one. One element of 16 bytes
    // followed by three of 4 bytes gives offsets 0 and 16 and a block of 28 bytes.
    d->Index = static_cast<uint32_t>(blockSize);
    // A value type that nothing deduced takes no bytes.
    const uint32_t elementSize =
        d->ValueType < ESPVT_COUNT ? detail::SShaderParameterTypeInspection::ValueTypeSize[d->ValueType] : 0;
    // The sum is kept in 64 bits so that a huge array size cannot wrap unnoticed; a block that
    // does not fit 32 bits is refused below.
    blockSize += uint64_t(d->ArraySize) * elementSize;
    if (kept) kept[keptCount] = d;
    ++keptCount;
  }

  // If this allocation fails, the passes keep their working slots, and the state's destructor
  // releases them because BindingsConverted is still false.
  uint16_t* entries = static_cast<uint16_t*>(allocBuilderMemory((state.BindingCount + 1) * sizeof(uint16_t)));
  if (entries) convertBindings(state, entries);

  uint16_t id = 0xffff;
  boost::intrusive_ptr<CMaterialRenderer> renderer;
  // Registration reads the parameter records, the techniques and the entries, so it has to happen
  // before the state and both arrays are released.
  if (kept && entries && blockSize <= 0xffffffffu)
    renderer = registerRenderer(state, keptCount, kept, static_cast<uint32_t>(blockSize), entries, id);
  else
    os::Printer::logf(ELOG_ERROR, "finalizing renderer %s: out of memory", state.Name);
  // The flag and the name are copied because the next call destroys the state that holds them.
  const bool pinkReplacement = state.IsPinkReplacement;
  const core::stringc name(state.Name);
  clearCreationState();
  releaseBuilderMemory(entries);
  releaseBuilderMemory(kept);

  // Without a renderer the id is returned as it is: 0xffff after a failure, or the id of a
  // renderer that another thread registered under the same exact name.
  if (renderer) {
    const uint16_t pink = renderer->getParameterID("invalid pink stuff");
    if (pink != 0xffff) renderer->setParameterCvt(pink, 0, SColor(204, 76, 127, 255));
    if (renderer->TechniqueCount == 0) {
      os::Printer::log("MaterialRenderer is not valid, using pink wireframe.", ELOG_ERROR);
      // The replacement is kept even when no pink pass can be made for it either.
      if (!pinkReplacement) {
        // The local reference is dropped first, since clearUnusedInstance releases an instance
        // only while nobody but the registry and that instance holds the renderer.
        renderer = nullptr;
        clearUnusedInstance(id);
        MaterialRenderers.remove(id, false);
        // The replacement is built under the name just freed. Passing true marks it, so its own
        // closing does not try to replace it again and the recursion ends after one level.
        renderer = createPinkWireFrameMaterialRenderer(name.c_str(), true);
        id = renderer ? renderer->ID : 0xffff;
      }
    }
  }
  return id;
}

void CMaterialRendererManager::convertBindings(SCreationState& state, uint16_t* entries) {
  typedef std::map<uint32_t, uint16_t, std::less<uint32_t>,
                   SCreationState::Allocator<std::pair<const uint32_t, uint16_t>>>
      TTextureEntries;
  // Texture entries are collected over the whole renderer because a point size may be met before
  // the texture that feeds it.
  TTextureEntries textures;
  core::vector<std::pair<uint32_t, uint32_t>> pointSizes;  // entry index, key
  uint32_t cursor = 0;
  for (size_t t = 0; t < state.Techniques.size(); ++t) {
    STechnique& technique = state.Techniques[t];
    for (uint8_t p = 0; p < technique.PassCount; ++p) {
      SRenderPass& pass = technique.Passes[p];
      if (!pass.UniformBindings) continue;
      SCreationState::SBindingSlot* slots = SCreationState::slots(pass);
      const IShader* shader = pass.Shader.get();
      // Each pass gets a stretch of the one shared array, starting where the previous pass ended;
      // a pass without slots takes none.
      uint16_t* passEntries = entries + cursor;
      forEachBindableUniform(shader, [&](E_SHADER_STAGE, uint16_t, uint16_t slot, const SShaderParameterDef& uniform) {
        const SCreationState::SBindingSlot& b = slots[slot];
        uint16_t entry = UnboundUniformEntry;
        // The top bit separates the two id spaces: global 5 becomes 0x8005, while parameter 5
        // stays 5. A parameter without a final id leaves the uniform unbound.
        if (b.IsGlobal)
          entry = static_cast<uint16_t>(0x8000 | b.GlobalID);
        else if (b.Parameter && b.Parameter->ID != 0xffff)
          entry = b.Parameter->ID;
        // The pass, technique and texture unit, as the bytes of one word.
        const uint32_t key = uint32_t(t) | (uint32_t(p) << 8) | (uint32_t(uniform.SubID) << 16);
        // Technique 1, pass 2 and unit 3 give the key 0x030201. When two texture uniforms of a
        // pass share a unit, the later one decides.
        if (uniform.Type == EPST_TEXTURE) textures[key] = entry;
        // The entry's position is noted before the cursor moves on, so the value written now can
        // be replaced after the walk.
        if (uniform.Type == EPST_POINT_SIZE) pointSizes.push_back(std::make_pair(cursor, key));
        entries[cursor++] = entry;
      });
      // The slots have been read completely, and the pass must not keep pointing at them, so the
      // field switches to the final entries at once.
      releaseBuilderMemory(slots);
      pass.UniformBindings = passEntries;
    }
  }
  // A point size is fed by the texture bound to the same unit of the same pass.
  for (const std::pair<uint32_t, uint32_t>& p : pointSizes) {
    TTextureEntries::const_iterator found = textures.find(p.second);
    entries[p.first] = found == textures.end() ? UnboundUniformEntry : found->second;
  }
  // The pass pointers now lead into the shared entry array, which endMaterialRenderer releases.
  // This flag keeps the state's destructor from releasing them as separate blocks.
  state.BindingsConverted = true;
}

boost::intrusive_ptr<CMaterialRenderer> CMaterialRendererManager::registerRenderer(
    SCreationState& state, uint16_t keptCount, const SShaderParameterDef* const* kept, uint32_t blockSize,
    const uint16_t* entries, uint16_t& id) {
  // Choosing the id, checking the name and registering happen under the lock that also
  // covers the choice of names, so that concurrent constructions never collide.
  std::lock_guard<thread::CMutex> lock(CreationMutex);
  // The reservation ends under the same lock that covers the registration, so no other
  // construction can choose the name in between.
  if (state.NameReserved) {
    unreserveName(state.Name);
    state.NameReserved = false;
  }
  const uint16_t existing = MaterialRenderers.getId(state.Name);
  if (existing != 0xffff) {
    // Only an exact name can meet this: another thread registered it meanwhile.
    os::Printer::log("Material renderer name exists already", state.Name, ELOG_INFORMATION);
    // The caller gets the id of the renderer registered first, together with a null pointer, and
    // the one under construction is discarded.
    id = existing;
    return boost::intrusive_ptr<CMaterialRenderer>();
  }
  // The renderer is built with the id that the insertion below is expected to assign. Nothing may
  // be registered between the two, which the lock ensures for all builders.
  boost::intrusive_ptr<CMaterialRenderer> renderer =
      CMaterialRenderer::allocate(Driver, MaterialRenderers.getNextId(), state.Name, state.Techniques, keptCount,
                                  kept, blockSize, static_cast<uint16_t>(state.BindingCount), entries);
  if (!renderer) {
    os::Printer::logf(ELOG_ERROR, "finalizing renderer %s: out of memory", state.Name);
    id = 0xffff;
    return renderer;
  }
  id = MaterialRenderers.insert(renderer->Name, renderer, false);
  if (id == 0xffff) return boost::intrusive_ptr<CMaterialRenderer>();
  // The owner alone has no effect on removal: the material type stays EMT_COUNT until it is set
  // elsewhere, and onRemove frees a built-in slot only for a type below that.
  MaterialRenderers.getProperties(id).Owner = this;
  return renderer;
}

}  // namespace video
}  // namespace strova
