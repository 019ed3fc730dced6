// The database's builders of controller meshes: skins and morphs through the factory, and
// controller instances with their materials.
#include "collada/database/CColladaDatabase.h"
#include "collada/nodes/CRootSceneNode.h"
#include "collada/skin/CSkinnedMesh.h"
#include "collada/database/IMesh.h"
#include "collada/file/SceneRecords.h"
#include "os/Printer.h"
#include "video/material/CMaterial.h"

namespace strova {
namespace collada {

namespace {

// Offsets into an instance record: the url that names its controller, and the list of its
// materials.
const uint32_t kInstanceUrl = 0x04, kInstanceMaterials = 0x0c;
const uint32_t kSkin = 0, kMorph = 1;
// The deepest nesting of constructController calls that one thread may reach before it gives up.
const int kMaxChain = 8;

}  // namespace

// The other two overloads end here after looking their record up, so an index or id that yields an
// empty record gives null. The kind in the record picks the skin or the morph builder.
boost::intrusive_ptr<IMesh> CColladaDatabase::constructController(video::IVideoDriver* driver,
                                                                  const res::Record& controller,
                                                                  CRootSceneNode* root) const {
  if (!controller) return nullptr;
  // A controller may deform another controller's mesh; a chain that comes back to itself
  // would never end.
  static thread_local int depth = 0;
  // The count belongs to the thread and includes the outermost call: that one sees 0, the eighth
  // nested call sees 7 and still builds, and the ninth sees 8, logs the controller's id and
  // returns null.
  if (depth >= kMaxChain) {
    os::Printer::log("controller: the chain of source controllers is too long", controller.string(rec::controller::Id).text(),
                     ELOG_ERROR);
    return nullptr;
  }
  // Both early returns stand before this increment. A return added between here and the decrement
  // would leave the thread's count raised, and later unrelated controllers would reach the limit
  // too soon.
  ++depth;
  boost::intrusive_ptr<IMesh> mesh;
  switch (controller.u32(rec::controller::Kind)) {
    case kSkin:
      mesh = constructSkin(driver, controller, root);
      break;
    case kMorph:
      mesh = constructMorph(driver, controller, root);
      break;
    // An unknown kind leaves the mesh null but still passes the decrement below.
    default:
      break;
  }
  --depth;
  return mesh;
}

boost::intrusive_ptr<IMesh> CColladaDatabase::constructController(video::IVideoDriver* driver, int index,
                                                                  CRootSceneNode* root) const {
  return constructController(driver, getController(index), root);
}

boost::intrusive_ptr<IMesh> CColladaDatabase::constructController(video::IVideoDriver* driver, const char* id,
                                                                  CRootSceneNode* root) const {
  return constructController(driver, getController(id), root);
}

boost::intrusive_ptr<IMesh> CColladaDatabase::constructSkin(video::IVideoDriver* driver,
                                                            const res::Record& controller,
                                                            CRootSceneNode* root) const {
  // The skin is handed to the root by raw pointer, and a null root leaves it unattached.
  boost::intrusive_ptr<IMesh> mesh = Factory->createSkin(*this, driver, controller, root);
  // The joints are found once the root's tree is complete.
  if (mesh && root && mesh->getType() == EMT_SKINNED)
    if (CSkinnedMesh* skin = dynamic_cast<CSkinnedMesh*>(mesh.get())) root->attachSkin(skin);
  return mesh;
}

boost::intrusive_ptr<IMesh> CColladaDatabase::constructMorph(video::IVideoDriver* driver,
                                                             const res::Record& controller,
                                                             CRootSceneNode* root) const {
  boost::intrusive_ptr<IMesh> mesh = Factory->createMorph(*this, driver, controller, root);
  // As with skins, a morph built without a root is returned but registered nowhere.
  if (mesh && root) root->addMorphingMesh(mesh.get());
  return mesh;
}

boost::intrusive_ptr<IMesh> CColladaDatabase::constructModularSkin(const res::Record& instance,
                                                                   CRootSceneNode* root) const {
  if (!instance) return nullptr;
  return Factory->createModularSkin(*this, instance, root);
}

boost::intrusive_ptr<IMesh> CColladaDatabase::constructControllerInstance(video::IVideoDriver* driver,
                                                                          const res::Record& instance,
                                                                          CRootSceneNode* root, bool init) const {
  if (!instance) return nullptr;
  // The record's url has its leading hash taken off to give the id that getController looks up.
  boost::intrusive_ptr<IMesh> mesh =
      constructController(driver, withoutHash(instance.string(kInstanceUrl).text()), root);
  if (!mesh) return nullptr;
  const res::vector materials = instance.list(kInstanceMaterials, rec::InstanceMaterialSize);
  // First pass: material i of the record goes to slot i, with no attribute map yet. An empty list
  // skips both passes, and the mesh is still initialised.
  for (int32_t i = 0; i < materials.size(); ++i)
    mesh->setMaterial(static_cast<unsigned int>(i), constructInstanceMaterial(driver, materials[i], root), nullptr);
  // The call sits between the passes, so init finds the materials already set and the map builder
  // below receives an initialised mesh.
  mesh->init(driver, init);
  for (int32_t i = 0; i < materials.size(); ++i) {
    const unsigned int index = static_cast<unsigned int>(i);
    // The material is read back from the mesh instead of being constructed a second time, so the
    // same object is set again, now with its map. A slot without a material gets a null map.
    const boost::intrusive_ptr<video::CMaterial> material = mesh->getMaterial(index);
    const boost::intrusive_ptr<video::CMaterialVertexAttributeMap> map =
        material ? Factory->createMaterialVertexAttributeMap(*this, materials[i], mesh, material, index, false)
                 : nullptr;
    mesh->setMaterial(index, material, map);
  }
  return mesh;
}

}  // namespace collada
}  // namespace strova
