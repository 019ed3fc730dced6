// Scene construction: the visual scenes of a file become a tree of nodes under an asset
// root node, which then binds what needs the whole tree (skins, camera targets, particle
// systems, light parameters).
#include "collada/database/CColladaDatabase.h"
#include "collada/animation/CColladaSceneNodeAnimator.h"
#include "collada/file/CResFileManager.h"
#include "collada/nodes/CRootSceneNode.h"
#include "collada/nodes/IParticleSystemSceneNode.h"
#include "collada/database/IMesh.h"
#include "collada/file/SAutoUnloadSuspension.h"
#include "collada/file/SceneRecords.h"
#include "os/Printer.h"
#include "scene/ISceneNode.h"

namespace strova {
namespace collada {

namespace {

// Kind number in the first word of an instance entry. The values are read from the file, so they
// must not be renumbered. constructScene looks for EIK_VISUAL_SCENE only; inside a node that kind,
// like the unlisted 5, 7 and 8, falls to the default case and builds nothing.
enum E_INSTANCE_KIND {
  EIK_CAMERA = 1,
  EIK_CONTROLLER = 2,
  EIK_GEOMETRY = 3,
  EIK_LIGHT = 4,
  EIK_VISUAL_SCENE = 6,
  EIK_EMITTER = 9,
  EIK_SNPS_EMITTER = 10,
  EIK_CORONAS = 11,
  EIK_FORCE = 12,
  EIK_MODULAR_SKIN = 13
};

// Byte offsets in the record that an instance entry refers to. The entry itself has its kind at
// byte 0 and that reference at byte 4.
const uint32_t kInstanceUrl = 0x04, kInstanceLayer = 0x14;

core::vector3df vectorAt(const res::Record& r, uint32_t offset) {
  return core::vector3df(r.f32(offset), r.f32(offset + 4), r.f32(offset + 8));
}

// Hands a newly made child to its parent. The drop gives up the creation reference, so from then
// on the parent keeps the child alive, and callers finish their setup of the child before this
// call. A null child is accepted, so the result of a failed construction can be passed straight
// in.
void adopt(scene::ISceneNode* parent, scene::ISceneNode* child) {
  if (!child) return;
  parent->addChild(child);
  child->drop();
}

}  // namespace

// Builds every visual scene of the file under one root, and only then runs the root's two
// finishing steps, which need the complete tree. Each visual scene also sets the root's name, so
// with two of them the root holds the nodes of both and the name of the second. The caller owns
// the returned reference.
CRootSceneNode* CColladaDatabase::constructScene(video::IVideoDriver* driver) const {
  if (!File) return nullptr;
  CRootSceneNode* root = Factory->createScene(*this);
  if (!root) {
    os::Printer::log("scene construction: the factory made no root node", File->getName().c_str(), ELOG_ERROR);
    return nullptr;
  }
  const res::vector instances = getScene();
  for (int32_t i = 0; i < instances.size(); ++i) {
    if (instances[i].u32(0) != EIK_VISUAL_SCENE) continue;
    const res::Record instance = instances[i].ref(4);
    // The URL is a reference with a leading hash, which is removed to get the id for the lookup.
    // The result can be ignored because root is passed in; an id that leads to a null record adds
    // nothing.
    constructVisualScene(driver, withoutHash(instance.string(kInstanceUrl).text()), root);
  }
  root->onPostLoad();
  root->resolveURLs();
  return root;
}

// A file with nothing to animate still gives its scene: a null animator is not an error here.
scene::ISceneNode* CColladaDatabase::constructScene(video::IVideoDriver* driver, bool withAnimator) const {
  CRootSceneNode* root = constructScene(driver);
  if (!root || !withAnimator) return root;
  // Added to the root, the animator binds its tracks under it and plays each frame.
  if (scene::ISceneNodeAnimator* animator = constructAnimator()) {
    root->addAnimator(animator);
    animator->drop();
  }
  return root;
}

// Fills the given root, or makes one if root is null. The record is checked first, so a null scene
// never creates a root that nobody would own. The finishing steps are not run here, since more
// visual scenes may follow into the same root; constructScene runs them after the last one.
CRootSceneNode* CColladaDatabase::constructVisualScene(video::IVideoDriver* driver, const res::Record& scene,
                                                       CRootSceneNode* root) const {
  if (!scene) return nullptr;
  if (!root) {
    root = Factory->createScene(*this);
    if (!root) {
      os::Printer::logf(ELOG_ERROR, "%s", "scene construction: the factory made no root node");
      return nullptr;
    }
  }
  root->setName(scene.string(rec::visualscene::Name).text());
  const res::vector nodes = scene.list(rec::visualscene::Nodes, rec::NodeSize);
  for (int32_t i = 0; i < nodes.size(); ++i) adopt(root, constructNode(driver, nodes[i], root));
  return root;
}

CRootSceneNode* CColladaDatabase::constructVisualScene(video::IVideoDriver* driver, int index,
                                                       CRootSceneNode* root) const {
  return constructVisualScene(driver, getVisualScene(index), root);
}

CRootSceneNode* CColladaDatabase::constructVisualScene(video::IVideoDriver* driver, const char* id,
                                                       CRootSceneNode* root) const {
  return constructVisualScene(driver, getVisualScene(id), root);
}

// Builds one node with its instances, its transform and then its children, depth first. The caller
// owns the returned reference and normally passes it to adopt. Null means that this record and
// everything below it is skipped, while its siblings are still built.
scene::ISceneNode* CColladaDatabase::constructNode(video::IVideoDriver* driver, const res::Record& record,
                                                   CRootSceneNode* root) const {
  if (!record) return nullptr;
  // The record is marked before anything is built from it, so the mark also covers the recursion
  // below: a child list that leads back to an ancestor ends here instead of recursing forever.
  if (root && !root->markNodeBuilt(record)) {
    os::Printer::log("scene construction: node record reached twice, built once",
                     record.string(rec::node::Id).text(), ELOG_ERROR);
    return nullptr;
  }
  // The billboard reference only selects the factory method; instances, transform and children are
  // handled alike for both sorts of node.
  const bool billboard = !record.ref(rec::node::Billboard).isNull();
  scene::ISceneNode* node = billboard ? Factory->createBillboard(*this, record) : Factory->createNode(*this, record);
  if (!node) {
    os::Printer::log("scene construction: the factory made no node, record skipped",
                     record.string(rec::node::Id).text(), ELOG_ERROR);
    return nullptr;
  }
  const res::Record userProperty = record.ref(rec::node::UserProperties);
  const res::vector instances = record.list(rec::node::Instances, rec::InstanceSize);
  // An instance that yields nothing is passed over: each break leaves the switch, not the loop, so
  // the remaining instances are still built.
  for (int32_t i = 0; i < instances.size(); ++i) {
    const res::Record instance = instances[i].ref(4);
    const char* url = withoutHash(instance.string(kInstanceUrl).text());
    switch (instances[i].u32(0)) {
      case EIK_CAMERA:
        adopt(node, constructCamera(url, root));
        break;
      case EIK_GEOMETRY: {
        // A null instance gives a null mesh, and the break below then comes before the layer is
        // read from that instance.
        const boost::intrusive_ptr<IMesh> mesh = instance ? constructGeometry(driver, instance, root) : nullptr;
        if (!mesh) break;
        scene::ISceneNode* child = Factory->createMeshNode(*this, mesh, userProperty);
        if (child) child->setRenderingLayer(instance.s32(kInstanceLayer));
        adopt(node, child);
        break;
      }
      case EIK_LIGHT:
        adopt(node, constructLight(url, root));
        break;
      case EIK_CORONAS:
        if (instance) adopt(node, constructCoronas(instance, driver, root));
        break;
      case EIK_CONTROLLER: {
        const boost::intrusive_ptr<IMesh> mesh = constructControllerInstance(driver, instance, root, true);
        if (!mesh) break;
        const int type = mesh->getType();
        // Both skinned types need a skin node; any other mesh a controller yields is shown by an
        // ordinary mesh node. Unlike plain geometry, controller nodes are set to be culled by
        // their box against the frustum.
        scene::ISceneNode* child = type == EMT_SKINNED || type == EMT_MODULAR_SKINNED
                                       ? Factory->createSkinNode(*this, mesh, userProperty)
                                       : Factory->createMeshNode(*this, mesh, userProperty);
        if (child) {
          child->setRenderingLayer(instance.s32(kInstanceLayer));
          child->setAutomaticCulling(scene::ECT_FRUSTUM_BOX);
        }
        adopt(node, child);
        break;
      }
      case EIK_MODULAR_SKIN: {
        const boost::intrusive_ptr<IMesh> mesh = constructModularSkin(instance, root);
        if (!mesh) break;
        scene::ISceneNode* child = Factory->createModularSkinNode(*this, mesh, userProperty);
        if (child) {
          child->setRenderingLayer(instance.s32(kInstanceLayer));
          child->setAutomaticCulling(scene::ECT_FRUSTUM_BOX);
        }
        adopt(node, child);
        break;
      }
      case EIK_EMITTER:
      case EIK_SNPS_EMITTER: {
        // The two emitter kinds share all the steps and differ only in the last argument, which is
        // true for kind 10.
        scene::ISceneNode* child = constructEmitterInstance(instance, driver, root, instances[i].u32(0) == EIK_SNPS_EMITTER);
        if (child) {
          child->setRenderingLayer(instance.s32(kInstanceLayer));
          // The constructor returns a general scene node, so the cast finds out whether it has an
          // init to run. It runs after the layer is set and before the node joins the tree.
          if (IParticleSystemSceneNode* particles = dynamic_cast<IParticleSystemSceneNode*>(child)) particles->init();
        }
        adopt(node, child);
        break;
      }
      case EIK_FORCE:
        adopt(node, constructForceInstance(instance, root));
        break;
      // Unknown kinds are ignored, so a node that holds one still gets its other instances, its
      // transform and its children.
      default:
        break;
    }
  }
  node->setName(record.string(rec::node::Name).text());
  // The transform is stored as consecutive floats: three for position, four for rotation and three
  // for scale.
  node->setPosition(vectorAt(record, rec::node::Position));
  node->setRotation(core::quaternion(record.f32(rec::node::Rotation), record.f32(rec::node::Rotation + 4),
                                     record.f32(rec::node::Rotation + 8), record.f32(rec::node::Rotation + 12)));
  node->setScale(vectorAt(record, rec::node::Scale));
  node->setVisible(record.u32(rec::node::Visible) != 0);
  const res::vector children = record.list(rec::node::Children, rec::NodeSize);
  // The same root goes down the whole recursion, so all built marks are kept in one place and a
  // record shared by two branches is noticed.
  for (int32_t i = 0; i < children.size(); ++i) adopt(node, constructNode(driver, children[i], root));
  return node;
}

// Builds a single record and its subtree under a fresh root. If the node cannot be built the root
// is still returned, without children. onPostLoad runs once the subtree is complete.
CRootSceneNode* CColladaDatabase::constructNode(video::IVideoDriver* driver, const res::Record& record) const {
  if (!record) return nullptr;
  CRootSceneNode* root = Factory->createScene(*this);
  if (!root) {
    os::Printer::logf(ELOG_ERROR, "%s", "scene construction: the factory made no root node");
    return nullptr;
  }
  adopt(root, constructNode(driver, record, root));
  root->onPostLoad();
  return root;
}

CRootSceneNode* CColladaDatabase::constructNode(video::IVideoDriver* driver, const char* id) const {
  return constructNode(driver, getNode(id));
}

scene::ISceneNode* CColladaDatabase::constructScene(video::IVideoDriver* driver, const char* name,
                                                    CColladaFactory* factory) {
  return constructScene(driver, name, true, factory);
}

// Loads by name and builds through a database that lives only for this call. The file manager must
// exist, otherwise the result is null. A null factory selects DefaultFactory.
scene::ISceneNode* CColladaDatabase::constructScene(video::IVideoDriver* driver, const char* name, bool withAnimator,
                                                    CColladaFactory* factory) {
  CResFile* file = CResFileManager::Inst ? CResFileManager::Inst->load(name, false, nullptr) : nullptr;
  if (!file) return nullptr;
  // Declared before the database so that it is destroyed after it, and so covers the whole
  // construction.
  SAutoUnloadSuspension suspended;
  const CColladaDatabase database(file, factory ? factory : &DefaultFactory);
  return database.constructScene(driver, withAnimator);
}

// Same path as loading by name, but from an open file; a null file gives null without calling the
// manager.
scene::ISceneNode* CColladaDatabase::constructScene(video::IVideoDriver* driver, io::IReadFile* file,
                                                    bool withAnimator, bool inPlace, CColladaFactory* factory) {
  CResFile* loaded =
      CResFileManager::Inst && file ? CResFileManager::Inst->load(file, false, nullptr, inPlace) : nullptr;
  if (!loaded) return nullptr;
  SAutoUnloadSuspension suspended;
  const CColladaDatabase database(loaded, factory ? factory : &DefaultFactory);
  return database.constructScene(driver, withAnimator);
}

scene::ISceneNode* CColladaDatabase::constructScene(video::IVideoDriver* driver, io::IReadFile* file,
                                                    bool withAnimator, CColladaFactory* factory) {
  return constructScene(driver, file, withAnimator, false, factory);
}

// Loads the file and builds only the node with this id, under its own root. A missing manager, a
// null file, a failed load and an id that leads to a null record all give null.
CRootSceneNode* CColladaDatabase::constructNode(video::IVideoDriver* driver, io::IReadFile* file, const char* id,
                                                bool inPlace, CColladaFactory* factory) {
  CResFile* loaded =
      CResFileManager::Inst && file ? CResFileManager::Inst->load(file, false, nullptr, inPlace) : nullptr;
  if (!loaded) return nullptr;
  SAutoUnloadSuspension suspended;
  const CColladaDatabase database(loaded, factory);
  return database.constructNode(driver, id);
}

CRootSceneNode* CColladaDatabase::constructNode(video::IVideoDriver* driver, io::IReadFile* file, const char* id,
                                                CColladaFactory* factory) {
  return constructNode(driver, file, id, false, factory);
}

CRootSceneNode* CColladaDatabase::constructNode(video::IVideoDriver* driver, const char* name, const char* id,
                                                CColladaFactory* factory) {
  CResFile* loaded = CResFileManager::Inst ? CResFileManager::Inst->load(name, false, nullptr) : nullptr;
  if (!loaded) return nullptr;
  SAutoUnloadSuspension suspended;
  const CColladaDatabase database(loaded, factory);
  return database.constructNode(driver, id);
}

}  // namespace collada
}  // namespace strova
