/*
 * Keeps the registry of material renderers and what is cached beside it: the ids of the built-in
 * renderers and one shared material instance per renderer. Built-ins are constructed on first
 * request from the default effects database, and an instance is made when first asked for and can
 * be released once nobody else uses it. Names can be reserved while their renderers are not yet
 * registered, and each thread's construction state hangs on its thread object. Reference counts
 * decide what may be released, so extra references held here change behaviour.
 */
#include "video/material/CMaterialRendererManager.h"

#include <algorithm>
#include <cstring>
#include <mutex>

#include "thread/IThread.h"
#include "thread/this_thread.h"
#include "video/material/BakerMap.h"
#include "video/material/CMaterial.h"
#include "video/material/ColladaDatabaseHooks.h"
#include "video/driver/IVideoDriver.h"

namespace strova {
namespace video {

namespace {
const char* const DefaultEffectsFileName = "./DefaultEffects.bdae";
const char* const PlaceholderMaterialTypeName = "**** TODO ****";
}  // namespace

CMaterialRendererManager::CMaterialRendererManager(IVideoDriver* driver)
    : Driver(driver),
      MapNames(nullptr),
      GroupNames(nullptr),
      TechniqueSlotCount(0),
      TechniqueMapData(nullptr),
      CreationMutex(false) {
  // 0xffff means not built yet.
  for (uint16_t& id : BuiltinRenderers) id = 0xffff;
}

CMaterialRendererManager::~CMaterialRendererManager() {
  // Only this thread's construction can be reached; the state gives back the working
  // slots of its finished techniques too.
  clearCreationState();
  // Renderers that outside references keep alive must no longer reach the driver.
  for (TRendererCollection::const_iterator it = MaterialRenderers.idBegin(); it != MaterialRenderers.idEnd(); ++it) {
    const boost::intrusive_ptr<CMaterialRenderer>& renderer = MaterialRenderers.get(it->second.Id);
    // The renderer's destructor reaches the global parameters through Driver and skips them when
    // it is null.
    if (renderer) renderer->Driver = nullptr;
  }
  delete[] TechniqueMapData;
  TechniqueMapData = nullptr;
  MapIDs.clear();
  GroupIDs.clear();
  // The registry releases its renderers (last id first) as it is destroyed.
}

uint16_t CMaterialRendererManager::createMaterialRenderer(E_MATERIAL_TYPE type) {
  // The unsigned cast turns negative values into large ones, so one comparison rejects both ends.
  if (static_cast<unsigned>(type) >= EMT_COUNT) return 0xffff;
  if (BuiltinRenderers[type] != 0xffff) return BuiltinRenderers[type];

  collada::CColladaDatabase* database = detail::openColladaDatabase(DefaultEffectsFileName, nullptr);
  const char* const* names = getStringsInternal(static_cast<E_MATERIAL_TYPE*>(nullptr));
  // Every missing built-in is built from this one opening, not only the one asked for.
  for (unsigned i = 0; i < EMT_COUNT; ++i) {
    // Built-ins that already exist keep their id, and types whose name is the placeholder have no
    // effect to build.
    if (BuiltinRenderers[i] != 0xffff || std::strcmp(names[i], PlaceholderMaterialTypeName) == 0) continue;
    boost::intrusive_ptr<CMaterialRenderer> renderer = detail::constructColladaEffect(database, Driver, names[i], nullptr);
    // Only a renderer of this registry can be marked as the built-in.
    if (!renderer || MaterialRenderers.get(renderer->ID) != renderer) continue;
    BuiltinRenderers[i] = renderer->ID;
    MaterialRenderers.getProperties(renderer->ID).MaterialType = static_cast<uint16_t>(i);
  }
  detail::closeColladaDatabase(database);
  // Still 0xffff when the requested effect could not be built; the next call then opens the
  // database and tries again.
  return BuiltinRenderers[type];
}

boost::intrusive_ptr<CMaterial> CMaterialRendererManager::createMaterialInstance(E_MATERIAL_TYPE type) {
  const uint16_t id = createMaterialRenderer(type);
  const boost::intrusive_ptr<CMaterialRenderer>& renderer = MaterialRenderers.get(id);
  // Also covers a failed build, whose id 0xffff has no renderer.
  if (!renderer) return boost::intrusive_ptr<CMaterial>();
  return CMaterial::allocate(renderer, nullptr, 0);
}

boost::intrusive_ptr<CMaterial> CMaterialRendererManager::getMaterialInstance(uint16_t id, bool reset) {
  if (id == 0xffff) return boost::intrusive_ptr<CMaterial>();
  const boost::intrusive_ptr<CMaterialRenderer>& renderer = MaterialRenderers.get(id);
  if (!renderer) return boost::intrusive_ptr<CMaterial>();
  detail::materialrenderermanager::SProperties& properties = MaterialRenderers.getProperties(id);
  if (properties.Instance) {
    // The instance is shared: a reset, like any parameter change, is seen by everyone who holds
    // it.
    if (reset) properties.Instance->reset(nullptr);
    return properties.Instance;
  }
  // If allocation fails the cache stays empty, and a later call tries again.
  properties.Instance = CMaterial::allocate(renderer, nullptr, 0);
  return properties.Instance;
}

void CMaterialRendererManager::clearUnusedInstance(uint16_t id) {
  // Must stay a reference: a copied pointer would raise the count to 3 and the test for 2 below
  // would never pass.
  const boost::intrusive_ptr<CMaterialRenderer>& renderer = MaterialRenderers.get(id);
  if (!renderer) return;
  detail::materialrenderermanager::SProperties& properties = MaterialRenderers.getProperties(id);
  // The registry and the instance hold the renderer; the cache alone holds the instance.
  if (!properties.Instance || renderer->getReferenceCount() != 2 || properties.Instance->getReferenceCount() != 1)
    return;
  // Destroys the instance, whose own reference to the renderer goes with it; the registry's
  // reference keeps the renderer alive.
  properties.Instance = nullptr;
}

void CMaterialRendererManager::clearUnusedInstances() {
  // Only the cached instance is released, never a registry entry, so the iteration stays valid.
  for (TRendererCollection::const_iterator it = MaterialRenderers.idBegin(); it != MaterialRenderers.idEnd(); ++it)
    clearUnusedInstance(it->second.Id);
}

void CMaterialRendererManager::removeAllBatchBaker() {
  BakerMap.clear();
  for (TRendererCollection::const_iterator it = MaterialRenderers.idBegin(); it != MaterialRenderers.idEnd(); ++it) {
    const boost::intrusive_ptr<CMaterialRenderer>& renderer = MaterialRenderers.get(it->second.Id);
    for (uint8_t t = 0; t < renderer->TechniqueCount; ++t) {
      const STechnique& technique = renderer->Techniques[t];
      for (uint8_t p = 0; p < technique.PassCount; ++p)
        if (technique.Passes[p].Shader) technique.Passes[p].Shader->removeBatchBaker();
    }
  }
  if (Driver) Driver->releaseBatchCache();
}

CMaterialRendererManager::SCreationState* CMaterialRendererManager::getCreationState() const {
  // The state belongs to the calling thread, so a construction running on another thread is not
  // visible through it.
  return static_cast<SCreationState*>(thread::this_thread::get()->getMaterialRendererCreationState());
}

bool CMaterialRendererManager::isRendererNameTaken(const char* name) const {
  // A name counts as taken from its reservation on, before any renderer is registered under it.
  if (MaterialRenderers.getId(name) != 0xffff) return true;
  for (const core::stringc& reserved : ReservedNames)
    if (std::strcmp(reserved.c_str(), name) == 0) return true;
  return false;
}

void CMaterialRendererManager::reserveName(const char* name) { ReservedNames.push_back(core::stringc(name)); }

void CMaterialRendererManager::unreserveName(const char* name) {
  for (core::vector<core::stringc>::iterator it = ReservedNames.begin(); it != ReservedNames.end(); ++it) {
    if (std::strcmp(it->c_str(), name) == 0) {
      // Only the first match goes, so a name reserved twice stays taken until its second release.
      // The erase invalidates the iterator, hence the immediate return.
      ReservedNames.erase(it);
      return;
    }
  }
}

int32_t CMaterialRendererManager::getTechniqueMapOffset(uint16_t id) const {
  // Checked first because the properties are only read for an id that has a renderer.
  if (!MaterialRenderers.get(id)) return -1;
  return MaterialRenderers.getProperties(id).TechniqueMapOffset;
}

}  // namespace video
}  // namespace strova
