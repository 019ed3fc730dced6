// Binary scene files from outside bytes: loaded through the resource file manager both
// read into an image and relocated in place, post-processed, and walked record by record
// through the database handle and the events manager; then the scene of each is built
// with its animator for the null driver, drawn and animated for a few frames, its controllers' meshes (morphs blended, skins
// skinned on the CPU) are built alone, and its force nodes are built and applied to a few
// particles of both records. Nodes of the playing scene are removed, and it plays and draws on.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "DeviceServiceHooks.h"
#include "BdaeFuzzInput.h"
#include "IDevice.h"
#include "collada/database/CColladaDatabase.h"
#include "collada/animation/CColladaSceneNodeAnimator.h"
#include "collada/nodes/CDeflectorForceSceneNode.h"
#include "collada/nodes/CGravityForceSceneNode.h"
#include "collada/nodes/CWindForceSceneNode.h"
#include "collada/animation/CEventsManager.h"
#include "collada/skin/CMorphingMesh.h"
#include "collada/file/CResFileManager.h"
#include "collada/nodes/CRootSceneNode.h"
#include "collada/skin/CModularSkinnedMeshSceneNode.h"
#include "collada/database/ColladaNodeTypes.h"
#include "collada/skin/CSkinnedMesh.h"
#include "scene/CSceneManager.h"
#include "scene/ITimelineController.h"
#include "collada/file/SceneRecords.h"
#include "createDevice.h"
#include "io/CMemoryReadFile.h"
#include "ps/SNPSParticle.h"
#include "ps/SParticle.h"

using namespace strova;
using namespace strova::collada;

namespace {

void ignore(const STriggeredEvent&, void*) {}

template <typename P>
void applyForce(scene::ISceneNode* node) {
  P particles[4];
  for (int i = 0; i < 4; ++i) {
    particles[i].Position = core::vector3df(float(i) - 1.5f, 0.25f * float(i), -1.0f);
    particles[i].Velocity = core::vector3df(0.5f, -1.0f, 20.0f + float(i));
  }
  ps::PSRandom random(123456789);
  const float dt = 0.1f;
  if (auto* gravity = dynamic_cast<particle_system::CGravityForceSceneNode*>(node))
    ps::PGravity(&gravity->getForceBlock()).apply(particles, particles + 4, dt, random);
  if (auto* wind = dynamic_cast<particle_system::CWindForceSceneNode*>(node))
    ps::PWind(&wind->getForceBlock()).apply(particles, particles + 4, dt, random);
  if (auto* deflector = dynamic_cast<particle_system::CDeflectorForceSceneNode*>(node)) {
    ps::PDeflector law(&deflector->getForceBlock());
    law.apply(particles, particles + 4, dt, random);
    law.apply(particles, particles + 4, dt, random);
  }
}

// A few frames of the scene's animator: forward past the clip's end, backwards, each clip
// once, stepped, and one track's value read alone.
void animate(CRootSceneNode* root, scene::CSceneManager* smgr) {
  if (root->getAnimators().empty()) return;
  CSceneNodeAnimator* animator = dynamic_cast<CSceneNodeAnimator*>(root->getAnimators().front());
  if (!animator) return;
  animator->setEventsCallback(&ignore, nullptr);
  scene::ITimelineController* timeline = animator->getTimelineCtrl();
  const unsigned int times[] = {0, 16, 700, 2600, 2616, 40000};
  for (unsigned int t : times) root->onAnimate(t);
  smgr->drawAll(static_cast<scene::ISceneNode*>(nullptr));
  if (timeline) {
    timeline->setScale(-1.5f);
    for (unsigned int t : times) root->onAnimate(50000 + t);
    timeline->setLoop(false);
    timeline->setScale(1.0f);
    for (int c = 0; c < timeline->getClipCount() && c < 4; ++c) {
      animator->setAnimationClip(timeline->getClipName(c));
      root->onAnimate(90000);
      root->onAnimate(90000 + static_cast<unsigned int>(timeline->getCurrentClipLength() & 0xffff) + 33);
    }
  }
  animator->setInterpolationMode(ISceneNodeAnimator::EIM_STEP);
  root->onAnimate(123456);
  smgr->drawAll(static_cast<scene::ISceneNode*>(nullptr));
  if (animator->getTargetCount() > 0) {
    unsigned char value[64] = {};
    if (animator->getTargetSize(0) <= static_cast<int>(sizeof(value))) animator->getAnimationValue(0, 500, value);
  }
}

// The built scene's nodes in pre-order, at most limit of them.
void collect(scene::ISceneNode* node, std::vector<scene::ISceneNode*>& out, size_t limit) {
  for (scene::ISceneNode* child : node->getChildren()) {
    if (out.size() >= limit) return;
    out.push_back(child);
    collect(child, out, limit);
  }
}

// Nodes of the playing scene removed (the input picks which: lights, cameras, bones, the
// nodes of skinned and morphing meshes among them), then the scene plays and draws on.
void removeSomeNodes(CRootSceneNode* root, scene::CSceneManager* smgr, uint32_t seed) {
  std::vector<scene::ISceneNode*> nodes, chosen;
  collect(root, nodes, 256);
  for (scene::ISceneNode* node : nodes) {
    seed = seed * 1103515245u + 12345u;
    if ((seed >> 16) % 3 == 0) chosen.push_back(node);
  }
  // Held while they go, so that a node whose parent went first is still there to remove.
  for (scene::ISceneNode* node : chosen) node->grab();
  for (scene::ISceneNode* node : chosen) node->remove();
  for (scene::ISceneNode* node : chosen) node->drop();
  animate(root, smgr);
  smgr->drawAll(static_cast<scene::ISceneNode*>(nullptr));
}

// Every node reached within a budget of visits (a file's children may lead back).
void walkNodes(const CColladaDatabase& db, const res::Record& node, int& budget) {
  if (!node || --budget < 0) return;
  if (budget % 16 == 0) db.getNode(node.string(rec::node::Id).c_str());
  const res::vector children = node.list(rec::node::Children, rec::NodeSize);
  for (int32_t i = 0; i < children.size() && budget > 0; ++i) walkNodes(db, children[i], budget);
  const res::vector instances = node.list(rec::node::Instances, rec::InstanceSize);
  for (int32_t i = 0; i < instances.size() && i < 64; ++i) instances[i].ref(4).string(4);
}

void walk(CColladaDatabase& db, uint32_t seed) {
  if (!db.getResFile()) return;
  db.getVersion();
  const uint32_t lists[][2] = {{rec::root::Animations, rec::AnimationSize}, {rec::root::Images, rec::ImageSize},
                               {rec::root::Effects, rec::EffectSize},       {rec::root::Materials, rec::MaterialSize},
                               {rec::root::Geometries, rec::GeometrySize},  {rec::root::Controllers, rec::ControllerSize},
                               {rec::root::Lights, rec::LightSize},         {rec::root::Emitters, rec::EmitterSize}};
  for (const auto& l : lists) {
    const res::vector v = db.getRoot().list(l[0], l[1]);
    for (int32_t i = 0; i < v.size() && i < 256; ++i) {
      const char* id = v[i].string(0).c_str();
      uint32_t kinds = 0xffffffffu;
      db.find(id, kinds);
    }
  }
  for (int i = 0; i < 64; ++i) {
    const res::Record animation = db.getAnimation(i);
    if (!animation) break;
    void* out = nullptr;
    db.getDefaultValueOfAnimation(animation, &out);
    db.getBlendableAnimationOf(animation);
  }
  for (int i = 0; i < 8; ++i) {
    const res::Record material = db.getMaterial(i);
    if (!material) break;
    db.getMaterialEffect(material).string(0);
    db.linkInstanceMaterial(material);
  }
  for (int s = 0; s < 4; ++s) {
    const res::Record scene = db.getVisualScene(s);
    if (!scene) break;
    const res::vector nodes = scene.list(rec::visualscene::Nodes, rec::NodeSize);
    int budget = 512;
    for (int32_t i = 0; i < nodes.size() && budget > 0; ++i) walkNodes(db, nodes[i], budget);
  }
  db.getAnimationSegment(500);
  const res::Record events = db.getRoot().ref(rec::root::Events);
  if (events) {
    CEventsManager* manager = new CEventsManager(events);
    manager->setCallback(&ignore, nullptr);
    manager->onUpdate(0, 100000);
    manager->onUpdate(1900, 100, 0, 2000);
    manager->onUpdate(100, 1900, 0, 2000);
    manager->getEventTimeFromEventName("a");
    manager->drop();
  }
  // The scene with its animator, registered and drawn once, animated for a few frames
  // (across the clip's end, backwards, on every clip), then a node alone under its own root.
  video::IVideoDriver* driver = bdaefuzz::NullDevice()->getVideoDriver();
  scene::CSceneManager* smgr = bdaefuzz::NullDevice()->getSceneManager();
  if (CRootSceneNode* root = static_cast<CRootSceneNode*>(db.constructScene(driver, true))) {
    if (smgr) {
      smgr->getRootSceneNode()->addChild(root);
      smgr->drawAll(static_cast<scene::ISceneNode*>(nullptr));
      animate(root, smgr);
      // A modular skin's categories emptied, chosen again and drawn.
      if (scene::ISceneNode* node = root->getSceneNodeFromType(ESNT_COLLADA_MODULAR_SKIN_MESH)) {
        CModularSkinnedMeshSceneNode* modular = static_cast<CModularSkinnedMeshSceneNode*>(node);
        for (int c = 0; c < modular->getCategoryCount() && c < 8; ++c) {
          modular->setCategoryModule(c, -1);
          modular->setCategoryModule(modular->getCategoryName(c), modular->getModuleName(c, 0));
        }
        smgr->drawAll(static_cast<scene::ISceneNode*>(nullptr));
      }
      removeSomeNodes(root, smgr, seed);
      root->remove();
    }
    root->drop();
  }
  // Controller meshes alone, with persistent process buffers, blended.
  for (int c = 0; c < 4; ++c) {
    const res::Record controller = db.getController(c);
    if (!controller) break;
    const boost::intrusive_ptr<IMesh> mesh = db.constructController(driver, controller, nullptr);
    if (mesh && mesh->getType() == EMT_SKINNED) {
      // Unattached: every joint is the identity. Kept process buffers, then transient ones.
      CSkinnedMesh* skinned = static_cast<CSkinnedMesh*>(mesh.get());
      for (int kept = 0; kept < 2; ++kept) {
        skinned->init(driver, kept == 0);
        skinned->onAnimate(16);
        for (uint32_t i = 0; i < mesh->getMeshBufferCount() && i < 8; ++i) {
          skinned->onPrepareBufferForRendering(EPBS_REGISTRATION, driver, i);
          if (skinned->onPrepareBufferForRendering(EPBS_RENDERING, driver, i) & EPBR_PROCESS_BUFFER)
            skinned->releaseProcessBuffer(driver, i);
          skinned->skin(i);
        }
        skinned->setIsSkinningEnabled(false);
        skinned->getBoundingBox();
        skinned->setIsSkinningEnabled(true);
        skinned->getBoundingBox();
      }
      continue;
    }
    if (!mesh || mesh->getType() != EMT_MORPHING) continue;
    CMorphingMesh* morphing = static_cast<CMorphingMesh*>(mesh.get());
    morphing->init(driver, false);
    for (uint32_t i = 0; i < mesh->getMeshBufferCount() && i < 8; ++i) {
      morphing->morph(i);
      morphing->onPrepareBufferForRendering(EPBS_RENDERING, driver, i);
      morphing->releaseProcessBuffer(driver, i);
    }
  }
  // Force nodes alone: their laws over both particle records.
  for (int f = 0; f < 8; ++f) {
    if (!db.getForce(f)) break;
    scene::ISceneNode* force = db.constructForce(f, nullptr);
    if (!force) continue;
    force->updateAbsolutePosition(false);
    applyForce<ps::SParticle>(force);
    applyForce<ps::SNPSParticle>(force);
    force->drop();
  }
  const res::Record first = db.getVisualScene(0).list(rec::visualscene::Nodes, rec::NodeSize)[0];
  if (CRootSceneNode* alone = db.constructNode(driver, first)) alone->drop();
  db.getResFile()->releaseRemovableBuffer(3);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (!bdaefuzz::NullDevice() || !CResFileManager::Inst) return 0;
  // Relocation in place writes into the buffer.
  std::vector<unsigned char> bytes(data, data + size);
  // Which nodes the removal step takes: a hash of the input, so a result can be had again.
  uint32_t seed = 2166136261u;
  for (size_t i = 0; i < size; ++i) seed = (seed ^ data[i]) * 16777619u;
  for (int inPlace = 0; inPlace < 2; ++inPlace)
    bdaefuzz::WithDatabase(bytes, inPlace == 1, [seed](CColladaDatabase& db) { walk(db, seed); });
  return 0;
}
