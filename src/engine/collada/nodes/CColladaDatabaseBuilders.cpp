// The database's builders of materials, meshes, images, cameras, lights and coronas: each
// finds its record and asks the handle's factory.
#include <cstring>

#include "collada/database/CColladaDatabase.h"
#include "collada/nodes/CCoronasSceneNode.h"
#include "collada/database/CImage.h"
#include "collada/file/CResFileManager.h"
#include "collada/nodes/CRootSceneNode.h"
#include "collada/database/IMesh.h"
#include "collada/file/SceneRecords.h"
#include "io/IFileSystem.h"
#include "os/Printer.h"
#include "scene/nodes/CLightSceneNode.h"
#include "scene/ISceneNode.h"
#include "video/material/CMaterial.h"

namespace strova {
namespace collada {

namespace {

// Instance record fields.
const uint32_t kInstanceFile = 0x00, kInstanceUrl = 0x04, kInstanceMaterials = 0x0c;

// Suspends the manager's auto-unload for a scope.
struct SAutoUnloadSuspension {
  // Without a manager, Saved is false and both ends of the scope do nothing. Nested scopes work:
  // the inner one saves false and restores false, and the outer one brings back the first setting.
  SAutoUnloadSuspension() : Manager(CResFileManager::Inst), Saved(Manager && Manager->getAutoUnload()) {
    if (Manager) Manager->setAutoUnload(false);
  }
  ~SAutoUnloadSuspension() {
    if (Manager) Manager->setAutoUnload(Saved);
  }
  // Has to stay declared before Saved, since members are initialised in declaration order and
  // Saved is read through Manager.
  CResFileManager* Manager;
  bool Saved;
};

}  // namespace

// Mounts the folder of the database's file as an archive just while the factory runs, so the
// factory can open files through it. An empty record gives null before the file system is touched.
// Nothing is looked up or shared here: each call asks the factory again.
boost::intrusive_ptr<video::CMaterial> CColladaDatabase::constructMaterial(video::IVideoDriver* driver,
                                                                           const res::Record& material,
                                                                           CRootSceneNode* root) const {
  if (!material) return nullptr;
  CResFileManager* manager = CResFileManager::Inst;
  io::IFileSystem* fs = manager ? manager->getFileSystem() : nullptr;
  core::stringc folder;
  bool added = false;
  if (fs && File) {
    folder = fs->getFileDir(File->getName());
    // The slash is added only where it is absent, and the same string serves to add and to remove
    // the archive.
    if (folder.empty() || folder[folder.size() - 1] != '/') folder += "/";
    added = fs->addFolderFileArchive(folder.c_str(), true, true);
  }
  boost::intrusive_ptr<video::CMaterial> result = Factory->createMaterial(*this, driver, material, root);
  // Only an archive added by this call is removed; if the add returned false, the file system is
  // left as it was.
  if (added) fs->removeFileArchive(folder.c_str());
  return result;
}

// Finds the record by index and leaves the check for an empty one to the record overload, as the
// id overload does.
boost::intrusive_ptr<video::CMaterial> CColladaDatabase::constructMaterial(video::IVideoDriver* driver, int index,
                                                                           CRootSceneNode* root) const {
  return constructMaterial(driver, getMaterial(index), root);
}

boost::intrusive_ptr<video::CMaterial> CColladaDatabase::constructMaterial(video::IVideoDriver* driver,
                                                                           const char* id,
                                                                           CRootSceneNode* root) const {
  return constructMaterial(driver, getMaterial(id), root);
}

// An empty record, or one marked as something other than a mesh, gives null without a log entry;
// callers have to test the result.
boost::intrusive_ptr<IMesh> CColladaDatabase::constructGeometry(video::IVideoDriver* driver,
                                                                const res::Record& geometry) const {
  if (!geometry || geometry.u32(rec::geometry::NotMesh) != 0) return nullptr;
  return Factory->createGeometry(*this, driver, geometry);
}

boost::intrusive_ptr<IMesh> CColladaDatabase::constructGeometry(video::IVideoDriver* driver, int index) const {
  return constructGeometry(driver, getGeometry(index));
}

boost::intrusive_ptr<IMesh> CColladaDatabase::constructGeometry(video::IVideoDriver* driver, const char* id) const {
  return constructGeometry(driver, getGeometry(id));
}

// Builds a geometry that lives in another scene file, through a temporary database over that file
// with this database's factory. The file is requested relative to this database's own, so without
// a manager or an own file it counts as not found. Both failures are logged and give null.
boost::intrusive_ptr<IMesh> CColladaDatabase::constructGeometry(video::IVideoDriver* driver, const char* file,
                                                                const char* id) const {
  // Declared first and so destroyed last: auto-unload is restored only after the temporary
  // database is gone.
  SAutoUnloadSuspension suspended;
  CResFile* other = CResFileManager::Inst && File ? CResFileManager::Inst->get(File, file, true) : nullptr;
  if (!other) {
    os::Printer::logf(ELOG_ERROR, "%s", "File not found");
    // The names go in as arguments and not as the format, so a percent sign in them is harmless,
    // and null is replaced because %s may not take it.
    os::Printer::logf(ELOG_ERROR, "%s", file ? file : "");
    return nullptr;
  }
  CColladaDatabase database(other, Factory);
  boost::intrusive_ptr<IMesh> mesh = database.constructGeometry(driver, id);
  if (!mesh) {
    os::Printer::logf(ELOG_ERROR, "%s", "Geometry not found");
    os::Printer::logf(ELOG_ERROR, "%s", file ? file : "");
    os::Printer::logf(ELOG_ERROR, "%s", id ? id : "");
  }
  return mesh;
}

// Builds the mesh an instance record names and binds its materials. A null or empty file name
// means the geometry is in this database; otherwise the file overload fetches it. The materials
// are resolved through this database in both cases, even when the mesh came from another file.
boost::intrusive_ptr<IMesh> CColladaDatabase::constructGeometry(video::IVideoDriver* driver,
                                                                const res::Record& instance,
                                                                CRootSceneNode* root) const {
  const char* file = instance.string(kInstanceFile).c_str();
  const char* id = withoutHash(instance.string(kInstanceUrl).text());
  boost::intrusive_ptr<IMesh> mesh = file && *file ? constructGeometry(driver, file, id) : constructGeometry(driver, id);
  if (!mesh) return nullptr;
  const res::vector materials = instance.list(kInstanceMaterials, rec::InstanceMaterialSize);
  // The position in the list is the material slot of the mesh. An entry without material still
  // calls setMaterial, with null for both material and map, so in a list of three with a bad
  // second entry slots 0 and 2 keep their places.
  for (int32_t i = 0; i < materials.size(); ++i) {
    const res::Record im = materials[i];
    const boost::intrusive_ptr<video::CMaterial> material = constructInstanceMaterial(driver, im, root);
    const boost::intrusive_ptr<video::CMaterialVertexAttributeMap> map =
        material ? Factory->createMaterialVertexAttributeMap(*this, im, mesh, material, static_cast<uint32_t>(i), false)
                 : nullptr;
    mesh->setMaterial(static_cast<unsigned int>(i), material, map);
  }
  return mesh;
}

// An instance with a file name is resolved by that file and its URL; otherwise the index alone
// decides and the URL is not read.
boost::intrusive_ptr<video::CMaterial> CColladaDatabase::constructInstanceMaterial(video::IVideoDriver* driver,
                                                                                   const res::Record& im,
                                                                                   CRootSceneNode* root) const {
  const char* materialFile = im.string(rec::instancematerial::File).c_str();
  const res::Record record = materialFile && *materialFile
                                 ? getMaterial(materialFile, withoutHash(im.string(rec::instancematerial::Url).text()))
                                 : getMaterial(im.s32(rec::instancematerial::Index));
  // A record that names nothing leaves the buffer without material: it is not drawn.
  if (!record) return nullptr;
  // With a root the material comes from the root, which lets instances share it; without one it is
  // constructed anew for each call.
  return root ? root->getMaterial(record, driver) : constructMaterial(driver, record, root);
}

// The root is told of the camera only if the factory made one. The node is returned either way, so
// the caller must expect null.
scene::ISceneNode* CColladaDatabase::constructCamera(const res::Record& camera, CRootSceneNode* root) const {
  if (!camera) return nullptr;
  scene::ISceneNode* node = Factory->createCameraNode(*this, camera);
  if (node && root) root->addCamera(node);
  return node;
}

scene::ISceneNode* CColladaDatabase::constructCamera(const char* id, CRootSceneNode* root) const {
  return constructCamera(getCamera(id), root);
}

scene::ISceneNode* CColladaDatabase::constructLight(const res::Record& light, CRootSceneNode* root) const {
  if (!light) return nullptr;
  scene::ISceneNode* node = Factory->createLight(*this, light);
  // The factory returns a plain scene node, and the static_cast is valid only for a light, so the
  // type is tested first. A node of another type is still returned but not registered with the
  // root.
  if (node && root && node->getType() == scene::ESNT_LIGHT)
    root->addLight(static_cast<scene::CLightSceneNode*>(node));
  return node;
}

scene::ISceneNode* CColladaDatabase::constructLight(const char* id, CRootSceneNode* root) const {
  return constructLight(getLight(id), root);
}

// Finds the coronas record by the instance's URL in this database, has the factory make the node
// and then applies the instance's materials.
scene::ISceneNode* CColladaDatabase::constructCoronas(const res::Record& instance, video::IVideoDriver* driver,
                                                      CRootSceneNode* root) const {
  const res::Record coronas = getCoronas(withoutHash(instance.string(kInstanceUrl).text()));
  if (!coronas) return nullptr;
  scene::ISceneNode* node = Factory->createCoronas(*this, driver, coronas, root);
  // The cast gives null both for a missing node and for one of another class; either is returned
  // as it is, with no materials applied.
  CCoronasSceneNode* glow = dynamic_cast<CCoronasSceneNode*>(node);
  // The root the node already holds goes before the one passed in; with neither there is nobody to
  // share the materials, and the node is returned unchanged.
  CRootSceneNode* owner = glow && glow->getRoot() ? glow->getRoot() : root;
  if (!glow || !owner) return node;
  // Each instance material in turn, shared through the root; the last one stays.
  const res::vector materials = instance.list(kInstanceMaterials, rec::InstanceMaterialSize);
  for (int32_t i = 0; i < materials.size(); ++i) {
    const res::Record record = getMaterial(materials[i].s32(rec::instancematerial::Index));
    // An entry whose index finds no record passes null, so if it is the last one, the null stays.
    // An empty list leaves whatever the factory set.
    glow->setMaterial(record ? owner->getMaterial(record, driver) : nullptr);
  }
  return node;
}

// Each call makes a new CImage with new and returns the raw pointer, so releasing it falls to the
// caller.
CImage* CColladaDatabase::constructImage(const res::Record& image) const {
  if (!image) return nullptr;
  // The field can be null when the record has no texture at run time; the image is then made with
  // a null texture, and nothing is loaded here.
  const res::SRuntimeField* field = image.runtime(rec::image::Texture, false);
  return new CImage(image.string(rec::image::Id).text(), *this, field ? field->Texture : nullptr, image);
}

CImage* CColladaDatabase::constructImage(int index) const { return constructImage(getImage(index)); }

CImage* CColladaDatabase::constructImage(const char* id) const { return constructImage(getImage(id)); }

// Adds this database to the arguments and leaves the search to the factory, whose result is passed
// back unchecked; the renderer overload does the same.
scene::ISceneNode* CColladaDatabase::getExternalLightSceneNode(const boost::intrusive_ptr<video::CMaterial>& material,
                                                               uint16_t id, uint32_t index, const char* url) const {
  return Factory->getExternalLightSceneNode(*this, material, id, index, url);
}

scene::ISceneNode* CColladaDatabase::getExternalLightSceneNode(
    const boost::intrusive_ptr<video::CMaterialRenderer>& renderer, uint16_t id, uint32_t index,
    const char* url) const {
  return Factory->getExternalLightSceneNode(*this, renderer, id, index, url);
}

}  // namespace collada
}  // namespace strova
