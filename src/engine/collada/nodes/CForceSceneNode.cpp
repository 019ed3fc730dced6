/*
 * Hands a node's forces to particle systems and takes them back when the node dies. Each hand-over
 * is kept as node, system and key in one static list per particle type: bind adds entries, the
 * destructor removes the node's forces through a key probe, and forgetSystem drops a system's
 * entries without calling it. A system has to be forgotten before it is destroyed, since a dying
 * node calls through the stored pointer. The lists have no lock.
 */
#include "collada/nodes/CForceSceneNode.h"

#include <algorithm>
#include <vector>

#include "collada/nodes/CParticleSystemSceneNode.h"
#include "collada/nodes/CStrovaNewParticleSystemSceneNode.h"
#include "ps/PForce.h"

namespace strova {
namespace collada {
namespace particle_system {

namespace {

// A force of one node in one system: the node, the system and the forces' key.
template <typename P>
struct SBinding {
  // Both pointers are borrowed: an entry keeps neither the node nor the system alive.
  const CForceSceneNode* Node;
  ps::IParticleContext<P>* System;
  const void* Key;
};

// The bindings of the scene thread (particle systems and force nodes live there).
template <typename P>
std::vector<SBinding<P>>& bindings() {
  static std::vector<SBinding<P>> list;
  return list;
}

// Stands for a force of the given key when asking a forces model to remove it.
template <typename P>
class CKeyProbe : public ps::PForce<P> {
 public:
  explicit CKeyProbe(const void* key) : ps::PForce<P>(key, 0) {}
  void apply(P*, P*, ps::IParticleContext<P>*) override {}
};

template <typename P>
void unbindAll(const CForceSceneNode* node) {
  std::vector<SBinding<P>>& list = bindings<P>();
  // The index moves on only past an entry that is kept, because an erase puts the next entry at
  // the same index. With nodes A, B, A and A dying, i stays 0 after the first erase, steps to 1
  // past B, and the last A is erased at 1.
  for (size_t i = 0; i < list.size();) {
    if (list[i].Node != node) {
      ++i;
      continue;
    }
    CKeyProbe<P> probe(list[i].Key);
    list[i].System->removePForce(&probe);
    list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
  }
}

template <typename P>
void forget(const ps::IParticleContext<P>* system) {
  std::vector<SBinding<P>>& list = bindings<P>();
  list.erase(std::remove_if(list.begin(), list.end(), [system](const SBinding<P>& b) { return b.System == system; }),
             list.end());
}

template <typename P>
uint32_t countOf(const CForceSceneNode* node) {
  const std::vector<SBinding<P>>& list = bindings<P>();
  return static_cast<uint32_t>(
      std::count_if(list.begin(), list.end(), [node](const SBinding<P>& b) { return b.Node == node; }));
}

}  // namespace

CForceSceneNode::CForceSceneNode(const CColladaDatabase& database, const res::Record& force)
    : scene::ISceneNode(-1, core::vector3df(0, 0, 0), core::quaternion(), core::vector3df(1, 1, 1)),
      collada::IObject(database),
      Force(force) {}

CForceSceneNode::~CForceSceneNode() {
  // The derived part of the node is already destroyed here, so the virtual getForceKey would
  // answer null; the key stored with each binding is used instead.
  unbindAll<ps::SParticle>(this);
  unbindAll<ps::SNPSParticle>(this);
}

void CForceSceneNode::render(void*) {}

const core::aabbox3df& CForceSceneNode::getBoundingBox() const {
  static const core::aabbox3df box(-1, -1, -1, 1, 1, 1);
  return box;
}

template <typename P>
void CForceSceneNode::bindTo(ps::IParticleContext<P>& system) {
  addForceTo(system);
  // A null key leaves no binding, so whatever addForceTo gave out then would not be taken back by
  // the destructor.
  if (getForceKey()) bindings<P>().push_back(SBinding<P>{this, &system, getForceKey()});
}

void CForceSceneNode::bind(CParticleSystemSceneNode* node) {
  // A particle node whose system does not exist yet is passed over without a retry, so its system
  // must be made before binding.
  if (node && node->getParticleSystem()) bindTo<ps::SParticle>(*node->getParticleSystem());
}

void CForceSceneNode::bind(CStrovaNewParticleSystemSceneNode* node) {
  if (node && node->getParticleSystem()) bindTo<ps::SNPSParticle>(*node->getParticleSystem());
}

void CForceSceneNode::forgetSystem(const ps::IParticleContext<ps::SParticle>* system) { forget(system); }

void CForceSceneNode::forgetSystem(const ps::IParticleContext<ps::SNPSParticle>* system) { forget(system); }

uint32_t CForceSceneNode::getBindingCount() const {
  return countOf<ps::SParticle>(this) + countOf<ps::SNPSParticle>(this);
}

void CForceSceneNode::addForceTo(ps::IParticleContext<ps::SParticle>&) {}

void CForceSceneNode::addForceTo(ps::IParticleContext<ps::SNPSParticle>&) {}

// Words are 4 bytes wide: parameter(2) reads at byte 8 of the referenced block.
float CForceSceneNode::parameter(uint32_t i) const { return Force.ref(RecordParameters).f32(4 * i); }

int32_t CForceSceneNode::integerParameter(uint32_t i) const { return Force.ref(RecordParameters).s32(4 * i); }

}  // namespace particle_system
}  // namespace collada
}  // namespace strova
