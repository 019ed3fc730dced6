// The base of every animator that plays the animations of a scene file on an instance of
// it. Attached to the instance's root node it binds each of its tracks to a target found
// by the track's target name under that root (a scene node, a morph target weight, a
// light, a material with a parameter, a particle system parameter); each update advances
// the timeline controller and lets the asset's events manager deliver the events the time
// passed over.
//
//   root->addAnimator(animator);       // onBind: every track gets its target
//   animator->animateNode(root, ms);   // the concrete animator applies the values
//   animator->forceUnbindAll();        // targets cleared, no bound root
//
// The tracks, and what a target is used for, belong to the concrete animator; this base
// reaches them through the per-index operations. A channel type that binding does not
// know gets no target.
#pragma once

#include <cstdint>
#include <vector>

#include "scene/ISceneNode.h"  // (and the engine's empty object base)
#include "collada/animation/IColladaAnimationTrack.h"
#include "collada/animation/IEventsManager.h"
#include "collada/database/SAnimation.h"
#include "scene/ISceneNodeAnimator.h"

namespace strova {
namespace scene {
class ISceneNode;
}  // namespace scene
namespace collada {

class CRootSceneNode;

class ISceneNodeAnimator : public scene::ISceneNodeAnimator, public strova::IObject {
 public:
  typedef animation_track::CApplicatorInfo CApplicatorInfo;

  enum E_INTERPOLATION_MODE { EIM_DEFAULT = 0, EIM_STEP = 1, EIM_LINEAR = 2 };
  // "Default", "Step", "Linear", then null.
  static const char* const* getStringsInternal();

  ISceneNodeAnimator();
  ~ISceneNodeAnimator() override;
  ISceneNodeAnimator(const ISceneNodeAnimator&) = delete;
  ISceneNodeAnimator& operator=(const ISceneNodeAnimator&) = delete;

  void serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options) const override {
    (void)out, (void)options;
  }
  void deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options) override {
    (void)in, (void)options;
  }
  void animateNode(scene::ISceneNode* node, unsigned int timeMs) override = 0;
  // Advances the controller, then hands the previous and the new time with the range to
  // the events manager.
  void updateTime(unsigned int timeMs) override;
  scene::ISceneNodeAnimator* createClone() override { return nullptr; }
  // Binds every track under node, unless node is bound already.
  void onBind(scene::ISceneNode* node) override;
  // Clears the targets of the tracks named like node's UID; when node is the bound root,
  // unbinds everything (forceUnbindAll).
  void onUnbind(scene::ISceneNode* node) override;
  int getLength() const override { return Length; }

  // The first channel of track index, and the track evaluating it.
  virtual const SChannel* getAnimationTrack(int index) const = 0;
  virtual const IAnimationTrackEx* getAnimationTrackEx(int index) const = 0;
  // True when a track has the channel's target name and may take a target offered for
  // the channel (a morph weight: the same morph target index too).
  virtual bool hasCompatibleTarget(const SChannel& channel) const;
  // Gives target to the first such track; false when there is none.
  virtual bool setCompatibleTarget(const SChannel& channel, void* target);
  // Gives target to the first track of that target name only.
  virtual void setTarget(const char* name, void* target);
  virtual void setTarget(int index, void* target, CApplicatorInfo* info) = 0;
  virtual const char* getBindURI(int index) const = 0;
  virtual int getTargetCount() const = 0;
  // Bytes of track index's value, and of all tracks' values together.
  virtual int getTargetSize(int index) const = 0;
  virtual int getTargetsSize() const = 0;
  virtual void getAnimationValue(int index, int timeMs, void* out) = 0;
  // The target of track index, null when unbound (or when the animator keeps none).
  virtual void* getTarget(int index) const {
    (void)index;
    return nullptr;
  }
  virtual bool isTrackEnabled(int index) const {
    (void)index;
    return true;
  }
  virtual void onUnbindAll() { forceUnbindAll(); }

  // Sets every track's target by the table of channel types; nothing without a bound node.
  void forceBind();
  // Clears the targets of the tracks whose target name is name (case-sensitive).
  void forceUnbind(const char* name);
  // Every bound scene node forgets the animator, every target is cleared and no node
  // stays bound.
  void forceUnbindAll();
  // Clears the tracks whose target lies in [begin, end): storage that goes away while the
  // animator stays (the weights of a morphing mesh whose node was removed).
  void unbindTargetsWithin(const void* begin, const void* end);

  E_INTERPOLATION_MODE getInterpolationMode() const { return InterpolationMode; }
  void setInterpolationMode(E_INTERPOLATION_MODE mode) { InterpolationMode = mode; }
  scene::ISceneNode* getBindedNode() const { return BindedNode; }

  // The events manager takes over the caller's reference (the previous one is dropped).
  void setEventsManager(IEventsManager* manager);
  IEventsManager* getEventsManager() const { return EventsManager; }
  // Where events go: an events manager made later starts with these; one held already
  // is told as well.
  void setEventsCallback(EventsCallback callback, void* userData);
  EventsCallback getEventsCallback() const { return Callback; }
  void* getEventsCallbackUserData() const { return CallbackUserData; }

 protected:
  // The target binding gives track index under the bound root, with its applicator info
  // (a material parameter's); false when the track is to be left alone.
  bool findTarget(int index, void*& target, animation_track::CMaterialApplicatorInfo*& info);

  // The node that holds track index's target when the target is not a node itself (a light
  // node's light, a particle system's parameter): its binded animators list this animator,
  // so the node's going unbinds the track.
  void setTargetOwner(int index, scene::ISceneNode* owner);
  void forgetTargetOwners();

  E_INTERPOLATION_MODE InterpolationMode;
  scene::ISceneNode* BindedNode;  // not owned
  std::vector<scene::ISceneNode*> TargetOwners;  // by track, not owned
  int32_t Length;                 // ms
  IEventsManager* EventsManager;  // one reference
  EventsCallback Callback;
  void* CallbackUserData;
};

}  // namespace collada
}  // namespace strova
