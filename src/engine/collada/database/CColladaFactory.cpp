/*
 * Builds the engine objects for the records of a scene file: renderers, materials, meshes, nodes
 * and roots. For a material, the path runs from its record to the effect, then to a renderer
 * shared by name in the driver's manager, and last to the material made on top of that renderer.
 * Small methods that answer a name, a buffer setting or extra effects feed the larger creators.
 * The constructEffect forms of the database handle, at the end, enter the same path at the
 * renderer.
 */
#include "collada/database/CColladaFactory.h"

#include <cstring>

#include "IDevice.h"
#include "collada/database/CColladaDatabase.h"
#include "collada/nodes/CMesh.h"
#include "collada/skin/CMorphingMesh.h"
#include "collada/skin/CModularSkinnedMesh.h"
#include "collada/skin/CModularSkinnedMeshSceneNode.h"
#include "collada/skin/CSkinnedMesh.h"
#include "collada/skin/CSkinnedMeshSceneNode.h"
#include "collada/nodes/CMeshSceneNode.h"
#include "collada/nodes/CRootSceneNode.h"
#include "collada/file/CResFileManager.h"
#include "collada/effects/ColladaMaterials.h"
#include "collada/effects/EffectRenderers.h"
#include "collada/effects/SEffectList.h"
#include "collada/file/SceneRecords.h"
#include "os/Printer.h"
#include "scene/CSceneManager.h"
#include "scene/ESceneNodeTypes.h"
#include "scene/ISceneNode.h"
#include "video/driver/IVideoDriver.h"
#include "video/material/CMaterialRendererManager.h"

namespace strova {
namespace collada {

namespace {

// Finds a light of the running scene by the id in a URL. The search starts at the scene manager's
// root, so it sees the whole live scene and not just the nodes of one file.
scene::ISceneNode* findLight(const char* url) {
  if (!url) return nullptr;
  const char* hash = std::strchr(url, '#');
  // Both "#lamp" and "other.bdae#lamp" give "lamp"; a URL without a hash is taken whole as the id.
  // The file part plays no role in the search.
  const char* id = hash ? hash + 1 : url;
  CResFileManager* files = CResFileManager::Inst;
  IDevice* device = files ? files->getDevice() : nullptr;
  scene::CSceneManager* scenes = device ? device->getSceneManager() : nullptr;
  if (!scenes) return nullptr;
  scene::ISceneNode* node = scenes->getSceneNodeFromUID(id, scenes->getRootSceneNode());
  // A node of another type that carries the id gives null, so callers can rely on getting a light.
  return node && node->getType() == scene::ESNT_LIGHT ? node : nullptr;
}

}  // namespace

void CColladaFactory::getAdditionalEffects(const CColladaDatabase&, const res::Record&, SEffectList&) {}

// The file name is left out of the answer, so effects with the same id in two files get the same
// name and share one renderer within a driver. Whichever is built first serves both.
core::stringc CColladaFactory::getEffectName(const CColladaDatabase&, const char* effectName, const char*) {
  return core::stringc(effectName ? effectName : "");
}

video::CMaterialRenderer* CColladaFactory::createMaterialRenderer(const CColladaDatabase&, video::IVideoDriver*,
                                                                  const res::Record&, CRootSceneNode*) {
  return nullptr;
}

boost::intrusive_ptr<video::CMaterialRenderer> CColladaFactory::createMaterialRenderer(
    const CColladaDatabase& database, video::IVideoDriver* driver, const res::Record& effect, const char* effectName,
    const char* fileName, CRootSceneNode* root) {
  video::CMaterialRendererManager* manager = driver ? driver->getMaterialRendererManager() : nullptr;
  if (!manager) return nullptr;
  // A missing effect still yields a renderer, which lets createMaterial go on and shows the gap on
  // screen. Null comes back here only when there is no driver or no manager.
  if (!effect) {
    os::Printer::logf(ELOG_ERROR, "%s", "Effect could not be loaded, using pink wireframe.");
    return manager->createPinkWireFrameMaterialRenderer("Material PinkWireFrame");
  }
  const core::stringc name = getEffectName(database, effectName, fileName);
  // The id 0xffff means the name is not registered yet. A known name returns at once, so the
  // effect list is put together only for the first request.
  const uint16_t known = manager->getMaterialRenderers().getId(name.c_str());
  if (known != 0xffff) return manager->getMaterialRenderers().get(known);
  // The list starts from the effect itself. Additional effects must be added before the renderer
  // is created, since the list is its input.
  SEffectList list(database, effect);
  getAdditionalEffects(database, effect, list);
  // The collada:: prefix is needed: without it the name would find the members of this class,
  // which hide the free function.
  return collada::createMaterialRenderer(database, driver, name.c_str(), list, root, this);
}

boost::intrusive_ptr<video::CMaterial> CColladaFactory::createMaterial(const CColladaDatabase& database,
                                                                       video::IVideoDriver* driver,
                                                                       const res::Record& material,
                                                                       CRootSceneNode* root) {
  if (!material) return nullptr;
  if (root) {
    // A material that the root already knows under this id is handed out again instead of being
    // built twice. Only the id is compared. Without a root there is no such lookup, and a call
    // builds a new material.
    if (boost::intrusive_ptr<video::CMaterial> known = root->hasMaterial(material.string(rec::material::Id).text()))
      return known;
  }
  const char* url = material.string(rec::material::EffectUrl).text();
  const boost::intrusive_ptr<video::CMaterialRenderer> renderer =
      createMaterialRenderer(database, driver, database.getMaterialEffect(material), *url ? url + 1 : url,
                             material.string(rec::material::EffectFile).text(), root);
  if (!renderer) return nullptr;
  return collada::createMaterial(database, driver, renderer, material, root);
}

boost::intrusive_ptr<video::CMaterial> CColladaFactory::createMaterial(
    const CColladaDatabase& database, video::IVideoDriver* driver,
    const boost::intrusive_ptr<video::CMaterialRenderer>& renderer, const res::Record& material,
    CRootSceneNode* root) {
  // Takes the renderer as given and does not ask the root for a known material. Without the
  // collada:: prefix this call would pick this very method and recurse without end.
  return collada::createMaterial(database, driver, renderer, material, root);
}

// The same values as for index buffers, whatever the geometry record holds.
SBufferConfig CColladaFactory::getVertexBufferConfig(const CColladaDatabase&, const res::Record&) {
  return SBufferConfig{4, false, 0};
}

SBufferConfig CColladaFactory::getIndexBufferConfig(const CColladaDatabase&, const res::Record&) {
  return SBufferConfig{4, false, 0};
}

bool CColladaFactory::isSharingMeshBuffers(const CColladaDatabase&, const res::Record&) { return true; }

// The buffer settings and the sharing choice are asked for with this geometry's record, then
// handed to the mesh together.
boost::intrusive_ptr<IMesh> CColladaFactory::createGeometry(const CColladaDatabase& database,
                                                            video::IVideoDriver* driver, const res::Record& geometry) {
  const SBufferConfig vertexConfig = getVertexBufferConfig(database, geometry);
  const SBufferConfig indexConfig = getIndexBufferConfig(database, geometry);
  const bool share = isSharingMeshBuffers(database, geometry);
  return new CMesh(database, driver, geometry, vertexConfig, indexConfig, share);
}

// The node comes back as a plain pointer and nothing here keeps it, so the caller has to take
// charge of it. The other node creators and createScene work the same way.
scene::ISceneNode* CColladaFactory::createNode(const CColladaDatabase& database, const res::Record& node) {
  return new CSceneNode(database, node);
}

boost::intrusive_ptr<IMesh> CColladaFactory::createMorph(const CColladaDatabase& database, video::IVideoDriver* driver,
                                                         const res::Record& controller, CRootSceneNode* root) {
  return new CMorphingMesh(database, driver, controller, root);
}

scene::ISceneNode* CColladaFactory::createMeshNode(const CColladaDatabase&, const boost::intrusive_ptr<IMesh>& mesh,
                                                   const res::Record&) {
  // The instance record is not used: the node starts at position zero with scale one, and any
  // placement has to be applied afterwards. The skin and modular skin nodes below start the same
  // way.
  return new CMeshSceneNode(mesh, res::Record(), -1, core::vector3df(0, 0, 0), core::quaternion(0, 0, 0, 1),
                            core::vector3df(1, 1, 1));
}

scene::ISceneNode* CColladaFactory::createSkinNode(const CColladaDatabase&, const boost::intrusive_ptr<IMesh>& mesh,
                                                   const res::Record&) {
  return new CSkinnedMeshSceneNode(mesh, res::Record(), -1, core::vector3df(0, 0, 0), core::quaternion(0, 0, 0, 1),
                                   core::vector3df(1, 1, 1));
}

scene::ISceneNode* CColladaFactory::createModularSkinNode(const CColladaDatabase&,
                                                          const boost::intrusive_ptr<IMesh>& mesh, const res::Record&) {
  return new CModularSkinnedMeshSceneNode(mesh, res::Record(), -1, core::vector3df(0, 0, 0),
                                          core::quaternion(0, 0, 0, 1), core::vector3df(1, 1, 1));
}

boost::intrusive_ptr<IMesh> CColladaFactory::createModularSkin(const CColladaDatabase& database,
                                                               const res::Record& instance, CRootSceneNode* root) {
  return new CModularSkinnedMesh(database, instance, root, -1, true, nullptr);
}

boost::intrusive_ptr<IMesh> CColladaFactory::createSkin(const CColladaDatabase& database, video::IVideoDriver* driver,
                                                        const res::Record& controller, CRootSceneNode* root) {
  boost::intrusive_ptr<CSkinnedMesh> mesh(new CSkinnedMesh(database, driver, controller, root));
  // The mesh is held by a counted pointer before the test, so one that failed to build is released
  // on the early return and the caller gets null, not a half-made skin.
  if (!mesh->isBuilt()) return nullptr;
  return mesh;
}

CRootSceneNode* CColladaFactory::createScene(const CColladaDatabase& database) { return new CRootSceneNode(database); }

// Only the URL decides; the material, the id and the index are ignored. The renderer form below
// gives the same answer for the same URL.
scene::ISceneNode* CColladaFactory::getExternalLightSceneNode(const CColladaDatabase&,
                                                              const boost::intrusive_ptr<video::CMaterial>&, uint16_t,
                                                              uint32_t, const char* url) {
  return findLight(url);
}

scene::ISceneNode* CColladaFactory::getExternalLightSceneNode(
    const CColladaDatabase&, const boost::intrusive_ptr<video::CMaterialRenderer>&, uint16_t, uint32_t,
    const char* url) {
  return findLight(url);
}

// The options come from the pass record alone and replace whatever the two strings held before.
void CColladaFactory::getShaderCompilerOptions(const CColladaDatabase&, const res::Record&, const res::Record&,
                                               const res::Record& pass, core::stringc& vertexOptions,
                                               core::stringc& fragmentOptions) {
  vertexOptions = pass.string(rec::pass::VertexOptions).text();
  fragmentOptions = pass.string(rec::pass::FragmentOptions).text();
}

}  // namespace collada
}  // namespace strova

namespace strova {
namespace collada {

boost::intrusive_ptr<video::CMaterialRenderer> CColladaDatabase::constructEffect(video::IVideoDriver* driver,
                                                                                 const res::Record& effect,
                                                                                 CRootSceneNode* root) const {
  // A null effect is not stopped here: it goes on with an empty id, and the factory answers with
  // the wireframe renderer.
  const char* id = effect ? effect.string(rec::effect::Id).text() : "";
  const char* fileName = File ? File->getName().c_str() : nullptr;
  return Factory->createMaterialRenderer(*this, driver, effect, id, fileName, root);
}

boost::intrusive_ptr<video::CMaterialRenderer> CColladaDatabase::constructEffect(video::IVideoDriver* driver,
                                                                                 int index,
                                                                                 CRootSceneNode* root) const {
  // An index past the end gives a null record, so the result is the wireframe renderer and a
  // logged error, not null, as long as there is a driver. An unknown id in the form below ends the
  // same way.
  return constructEffect(driver, getEffect(index), root);
}

boost::intrusive_ptr<video::CMaterialRenderer> CColladaDatabase::constructEffect(video::IVideoDriver* driver,
                                                                                 const char* id,
                                                                                 CRootSceneNode* root) const {
  return constructEffect(driver, getEffect(id), root);
}

}  // namespace collada
}  // namespace strova
