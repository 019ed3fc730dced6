/*
 * Keeps the registries of one built scene tree and joins the parts that need the whole tree to
 * exist. During building, materials, images, nodes, skins and light URLs are recorded here;
 * onPostLoad() then binds skins, cameras and particle systems, and resolveURLs() hands the
 * recorded materials their lights. The node lists hold plain pointers, so a single animator bound
 * to each listed node reports its departure to forgetNode(). Morphing meshes and waiting skins are
 * plain pointers too, and the destructor tells those still listed that the root is gone.
 */
#include "collada/nodes/CRootSceneNode.h"

#include <strings.h>

#include <algorithm>
#include <cstring>

#include "collada/animation/IColladaSceneNodeAnimator.h"
#include "collada/nodes/CCameraSceneNode.h"
#include "collada/skin/CMorphingMesh.h"
#include "collada/skin/CSkinnedMesh.h"
#include "collada/database/ColladaNodeTypes.h"
#include "collada/database/IMesh.h"
#include "collada/nodes/IParticleSystemSceneNode.h"
#include "collada/file/SceneRecords.h"
#include "io/IAttributes.h"
#include "os/Printer.h"
#include "scene/ISceneNodeAnimator.h"
#include "scene/nodes/CLightSceneNode.h"
#include "video/material/CMaterialRenderer.h"

namespace strova {
namespace collada {

// Sits in the binded-animator list of every node the root lists: a node that goes away
// lets its binded animators go, and this one takes it off the root's lists.
class CRootSceneNode::CListWatch : public scene::ISceneNodeAnimator {
 public:
  explicit CListWatch(CRootSceneNode* root) : Root(root) {}
  void animateNode(scene::ISceneNode*, unsigned int) override {}
  scene::ISceneNodeAnimator* createClone() override { return nullptr; }
  void onUnbind(scene::ISceneNode* node) override {
    // The destructor clears Root before it unbinds the watch, so an unbind coming from there
    // leaves the lists alone.
    if (Root) Root->forgetNode(node);
  }
  CRootSceneNode* Root;  // null once the root is gone
};

// The base gets an empty record, so the root keeps its default name and transformation.
CRootSceneNode::CRootSceneNode(const CColladaDatabase& database)
    : CSceneNode(database, res::Record()), Watch(new CListWatch(this)) {
  setAutomaticCulling(scene::ECT_OFF);
}

CRootSceneNode::~CRootSceneNode() {
  // Children go first, while the watch still reports to the root: nodes that end here take
  // themselves off the lists, and the copy below holds only nodes that are still alive.
  removeAll();
  // Listed nodes held elsewhere outlive the root: they let the watch go now.
  std::vector<scene::ISceneNode*> listed(Lights.begin(), Lights.end());
  listed.insert(listed.end(), Cameras.begin(), Cameras.end());
  listed.insert(listed.end(), ParticleSystems.begin(), ParticleSystems.end());
  Watch->Root = nullptr;
  for (scene::ISceneNode* node : listed) node->removeBindedAnimator(Watch);
  Watch->drop();
  URLs.clear();
  IFLAnimations.clear();
  Lights.clear();
  Images.clear();
  Materials.clear();
  Cameras.clear();
  // A morphing mesh may outlive its root (held by a user): it must not report back to it.
  for (IMesh* mesh : MorphingMeshes)
    if (CMorphingMesh* morphing = dynamic_cast<CMorphingMesh*>(mesh)) morphing->forgetRoot();
  MorphingMeshes.clear();
  // Skins still waiting hold this root's address and must forget it before the list goes.
  for (CSkinnedMesh* mesh : WaitingSkins) mesh->forgetWaitingRoot();
  WaitingSkins.clear();
  ParticleSystems.clear();
}

// No lookup is made first: adding the same record twice registers two materials, and hasMaterial()
// then finds the earlier one.
boost::intrusive_ptr<video::CMaterial> CRootSceneNode::addMaterial(const res::Record& material,
                                                                   video::IVideoDriver* driver) {
  boost::intrusive_ptr<video::CMaterial> built = Database.constructMaterial(driver, material, this);
  if (built) Materials.push_back(std::make_pair(material, built));
  return built;
}

boost::intrusive_ptr<video::CMaterial> CRootSceneNode::addMaterial(const char* id, video::IVideoDriver* driver) {
  uint32_t kinds = 16;
  // kinds is tested again after the call, so a material is built only when find() leaves it at 16;
  // a record of another kind gives null.
  const res::Record material = Database.find(id, kinds);
  return material && kinds == 16 ? addMaterial(material, driver) : nullptr;
}

boost::intrusive_ptr<video::CMaterial> CRootSceneNode::hasMaterial(const char* id) const {
  if (!id) return nullptr;
  for (const auto& entry : Materials)
    if (std::strcmp(entry.first.string(rec::material::Id).text(), id) == 0) return entry.second;
  return nullptr;
}

boost::intrusive_ptr<video::CMaterial> CRootSceneNode::getMaterial(const res::Record& material,
                                                                   video::IVideoDriver* driver) {
  // The key is the id text, not the record's address, so two records with equal ids share the
  // material registered first.
  boost::intrusive_ptr<video::CMaterial> known = hasMaterial(material.string(rec::material::Id).text());
  if (!known && driver) known = addMaterial(material, driver);
  return known;
}

boost::intrusive_ptr<video::CMaterial> CRootSceneNode::getMaterial(const char* id, video::IVideoDriver* driver) {
  boost::intrusive_ptr<video::CMaterial> known = hasMaterial(id);
  if (!known && driver) known = addMaterial(id, driver);
  return known;
}

// Indices follow the order of registration and stay valid, because entries are only appended until
// the destructor clears them. An index past the end gives null.
boost::intrusive_ptr<video::CMaterial> CRootSceneNode::getMaterial(unsigned int i) const {
  return i < Materials.size() ? Materials[i].second : nullptr;
}

CImage* CRootSceneNode::getImage(const char* id) {
  if (!id) return nullptr;
  for (const boost::intrusive_ptr<CImage>& image : Images)
    if (std::strcmp(image->getId(), id) == 0) return image.get();
  CImage* image = Database.constructImage(id);
  if (!image) return nullptr;
  // The false makes the smart pointer take over the reference the new image came with instead of
  // adding one. The caller gets a plain pointer, kept alive by this list.
  Images.push_back(boost::intrusive_ptr<CImage>(image, false));
  return image;
}

// One watch can serve all nodes because onUnbind() is told which node is leaving.
void CRootSceneNode::watch(scene::ISceneNode* node) {
  if (node) node->addBindedAnimator(Watch);
}

void CRootSceneNode::addParticleSystem(IParticleSystemSceneNode* node) {
  ParticleSystems.push_back(node);
  watch(node);
}

void CRootSceneNode::addLight(scene::CLightSceneNode* node) {
  Lights.push_back(node);
  watch(node);
}

void CRootSceneNode::addCamera(scene::ISceneNode* node) {
  Cameras.push_back(node);
  watch(node);
}

// Each list is searched by address and every occurrence is taken out, so a node listed twice
// leaves nothing behind and an unlisted one changes nothing.
void CRootSceneNode::forgetNode(scene::ISceneNode* node) {
  Lights.erase(std::remove(Lights.begin(), Lights.end(), node), Lights.end());
  Cameras.erase(std::remove(Cameras.begin(), Cameras.end(), node), Cameras.end());
  ParticleSystems.erase(std::remove(ParticleSystems.begin(), ParticleSystems.end(), node), ParticleSystems.end());
}

// A null name matches nothing; among systems with equal names the first listed wins.
IParticleSystemSceneNode* CRootSceneNode::getParticleSystem(const char* name) const {
  for (IParticleSystemSceneNode* node : ParticleSystems)
    if (name && strcasecmp(node->getUID(), name) == 0) return node;
  return nullptr;
}

scene::CLightSceneNode* CRootSceneNode::getLight(const char* name) const {
  for (scene::CLightSceneNode* node : Lights)
    if (name && std::strcmp(node->getUID(), name) == 0) return node;
  return nullptr;
}

IMesh* CRootSceneNode::getMorphingMesh(const char* name) const {
  for (IMesh* mesh : MorphingMeshes)
    if (name && std::strcmp(mesh->getName(), name) == 0) return mesh;
  return nullptr;
}

// Must run while the mesh still holds its targets, since the animators are searched by the
// addresses of those targets. A mesh that is not listed changes nothing.
void CRootSceneNode::removeMorphingMesh(IMesh* mesh) {
  auto it = std::find(MorphingMeshes.begin(), MorphingMeshes.end(), mesh);
  if (it == MorphingMeshes.end()) return;
  MorphingMeshes.erase(it);
  // Tracks of the animators bound here may write into the mesh's weights, which go with it.
  CMorphingMesh* morphing = dynamic_cast<CMorphingMesh*>(mesh);
  if (!morphing || morphing->getTargets().empty()) return;
  // The targets lie in one contiguous array, so first and end bound the memory the tracks may
  // point into: with 3 targets, end is first + 3, one past the last. Element 0 must exist for
  // this, hence the return on an empty list.
  const CMorphingMesh::STarget* first = &morphing->getTargets()[0];
  const CMorphingMesh::STarget* end = first + morphing->getTargets().size();
  // The unqualified name in the cast is not scene::ISceneNodeAnimator but this namespace's own
  // type, so animators of other kinds are skipped.
  for (scene::ISceneNodeAnimator* animator : Animators)
    if (ISceneNodeAnimator* clips = dynamic_cast<ISceneNodeAnimator*>(animator)) clips->unbindTargetsWithin(first, end);
}

void CRootSceneNode::attachSkin(CSkinnedMesh* mesh) {
  if (!mesh) return;
  if (PostLoaded) {
    mesh->attach(this);
    return;
  }
  // Before post-load the bones may not be built yet, so the skin is queued. Its pointer back to
  // the root lets it leave the queue through removeWaitingSkin() if it ends early.
  WaitingSkins.push_back(mesh);
  mesh->setWaitingRoot(this);
}

void CRootSceneNode::attachSkin() {
  for (CSkinnedMesh* mesh : WaitingSkins) {
    // The skin stops waiting before it binds, so it has no reason to come back to a queue that is
    // about to be cleared.
    mesh->forgetWaitingRoot();
    mesh->attach(this);
  }
  WaitingSkins.clear();
}

void CRootSceneNode::removeWaitingSkin(CSkinnedMesh* mesh) {
  for (auto it = WaitingSkins.begin(); it != WaitingSkins.end(); ++it) {
    if (*it == mesh) {
      // The erase invalidates the iterator, so the loop must end here; only the first entry of the
      // mesh is taken out.
      WaitingSkins.erase(it);
      return;
    }
  }
}

void CRootSceneNode::attachCameras() {
  for (scene::ISceneNode* node : Cameras) {
    CCameraSceneNode* camera = dynamic_cast<CCameraSceneNode*>(node);
    if (!camera) continue;
    const char* url = camera->getCameraRecord().string(rec::camera::Target).text();
    if (!*url) continue;
    // A target that is not there leaves the camera without one.
    camera->setTargetNode(getSceneNodeFromUID(url + 1));
  }
}

void CRootSceneNode::attachParticleSystems() {
  // A copy: binding may not change the list, but a node's attach must not see it move.
  const core::vector<IParticleSystemSceneNode*> systems = ParticleSystems;
  for (IParticleSystemSceneNode* node : systems) node->attach(this);
}

// Only pointers are stored: the URL text is not copied and no reference is taken on the material,
// so both must last until resolveURLs() has run.
bool CRootSceneNode::addURLToResolve(video::CMaterial* material, uint16_t id, uint32_t index, const char* url) {
  URLs.push_back(SURLToResolve{false, url, material, id, index});
  return false;
}

bool CRootSceneNode::addURLToResolve(video::CMaterialRenderer* renderer, uint16_t id, uint32_t index,
                                     const char* url) {
  // The leading flag records which type Target had, the only way resolveURLs() can cast the void
  // pointer back correctly.
  URLs.push_back(SURLToResolve{true, url, renderer, id, index});
  return true;
}

void CRootSceneNode::resolveURLs() {
  for (const SURLToResolve& entry : URLs) {
    const char* url = entry.Url ? entry.Url : "";
    // A local URL is tried among this root's lights first: "#Sun" looks for "Sun". If that fails,
    // or the URL has no '#', the database is asked with the whole text. A null URL counts as empty
    // and goes the same way.
    scene::ISceneNode* found = url[0] == '#' ? getLight(url + 1) : nullptr;
    if (!found) {
      if (entry.IsRenderer)
        found = Database.getExternalLightSceneNode(
            boost::intrusive_ptr<video::CMaterialRenderer>(static_cast<video::CMaterialRenderer*>(entry.Target)),
            entry.Id, entry.Index, url);
      else
        found = Database.getExternalLightSceneNode(
            boost::intrusive_ptr<video::CMaterial>(static_cast<video::CMaterial*>(entry.Target)), entry.Id,
            entry.Index, url);
    }
    scene::CLightSceneNode* light = dynamic_cast<scene::CLightSceneNode*>(found);
    if (!light) {
      os::Printer::logf(ELOG_ERROR, "%s", "failed to resolve light parameter");
      continue;
    }
    if (entry.IsRenderer)
      static_cast<video::CMaterialRenderer*>(entry.Target)->setParameter(entry.Id, entry.Index, light->getLight());
    else
      static_cast<video::CMaterial*>(entry.Target)->setParameter(entry.Id, entry.Index, light->getLight());
  }
  // Entries that failed are dropped with the rest, so a second call does not try them again.
  URLs.clear();
}

void CRootSceneNode::addIFLAnimation(const SAnimation* animation,
                                     const boost::intrusive_ptr<video::CMaterial>& material, uint16_t id) {
  // The map entry is created on first use, and one animation may drive several materials or
  // several parameters of one material.
  IFLAnimations[animation].push_back(IFLTarget(material, id));
}

void CRootSceneNode::setIFLAnimationValue(const SAnimation* animation,
                                          const boost::intrusive_ptr<video::ITexture>& texture) {
  // An animation that was never registered gets an empty list here, and the loop does nothing.
  for (const IFLTarget& target : IFLAnimations[animation])
    if (target.first) target.first->setParameter(target.second, 0u, texture);
}

// Order matters: the transformations are brought up to date before the box, which is merged from
// child boxes moved by their relative transformations. PostLoaded turns true only at the end; from
// then on attachSkin(mesh) binds at once instead of queueing.
void CRootSceneNode::onPostLoad() {
  attachSkin();
  attachCameras();
  attachParticleSystems();
  updateAbsolutePosition(true);
  computeBoundingBox();
  PostLoaded = true;
  Flags |= scene::ESNF_BOUNDING_BOX_DIRTY;
}

void CRootSceneNode::onAnimate(unsigned int timeMs) { CSceneNode::onAnimate(timeMs); }

// The root has no node record, so it is identified by the name of its scene file; without a file
// the result is null.
const char* CRootSceneNode::getUID() const {
  return Database.getResFile() ? Database.getResFile()->getName().c_str() : nullptr;
}

uint32_t CRootSceneNode::getType() const { return ESNT_COLLADA_ROOT; }

void CRootSceneNode::serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options) const {
  CSceneNode::serializeAttributes(out, options);
  out->addString("Source", getUID(), false);
}

void CRootSceneNode::deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options) {
  CSceneNode::deserializeAttributes(in, options);
}

bool CRootSceneNode::markNodeBuilt(const res::Record& node) {
  // insert() reports true only for a pair not seen before, so the first call for a record returns
  // true and later ones false. The file is part of the key because records of two files can have
  // equal addresses.
  return BuiltNodes.insert(std::make_pair(static_cast<const res::File*>(node.file()), node.address())).second;
}

}  // namespace collada
}  // namespace strova
