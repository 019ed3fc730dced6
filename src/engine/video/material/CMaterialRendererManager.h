// The material renderer manager of a video driver: the one registry of its material
// renderers, the thread-aware builder through which every renderer is made, the built-in
// renderer types, the shared material instances and the technique maps.
//
// Building a renderer (on any thread; each thread has at most one construction, kept in
// its engine thread object, so several threads can build at once):
//
//   m->beginMaterialRenderer("Car Paint", false);        // unique name: "Car Paint", "Car PaintA", ...
//   m->beginTechnique("BaseTechnique", true);
//   m->addRenderPass(shader, states);                     // a null shader gives a pink wireframe pass
//   t = m->endTechnique(true, 0);                         // auto-binds the passes' uniforms
//   p = m->addParameterInternal(name, EPST_DIFFUSE_COLOR, ESPVT_UNKNOWN, 0xffffffff, true);
//   m->bindParameter(p, EPST_DIFFUSE_COLOR, t, 0, uniform, ESS_FRAGMENT);
//   id = m->endMaterialRenderer();                        // never fails; registers the renderer
//
// Closing completes what the caller left open: unbound uniforms are bound automatically
// (lights to dynamic lights, fog and ambient to the driver's globals), parameter types,
// value types and sizes left to deduce come from the first uniform bound, unused
// parameters are dropped, and a renderer without techniques gets the pink wireframe
// technique "**invalid**". Handles to techniques and parameters under construction
// (STemporaryID) are valid only on the building thread until the renderer is closed.
//
// Using the registry (not locked: lookups, removal, instances and cleanup stay on one
// thread at a time; the builder registers under CreationMutex, which also covers the
// choice of names):
//
//   id = m->createMaterialRenderer(EMT_UNLIT_TEXTURED_BLEND);   // built from "./DefaultEffects.bdae"
//   material = m->getMaterialInstance(id, false);               // the renderer's shared instance
//   m->removeAllBatchBaker(); m->clearUnusedInstances(); m->getMaterialRenderers().removeAll(false);
//
// Technique maps (loadMaterialTechniqueMaps) remap the technique of every material of a
// group in one place; see IMaterialTechniqueMapsReader.h.
//
// Not done here: drawing, and choosing the active technique map (the driver's).
#pragma once

#include <boost/intrusive_ptr.hpp>
#include <cstdint>
#include <functional>
#include <map>

#include "core/SAllocator.h"
#include "core/SIDedCollection.h"
#include "core/SSharedString.h"
#include "thread/CMutex.h"
#include "video/material/BuilderMemory.h"
#include "video/material/CMaterial.h"
#include "video/material/CMaterialRenderer.h"
#include "video/EMaterialTypes.h"
#include "video/material/IMaterialTechniqueMapsReader.h"
#include "video/shader/IShader.h"
#include "video/material/SRenderPass.h"

namespace strova {
namespace io {
class IReadFile;
}  // namespace io
namespace collada {
class CColladaFactory;
}  // namespace collada

namespace video {

class CMaterialRendererManager;
class IVideoDriver;

namespace detail {
namespace materialrenderermanager {

// Kept with each registered renderer.
struct SProperties {
  // The renderer's shared material; null until first asked for.
  boost::intrusive_ptr<CMaterial> Instance;
  // Start of the renderer's slots in the technique maps; -1 for none.
  int32_t TechniqueMapOffset = -1;
  // The E_MATERIAL_TYPE of a built-in renderer; EMT_COUNT for any other.
  uint16_t MaterialType = EMT_COUNT;
  // The manager whose built-in slot a removed built-in frees; set at registration.
  CMaterialRendererManager* Owner = nullptr;

  template <typename TCollection>
  void onRemove(TCollection&, uint16_t id);
};

}  // namespace materialrenderermanager
}  // namespace detail

class CMaterialRendererManager {
 public:
  typedef core::detail::SIDedCollection<boost::intrusive_ptr<CMaterialRenderer>, uint16_t, false,
                                        detail::materialrenderermanager::SProperties>
      TRendererCollection;
  typedef std::map<core::SSharedString, int32_t, std::less<core::SSharedString>,
                   core::SAllocator<std::pair<const core::SSharedString, int32_t>>>
      TNameIDMap;

  // A technique or parameter under construction: the address of its record.
  struct STemporaryID {
    STemporaryID() : Record(nullptr) {}
    explicit STemporaryID(void* record) : Record(record) {}
    bool isNull() const { return Record == nullptr; }
    bool operator==(const STemporaryID& o) const { return Record == o.Record; }
    bool operator!=(const STemporaryID& o) const { return Record != o.Record; }
    void* Record;
  };

  // The construction in progress on one thread, in that thread's process-buffer heap.
  struct SCreationState {
    template <typename T>
    using Allocator = detail::material_renderer_manager::SBuilderAllocator<T>;

    // A parameter under construction; its definition fields come first.
    struct SParameterDef : SShaderParameterDef {
      SParameterDef* Next = nullptr;
      uint16_t ID = 0xffff;
      uint32_t BindCount = 0;
      bool DeduceType = false;
      bool DeduceValueType = false;
      bool DeduceArraySize = false;
    };

    // A binding of the pink pass's colour, made when the technique ends.
    struct SPinkBind {
      SParameterDef* Parameter;
      uint8_t Pass;
      uint16_t Uniform;
    };

    // One working slot per material uniform of a pass.
    struct SBindingSlot {
      SParameterDef* Parameter;
      uint16_t GlobalID;
      uint8_t IsGlobal;
    };

    typedef std::map<core::SSharedString, SParameterDef*, std::less<core::SSharedString>,
                     Allocator<std::pair<const core::SSharedString, SParameterDef*>>>
        TParameterMap;

    SCreationState();
    // Releases everything the state holds (shaders, names, records, buffers).
    ~SCreationState();
    SCreationState(const SCreationState&) = delete;
    SCreationState& operator=(const SCreationState&) = delete;

    // The working slots kept in a builder pass record's UniformBindings field.
    static SBindingSlot* slots(const SRenderPass& pass) {
      return reinterpret_cast<SBindingSlot*>(pass.UniformBindings);
    }

    char* Name;
    // Length of the base a generated name was made from (the whole name when exact).
    uint32_t BaseLength;
    core::SSharedString CurrentTechnique;
    // At most 16 records, reserved up front so that their addresses (the temporary ids)
    // stay put.
    detail::material_renderer_manager::STechniqueList Techniques;
    // Working pass records of the open technique, kept for the next one.
    core::vector<SRenderPass*> Passes;
    uint8_t PassCount;
    uint8_t TechniqueCount;
    core::vector<SPinkBind> PinkBinds;
    uint32_t PinkBindCursor;
    TParameterMap Parameters;
    SParameterDef* FirstParameter;
    SParameterDef* LastParameter;
    uint32_t BindingCount;
    // Set once closing has turned the finished passes' working slots into entries.
    bool BindingsConverted;
    // Set on the pink renderer that replaces one without techniques, which is kept even
    // when it has none either.
    bool IsPinkReplacement;
    // Set while Name is among the manager's reserved names.
    bool NameReserved;
  };

  explicit CMaterialRendererManager(IVideoDriver* driver);
  ~CMaterialRendererManager();
  CMaterialRendererManager(const CMaterialRendererManager&) = delete;
  CMaterialRendererManager& operator=(const CMaterialRendererManager&) = delete;

  // Registry.
  TRendererCollection& getMaterialRenderers() { return MaterialRenderers; }
  const TRendererCollection& getMaterialRenderers() const { return MaterialRenderers; }
  IVideoDriver* getVideoDriver() const { return Driver; }

  // The built-in renderer of a type, building every missing built-in first from one
  // opening of "./DefaultEffects.bdae"; 0xffff when it cannot be built (always for
  // EMT_TODO and for types past the last).
  uint16_t createMaterialRenderer(E_MATERIAL_TYPE type);
  // A new unshared material of the built-in renderer (technique 0); null when none.
  boost::intrusive_ptr<CMaterial> createMaterialInstance(E_MATERIAL_TYPE type);
  // The renderer's shared instance, made on first request; reset to the renderer's
  // defaults first when asked. Null for 0xffff or an id without a renderer.
  boost::intrusive_ptr<CMaterial> getMaterialInstance(uint16_t id, bool reset);
  // Releases a shared instance that only the cache holds while only the registry and the
  // instance hold the renderer.
  void clearUnusedInstance(uint16_t id);
  void clearUnusedInstances();
  // Drops every batch baker (the engine-wide cache, the shaders' own) and the driver's
  // cached batching state.
  void removeAllBatchBaker();

  // Builder (on the calling thread's construction).
  bool beginMaterialRenderer(const char* name, bool exact);
  bool beginTechnique(const char* name, bool exact);
  bool addRenderPass(const boost::intrusive_ptr<IShader>& shader, const detail::renderpass::SRenderState& states,
                     const detail::material::SRenderState& materialStates = detail::material::SRenderState());
  bool addRenderPass(uint16_t shaderID, const detail::renderpass::SRenderState& states,
                     const detail::material::SRenderState& materialStates = detail::material::SRenderState());
  bool addRenderPass(const char* shaderName, const detail::renderpass::SRenderState& states,
                     const detail::material::SRenderState& materialStates = detail::material::SRenderState());
  STemporaryID addParameterInternal(const core::SSharedString& name, unsigned type, unsigned valueType,
                                    uint32_t arraySize, bool unique);
  STemporaryID getParameterIDInternal(const core::SSharedString& name) const;
  // A finished technique whose name is the same interned text; never interns name.
  STemporaryID getTechniqueID(const char* name) const;
  SCreationState::SParameterDef* getParameterDef(STemporaryID id) const;
  STechnique* getTechnique(STemporaryID id) const;
  // True while a technique is open; otherwise logs message (when given, and a renderer
  // is under construction).
  bool isCreatingTechnique(const char* message) const;
  bool bindParameter(STemporaryID parameter, unsigned subtype, STemporaryID technique, uint8_t pass,
                     uint16_t uniform, E_SHADER_STAGE stage);
  bool bindGlobalParameter(uint16_t globalID, unsigned subtype, STemporaryID technique, uint8_t pass,
                           uint16_t uniform, E_SHADER_STAGE stage);
  // The global's own type as subtype, or the uniform's type for a "Light" global.
  bool bindGlobalParameter(uint16_t globalID, STemporaryID technique, uint8_t pass, uint16_t uniform,
                           E_SHADER_STAGE stage);
  STemporaryID endTechnique(bool autoBind, uint16_t materialLightCount);
  // The registered renderer's id; 0xffff when the thread had nothing under construction.
  uint16_t endMaterialRenderer();
  void clearCreationState();

  // The pink wireframe fallback.
  boost::intrusive_ptr<IShader> createPinkWireFrameShader();
  void createPinkWireFrameRenderPass();
  STemporaryID createPinkWireFrameTechnique(const char* name);
  boost::intrusive_ptr<CMaterialRenderer> createPinkWireFrameMaterialRenderer(const char* name);

  // Technique maps.
  typedef IMaterialTechniqueMapsReader::E_MAP_GROUP E_MAP_GROUP;
  class CMaterialTechniqueMapLoadState;
  // False when the file does not open or is no technique-maps file. A null factory
  // stands for the scene loader's default one.
  bool loadMaterialTechniqueMaps(const char* fileName, collada::CColladaFactory* factory);
  bool loadMaterialTechniqueMaps(io::IReadFile* file, collada::CColladaFactory* factory);
  // The id of a map or group name; -1 when unknown.
  int32_t getNameID(const char* name, E_MAP_GROUP kind) const;
  int32_t getIDCount(E_MAP_GROUP kind) const {
    return static_cast<int32_t>(kind == IMaterialTechniqueMapsReader::EMG_MAP ? MapIDs.size() : GroupIDs.size());
  }
  // The group tables of one map (null entries for pairs without a table), the value of
  // the driver's active row when that map is selected; null for an unknown map or while
  // no map is loaded.
  const unsigned char* const* getTechniqueMapRow(int32_t mapID) const;
  // The table of a (map, group) pair; null when the pair has none.
  const unsigned char* getTechniqueMapTable(int32_t mapID, int32_t groupID) const;
  const char* const* getMapNames() const { return MapNames; }
  const char* const* getGroupNames() const { return GroupNames; }
  uint32_t getTechniqueSlotCount() const { return TechniqueSlotCount; }
  // The renderer's TechniqueMapOffset; -1 for an id without a renderer.
  int32_t getTechniqueMapOffset(uint16_t id) const;

  // Technique lookup of the driver's active map, as materials draw: the technique that
  // renderer id draws instead of technique in group; technique itself when no map row is
  // active, the renderer has no slots or the row has no table for the group.
  static uint8_t remapTechnique(const IVideoDriver* driver, uint16_t id, uint8_t technique, uint8_t group);

 private:
  friend class CMaterialTechniqueMapLoadState;
  friend struct detail::materialrenderermanager::SProperties;

  SCreationState* getCreationState() const;
  // Unique names: base, then base with the suffixes A to Z, AA to AZ, BAA and on.
  template <typename TTaken>
  static bool makeUniqueName(char* buffer, const char* base, TTaken taken);
  bool isRendererNameTaken(const char* name) const;
  void reserveName(const char* name);
  void unreserveName(const char* name);

  // The binding rule shared by every binding operation; global is 0xffff for a renderer
  // parameter (then definition is that parameter).
  bool bindInternal(const SShaderParameterDef& definition, SCreationState::SParameterDef* parameter,
                    uint16_t global, unsigned subtype, STechnique& technique, uint8_t pass, uint16_t uniform,
                    E_SHADER_STAGE stage);
  uint16_t autoBind(STemporaryID technique, uint8_t pass, uint16_t uniform, E_SHADER_STAGE stage, uint16_t lights,
                    uint16_t materialLightCount);
  bool bindGlobalIfRegistered(uint16_t global, unsigned subtype, STemporaryID technique, uint8_t pass,
                              uint16_t uniform, E_SHADER_STAGE stage);
  STemporaryID makeTechnique(SCreationState& state);
  void discardOpenTechnique(SCreationState& state);
  void convertBindings(SCreationState& state, uint16_t* entries);
  boost::intrusive_ptr<CMaterialRenderer> registerRenderer(SCreationState& state, uint16_t keptCount,
                                                           const SShaderParameterDef* const* kept, uint32_t blockSize,
                                                           const uint16_t* entries, uint16_t& id);
  boost::intrusive_ptr<CMaterialRenderer> createPinkWireFrameMaterialRenderer(const char* name, bool replacement);

  TRendererCollection MaterialRenderers;
  IVideoDriver* Driver;
  uint16_t BuiltinRenderers[EMT_COUNT];
  TNameIDMap MapIDs;
  TNameIDMap GroupIDs;
  const char* const* MapNames;
  const char* const* GroupNames;
  uint32_t TechniqueSlotCount;
  unsigned char* TechniqueMapData;
  thread::CMutex CreationMutex;
  // Names chosen by constructions still open on any thread (under CreationMutex), so
  // that two constructions never choose the same name.
  core::vector<core::stringc> ReservedNames;
};

namespace detail {
namespace materialrenderermanager {
template <typename TCollection>
void SProperties::onRemove(TCollection&, uint16_t) {
  if (Owner && MaterialType < EMT_COUNT) Owner->BuiltinRenderers[MaterialType] = 0xffff;
}
}  // namespace materialrenderermanager
}  // namespace detail

}  // namespace video
}  // namespace strova
