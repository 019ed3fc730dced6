/*
 * Connects animation tracks to the objects they drive and cuts those connections when either side
 * goes away. Binding runs from onBind through forceBind, which asks findTarget for each track's
 * target and passes it to the concrete animator's setTarget. The link is kept on both sides: a
 * node lists the animator, while TargetOwners remembers nodes whose inner storage is the target.
 * Release therefore starts from the animator, in forceUnbindAll, or from a node, in onUnbind, and
 * each may call into the other. The animator must stay referenced while these walks run.
 */
#include "collada/animation/IColladaSceneNodeAnimator.h"

#include <cstring>
#include <functional>

#include "collada/animation/CEventsManager.h"
#include "collada/skin/CMorphingMesh.h"
#include "collada/nodes/CRootSceneNode.h"
#include "collada/database/ColladaNodeTypes.h"
#include "collada/animation/IColladaSceneNodeAnimatorDetail.h"
#include "collada/nodes/IParticleSystemSceneNode.h"
#include "scene/nodes/CLightSceneNode.h"
#include "scene/ISceneNode.h"
#include "scene/ITimelineController.h"
#include "video/material/CMaterialRenderer.h"

namespace strova {
namespace collada {

namespace {

// The order follows the values of E_INTERPOLATION_MODE, so a mode can be used as the index:
// EIM_LINEAR is 2 and gives "Linear".
const char* const InterpolationNames[] = {"Default", "Step", "Linear", nullptr};

// A null on either side is no match, so two tracks without a name are not taken for the same
// target.
bool sameName(const char* a, const char* b) { return a && b && std::strcmp(a, b) == 0; }

// Channels whose target is a scene node looked up by name; type 15 is left out because its target
// is the bound node itself.
bool isNodeChannel(int32_t t) { return (t >= 1 && t <= 5) || (t >= 9 && t <= 13) || t == 20; }
bool isMaterialParameterChannel(int32_t t) { return t >= 104 && t <= 109; }

// True when the particle system's own flag governs this scale; findTarget then leaves the track
// alone. EPSF_NONE falls to the default, so unflagged parameters are not held back.
bool scaleFollowsLife(const IParticleSystemSceneNode& ps, detail::E_PARTICLE_SCALE_FLAG flag) {
  switch (flag) {
    case detail::EPSF_SIZE: return ps.getSizeScaleOverLife();
    case detail::EPSF_SPEED: return ps.getSpeedScaleOverLife();
    case detail::EPSF_SPIN: return ps.getSpinScaleOverLife();
    case detail::EPSF_MOTION_RANDOM: return ps.getMotionRandomScaleOverLife();
    default: return false;
  }
}

}  // namespace

const char* const* ISceneNodeAnimator::getStringsInternal() { return InterpolationNames; }

ISceneNodeAnimator::ISceneNodeAnimator()
    : InterpolationMode(EIM_DEFAULT),
      BindedNode(nullptr),
      Length(0),
      EventsManager(nullptr),
      Callback(&FxEchoNotHandledEvents),
      CallbackUserData(nullptr) {}

ISceneNodeAnimator::~ISceneNodeAnimator() {
  if (EventsManager) EventsManager->drop();
}

void ISceneNodeAnimator::updateTime(unsigned int timeMs) {
  if (!TimelineCtrl) return;
  // Read before the controller moves, because the events manager needs both ends of the step:
  // going from 100 to 140 hands it 100 and 140.
  const int previous = TimelineCtrl->getTime();
  TimelineCtrl->update(static_cast<int>(timeMs));
  if (EventsManager)
    EventsManager->onUpdate(previous, TimelineCtrl->getTime(), TimelineCtrl->RangeStart, TimelineCtrl->RangeEnd);
}

// The root is remembered even when there are no tracks yet. A second call with the same node
// returns at once, so tracks that arrive later need forceBind.
void ISceneNodeAnimator::onBind(scene::ISceneNode* node) {
  if (node == BindedNode) return;
  BindedNode = node;
  if (getTargetCount() > 0) forceBind();
}

void ISceneNodeAnimator::onUnbind(scene::ISceneNode* node) {
  if (!node) return;
  // The root that lets the animator go may be on its way out (it is still whole here):
  // nothing found under it stays a target or keeps the animator, and a later bind starts
  // afresh.
  if (node == BindedNode) {
    forceUnbindAll();
    return;
  }
  forceUnbind(node->getUID());
  // A track finds its node without regard to case, so the exact name above may miss it:
  // whatever still points at the node lets it go.
  const int count = getTargetCount();
  for (int i = 0; i < count; ++i)
    if (getTarget(i) == node) setTarget(i, nullptr, nullptr);
  // Here the target is storage inside the node, so the pointer comparison above cannot find it.
  // The slot is emptied directly, without removeBindedAnimator, since the node is already letting
  // go.
  for (size_t i = 0; i < TargetOwners.size(); ++i)
    if (TargetOwners[i] == node) {
      TargetOwners[i] = nullptr;
      setTarget(static_cast<int>(i), nullptr, nullptr);
    }
}

// Slots are indexed by track and grow on demand: index 4 on an empty list makes five entries, the
// first four null. A null owner only empties the slot.
void ISceneNodeAnimator::setTargetOwner(int index, scene::ISceneNode* owner) {
  if (index < 0) return;
  if (TargetOwners.size() <= static_cast<size_t>(index)) TargetOwners.resize(static_cast<size_t>(index) + 1, nullptr);
  TargetOwners[static_cast<size_t>(index)] = owner;
  if (owner) owner->addBindedAnimator(this);
}

void ISceneNodeAnimator::forgetTargetOwners() {
  // Each owner that forgets the animator calls onUnbind, which walks the list: take it first.
  std::vector<scene::ISceneNode*> owners;
  owners.swap(TargetOwners);
  for (scene::ISceneNode* owner : owners)
    if (owner) owner->removeBindedAnimator(this);
}

// The range is half open, so a target equal to end stays bound. std::less is used because it
// orders pointers into unrelated objects, which the plain operators do not promise.
void ISceneNodeAnimator::unbindTargetsWithin(const void* begin, const void* end) {
  const char* from = static_cast<const char*>(begin);
  const char* to = static_cast<const char*>(end);
  const int count = getTargetCount();
  for (int i = 0; i < count; ++i) {
    const char* target = static_cast<const char*>(getTarget(i));
    if (target && std::less_equal<const char*>()(from, target) && std::less<const char*>()(target, to))
      setTarget(i, nullptr, nullptr);
  }
}

// True with a null target means nothing was found, and the caller then clears what the track had.
// BindedNode must be set. A returned info is newly allocated and belongs to the caller.
bool ISceneNodeAnimator::findTarget(int index, void*& target, animation_track::CMaterialApplicatorInfo*& info) {
  target = nullptr;
  info = nullptr;
  const SChannel* channel = getAnimationTrack(index);
  if (!channel) return true;
  const char* name = getBindURI(index);
  const int32_t type = channel->Type;
  if (isNodeChannel(type)) {
    if (scene::ISceneNode* node = name ? BindedNode->getSceneNodeFromUID(name) : nullptr) {
      // Listing the animator with the node is what lets the node call onUnbind later, so the
      // target does not outlive it.
      node->addBindedAnimator(this);
      target = node;
    }
    return true;
  }
  if (type == 15) {
    target = BindedNode;
    return true;
  }
  // The other targets are registered with the instance's root.
  if (BindedNode->getType() != ESNT_COLLADA_ROOT) return true;
  // The type test above is what makes this downcast valid.
  CRootSceneNode* root = static_cast<CRootSceneNode*>(BindedNode);
  if (type == SChannel::MORPH_WEIGHT) {
    IMesh* mesh = root->getMorphingMesh(name);
    if (!mesh || mesh->getType() != EMT_MORPHING) return true;
    // The target will be an address inside this vector, so when the weights' storage goes,
    // unbindTargetsWithin has to clear it. Only the low byte of SubTarget counts: 0x102 gives 2,
    // hence entry 3.
    core::vector<CMorphingMesh::STarget>& targets = static_cast<CMorphingMesh*>(mesh)->getTargets();
    // Entry 0 is the base mesh; a sub-target past the last weight gets nothing.
    const size_t entry = (channel->SubTarget & 0xffu) + 1u;
    if (entry < targets.size()) target = &targets[entry].Weight;
    return true;
  }
  if (type == SChannel::LIGHT_COLOR) {
    if (scene::CLightSceneNode* light = root->getLight(name)) {
      // The target is the light held by the node, not the node, so the node is recorded as owner
      // for onUnbind to find the track.
      target = light->getLight().get();
      setTargetOwner(index, light);
    }
    return true;
  }
  if (type == 26) {
    target = root->getMaterial(name, nullptr).get();
    return true;
  }
  if (isMaterialParameterChannel(type)) {
    boost::intrusive_ptr<video::CMaterial> material = root->getMaterial(name, nullptr);
    if (!material) return true;
    const char* parameter = channel->SubTargetName;
    // Without a parameter name or a renderer the material is still bound, with 0xffff as the id.
    const uint16_t id = parameter && material->Renderer ? material->Renderer->getParameterID(parameter) : 0xffff;
    target = material.get();
    info = new animation_track::CMaterialApplicatorInfo(parameter, id);
    return true;
  }
  const detail::SParticleParameter parameter = detail::getParticleParameter(type);
  if (parameter.Name) {
    IParticleSystemSceneNode* ps = root->getParticleSystem(name);
    if (!ps) return true;
    // False makes forceBind skip setTarget altogether, so the track keeps the target it had
    // instead of being cleared.
    if (scaleFollowsLife(*ps, parameter.Flag)) return false;
    // Only storage of the track's own width: a wider value would write past a narrower one.
    const IAnimationTrackEx* track = getAnimationTrackEx(index);
    if (track && ps->getParticleSystemParameterWidth(parameter.Name) == track->getValueSize()) {
      target = ps->getParticleSystemParameter(parameter.Name);
      if (target) setTargetOwner(index, ps);
    }
  }
  return true;
}

void ISceneNodeAnimator::forceBind() {
  if (!BindedNode) return;
  // Owners of an earlier binding let the animator go before the tracks find theirs anew.
  grab();
  // Must come before the loop, because findTarget fills TargetOwners again through setTargetOwner.
  forgetTargetOwners();
  const int count = getTargetCount();
  for (int i = 0; i < count; ++i) {
    void* target = nullptr;
    animation_track::CMaterialApplicatorInfo* info = nullptr;
    if (!findTarget(i, target, info)) continue;
    setTarget(i, target, info);
    // The info lives only for the setTarget call, so a concrete animator that needs it later has
    // to keep a clone. Deleting null is harmless.
    delete info;
  }
  // This may release the last reference, so no member may be touched after it.
  drop();
}

// Clears targets only: the nodes' animator lists and TargetOwners stay as they are, and a null
// name matches nothing.
void ISceneNodeAnimator::forceUnbind(const char* name) {
  const int count = getTargetCount();
  for (int i = 0; i < count; ++i) {
    const SChannel* channel = getAnimationTrack(i);
    if (channel && sameName(channel->Target, name)) setTarget(i, nullptr, nullptr);
  }
}

void ISceneNodeAnimator::forceUnbindAll() {
  // Each node that forgets the animator drops its reference: the last one must not go
  // while the tracks are still walked.
  grab();
  const int count = getTargetCount();
  for (int i = 0; i < count; ++i) {
    const char* name = getBindURI(i);
    // Nodes are looked up by name under the root, which is why BindedNode is reset only after the
    // loop. A track without a name still has its target cleared below.
    if (BindedNode && name)
      if (scene::ISceneNode* node = BindedNode->getSceneNodeFromUID(name)) node->removeBindedAnimator(this);
    setTarget(i, nullptr, nullptr);
  }
  forgetTargetOwners();
  BindedNode = nullptr;
  drop();
}

void ISceneNodeAnimator::setTarget(const char* name, void* target) {
  const int count = getTargetCount();
  for (int i = 0; i < count; ++i)
    if (sameName(getBindURI(i), name)) {
      setTarget(i, target, nullptr);
      return;
    }
}

// The order of arguments to isCompatible matters: the track's type picks the row, the offered type
// the bit. For morph weights just the low bytes are compared, so sub-targets 0x103 and 0x003 count
// as the same.
bool ISceneNodeAnimator::hasCompatibleTarget(const SChannel& channel) const {
  const int count = getTargetCount();
  for (int i = 0; i < count; ++i) {
    const SChannel* track = getAnimationTrack(i);
    if (!track || !sameName(getBindURI(i), channel.Target)) continue;
    if (!detail::isCompatible(track->Type, channel.Type)) continue;
    if (channel.Type == SChannel::MORPH_WEIGHT && (track->SubTarget & 0xffu) != (channel.SubTarget & 0xffu)) continue;
    return true;
  }
  return false;
}

// Uses the same tests in the same order as hasCompatibleTarget, so both settle on the same track;
// change them together. The target is given without applicator info and no owner is recorded.
bool ISceneNodeAnimator::setCompatibleTarget(const SChannel& channel, void* target) {
  const int count = getTargetCount();
  for (int i = 0; i < count; ++i) {
    const SChannel* track = getAnimationTrack(i);
    if (!track || !sameName(getBindURI(i), channel.Target)) continue;
    if (!detail::isCompatible(track->Type, channel.Type)) continue;
    if (channel.Type == SChannel::MORPH_WEIGHT && (track->SubTarget & 0xffu) != (channel.SubTarget & 0xffu)) continue;
    setTarget(i, target, nullptr);
    return true;
  }
  return false;
}

// Setting the manager already held balances out only because the caller brings a reference of its
// own. Null leaves the animator without events.
void ISceneNodeAnimator::setEventsManager(IEventsManager* manager) {
  if (EventsManager) EventsManager->drop();
  EventsManager = manager;
}

void ISceneNodeAnimator::setEventsCallback(EventsCallback callback, void* userData) {
  Callback = callback;
  CallbackUserData = userData;
  // Only CEventsManager is told of the callback here; for null or another kind of manager the cast
  // gives null and just the members change.
  if (CEventsManager* events = dynamic_cast<CEventsManager*>(EventsManager)) events->setCallback(callback, userData);
}

}  // namespace collada
}  // namespace strova
